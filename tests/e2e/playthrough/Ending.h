// DEMO steps 34-41: the end of the main game, the bonus content and the strategy guide it opens, the credits, the
// bonus chapter played to its end, the bonus content once more, and the player quitting.
//
// Starts: location "location_4_1" (the Tower) under its panel, right after the stones minigame was won (step 33,
// the door's lamps lit): the script has gone on to its ending ("special call ending"), so the comic "comic_reunion"
// is opening or about to; "global.game_finished" is not "true"; no bonus window open.
// Leaves: the game ended (quit from the main menu, the harness's Shutdown done): the settings file and the player's
// profile file written again at the quit; the saved player has "global.game_finished", "global.ce_finished" and
// "global.ce_mode" all "true"; the wallpaper setter is the platform's own again.
// Calls its caller back at the menu after the ending (34) and in the Observatory (38), points a reload may follow.
#pragma once

#include "GoldenFrame.h"
#include "PlayHarness.h"
#include "Walk.h"

#include "framework/cLog.h"
#include "framework/cSettings.h"
#include "movie/cGameMoviePlayer.h"
#include "platform/window/Desktop.h"
#include "resource_man/cTextManager.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cEditBoxForm.h"
#include "scene/forms/cMessageBoxOk.h"
#include "scene/forms/cMessageBoxYesNo.h"
#include "scene/profiles/cProfile.h"
#include "sources/bonus/cCreditsForm.h"
#include "sources/bonus/cExtraContentForm.h"
#include "sources/bonus/cExtraMovieForm.h"
#include "sources/bonus/cGalleryForm.h"
#include "sources/bonus/cHistoryPage.h"
#include "sources/bonus/cMainMenuForm.h"
#include "sources/bonus/cPlaylistEntry.h"
#include "sources/bonus/cSlideShow.h"
#include "sources/bonus/cStrategyGuideForm.h"
#include "sources/bonus/cTabControl.h"
#include "sources/bonus/cVideoGallery.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cPressKeyForm.h"
#include "sources/framework/cScreenFade.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cInventorySlot.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

namespace ending {

inline bool Working(const cGameForm* form) {
    return form && form->GetState() == cGameForm::kWorking;
}
inline bool Gone(const cGameForm* form) {
    return !form || form->GetState() == cGameForm::kIdle || form->GetState() == cGameForm::kClosed;
}
inline cMainMenuForm* Menu() {
    return cMainMenuForm::instance;
}
// The main menu works with no location and no transition.
inline bool AtTheMenu() {
    return !currentLocationForm && Working(Menu()) && Menu()->IsActive() && !cScreenFade::Instance()->running;
}
inline bool OkBoxOpen() {
    return g_messageBoxOk && g_messageBoxOk->IsActive() && Working(g_messageBoxOk);
}
inline std::string OkBoxText() {
    return OkBoxOpen() ? PlayHarness::ShownText("window_profile_small/text_window") : std::string();
}
inline std::string Text(const char* id) {
    return WideToUtf8String(cTextManager::Instance()->GetText(id));
}
inline bool Playing(cGameObject* object, const char* clip) {
    return object->animation.IsPlaying(clip) || object->modelAnimation.IsPlaying(clip);
}
inline std::string MusicName() {
    cSoundPlayer* player = cSoundPlayer::Instance();
    for (auto it = player->GetMusic().rbegin(); it != player->GetMusic().rend(); ++it)
        if (!it->remove && it->channel && it->channel->GetResource())
            return it->channel->GetResource()->GetName();
    return std::string();
}

// The comic read as a player reads it: a moment on its first panel (the page lets the presses of its first moment
// go), a click on each panel that jumps to the next, then drawn frames until the prompt is drawn, faded in, and the
// click that closes the page.
inline void ReadTheComic(PlayHarness& h, cPressKeyForm* comic) {
    ASSERT_TRUE(Working(comic) && comic->animation.IsPlaying("show"));
    ASSERT_TRUE(h.Run(0.6f));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(comic->promptShown) << "click " << i;
        const float next =
            (std::floor(comic->animation.GetTime("show") / comic->panelLength) + 1.0f) * comic->panelLength;
        ASSERT_TRUE(h.ClickOn(comic));
        EXPECT_GE(comic->animation.GetTime("show"), next - 1e-3f) << "the click jumps to the next panel";
    }
    ASSERT_TRUE(h.WaitSettled("the comic's prompt", comic->name + "/press_key", 3 * 60));
    ASSERT_TRUE(h.ClickOn(comic));
    ASSERT_TRUE(h.RunUntil(
        "the comic closes", [&] { return !Working(comic); }, 2 * 60));
}

} // namespace ending

inline void PlayEnding(PlayHarness& h, const AtPoint& at = nullptr) {
    using namespace ending;
    // The Ok box, closed by its button.
    auto closeOkBox = [&] {
        ASSERT_TRUE(h.ClickOn(g_messageBoxOk->node.FindDescendant("ok")));
        ASSERT_TRUE(h.RunUntil(
            "the Ok box closes", [] { return !OkBoxOpen(); }, 2 * 60));
    };
    // A bonus window's tab button by name.
    auto tabButton = [](cExtraContentForm* window, const char* name) { return window->node.FindChild(name); };
    auto openExtras = [&]() -> cExtraContentForm* {
        EXPECT_TRUE(h.ClickObject("main_menu_back/extra_content"));
        EXPECT_TRUE(walk::WaitCloseUp(h, "the bonus window", "extra_content"));
        auto* window = dynamic_cast<cExtraContentForm*>(extraContentLauncher.window);
        EXPECT_TRUE(Working(window)) << "menu state " << Menu()->GetState() << " enabled " << Menu()->properties.enabled
                                     << " edit box " << (g_editBoxForm ? g_editBoxForm->GetState() : -1) << " ok box "
                                     << OkBoxOpen() << " window " << extraContentLauncher.window;
        return Working(window) ? window : nullptr;
    };
    auto closeWindow = [&](cGameForm* window, cGameObject* close, const std::string& what) {
        ASSERT_TRUE(h.ClickOn(close));
        ASSERT_TRUE(h.RunUntil(
            what + " closes", [&] { return extraContentLauncher.window != window || Gone(window); }, 3 * 60));
        ASSERT_TRUE(h.RunUntil(
            "the menu after " + what, [] { return AtTheMenu(); }, 3 * 60));
    };

    // 34. The comic: after a moment each of three clicks jumps to the next panel, then the prompt fades in; a fourth
    // click closes it.
    ASSERT_EQ(PlayHarness::CurrentLocation(), "location_4_1");
    cPressKeyForm* comic = nullptr;
    ASSERT_TRUE(h.WaitDrawn("the comic", "comic_reunion", 10 * 60));
    comic = dynamic_cast<cPressKeyForm*>(PlayHarness::Find("comic_reunion"));
    ASSERT_NO_FATAL_FAILURE(ReadTheComic(h, comic));

    // The reunion: one line, clicked away; then the end of the game takes the player to the menu.
    ASSERT_TRUE(h.WaitDrawn("the reunion", "dialog_manager", 5 * 60));
    EXPECT_EQ(dialogManager->currentDialog, "reunion");
    ASSERT_TRUE(walk::WaitStill(h, "the reunion", "dialog_manager", 5 * 60));
    h.Run(0.3f);
    ASSERT_TRUE(h.ClickObject("dialog_manager"));
    bool unlockPlayed = false;
    ASSERT_TRUE(h.RunUntil(
        "the menu after the ending",
        [&] {
            unlockPlayed = unlockPlayed || (Menu() && Menu()->IsActive() && Playing(Menu(), "unlock_extra_content"));
            return AtTheMenu();
        },
        30 * 60));
    EXPECT_EQ(PlayHarness::Var("global.game_finished"), "true");
    EXPECT_EQ(PlayHarness::Var("global.ce_mode"), "true");
    EXPECT_NE(PlayHarness::Var("global.ce_finished"), "true");
    EXPECT_TRUE(unlockPlayed) << "the menu shows \"unlock_extra_content\"";
    cMainMenuForm* menu = Menu();
    EXPECT_TRUE(menu->node.FindDescendant("start_ce")->IsActive()) << "\"start_ce\" visible";
    EXPECT_FALSE(menu->node.FindDescendant("start")->IsActive());
    EXPECT_TRUE(menu->node.FindDescendant("extra_content")->properties.enabled);
    // The fresh bonus game starts in the Observatory.
    EXPECT_EQ(currentGameProfile->currentLocation, "");
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("34: the menu after the ending"));
        menu = Menu();
        ASSERT_TRUE(AtTheMenu());
    }

    // 35. The bonus content: the music and history tabs are locked until the bonus chapter is finished.
    cExtraContentForm* extras = openExtras();
    ASSERT_NE(extras, nullptr);
    EXPECT_FALSE(menu->properties.active) << "the menu is switched off behind the window";
    for (const char* locked : {"music", "history"}) {
        // TEMPORARY FALLBACK: a locked tab is a disabled button that the tab control still answers (with the Ok
        // box); the harness's probe skips disabled objects, so this click goes where the tab is drawn unchecked.
        {
            ASSERT_TRUE(h.DrawnFrame());
            const std::vector<PlayHarness::Rect> drawn = h.DrawnRects(tabButton(extras, locked));
            ASSERT_FALSE(drawn.empty()) << locked;
            h.Click((drawn[0].left + drawn[0].right) / 2, (drawn[0].top + drawn[0].bottom) / 2);
        }
        ASSERT_TRUE(h.RunUntil(
            std::string("the Ok box of ") + locked, [] { return OkBoxOpen(); }, 60));
        EXPECT_EQ(OkBoxText(), Text("extracontent_full_text")) << locked;
        ASSERT_NO_FATAL_FAILURE(closeOkBox());
    }
    // Wallpapers: the hall's picture set as the desktop's, through the wallpaper stand-in.
    auto wallpapers = std::make_shared<std::vector<std::string>>();
    plat::SetWallpaperSetter([wallpapers](const std::string& path) {
        wallpapers->push_back(path);
        return 0;
    });
    // The gallery of a tab, the tab opened by its button.
    auto openTab = [&](const char* name) -> cSlideShow* {
        EXPECT_TRUE(h.ClickOn(tabButton(extras, name)));
        cSlideShow* show = nullptr;
        EXPECT_TRUE(h.RunUntil(
            std::string("the tab ") + name,
            [&] {
                cGameForm* page = extras->tabs->GetPage(extras->tabs->activeIndex);
                show = page ? dynamic_cast<cSlideShow*>(page->node.FindChild("gallery")) : nullptr;
                return show && Working(page) &&
                       extras->tabs->GetButton(extras->tabs->activeIndex) == tabButton(extras, name);
            },
            2 * 60));
        return show;
    };
    auto openPicture = [&](cSlideShow* show, const char* picture) {
        ASSERT_TRUE(h.ClickOn(show->thumbnails->node.FindChild(picture)));
        ASSERT_TRUE(h.RunUntil(
            std::string("the viewer of ") + picture, [&] { return Working(show->viewer); }, 2 * 60));
        // The cross-fade to the picture ends.
        h.Run(cGalleryForm::kFadeTime + 0.1f);
        ASSERT_EQ(show->viewer->current, show->viewer->IndexOfPicture(picture));
    };
    cSlideShow* walls = openTab("wallpapers");
    ASSERT_NE(walls, nullptr);
    ASSERT_NO_FATAL_FAILURE(openPicture(walls, "wallpaper_hall"));
    ASSERT_TRUE(h.ClickOn(walls->viewer->node.FindDescendant("set")));
    ASSERT_EQ(wallpapers->size(), 1u);
    EXPECT_EQ((*wallpapers)[0], GetCurrentFolder() + "/wallpapers/wallpaper_hall.bmp");
    plat::SetWallpaperSetter(nullptr);
    testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", "bonus_wallpaper_viewer", h.Screenshot());
    ASSERT_TRUE(h.ClickOn(walls->viewer->node.FindDescendant("close")));
    ASSERT_TRUE(h.RunUntil(
        "the wallpaper viewer closes", [&] { return Gone(walls->viewer); }, 2 * 60));
    // Concept art: the next picture and back.
    cSlideShow* art = openTab("conceptart");
    ASSERT_NE(art, nullptr);
    ASSERT_NO_FATAL_FAILURE(openPicture(art, "concept_1"));
    const int32_t first = art->viewer->current;
    ASSERT_TRUE(h.ClickOn(art->viewer->node.FindDescendant("next")));
    h.Run(cGalleryForm::kFadeTime + 0.1f);
    EXPECT_EQ(art->viewer->current, first + 1);
    ASSERT_TRUE(h.ClickOn(art->viewer->node.FindDescendant("prev")));
    h.Run(cGalleryForm::kFadeTime + 0.1f);
    EXPECT_EQ(art->viewer->current, first);
    ASSERT_TRUE(h.ClickOn(art->viewer->node.FindDescendant("close")));
    ASSERT_TRUE(h.RunUntil(
        "the concept art viewer closes", [&] { return Gone(art->viewer); }, 2 * 60));
    ASSERT_NO_FATAL_FAILURE(closeWindow(extras, extras->node.FindChild("close"), "the bonus window"));
    EXPECT_TRUE(menu->properties.active);

    // 36. The strategy guide: the second chapter, the next spread, back to the first pages and a picture there.
    ASSERT_TRUE(h.ClickObject("main_menu_back/strategy"));
    cStrategyGuideForm* guide = nullptr;
    ASSERT_TRUE(h.RunUntil(
        "the guide",
        [&] {
            guide = dynamic_cast<cStrategyGuideForm*>(strategyGuideLauncher.window);
            return Working(guide);
        },
        4 * 60));
    EXPECT_EQ(guide->spread, 1);
    auto pageShown = [&](int record) {
        return guide->shownSpread && guide->shownSpread->node.FindChild("page" + std::to_string(record));
    };
    ASSERT_TRUE(h.ClickOn(guide->shownSpread->node.FindDescendant("chapter_2")));
    EXPECT_EQ(guide->spread, 3);
    EXPECT_TRUE(pageShown(3) && pageShown(4));
    h.Run(0.6f);
    ASSERT_TRUE(h.ClickOn(guide->node.FindDescendant("next")));
    EXPECT_EQ(guide->spread, 4);
    // The demo's chapter_2 leads to spread 3, so the table's spread 2 (records 1 and 2) is two turns back.
    for (int spread : {3, 2}) {
        h.Run(0.6f);
        ASSERT_TRUE(h.ClickOn(guide->node.FindDescendant("prev")));
        EXPECT_EQ(guide->spread, spread);
    }
    EXPECT_TRUE(pageShown(1) && pageShown(2)) << "spread 2 shows records 1 and 2";
    h.Run(0.6f);
    auto* pictures = dynamic_cast<cSlideShow*>(guide->shownSpread->node.FindByPath("page1/pictures"));
    ASSERT_NE(pictures, nullptr);
    ASSERT_FALSE(pictures->thumbnails->node.children.empty());
    ASSERT_TRUE(h.ClickOn(pictures->thumbnails->node.children.front()));
    ASSERT_TRUE(h.RunUntil(
        "the guide's viewer", [&] { return Working(pictures->viewer); }, 2 * 60));
    ASSERT_TRUE(h.ClickOn(pictures->viewer->node.FindDescendant("close")));
    ASSERT_TRUE(h.RunUntil(
        "the guide's viewer closes", [&] { return Gone(pictures->viewer); }, 2 * 60));
    ASSERT_TRUE(h.ClickOn(guide->node.FindDescendant("close")));
    ASSERT_TRUE(h.WaitGone("the guide closes", "strategy_guide", 3 * 60));
    ASSERT_TRUE(walk::WaitStill(h, "the menu after the guide", "main_menu_back", 3 * 60));
    ASSERT_TRUE(h.RunUntil(
        "the menu after the guide", [] { return AtTheMenu(); }, 3 * 60));

    // 37. The credits: the menu is off while they roll and back when they leave.
    ASSERT_TRUE(h.ClickObject("main_menu_back/credits"));
    cCreditsForm* credits = nullptr;
    ASSERT_TRUE(h.RunUntil(
        "the credits",
        [&] {
            credits = dynamic_cast<cCreditsForm*>(PlayHarness::Find("credits_scene"));
            return Working(credits);
        },
        2 * 60));
    EXPECT_FALSE(menu->properties.active) << "the menu is hidden while the credits work";
    h.Run(1.0f);
    EXPECT_FALSE(menu->properties.active);
    h.input.MoveTo(512, 384);
    ASSERT_TRUE(h.ClickOn(credits));
    EXPECT_TRUE(menu->properties.active) << "the menu is back when the credits disappear";
    ASSERT_TRUE(h.RunUntil(
        "the credits go", [] { return PlayHarness::Find("credits_scene") == nullptr; }, 3 * 60));
    ASSERT_TRUE(h.RunUntil(
        "the menu after the credits", [] { return AtTheMenu(); }, 3 * 60));

    // 38. The bonus chapter: the Observatory; three charts become the star map; the bell three times in 1.5 s;
    // the map on the telescope ends the chapter and the game returns to the menu.
    ASSERT_TRUE(h.ClickObject("main_menu_back/start_ce"));
    ASSERT_TRUE(h.RunUntil(
        "the Observatory",
        [] {
            return PlayHarness::CurrentLocation() == "ce_location_3_2" &&
                   currentLocationForm->GetState() == cGameForm::kWorking && gamePanel &&
                   !cScreenFade::Instance()->running;
        },
        30 * 60));
    EXPECT_EQ(PlayHarness::Var("global.ce_mode"), "true");
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("38: the Observatory"));
    }
    for (const char* chart : {"chart_1", "chart_2", "chart_3"}) {
        ASSERT_TRUE(h.ClickObject(chart));
        ASSERT_TRUE(h.RunUntil(
            std::string("taken: ") + chart, [&] { return PlayHarness::Find(chart) == nullptr; }, 3 * 60));
    }
    ASSERT_TRUE(h.RunUntil(
        "the star map",
        [] {
            return PlayHarness::HasItem("star_map") && !PlayHarness::HasItem("chart_1") &&
                   !gamePanel->inventoryPanel->IsAnimating();
        },
        10 * 60));
    for (const char* chart : {"chart_1", "chart_2", "chart_3"})
        EXPECT_FALSE(PlayHarness::HasItem(chart)) << chart;
    // Three strokes, three frames each: well within 1.5 s.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(h.ClickObject("bell"));
    EXPECT_EQ(PlayHarness::Var("ce_location_3_2.bell_count"), "3");
    ASSERT_TRUE(h.HoldItem("star_map"));
    ASSERT_TRUE(h.ClickObject("telescope"));
    // The chapter's closing words, read line by line, then its end.
    ASSERT_TRUE(h.WaitDrawn("38: the closing words", "dialog_manager", 10 * 60));
    for (int line = 0; line < 8 && dialogManager->IsBusy(); ++line) {
        h.Run(0.6f);
        ASSERT_TRUE(h.DrawnFrame());
        for (cGameObject* window : dialogManager->node.children)
            if (h.IsDrawnObject(window)) {
                ASSERT_TRUE(h.ClickOn(window));
                break;
            }
    }
    EXPECT_FALSE(dialogManager->IsBusy()) << "38: the closing words do not end";
    ASSERT_TRUE(h.RunUntil(
        "the bonus chapter ends", [] { return PlayHarness::Var("global.ce_finished") == "true"; }, 10 * 60));
    ASSERT_TRUE(h.RunUntil(
        "the menu after the bonus chapter", [] { return AtTheMenu(); }, 30 * 60));
    // A reload in the Observatory built the menu anew.
    menu = Menu();
    EXPECT_EQ(PlayHarness::Var("global.ce_finished"), "true");
    EXPECT_EQ(PlayHarness::Var("global.game_finished"), "true");

    // 39. The bonus content once more, all open: a track of the music list plays and stops, the intro plays with
    // the music suspended, the history pages stop at the last.
    extras = openExtras();
    ASSERT_NE(extras, nullptr);
    ASSERT_TRUE(h.ClickOn(tabButton(extras, "music")));
    EXPECT_FALSE(OkBoxOpen());
    cGameForm* musicPage = nullptr;
    ASSERT_TRUE(h.RunUntil(
        "the music tab",
        [&] {
            musicPage = extras->tabs->GetPage(extras->tabs->activeIndex);
            return extras->tabs->GetButton(extras->tabs->activeIndex) == tabButton(extras, "music") &&
                   Working(musicPage);
        },
        2 * 60));
    // The table's order (play, stop, then the movie) would leave no music for the movie to suspend: the menu
    // behind the window is not updated, so it starts none. The movie plays while the track does, then the track
    // stops.
    const std::string menuMusic = MusicName();
    auto* entry = dynamic_cast<cPlaylistEntry*>(musicPage->node.FindDescendant("entry_1"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(h.ClickOn(entry->playButton));
    const std::string track = entry->properties.GetProperty("track");
    EXPECT_EQ(MusicName(), track) << "the music switches to the track";
    EXPECT_NE(track, menuMusic);
    auto* videos = dynamic_cast<cVideoGallery*>(musicPage->node.FindChild("gallery"));
    ASSERT_NE(videos, nullptr);
    ASSERT_TRUE(h.ClickOn(videos->thumbnails->node.FindChild("intro")));
    cExtraMovieForm* movie = videos->movieForm;
    ASSERT_TRUE(h.RunUntil(
        "the intro plays", [&] { return Working(movie); }, 3 * 60));
    EXPECT_EQ(movie->movie->properties.GetProperty("video"), "intro");
    // The music is suspended: it fades out (over a second of the sound thread's own clock) and waits.
    cSoundChannel* trackChannel = cSoundPlayer::Instance()->GetMusic().back().channel;
    EXPECT_TRUE(trackChannel->GetState() == cSoundChannel::FadingOut || !trackChannel->IsPlaying())
        << "the music waits while the movie plays (state " << trackChannel->GetState() << ")";
    h.Run(0.5f);
    EXPECT_TRUE(Working(movie));
    ASSERT_TRUE(h.ClickOn(movie->node.FindDescendant("skip")));
    ASSERT_TRUE(h.RunUntil(
        "the intro ends", [&] { return Gone(movie); }, 3 * 60));
    EXPECT_EQ(MusicName(), track) << "the track again after the movie";
    EXPECT_TRUE(cSoundPlayer::Instance()->GetMusic().back().channel->GetState() != cSoundChannel::FadingOut &&
                cSoundPlayer::Instance()->GetMusic().back().channel->IsPlaying())
        << "the music resumes";
    ASSERT_TRUE(h.ClickOn(entry->stopButton));
    EXPECT_NE(MusicName(), track) << "the track stops";
    ASSERT_TRUE(h.ClickOn(tabButton(extras, "history")));
    cHistoryPage* history = nullptr;
    ASSERT_TRUE(h.RunUntil(
        "the history tab",
        [&] {
            history = dynamic_cast<cHistoryPage*>(extras->tabs->GetPage(extras->tabs->activeIndex));
            return Working(history);
        },
        2 * 60));
    EXPECT_EQ(history->page, 1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(h.ClickOn(history->node.FindDescendant("next")));
        h.Run(0.5f);
    }
    EXPECT_EQ(history->page, 3) << "the pages stop at the last";
    EXPECT_EQ(PlayHarness::ShownText("scroll/page"), "3");
    ASSERT_NO_FATAL_FAILURE(closeWindow(extras, extras->node.FindChild("close"), "the bonus window again"));

    // 40. Both chapters finished: the only start button says so and starts nothing.
    EXPECT_FALSE(menu->node.FindDescendant("start")->IsActive());
    ASSERT_TRUE(h.ClickObject("main_menu_back/start_ce"));
    bool transition = false;
    ASSERT_TRUE(h.RunUntil(
        "the finished game's Ok box",
        [&] {
            transition = transition || cScreenFade::Instance()->running;
            return OkBoxOpen();
        },
        3 * 60));
    EXPECT_EQ(OkBoxText(), Text("extracontent_finishgame_text"));
    h.Run(1.0f);
    EXPECT_FALSE(transition || cScreenFade::Instance()->running);
    EXPECT_EQ(currentLocationForm, nullptr);
    ASSERT_NO_FATAL_FAILURE(closeOkBox());
    ASSERT_TRUE(h.RunUntil(
        "the menu after the Ok box", [] { return AtTheMenu() && Menu()->properties.enabled; }, 3 * 60));
    // The column the start faded out is back.
    cGameObject* quit = menu->node.FindDescendant("quit");
    ASSERT_TRUE(h.RunUntil(
        "the menu's column again",
        [&] {
            cSceneManager::Instance()->RefreshObject(quit);
            return quit->transform.worldColour.a > 0.99f;
        },
        2 * 60));

    // 41. Quit, yes: the game ends, writing its settings and the player's profile.
    // The engine names files with either separator; the file layer takes both.
    auto onDisk = [](std::string path) {
        std::replace(path.begin(), path.end(), '\\', '/');
        return std::filesystem::path(path);
    };
    const std::filesystem::path settingsFile = onDisk(cSettings::Instance()->GetSettingsFile());
    ASSERT_NE(cProfile::GetCurrent(), nullptr);
    const std::filesystem::path profileFile = onDisk(cProfile::GetCurrent()->GetFilePath());
    ASSERT_TRUE(std::filesystem::exists(profileFile)) << profileFile;
    // Both go now, so that what is there afterwards was written by the quit.
    std::filesystem::remove(settingsFile);
    std::filesystem::remove(profileFile);
    ASSERT_TRUE(h.ClickObject("main_menu_back/quit"));
    ASSERT_TRUE(h.RunUntil(
        "the quit question", [] { return Working(g_messageBoxYesNo); }, 2 * 60));
    ASSERT_TRUE(h.ClickOn(g_messageBoxYesNo->node.FindDescendant("yes")));
    bool ended = false;
    for (int i = 0; i < 5 * 60 && !ended; ++i)
        ended = !h.Frame();
    ASSERT_TRUE(ended) << "the game ends after yes";
    EXPECT_EQ(h.Shutdown(), 0);
    // The game keeps its log without a file (lines go to the debugger output), so the log's closing line is
    // written nowhere a player could read it: what can be seen is that the log was closed.
    EXPECT_FALSE(cLog::Exists());
    EXPECT_TRUE(std::filesystem::exists(settingsFile)) << settingsFile;
    EXPECT_TRUE(std::filesystem::exists(profileFile)) << profileFile;
}

} // namespace e2e
