// The bonus-content window: its tabs, the locked ones, the opening tab, the menu behind it, and its frames.
#include "BonusFixture.h"

#include "sources/bonus/cExtraContentForm.h"
#include "sources/bonus/cGalleryForm.h"
#include "sources/bonus/cMainMenuForm.h"
#include "sources/bonus/cSlideShow.h"
#include "sources/bonus/cTabControl.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cGameShellForm.h"

#include "framework/cFunctionDelegate.h"

#include <chrono>
#include <cstdio>

namespace {

using bonustest::BonusTest;

// Each test builds the main menu and wires the extra_content launcher under the default camera.
// TearDown destroys the window and clears both the pointer and the delegate, so the next test
// starts with no window.
class BonusWindowTest : public BonusTest {
protected:
    void SetUp() override {
        BonusTest::SetUp();
        menu = CreateMainMenu();
        extraContentLauncher.windowName = "extra_content";
        extraContentLauncher.createWindow = &cOptionsLauncher::Create<cExtraContentForm>;
        extraContentLauncher.parent = scene->GetDefaultCamera();
        // OnExtraContentOpened runs on each window the launcher builds. It is the open handler
        // whose removeOnClose flag the first test expects the launcher's show to clear.
        extraContentLauncher.onCreated = MakeFunctionDelegate(&OnExtraContentOpened);
    }
    void TearDown() override {
        extraContentLauncher.Destroy();
        extraContentLauncher.window = nullptr;
        // Assigning an empty cSharedPtr drops the delegate the launcher held.
        extraContentLauncher.onCreated = cSharedPtr<cDelegate>();
        BonusTest::TearDown();
    }
    cExtraContentForm* Open() {
        // Every opening sets ce_mode to "true". With "false" the menu's extra_content button only
        // brings up a message box (see MenusTest).
        profile->GetVariable("global.ce_mode") = "true";
        menu->Show();
        EXPECT_TRUE(RunUntilState(menu, cGameForm::kWorking));
        // The timing covers OnExtraContent plus one zero-length update, which is all that builds
        // and shows the window. The value is printed and never asserted.
        const auto start = std::chrono::steady_clock::now();
        menu->OnExtraContent(nullptr);
        scene->Update(0.0f);
        openSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The result is null when the launcher holds no window, or holds one that is not a
        // cExtraContentForm.
        return dynamic_cast<cExtraContentForm*>(extraContentLauncher.window);
    }
    cMainMenuForm* menu = nullptr;
    double openSeconds = 0.0;
};

TEST_F(BonusWindowTest, ItOpensOnConceptArtAndSwitchesTheMenuOffWhileItWorks) {
    cExtraContentForm* window = Open();
    ASSERT_NE(window, nullptr);
    std::printf("bonus window opened in %.3f s\n", openSeconds);
    // The launcher's show clears the flag its open handler set: the window is kept between openings.
    EXPECT_FALSE(window->removeOnClose);
    // There are five tabs; index 4 is concept art, the last name in the list the golden test uses.
    ASSERT_EQ(window->tabs->TabCount(), 5);
    EXPECT_EQ(window->tabs->activeIndex, 4);
    EXPECT_EQ(window->tabs->GetPage(4)->GetState(), cGameForm::kWorking);
    EXPECT_EQ(window->GetState(), cGameForm::kAppear);
    // A click while it appears reaches nothing.
    ClickObject(window->node.FindChild("outtakes"));
    EXPECT_EQ(window->tabs->activeIndex, 4);
    ASSERT_TRUE(RunUntilState(window, cGameForm::kWorking));
    // The menu's active flag is off only while the window works; Hide turns it back on at once.
    EXPECT_FALSE(menu->properties.active);
    window->Hide();
    EXPECT_TRUE(menu->properties.active);
}

TEST_F(BonusWindowTest, LockedTabsSayWhyAndFinishedOnesOpen) {
    // Both passes open through the same launcher. The second pass reuses the window the first one
    // kept (see the check at the end of the loop).
    for (const bool finished : {false, true}) {
        profile->GetVariable("global.ce_finished") = finished ? "true" : "false";
        cExtraContentForm* window = Open();
        ASSERT_NE(window, nullptr);
        window->Show();
        ASSERT_TRUE(RunUntilState(window, cGameForm::kWorking));
        // Music is tab index 3. With ce_finished "false" it stays locked: the active tab remains 4
        // and the OK box shows the full-text message.
        ClickObject(window->node.FindChild("music"));
        if (finished) {
            EXPECT_EQ(window->tabs->activeIndex, 3);
            EXPECT_EQ(OkBoxText(), "(closed)");
        } else {
            EXPECT_EQ(window->tabs->activeIndex, 4);
            EXPECT_EQ(OkBoxText(), Text("extracontent_full_text"));
            // The box is hidden so that the finished pass can expect "(closed)".
            g_messageBoxOk->Hide();
        }
        window->Hide();
        ASSERT_TRUE(RunUntilState(window, cGameForm::kClosed));
        // Two zero-length updates give the scene the chance to drop a closed window. This one
        // survives because its removeOnClose flag was cleared.
        scene->Update(0.0f);
        scene->Update(0.0f);
        EXPECT_EQ(extraContentLauncher.window, window) << "kept after it closed, for the next opening";
    }
}

TEST_F(BonusWindowTest, EachTabAndTheViewerLookRight) {
    profile->GetVariable("global.ce_finished") = "true";
    cExtraContentForm* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(RunUntilState(window, cGameForm::kWorking));
    // The names follow tab index order and only name the goldens.
    const char* names[] = {"history", "outtakes", "wallpapers", "music", "conceptart"};
    for (int i = 0; i < 5; ++i) {
        window->tabs->SelectTab(i);
        scene->Update(0.5f);
        ExpectGolden(std::string("bonus_tab_") + names[i], Render());
    }
    // The concept-art page, index 4, holds the gallery whose viewer is opened.
    auto* gallery = dynamic_cast<cSlideShow*>(window->tabs->GetPage(4)->node.FindChild("gallery"));
    ASSERT_NE(gallery, nullptr);
    const auto start = std::chrono::steady_clock::now();
    // Index 1 is the second concept picture. The viewer is shown only after the picture is chosen.
    gallery->viewer->ShowPicture(1, false);
    gallery->viewer->Show();
    ASSERT_TRUE(RunUntilState(gallery->viewer, cGameForm::kWorking));
    std::printf("concept-art viewer opened in %.3f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    scene->Update(0.5f);
    ExpectGolden("bonus_viewer", Render());
}

} // namespace
