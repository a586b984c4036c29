// Closes a close-up (a sub-location) when the player clicks outside its background or presses and releases its
// close button.
#pragma once

class cGameObject;
class cLocationForm;

class cCloseUpPopup {
public:
    explicit cCloseUpPopup(cLocationForm* form);

    // True when a close was asked this frame; hides the form when it may.
    bool Update();
    // True when the input was taken (a "just_close" close-up closing on any click).
    bool OnInput();
    // Whether a close asked now may close it: no story dialogue holds the screen (a one-line remark gives way) and
    // no window of the panel is open.
    static bool MayClose();

    cLocationForm* form;
    cGameObject* background = nullptr;
    cGameObject* closeButton = nullptr;
    // Any click not over the panel closes the close-up.
    bool justClose = false;
    // The first update has run: the click that opened the close-up does not close it.
    bool primed = false;
    // The close button's "on_click" came this frame.
    bool closeClicked = false;
    // The left button went down on the close button with nothing else under the mouse.
    bool pressArmed = false;

private:
    void OnCloseClicked(cGameObject* button);
    bool IsOutsideClick() const;
};
