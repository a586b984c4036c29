// A player's quit and return: the window closed from its title bar (the close the window system sends), the run
// ended as the program ends it, and a new run that goes from its logos to the main menu and continues the game.
#pragma once

#include "PlayHarness.h"

#include "platform/window/Messages.h"
#include "sources/framework/cScreenFade.h"

namespace e2e {

// The window's close from its title bar: the close command the window system's close request becomes, then frames
// until the game has ended its loop.
inline bool QuitByClosingTheWindow(PlayHarness& h) {
    const plat::WindowHandle window = cWin32Application::Instance()->GetWindow();
    if (window == 0) {
        ADD_FAILURE() << "the game has no window to close";
        return false;
    }
    plat::PostMessage(window, plat::Msg::SysCommand, plat::kScClose, 0);
    for (int frame = 0; frame < 5 * 60; ++frame)
        if (!h.Frame())
            return true;
    ADD_FAILURE() << "the game goes on after its window was closed";
    return false;
}

// The main menu's button that continues the chapter under way: the main game's start, or after the main game's end
// the bonus chapter's; empty when neither is drawn within a few seconds.
inline std::string ChapterStart(PlayHarness& h) {
    for (int frames = 0; frames < 5 * 60; frames += 6) {
        for (const char* start : {"main_menu_back/start", "main_menu_back/start_ce"})
            if (h.IsDrawn(start))
                return start;
        if (!h.Run(0.1f) || !h.DrawnFrame())
            break;
    }
    ADD_FAILURE() << "the main menu shows no start";
    return {};
}

// A new run from its start: the logos, the loading, the main menu with the current player.
inline void StartToTheMainMenu(PlayHarness& h) {
    ASSERT_TRUE(h.StartGame());
    ASSERT_TRUE(h.WaitDrawn("the menu behind the loading", "main_menu_back", 30 * 60));
    ASSERT_TRUE(h.WaitGone("loading ends", "loading", 30 * 60));
}

// Then its start button continues the saved game, until the location (any, when none is named) is working and its
// fade has ended.
inline void ContinueFromTheMainMenu(PlayHarness& h, const std::string& location) {
    ASSERT_NO_FATAL_FAILURE(StartToTheMainMenu(h));
    const std::string start = ChapterStart(h);
    ASSERT_FALSE(start.empty());
    ASSERT_TRUE(h.WaitSettled("the main menu", start, 10 * 60));
    ASSERT_TRUE(h.ClickObject(start));
    ASSERT_TRUE(h.RunUntil(
        "continued in " + (location.empty() ? std::string("the game") : location),
        [&] {
            return currentLocationForm && (location.empty() || PlayHarness::CurrentLocation() == location) &&
                   currentLocationForm->GetState() == cGameForm::kWorking && !cScreenFade::Instance()->running;
        },
        30 * 60));
}

} // namespace e2e
