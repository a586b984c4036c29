// The event pump on SDL2: turns SDL events into window messages and feeds the input devices.
#pragma once

#include "platform/window/Messages.h"

union SDL_Event;

namespace plat {

// The default message source.
MessagePump& GetSdlPump();
// Wakes a Wait of the SDL pump (any thread); nothing when video is not running.
void WakeSdlPump();
// Translates one SDL event (the pump's work, open to tests that build events by hand).
void TranslateSdlEvent(const SDL_Event& event);

} // namespace plat
