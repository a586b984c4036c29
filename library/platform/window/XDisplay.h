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
// The serial number the X server will give the next request on SDL's connection; 0 without X.
uint64_t NextXRequest(SDL_Window* sdl);
// A window system event that tells a window its size: the window, its size, and the serial of the last request the
// server had done when the event was made (an answer to a request has at least that request's serial).
struct XSizeEvent {
    uint64_t xid = 0;
    int width = 0;
    int height = 0;
    uint64_t serial = 0;
};
// False for any other event.
bool ReadXSizeEvent(const SDL_Event& event, XSizeEvent& size);
// The size the X server gives the window now (a round trip); false without X.
bool CurrentXWindowSize(SDL_Window* sdl, int& width, int& height);
// The own windows found destroyed since the last call.
std::vector<uint64_t> TakeDestroyedXWindows();
bool HaveDestroyedXWindows();

} // namespace plat
