// Injected input for tests that drive whole frames: keys (with the text they type), mouse buttons, mouse movement
// and the cursor position go into the input manager one frame at a time, without a window or devices.
#pragma once

#include "framework/cInputManager.h"
#include "platform/window/Keyboard.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace testsupport {

class FakeInput {
public:
    FakeInput() { plat::ResetKeyboard(); }
    ~FakeInput() { plat::ResetKeyboard(); }
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    // A key goes down (typing the text while it is held) or up; seen from the next Frame on.
    void KeyDown(uint8_t code, const std::u16string& text = {}) {
        keys_[code] = 0x80;
        plat::FeedKeyDown(code);
        if (!text.empty())
            plat::FeedKeyText(text);
    }
    void KeyUp(uint8_t code) {
        keys_[code] = 0;
        plat::FeedKeyUp(code);
    }
    void AllKeysUp() {
        std::memset(keys_, 0, sizeof keys_);
        plat::ResetKeyboard();
    }
    // Mouse button 0 is the left one.
    void Button(int button, bool down) { buttons_[button] = down ? 1 : 0; }
    void MoveTo(float x, float y) {
        x_ = x;
        y_ = y;
    }
    // Hands this frame's state to the input manager, with the mouse movement of the frame.
    void Frame(float dx = 0.0f, float dy = 0.0f) {
        cInputManager::Instance()->InjectFrame(keys_, buttons_, dx, dy, x_, y_);
    }

private:
    uint8_t keys_[256] = {};
    uint8_t buttons_[4] = {};
    float x_ = 0.0f;
    float y_ = 0.0f;
};

} // namespace testsupport
