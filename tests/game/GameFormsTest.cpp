// The game's own forms on the demo data: the location loader's one cycle, the comic page's first moment, panels and
// prompt, and the effect form's timer, its stand-still while covered and its closing input; with a golden frame of
// each page.
#include "StartedGame.h"

#include "GoldenFrame.h"
#include "scene/core/cSceneManager.h"
#include "scene/forms/cModalForm.h"
#include "scene/objects/cGameCamera.h"
#include "scene/objects/cGameText.h"
#include "sources/framework/cLocationLoader.h"
#include "sources/framework/cPressKeyForm.h"
#include "sources/framework/cResourceForm.h"

namespace {

using namespace gametest;

const std::string kGolden = std::string(KARVEL_TEST_DIR) + "/golden";

class GameFormsTest : public StartedGame {
protected:
    void SetUp() override {
        StartedGame::SetUp();
        ASSERT_TRUE(StartUp("-empty"));
        camera_ = cSceneManager::Instance()->GetDefaultCamera();
    }
    // A press of the left button seen by the form's input alone.
    void PressOn(cGameObject* form) {
        input.Button(0, true);
        input.Frame();
        form->OnInput();
        input.Button(0, false);
        input.Frame();
    }
    cGameObject* camera_ = nullptr;
};

TEST_F(GameFormsTest, TheLoaderWorksAsLongAsHidePlaysAndOneFrame) {
    cLocationLoader* loader = CreateLocationLoader();
    Frame();
    ASSERT_EQ(loader->GetParent(), camera_);
    loader->Show();
    ASSERT_TRUE(RunUntil([&] { return loader->GetState() == cGameForm::kWorking; }, 1.0f));
    int working = 0;
    while (loader->GetState() == cGameForm::kWorking && working < 200) {
        Frame();
        ++working;
    }
    // "hide" lasts 0.5 s: 30 frames, and the one that sees it ended.
    EXPECT_NEAR(working, 31, 1);
    EXPECT_TRUE(loader->hideDone);
    EXPECT_EQ(loader->GetState(), cGameForm::kDisappear);
}

TEST_F(GameFormsTest, AComicPageJumpsPanelByPanelThenItsPromptFadesInAndAClickCloses) {
    auto* page = new cPressKeyForm("comic_letter", camera_);
    EXPECT_FLOAT_EQ(page->panelLength, 2.0f);
    ASSERT_NE(page->node.FindChild("root"), nullptr);
    EXPECT_EQ(page->promptText->GetParent(), page->node.FindChild("root"));
    page->Show();
    ASSERT_TRUE(RunUntil([&] { return page->animation.IsPlaying("show"); }, 1.0f));
    // The page lets the presses of its first moment go.
    PressOn(page);
    EXPECT_LT(page->animation.GetTime("show"), 1.0f);
    Run(0.5f);

    page->animation.Seek("show", 1.2f);
    PressOn(page);
    EXPECT_NEAR(page->animation.GetMaxTime(), 2.0f, 1e-4);
    PressOn(page);
    EXPECT_NEAR(page->animation.GetMaxTime(), 4.0f, 1e-4);
    EXPECT_FALSE(page->promptShown);

    // The last panel runs out; the prompt fades in over 0.8 s.
    ASSERT_TRUE(RunUntil([&] { return page->promptShown; }, 3.0f));
    Run(1.0f);
    EXPECT_FLOAT_EQ(page->promptText->transform.localColour.a, 1.0f);
    EXPECT_EQ(page->GetState(), cGameForm::kWorking);
    testsupport::ExpectGoldenFrame(kGolden, "comic_letter_prompt", Screenshot());

    PressOn(page);
    Frame();
    EXPECT_EQ(page->GetState(), cGameForm::kDisappear);
}

TEST_F(GameFormsTest, AClickWhileThePromptFadesInIsLetGoAndTheFirstOnceItIsShownCloses) {
    auto* page = new cPressKeyForm("comic_letter", camera_);
    page->Show();
    ASSERT_TRUE(RunUntil([&] { return page->animation.IsPlaying("show"); }, 1.0f));
    Run(0.5f);
    page->animation.Seek("show", 6.0f);
    ASSERT_TRUE(RunUntil([&] { return page->promptShown; }, 1.0f));
    Frame();
    EXPECT_GT(page->promptTimer, 0.0f);
    PressOn(page);
    Frame();
    EXPECT_EQ(page->GetState(), cGameForm::kWorking);
    ASSERT_TRUE(RunUntil([&] { return page->promptText->transform.localColour.a == 1.0f; }, 1.0f));
    PressOn(page);
    Frame();
    EXPECT_EQ(page->GetState(), cGameForm::kDisappear);
}

TEST_F(GameFormsTest, APageWithoutRootOrPartsIsOnePanelWithThePromptUnderTheForm) {
    auto* page = new cPressKeyForm("effect_chime", camera_);
    EXPECT_EQ(page->promptText->GetParent(), page);
    EXPECT_FLOAT_EQ(page->panelLength, 0.0f);
    delete page;
}

TEST_F(GameFormsTest, AnEffectFormIgnoresEscapeForTwoSecondsAndStandsStillWhileCovered) {
    auto* effect = new cResourceForm("effect_chime", camera_);
    effect->Show();
    ASSERT_TRUE(RunUntil([&] { return effect->GetState() == cGameForm::kWorking; }, 1.0f));
    EXPECT_TRUE(effect->animation.IsPlaying("main"));
    Run(1.0f);
    input.KeyDown(1);
    Frame();
    input.KeyUp(1);
    Frame();
    EXPECT_TRUE(effect->keepOpen) << "Escape within 2 s is ignored";

    // Half way through "main" (4 s): the golden frame.
    ASSERT_TRUE(RunUntil([&] { return effect->animation.GetMaxTime() >= 2.0f - kStep / 2; }, 2.0f));
    testsupport::ExpectGoldenFrame(kGolden, "effect_chime_half", Screenshot());

    // Another modal form over it: its timer and animation stand still.
    auto* cover = new cModalForm("cover", camera_);
    cover->Show();
    Frame();
    const float timer = effect->inputTimer;
    const float time = effect->animation.GetMaxTime();
    Run(0.5f);
    EXPECT_FLOAT_EQ(effect->inputTimer, timer);
    EXPECT_FLOAT_EQ(effect->animation.GetMaxTime(), time);
    cover->Hide();
    Frame();

    input.KeyDown(1);
    Frame();
    input.KeyUp(1);
    Frame();
    EXPECT_FALSE(effect->keepOpen);
    EXPECT_EQ(effect->GetState(), cGameForm::kDisappear);
}

} // namespace
