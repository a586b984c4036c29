// The game window's fade through its states, and its drawing through its own texture.
#include "LocationServicesFixture.h"

#include "scene/core/cDrawItem.h"
#include "sources/framework/cGameWindow.h"

using namespace gametest;

namespace {

// Fixture built on LocationServicesTest, which supplies the scene, Build and ExpectGolden used
// below.
class GameWindowTest : public LocationServicesTest {
protected:
    cGameWindow* MakeWindow(bool toTexture) {
        auto* window = new cGameWindow("window", scene->GetDefaultCamera());
        // The flag is set before Show, so the fade starts on the right target: the render target's
        // quad colour or the window's own colour.
        window->renderToTexture = toTexture;
        return window;
    }
    // The alpha the fade puts on: the quad's with render-to-texture, else the window's own.
    static float Alpha(const cGameWindow& window) {
        return window.renderToTexture ? window.renderTarget.colour.a : window.transform.localColour.a;
    }
};

TEST_F(GameWindowTest, FadesInAndOutOverHalfASecond) {
    // Both render paths run the same timeline, and SCOPED_TRACE tags any failure with the flag.
    for (bool toTexture : {false, true}) {
        SCOPED_TRACE(toTexture);
        cGameWindow* window = MakeWindow(toTexture);
        window->Show();
        EXPECT_EQ(window->GetState(), cGameForm::kAppear);
        EXPECT_FLOAT_EQ(Alpha(*window), 0.0f);
        scene->Update(0.25f);
        // The fade lasts 0.5 s, so 0.25 s gives alpha 0.5. Adding 0.3 s makes 0.55 s, which passes
        // the end, so alpha stops at 1 and the state becomes kWorking.
        EXPECT_FLOAT_EQ(Alpha(*window), 0.5f);
        EXPECT_EQ(window->GetState(), cGameForm::kAppear);
        scene->Update(0.3f);
        EXPECT_EQ(window->GetState(), cGameForm::kWorking);
        EXPECT_FLOAT_EQ(Alpha(*window), 1.0f);
        // With render-to-texture the window's own alpha must also end at 1, so that the fade does
        // not dim the window a second time.
        EXPECT_FLOAT_EQ(window->transform.localColour.a, 1.0f);
        window->Hide();
        scene->Update(0.125f);
        // Fading out, 0.125 s of the 0.5 s fade removes a quarter: 1 - 0.25 = 0.75.
        EXPECT_FLOAT_EQ(Alpha(*window), 0.75f);
        // A frame longer than the whole fade ends it in that frame.
        scene->Update(0.6f);
        EXPECT_EQ(window->GetState(), cGameForm::kClosed);
        delete window;
    }
}

TEST_F(GameWindowTest, SkipFadeAppearsAtOnceButStillFadesOut) {
    cGameWindow* window = MakeWindow(false);
    window->properties.SetProperty("skip_fade", "true");
    window->Show();
    // skip_fade makes Show jump straight to full alpha, and one 60 Hz frame is enough to reach
    // kWorking.
    EXPECT_FLOAT_EQ(Alpha(*window), 1.0f);
    scene->Update(1.0f / 60.0f);
    EXPECT_EQ(window->GetState(), cGameForm::kWorking);
    window->Hide();
    // Hiding still fades: 0.25 s of 0.5 s leaves alpha 0.5 with the state still in kDisappear.
    scene->Update(0.25f);
    EXPECT_FLOAT_EQ(Alpha(*window), 0.5f);
    EXPECT_EQ(window->GetState(), cGameForm::kDisappear);
}

TEST_F(GameWindowTest, ReselectingTheStateReplaysNothing) {
    cGameWindow* window = MakeWindow(false);
    window->Show();
    scene->Update(0.2f);
    // After 0.2 s, fadeLeft holds the fade time still to run, and selecting kAppear again must not
    // reset it.
    const float left = window->fadeLeft;
    window->SelectState(cGameForm::kAppear);
    EXPECT_FLOAT_EQ(window->fadeLeft, left);
    // 0.2 s plus 0.4 s is more than the 0.5 s fade, so this update reaches kWorking.
    scene->Update(0.4f);
    ASSERT_EQ(window->GetState(), cGameForm::kWorking);
    // The working state played "main" once; selecting it again neither restarts the fade nor plays it anew.
    window->transform.SetLocalColour(cColor{1.0f, 1.0f, 1.0f, 0.3f});
    window->SelectState(cGameForm::kWorking);
    EXPECT_FLOAT_EQ(Alpha(*window), 0.3f);
}

TEST_F(GameWindowTest, IdleWindowWithoutTextureIsTransparent) {
    cGameWindow* window = MakeWindow(false);
    window->Show();
    // Selecting kIdle without render-to-texture sets the window's own alpha to zero.
    window->SelectState(cGameForm::kIdle);
    EXPECT_FLOAT_EQ(window->transform.localColour.a, 0.0f);
}

TEST_F(GameWindowTest, TextureWindowKeepsItsChildrenOutOfTheSceneQueue) {
    cGameWindow* window = MakeWindow(true);
    cGameObject* child = Build("<modelled name=\"panel\"/>");
    child->node.SetParent(window, false);
    window->Show();
    scene->Update(1.0f);
    cDrawQueue queue;
    cCamera* camera = &scene->GetDefaultCamera()->camera;
    // In the scene pass, a texture window queues a single item, itself, and never its children.
    window->CollectDrawItems(queue, &camera);
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.front().object, window);
    // In its own pass the window collects its active children only.
    window->drawingOwnTexture = true;
    queue.clear();
    window->CollectDrawItems(queue, &camera);
    window->drawingOwnTexture = false;
    EXPECT_EQ(window->drawList.size(), 1u);
    child->properties.active = false;
    // drawList is cleared before the second pass, so an empty list shows the inactive child was
    // skipped and is not just left over from the last pass.
    window->drawList.clear();
    window->drawingOwnTexture = true;
    window->CollectDrawItems(queue, &camera);
    window->drawingOwnTexture = false;
    EXPECT_TRUE(window->drawList.empty());
}

TEST_F(GameWindowTest, TextureWindowAtHalfFadeGolden) {
    cGameWindow* window = MakeWindow(true);
    // Geometry and a text child under the window, so the golden image covers the content drawn
    // through the render target.
    cGameObject* content = Build("<geometry name=\"back\" model=\"ui.window_profile_small\" "
                                 "local=\"1 0 0 0 1 0 0 0 1 512 384 0\">"
                                 "<text name=\"title\" model=\"ui.box_title\" font_id=\"1\" text=\"Half faded\" "
                                 "alignment=\"cc\" local=\"1 0 0 0 1 0 0 0 1 0 0 -1\"/></geometry>");
    content->node.SetParent(window, false);
    window->Show();
    scene->Update(0.25f);
    // The assertion stops the test before the golden comparison, so a timing error is not reported
    // as an image mismatch.
    ASSERT_FLOAT_EQ(window->renderTarget.colour.a, 0.5f);
    ExpectGolden("window_texture_half_fade");
}

} // namespace
