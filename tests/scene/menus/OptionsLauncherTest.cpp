// The options launcher (one window at a time, on-closed after the deletion at the next update, destruction
// without on-closed) and the screen-size variant of scene lookups.
#include "MenuFixture.h"

#include "framework/cMemberDelegate.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "resource_man/cResource.h"
#include "scene/menus/cOptionsLauncher.h"
#include "scene/menus/cOptionsMenu.h"

#include <memory>

using namespace menutest;

namespace {

// Fixture whose launchers report creation and closing into the two counters, so each test can
// count how often the launcher raised each event.
class OptionsLauncherTest : public MenuTest {
protected:
    // Returns a fresh launcher for the "options" scene with the default camera as parent. The
    // caller owns it, and the destruction test relies on resetting the pointer.
    std::unique_ptr<cOptionsLauncher> MakeLauncher() {
        auto launcher = std::make_unique<cOptionsLauncher>();
        launcher->windowName = "options";
        launcher->parent = scene->GetDefaultCamera();
        launcher->onCreated = MakeDelegate(&created, &Counter::Hit);
        launcher->onClosed = MakeDelegate(&closed, &Counter::Hit);
        return launcher;
    }
    // The counters are shared by every launcher a test makes, so the destruction test zeroes
    // closed itself for each case.
    Counter created, closed;
};

TEST_F(OptionsLauncherTest, OpensOneWindowAtATime) {
    auto launcher = MakeLauncher();
    // The first call creates the window. The two later calls, with either argument, must reuse it,
    // which keeps created at one.
    launcher->OpenOptions(false);
    cGameForm* window = launcher->window;
    ASSERT_NE(window, nullptr);
    EXPECT_NE(dynamic_cast<cOptionsMenu*>(window), nullptr);
    launcher->OpenOptions(false);
    launcher->OpenOptions(true);
    EXPECT_EQ(launcher->window, window);
    EXPECT_EQ(created.count, 1);
    // The new window is neither active nor attached. Only the next scene update gives it the
    // camera as parent.
    EXPECT_FALSE(window->IsActive());
    EXPECT_EQ(window->GetParent(), nullptr);
    scene->Update(0.0f);
    EXPECT_EQ(window->GetParent(), scene->GetDefaultCamera());
}

TEST_F(OptionsLauncherTest, OnClosedRunsAtTheUpdateAfterTheDeletion) {
    auto launcher = MakeLauncher();
    // The flag is set on the launcher and is expected to reach the window it creates, which is
    // then deleted once hidden.
    launcher->removeOnClose = true;
    launcher->Show();
    cGameForm* window = launcher->window;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->removeOnClose);
    EXPECT_EQ(window->GetState(), cGameForm::kAppear);
    // This update attaches the window, so Hide starts from a window already in the scene.
    scene->Update(0.1f); // attached, working
    window->Hide();
    int updates = 0;
    // Hiding may take several updates, and ten updates caps the loop. On every update that still
    // leaves a window, closed must not have fired yet.
    while (launcher->window && updates < 10) {
        scene->Update(0.1f);
        ++updates;
        if (launcher->window) {
            EXPECT_EQ(closed.count, 0);
        }
    }
    ASSERT_EQ(launcher->window, nullptr);
    // Deleted during that update; the owner hears of it at the next one.
    EXPECT_EQ(closed.count, 0);
    scene->Update(0.1f);
    EXPECT_EQ(closed.count, 1);
    // Once the close has been reported, opening again builds a second window, and created reaches
    // two.
    launcher->OpenOptions(false);
    EXPECT_NE(launcher->window, nullptr);
    EXPECT_EQ(created.count, 2);
}

TEST_F(OptionsLauncherTest, DestroyingTheLauncherDeletesTheWindowWithoutOnClosed) {
    // The destruction is run once with the window attached by an update and once with the window
    // still only queued.
    struct Case {
        const char* name;
        bool attachedFirst;
    } const cases[] = {{"attached", true}, {"still queued", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share the fixture's closed counter, so it is reset here.
        closed.count = 0;
        auto launcher = MakeLauncher();
        launcher->OpenOptions(true);
        cGameForm* window = launcher->window;
        if (c.attachedFirst)
            scene->Update(0.1f);
        Counter deleted;
        cSharedPtr<cDelegate> previous = window->eventHandlers[cNameRegistry::Instance()->GetId("on_delete")];
        // Destroying the launcher must unhook its own on_delete handler from the window.
        launcher.reset();
        // The launcher no longer listens; a test listener sees the deletion.
        EXPECT_FALSE(window->eventHandlers[cNameRegistry::Instance()->GetId("on_delete")]);
        window->SetEventHandler("on_delete", MakeDelegate(&deleted, &Counter::Hit));
        scene->Update(0.1f);
        // A window that was only queued needs a second update before its deletion is seen.
        if (!c.attachedFirst)
            scene->Update(0.1f);
        EXPECT_EQ(deleted.count, 1);
        // No children are left under the camera, so the window is gone from the scene.
        EXPECT_TRUE(scene->GetDefaultCamera()->node.children.empty());
        // One more update shows that no late on-closed report follows the destruction.
        scene->Update(0.1f);
        EXPECT_EQ(closed.count, 0);
    }
}

TEST_F(OptionsLauncherTest, SceneLookupPrefersTheScreenSizeVariant) {
    // "both" has a plain and a 1024x768 scene, "plain" has only the plain one, "only" has only an
    // 800x600 variant, and "none" has nothing.
    UseScenes(R"(<resource name="both" type="scene_resource"/><resource name="both_1024x768" type="scene_resource"/>
                 <resource name="plain" type="scene_resource"/><resource name="only_800x600" type="scene_resource"/>)");
    cDirectXGraphics::Instance()->SetLogicalScreen(0, 0, 1024, 768);
    cResolutionResources* sizes = cResolutionResources::Instance();
    EXPECT_EQ(sizes->suffix, "_1024x768");
    // A sized variant is preferred to the plain name. "only" has just a variant for another size,
    // so it finds nothing, and "none" finds nothing as well.
    struct Case {
        const char* name;
        const char* found;
    } const cases[] = {{"both", "both_1024x768"}, {"plain", "plain"}, {"only", ""}, {"none", ""}};
    for (const Case& c : cases) {
        cResourceHandle handle;
        sizes->FindScene(handle, c.name);
        EXPECT_EQ(handle ? handle.Get()->GetName() : std::string(), c.found) << c.name;
    }
    // The size is read from the renderer once.
    cSingleton::DestroyAll();
    // With the singletons destroyed, the next Instance() takes its suffix from this 800 x 600
    // screen. The later change to 1024 x 768 leaves that suffix as it was.
    cDirectXGraphics::Instance()->SetLogicalScreen(0, 0, 800, 600);
    EXPECT_EQ(cResolutionResources::Instance()->suffix, "_800x600");
    cDirectXGraphics::Instance()->SetLogicalScreen(0, 0, 1024, 768);
    EXPECT_EQ(cResolutionResources::Instance()->suffix, "_800x600");
}

} // namespace
