// The static location scenes of the demo build from the demo data and draw: every object they name has its mesh,
// every exit a shape to hit.
#include "GameFixture.h"

#include "graphics/mesh/cDeviceMeshInstance.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "scene/models/cObjectModel.h"
#include "scene/objects/cGameCamera.h"
#include "scene/objects/cGameText.h"

#include <chrono>
#include <set>
#include <string>

namespace {

using namespace e2e;

class LocationScenesTest : public GameTest {};

TEST_F(LocationScenesTest, StaticLocationsBuildWithAllTheirMeshes) {
    ASSERT_TRUE(StartServices());
    cSceneManager* scene = cSceneManager::Instance();
    for (const char* name :
         {"location_1_1", "l1_1_ispy_cellar", "location_2_3", "location_3_01", "location_4_1", "location_6_1"}) {
        SCOPED_TRACE(name);
        const auto start = std::chrono::steady_clock::now();
        cResourceHandle handle;
        AssignSceneByName(handle, name);
        ASSERT_TRUE(handle);
        cGameObject* location = scene->CreateFromNode(handle.GetAs<cSceneResource>()->GetRoot(), scene->defaultCamera);
        handle.Release();
        ASSERT_NE(location, nullptr);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        RecordProperty(std::string(name) + "_ms", std::to_string(ms));
        ASSERT_GT(location->node.children.size(), 3u);
        for (cGameObject* object : location->node.children) {
            // Exits are unseen pick areas: a collision shape (a collision part of its file, not a picture's name)
            // and no picture. A text draws its glyphs itself; lights, depth clears, sound cues and post effects show
            // no picture of their own, nor do particles, a batch of its children's pictures or a screen camera's view.
            if (object->name.rfind("exit_", 0) == 0) {
                EXPECT_TRUE(object->transform.collision.HasShape()) << object->name << " cannot be hit";
                continue;
            }
            static const std::set<std::string> kNoMesh = {"scene_light", "clear_z", "sound_control", "motionblur",
                                                          "posteffect",  "psystem", "target_object", "camera_screen"};
            if (dynamic_cast<cGameText*>(object) || kNoMesh.count(object->GetTypeName()))
                continue;
            cDeviceMeshInstance* mesh = object->GetModel() ? object->GetModel()->GetMeshInstance() : nullptr;
            EXPECT_TRUE(mesh && mesh->GetMesh()) << object->name;
        }
        Frame();
        // The background covers the screen: no black corner is left.
        const plat::Image frame = Screenshot();
        EXPECT_NE(frame.At(2, 2) & 0xFFFFFF, 0u);
        EXPECT_NE(frame.At(1020, 765) & 0xFFFFFF, 0u);
        delete location;
    }
}

} // namespace
