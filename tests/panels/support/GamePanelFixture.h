// The in-game panel on the demo's "gamepanel" scene with a current game profile and a top-level location of the
// test's choice; frames run the scene's input walk and update with the mouse and keys the test sets.
#pragma once

#include "PanelFixture.h"

#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cScreenFade.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryAdd.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cInventorySlot.h"
#include "sources/panels/cSlotFlyLayer.h"

#include <memory>

namespace paneltest {

class GamePanelTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        profile = std::make_unique<cGameProfile>();
        profile->ApplySettings();
        EnterLocation("location_2_1");
        panel = new cGamePanel(nullptr);
        ASSERT_EQ(gamePanel, panel);
        inventory = panel->inventoryPanel.get();
        ASSERT_NE(inventory, nullptr);
        scene->Update(0.0f);
        panel->Show();
        for (int i = 0; i < 10 && panel->GetState() != cGameForm::kWorking; ++i)
            scene->Update(0.05f);
        ASSERT_EQ(panel->GetState(), cGameForm::kWorking);
        Mouse(512, 400);
    }
    void TearDown() override {
        delete location;
        location = nullptr;
        pendingLocation.clear();
        PanelTest::TearDown();
        profile.reset();
    }

    // The player's file read by a new profile, as the next run reads it; the old profile goes first.
    void ReadProfileAgain() {
        std::unique_ptr<cGameProfile> old = std::move(profile);
        profile = std::make_unique<cGameProfile>();
        profile->name = old->name;
        old.reset();
        profile->Load();
        ASSERT_TRUE(profile->loadedOk);
        profile->ApplySettings();
    }
    void EnterLocation(const std::string& name) {
        delete location;
        location = new cLocationForm(name, nullptr);
    }
    // One frame: the mouse where it was with no button down, the keys as set, the input walk, the update.
    void Frame(float dt = 1.0f / 60.0f) { FrameAt(mouseX_, mouseY_, false, false, dt); }
    // The same frame with the mouse at a point (y up) and the buttons as given.
    void FrameAt(float x, float y, bool left = false, bool right = false, float dt = 1.0f / 60.0f) {
        Mouse(x, y, left, right);
        scene->ProcessInput();
        scene->Update(dt);
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            Frame(0.05f);
    }
    void Mouse(float x, float y, bool left = false, bool right = false) {
        mouseX_ = x;
        mouseY_ = y;
        PanelTest::Mouse(x, y, left, right);
    }
    // Items added without a flight, one each.
    void Give(std::initializer_list<const char*> items) {
        for (const char* item : items)
            inventory->AddItem(cInventoryAdd(item, 1));
    }
    std::vector<std::string> Strip() const {
        std::vector<std::string> names;
        for (const cInventorySlot* slot : inventory->shownSlots)
            names.push_back(slot->item + (slot->count != 1 ? "#" + std::to_string(slot->count) : ""));
        return names;
    }
    int32_t ProfileCount(const std::string& item) const {
        for (const cGameProfile::Item& entry : profile->items)
            if (entry.name == item)
                return entry.count;
        return 0;
    }
    std::string Arrows() const {
        return std::string(inventory->leftArrow->IsEnabled() ? "left" : "-") +
               (inventory->rightArrow->IsEnabled() ? "right" : "-");
    }
    // The screen centre of a slot in the strip.
    static std::pair<float, float> SlotPoint(const cInventorySlot* slot) {
        return {slot->transform.worldMatrix.m[3][0], slot->transform.worldMatrix.m[3][1]};
    }

    std::unique_ptr<cGameProfile> profile;
    cLocationForm* location = nullptr;
    cGamePanel* panel = nullptr;
    cInventoryPanel* inventory = nullptr;

private:
    float mouseX_ = 512.0f, mouseY_ = 400.0f;
};

// The diary over the panel, as the game makes it: the one instance, its openings counted from none. The panel's parts
// stay out of the mouse tests: the diary ignores the mouse over the panel.
class DiaryFixture : public GamePanelTest {
protected:
    void SetUp() override {
        GamePanelTest::SetUp();
        cDiary::openings = 0;
        diary = new cDiary("diary", scene->GetDefaultCamera());
        ASSERT_EQ(cDiary::instance, nullptr);
        cDiary::instance = diary;
        BeforeTheFirstUpdate();
        for (cGameObject* child : panel->node.children)
            child->properties.active = false;
        scene->Update(0.0f);
    }
    void TearDown() override {
        cDiary::instance = nullptr;
        GamePanelTest::TearDown();
    }
    // What a test gives the player before the diary first updates.
    virtual void BeforeTheFirstUpdate() {}

    cDiary* diary = nullptr;
};

} // namespace paneltest
