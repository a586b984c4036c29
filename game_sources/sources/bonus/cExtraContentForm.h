// The bonus-content window: a book with five tabbed pages (history, outtakes, wallpapers, videos with the music
// list, concept art); music and history open only once the bonus chapter was finished. While it works, the main
// menu behind it is switched off.
#pragma once

#include "sources/framework/cGameWindow.h"

#include <string>

class cTabControl;

class cExtraContentForm : public cGameWindow {
public:
    // The tab the window opens on: concept art.
    static constexpr int32_t kOpeningTab = 4;

    cExtraContentForm(const std::string& name, cGameObject* parent);

    bool OnInput() override;
    int Update(float dt) override;
    void Show() override;
    // Leaves the modal stack, plays the hide sound and starts disappearing.
    void Hide() override;
    void SelectState(int32_t newState) override;

    void OnClose(cGameObject* control);

    // A child of the window.
    cTabControl* tabs = nullptr;
};
