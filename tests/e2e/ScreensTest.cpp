// Golden frames of the engine's screens drawn from the demo data: a logo half way through its appear animation,
// the loading screen with its bar at one half, and the Ok box with its texts.
#include "GameFixture.h"
#include "GoldenFrame.h"

#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cLoadingScreen.h"
#include "scene/forms/cLogoForm.h"
#include "scene/forms/cMessageBoxOk.h"

namespace {

using namespace e2e;

// Loading that stays at one half.
class HalfLoadedScreen : public cLoadingScreen {
public:
    HalfLoadedScreen() : cLoadingScreen(false, true) { loadProgress.store(0.5f); }
    ~HalfLoadedScreen() override { loader.Stop(); }
    void LoadStep() override {}
    void OnLoadComplete() override {}
};

class ScreensTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(StartServices());
    }
};

TEST_F(ScreensTest, LogoHalfWayThroughItsAppearAnimation) {
    auto* logo = new cLogoForm("tallowick_logo", nullptr);
    Frame();
    logo->Show();
    // The appear clip lasts 0.6 s.
    Run(0.3f);
    EXPECT_EQ(logo->state, cGameForm::kAppear);
    testsupport::ExpectGoldenFrame(kGolden, "logo_appear_half", Screenshot());
}

TEST_F(ScreensTest, LoadingScreenAtOneHalf) {
    auto* screen = new HalfLoadedScreen();
    EXPECT_FLOAT_EQ(screen->loadingLength, 2.0f);
    // The bar runs at real-time speed to half of its 2 s clip and stops there.
    Run(1.5f);
    EXPECT_FLOAT_EQ(screen->shownTime, 1.0f);
    EXPECT_EQ(screen->state, cGameForm::kWorking);
    testsupport::ExpectGoldenFrame(kGolden, "loading_half", Screenshot());
}

TEST_F(ScreensTest, OkBoxWithItsTexts) {
    CreateMessageBoxForms();
    Frame();
    ASSERT_NE(g_messageBoxOk, nullptr);
    ShowOkBoxByTextIds("sound_error_title", "sound_error_text");
    Run(0.5f);
    EXPECT_EQ(g_messageBoxOk->state, cGameForm::kWorking);
    testsupport::ExpectGoldenFrame(kGolden, "ok_box", Screenshot());
}

} // namespace
