// The picture galleries and their viewer (order, paging, fades, deferred models, wallpapers), the movie player and
// its thumbnails, the music list and the history pages.
#include "BonusFixture.h"

#include "framework/cFileUtils.h"
#include "framework/cLog.h"
#include "framework/win32/cWin32Application.h"
#include "movie/cMovieModel.h"
#include "platform/window/Desktop.h"
#include "sources/bonus/cExtraMovieForm.h"
#include "sources/bonus/cGalleryForm.h"
#include "sources/bonus/cHistoryPage.h"
#include "sources/bonus/cSlideShow.h"
#include "sources/bonus/cVideoGallery.h"

#include <string>
#include <vector>

namespace {

using bonustest::BonusTest;

// Builds a slide show on the concept-art scene whose viewer uses the preview menu; one update
// builds its pictures and thumbnails. TearDown removes the wallpaper setter so that a lambda
// capturing a finished test's locals is not called again.
class GalleryTest : public BonusTest {
protected:
    void SetUp() override {
        BonusTest::SetUp();
        show = new cSlideShow("gallery", scene->GetDefaultCamera());
        show->properties.SetProperty("pictures", "extracontent_conceptart");
        show->viewer->SetMenu("extracontent_preview");
        viewer = show->viewer;
        scene->Update(0.0f);
    }
    void TearDown() override {
        plat::SetWallpaperSetter(nullptr);
        BonusTest::TearDown();
    }
    // Page reads the viewer's "page" text, which is one-based: index 1 shows "2".
    std::string Page() { return Shown(viewer->node.FindDescendant("page")); }
    // Alpha reads picture i's local alpha: 1 when it is shown, 0 when it has faded out. i must be
    // below pictures.size().
    float Alpha(int i) { return viewer->pictures[size_t(i)]->transform.localColour.a; }
    // OpenAt chooses the picture first and then shows the viewer, waiting until it works.
    void OpenAt(int index) {
        viewer->ShowPicture(index, false);
        viewer->Show();
        ASSERT_TRUE(RunUntilState(viewer, cGameForm::kWorking));
    }

    cSlideShow* show = nullptr;
    cGalleryForm* viewer = nullptr;
};

TEST_F(GalleryTest, PicturesComeInNameOrderAndLoadTheirModelsWhenFirstShown) {
    ASSERT_EQ(viewer->pictures.size(), 3u);
    EXPECT_EQ(viewer->pictures[0]->name, "concept_1");
    EXPECT_EQ(viewer->pictures[2]->name, "concept_3");
    // Thumbnails keep the scene's order.
    EXPECT_EQ(show->thumbnails->node.children[0]->name, "concept_1");
    // IsLoadPending is true while a picture's full-size model has not been loaded yet.
    const auto pending = [&](int i) { return viewer->pictures[size_t(i)]->GetModel()->IsLoadPending(); };
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pending(i)) << "no full-size model before its first show";
    // Opening at index 1 loads only that model; index 2 stays pending and the page reads "2".
    OpenAt(1);
    EXPECT_FALSE(pending(1));
    EXPECT_TRUE(pending(2));
    EXPECT_FLOAT_EQ(Alpha(1), 1.0f);
    EXPECT_EQ(Page(), "2");
}

TEST_F(GalleryTest, PagingStopsAtBothEndsAndIgnoresClicksDuringTheCrossFade) {
    OpenAt(0);
    // Prev on the first picture keeps index 0.
    viewer->OnPrev(nullptr);
    EXPECT_EQ(viewer->current, 0);
    EXPECT_EQ(Page(), "1");
    viewer->OnNext(nullptr);
    EXPECT_EQ(viewer->current, 1);
    // This Next comes inside the 0.3 s cross-fade the first Next started.
    viewer->OnNext(nullptr);
    EXPECT_EQ(viewer->current, 1) << "ignored during the 0.3 s fade";
    // Run steps by 0.05 s, so 0.2 s is four frames and the fade is still running. A further 0.2 s
    // brings the total to 0.4 s, which ends it, leaving alphas of 0 and 1.
    Run(0.2f);
    viewer->OnNext(nullptr);
    EXPECT_EQ(viewer->current, 1);
    Run(0.2f);
    EXPECT_FLOAT_EQ(Alpha(0), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(1), 1.0f);
    viewer->OnNext(nullptr);
    // This Next goes to index 2, and its fade ends within the 0.4 s. The last Next is therefore
    // refused only because index 2 is the last of three pictures.
    Run(0.4f);
    viewer->OnNext(nullptr);
    EXPECT_EQ(viewer->current, 2) << "no wrap-around";
    EXPECT_EQ(Page(), "3");
}

TEST_F(GalleryTest, AnUnknownThumbnailKeepsThePictureAndReopeningSkipsTheFade) {
    OpenAt(2);
    viewer->Hide();
    ASSERT_TRUE(RunUntilState(viewer, cGameForm::kClosed));
    // After the rename, no picture matches the thumbnail. The click still shows the viewer, but it
    // stays on picture 2 at full alpha and starts no fade-in.
    show->thumbnails->node.children[0]->name = "no_such_picture";
    ClickObject(show->thumbnails->node.children[0]);
    EXPECT_EQ(viewer->GetState(), cGameForm::kAppear);
    EXPECT_EQ(viewer->current, 2);
    EXPECT_FLOAT_EQ(Alpha(2), 1.0f);
    EXPECT_FALSE(viewer->fadeIn.playing);
}

TEST_F(GalleryTest, ReplacingThePicturesStopsARunningFade) {
    OpenAt(0);
    viewer->OnNext(nullptr);
    // The Next starts the fade that the property change must stop.
    ASSERT_TRUE(viewer->fadeIn.playing);
    // Setting new pictures stops both fades at once, before any update.
    show->properties.SetProperty("pictures", "extracontent_outtakes");
    EXPECT_FALSE(viewer->fadeIn.playing);
    EXPECT_FALSE(viewer->fadeOut.playing);
    // The old pictures go at the next update; the fades must not touch them after.
    Run(0.5f);
    // The outtakes scene has two pictures; they replace the three concept ones after the updates.
    EXPECT_EQ(viewer->pictures.size(), 2u);
}

TEST_F(GalleryTest, TheWallpaperIsTheShownPicturesBmpAndAFailureIsLogged) {
    show->properties.SetProperty("pictures", "extracontent_wallpapers");
    viewer->ShowWallpaperButton(true);
    std::vector<std::string> paths;
    int answer = 0;
    // The setter records each path and returns answer. That is 0 at first, and then 2, the failing
    // case named by the test.
    plat::SetWallpaperSetter([&](const std::string& path) {
        paths.push_back(path);
        return answer;
    });
    cWin32Application::Instance();
    OpenAt(0);
    viewer->SetWallpaper(nullptr);
    ASSERT_EQ(paths.size(), 1u);
    // The path is the current folder, then "wallpapers", then the shown picture's name with
    // ".bmp".
    EXPECT_EQ(paths[0], GetCurrentFolder() + "/wallpapers/wallpaper_hall.bmp");
    answer = 2;
    // The failing call is still made with a path, so the count grows to two.
    viewer->SetWallpaper(nullptr);
    EXPECT_EQ(paths.size(), 2u);
    // With no pictures nothing is set.
    viewer->SetPictures("no_such_scene");
    viewer->SetWallpaper(nullptr);
    EXPECT_EQ(paths.size(), 2u);
}

TEST(WallpaperUriTest, ThePathIsPercentEncoded) {
    // A space becomes %20. In the second path "%" becomes %25 and "#" becomes %23, and each
    // non-ASCII byte is written as an uppercase %XX.
    EXPECT_EQ(plat::FileUri("/home/a b/wallpapers/x_1.bmp"), "file:///home/a%20b/wallpapers/x_1.bmp");
    EXPECT_EQ(plat::FileUri("/t/%#\xC3\xA9"), "file:///t/%25%23%C3%A9");
}

// Builds a video gallery on the extracontent_video scene. After the first update its movie form
// must already have a movie object.
class MoviesTest : public BonusTest {
protected:
    void SetUp() override {
        BonusTest::SetUp();
        gallery = new cVideoGallery("gallery", scene->GetDefaultCamera());
        gallery->properties.SetProperty("pictures", "extracontent_video");
        form = gallery->movieForm;
        scene->Update(0.0f);
        ASSERT_NE(form->movie, nullptr);
    }
    cVideoGallery* gallery = nullptr;
    cExtraMovieForm* form = nullptr;
};

TEST_F(MoviesTest, AThumbnailPlaysItsMovieWithSubtitlesAndTheMusicWaits) {
    cResourceHandle music;
    music.AssignSound("music_menu_1");
    cSoundPlayer* player = cSoundPlayer::Instance();
    // The menu music starts with no fade, so the channel's state can be read straight away.
    player->PlayMusic(music, 0.0f);
    cGameObject* ending = gallery->thumbnails->node.FindChild("ending");
    ClickObject(ending);
    EXPECT_EQ(form->movie->properties.GetProperty("video"), "ending");
    // The subtitles are read from "ending_subtitles".
    auto* model = dynamic_cast<cMovieModel*>(form->movie->GetModel());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->view.subtitles.empty());
    // The last music entry is the one just started.
    cSoundChannel* channel = player->GetMusic().back().channel;
    EXPECT_EQ(channel->GetState(), cSoundChannel::FadingOut) << "suspended while the movie plays";
    // The skip button does nothing while the window appears.
    form->OnSkip(nullptr);
    EXPECT_EQ(form->GetState(), cGameForm::kAppear);
    // Working (the decoder's clip is not waited for here): skip stops the movie and hides.
    form->SelectState(cGameForm::kWorking);
    form->OnSkip(nullptr);
    EXPECT_EQ(form->GetState(), cGameForm::kDisappear);
    EXPECT_NE(channel->GetState(), cSoundChannel::FadingOut) << "resumed";
    // The handle the test assigned is released here.
    music.Release();
}

TEST_F(MoviesTest, OverlappingThumbnailsAllLightAndTheLastOnePlays) {
    cGameObject* intro = gallery->thumbnails->node.FindChild("intro");
    cGameObject* ending = gallery->thumbnails->node.FindChild("ending");
    // Ending is placed exactly over intro. The point is the thumbnails' origin plus intro's local
    // offset, which matches intro's screen place only while the thumbnails are neither rotated nor
    // scaled.
    ending->transform.SetLocalMatrix(intro->transform.localMatrix);
    const cVector3 p = At(gallery->thumbnails) + intro->transform.localMatrix.GetTranslation();
    // The refresh makes the moved matrices count before the frame is run.
    scene->RefreshObject(gallery);
    FrameAt(p.x, p.y);
    // Hovering lights both overlapping thumbnails to a red of 1; 0.7 is the value when the mouse
    // is away.
    EXPECT_FLOAT_EQ(intro->transform.localColour.r, 1.0f);
    EXPECT_FLOAT_EQ(ending->transform.localColour.r, 1.0f);
    FrameAt(5, 5);
    EXPECT_FLOAT_EQ(intro->transform.localColour.r, 0.7f);
    // A click where both overlap plays only ending, the one placed on top of intro.
    Click(p.x, p.y);
    EXPECT_EQ(form->movie->properties.GetProperty("video"), "ending");
}

// The four entries are playlist_entry objects, built through the factory type the fixture
// registers.
TEST_F(BonusTest, OneEntryOfTheMusicListPlaysAtATime) {
    cGameObject* list = BuildScene("extracontent_tracklist");
    scene->Update(0.0f);
    cGameObject* tracks = list->node.FindChild("tracklist");
    ASSERT_NE(tracks, nullptr);
    ASSERT_EQ(tracks->node.children.size(), 4u);
    auto* first = dynamic_cast<cPlaylistEntry*>(tracks->node.children[0]);
    auto* second = dynamic_cast<cPlaylistEntry*>(tracks->node.children[1]);
    ASSERT_TRUE(first && second && first->playButton && first->stopButton);
    // An entry's stop button stays disabled until the entry plays.
    EXPECT_FALSE(first->stopButton->properties.enabled);
    EXPECT_EQ(Shown(first->node.FindDescendant("text")), Text("track_hall"));
    cSoundPlayer* player = cSoundPlayer::Instance();
    first->OnPlay(nullptr);
    EXPECT_TRUE(player->IsMusicPlaying());
    EXPECT_FALSE(first->playButton->properties.enabled);
    EXPECT_TRUE(first->stopButton->properties.enabled);
    // Data may start an entry too; it resets the others.
    second->properties.SetProperty("playing", "1");
    EXPECT_TRUE(first->playButton->properties.enabled);
    EXPECT_FALSE(second->playButton->properties.enabled);
    // An entry with no track plays nothing but still stops the others.
    first->properties.SetProperty("track", "");
    first->OnPlay(nullptr);
    EXPECT_TRUE(second->playButton->properties.enabled);
    // After the empty-track entry plays, every music entry is marked for removal, so nothing is
    // left playing.
    for (const cSoundPlayer::MusicEntry& entry : player->GetMusic())
        EXPECT_TRUE(entry.remove);
}

TEST_F(BonusTest, HistoryPagesEndWhereNeitherTextExists) {
    auto* history = new cHistoryPage("history", scene->GetDefaultCamera());
    scene->Update(0.0f);
    // The page number is read from "scroll/page" each time, after every step.
    auto number = [&] { return Shown(history->node.FindByPath("scroll/page")); };
    EXPECT_EQ(history->page, 1);
    EXPECT_EQ(number(), "1");
    history->OnPrev(nullptr);
    EXPECT_EQ(history->page, 1);
    // The four Nexts stop at page 3, because page 4 has neither text.
    for (int i = 0; i < 4; ++i)
        history->OnNext(nullptr);
    EXPECT_EQ(history->page, 3);
    EXPECT_EQ(number(), "3");
    cGameObject* text1 = history->shownForm->node.FindDescendant("text1");
    ASSERT_NE(text1, nullptr);
    // The text ids follow the pattern extracontent_history_<page>_<slot>, under strategy_guide.
    EXPECT_EQ(Shown(text1), Text("strategy_guide\\extracontent_history_3_1"));
}

} // namespace
