// Helpers of the menu tests: scenes declared in a folder of their own, a profile folder, text tables, stand-ins
// for the check box and slider that keep their documented property and event rules, and answering message boxes
// the way the boxes do (the handler fired with null, then the box hidden).
#pragma once

#include "ProfileTestSupport.h"
#include "SceneObjectFixture.h"

#include "framework/cNameRegistry.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/resource/cResourceGScene.h"
#include "graphics/resource/cResourceTexture.h"
#include "graphics/text/cGraphicsTextBase.h"
#include "graphics/text/cResourceFont.h"
#include "platform/Monitor.h"
#include "platform/d3d9/DeviceSeams.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cTextManager.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cEditBoxForm.h"
#include "scene/forms/cMessageBoxOk.h"
#include "scene/forms/cMessageBoxYesNo.h"
#include "scene/forms/cModalForm.h"
#include "scene/menus/cGameMainMenu.h"
#include "scene/menus/cResolutionResources.h"
#include "scene/objects/cGameCamera.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace menutest {

// "checked": setting a different value fires "on_click".
class StubCheckbox : public cGameObject {
public:
    StubCheckbox(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
        properties.map.BindBoolCallbacks("checked", this, &StubCheckbox::IsChecked, &StubCheckbox::SetChecked);
    }
    bool IsChecked() const { return checked; }
    void SetChecked(bool value) {
        if (value == checked)
            return;
        checked = value;
        FireEvent("on_click");
    }
    bool checked = false;
};

// "cur": a whole number clamped to 0..100; every set fires "on_change" once (not again from inside a handler).
class StubSlider : public cGameObject {
public:
    StubSlider(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
        properties.map.BindIntCallbacks("cur", this, &StubSlider::GetValue, &StubSlider::SetValue);
    }
    int GetValue() const { return cur; }
    void SetValue(int value) {
        cur = std::clamp(value, 0, 100);
        if (inSet)
            return;
        inSet = true;
        FireEvent("on_change");
        inSet = false;
    }
    int cur = 0;
    bool inSet = false;
};

// Counts the calls of a handler bound with MakeDelegate(&counter, &Counter::Hit).
struct Counter {
    void Hit(cGameObject*) { ++count; }
    int count = 0;
};

class MenuTest : public scenetest::SceneGraphTest {
protected:
    void SetUp() override {
        SceneGraphTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "karvel_menusXXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::filesystem::create_directory(dir / "profiles");
        cSettings::Instance()->SetTextValue("engine_directory", (dir / "profiles").string());
        profiles = cProfileManager::Instance();
        profiles->Init(profiletest::CreateTestProfile, 1, 1);
        // The engine's own controls where they exist.
        RegisterIfMissing("checkbox", cObjectFactory::Create<StubCheckbox>);
        RegisterIfMissing("slider", cObjectFactory::Create<StubSlider>);
        RegisterIfMissing("button", cObjectFactory::Create<cGameObject>);
        scene->factory.Register("clipped", cObjectFactory::Create<scenetest::ClipObject>);
        // Only the sound test looks at the sound device.
        cGameMainMenu::soundChecked = true;
    }
    void TearDown() override {
        cSingleton::DestroyAll();
        plat::SetAdapterConfig(plat::DefaultAdapterConfig());
        plat::SetDesktopMetrics(nullptr);
        std::filesystem::remove_all(dir);
        SceneGraphTest::TearDown();
    }

    void RegisterIfMissing(const char* type, cObjectFactory::Creator creator) {
        if (scene->factory.FindIndex(type) < 0)
            scene->factory.Register(type, creator);
    }

    // The software device on a desktop of that size, in a 1024 x 768 window on a 1024 x 768 virtual screen. The
    // desktop is read when the renderer is made: call before anything asks for it.
    cDirectXGraphics* CreateDevice(int desktopWidth, int desktopHeight) {
        desktop_ = plat::DesktopMetrics{desktopWidth, desktopHeight, 0, 0, desktopWidth, desktopHeight};
        plat::SetDesktopMetrics(&desktop_);
        plat::AdapterConfig config = plat::DefaultAdapterConfig();
        config.threads = 1;
        plat::SetAdapterConfig(config);
        cDirectXGraphics* graphics = cDirectXGraphics::Instance();
        graphics->SetLogicalScreen(0, 0, 1024, 768);
        graphics->SetFullViewport(true);
        EXPECT_TRUE(graphics->CreateDevice(cVideoMode{0, 0, 1024, 768, 32, true}));
        return graphics;
    }

    // The demo data's resources, texts and the fonts 0 and 1, as the game sets them up.
    void UseDemoData() {
        RegisterTextureResources();
        RegisterFontResources();
        RegisterGSceneResources();
        cResourceManager* resources = cResourceManager::Instance();
        resources->AddSource(std::string(KARVEL_DEMO_DIR) + "/data");
        resources->AddSource(std::string(KARVEL_DEMO_DIR) + "/localization");
        cResourceHandle strings;
        strings.AssignByName("strings");
        ASSERT_TRUE(strings);
        cTextManager::Instance()->LoadTexts(strings);
        cGraphicsTextBase* text = cGraphicsTextBase::Instance();
        ASSERT_EQ(text->AddFont(0, "font_main"), 0);
        ASSERT_EQ(text->AddFont(1, "font_title"), 1);
    }

    // Declares the scenes (the inner XML of a "resources" element) in a folder of their own (the resource manager
    // takes each folder once); the first call adds the message-box scenes and the texts.
    void UseScenes(const std::string& resources) {
        const bool first = ++folders == 1;
        const std::filesystem::path data = dir / ("data" + std::to_string(folders));
        std::filesystem::create_directory(data);
        std::ofstream(data / "menus.resource") << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>" << resources
                                               << (first ? kBoxScenes : "") << "</resources>\n";
        if (first)
            std::ofstream(data / "menu_texts.xml") << kTexts;
        cResourceManager::Instance()->AddSource(data.string());
        if (first) {
            cResourceHandle texts;
            texts.AssignByName("menu_texts");
            ASSERT_TRUE(texts);
            cTextManager::Instance()->LoadTexts(texts);
        }
    }

    static constexpr const char* kBoxScenes =
        "<resource name=\"mb_ok\" type=\"scene_resource\"><object name=\"window_profile_small\">"
        "<object name=\"text_title\"/><object name=\"text_window\"/></object></resource>"
        "<resource name=\"mb_yn\" type=\"scene_resource\"><object name=\"window_profile_small\">"
        "<object name=\"text_title\"/><object name=\"text_window\"/></object></resource>"
        "<resource name=\"edit_box\" type=\"scene_resource\"><object name=\"window_profile_small_q\">"
        "<object name=\"text_title\"/><object name=\"text_window\"/><object name=\"edit_box\"/></object>"
        "</resource>";
    static constexpr const char* kTexts =
        "<strings><group><group name=\"texts\"><group name=\"default\"><group name=\"default\">"
        "<phrase name=\"profile_welcome_0\" text=\"Welcome,\"/>"
        "<phrase name=\"profile_welcome_1\" text=\"!\"/>"
        "<phrase name=\"delete_profile_text_0\" text=\"Delete \"/>"
        "<phrase name=\"delete_profile_text_1\" text=\"?\"/>"
        "<phrase name=\"quit_game\" text=\"Quit?\"/>"
        "<phrase name=\"name_conflict_text\" text=\"Taken\"/>"
        "<phrase name=\"profile_damaged_title\" text=\"Damaged\"/>"
        "<phrase name=\"profile_damaged_text\" text=\"Starts again\"/>"
        "</group></group></group></group></strings>\n";

    // The message boxes as empty forms under the default camera, attached at once.
    void MakeMessageBoxes() {
        CreateMessageBoxForms();
        scene->Update(0.0f);
    }
    // What a box does on an answer: fires the event's handler with null, then hides.
    static void Answer(cModalForm* box, const char* event) {
        ASSERT_TRUE(box && box->IsActive()) << event;
        const cSharedPtr<cDelegate> handler = box->eventHandlers[cNameRegistry::Instance()->GetId(event)];
        if (handler)
            handler->Invoke(nullptr);
        box->Hide();
    }
    static bool IsOpen(cModalForm* box) { return box && box->IsActive() && box->GetState() != cGameForm::kDisappear; }
    // The text a box shows in its object of that name.
    static std::string BoxText(cModalForm* box, const char* object) {
        cGameObject* found = box->node.FindDescendant(object);
        return found ? found->properties.GetProperty("text") : "(none)";
    }
    // Types into the edit box's edit control.
    static void Type(const std::string& text) {
        cGameObject* edit = g_editBoxForm->node.FindDescendant("edit_box");
        ASSERT_NE(edit, nullptr);
        edit->properties.SetProperty("text", text);
    }

    void AddProfiles(std::initializer_list<const char16_t*> names, const char16_t* current = nullptr) {
        for (const char16_t* name : names) {
            ASSERT_TRUE(profiles->CreateProfile(name));
        }
        if (current) {
            ASSERT_TRUE(profiles->SelectProfile(current));
        }
    }
    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> names;
        profiles->GetProfileNames(names);
        return names;
    }

    plat::DesktopMetrics desktop_;
    std::filesystem::path dir;
    int folders = 0;
    cProfileManager* profiles = nullptr;
};

} // namespace menutest
