// SDL events in, window messages and device states out: key codes by scancode, the text a held key typed,
// mouse moves and clicks as messages and as device state, and the latch that keeps a short click visible.
#include "platform/window/Cursor.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Keyboard.h"
#include "platform/window/Mouse.h"
#include "platform/window/SdlPump.h"
#include "platform/window/Unicode.h"
#include "platform/window/Window.h"

#include "WindowTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

using windowtest::NoPump;
using windowtest::NullProc;

// The fixture feeds hand-built SDL events straight to TranslateSdlEvent, so SDL's own queue plays
// no part. It gives them a real window's SDL ID so mouse events find their target.
class InputTranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetMessagePump(&pump_);
        plat::ClearMessageQueue();
        plat::ResetKeyboard();
        plat::RegisterWindowClass({"input_test", NullProc, 0, true});
        window_ = plat::CreateWindow("input_test", "t", plat::kStylePopup, 0, 0);
        ASSERT_NE(window_, 0u);
        // Button events carry this ID; the mouse messages go to the window it names.
        sdlId_ = SDL_GetWindowID(plat::GetSdlWindow(window_));
    }
    // Swapped buttons and keyboard state outlive a single test, so they are reset here even after
    // a failure.
    void TearDown() override {
        plat::DestroyWindow(window_);
        plat::UnregisterWindowClass("input_test");
        plat::ClearMessageQueue();
        plat::SetMessagePump(nullptr);
        plat::SetSwapButtons(false);
        plat::ResetKeyboard();
    }
    // A repeat flag of 1 marks an auto-repeated press, which the text and character tests treat
    // differently from a first press.
    void Key(SDL_Scancode scancode, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat ? 1 : 0;
        plat::TranslateSdlEvent(e);
    }
    // SDL_strlcpy truncates to the event's fixed text buffer and always terminates it.
    void Text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        plat::TranslateSdlEvent(e);
    }
    // The click count selects a plain press or a double click, and the position 5, 6 comes back as
    // the message's lParam.
    void Button(uint8_t button, bool down, int clicks = 1) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = sdlId_;
        e.button.button = button;
        e.button.clicks = static_cast<uint8_t>(clicks);
        e.button.x = 5;
        e.button.y = 6;
        plat::TranslateSdlEvent(e);
    }
    // Drain collects messages until GetMessage returns false, so the queue is empty afterwards.
    std::vector<plat::Message> Drain() {
        std::vector<plat::Message> out;
        plat::Message m;
        while (plat::GetMessage(m))
            out.push_back(m);
        return out;
    }

    NoPump pump_;
    plat::WindowHandle window_ = 0;
    uint32_t sdlId_ = 0;
};

// Extended keys carry 0x80 above their base code: keypad Enter is 0x1C + 0x80 = 0x9C, right Alt is
// 0x38 + 0x80 = 0xB8, and right Ctrl is 0x9D. An unknown scancode maps to 0.
TEST(KeyCodes, ScancodesMapToScanCodeNumbers) {
    const struct {
        SDL_Scancode scancode;
        uint8_t code;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},   {SDL_SCANCODE_1, 0x02},     {SDL_SCANCODE_9, 0x0A},
        {SDL_SCANCODE_0, 0x0B},        {SDL_SCANCODE_A, 0x1E},     {SDL_SCANCODE_D, 0x20},
        {SDL_SCANCODE_Q, 0x10},        {SDL_SCANCODE_M, 0x32},     {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_LALT, 0x38},  {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_LCTRL, 0x1D},    {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_RSHIFT, 0x36},   {SDL_SCANCODE_F1, 0x3B},    {SDL_SCANCODE_F3, 0x3D},
        {SDL_SCANCODE_F7, 0x41},       {SDL_SCANCODE_F12, 0x58},   {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_DELETE, 0xD3},   {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::ScancodeToKeyCode(c.scancode), c.code) << SDL_GetScancodeName(c.scancode);
}

// Characters outside the 16-bit range go through a surrogate pair and become four UTF-8 bytes.
// Each bad byte in a truncated or stray sequence becomes its own U+FFFD, and a lone high surrogate
// becomes a single U+FFFD.
TEST(Unicode, ConvertsBothWaysWithSurrogatePairs) {
    EXPECT_EQ(plat::Utf16ToUtf8(u"A\u00e9\u20ac\U0001F600"), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(plat::Utf8ToUtf16("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), u"A\u00e9\u20ac\U0001F600");
    EXPECT_EQ(plat::Utf8ToUtf16("\x80x\xE2\x82"), u"\uFFFDx\uFFFD\uFFFD");
    EXPECT_EQ(plat::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

// The text typed while A is held belongs to A, the last key pressed, and Shift owns none of it.
TEST_F(InputTranslationTest, HeldKeyKeepsItsTypedTextUntilReleased) {
    plat::KeyboardDevice keyboard;
    ASSERT_TRUE(keyboard.Acquire());
    Key(SDL_SCANCODE_LSHIFT, true);
    Key(SDL_SCANCODE_A, true);
    Text("A");
    uint8_t state[256];
    ASSERT_TRUE(keyboard.GetState(state));
    EXPECT_EQ(state[plat::kKeyLeftShift], 0x80);
    EXPECT_EQ(state[plat::kKeyA], 0x80);
    EXPECT_EQ(plat::GetKeyText(plat::kKeyA), u"A");
    EXPECT_EQ(plat::GetKeyText(plat::kKeyLeftShift), u"");
    // A repeat types the same again and replaces, rather than grows, the key's text.
    Key(SDL_SCANCODE_A, true, true);
    Text("A");
    EXPECT_EQ(plat::GetKeyText(plat::kKeyA), u"A");
    // Releasing the key drops its text.
    Key(SDL_SCANCODE_A, false);
    EXPECT_EQ(plat::GetKeyText(plat::kKeyA), u"");
    // Text with no key down to own it goes to no key.
    Text("z");
    // The ownerless text sets no key's state.
    ASSERT_TRUE(keyboard.GetState(state));
    EXPECT_EQ(state[plat::kKeyA], 0);
    // The character stream has every delivery in order, the repeat and the ownerless text included, and each
    // press or repeat of Backspace.
    Key(SDL_SCANCODE_BACKSPACE, true);
    Key(SDL_SCANCODE_BACKSPACE, true, true);
    Key(SDL_SCANCODE_BACKSPACE, false);
    // Each press and repeat of Backspace adds one \b, and its release adds nothing. Taking the
    // characters empties the stream, so the second call returns nothing.
    EXPECT_EQ(plat::TakeTypedCharacters(), u"AAz\b\b");
    EXPECT_EQ(plat::TakeTypedCharacters(), u"");
}

// A failed read leaves the caller's buffer as it was, since state[0] keeps its 1.
// SetInputAcquireFails forces Acquire to fail until it is turned off again.
TEST_F(InputTranslationTest, KeyboardIsUnreadableUntilAcquired) {
    plat::KeyboardDevice keyboard;
    uint8_t state[256] = {1};
    EXPECT_FALSE(keyboard.GetState(state));
    EXPECT_EQ(state[0], 1);
    plat::SetInputAcquireFails(true);
    EXPECT_FALSE(keyboard.Acquire());
    plat::SetInputAcquireFails(false);
    EXPECT_TRUE(keyboard.Acquire());
}

TEST_F(InputTranslationTest, MouseMotionBecomesMessagesCursorPositionAndDeviceMovement) {
    plat::MouseDevice mouse;
    plat::Event notified(false, false);
    mouse.SetEventNotification(&notified);
    ASSERT_TRUE(mouse.Acquire());
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = sdlId_;
    e.motion.x = 300;
    e.motion.y = 70;
    e.motion.xrel = 4;
    e.motion.yrel = -2;
    plat::TranslateSdlEvent(e);
    // Wait(0) only checks whether the notification event was set by the motion; it does not block.
    EXPECT_TRUE(notified.Wait(0));
    auto messages = Drain();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, plat::Msg::SetCursor);
    EXPECT_EQ(messages[1].message, plat::Msg::MouseMove);
    // The move message packs the client position into lParam, with x in the low word and y in the
    // high word.
    EXPECT_EQ(plat::LowWord(static_cast<uintptr_t>(messages[1].lParam)), 300u);
    EXPECT_EQ(plat::HighWord(static_cast<uintptr_t>(messages[1].lParam)), 70u);
    const plat::Point screen = plat::ClientToScreen(window_, {300, 70});
    EXPECT_EQ(plat::GetCursorPos().x, screen.x);
    plat::MouseState state;
    ASSERT_TRUE(mouse.GetState(state));
    EXPECT_EQ(state.x, 4);
    EXPECT_EQ(state.y, -2);
    ASSERT_TRUE(mouse.GetState(state));
    EXPECT_EQ(state.x, 0); // movement is since the previous read
}

// Odd click counts (1 and 3) give a plain button-down, and even counts (2 and 4) give a double
// click on any button. The up event is unchanged.
TEST_F(InputTranslationTest, ClicksBecomeDownUpAndEverySecondPressADoubleClick) {
    Button(SDL_BUTTON_LEFT, true, 1);
    Button(SDL_BUTTON_LEFT, false, 1);
    Button(SDL_BUTTON_LEFT, true, 2);
    Button(SDL_BUTTON_RIGHT, true, 2);
    Button(SDL_BUTTON_MIDDLE, true, 4);
    Button(SDL_BUTTON_LEFT, true, 3);
    auto messages = Drain();
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[0].message, plat::Msg::LButtonDown);
    EXPECT_EQ(messages[1].message, plat::Msg::LButtonUp);
    EXPECT_EQ(messages[2].message, plat::Msg::LButtonDblClk);
    EXPECT_EQ(messages[3].message, plat::Msg::RButtonDblClk);
    EXPECT_EQ(messages[4].message, plat::Msg::MButtonDblClk);
    EXPECT_EQ(messages[5].message, plat::Msg::LButtonDown);
    EXPECT_EQ(messages[0].lParam, plat::MakeLParam(5, 6));
    // The buttons are released at the end so none stays down for later tests.
    for (uint8_t b : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE})
        Button(b, false);
}

// A press and release that both happen between two reads still show as held once to each thread
// that reads. The first read on another thread registers that reader before the click, so the
// latch is kept for it too.
TEST_F(InputTranslationTest, ShortClickShowsOnceToEachReadingThread) {
    plat::MouseDevice mouse;
    ASSERT_TRUE(mouse.Acquire());
    plat::MouseState state;
    std::thread([&] { mouse.GetState(state); }).join(); // the other reader is known before the click
    ASSERT_TRUE(mouse.GetState(state));
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_LEFT, false);
    ASSERT_TRUE(mouse.GetState(state));
    EXPECT_EQ(state.buttons[0], 0x80);
    // This thread saw the latched press once, so its next read shows the button up.
    ASSERT_TRUE(mouse.GetState(state));
    EXPECT_EQ(state.buttons[0], 0);
    plat::MouseState other;
    std::thread([&] { mouse.GetState(other); }).join();
    EXPECT_EQ(other.buttons[0], 0x80);
}

TEST_F(InputTranslationTest, SwappedButtonsReachTheDeviceByPhysicalPosition) {
    plat::MouseDevice mouse;
    ASSERT_TRUE(mouse.Acquire());
    // When buttons are swapped, the device state is indexed by physical button: the reported left
    // press lands in slot 1.
    plat::SetSwapButtons(true);
    // With the mapping swapped, the system reports the physical right button as its left one.
    Button(SDL_BUTTON_LEFT, true);
    plat::MouseState state;
    ASSERT_TRUE(mouse.GetState(state));
    EXPECT_EQ(state.buttons[0], 0);
    EXPECT_EQ(state.buttons[1], 0x80);
    Button(SDL_BUTTON_LEFT, false);
    ASSERT_TRUE(mouse.GetState(state));
    EXPECT_EQ(state.buttons[1], 0);
}

} // namespace
