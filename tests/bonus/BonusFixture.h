// The bonus tests' fixture: the panel tests' device and demo data, a current game profile, the music list's object
// type, frames that run the input walk and the update with the mouse where the test puts it, and the message boxes.
#pragma once

#include "PanelFixture.h"

#include "framework/cFrameworkUtils.h"
#include "movie/MoviePlayback.h"
#include "resource_man/cResourceManager.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cMessageBoxOk.h"
#include "scene/menus/cResolutionResources.h"
#include "scene/objects/cGameText.h"
#include "sources/bonus/cMainMenuForm.h"
#include "sources/bonus/cPlaylistEntry.h"
#include "sources/framework/cGameProfile.h"

#include <memory>

namespace bonustest {

class BonusTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        scene->factory.Register("playlist_entry", cObjectFactory::Create<cPlaylistEntry>);
        InitMoviePlayback("");
        // The movies' type comes after the panel fixture read the data folder: read it again so "intro" and
        // "ending" are movies.
        const std::string data = std::string(KARVEL_DEMO_DIR) + "/data";
        cResourceManager::Instance()->RemoveSource(data);
        cResourceManager::Instance()->AddSource(data);
        profile = std::make_unique<cGameProfile>();
        profile->ApplySettings();
        Mouse(5, 5);
    }
    void TearDown() override {
        PanelTest::TearDown();
        profile.reset();
    }

    void Frame(float dt = 1.0f / 60.0f) { FrameAt(x_, y_, false, dt); }
    void FrameAt(float x, float y, bool left = false, float dt = 1.0f / 60.0f) {
        x_ = x;
        y_ = y;
        Mouse(x, y, left);
        scene->ProcessInput();
        scene->Update(dt);
    }
    // A press and a release at the point (y up).
    void Click(float x, float y) {
        FrameAt(x, y, true);
        FrameAt(x, y, false);
    }
    // The screen point of an object's origin.
    static cVector3 At(cGameObject* object) {
        cSceneManager::Instance()->RefreshObject(object);
        return object->transform.worldMatrix.GetTranslation();
    }
    void ClickObject(cGameObject* object) {
        ASSERT_NE(object, nullptr);
        const cVector3 p = At(object);
        Click(p.x, p.y);
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            Frame(0.05f);
    }
    // Updates (no input) until the form reaches the state or the time runs out.
    bool RunUntilState(cGameForm* form, int32_t state, float seconds = 5.0f) {
        for (float t = 0.0f; t < seconds && form->GetState() != state; t += 0.05f)
            scene->Update(0.05f);
        return form->GetState() == state;
    }
    // The game's main menu and the message boxes; the menu asks for no name (a player is current).
    cMainMenuForm* CreateMainMenu() {
        cResolutionResources::Instance();
        CreateMessageBoxForms();
        auto* menu = new cMainMenuForm("", nullptr);
        menu->firstShow = false;
        scene->Update(0.0f);
        return menu;
    }
    std::string OkBoxText() {
        if (!g_messageBoxOk || !g_messageBoxOk->IsActive())
            return "(closed)";
        return Shown(g_messageBoxOk->node.FindDescendant("text_window"));
    }
    // The text a text object shows.
    static std::string Shown(cGameObject* object) {
        auto* text = dynamic_cast<cGameText*>(object);
        return text ? WideToUtf8String(text->textModel.text) : "(no text object)";
    }
    static std::string Text(const char* id) { return WideToUtf8String(cTextManager::Instance()->GetText(id)); }

    std::unique_ptr<cGameProfile> profile;

private:
    float x_ = 5.0f;
    float y_ = 5.0f;
};

} // namespace bonustest
