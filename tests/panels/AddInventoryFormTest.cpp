// The item-received popup over a location gives its items to the strip as it goes: each item flies from the slot
// that showed it, also when a slot of the scene is missing.
#include "GamePanelFixture.h"

#include "scene/core/GameObjectUtils.h"
#include "sources/framework/cAddInventoryForm.h"
#include "sources/framework/cGameLogic.h"

namespace {

using paneltest::GamePanelTest;

class AddInventoryFormTest : public GamePanelTest {};

// Three items, the scene without its middle slot: the first and the last fly from their own slots, the middle one
// is given all the same and, with no slot to start from, shows in the strip at once.
TEST_F(AddInventoryFormTest, ItemsKeepTheirSlotsWhenOneIsMissing) {
    DeclareScenes(R"(<resource name="popup_without_middle" type="scene_resource">
        <geometry name="form" local="1 0 0 0 1 0 0 0 1 512 384 0">
            <geometry name="item1" local="1 0 0 0 1 0 0 0 1 -130 20 -1"/>
            <geometry name="item3" local="1 0 0 0 1 0 0 0 1 130 20 -1"/>
            <button name="close" model="ui.btn_skip" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 0 -85 -2"/>
        </geometry>
        </resource>)");
    auto* form = new cAddInventoryForm("add_inventory_form", location);
    cResourceHandle handle;
    handle.AssignScene("popup_without_middle");
    ASSERT_TRUE(LoadFromSceneRoot(form, handle));
    scene->RefreshObject(location);
    form->SetItems(location, {{"lamp_glass", 1}, {"(2)boy", 1}, {"crank", 1}});
    form->Show();
    form->SelectState(cGameForm::kDisappear);

    EXPECT_EQ(Strip(), (std::vector<std::string>{"lamp_glass", "(2)boy", "crank"}));
    struct Case {
        const char* item;
        bool flies;
        float startX; // where its flight starts
    } cases[] = {{"lamp_glass", true, 382.0f}, {"(2)boy", false, 0.0f}, {"crank", true, 642.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(ProfileCount(c.item), 1) << c.item;
        const cInventorySlot* slot = inventory->FindSlot(c.item);
        ASSERT_NE(slot, nullptr) << c.item;
        const std::vector<cSlotTrail>& trails = slot->flyLayer->trails;
        ASSERT_EQ(trails.size(), c.flies ? 1u : 0u) << c.item;
        if (c.flies)
            EXPECT_NEAR(trails[0].track.keys.front().matrix.m[3][0], c.startX, 0.01f) << c.item;
        else
            EXPECT_TRUE(slot->shown) << c.item;
    }
    EXPECT_EQ(location->logic->clickedObject, form->node.FindByPath("form/item3"));
    delete form;
}

} // namespace
