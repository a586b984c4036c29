// The system cursor: shapes (the system arrow and colour cursors from the executable's embedded images), the
// window's cursor, visibility, the position on the screen (tracked from the pump's mouse events and moved by
// warping) and the system's swapped-buttons setting.
#pragma once

#include "platform/window/Window.h"

#include <functional>

struct SDL_Cursor;

namespace plat {

// A loaded cursor shape. Handles stay valid (and distinct) where the display cannot show cursors, so what the
// window was given can still be seen.
struct Cursor;
using CursorHandle = Cursor*;

CursorHandle LoadArrowCursor();
// A colour cursor from the executable's embedded image of that id, at the image's own size, with its hot spot;
// null (with a log line on stderr) when there is no such image or it does not decode.
CursorHandle LoadCursorResource(int id);
void DestroyCursor(CursorHandle cursor);
// The window's cursor becomes the shape; null removes it (no cursor shows over the window). Returns the cursor
// given before.
CursorHandle SetCursor(CursorHandle cursor);
// What the window was last given (null: no cursor).
CursorHandle GetCurrentCursor();
// 0 for the system arrow, else the embedded image's id.
int GetCursorResourceId(CursorHandle cursor);
// The display's own cursor behind a handle; null where the display has none.
SDL_Cursor* GetNativeCursor(CursorHandle cursor);
// Test seam: called with every cursor the window is given (null: none). An empty function removes the sink.
void SetCursorSink(std::function<void(CursorHandle)> sink);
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
