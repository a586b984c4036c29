// Helpers of the control tests: frames driven by injected input with the pick ray straight through the pointer,
// box-shaped hit areas, events recorded by name, a fake model that records looks, and the button sounds as real
// sounds on OpenAL Soft's null driver so the test sees what was played.
#pragma once

#include "FakeInput.h"
#include "ModelFixture.h"
#include "SceneObjectFixture.h"
#include "SoundTestSupport.h"

#include "framework/cMemberDelegate.h"
#include "resource_man/cResourceManager.h"
#include "scene/models/cCollisionShape.h"
#include "scene/objects/cGameCamera.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace scenetest {

// An axis-aligned box in the object's space as its collision shape.
class BoxShape : public cCollisionShape {
public:
    explicit BoxShape(const cBoundingBox& box) : box_(box) {}
    cBoundingBox GetBounds() const override { return box_; }
    bool IntersectsSegment(const cRay& ray) const override { return box_.IntersectsSegment(ray); }
    bool IntersectRay(const cRay& ray, cVector3& point) const override {
        point = ray.origin;
        return box_.IntersectsSegment(ray);
    }

private:
    cBoundingBox box_;
};

inline cBoundingBox FlatBox(float x0, float y0, float x1, float y1) {
    cBoundingBox box;
    box.min = {x0, y0, 0.0f};
    box.max = {x1, y1, 0.0f};
    return box;
}

// On a bare scene (SceneGraphTest) or with a graphics device and the models' resources (ModelTest).
template <class Base> class ControlTestOn : public Base {
protected:
    using Base::scene;

    void SetUp() override {
        Base::SetUp();
        g_calls.clear();
        cSoundManager::SetThreadEnabled(false);
        // The test aims the pick ray itself.
        scene->defaultCamera->pickRay = false;
        cSoundManager::Instance();
        const std::vector<uint8_t> wav = soundtest::MakeWav(soundtest::CountingPcm(800));
        for (const char* name : {"button_click", "button_select", "typing"}) {
            sounds_.push_back(std::make_unique<soundtest::MemorySound>(name, wav));
            cResourceManager::GetSoundTable()[name] = sounds_.back()->Resource();
        }
    }
    void TearDown() override {
        // Objects hold the sounds: they go first.
        std::vector<cGameObject*>& children = scene->root.node.children;
        while (!children.empty())
            delete children.back();
        scene->defaultCamera = nullptr;
        cSoundPlayer::Instance()->ReleaseSounds();
        for (const auto& sound : sounds_)
            cResourceManager::GetSoundTable().erase(sound->Resource()->GetName());
        sounds_.clear();
        Base::TearDown();
        cSoundManager::SetThreadEnabled(true);
    }

    // The pointer over a point of the screen plane; the pick ray runs through it along z.
    void PointAt(float x, float y) {
        pointer_ = {x, y};
        input.MoveTo(x, y);
    }
    void Frame(float dt = 0.0f) { MovedFrame(dt, 0.0f, 0.0f); }
    // A frame in which the mouse moved by (dx, dy).
    void MovedFrame(float dt, float dx, float dy) {
        input.Frame(dx, dy);
        scene->pickRay = {{pointer_.first, pointer_.second, -10.0f}, {0.0f, 0.0f, 20.0f}};
        scene->ProcessInput();
        scene->Update(dt);
    }
    // A frame with the pointer at (x, y) and the left button down or up.
    void Frame(float x, float y, bool down) {
        PointAt(x, y);
        input.Button(0, down);
        Frame();
    }

    // The calls recorded since the last take, and a fresh start.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> calls;
        calls.swap(g_calls);
        return calls;
    }
    // Each event fired on the object goes into the call list as "event:object".
    void Listen(cGameObject* object, std::initializer_list<const char*> events) {
        for (const char* event : events) {
            recorders_.push_back({event});
            object->SetEventHandler(event, MakeDelegate(&recorders_.back(), &Recorder::On));
        }
    }
    // A hit area on the object: its collision shape and its local box.
    void HitArea(cGameObject* object, const cBoundingBox& box) {
        shapes_.push_back(std::make_unique<BoxShape>(box));
        object->transform.collision.ResetToCustomShape(shapes_.back().get());
        object->transform.localBox = box;
    }
    // A fake model in place of the object's own, recording the looks asked of it.
    FakeModel* RecordLooks(cGameObject* object) {
        looks_.push_back(std::make_unique<FakeModel>());
        looks_.back()->owner = object;
        object->model = looks_.back().get();
        return looks_.back().get();
    }
    // The names of the sounds started since the last call.
    std::vector<std::string> TakeSounds() {
        std::vector<std::string> names;
        const std::vector<cSoundChannel*>& channels = cSoundPlayer::Instance()->GetSounds();
        for (size_t i = soundsSeen_; i < channels.size(); ++i)
            names.push_back(channels[i]->GetResource() ? channels[i]->GetResource()->GetName() : "?");
        soundsSeen_ = channels.size();
        return names;
    }

    testsupport::FakeInput input;

private:
    struct Recorder {
        std::string event;
        void On(cGameObject* object) { g_calls.push_back(event + ":" + object->name); }
    };
    std::deque<Recorder> recorders_;
    std::vector<std::unique_ptr<BoxShape>> shapes_;
    std::vector<std::unique_ptr<FakeModel>> looks_;
    std::vector<std::unique_ptr<soundtest::MemorySound>> sounds_;
    std::pair<float, float> pointer_{0.0f, 0.0f};
    size_t soundsSeen_ = 0;
};

using ControlTest = ControlTestOn<SceneGraphTest>;
using GraphicControlTest = ControlTestOn<ModelTest>;

} // namespace scenetest
