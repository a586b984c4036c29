// Steps 1-8 of the playthrough: from the logos through the first start, the options and the profile menu into the
// Hall, whose intro movie is skipped by its button.
// Starts from: nothing started; the current folder holds the demo's data (loose or packed); no player on disk.
// Leaves: location_1_1 working under the working panel; players "Tester" (current) and "Second"; the intro
// finished ("finished"="true"); nothing in the inventory; the Hall's startup script goes on to its need-help
// question; the main menu's music one step quieter.
// Calls its caller back at the name box (step 3) and at the Hall's first frame after the fade (step 7), to look at
// the screen; not a point to reload at.
#pragma once

#include "PlayHarness.h"

#include "framework/cFunctionDelegate.h"
#include "framework/cSettings.h"
#include "movie/cGameMoviePlayer.h"
#include "resource_man/cTextManager.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cEditBoxForm.h"
#include "scene/forms/cLogoForm.h"
#include "scene/menus/cGameMainMenu.h"
#include "scene/menus/cProfileMenu.h"
#include "scene/profiles/cProfileManager.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cGameShellForm.h"
#include "sources/framework/cMovieForm.h"
#include "sources/framework/cScreenFade.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

namespace e2e {

// The forms that appeared during the opening, in order.
inline std::vector<std::string>& OpeningAppeared() {
    static std::vector<std::string> appeared;
    return appeared;
}
inline void RecordOpeningAppear(cGameForm* form) {
    OpeningAppeared().push_back(form->name);
}

inline void PlayOpening(PlayHarness& h, const AtPoint& at = nullptr) {
    using ::testing::ElementsAre;
    using ::testing::HasSubstr;
    auto utf8 = [](const std::u16string& text) { return WideToUtf8String(text); };

    // 1. Boot: the logos in order, each form's appearance recorded.
    OpeningAppeared().clear();
    ASSERT_TRUE(h.StartGame());
    cGameShellForm* shell = GetGameShell();
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->portalLogo, nullptr);
    for (cGameForm* form :
         std::initializer_list<cGameForm*>{shell, shell->studioLogo, shell->publisherLogo, shell->portalLogo})
        form->SetStateListener(cGameForm::kAppear, MakeFunctionDelegate(RecordOpeningAppear));

    // 2. A click 0.5 s into the first logo, where it is drawn, ends it; the next one appears.
    cLogoForm* portal = shell->portalLogo;
    h.Run(0.5f);
    ASSERT_TRUE(h.ClickOn(portal));
    EXPECT_EQ(portal->GetState(), cGameForm::kDisappear);
    ASSERT_TRUE(h.WaitGone("the first logo goes", portal->name, 2 * 60));
    EXPECT_EQ(OpeningAppeared().size(), 1u);

    // 3. Loading ends: the main menu works after its first-run clip, and the name box asks for a name.
    ASSERT_TRUE(h.WaitDrawn("the menu behind the loading", "main_menu_back", 20 * 60));
    ASSERT_TRUE(h.WaitGone("loading ends", "loading", 20 * 60));
    EXPECT_THAT(OpeningAppeared(), ElementsAre("oxmere_logo_splash", "tallowick_logo", "loading"));
    auto* menu = static_cast<cGameMainMenu*>(mainMenuLauncher.window);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->properties.GetProperty("logo_end"), "true");
    ASSERT_TRUE(cSoundPlayer::Instance()->IsMusicPlaying());
    EXPECT_EQ(cSoundPlayer::Instance()->GetMusic().back().channel->GetResource()->GetName(), "music_menu_1");
    ASSERT_TRUE(h.WaitSettled("the name box", "window_profile_small_q/text_title", 5 * 60));
    ASSERT_NE(g_editBoxForm, nullptr);
    EXPECT_EQ(GetGameShell(), nullptr);
    EXPECT_EQ(g_editBoxForm->GetState(), cGameForm::kWorking);
    EXPECT_EQ(h.ShownText("window_profile_small_q/text_title"), utf8(cTextManager::Instance()->GetText("enter_title")));
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("3: the name box"));
    }

    // 4. "Tester" typed key by key, then Enter: the player exists on disk and the menu greets them.
    ASSERT_TRUE(h.TypeText("Tester"));
    ASSERT_TRUE(h.PressKey(plat::kKeyReturn));
    ASSERT_TRUE(h.WaitGone("the name box closes", "window_profile_small_q", 120));
    ASSERT_TRUE(h.WaitSettled("the menu", "main_menu_back/options", 120));
    EXPECT_EQ(cProfileManager::Instance()->GetCurrentName(), u"Tester");
    EXPECT_EQ(menu->GetState(), cGameForm::kWorking);
    const std::filesystem::path folder = h.home_ / "Tallowick" / "Vesperhall_CE";
    EXPECT_TRUE(std::filesystem::exists(folder / "profiles.data"));

    EXPECT_THAT(h.ShownText("text_profile_welcome"), HasSubstr("Tester"));

    // 5. Options: the music one step quieter, then closed.
    ASSERT_TRUE(h.ClickObject("main_menu_back/options"));
    cGameForm* options = menu->optionsLauncher.window;
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(h.WaitSettled("the options", options->name + "/close", 120));
    EXPECT_EQ(options->GetState(), cGameForm::kWorking);
    const float musicBefore = std::stof(cSettings::Instance()->GetText("music_volume"));
    ASSERT_TRUE(h.ClickObject(options->name + "/music/minus"));
    h.Frame();
    // One click is about a tenth quieter (from 1.0 the game gives 0.89; the demo's table says 0.900000).
    EXPECT_NEAR(std::stof(cSettings::Instance()->GetText("music_volume")), musicBefore - 0.1f, 0.015f);
    ASSERT_TRUE(h.ClickObject(options->name + "/close"));
    ASSERT_TRUE(h.WaitGone("the options close", options->name + "/close", 120));
    ASSERT_TRUE(h.WaitSettled("the menu again", "text_parent/text_profile_select", 120));
    EXPECT_EQ(menu->GetState(), cGameForm::kWorking);

    // 6. The profile menu: a second player made, then Tester chosen again and the menu left with Ok.
    ASSERT_TRUE(h.ClickObject("text_parent/text_profile_select"));
    auto* profileMenu = dynamic_cast<cProfileMenu*>(menu->profileLauncher.window);
    ASSERT_NE(profileMenu, nullptr);
    ASSERT_TRUE(h.WaitSettled("the profile menu", profileMenu->name + "/window_users/create", 120));
    EXPECT_EQ(profileMenu->GetState(), cGameForm::kWorking);
    ASSERT_TRUE(h.ClickObject(profileMenu->name + "/window_users/create"));
    ASSERT_TRUE(h.WaitSettled("the second name box", "window_profile_small_q/text_title", 120));
    ASSERT_TRUE(h.TypeText("Second"));
    ASSERT_TRUE(h.PressKey(plat::kKeyReturn));
    ASSERT_TRUE(h.WaitGone("the second name box closes", "window_profile_small_q", 120));
    ASSERT_TRUE(h.WaitSettled("the profile menu again", profileMenu->name + "/window_users/ok", 120));
    EXPECT_EQ(cProfileManager::Instance()->GetCurrentName(), u"Second");
    EXPECT_EQ(profileMenu->GetState(), cGameForm::kWorking);
    std::vector<std::u16string> names;
    cProfileManager::Instance()->GetProfileNames(names);
    ASSERT_THAT(names, ::testing::UnorderedElementsAre(u"Tester", u"Second"));
    size_t filled = 0;
    for (cGameObject* slot : profileMenu->profileSlots)
        filled += slot->properties.enabled ? 1 : 0;
    EXPECT_EQ(filled, 2u);
    const size_t tester = size_t(std::find(names.begin(), names.end(), u"Tester") - names.begin());
    ASSERT_TRUE(h.ClickObject(profileMenu->name + "/window_users/user_text_" + std::to_string(tester)));
    EXPECT_EQ(cProfileManager::Instance()->GetCurrentName(), u"Tester");
    ASSERT_TRUE(h.ClickObject(profileMenu->name + "/window_users/ok"));
    ASSERT_TRUE(h.WaitGone("the profile menu closes", profileMenu->name + "/window_users/ok", 120));
    ASSERT_TRUE(h.WaitSettled("the menu after the profiles", "main_menu_back/start", 120));
    EXPECT_EQ(menu->GetState(), cGameForm::kWorking);
    EXPECT_EQ(cProfileManager::Instance()->GetCurrentName(), u"Tester");
    EXPECT_THAT(h.ShownText("text_profile_welcome"), HasSubstr("Tester"));

    // 7. Start: the screen fade from the menu, the first location working under its panel.
    ASSERT_TRUE(h.ClickObject("main_menu_back/start"));
    // FALLBACK (waits on the game's state, not on the picture): the Hall's golden frame is pinned at the very frame
    // the fade ends, which the location's state and the fade's own flag tell without drawing; a wait on drawn frames
    // sees the end only at its next drawn frame.
    ASSERT_TRUE(h.RunUntil(
        "location_1_1",
        [] {
            return PlayHarness::CurrentLocation() == "location_1_1" &&
                   currentLocationForm->GetState() == cGameForm::kWorking;
        },
        20 * 60));
    ASSERT_TRUE(h.RunUntil(
        "the fade into the Hall ends", [] { return !cScreenFade::Instance()->running; }, 5 * 60));
    EXPECT_EQ(PlayHarness::CurrentLocation(), "location_1_1");
    EXPECT_EQ(currentLocationForm->GetState(), cGameForm::kWorking);
    EXPECT_FALSE(cScreenFade::Instance()->running);
    EXPECT_NE(gamePanel, nullptr);

    // 8. The intro plays with its subtitles; its skip button ends it and the panel comes back.
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("7: the Hall"));
    }
    cMovieForm* movie = currentLocationForm->movieForm;
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(h.WaitDrawn("the intro", "movie_form/skip", 3 * 60));
    EXPECT_EQ(movie->properties.GetProperty("finished"), "false");
    auto* player = dynamic_cast<cGameMoviePlayer*>(movie->moviePlayer);
    ASSERT_NE(player, nullptr);
    h.Run(1.0f);
    ASSERT_GE(player->movieModel.shownSubtitle, 0) << "no subtitle 1 s into the intro";
    EXPECT_EQ(player->movieModel.view.subtitles[size_t(player->movieModel.shownSubtitle)].text,
              cTextManager::Instance()->GetText("subtitles\\intro\\line1"));
    cGameObject* skip = movie->node.FindDescendant("skip");
    ASSERT_NE(skip, nullptr);
    ASSERT_TRUE(h.ClickOn(skip));
    EXPECT_EQ(movie->properties.GetProperty("finished"), "true");
    ASSERT_TRUE(h.WaitGone("the intro ends", "movie_form/skip", 3 * 60));
    ASSERT_TRUE(h.WaitDrawn("the panel after the intro", "inv_panel", 3 * 60));
    h.Run(0.5f);
    EXPECT_EQ(gamePanel->GetState(), cGameForm::kWorking);
}

} // namespace e2e
