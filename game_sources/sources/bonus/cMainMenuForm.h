// The game's main menu: the engine's main menu with the bonus chapter's start button, the bonus-content and
// strategy-guide buttons, the menu music and two console words. The main-menu launcher makes the one instance,
// published as the process-wide main menu.
#pragma once

#include "scene/menus/cGameMainMenu.h"

#include <string>

class cMainMenuForm : public cGameMainMenu {
public:
    // The engine's menu (it queues itself under the default camera); a non-empty name renames it.
    cMainMenuForm(const std::string& name, cGameObject* parent);
    ~cMainMenuForm() override;

    bool OnInput() override;
    int Update(float dt) override;
    void Show() override;
    bool TickAppear(float dt) override;
    void OnConsoleText(cGameObject* console) override;

    // Which start button shows and whether the bonus content opens, by the mode; switching modes (or a finished
    // main game) starts a fresh profile that keeps both finished variables and the hard-mode flag.
    void UpdateState(bool unlocked);
    void OnStartBonusChapter(cGameObject* control);
    void OnExtraContent(cGameObject* control);
    void OnStrategy(cGameObject* control);

    // The console words: the main game finished, and the main game with the bonus chapter finished.
    static constexpr const char16_t* kFinishGameWord = u"plumtwig";
    static constexpr const char16_t* kFinishAllWord = u"lanternox";

    // The game's main menu, or null while none exists.
    static inline cMainMenuForm* instance = nullptr;
};

// Whether a window may open from the menu now: not while the menu leaves, nor during a location transition.
bool MainMenuAcceptsClicks(const cGameForm& menu);
