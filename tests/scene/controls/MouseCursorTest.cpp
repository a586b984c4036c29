// The mouse cursor service on the demo's "cursors" scene and cursor images: what the window shows in each mode,
// the deferred switch, hot-spots, the scene objects, the settings bindings, activation and the software draw.
#include "GoldenFrame.h"
#include "GraphicsFixture.h"

#include "framework/cInputManager.h"
#include "framework/cSettings.h"
#include "framework/win32/cWin32Application.h"
#include "graphics/resource/cResourceFx.h"
#include "graphics/resource/cResourceGScene.h"
#include "graphics/resource/cResourceTexture.h"
#include "platform/d3d9/DeviceSeams.h"
#include "platform/window/Messages.h"
#include "resource_man/cResourceManager.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/cSceneManager.h"
#include "scene/models/cObjectModel.h"
#include "scene/objects/cGameCamera.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The demo's data directory holds the "cursors" scene and the cursor images. It is added as a
// resource source in SetUp and removed in TearDown.
const std::string kDemoDir = KARVEL_DEMO_DIR;

class MouseCursorTest : public gfxtest::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        // The device first: made without a window, it presents to nothing. The window gives the arrow cursor and
        // takes the mouse messages (client coordinates are back-buffer pixels).
        graphics_ = Create(Windowed(1024, 768));
        app_ = cWin32Application::Instance();
        cStartInfo info;
        info.singleInstance = false;
        // The setup stops if the main window cannot be made. Shown compares against this window's
        // arrow cursor, and the golden test sends mouse messages to it.
        ASSERT_TRUE(app_->CreateMainWindow(info, "mouse_cursor_test", "t"));
        RegisterTextureResources();
        RegisterGSceneResources();
        RegisterFxResources();
        scene_ = cSceneManager::Instance();
        cResourceManager::Instance()->AddSource(kDemoDir + "/data");
        // Every cursor handle the service asks the window to show is appended to shown_, newest
        // last.
        plat::SetCursorSink([this](plat::CursorHandle cursor) { shown_.push_back(cursor); });
        cursor_ = cMouseCursor::Instance();
    }
    void TearDown() override {
        // The sink is cleared first because its lambda captures this, which no longer exists after
        // the test.
        plat::SetCursorSink(nullptr);
        cResourceManager::Instance()->RemoveSource(kDemoDir + "/data");
        GraphicsTest::TearDown();
    }

    // The game's start: hardware cursors, the "cursors" scene and the software cursors of game_config.
    void StartAsTheGame() {
        // Two hardware cursor images; their ids are what Shown reports when one of them is shown.
        for (const auto& [name, id] : std::vector<std::pair<const char*, int>>{{"cursor", 102}, {"hand", 107}})
            cursor_->AddSystemCursor(name, id);
        // true loads the cursor objects into the scene, the mode that IsSceneObjectMode reports.
        cursor_->LoadCursorObjects(true);
        cursor_->SetupCamera();
        // The software arrow is registered under "cursor" to match the hardware name. The others
        // keep their own names. Each model is "cursors.g_" followed by that name.
        for (const char* name : {"arrow", "hand", "lens", "hot"})
            cursor_->AddCursor(name == std::string("arrow") ? "cursor" : name, std::string("cursors.g_") + name);
        cursor_->SetVisible(true);
    }
    // Returns the child of the cursors root with this name. It returns null when there is no root
    // or no such child.
    cGameObject* Object(const std::string& name) {
        cGameObject* root = cursor_->GetCursorsRoot();
        for (cGameObject* child : root ? root->node.children : std::vector<cGameObject*>{})
            if (child->name == name)
                return child;
        return nullptr;
    }
    // 0: no cursor, -1: the system arrow, else the image id.
    int Shown() const {
        // An empty record and a null last handle both count as no cursor.
        if (shown_.empty() || !shown_.back())
            return 0;
        return shown_.back() == app_->GetArrowCursor() ? -1 : plat::GetCursorResourceId(shown_.back());
    }

    cWin32Application* app_ = nullptr;
    cDirectXGraphics* graphics_ = nullptr;
    cSceneManager* scene_ = nullptr;
    cMouseCursor* cursor_ = nullptr;
    std::vector<plat::CursorHandle> shown_;
};

TEST_F(MouseCursorTest, EachModeShowsItsCursorWhenVisible) {
    StartAsTheGame();
    cursor_->SetCursor("cursor");
    cursor_->Update(0.0f);
    struct Case {
        bool hardware, system, visible;
        int window;        // what the window shows
        bool objectActive; // the cursor object of the "cursors" scene
    };
    // Across the eight combinations, visibility alone decides whether the window shows anything.
    // Hardware outranks system (both on shows 102). The scene object is active only in software
    // mode while visible.
    for (const Case& c :
         {Case{false, false, true, 0, true}, Case{false, false, false, 0, false}, Case{true, false, true, 102, false},
          Case{true, false, false, 0, false}, Case{false, true, true, -1, false}, Case{false, true, false, 0, false},
          Case{true, true, true, 102, false}, Case{true, true, false, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.hardware << c.system << c.visible);
        cursor_->SetHardwareCursor(c.hardware);
        cursor_->SetSystemCursor(c.system);
        cursor_->SetVisible(c.visible);
        EXPECT_EQ(c.window, Shown());
        // The attached object stays set in every mode; only whether it is active changes.
        ASSERT_NE(nullptr, cursor_->GetAttachedObject());
        EXPECT_EQ(c.objectActive, cursor_->GetAttachedObject()->IsActive());
    }
    // In hardware mode a name without an image shows the arrow, even while hidden.
    cursor_->SetHardwareCursor(true);
    // "lens" has no hardware image, so the arrow (-1) shows.
    cursor_->SetCursor("lens");
    cursor_->Update(0.0f);
    EXPECT_EQ(-1, Shown());
}

TEST_F(MouseCursorTest, OnlyTheLastRequestOfAFrameAppliesAndAHotSpotStaysUntilReplaced) {
    StartAsTheGame();
    cursor_->SetHardwareCursor(true);
    // The hot-spot for "hand" is stored before "hand" is ever shown, z included.
    cursor_->SetCursorOffset("hand", {3.0f, -4.0f, 5.0f});
    cursor_->SetCursor("cursor");
    cursor_->Update(0.0f);
    // Clearing the record makes the next checks count only the handles shown by the following
    // update.
    shown_.clear();
    // Two requests in one frame: neither reaches the window before Update. After Update only
    // "hand" applies, with a single handle shown.
    cursor_->SetCursor("lens");
    cursor_->SetCursor("hand");
    EXPECT_EQ("cursor", cursor_->GetAppliedName()); // nothing before the next update
    EXPECT_TRUE(shown_.empty());
    cursor_->Update(0.0f);
    EXPECT_EQ("hand", cursor_->GetAppliedName());
    ASSERT_EQ(1u, shown_.size());
    EXPECT_EQ(107, Shown());
    EXPECT_EQ(5.0f, cursor_->GetHotSpot().z);
    // "lens" has no hot-spot of its own: the hand's stays.
    cursor_->SetCursor("lens");
    cursor_->Update(0.0f);
    EXPECT_EQ(3.0f, cursor_->GetHotSpot().x);
    EXPECT_EQ(-4.0f, cursor_->GetHotSpot().y);
    // A name without a software cursor keeps the current mesh and hot-spot.
    cDeviceMeshInstance* lens = cursor_->GetCurrentRecord();
    // "nothing" has no software cursor, so the current record stays the lens one. The applied name
    // still becomes "nothing", as the last check relies on.
    cursor_->SetCursor("nothing");
    cursor_->Update(0.0f);
    EXPECT_EQ(lens, cursor_->GetCurrentRecord());
    // Switching the hardware option drops a request not yet applied.
    cursor_->SetCursor("hand");
    // Turning hardware off discards the pending "hand", so the applied name stays "nothing".
    cursor_->SetHardwareCursor(false);
    cursor_->Update(0.0f);
    EXPECT_EQ("nothing", cursor_->GetAppliedName());
}

TEST_F(MouseCursorTest, CursorObjectsFollowTheMouseAboveTheScene) {
    StartAsTheGame();
    cGameObject* root = cursor_->GetCursorsRoot();
    ASSERT_NE(nullptr, root);
    // After the start, the cursors root hangs under the default camera and holds nine children,
    // none of them active.
    EXPECT_EQ(scene_->GetDefaultCamera(), root->GetParent());
    ASSERT_EQ(9u, root->node.children.size());
    for (cGameObject* child : root->node.children)
        EXPECT_FALSE(child->IsActive()) << child->name;
    // Hidden, a new cursor's object is activated all the same.
    cursor_->SetVisible(false);
    cursor_->SetCursorOffset("hot", {2.0f, 3.0f, 0.0f});
    cursor_->SetCursor("hot");
    // The pick ray starts at (100, 200, -1800) and points along +z. The object's x and y are the
    // camera-local ray origin plus the hot-spot (2, 3), and its z comes out at -1750.
    scene_->pickRay = cRay{{100.0f, 200.0f, -1800.0f}, {0.0f, 0.0f, 1.0f}};
    cursor_->Update(0.1f);
    cGameObject* hot = Object("hot");
    ASSERT_EQ(hot, cursor_->GetAttachedObject());
    EXPECT_TRUE(hot->IsActive());
    EXPECT_TRUE(hot->GetModel()->IsPlaying()); // "cursor_animation"
    const cRay local = scene_->GetDefaultCamera()->GetLocalPickRay();
    EXPECT_FLOAT_EQ(local.origin.x + 2.0f, hot->transform.localMatrix.m[3][0]);
    EXPECT_FLOAT_EQ(local.origin.y + 3.0f, hot->transform.localMatrix.m[3][1]);
    EXPECT_FLOAT_EQ(-1750.0f, hot->transform.localMatrix.m[3][2]);
    // The root and the attached object both carry the sort value 100000.
    EXPECT_EQ(100000, root->sort);
    EXPECT_EQ(100000, hot->sort);
    // The next cursor's object takes over.
    cursor_->SetCursor("hand");
    cursor_->Update(0.1f);
    // Switching cursors deactivates the previous cursor's object.
    EXPECT_FALSE(hot->IsActive());
    EXPECT_EQ(Object("hand"), cursor_->GetAttachedObject());
}

TEST_F(MouseCursorTest, ModelNamesLoseTheirPrefixAndShortNamesStayWhole) {
    struct Case {
        const char* model;
        const char* object;
        bool warned;
    };
    // "cursors.g_" has ten characters. Longer model names lose it. "cursors.g_" itself leaves an
    // empty name without a warning. The six-character "ui.g_x" and the empty model are kept whole
    // and log a warning containing "shorter".
    for (const Case& c : {Case{"cursors.g_hand", "hand", false}, Case{"cursors.g_", "", false},
                          Case{"ui.g_x", "ui.g_x", true}, Case{"", "", true}}) {
        // The log is cleared for each case, so a warning counts only for its own model.
        log_.clear();
        cursor_->AddCursor("c", c.model);
        ASSERT_NE(nullptr, cursor_->FindObjectName("c"));
        EXPECT_EQ(c.object, *cursor_->FindObjectName("c")) << c.model;
        const bool warned = std::any_of(log_.begin(), log_.end(), [](const std::string& line) {
            return line.find("shorter") != std::string::npos;
        });
        EXPECT_EQ(c.warned, warned) << c.model;
    }
}

TEST_F(MouseCursorTest, TheOptionsAreSavedSettingsThatReachTheCursorAtOnce) {
    cSettings* settings = cSettings::Instance();
    for (const char* key : {"hardware_cursor", "system_cursor"}) {
        // Both options must be among the keys the settings save.
        const auto& keys = settings->GetSavedKeys();
        EXPECT_NE(keys.end(), std::find(keys.begin(), keys.end(), key)) << key;
    }
    struct Case {
        const char* text;
        bool on;
    };
    // Only "1" and "true" turn the option on; "yes" and "TRUE" count as off. The stored text reads
    // back as "true" or "false" whatever was written.
    for (const Case& c :
         {Case{"1", true}, Case{"true", true}, Case{"0", false}, Case{"yes", false}, Case{"TRUE", false}}) {
        settings->SetTextValue("system_cursor", c.text);
        // The cursor sees the new value at once, with no Update in between.
        EXPECT_EQ(c.on, cursor_->GetSystemCursor()) << c.text;
        EXPECT_EQ(c.on ? "true" : "false", settings->GetText("system_cursor"));
    }
    settings->SetTextValue("hardware_cursor", "1");
    EXPECT_TRUE(cursor_->GetHardwareCursor());
}

TEST_F(MouseCursorTest, HardwareCursorsKeepTheirFirstImageAndMissingImagesAreSkipped) {
    cursor_->AddSystemCursor("cursor", 102);
    plat::CursorHandle first = cursor_->FindHardwareCursor("cursor");
    // A second image for the same name leaves the first handle in place.
    cursor_->AddSystemCursor("cursor", 107);
    EXPECT_EQ(first, cursor_->FindHardwareCursor("cursor"));
    EXPECT_EQ(102, plat::GetCursorResourceId(first));
    // Id 999 gets no image, so no handle is stored under "none".
    cursor_->AddSystemCursor("none", 999);
    EXPECT_EQ(nullptr, cursor_->FindHardwareCursor("none"));
}

TEST_F(MouseCursorTest, FocusLossShowsTheArrowOnlyInSoftwareMode) {
    for (const bool hardware : {false, true}) {
        cursor_->SetHardwareCursor(hardware);
        shown_.clear();
        // Losing focus shows the arrow once in software mode and leaves the window untouched in
        // hardware mode. Regaining focus in software mode shows no cursor again.
        cursor_->OnActivate(false);
        EXPECT_EQ(hardware ? 0u : 1u, shown_.size());
        if (!hardware) {
            EXPECT_EQ(-1, Shown());
            cursor_->OnActivate(true);
            EXPECT_EQ(0, Shown());
        }
    }
}

TEST_F(MouseCursorTest, TheSoftwareMeshIsDrawnOnlyInSoftwareModeOutsideSceneObjects) {
    cursor_->AddCursor("cursor", "cursors.g_arrow");
    cursor_->SetCursor("cursor");
    cursor_->Update(0.0f);
    struct Case {
        bool hardware, system, sceneObjects, visible;
        int draws;
    };
    // Only software mode that is visible and without scene objects draws, with one
    // DrawIndexedPrimitive. Hardware, system, hidden or scene-object mode each draw nothing.
    for (const Case& c :
         {Case{false, false, false, true, 1}, Case{false, false, false, false, 0}, Case{true, false, false, true, 0},
          Case{false, true, false, true, 0}, Case{false, false, true, true, 0}}) {
        cursor_->SetHardwareCursor(c.hardware);
        cursor_->SetSystemCursor(c.system);
        cursor_->SetVisible(c.visible);
        // LoadCursorObjects is called only when the mode has to change.
        if (cursor_->IsSceneObjectMode() != c.sceneObjects)
            cursor_->LoadCursorObjects(c.sceneObjects);
        graphics_->BeginFrame();
        // Record captures the device calls made while the software cursor draws inside the frame.
        const auto calls = Record([&] { cursor_->DrawSoftwareCursor(); });
        graphics_->EndFrame();
        EXPECT_EQ(c.draws, Count(calls, "DrawIndexedPrimitive"))
            << c.hardware << c.system << c.sceneObjects << c.visible;
    }
}

TEST_F(MouseCursorTest, GoldenSoftwareCursorsStandAtTheMouse) {
    // Manual mouse-thread mode is switched on for this test and switched off again at its end.
    cInputManager::SetMouseThreadManual(true);
    app_->SetActive(true);
    cInputManager* input = cInputManager::Instance();
    ASSERT_TRUE(input->Init(false));
    cursor_->AddCursor("hand", "cursors.g_hand");
    cursor_->AddCursor("lens", "cursors.g_lens");
    graphics_->BeginFrame();
    // Both cursors are drawn into one frame over a single cleared background.
    graphics_->ClearTarget(0xFF406080u);
    cursor_->SetVisible(true);
    for (const auto& [name, x, y] : {std::tuple{"hand", 60, 50}, std::tuple{"lens", 180, 120}}) {
        // Each move is sent in client coordinates, which SetUp ties to back-buffer pixels. The
        // input update runs before the cursor is set, updated and drawn at that point.
        plat::SendMessage(app_->GetWindow(), plat::Msg::MouseMove, 0, plat::MakeLParam(x, y));
        input->Update(0.016f);
        cursor_->SetCursor(name);
        cursor_->Update(0.016f);
        cursor_->DrawSoftwareCursor();
    }
    graphics_->EndFrame();
    plat::Image frame;
    // The back buffer is read back and compared with the "software_cursors" golden image.
    ASSERT_TRUE(plat::ReadBackBuffer(g_device, frame));
    testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", "software_cursors", frame);
    cInputManager::SetMouseThreadManual(false);
}

} // namespace
