// The input service: once per frame the keyboard, the mouse and game controllers, each as this frame's and last
// frame's button states, with the mouse movement, the cursor position and the text typed. The mouse is read on
// its own thread so that short presses are not lost.
#pragma once

#include "framework/cButtonStates.h"
#include "framework/cMouseThread.h"
#include "framework/cSharedPtr.h"
#include "framework/cSingletonInstance.h"
#include "framework/cWin32Event.h"
#include "platform/window/InputSystem.h"

#include <memory>
#include <string>

class cDelegate;

class cInputManager : public cSingletonInstance<cInputManager> {
public:
    // Device slots and their records.
    enum Slot : int {
        kKeyboard = 0,
        kKeyGroups = 1, // [0] either Enter, [1] either Alt, [2] either Ctrl, [3] either Shift, [255] any key
        kMouse = 2,     // [0] primary button, [1] secondary, [2] middle, [3] fourth
        kFirstController = 3,
        kSlotCount = 7,
    };

    cInputManager();
    ~cInputManager() override;

    // Sets up keyboard and mouse (and the first four game controllers when asked); false at the first failing
    // step, with nothing logged.
    bool Init(bool useControllers);
    // Takes this frame's state; always true.
    bool Update(float dt);
    // The characters the system delivered since the previous frame, each once and in order (a held key types
    // again only as the system repeats it; Backspace is U+0008); false when there are none.
    bool GetTypedText(std::u16string& text);
    // The activation listener: reading pauses while the application is inactive.
    void OnActivate(bool active);

    const cButtonStates& GetRecord(int slot) const { return records_[slot]; }
    // Slot 2: the mouse movement this frame (x, y, wheel); slots 3 to 6: controller x and y.
    const float* GetAxes(int slot) const { return axes_[slot]; }
    // Slot 2: the cursor in client coordinates.
    const float* GetPosition(int slot) const { return positions_[slot]; }
    bool IsAnyChanged() const { return anyChanged_; }
    cMouseThread* GetMouseThread() { return mouseThread_.get(); }

    // Tests step the mouse thread themselves: Init then leaves it suspended.
    static void SetMouseThreadManual(bool manual);
    // Tests drive frames without devices: the records advance as in Update and take these states (256 key
    // bytes by key code, 0x80 = down; 4 mouse buttons, 1 = down), the key groups follow the keys, and the mouse
    // movement and client position are set.
    void InjectFrame(const uint8_t* keys, const uint8_t* mouseButtons, float dx, float dy, float x, float y);

private:
    void ReadKeyboard();
    void UpdateKeyStates();
    void PollMouse();
    void PollControllers();

    std::unique_ptr<cMouseThread> mouseThread_;
    cWin32Event dataEvent_{false, true};
    std::unique_ptr<plat::InputSystem> input_;
    // Slots 0 and 1 share the keyboard.
    std::shared_ptr<plat::KeyboardDevice> keyboard_;
    std::shared_ptr<plat::KeyboardDevice> keyboardGroups_;
    std::shared_ptr<plat::MouseDevice> mouse_;
    std::shared_ptr<plat::ControllerDevice> controllers_[4];
    cButtonStates records_[kSlotCount];
    float axes_[kSlotCount][3] = {};
    float positions_[kSlotCount][3] = {};
    bool anyChanged_ = false;
    std::u16string typed_;
    cSharedPtr<cDelegate> activationListener_;
};
