// The system keyboard as the event pump reports it, and keyboard devices that read it as a 256-byte state
// indexed by key code (0x80 = down). Each key also keeps the text it typed when it went down, so that the
// text can be given again every frame while the key is held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// Fed by the event pump (or by tests).
void FeedKeyDown(uint8_t keyCode);
void FeedKeyUp(uint8_t keyCode);
// The text typed by the key that went down last (layout and modifiers applied); more text before the next
// key goes down is appended to it.
void FeedKeyText(const std::u16string& text);
// All keys up, all texts forgotten, nothing waiting to be taken.
void ResetKeyboard();

// Every character the system delivered since the last take, once each and in order: the text of each key press
// and each repeat, with U+0008 for each press or repeat of Backspace. At most kMaxTypedCharacters wait; more are
// dropped until the next take.
constexpr size_t kMaxTypedCharacters = 256;
std::u16string TakeTypedCharacters();

// The text of a key while it is down: at most 10 UTF-16 units, empty for keys that type nothing.
std::u16string GetKeyText(uint8_t keyCode);

class KeyboardDevice {
public:
    bool Acquire();
    void Unacquire();
    bool IsAcquired() const { return acquired_; }
    // Copies the 256-byte state; false (state untouched) while not acquired. A key that went down and up again
    // since the last read shows down in this read and up in the next.
    bool GetState(uint8_t* state) const;

private:
    bool acquired_ = false;
};

// While set, every input device fails to acquire (tests of the retry rules).
void SetInputAcquireFails(bool fails);
bool InputAcquireFails();

} // namespace plat
