#include "platform/window/Keyboard.h"

#include "platform/window/KeyCodes.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace plat {

namespace {

constexpr size_t kMaxKeyText = 10;

struct SystemKeyboard {
    std::mutex mutex;
    uint8_t state[256] = {};
    // A key that went down since the last read is held down for that read even if it went up already, so that
    // a tap shorter than a frame still reaches the game once; its release waits for the read after.
    bool unread[256] = {};
    bool releaseAfterRead[256] = {};
    std::u16string text[256];
    int textKey = -1;       // the key that receives typed text
    bool textFresh = false; // the next text replaces the key's old text
    std::u16string typed;   // the character stream not yet taken
};

void AppendTyped(SystemKeyboard& k, const std::u16string& text) {
    k.typed += text.substr(0, kMaxTypedCharacters - std::min(kMaxTypedCharacters, k.typed.size()));
}

SystemKeyboard& Keys() {
    static SystemKeyboard* keys = new SystemKeyboard;
    return *keys;
}

std::atomic<bool> g_acquireFails{false};

} // namespace

void FeedKeyDown(uint8_t keyCode) {
    if (keyCode == 0)
        return;
    SystemKeyboard& k = Keys();
    std::lock_guard lock(k.mutex);
    // A repeat of a held key is no new press.
    if (!k.state[keyCode])
        k.unread[keyCode] = true;
    k.state[keyCode] = 0x80;
    k.releaseAfterRead[keyCode] = false;
    k.textKey = keyCode;
    k.textFresh = true;
    // Backspace types no text, yet deletes in the order it was pressed among the characters.
    if (keyCode == kKeyBackspace)
        AppendTyped(k, u"\b");
}

void FeedKeyUp(uint8_t keyCode) {
    if (keyCode == 0)
        return;
    SystemKeyboard& k = Keys();
    std::lock_guard lock(k.mutex);
    if (k.textKey == keyCode)
        k.textKey = -1;
    if (k.unread[keyCode] && k.state[keyCode]) {
        k.releaseAfterRead[keyCode] = true;
        return;
    }
    k.state[keyCode] = 0;
    k.text[keyCode].clear();
}

void FeedKeyText(const std::u16string& text) {
    SystemKeyboard& k = Keys();
    std::lock_guard lock(k.mutex);
    AppendTyped(k, text);
    if (k.textKey < 0)
        return;
    std::u16string& target = k.text[k.textKey];
    if (k.textFresh)
        target.clear();
    k.textFresh = false;
    target += text.substr(0, kMaxKeyText - std::min(kMaxKeyText, target.size()));
}

void ResetKeyboard() {
    SystemKeyboard& k = Keys();
    std::lock_guard lock(k.mutex);
    std::memset(k.state, 0, sizeof k.state);
    std::memset(k.unread, 0, sizeof k.unread);
    std::memset(k.releaseAfterRead, 0, sizeof k.releaseAfterRead);
    for (auto& t : k.text)
        t.clear();
    k.textKey = -1;
    k.textFresh = false;
    k.typed.clear();
}

std::u16string TakeTypedCharacters() {
    SystemKeyboard& k = Keys();
    std::lock_guard lock(k.mutex);
    std::u16string typed;
    typed.swap(k.typed);
    return typed;
}

std::u16string GetKeyText(uint8_t keyCode) {
    SystemKeyboard& k = Keys();
    std::lock_guard lock(k.mutex);
    return k.state[keyCode] && !k.releaseAfterRead[keyCode] ? k.text[keyCode] : std::u16string();
}

bool KeyboardDevice::Acquire() {
    acquired_ = !g_acquireFails.load();
    return acquired_;
}

void KeyboardDevice::Unacquire() {
    acquired_ = false;
}

bool KeyboardDevice::GetState(uint8_t* state) const {
    if (!acquired_)
        return false;
    SystemKeyboard& k = Keys();
    std::lock_guard lock(k.mutex);
    std::memcpy(state, k.state, sizeof k.state);
    for (int key = 0; key < 256; ++key) {
        k.unread[key] = false;
        if (k.releaseAfterRead[key]) {
            k.releaseAfterRead[key] = false;
            k.state[key] = 0;
            k.text[key].clear();
        }
    }
    return true;
}

void SetInputAcquireFails(bool fails) {
    g_acquireFails = fails;
}
bool InputAcquireFails() {
    return g_acquireFails.load();
}

} // namespace plat
