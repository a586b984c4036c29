// The models' test fixture: a graphics device, the mesh tests' 3D scene as "test_scene" (plus collision parts of
// its own as "hit_scene"), a scene manager, and the scene tree emptied before the resources go.
#pragma once

#include "MeshFixture.h"
#include "SceneTestSupport.h"

#include "scene/core/cGameObject.h"
#include "scene/core/cSceneManager.h"

#include <memory>
#include <string>
#include <vector>

namespace scenetest {

class ModelTest : public gscenetest::MeshTest {
protected:
    void SetUp() override {
        MeshTest::SetUp();
        AddScene("hit_scene", BuildHitScene());
        scene = cSceneManager::Instance();
    }
    void TearDown() override {
        // Objects hold meshes of the fixture's resources: they go first.
        std::vector<cGameObject*>& children = scene->root.node.children;
        while (!children.empty())
            delete children.back();
        scene->defaultCamera = nullptr;
        MeshTest::TearDown();
    }

    // Compiles a scene from the inner XML of its "resource" element and builds it under the root.
    cGameObject* Build(const std::string& inner) {
        scenes_.push_back(CompileText("<resource name=\"scene\" type=\"scene_resource\">" + inner + "</resource>"));
        EXPECT_TRUE(scenes_.back());
        return scene->CreateFromNode(scenes_.back()->GetRoot(), &scene->root);
    }

    // The test scene with two clips on "morph" ("grow" and "cycle") and collision parts: "layers" (a triangle at
    // z = 2 listed before one at z = 1), "poly" (the unit square as one polygon) and "dummy" (the unit square
    // as two triangles).
    static gscenetest::GSceneContent BuildHitScene() {
        gscenetest::GSceneContent c = gscenetest::BuildTestScene();
        cGSceneSections& s = c.sections;
        for (cGSceneMesh& mesh : s.meshes)
            if (c.strings[mesh.name] == "morph")
                mesh.clips.end = mesh.clips.first + 2;
        auto part = [&](const char* name, uint32_t kind, cVector3 low, cVector3 high,
                        const std::vector<cVector3>& points) {
            cGSceneCollisionPart p;
            p.name = c.Name(name);
            p.kind = kind;
            p.box.min = low;
            p.box.max = high;
            p.points.first = uint32_t(s.vectors3.size());
            s.vectors3.insert(s.vectors3.end(), points.begin(), points.end());
            p.points.end = uint32_t(s.vectors3.size());
            s.collisionParts.push_back(p);
        };
        part("layers", 0, {-1, -1, 1}, {1, 1, 2},
             {{-1, -1, 2}, {0, 1, 2}, {1, -1, 2}, {-1, -1, 1}, {0, 1, 1}, {1, -1, 1}});
        part("poly", kGScenePolygonKind, {-1, -1, 0}, {1, 1, 0}, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
        part("dummy", 0, {-1, -1, 0}, {1, 1, 0},
             {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}});
        return c;
    }

    cSceneManager* scene = nullptr;

private:
    std::vector<std::unique_ptr<cSceneData>> scenes_;
};

} // namespace scenetest
