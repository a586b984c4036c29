// After the game has loaded: the dialogue manager below the default camera, the help manager and the preloaded
// "cach" scene below the effect layer, and the item trail's emitter preloaded.
#include "GameFixture.h"

#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameCamera.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameShellForm.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cPreloadedEmitters.h"

namespace {

using namespace e2e;

class LocationServicesLoadTest : public GameTest {};

TEST_F(LocationServicesLoadTest, LoadingBuildsTheLocationServices) {
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(RunUntil([&] { return GetGameShell() == nullptr; }, 20.0f));
    ASSERT_NE(dialogManager, nullptr);
    EXPECT_EQ(dialogManager->GetParent(), cSceneManager::Instance()->GetDefaultCamera());
    EXPECT_EQ(dialogManager->dialogs["location_1_1"]["arrival"].size(), 3u);
    ASSERT_NE(effectLayer, nullptr);
    ASSERT_NE(helpManager, nullptr);
    EXPECT_EQ(helpManager->GetParent(), effectLayer);
    EXPECT_NE(helpManager->arrows["d"], nullptr);
    cGameObject* cach = effectLayer->node.FindChild("cach");
    ASSERT_NE(cach, nullptr);
    EXPECT_FALSE(cach->IsActive());
    ASSERT_TRUE(cPreloadedEmitters::Exists());
    const auto& objects = cPreloadedEmitters::Instance()->objects;
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_STREQ(objects[0]->GetTypeName(), "emitter");
    EXPECT_FALSE(objects[0]->IsActive());
}

} // namespace
