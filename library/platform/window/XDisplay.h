// The X server under SDL's windows: a request that failed is logged instead of ending the process (Xlib's own
// handler exits), a window destroyed from outside the game is noticed, and a lost connection ends the process
// through exit(), so what the game registered there still saves.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace plat {

// Installs the handlers once; nothing unless SDL's video runs on X11.
void WatchXDisplay();
// The X window behind an SDL window; 0 when it has none (another video driver).
uint64_t XWindowOf(SDL_Window* sdl);
// The game's own X windows: a failed request on one of them that says it no longer exists means it was destroyed.
void AddOwnXWindow(uint64_t xid);
void RemoveOwnXWindow(uint64_t xid);
// Looks at an event SDL passed on from the window system (a window destroyed).
void NoteSystemEvent(const SDL_Event& event);
// The own windows found destroyed since the last call.
std::vector<uint64_t> TakeDestroyedXWindows();
bool HaveDestroyedXWindows();

} // namespace plat
