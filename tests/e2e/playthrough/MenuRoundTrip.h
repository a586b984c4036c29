// DEMO steps 27-28: out of the game to the main menu and back, then a new process continuing the saved game.
//
// Starts: location "location_6_1" (the Workshop) working under its panel, no sub-location open, after the lock room
// was won (step 26): "location_6_1.machine_done"="true"; the inventory holds "clock_key" and "(4)woman_doll" (with
// whatever the earlier steps left); no window over the location; no transition running.
// Leaves: a new process (the harness's Shutdown, then StartUp("-load")) in "location_6_1", working under its panel,
// no sub-location open, the same inventory with the same counts and "location_6_1.machine_done"="true"; the main
// menu was never shown in the new process.
#pragma once

#include "PlayHarness.h"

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
    ASSERT_NO_FATAL_FAILURE(clickNoting("panel_menu/menu"));
    ASSERT_TRUE(h.RunUntil(
        "the in-game options", [&] { return options->GetState() == cGameForm::kWorking; }, 2 * 60));
    ASSERT_NO_FATAL_FAILURE(clickNoting("window_options/to_main_menu"));
    ASSERT_TRUE(h.RunUntil(
        "out to the main menu",
        [&] {
            noteMode();
            return !currentLocationForm && !gamePanel && mainMenuLauncher.window &&
                   mainMenuLauncher.window->GetState() == cGameForm::kWorking && !cScreenFade::Instance()->running;
        },
        20 * 60));
    EXPECT_EQ(modes, std::vector<int32_t>{cScreenFade::kToMenu});
    EXPECT_EQ(currentGameProfile->currentLocation, "location_6_1");

    // Start: the fade from the menu back into the Workshop, built again from what it stored.
    modes.clear();
    ASSERT_NO_FATAL_FAILURE(clickNoting("main_menu_back/start"));
    ASSERT_TRUE(h.RunUntil(
        "back in the Workshop",
        [&] {
            noteMode();
            return Settled("location_6_1");
        },
        20 * 60));
    EXPECT_EQ(modes, std::vector<int32_t>{cScreenFade::kFromMenu});
    ASSERT_TRUE(h.RunUntil(
        "the panel back", [] { return gamePanel->GetState() == cGameForm::kWorking; }, 3 * 60));
    EXPECT_EQ(currentLocationForm->sublocations ? currentLocationForm->sublocations->openSublocation : nullptr,
              nullptr);
    EXPECT_EQ(Inventory(), inventory);
    EXPECT_EQ(LocationObjects(), objects);
    EXPECT_EQ(PlayHarness::Var("location_6_1.machine_done"), "true");

    // 28. Quit (the player is saved), and a new process continuing the saved game: straight into the Workshop,
    // the main menu never shown.
    h.Shutdown();
    ASSERT_TRUE(h.StartUp("-load"));
    bool menuShown = false;
    ASSERT_TRUE(h.RunUntil(
        "the loaded Workshop",
        [&] {
            menuShown = menuShown || (mainMenuLauncher.window && mainMenuLauncher.window->IsActive() &&
                                      mainMenuLauncher.window->GetState() == cGameForm::kWorking);
            return Settled("location_6_1");
        },
        90 * 60));
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(Inventory(), inventory);
    EXPECT_EQ(LocationObjects(), objects);
    EXPECT_EQ(PlayHarness::Var("location_6_1.machine_done"), "true");
    // The Workshop shows its panel as it runs.
    ASSERT_TRUE(h.RunUntil(
        "the panel works", [] { return gamePanel->GetState() == cGameForm::kWorking; }, 3 * 60));
}

} // namespace e2e
