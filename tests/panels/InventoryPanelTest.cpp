// The inventory strip on the demo's panel: arrows and the automatic step right by (items, first shown), refused
// scrolls, slot clicks and tooltips with dialogues and frozen logic, the cursor item, combining, drops, clearing,
// the in-view test at touching edges, a full strip, and counts of 0 or less for items no slot shows.
#include "GamePanelFixture.h"

#include "platform/DebugOutput.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cGameLogic.h"

namespace {

using paneltest::GamePanelTest;

class InventoryPanelTest : public GamePanelTest {
protected:
    void WaitForScroll() {
        for (int i = 0; i < 40 && inventory->scrolling; ++i)
            Run(0.05f);
        Run(0.05f);
    }
};

TEST_F(InventoryPanelTest, ArrowsAndTheAutomaticStepRight) {
    Give({"lantern", "lamp_base", "lamp_glass", "study_key", "crank", "compass"});
    EXPECT_EQ(Arrows(), "--");
    Give({"clock_key"});
    EXPECT_EQ(Arrows(), "left-");
    inventory->ScrollLeft();
    EXPECT_EQ(inventory->firstShown, 1);
    EXPECT_EQ(inventory->scrollClip, "left1");
    EXPECT_TRUE(panel->animation.IsPlaying("left1"));
    EXPECT_EQ(Arrows(), "-right");
    // Refused while the clip plays, and while locked.
    inventory->ScrollRight();
    EXPECT_EQ(inventory->firstShown, 1);
    WaitForScroll();
    inventory->scrollLocked = true;
    inventory->ScrollRight();
    EXPECT_EQ(inventory->firstShown, 1);
    inventory->scrollLocked = false;

    // Dropping one leaves five from the first shown on: the strip steps right by itself.
    inventory->DropItem("lantern", 1);
    Run(0.1f);
    EXPECT_EQ(Strip().size(), 6u);
    EXPECT_EQ(inventory->firstShown, 0);
    EXPECT_EQ(inventory->scrollClip, "right1");
}

TEST_F(InventoryPanelTest, ClearKeepsTheIndexAndStepsRight) {
    Give({"lantern", "lamp_base", "lamp_glass", "study_key", "crank", "compass", "clock_key"});
    inventory->ScrollLeft();
    WaitForScroll();
    inventory->Clear();
    EXPECT_TRUE(Strip().empty());
    EXPECT_EQ(inventory->scrollClip, "right1");
    EXPECT_EQ(inventory->firstShown, 0);
    // The profile keeps the items.
    EXPECT_EQ(profile->items.size(), 7u);
}

TEST_F(InventoryPanelTest, AClickPutsTheItemOnTheCursorAndHoverShowsItsName) {
    Give({"(2)boy"});
    cInventorySlot* slot = inventory->shownSlots[0];
    const auto [x, y] = SlotPoint(slot);
    FrameAt(x, y);
    EXPECT_EQ(panel->cursorManager->tooltip, u"Boy figure");
    FrameAt(x, y, true);
    EXPECT_EQ(inventory->selectedItem, "(2)boy");
    EXPECT_EQ(inventory->selectedSlot, slot);
    ASSERT_TRUE(panel->cursorManager->attachedImage);
    EXPECT_FLOAT_EQ(panel->cursorManager->attachedImageOffset.x, 30.0f);
    EXPECT_FLOAT_EQ(panel->cursorManager->attachedImageScale.x, 0.8f);
    // A drop asked for later in the frame of the click is ignored.
    inventory->ClearCursorItem();
    EXPECT_EQ(inventory->selectedItem, "(2)boy");
    // A right press drops it.
    FrameAt(x, y, false, false);
    FrameAt(x, y, false, true);
    EXPECT_TRUE(inventory->selectedItem.empty());
    EXPECT_FALSE(panel->cursorManager->attachedImage);
}

TEST_F(InventoryPanelTest, ClicksWaitForDialoguesAndFrozenLogic) {
    Give({"(2)boy"});
    const auto [x, y] = SlotPoint(inventory->shownSlots[0]);
    // A dialogue of two clouds: the click is ignored, the tooltip still works.
    auto* dialogs = new cDialogManager(nullptr);
    dialogs->queue.push_back({"mira", u"Hello", ""});
    dialogs->dialogLength = 2;
    ASSERT_TRUE(dialogs->IsBusy());
    FrameAt(x, y);
    FrameAt(x, y, true);
    EXPECT_TRUE(inventory->selectedItem.empty());
    EXPECT_EQ(panel->cursorManager->tooltip, u"Boy figure");
    // One cloud does not hold the click.
    dialogs->dialogLength = 1;
    FrameAt(x, y);
    FrameAt(x, y, true);
    EXPECT_EQ(inventory->selectedItem, "(2)boy");
    dialogs->queue.clear();
    FrameAt(x, y, false, true);
    ASSERT_TRUE(inventory->selectedItem.empty());

    // A transition with frozen logic: neither click nor tooltip.
    cScreenFade::Instance()->running = true;
    panel->cursorManager->ClearTooltip();
    FrameAt(x, y);
    FrameAt(x, y, true);
    EXPECT_TRUE(inventory->selectedItem.empty());
    EXPECT_TRUE(panel->cursorManager->tooltip.empty());
    profile->GetVariable("global.logic_freezed") = "false";
    FrameAt(x, y);
    FrameAt(x, y, true);
    EXPECT_EQ(inventory->selectedItem, "(2)boy");
    cScreenFade::Instance()->running = false;
}

// An object of the location lies under a slot. Hovering the slot shows the item's name and a press takes the
// item, and neither reaches the location below: its pick stops (no hovered name, no click, the tooltip kept).
// Once the panel has gone, the same press is the location's.
TEST_F(InventoryPanelTest, ASlotKeepsItsHoverAndPressFromTheLocationBelow) {
    Give({"(2)boy"});
    const auto [x, y] = SlotPoint(inventory->shownSlots[0]);
    DeclareScenes(R"(<resource name="under_slot" type="scene_resource">
        <geometry name="rug" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
    </resource>)");
    cGameObject* rug = BuildScene("under_slot")->node.FindChild("rug");
    ASSERT_NE(rug, nullptr);
    cMatrix place;
    place.InitTranslation({x, y, 0.0f});
    rug->transform.SetLocalMatrix(place);
    scene->RefreshObject(rug);
    for (const char* property : {"scriptable", "tooltip", "click_enable"})
        rug->properties.SetProperty(property, "true");
    location->logic->RegisterSceneObject(rug);
    // The game's order: the panel takes its input, then the location picks, then everything updates.
    cGameLogic* logic = location->logic.get();
    const auto frame = [&](bool press, bool right = false) {
        Mouse(x, y, press, right);
        scene->ProcessInput();
        logic->clickedName.clear();
        logic->ProcessMouse();
        scene->Update(1.0f / 60.0f);
    };
    frame(false);
    EXPECT_EQ(panel->cursorManager->tooltip, u"Boy figure");
    EXPECT_EQ(logic->hoveredName, "");
    frame(true);
    EXPECT_EQ(inventory->selectedItem, "(2)boy");
    EXPECT_EQ(panel->cursorManager->tooltip, u"Boy figure");
    EXPECT_EQ(logic->hoveredName, "");
    EXPECT_EQ(logic->clickedName, "");

    // The item dropped with a right press, the panel slid away.
    frame(false);
    frame(false, true);
    ASSERT_TRUE(inventory->selectedItem.empty());
    panel->Hide();
    for (int i = 0; i < 40 && panel->IsActive(); ++i)
        Frame(0.05f);
    ASSERT_FALSE(panel->IsActive());
    frame(false);
    frame(true);
    EXPECT_EQ(logic->hoveredName, "rug");
    EXPECT_EQ(logic->clickedName, "rug");
}

TEST_F(InventoryPanelTest, CombiningNoOneOrSeveralItems) {
    Give({"iron_key", "lamp_base", "crank", "lamp_glass"});
    inventory->SetCursorItem("crank");
    // No part held: nothing changes, the cursor item stays.
    inventory->Combine({{"result", "star_map"}, {"item", "compass"}});
    Run(0.1f);
    EXPECT_EQ(Strip(), (std::vector<std::string>{"iron_key", "lamp_base", "crank", "lamp_glass"}));
    EXPECT_EQ(inventory->selectedItem, "crank");
    inventory->Combine({});
    EXPECT_EQ(Strip().size(), 4u);

    // One part: that slot turns into the result at once.
    inventory->Combine({{"result", "coins!#3"}, {"item", "crank"}});
    EXPECT_EQ(Strip(), (std::vector<std::string>{"iron_key", "lamp_base", "coins!#3", "lamp_glass"}));
    EXPECT_EQ(ProfileCount("crank"), 0);
    EXPECT_EQ(ProfileCount("coins!"), 3);
    Run(0.1f);
    EXPECT_TRUE(inventory->selectedItem.empty());

    // Two parts fly into the left-most one, which becomes the result when the last has arrived.
    TakeSounds();
    inventory->Combine({{"result", "lantern"}, {"item", "lamp_base"}, {"item", "lamp_glass"}});
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"combine"});
    EXPECT_TRUE(inventory->combineEffect->IsActive());
    EXPECT_EQ(inventory->combineTarget, inventory->shownSlots[1]);
    EXPECT_EQ(ProfileCount("lamp_base"), 0);
    EXPECT_EQ(ProfileCount("lamp_glass"), 0);
    Run(2.0f);
    EXPECT_EQ(Strip(), (std::vector<std::string>{"iron_key", "lantern", "coins!#3"}));
    EXPECT_EQ(ProfileCount("lantern"), 1);
    EXPECT_FALSE(inventory->animator.moving);
}

TEST_F(InventoryPanelTest, DropsEmptyTheirSlotAndTheRestSlidesLeft) {
    Give({"lantern", "lamp_base", "crank"});
    inventory->AddItem(cInventoryAdd("lamp_base", 2));
    EXPECT_EQ(Strip(), (std::vector<std::string>{"lantern", "lamp_base#3", "crank"}));
    cInventorySlot* crank = inventory->shownSlots[2];
    const float before = crank->transform.localMatrix.m[3][0];
    inventory->DropItem("lamp_base", 5);
    EXPECT_EQ(ProfileCount("lamp_base"), -2);
    EXPECT_EQ(Strip(), (std::vector<std::string>{"lantern", "crank"}));
    Run(0.5f);
    EXPECT_NEAR(crank->transform.localMatrix.m[3][0], before - 76.0f, 0.01f);
    // A drop of an item no slot shows changes the profile only.
    inventory->DropItem("compass", 1);
    EXPECT_EQ(Strip().size(), 2u);
}

TEST_F(InventoryPanelTest, CountsOfZeroOrLessMakeNoSlot) {
    inventory->AddItem(cInventoryAdd("compass", 0));
    EXPECT_TRUE(Strip().empty());
    Give({"crank"});
    inventory->Clear();
    // A larger drop leaves the profile's entry below 0, but no ghost slot appears.
    inventory->AddItem(cInventoryAdd("crank", -3));
    EXPECT_TRUE(Strip().empty());
    EXPECT_EQ(ProfileCount("crank"), -2);
    // The next rebuild drops it.
    panel->RestoreState();
    EXPECT_TRUE(Strip().empty());
    EXPECT_EQ(ProfileCount("crank"), 0);
}

TEST_F(InventoryPanelTest, AFullStripCountsTheRestInTheProfile) {
    Give({"lantern", "lamp_base", "lamp_glass", "study_key", "crank", "compass", "clock_key", "iron_key", "star_map"});
    Give({"(2)boy"});
    EXPECT_EQ(Strip().size(), 9u);
    EXPECT_EQ(ProfileCount("(2)boy"), 1);
    EXPECT_FALSE(inventory->FindSlot("(2)boy"));
}

TEST_F(InventoryPanelTest, TouchingEdgesAreInView) {
    Give({"lantern"});
    cInventorySlot* slot = inventory->shownSlots[0];
    // The slots start at x 320 in the world and are 72 units wide; the frame begins at x 282.
    for (auto [local, inView] : {std::pair{-74.0f, true}, std::pair{-74.5f, false}, std::pair{0.0f, true}}) {
        cMatrix matrix = slot->transform.localMatrix;
        matrix.m[3][0] = local;
        slot->transform.SetLocalMatrix(matrix);
        scene->RefreshObject(panel);
        slot->transform.boundsDirty = true;
        EXPECT_EQ(inventory->TestInView(slot), inView) << local;
        EXPECT_EQ(slot->inView, inView);
    }
}

TEST_F(InventoryPanelTest, FlightsCountAsAnimatingUntilTheCentre) {
    cInventoryAdd request("lantern", 1);
    request.hasStart = true;
    request.style = "center";
    request.startMatrix.InitTranslation({512, 600, 0});
    inventory->AddItem(request);
    EXPECT_TRUE(inventory->IsAnimating());
    EXPECT_EQ(panel->flyEffects.size(), 1u);
    Run(1.0f);
    EXPECT_FALSE(inventory->IsAnimating());
    EXPECT_FALSE(inventory->shownSlots[0]->flyLayer->trails.empty());
    request.style.clear();
    request.itemName = "crank";
    inventory->AddItem(request);
    EXPECT_TRUE(inventory->IsAnimating());
    Run(3.0f);
    EXPECT_FALSE(inventory->IsAnimating());
    EXPECT_TRUE(inventory->shownSlots[1]->shown);
    // The sparks at the start are freed once they have played.
    EXPECT_TRUE(panel->flyEffects.empty());
}

} // namespace

namespace {

class CursorItemTest : public paneltest::GamePanelTest {};

TEST_F(CursorItemTest, ALocationsItemHidesItsObjectUntilTheCursorDropsIt) {
    auto* boy = new cGameObject("(2)boy", location);
    auto* key = new cGameObject("study_key", location);
    location->logic->SelectItem("(2)boy");
    EXPECT_EQ(inventory->selectedItem, "(2)boy");
    EXPECT_TRUE(panel->cursorManager->attachedImage);
    EXPECT_FLOAT_EQ(boy->transform.localColour.a, 0.0f);
    // Another item: the first object shows again, the second hides.
    location->logic->SelectItem("study_key");
    EXPECT_FLOAT_EQ(boy->transform.localColour.a, 1.0f);
    EXPECT_FLOAT_EQ(key->transform.localColour.a, 0.0f);
    EXPECT_EQ(location->logic->selectedItem, "study_key");
    // A right press drops it and the object comes back.
    FrameAt(512, 400);
    FrameAt(512, 400, false, true);
    EXPECT_TRUE(inventory->selectedItem.empty());
    EXPECT_FLOAT_EQ(key->transform.localColour.a, 1.0f);
    EXPECT_TRUE(location->logic->selectedItem.empty());
}

} // namespace

namespace {

class WrongSlotTypeTest : public paneltest::GamePanelTest {};

// A numbered slot the scene makes of another type is left out of the strip with a line naming it; the strip
// goes on with the rest.
TEST_F(WrongSlotTypeTest, ANumberedSlotOfAnotherTypeIsLeftOut) {
    delete panel;
    panel = nullptr;
    scene->factory.Register("inventory", [](const std::string& name, cGameObject* parent) -> cGameObject* {
        if (name == "inventory_3")
            return new cGameObject(name, parent);
        return new cInventorySlot(name, parent);
    });
    std::string log;
    plat::SetDebugOutputHook([&log](const char* text) { log += text; });
    panel = new cGamePanel(nullptr);
    plat::SetDebugOutputHook(nullptr);
    inventory = panel->inventoryPanel.get();
    EXPECT_NE(log.find("\"inventory_3\" is not of type \"inventory\""), std::string::npos) << log;
    ASSERT_EQ(inventory->slotObjects.size(), 8u);
    for (const cInventorySlot* slot : inventory->slotObjects)
        EXPECT_NE(slot->name, "inventory_3");
    Give({"a", "b", "c", "d", "e", "f", "g", "h", "i"});
    EXPECT_EQ(inventory->shownSlots.size(), 8u);
}

// The desk's combine with the glass held but in no slot (the strip was full when it came): both parts are used
// up, the lantern is stored, and the strip shows it once a slot is free, also in the next run's game.
TEST_F(InventoryPanelTest, ACombineOfPartsNoSlotShowsStillTakesPlace) {
    Give({"iron_key", "study_key", "crank", "compass", "clock_key", "star_map", "(2)boy", "(3)slimeman", "coins!"});
    Give({"lamp_glass", "lamp_base"});
    ASSERT_EQ(Strip().size(), 9u);
    ASSERT_FALSE(inventory->FindSlot("lamp_glass"));
    // Neither part shown: the lantern is stored and counted, the parts are gone.
    inventory->Combine({{"result", "lantern"}, {"first", "lamp_base"}, {"second", "lamp_glass"}});
    EXPECT_EQ(ProfileCount("lamp_base"), 0);
    EXPECT_EQ(ProfileCount("lamp_glass"), 0);
    EXPECT_EQ(ProfileCount("lantern"), 1);
    // A slot freed, the rebuilt strip shows the lantern.
    inventory->DropItem("coins!", 1);
    Run(0.5f);
    panel->RestoreState();
    EXPECT_TRUE(inventory->FindSlot("lantern"));
    ASSERT_TRUE(profile->SaveToFile());
    ASSERT_NO_FATAL_FAILURE(ReadProfileAgain());
    EXPECT_EQ(ProfileCount("lantern"), 1);
    EXPECT_EQ(ProfileCount("lamp_glass"), 0);

    // One part shown, the other not: the shown one turns into the result, the other is used up.
    inventory->Clear();
    profile->items.clear();
    Give({"iron_key", "study_key", "crank", "compass", "clock_key", "star_map", "(2)boy", "lamp_base", "coins!"});
    Give({"lamp_glass"});
    ASSERT_FALSE(inventory->FindSlot("lamp_glass"));
    inventory->Combine({{"result", "lantern"}, {"first", "lamp_base"}, {"second", "lamp_glass"}});
    EXPECT_TRUE(inventory->FindSlot("lantern"));
    EXPECT_EQ(ProfileCount("lamp_glass"), 0);
    EXPECT_EQ(ProfileCount("lamp_base"), 0);
    EXPECT_EQ(ProfileCount("lantern"), 1);
}

} // namespace
