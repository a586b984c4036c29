// Keyboard key codes as the input manager indexes its 256-byte state: the PC scan code of the key, with 0x80
// added for the keys that share a code with another behind an extended prefix.
#pragma once

#include <cstdint>

namespace plat {

enum KeyCode : uint8_t {
    kKeyEscape = 0x01,
    kKey1 = 0x02,
    kKey9 = 0x0A,
    kKey0 = 0x0B,
    kKeyBackspace = 0x0E,
    kKeyTab = 0x0F,
    kKeyQ = 0x10,
    kKeyR = 0x13,
    kKeyI = 0x17,
    kKeyReturn = 0x1C,
    kKeyLeftControl = 0x1D,
    kKeyA = 0x1E,
    kKeyD = 0x20,
    kKeyLeftShift = 0x2A,
    kKeyC = 0x2E,
    kKeyM = 0x32,
    kKeyRightShift = 0x36,
    kKeyLeftAlt = 0x38,
    kKeySpace = 0x39,
    kKeyF1 = 0x3B,
    kKeyF2 = 0x3C,
    kKeyF3 = 0x3D,
    kKeyF6 = 0x40,
    kKeyF7 = 0x41,
    kKeyNumpadEnter = 0x9C,
    kKeyRightControl = 0x9D,
    kKeyRightAlt = 0xB8,
    kKeyUp = 0xC8,
    kKeyLeft = 0xCB,
    kKeyRight = 0xCD,
    kKeyDown = 0xD0,
    kKeyDelete = 0xD3,
};

// The key code of an SDL scancode, 0 for keys without one.
uint8_t ScancodeToKeyCode(int sdlScancode);

} // namespace plat
