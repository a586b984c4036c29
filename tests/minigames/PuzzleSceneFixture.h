// The puzzle objects in their demo location scenes: a location form built from the scene through the game's own
// object types, made the current location with a fresh game profile, driven by the location's pick with injected
// mouse input. Dialogue requests are recorded by an inactive dialogue manager.
#pragma once

#include "LocationsFixture.h"

#include "GameMain.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"

#include <cmath>
#include <memory>
#include <string>

namespace puzzletest {

class PuzzleSceneTest : public gametest::LocationsTest {
protected:
    void SetUp() override {
        LocationsTest::SetUp();
        RegisterGameObjectTypes();
        profile = std::make_unique<cGameProfile>();
        currentGameProfile = profile.get();
        dialogs = new cDialogManager(nullptr);
        dialogs->properties.active = false;
    }
    void TearDown() override {
        currentLocationForm = nullptr;
        LocationsTest::TearDown();
        currentGameProfile = nullptr;
        profile.reset();
    }

    // The location built from its demo scene, working and current (the one before is deleted).
    cLocationForm* Load(const std::string& name) {
        Build(name);
        scene->Update(0.0f);
        return location;
    }
    // The same before its first update.
    void Build(const std::string& name) {
        currentLocationForm = nullptr;
        delete location;
        MakeLocation(name);
        cResourceHandle handle;
        handle.AssignScene(name);
        EXPECT_TRUE(LoadFromSceneRoot(location, handle)) << name;
        CollectScriptableObjects(location, location);
        location->SelectState(cGameForm::kWorking);
        currentLocationForm = location;
    }
    cGameObject* Find(const std::string& path) const { return location->node.FindByPath(path); }
    std::string& Var(const std::string& name) { return profile->GetVariable(name); }

    // The centre of the object's world position, in scene units.
    static std::pair<float, float> At(cGameObject* object) {
        const cVector3 p = object->transform.worldMatrix.GetTranslation();
        return {p.x, p.y};
    }
    // Where an object's parent points it, in radians clockwise from straight up (the angle DragRound takes).
    static float ParentAngle(cGameObject* object) {
        const cMatrix& m = object->GetParent()->transform.worldMatrix;
        return -std::atan2(m.m[0][1], m.m[0][0]);
    }
    // Frames with the mouse at a point: a hover, or a click (down, then up).
    void HoverAt(float x, float y, float dt = 1.0f / 60.0f) {
        MouseAt(x, y);
        Frame(dt, false);
    }
    void ClickAt(float x, float y) {
        MouseAt(x, y);
        Frame(1.0f / 60.0f, false);
        Frame(1.0f / 60.0f, true);
        Frame(1.0f / 60.0f, false);
    }
    void ClickOn(cGameObject* object, float dx = 0.0f, float dy = 0.0f) {
        ASSERT_NE(object, nullptr);
        const auto [x, y] = At(object);
        ClickAt(x + dx, y + dy);
    }
    // Presses at the radius on the pivot's circle at angle `from` (radians clockwise from straight up), drags round
    // to `to` in steps and lets go (or keeps holding).
    void DragRound(cGameObject* pivot, float radius, float from, float to, bool release = true) {
        const auto [cx, cy] = At(pivot);
        auto point = [&, cx = cx, cy = cy](float a) { MouseAt(cx + radius * std::sin(a), cy + radius * std::cos(a)); };
        point(from);
        Frame(1.0f / 60.0f, false);
        Frame(1.0f / 60.0f, true);
        for (int i = 1; i <= 8; ++i) {
            point(from + (to - from) * float(i) / 8.0f);
            Frame(1.0f / 60.0f, true);
        }
        if (release)
            Frame(1.0f / 60.0f, false);
    }
    void Run(float seconds, float dt = 0.05f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            Frame(dt, false);
    }
    // The last dialogue asked for, as "group/dialogue"; cleared on reading.
    std::string TakeDialog() {
        std::string asked = dialogs->pendingGroup.empty() ? "" : dialogs->pendingGroup + "/" + dialogs->pendingDialog;
        dialogs->pendingGroup.clear();
        dialogs->pendingDialog.clear();
        return asked;
    }

    std::unique_ptr<cGameProfile> profile;
    cDialogManager* dialogs = nullptr;
};

} // namespace puzzletest
