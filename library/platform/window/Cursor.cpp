#include "platform/window/Cursor.h"

#include <SDL.h>

#include <atomic>
#include <climits>
#include <mutex>

namespace plat {

namespace {

std::mutex g_mutex;
Point g_position{INT_MIN / 2, INT_MIN / 2};
std::atomic<bool> g_swapped{false};

} // namespace

CursorHandle LoadArrowCursor() {
    if (!InitVideo())
        return nullptr;
    return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
}

void DestroyCursor(CursorHandle cursor) {
    if (cursor)
        SDL_FreeCursor(cursor);
}

CursorHandle SetCursor(CursorHandle cursor) {
    if (!InitVideo())
        return nullptr;
    CursorHandle previous = SDL_GetCursor();
    if (cursor)
        SDL_SetCursor(cursor);
    return previous;
}

bool ShowCursor(bool show) {
    if (!InitVideo())
        return false;
    return SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE) == SDL_ENABLE;
}

Point GetCursorPos() {
    std::lock_guard lock(g_mutex);
    return g_position;
}

bool SetCursorPos(Point screen) {
    {
        std::lock_guard lock(g_mutex);
        g_position = screen;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return true;
    // Warping inside the window under the cursor works where global warping is not allowed.
    if (SDL_Window* focus = SDL_GetMouseFocus()) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(focus, &x, &y);
        SDL_WarpMouseInWindow(focus, screen.x - x, screen.y - y);
        return true;
    }
    // A display that refuses warping leaves the recorded position standing.
    SDL_WarpMouseGlobal(screen.x, screen.y);
    return true;
}

void TrackCursorPos(Point screen) {
    std::lock_guard lock(g_mutex);
    g_position = screen;
}

void TrackCursorLeft(WindowHandle window) {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    Point outside{x, y};
    // Without a global position (it still reads as inside) the cursor is only known to be elsewhere.
    const Rect client = GetClientRect(window);
    const Point origin = ClientToScreen(window, Point{client.left, client.top});
    const Rect screen{origin.x, origin.y, origin.x + client.right - client.left, origin.y + client.bottom - client.top};
    if (screen.Contains(outside))
        outside = Point{INT_MIN / 2, INT_MIN / 2};
    std::lock_guard lock(g_mutex);
    g_position = outside;
}

bool GetSwapButtons() {
    return g_swapped.load();
}
void SetSwapButtons(bool swapped) {
    g_swapped = swapped;
}

} // namespace plat
