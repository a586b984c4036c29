// Inventory slots: the mouse only inside the strip's frame and only with an item, the count badge of stackable
// items, emptying, the hover growth, and drawing the image centred with the scissor state kept.
#include "PanelFixture.h"

#include "framework/cMemberDelegate.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "scene/objects/cGameText.h"
#include "sources/panels/cInventoryAdd.h"

namespace {

struct Events {
    void Click(cGameObject*) { calls.push_back("click"); }
    void Select(cGameObject*) { calls.push_back("select"); }
    void Drop(cGameObject*) { calls.push_back("drop"); }
    std::vector<std::string> calls;
};

class InventorySlotTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // A frame 456 units wide around (510, 40); the slot's left half at x 282 sticks out of it.
        DeclareScenes(R"(<resource name="strip" type="scene_resource">
            <clip_rect name="frame" model="panel.cut_frame" local="1 0 0 0 1 0 0 0 1 510 40 0">
              <inventory name="slot" model="panel.slot" local="1 0 0 0 1 0 0 0 1 -228 0 0">
                <text name="count" model="panel.box_count" font_id="0" visible="0"/>
              </inventory>
            </clip_rect></resource>)");
        root = BuildScene("strip");
        frame = root->node.FindDescendant("frame");
        slot = static_cast<cInventorySlot*>(root->node.FindDescendant("slot"));
        ASSERT_NE(slot, nullptr);
        ASSERT_STREQ(slot->GetTypeName(), "inventory");
        slot->clipFrame = frame;
        slot->SetEventHandler("click", MakeDelegate(&events, &Events::Click));
        slot->SetEventHandler("select", MakeDelegate(&events, &Events::Select));
        slot->SetEventHandler("drop", MakeDelegate(&events, &Events::Drop));
    }
    std::string Badge() {
        auto* badge = static_cast<cGameText*>(slot->node.FindChild("count"));
        const std::u16string& text = badge->textModel.text;
        return badge->IsActive() ? "[" + std::string(text.begin(), text.end()) + "]" : "none";
    }

    cGameObject* root = nullptr;
    cGameObject* frame = nullptr;
    cInventorySlot* slot = nullptr;
    Events events;
};

TEST_F(InventorySlotTest, TakesTheMouseOnlyWithAnItemAndInsideTheFrame) {
    struct Case {
        int count;
        float x;
        bool left;
        std::vector<std::string> calls;
    };
    // The slot spans x 246..318; the frame starts at x 282.
    const Case cases[] = {
        {0, 300, true, {}},                  // a free slot ignores the mouse
        {1, 300, false, {"select"}},         // hover inside the frame
        {1, 300, true, {"select", "click"}}, // and a press this frame
        {1, 260, true, {}},                  // over the slot, outside the frame
        {1, 400, true, {}},                  // inside the frame, beside the slot
    };
    for (const Case& c : cases) {
        slot->SetItem("lantern");
        slot->AddCount(c.count);
        events.calls.clear();
        Mouse(c.x, 40.0f, false);
        Mouse(c.x, 40.0f, c.left);
        EXPECT_FALSE(slot->OnInput());
        EXPECT_EQ(events.calls, c.calls) << c.count << " at " << c.x;
    }
}

TEST_F(InventorySlotTest, StackableItemsShowTheirCount) {
    struct Case {
        const char* item;
        int count;
        const char* badge;
    };
    const Case cases[] = {{"coins!", 1, "[]"}, {"coins!", 5, "[5]"}, {"lantern", 5, "none"}, {"coins!", 0, "none"}};
    for (const Case& c : cases) {
        slot->SetItem(c.item);
        EXPECT_EQ(Badge(), "none");
        slot->AddCount(c.count);
        EXPECT_EQ(Badge(), c.badge) << c.item << " " << c.count;
    }
}

TEST_F(InventorySlotTest, RunningOutFiresOneDrop) {
    slot->SetItem("coins!");
    slot->AddCount(2);
    ASSERT_TRUE(slot->image);
    EXPECT_TRUE(slot->shown);
    EXPECT_FLOAT_EQ(slot->transform.localMatrix.m[3][2], -40.0f);
    slot->AddCount(-2);
    EXPECT_EQ(events.calls, std::vector<std::string>{"drop"});
    EXPECT_EQ(slot->count, 0);
    EXPECT_FALSE(slot->image);
    EXPECT_EQ(Badge(), "none");
    slot->AddCount(-1);
    EXPECT_EQ(events.calls.size(), 1u);

    slot->SetItemSpec("lantern");
    EXPECT_EQ(slot->item, "lantern");
    EXPECT_EQ(slot->count, 1);
    slot->SetItemSpec("coins!#7");
    EXPECT_EQ(slot->item, "coins!");
    EXPECT_EQ(slot->count, 7);
    EXPECT_EQ(Badge(), "[7]");
}

TEST_F(InventorySlotTest, HoverScaleStaysBetweenOneAndOnePointTwelve) {
    slot->hovered = true;
    slot->Update(0.05f);
    EXPECT_FLOAT_EQ(slot->hoverScale, 1.05f);
    slot->Update(3.0f);
    EXPECT_FLOAT_EQ(slot->hoverScale, 1.12f);
    slot->hovered = false;
    slot->Update(0.05f);
    EXPECT_FLOAT_EQ(slot->hoverScale, 1.07f);
    slot->Update(3.0f);
    EXPECT_FLOAT_EQ(slot->hoverScale, 1.0f);
}

TEST_F(InventorySlotTest, DrawCentresTheImageAndKeepsTheScissorState) {
    // An image whose box lies above its origin (64 units from the bottom anchor): drawn centred on the slot.
    slot->SetItem("lantern");
    slot->AddCount(1);
    slot->image = std::make_unique<cDeviceMeshInstance>("panel.hint_arrow");
    root->MoveAmongSiblings(true);
    frame->properties.active = true;
    scene->RefreshObject(root);
    for (bool scissor : {true, false}) {
        graphics->BeginFrame();
        scene->GetDefaultCamera()->camera.Apply();
        graphics->ClearTarget(0xFF000000u);
        graphics->EnableScissorTest(scissor);
        slot->Draw();
        EXPECT_EQ(graphics->IsScissorTestEnabled(), scissor);
        graphics->EnableScissorTest(false);
        plat::Image image;
        ASSERT_TRUE(plat::ReadBackBuffer(g_device, image));
        graphics->EndFrame();
        // The rows and columns with drawn pixels, in screen units (the frame is 1024 x 768).
        int top = image.height, bottom = -1, left = image.width, right = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.pixels[size_t(y) * image.width + x] & 0x00FFFFFFu) {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
        ASSERT_GE(bottom, 0);
        const float scale = 1024.0f / float(image.width);
        EXPECT_NEAR((left + right + 1) * 0.5f * scale, 282.0f, 2.0f);
        EXPECT_NEAR(768.0f - (top + bottom + 1) * 0.5f * scale, 40.0f, 2.0f);
    }
}

} // namespace
