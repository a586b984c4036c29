// The edit box: the key rules (typing pause, Backspace repeat, Enter, length limit, rejected characters), the
// blinking cursor and the display order of mixed Latin and Hebrew text.
#include "ControlFixture.h"

#include "graphics/text/cGraphicsTextBase.h"
#include "platform/window/KeyCodes.h"
#include "scene/controls/cGameEditbox.h"

#include <functional>

using namespace scenetest;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each case pairs logical text with its display order. Only runs of Hebrew letters are reversed
// where they stand, while the Latin letters and digits around them keep their order.
TEST(VisualOrder, HebrewRunsAreReversedInPlace) {
    struct Case {
        // text is the logical input and shown is the result VisualOrder must return.
        std::u16string text, shown;
    } cases[] = {
        {u"", u""},
        {u"plain text", u"plain text"},
        {u"ab\u05D0\u05D1\u05D2cd", u"ab\u05D2\u05D1\u05D0cd"},
        // Spaces belong to the run they stand in, and are reversed with a Hebrew one.
        {u"ab \u05D0\u05D1 \u05D2 cd", u"ab  \u05D2 \u05D1\u05D0cd"},
        {u"\u05D0\u05D1 12", u" \u05D1\u05D012"},
        {u"\uFB1D\uFB40x\u05FF", u"\uFB40\uFB1Dx\u05FF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VisualOrder(c.text), c.shown);
}

class EditboxTest : public GraphicControlTest {
protected:
    // Texture and font resources and the test font directory are registered first. Then the font
    // is added under id 0, which is the id the box's font_id names.
    void SetUp() override {
        GraphicControlTest::SetUp();
        RegisterTextureResources();
        RegisterFontResources();
        cResourceManager::Instance()->AddSource(std::string(KARVEL_TEST_DIR) + "/../graphics/text_fonts");
        // The setup stops here unless AddFont returns 0.
        ASSERT_EQ(cGraphicsTextBase::Instance()->AddFont(0, "font_main"), 0);
        box = new cGameEditbox("e", &scene->root);
        box->properties.map.SetText("font_id", "0");
        box->properties.map.SetText("sound", "typing");
        // OnLoaded runs after the properties are set. The cursor test shows a changed alignment
        // only takes effect after a second OnLoaded.
        box->OnLoaded();
        // Events are recorded as "event:name" strings, which TakeCalls hands back and empties.
        Listen(box, {"on_change", "on_enter"});
    }

    // One scripted frame. what labels failures. act may be null for a frame where the keys stay as
    // they are. text and events are the expected state after the frame.
    struct Step {
        const char* what;
        std::function<void(testsupport::FakeInput&)> act;
        std::u16string text;
        std::vector<std::string> events;
    };
    // One frame of 0.1 s per step, after its action.
    void RunSteps(const std::vector<Step>& steps) {
        // Each step runs its action, advances one 0.1 s frame, then checks the text. It also
        // checks the events of that frame alone, since TakeCalls empties the record.
        for (const Step& step : steps) {
            if (step.act)
                step.act(input);
            Frame(0.1f);
            EXPECT_EQ(box->text, step.text) << step.what;
            EXPECT_EQ(TakeCalls(), step.events) << step.what;
        }
    }

    cGameEditbox* box = nullptr;
};

using Input = testsupport::FakeInput;
// The on_change event of the box named "e".
const std::vector<std::string> kChange = {"on_change:e"};
// The text is what the key types; Backspace and key releases pass none.
auto Down(uint8_t code, std::u16string text = {}) {
    return [code, text](Input& in) { in.KeyDown(code, text); };
}
auto Up(uint8_t code) {
    return [code](Input& in) { in.KeyUp(code); };
}

// With 0.1 s frames, a held key types once on the press and again on the fourth frame. A second
// key pressed during the pause is lost. After the release, a new press types at once.
TEST_F(EditboxTest, HeldKeyRepeatsAfterThePause) {
    RunSteps({
        {"a goes down", Down(plat::kKeyA, u"a"), u"a", kChange},
        {"held", nullptr, u"a", {}},
        {"held", nullptr, u"a", {}},
        {"pause over", nullptr, u"aa", kChange},
        {"d within the pause, a held", Down(plat::kKeyD, u"d"), u"aa", {}},
        {"d up within the pause", Up(plat::kKeyD), u"aa", {}},
        {"pause over, d lost", nullptr, u"aaa", kChange},
        {"a up: nothing types, the pause ends", Up(plat::kKeyA), u"aaa", {}},
        {"a quick press is taken at once", Down(plat::kKeyD, u"d"), u"aaad", kChange},
    });
}

TEST_F(EditboxTest, BackspaceDeletesAndRepeats) {
    // Setting "text" fires on_change by itself, so TakeCalls discards that event before the steps
    // run.
    box->properties.map.SetText("text", "abcdef");
    TakeCalls();
    RunSteps({
        {"down", Down(plat::kKeyBackspace), u"abcde", kChange},
        {"held", nullptr, u"abcde", {}},
        {"held", nullptr, u"abcde", {}},
        {"pause over", nullptr, u"abcd", kChange},
        {"up", Up(plat::kKeyBackspace), u"abcd", {}},
        {"down again at once", Down(plat::kKeyBackspace), u"abc", kChange},
        {"up", Up(plat::kKeyBackspace), u"abc", {}},
    });
    // On empty text, Backspace changes nothing and fires no on_change.
    box->properties.map.SetText("text", "");
    TakeCalls();
    RunSteps({{"on empty", Down(plat::kKeyBackspace), u"", {}}, {"up", Up(plat::kKeyBackspace), u"", {}}});
}

// "\r" is never typed into the text, and a held Enter fires on_enter only once.
TEST_F(EditboxTest, EnterFiresOnlyOnEnter) {
    box->properties.map.SetText("text", "ab");
    TakeCalls();
    RunSteps({
        {"enter", Down(plat::kKeyReturn, u"\r"), u"ab", {"on_enter:e"}},
        {"held", nullptr, u"ab", {}},
        {"up", Up(plat::kKeyReturn), u"ab", {}},
        {"keypad enter", Down(plat::kKeyNumpadEnter, u"\r"), u"ab", {"on_enter:e"}},
    });
}

TEST_F(EditboxTest, LengthLimitAndRejectedCharacters) {
    box->properties.map.SetText("max_length", "3");
    // Rejected characters (the one without a glyph, and "_") leave the text as it is but still
    // fire on_change. Of "bcd" typed in one frame, only "bc" fits, giving "abc".
    RunSteps({
        {"a", Down(plat::kKeyA, u"a"), u"a", kChange},
        {"up", Up(plat::kKeyA), u"a", {}},
        {"no glyph", Down(plat::kKeyA, u"\u4E00"), u"a", kChange},
        {"up", Up(plat::kKeyA), u"a", {}},
        {"underscore", Down(plat::kKeyA, u"_"), u"a", kChange},
        {"up", Up(plat::kKeyA), u"a", {}},
        {"three more", Down(plat::kKeyA, u"bcd"), u"abc", kChange},
    });
    // The typing sound plays for each frame taken that leaves the text shorter than the limit (even when nothing
    // was added), not for the one that reached it.
    EXPECT_THAT(TakeSounds(), ElementsAre("typing", "typing", "typing"));
}

TEST_F(EditboxTest, TextReadsBackInLogicalOrderAndShowsInVisualOrder) {
    // The property takes UTF-8 and reads back byte for byte. The display model holds the last two
    // letters swapped.
    box->properties.map.SetText("text", "ab\xD7\x90\xD7\x91");
    EXPECT_THAT(TakeCalls(), ElementsAre("on_change:e"));
    std::string text;
    box->properties.map.GetText("text", text);
    EXPECT_EQ(text, "ab\xD7\x90\xD7\x91");
    EXPECT_EQ(box->textModel.text, u"ab\u05D1\u05D0");
}

TEST_F(EditboxTest, CursorBlinksAndShiftsRightAlignedText) {
    box->properties.map.SetText("alignment", "r");
    // OnLoaded must run again for the new alignment to set cursorWidth.
    box->OnLoaded();
    ASSERT_GT(box->cursorWidth, 0.0f);
    box->properties.map.SetText("text", "ab");
    // After 0.1 s the cursor "_" is appended, and the right-aligned text shifts right by half the
    // cursor width. At 0.4 s in total the cursor still shows. At 0.7 s it is gone and the shift is
    // back to 0.
    box->Update(0.1f);
    EXPECT_EQ(box->textModel.text, u"ab_");
    EXPECT_FLOAT_EQ(box->transform.localMatrix.GetTranslation().x, box->cursorWidth * 0.5f);
    box->Update(0.3f);
    EXPECT_EQ(box->textModel.text, u"ab_");
    box->Update(0.3f);
    EXPECT_EQ(box->textModel.text, u"ab");
    EXPECT_EQ(box->transform.localMatrix.GetTranslation().x, 0.0f);

    // Without the cursor the laid-out text is widened for the draw only, also when the draw lays it out anew.
    box->properties.map.SetText("text", "abc");
    box->Draw();
    // drawn keeps the right edge that the draw produced. Marking the model dirty and laying it out
    // again must give the same edge.
    const float drawn = box->textModel.textMesh.bounds.max.x;
    box->textModel.dirty = true;
    box->textModel.Layout();
    EXPECT_EQ(box->textModel.textMesh.bounds.max.x, drawn);

    // Left-aligned text needs no shift.
    box->properties.map.SetText("alignment", "l");
    box->OnLoaded();
    // Left alignment gives a cursor width of 0.
    EXPECT_EQ(box->cursorWidth, 0.0f);
}

} // namespace
