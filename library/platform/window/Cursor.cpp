/*
 * Keeps cursor handles, the current cursor and a cached pointer position on top of SDL. Each
 * handle owns an optional SDL cursor and the embedded image id it came from, so a handle exists
 * even where video cannot start. SetCursor records the current handle and tells the sink before it
 * touches SDL, and DestroyCursor clears the current handle if that is the one destroyed.
 * SetCursorPos, TrackCursorPos and TrackCursorLeft write the position and GetCursorPos reads it,
 * all under one mutex; the button swap flag is atomic.
 */
#include "platform/window/Cursor.h"

#include "platform/EmbeddedImages.h"
#include "platform/image/ImageFile.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <mutex>
#include <string>

namespace plat {

struct Cursor {
    SDL_Cursor* native = nullptr;
    int resourceId = 0;
};

namespace {

std::mutex g_cursorMutex;
// Starts at the same far-off point that TrackCursorLeft stores for a cursor outside the window.
Point g_position{INT_MIN / 2, INT_MIN / 2};
std::atomic<bool> g_swapped{false};
// Main thread only, as the window's messages.
CursorHandle g_current = nullptr;
std::function<void(CursorHandle)> g_sink;

} // namespace

CursorHandle LoadArrowCursor() {
    auto* cursor = new Cursor;
    // A display without system cursors (the offscreen one) still gets a handle.
    if (InitVideo())
        cursor->native = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    return cursor;
}

CursorHandle LoadCursorResource(int id) {
    const EmbeddedImage* image = FindEmbeddedImage(id);
    // A missing or undecodable resource is logged to stderr and gives null, not a handle.
    if (!image) {
        std::fprintf(stderr, "No cursor resource %d in the executable\n", id);
        return nullptr;
    }
    DecodedImage decoded;
    std::string error;
    if (!DecodeImage(std::span<const uint8_t>(image->data, image->size), decoded, &error) || decoded.levels.empty()) {
        std::fprintf(stderr, "Cursor resource %d does not decode: %s\n", id, error.c_str());
        return nullptr;
    }
    auto* cursor = new Cursor;
    cursor->resourceId = id;
    if (InitVideo()) {
        ImageLevel& level = decoded.levels.front();
        // The surface borrows the decoded pixels as 32-bit ARGB rows of width * 4 bytes, and it is
        // freed before decoded goes out of scope.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(level.pixels.data(), int(level.width), int(level.height), 32,
                                               int(level.width * 4), SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            // The hot spot is clamped into the image: hotX 40 on a 32-pixel-wide image becomes 31.
            const int hotX = std::clamp(image->hotX, 0, int(level.width) - 1);
            const int hotY = std::clamp(image->hotY, 0, int(level.height) - 1);
            cursor->native = SDL_CreateColorCursor(surface, hotX, hotY);
            SDL_FreeSurface(surface);
        }
    }
    return cursor;
}

void DestroyCursor(CursorHandle cursor) {
    if (!cursor)
        return;
    // Clearing it keeps GetCurrentCursor from returning a deleted handle.
    if (g_current == cursor)
        g_current = nullptr;
    if (cursor->native)
        SDL_FreeCursor(cursor->native);
    delete cursor;
}

CursorHandle SetCursor(CursorHandle cursor) {
    CursorHandle previous = g_current;
    g_current = cursor;
    // The sink hears each change, even when video is unavailable.
    if (g_sink)
        g_sink(cursor);
    if (!InitVideo())
        return previous;
    // A null handle hides the pointer, while a handle with no SDL cursor shows whichever SDL
    // cursor was set before.
    if (cursor && cursor->native)
        SDL_SetCursor(cursor->native);
    SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
    return previous;
}

CursorHandle GetCurrentCursor() {
    return g_current;
}

int GetCursorResourceId(CursorHandle cursor) {
    return cursor ? cursor->resourceId : 0;
}

SDL_Cursor* GetNativeCursor(CursorHandle cursor) {
    return cursor ? cursor->native : nullptr;
}

void SetCursorSink(std::function<void(CursorHandle)> sink) {
    g_sink = std::move(sink);
}

bool ShowCursor(bool show) {
    if (!InitVideo())
        return false;
    // Returns whether the pointer is shown after the call.
    return SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE) == SDL_ENABLE;
}

Point GetCursorPos() {
    std::lock_guard lock(g_cursorMutex);
    return g_position;
}

bool SetCursorPos(Point screen) {
    {
        std::lock_guard lock(g_cursorMutex);
        g_position = screen;
    }
    // The requested position is already recorded, so without video the call still succeeds.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return true;
    // Warping inside the window under the cursor works where global warping is not allowed.
    if (SDL_Window* focus = SDL_GetMouseFocus()) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(focus, &x, &y);
        // Window coordinates are the screen point minus the window's origin.
        SDL_WarpMouseInWindow(focus, screen.x - x, screen.y - y);
        return true;
    }
    // A display that refuses warping leaves the recorded position standing.
    SDL_WarpMouseGlobal(screen.x, screen.y);
    return true;
}

void TrackCursorPos(Point screen) {
    std::lock_guard lock(g_cursorMutex);
    g_position = screen;
}

void TrackCursorLeft(WindowHandle window) {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    Point outside{x, y};
    // Without a global position (it still reads as inside) the cursor is only known to be elsewhere.
    const Rect client = GetClientRect(window);
    const Point origin = ClientToScreen(window, Point{client.left, client.top});
    const Point end = ClientToScreen(window, Point{client.right, client.bottom});
    const Rect screen{origin.x, origin.y, end.x, end.y};
    // A global position still inside the client area is not relied on, so the far-off point is
    // stored instead.
    if (screen.Contains(outside))
        outside = Point{INT_MIN / 2, INT_MIN / 2};
    std::lock_guard lock(g_cursorMutex);
    g_position = outside;
}

bool GetSwapButtons() {
    return g_swapped.load();
}
void SetSwapButtons(bool swapped) {
    g_swapped = swapped;
}

} // namespace plat
