// DEMO steps 27-28: out of the game to the main menu and back, then a new process continuing the saved game.
//
// Starts: location "location_6_1" (the Workshop) working under its panel, no sub-location open, after the lock room
// was won (step 26): "location_6_1.machine_done"="true"; the inventory holds "clock_key" and "(4)woman_doll" (with
// whatever the earlier steps left); no window over the location; no transition running.
// Leaves: a new process (the harness's Shutdown, then StartUp("-load")) in "location_6_1", working under its panel,
// no sub-location open, the same inventory with the same counts and "location_6_1.machine_done"="true"; the main
// menu was never shown in the new process. Every wait is on drawn frames: a menu or a window waited until drawn
// still, a change of screen until its picture has gone.
#pragma once

#include "AtRest.h"
#include "PlayHarness.h"
#include "Walk.h"

#include "sources/bonus/cInGameOptions.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cScreenFade.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cGamePanel.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

namespace menuroundtrip {

// The held items by name with their counts.
inline std::map<std::string, int32_t> Inventory() {
    std::map<std::string, int32_t> items;
    if (currentGameProfile)
        for (const cGameProfile::Item& item : currentGameProfile->items)
            items[item.name] = item.count;
    return items;
}

// What the player can see of the location's own objects (its scene's, not the windows and effects it builds
// as it goes): shown, enabled and clickable, by name.
inline std::map<std::string, std::string> LocationObjects() {
    std::map<std::string, std::string> states;
    if (currentLocationForm)
        for (cGameObject* child : currentLocationForm->node.children)
            if (!dynamic_cast<cGameForm*>(child))
                states[child->name] = std::string(child->properties.active ? "shown" : "hidden") +
                                      (child->properties.enabled ? " enabled" : " disabled") +
                                      (IsClickEnabled(child) ? " clickable" : "");
    return states;
}

inline bool Settled(const std::string& location) {
    return PlayHarness::CurrentLocation() == location && currentLocationForm->GetState() == cGameForm::kWorking &&
           gamePanel && !cScreenFade::Instance()->running;
}

// From the in-game options: "to main menu", until the main menu works with no location left and no change of
// screen running.
inline void OptionsToTheMainMenu(PlayHarness& h) {
    ASSERT_TRUE(h.ClickObject("window_options/to_main_menu"));
    ASSERT_TRUE(h.RunUntil(
        "out to the main menu",
        [] {
            return !currentLocationForm && mainMenuLauncher.window &&
                   mainMenuLauncher.window->GetState() == cGameForm::kWorking && !cScreenFade::Instance()->running;
        },
        20 * 60));
}

} // namespace menuroundtrip

inline void PlayMenuRoundTrip(PlayHarness& h) {
    using namespace menuroundtrip;
    ASSERT_TRUE(Settled("location_6_1"));
    ASSERT_EQ(PlayHarness::Var("location_6_1.machine_done"), "true");
    const std::map<std::string, int32_t> inventory = Inventory();
    ASSERT_EQ(inventory.count("clock_key"), 1u);
    ASSERT_EQ(inventory.count("(4)woman_doll"), 1u);
    const std::map<std::string, std::string> objects = LocationObjects();
    ASSERT_FALSE(objects.empty());

    // The transitions seen, each once in order, noted every frame while waiting.
    std::vector<int32_t> modes;
    auto noteMode = [&] {
        const int32_t mode = cScreenFade::Instance()->mode;
        if (mode != cScreenFade::kIdle && (modes.empty() || modes.back() != mode))
            modes.push_back(mode);
    };
    auto clickNoting = [&](const std::string& path) {
        ASSERT_TRUE(h.HoverObject(path));
        h.input.Button(0, true);
        h.Frame();
        noteMode();
        h.input.Button(0, false);
        h.Frame();
        noteMode();
    };

    // 27. The panel's menu button opens the in-game options; "to main menu" leaves the Workshop for the menu.
    ASSERT_NE(gamePanel->optionsWindow, nullptr);
    cGameForm* options = gamePanel->optionsWindow;
    // Frames, the transition's mode noted in each, until the path is drawn and the change's picture has gone.
    auto untilShown = [&](const std::string& step, const std::string& path) {
        bool shown = false;
        for (int frame = 0; frame < 30 * 60 && !shown; ++frame) {
            if (frame % 6 == 5) {
                ASSERT_TRUE(h.DrawnFrame());
                shown = h.IsDrawn(path) && !walk::DrawsAnything(h, walk::kFade);
            } else {
                ASSERT_TRUE(h.Frame());
            }
            noteMode();
        }
        ASSERT_TRUE(shown) << step;
        ASSERT_TRUE(walk::WaitStill(h, step, path, 5 * 60));
    };
    ASSERT_TRUE(h.ShowPanel());
    ASSERT_NO_FATAL_FAILURE(clickNoting("panel_menu/menu"));
    ASSERT_TRUE(walk::WaitCloseUp(h, "the in-game options", "window_options"));
    EXPECT_EQ(options->GetState(), cGameForm::kWorking);
    ASSERT_NO_FATAL_FAILURE(clickNoting("window_options/to_main_menu"));
    ASSERT_NO_FATAL_FAILURE(untilShown("out to the main menu", "main_menu_back/start"));
    EXPECT_TRUE(!currentLocationForm && !gamePanel && mainMenuLauncher.window &&
                mainMenuLauncher.window->GetState() == cGameForm::kWorking);
    EXPECT_EQ(modes, std::vector<int32_t>{cScreenFade::kToMenu});
    EXPECT_EQ(currentGameProfile->currentLocation, "location_6_1");

    // Start: the fade from the menu back into the Workshop, built again from what it stored.
    modes.clear();
    ASSERT_NO_FATAL_FAILURE(clickNoting("main_menu_back/start"));
    ASSERT_NO_FATAL_FAILURE(untilShown("back in the Workshop", "machine"));
    EXPECT_TRUE(Settled("location_6_1"));
    EXPECT_EQ(modes, std::vector<int32_t>{cScreenFade::kFromMenu});
    EXPECT_EQ(currentLocationForm->sublocations ? currentLocationForm->sublocations->openSublocation : nullptr,
              nullptr);
    EXPECT_EQ(Inventory(), inventory);
    EXPECT_EQ(LocationObjects(), objects);
    EXPECT_EQ(PlayHarness::Var("location_6_1.machine_done"), "true");

    // 28. Quit (the player is saved), and a new process continuing the saved game: straight into the Workshop,
    // the main menu never shown.
    h.Shutdown();
    ASSERT_TRUE(h.StartUp("-load"));
    bool menuShown = false, workshop = false;
    for (int frame = 0; frame < 90 * 60 && !workshop; ++frame) {
        if (frame % 6 == 5) {
            ASSERT_TRUE(h.DrawnFrame());
            menuShown = menuShown || h.IsDrawn("main_menu_back/start");
            workshop = h.IsDrawn("machine") && !walk::DrawsAnything(h, walk::kFade);
        } else {
            ASSERT_TRUE(h.Frame());
        }
    }
    ASSERT_TRUE(workshop) << "the loaded Workshop is not drawn";
    ASSERT_TRUE(walk::WaitStill(h, "the loaded Workshop", "machine", 5 * 60));
    EXPECT_TRUE(Settled("location_6_1"));
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(Inventory(), inventory);
    EXPECT_EQ(LocationObjects(), objects);
    EXPECT_EQ(PlayHarness::Var("location_6_1.machine_done"), "true");
    AtRest("28: the Workshop continued");
}

} // namespace e2e
