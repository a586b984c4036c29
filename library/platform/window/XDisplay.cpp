/*
 * Watches the X server behind SDL's windows once WatchXDisplay has installed its handlers: a
 * failed request is logged, up to a limit, instead of ending the process, and a lost connection
 * ends it through exit(). Ids the window code registers with AddOwnXWindow are the only ones ever
 * marked destroyed, either by an X error saying the window is gone or by a DestroyNotify passed on
 * through NoteSystemEvent. Marked ids are queued once and handed out by TakeDestroyedXWindows. The
 * handlers and the window code share three id lists under one mutex. The size and serial helpers
 * let callers tell whether a size event came before or after a request of their own.
 */
#include "platform/window/XDisplay.h"

#include "platform/DebugOutput.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace plat {

namespace {

// Guards the three lists below, which the X error handler, the event pump and the window code all
// reach.
std::mutex g_displayMutex;
// Ids registered by AddOwnXWindow; only these are ever marked destroyed.
std::vector<uint64_t> g_own;
// Ids found gone and not yet handed out; each TakeDestroyedXWindows empties it.
std::vector<uint64_t> g_destroyed;
// Windows known gone: what fails on them later (the frames still on their way, the hiding) is expected.
std::vector<uint64_t> g_gone;

// A storm of errors (one per frame) must not bury the log.
constexpr int kErrorsLogged = 20;

bool Contains(const std::vector<uint64_t>& list, uint64_t xid) {
    return std::find(list.begin(), list.end(), xid) != list.end();
}

// Called with the lock held.
void MarkDestroyed(uint64_t xid) {
    // The g_gone check makes marking happen once: a second BadWindow, or a DestroyNotify after an
    // error, queues nothing more. Nothing here empties g_gone, so an id stays quiet even after
    // RemoveOwnXWindow.
    if (Contains(g_own, xid) && !Contains(g_gone, xid)) {
        g_gone.push_back(xid);
        g_destroyed.push_back(xid);
    }
}

#if defined(SDL_VIDEO_DRIVER_X11)

// Returns 0 in every case, so no failed request ends the process.
int OnXError(Display* display, XErrorEvent* error) {
    // Counts only errors that reach logging, so the filtered BadWindow errors on own windows do
    // not use up the limit.
    static std::atomic<int> logged{0};
    const uint64_t resource = error->resourceid;
    {
        std::lock_guard lock(g_displayMutex);
        // Only "no such window or drawable" errors mean destroyed; any other error on an own
        // window is still logged.
        if (error->error_code == BadWindow || error->error_code == BadDrawable) {
            if (Contains(g_gone, resource))
                return 0;
            if (Contains(g_own, resource)) {
                MarkDestroyed(resource);
                return 0; // the pump says what happened, once
            }
        }
    }
    // With a limit of 20, the 20th error is logged with the closing note and the 21st and later
    // ones are dropped, although the counter keeps rising.
    const int count = ++logged;
    if (count > kErrorsLogged)
        return 0;
    // Only the local error texts: no request may be sent from here.
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    char line[512];
    // For example "X error: <text>; request 12.0 on 0x4a00007", with the major and minor request
    // codes and the resource in hex.
    std::snprintf(line, sizeof line, "X error: %s; request %d.%d on 0x%llx%s", text, error->request_code,
                  error->minor_code, static_cast<unsigned long long>(resource),
                  count == kErrorsLogged ? " (further X errors are not logged)" : "");
    PlatformLog(LogLevel::Warning, line);
    return 0;
}

// exit() still runs the atexit handlers and static destructors where saving happens; a second
// entry, from that saving, takes _Exit, which runs none of them.
int OnXConnectionLost(Display*) {
    static std::atomic<bool> once{false};
    // Saving may touch the display again, which lands here again: then there is nothing more to do.
    if (once.exchange(true))
        std::_Exit(1);
    PlatformLog(LogLevel::Error, "The connection to the X server was lost; the game saves and ends");
    std::exit(1);
}

#endif

} // namespace

void WatchXDisplay() {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Nothing is installed unless SDL's current driver is exactly "x11", even in a build with X11
    // support. Returning here does not use up the once flag, so a later call under x11 still
    // installs the handlers.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return;
    static std::once_flag once;
    // Runs once per process; XSetErrorHandler replaces the handler SDL had set.
    std::call_once(once, [] {
        // SDL's own handler (installed when its video started) passes fatal errors on to Xlib's, which exits.
        XSetErrorHandler(&OnXError);
        XSetIOErrorHandler(&OnXConnectionLost);
        // The window system's own events come through, for the destruction of a window.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    });
#endif
}

uint64_t XWindowOf(SDL_Window* sdl) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless info.version has been filled with the compiled SDL version
    // first.
    SDL_VERSION(&info.version);
    if (sdl && SDL_GetWindowWMInfo(sdl, &info) && info.subsystem == SDL_SYSWM_X11)
        return info.info.x11.window;
#else
    (void)sdl;
#endif
    return 0;
}

// An id of 0 (no X window behind the SDL window) is never registered, and a repeated id is stored
// only once.
void AddOwnXWindow(uint64_t xid) {
    if (xid == 0)
        return;
    std::lock_guard lock(g_displayMutex);
    if (!Contains(g_own, xid))
        g_own.push_back(xid);
}

// Removes the id from g_own only; g_gone and g_destroyed keep it.
void RemoveOwnXWindow(uint64_t xid) {
    std::lock_guard lock(g_displayMutex);
    g_own.erase(std::remove(g_own.begin(), g_own.end(), xid), g_own.end());
}

// SDL only delivers SDL_SYSWMEVENT after WatchXDisplay has enabled it. A DestroyNotify for an id
// not in g_own is ignored by MarkDestroyed.
void NoteSystemEvent(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify) {
        std::lock_guard lock(g_displayMutex);
        MarkDestroyed(x.xdestroywindow.window);
    }
#else
    (void)event;
#endif
}

// Xlib's NextRequest gives the serial of the next request. Compared with XSizeEvent::serial it
// shows whether the server had done a request when the event was made: a request sent at serial
// 100 and an event with serial 99 means the event came before it.
uint64_t NextXRequest(SDL_Window* sdl) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sdl && SDL_GetWindowWMInfo(sdl, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
        return NextRequest(info.info.x11.display);
#else
    (void)sdl;
#endif
    return 0;
}

// XGetWindowAttributes asks the server, so the size is the X window's current one and not SDL's
// stored size.
bool CurrentXWindowSize(SDL_Window* sdl, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
#else
    (void)sdl;
    (void)width;
    (void)height;
    return false;
#endif
}

// Copies the ConfigureNotify fields; the serial is widened to 64 bits.
bool ReadXSizeEvent(const SDL_Event& event, XSizeEvent& size) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != ConfigureNotify)
        return false;
    size.xid = x.xconfigure.window;
    size.width = x.xconfigure.width;
    size.height = x.xconfigure.height;
    size.serial = x.xconfigure.serial;
    return true;
#else
    (void)event;
    (void)size;
    return false;
#endif
}

// Swapping under one lock hands out the list and leaves it empty, so an id marked during the call
// lands either in this result or in the next one, never in both and never lost.
std::vector<uint64_t> TakeDestroyedXWindows() {
    std::lock_guard lock(g_displayMutex);
    std::vector<uint64_t> destroyed;
    destroyed.swap(g_destroyed);
    return destroyed;
}

// Only looks: the queued ids stay for TakeDestroyedXWindows.
bool HaveDestroyedXWindows() {
    std::lock_guard lock(g_displayMutex);
    return !g_destroyed.empty();
}

} // namespace plat
