// What the window tests share: a pump that reads no events and ends a wait at once, and a window procedure that
// answers nothing.
#pragma once

#include "platform/window/Window.h"

namespace windowtest {

class NoPump : public plat::MessagePump {
public:
    void Poll() override {}
    void Wait() override { plat::PostQuitMessage(0); }
};

inline plat::LResult NullProc(plat::WindowHandle, plat::Msg, plat::WParam, plat::LParam) {
    return 0;
}

} // namespace windowtest
