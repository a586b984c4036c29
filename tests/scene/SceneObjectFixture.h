// Helpers of the scene-graph tests: fresh services per test, compiled scenes from XML text, an object type that
// records the walks, and a model whose animation answers are set by the test.
#pragma once

#include "SceneTestSupport.h"

#include "framework/cSingleton.h"
#include "graphics/directx/DirectXGlobals.h"
#include "platform/Monitor.h"
#include "scene/core/cGameObject.h"
#include "scene/core/cSceneManager.h"
#include "scene/models/cObjectModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace scenetest {

// What the probe objects saw, in order: "pre:a", "in:a", "upd:a", "draw:a".
inline std::vector<std::string> g_calls;

class ProbeObject : public cGameObject {
public:
    ProbeObject(const std::string& name, cGameObject* parent) : cGameObject(name, parent) { drawWithoutModel = true; }
    void PreInput() override { g_calls.push_back("pre:" + name); }
    bool OnInput() override {
        g_calls.push_back("in:" + name);
        return blockInput;
    }
    int Update(float dt) override {
        g_calls.push_back("upd:" + name);
        return cGameObject::Update(dt);
    }
    void Draw() override { g_calls.push_back("draw:" + name); }
    const char* GetTypeName() override { return "probe"; }

    bool blockInput = false;
};

// A model that draws nothing and answers animation queries from its fields.
class FakeModel : public cObjectModel {
public:
    float GetLength() override { return length; }
    float GetTime() override { return time; }
    void PlayAnimation(const std::string& name) override {
        current = name;
        playing = true;
    }
    void ResumeAnimation() override { playing = true; }
    void SetAnimationLoop(const std::string&, bool loop) override { looped = loop; }
    void SetTime(float seconds) override { time = seconds; }
    void SetPosition(float fraction) override { position = fraction; }
    void StopAnimation() override { playing = false; }
    bool IsPlaying() override { return playing; }
    bool IsPlayingNamed(const std::string& name) override { return playing && current == name; }
    bool IsCurrent(const std::string& name) override { return current == name; }
    std::string GetCurrentName() override { return current; }
    bool IsLooped() override { return looped; }
    void Draw() override { g_calls.push_back("model:" + (owner ? owner->name : std::string())); }
    void Update(float) override {}
    void UpdateBounds() override {}
    void SetModelName(const std::string& name) override { modelName = name; }
    void SetParameter(const std::string& name, float value) override { parameters.emplace_back(name, value); }
    void SetTextureOffset(float u, float v) override { offset = {u, v}; }

    std::string current, modelName;
    // The last texture offset asked for.
    std::pair<float, float> offset{-1.0f, -1.0f};
    std::vector<std::pair<std::string, float>> parameters;
    float length = 0.0f, time = 0.0f, position = -1.0f;
    bool playing = false, looped = false;
};

// A model that knows a few clips (length, loop) and runs them in time, stopping at the end of a clip that does not
// loop.
class ClipModel : public FakeModel {
public:
    void PlayAnimation(const std::string& clip) override {
        auto found = clips.find(clip);
        if (found == clips.end())
            return;
        current = clip;
        length = found->second.first;
        looped = found->second.second;
        time = 0.0f;
        playing = true;
    }
    void Update(float dt) override {
        if (!playing)
            return;
        time += dt;
        if (time >= length && !looped) {
            time = length;
            playing = false;
        }
    }
    std::map<std::string, std::pair<float, bool>> clips;
};

// An object wearing a clip model.
class ClipObject : public cGameObject {
public:
    ClipObject(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
        clip.AttachToOwner(this);
        model = &clip;
    }
    ~ClipObject() override { model = nullptr; }
    ClipModel clip;
};

// An object that wears a fake model, as the engine's model-bearing types embed theirs.
class ModelObject : public cGameObject {
public:
    ModelObject(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
        fake.AttachToOwner(this);
        model = &fake;
    }
    ~ModelObject() override { model = nullptr; }
    const char* GetTypeName() override { return "modelled"; }
    FakeModel fake;
};

class SceneGraphTest : public LogCapture {
protected:
    void SetUp() override {
        cSingleton::DestroyAll();
        LogCapture::SetUp();
        plat::SetDisplayDeviceFolder("/nonexistent/karvel/drm");
        g_calls.clear();
        g_shadersEnabled = true;
        scene = cSceneManager::Instance();
        scene->factory.Register("probe", cObjectFactory::Create<ProbeObject>);
        scene->factory.Register("modelled", cObjectFactory::Create<ModelObject>);
    }
    void TearDown() override {
        cSingleton::DestroyAll();
        g_shadersEnabled = false;
        plat::SetDisplayDeviceFolder("");
        LogCapture::TearDown();
    }

    // Compiles a scene from the inner XML of its "resource" element; the data lives as long as the test.
    const cSceneNode& Compile(const std::string& inner) {
        scenes_.push_back(CompileText("<resource name=\"scene\" type=\"scene_resource\">" + inner + "</resource>"));
        EXPECT_TRUE(scenes_.back());
        return *scenes_.back()->GetRoot();
    }
    // Builds the compiled scene under the root the way the game does.
    cGameObject* Build(const std::string& inner) { return scene->CreateFromNode(&Compile(inner), &scene->root); }

    // The calls recorded since the last take, and a fresh start.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> calls;
        calls.swap(g_calls);
        return calls;
    }

    cSceneManager* scene = nullptr;

private:
    std::vector<std::unique_ptr<cSceneData>> scenes_;
};

} // namespace scenetest
