// The system cursor: shapes, visibility, the position on the screen (tracked from the pump's mouse events
// and moved by warping) and the system's swapped-buttons setting.
#pragma once

#include "platform/window/Window.h"

struct SDL_Cursor;

namespace plat {

using CursorHandle = SDL_Cursor*;

CursorHandle LoadArrowCursor();
void DestroyCursor(CursorHandle cursor);
// Shows the cursor shape; null keeps the current shape. Returns the shape set before.
CursorHandle SetCursor(CursorHandle cursor);
// Returns whether the cursor was shown before.
bool ShowCursor(bool show);

// Screen coordinates. The position comes from the last mouse event over one of our windows, or from
// the last SetCursorPos; while the cursor is outside every window it is somewhere outside them.
Point GetCursorPos();
// Moves the cursor (warps it when a display allows) and records the position.
bool SetCursorPos(Point screen);
// Called by the event pump.
void TrackCursorPos(Point screen);
void TrackCursorLeft(WindowHandle window);

// Linux applies a swapped pointer mapping before the events arrive, so this reads false there; tests and
// the pump use it as the system setting.
bool GetSwapButtons();
void SetSwapButtons(bool swapped);

} // namespace plat
