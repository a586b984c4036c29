// The whole game started in-process on the demo data, headless, with a fixed frame step and injected input: the
// logo chain, a click that skips a logo, the loading screen, the menu music through OpenAL Soft's wave driver, and
// the end that saves the settings.
#include "GameFixture.h"

#include "cKarvelLoadingScreen.h"
#include "framework/cFunctionDelegate.h"
#include "framework/win32/cWin32Application.h"
#include "resource_man/cResource.h"
#include "scene/cLogoForm.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundPlayer.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using namespace e2e;
using ::testing::ElementsAre;

std::vector<std::string> g_shown;
void RecordShown(cGameForm* form) {
    g_shown.push_back(form->name);
}

class GameStartTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // What the game plays goes into a wave file.
        cTempFolder::Put(home_ / "alsoft.conf", "[wave]\nfile = " + (home_ / "sound.wav").string() + "\n");
        setenv("ALSOFT_CONF", (home_ / "alsoft.conf").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        g_shown.clear();
        ASSERT_TRUE(StartGame());
        screen_ = game_.GetLoadingScreen();
        ASSERT_NE(screen_, nullptr);
        ASSERT_NE(screen_->portalLogo, nullptr) << "the demo has a splash picture: three logos";
        for (cGameForm* form : std::initializer_list<cGameForm*>{screen_, screen_->studioLogo, screen_->publisherLogo,
                                                                 screen_->portalLogo})
            form->SetStateListener(cGameForm::kAppear, MakeFunctionDelegate(RecordShown));
    }
    void TearDown() override {
        GameTest::TearDown();
        unsetenv("ALSOFT_CONF");
        setenv("ALSOFT_DRIVERS", "null", 1);
    }

    cKarvelLoadingScreen* screen_ = nullptr;
};

TEST_F(GameStartTest, LogosThenLoadingThenMenuMusicAndTheSettingsAreSaved) {
    cLogoForm* portal = screen_->portalLogo;
    EXPECT_EQ(portal->state, cGameForm::kAppear) << "the first logo shows at once";
    ASSERT_TRUE(RunUntil([&] { return game_.GetLoadingScreen() == nullptr; }, 20.0f));
    EXPECT_THAT(g_shown, ElementsAre("oxmere_logo_splash", "tallowick_logo", "loading"));

    cSoundPlayer* player = cSoundPlayer::Instance();
    ASSERT_TRUE(player->IsMusicPlaying());
    EXPECT_EQ(player->GetMusic().back().channel->GetResource()->GetName(), "music_menu_1");
    Run(0.5f);

    cWin32Application::Instance()->RequestQuit();
    EXPECT_FALSE(game_.PumpMessages());
    game_.Shutdown();
    EXPECT_TRUE(std::filesystem::exists(home_ / "Tallowick" / "Vesperhall_CE" / "Vesperhall_CE.xml"));
    // The music reached the device: the wave file holds more than its header.
    EXPECT_GT(std::filesystem::file_size(home_ / "sound.wav"), 44u + 22050u);
}

TEST_F(GameStartTest, AClickSkipsTheLogoOnScreen) {
    cLogoForm* portal = screen_->portalLogo;
    // Its appear clip lasts 0.6 s.
    Run(0.8f);
    EXPECT_EQ(portal->state, cGameForm::kWorking);
    Click(512, 384);
    EXPECT_EQ(portal->state, cGameForm::kDisappear);
    EXPECT_EQ(screen_->publisherLogo->state, cGameForm::kAppear);
    EXPECT_THAT(g_shown, ElementsAre("oxmere_logo_splash"));
}

} // namespace
