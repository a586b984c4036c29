// Windows are SDL windows looked up by a small number, so stale handles in queued messages stay harmless.
#include "platform/window/Window.h"

#include "platform/DebugOutput.h"
#include "platform/WindowPicture.h"
#include "platform/window/Cursor.h"
#include "platform/window/Messages.h"
#include "platform/window/Unicode.h"
#include "platform/window/XDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace plat {

namespace {

struct WindowObject {
    WindowHandle handle = 0;
    std::string className;
    WindowProc procedure = nullptr;
    bool blackBackground = true;
    bool erase = true;
    SDL_Window* sdl = nullptr;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    WindowHandle parent = 0;
    // The window system's window; 0 without one.
    uint64_t xid = 0;
    // Destroyed from outside: SDL must not touch it again (hiding it would wait for an answer that never comes).
    bool lost = false;
    // The window system's serial of the game's last request for a size or a place: what the window system says of
    // the window's size from there on is its answer.
    uint64_t sizeRequest = 0;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, WindowClass> classes;
    std::vector<std::unique_ptr<WindowObject>> windows;
    WindowHandle nextHandle = 1;
};

// Kept for the whole process: windows may be touched by singletons destroyed at exit.
Registry& GetRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

WindowObject* Find(WindowHandle handle) {
    if (handle == 0)
        return nullptr;
    for (auto& w : GetRegistry().windows)
        if (w->handle == handle)
            return w.get();
    return nullptr;
}

SDL_Window* Sdl(WindowHandle handle) {
    std::lock_guard lock(GetRegistry().mutex);
    WindowObject* w = Find(handle);
    return w && !w->lost ? w->sdl : nullptr;
}

// The window's size in its own pixels and the size of the picture it shows (the window's size until something
// was presented in it).
void Sizes(SDL_Window* sdl, int& windowWidth, int& windowHeight, int& pictureWidth, int& pictureHeight) {
    SDL_GetWindowSize(sdl, &windowWidth, &windowHeight);
    if (!GetWindowPictureSize(SDL_GetWindowID(sdl), pictureWidth, pictureHeight) || windowWidth <= 0 ||
        windowHeight <= 0) {
        pictureWidth = windowWidth;
        pictureHeight = windowHeight;
    }
}

int Scale(int value, int to, int from) {
    return from > 0 ? static_cast<int>(int64_t(value) * to / from) : value;
}

void EraseSurface(SDL_Window* sdl) {
    if (SDL_Surface* surface = SDL_GetWindowSurface(sdl)) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(sdl);
    }
}

// The window about to be given a size or a place; the request is noted first.
SDL_Window* SdlForSizeRequest(WindowHandle handle) {
    std::lock_guard lock(GetRegistry().mutex);
    WindowObject* w = Find(handle);
    if (!w || w->lost)
        return nullptr;
    w->sizeRequest = NextXRequest(w->sdl);
    return w->sdl;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

bool ShowsNothing(const char* driver) {
    for (const char* name : {"offscreen", "dummy", "evdev"})
        if (driver && SameName(driver, name))
            return true;
    return false;
}

// SDL_VIDEODRIVER may name one driver or a list to try in order.
bool AskedFor(const char* driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!asked || !driver)
        return false;
    std::string_view rest = asked;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        if (SameName(rest.substr(0, comma), driver))
            return true;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return false;
}

} // namespace

bool InitVideo() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        // The close command must reach the window procedure; SDL would otherwise also post its own quit.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // A click that activates the window is still a click, as on the original platform.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // Clearing the background needs only a plain surface, not a 3D driver behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!ok) {
            SDL_Log("video: %s", SDL_GetError());
            return;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        if (ShowsNothing(driver) && !AskedFor(driver)) {
            // Without a display SDL falls back to a driver that draws into memory: the game would run unseen.
            const std::string line = std::string("video: no display; the \"") + driver +
                                     "\" driver shows nothing, and SDL_VIDEODRIVER does not ask for it";
            PlatformLog(LogLevel::Information, line.c_str());
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            ok = false;
            return;
        }
        WatchXDisplay();
    });
    return ok;
}

bool RegisterWindowClass(const WindowClass& windowClass) {
    if (windowClass.name.empty() || !windowClass.procedure)
        return false;
    std::lock_guard lock(GetRegistry().mutex);
    return GetRegistry().classes.emplace(windowClass.name, windowClass).second;
}

bool UnregisterWindowClass(const std::string& name) {
    std::lock_guard lock(GetRegistry().mutex);
    return GetRegistry().classes.erase(name) > 0;
}

WindowHandle CreateWindow(const std::string& className, const std::string& title, uint32_t style, uint32_t exStyle,
                          WindowHandle parent) {
    WindowClass windowClass;
    {
        std::lock_guard lock(GetRegistry().mutex);
        auto it = GetRegistry().classes.find(className);
        if (it == GetRegistry().classes.end())
            return 0;
        windowClass = it->second;
    }
    if (!InitVideo())
        return 0;
    // SDL has no child windows: a window inside a parent becomes a utility window of its own.
    uint32_t flags = SDL_WINDOW_HIDDEN;
    if (!(style & (kStyleCaption | kStyleBorder)))
        flags |= SDL_WINDOW_BORDERLESS;
    if (exStyle & kExToolWindow)
        flags |= SDL_WINDOW_UTILITY;
    if (exStyle & kExTopmost)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    SDL_Window* sdl =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768, flags);
    if (!sdl)
        return 0;
    auto object = std::make_unique<WindowObject>();
    object->className = className;
    object->procedure = windowClass.procedure;
    object->blackBackground = windowClass.blackBackground;
    object->sdl = sdl;
    object->style = style;
    object->exStyle = exStyle;
    object->parent = parent;
    object->xid = XWindowOf(sdl);
    AddOwnXWindow(object->xid);
    std::lock_guard lock(GetRegistry().mutex);
    object->handle = GetRegistry().nextHandle++;
    WindowHandle handle = object->handle;
    GetRegistry().windows.push_back(std::move(object));
    return handle;
}

bool DestroyWindow(WindowHandle window) {
    if (!IsWindow(window))
        return false;
    SendMessage(window, Msg::Destroy, 0, 0);
    std::unique_ptr<WindowObject> object;
    {
        std::lock_guard lock(GetRegistry().mutex);
        auto& windows = GetRegistry().windows;
        for (auto it = windows.begin(); it != windows.end(); ++it) {
            if ((*it)->handle == window) {
                object = std::move(*it);
                windows.erase(it);
                break;
            }
        }
    }
    if (object && object->sdl) {
        RemoveOwnXWindow(object->xid);
        ForgetWindowPicture(SDL_GetWindowID(object->sdl));
        // A window destroyed from outside stays with SDL: its teardown would wait on the window that is gone.
        if (!object->lost)
            SDL_DestroyWindow(object->sdl);
    }
    return object != nullptr;
}

void CheckLostWindows() {
    const std::vector<uint64_t> destroyed = TakeDestroyedXWindows();
    for (const uint64_t xid : destroyed) {
        WindowHandle handle = 0;
        {
            std::lock_guard lock(GetRegistry().mutex);
            for (auto& w : GetRegistry().windows) {
                if (w->xid == xid && !w->lost) {
                    w->lost = true;
                    handle = w->handle;
                }
            }
        }
        if (handle == 0)
            continue;
        PlatformLog(LogLevel::Information,
                    "The game window was destroyed from outside the game; it ends and saves as at a normal exit");
        // As the system tells a window it is being destroyed; the frame's procedure ends the loop from there.
        PostMessage(handle, Msg::Destroy, 0, 0);
    }
}

void FollowWindowSystemSize(const SDL_Event& event) {
    XSizeEvent size;
    if (!ReadXSizeEvent(event, size))
        return;
    SDL_Window* sdl = nullptr;
    WindowHandle handle = 0;
    {
        std::lock_guard lock(GetRegistry().mutex);
        for (auto& w : GetRegistry().windows)
            if (w->xid == size.xid && !w->lost && size.serial >= w->sizeRequest) {
                sdl = w->sdl;
                handle = w->handle;
            }
    }
    if (!sdl || (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) || size.width <= 0 || size.height <= 0)
        return;
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    // SDL takes a size from the window system only when it differs from the last one the window system told: a
    // manager that keeps the window as it was (refusing the size the game asked for) leaves SDL with the asked
    // size, and the picture would fill only that part of the window. SDL is given the size the window has.
    if (width == size.width && height == size.height)
        return;
    // An event that tells a size the window no longer has is old news (a manager may first tell the size the window
    // had while it placed it anew): following it would ask for that size again, the manager would answer with the
    // size it settled on, and the two would take turns for ever. The event of the size it has now follows.
    int current = 0, currentHeight = 0;
    if (CurrentXWindowSize(sdl, current, currentHeight) && (current != size.width || currentHeight != size.height))
        return;
    SDL_SetWindowSize(sdl, size.width, size.height);
    // The pointer has not moved on the screen, but its place in the picture has.
    const Point client = ScreenToClient(handle, GetCursorPos());
    PostMessage(handle, Msg::MouseMove, 0, MakeLParam(client.x, client.y));
}

bool IsWindow(WindowHandle window) {
    std::lock_guard lock(GetRegistry().mutex);
    return Find(window) != nullptr;
}

WindowHandle FindWindow(const std::string& className) {
    std::lock_guard lock(GetRegistry().mutex);
    for (auto& w : GetRegistry().windows)
        if (w->className == className)
            return w->handle;
    return 0;
}

WindowHandle FirstWindow() {
    std::lock_guard lock(GetRegistry().mutex);
    return GetRegistry().windows.empty() ? 0 : GetRegistry().windows.front()->handle;
}

bool ShowWindow(WindowHandle window, int showCommand) {
    SDL_Window* sdl = Sdl(window);
    if (!sdl)
        return false;
    const bool wasVisible = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN) != 0;
    switch (showCommand) {
    case kShowHide:
        SDL_HideWindow(sdl);
        break;
    case kShowMinimized:
    case kShowMinimize:
        SDL_ShowWindow(sdl);
        SDL_MinimizeWindow(sdl);
        break;
    case kShowMaximized:
        SDL_ShowWindow(sdl);
        SDL_MaximizeWindow(sdl);
        break;
    case kShowRestore:
        SDL_ShowWindow(sdl);
        SDL_RestoreWindow(sdl);
        break;
    default:
        SDL_ShowWindow(sdl);
        break;
    }
    return wasVisible;
}

void UpdateWindow(WindowHandle window) {
    SDL_Window* sdl = nullptr;
    bool erase = false;
    {
        std::lock_guard lock(GetRegistry().mutex);
        WindowObject* w = Find(window);
        if (!w)
            return;
        sdl = w->sdl;
        erase = w->erase && w->blackBackground;
    }
    if (erase && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN))
        EraseSurface(sdl);
    SendMessage(window, Msg::Paint, 0, 0);
}

void EraseBackground(WindowHandle window) {
    SDL_Window* sdl = nullptr;
    {
        std::lock_guard lock(GetRegistry().mutex);
        WindowObject* w = Find(window);
        if (!w || !w->erase || !w->blackBackground)
            return;
        sdl = w->sdl;
    }
    if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN)
        EraseSurface(sdl);
}

bool IsWindowVisible(WindowHandle window) {
    SDL_Window* sdl = Sdl(window);
    return sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN);
}

bool IsMinimized(WindowHandle window) {
    SDL_Window* sdl = Sdl(window);
    return sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MINIMIZED);
}

uint32_t GetWindowStyle(WindowHandle window) {
    std::lock_guard lock(GetRegistry().mutex);
    WindowObject* w = Find(window);
    return w ? w->style : 0;
}

uint32_t GetWindowExStyle(WindowHandle window) {
    std::lock_guard lock(GetRegistry().mutex);
    WindowObject* w = Find(window);
    return w ? w->exStyle : 0;
}

void SetWindowStyle(WindowHandle window, uint32_t style) {
    SDL_Window* sdl = nullptr;
    {
        std::lock_guard lock(GetRegistry().mutex);
        WindowObject* w = Find(window);
        if (!w)
            return;
        w->style = style;
        sdl = w->sdl;
    }
    SDL_SetWindowBordered(sdl, (style & (kStyleCaption | kStyleBorder)) ? SDL_TRUE : SDL_FALSE);
}

void SetTopmost(WindowHandle window, bool topmost) {
    SDL_Window* sdl = nullptr;
    {
        std::lock_guard lock(GetRegistry().mutex);
        WindowObject* w = Find(window);
        if (!w)
            return;
        w->exStyle = topmost ? (w->exStyle | kExTopmost) : (w->exStyle & ~kExTopmost);
        sdl = w->sdl;
    }
    SDL_SetWindowAlwaysOnTop(sdl, topmost ? SDL_TRUE : SDL_FALSE);
}

void SetFullscreen(WindowHandle window, bool fullscreen) {
    SDL_Window* sdl = SdlForSizeRequest(window);
    if (!sdl)
        return;
    SDL_Rect display{};
    if (fullscreen && SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(sdl), 0), &display) == 0) {
        // Without a window manager the request below leaves the window as it is on the screen: it is placed over
        // its display first, which the X server does by itself.
        SDL_SetWindowPosition(sdl, display.x, display.y);
        SDL_SetWindowSize(sdl, display.w, display.h);
    }
    SDL_SetWindowFullscreen(sdl, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool IsFullscreen(WindowHandle window) {
    SDL_Window* sdl = Sdl(window);
    return sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void MoveWindow(WindowHandle window, int x, int y, int width, int height) {
    if (SDL_Window* sdl = SdlForSizeRequest(window)) {
        SDL_SetWindowSize(sdl, width, height);
        SDL_SetWindowPosition(sdl, x, y);
    }
}

void SetWindowTitle(WindowHandle window, const std::string& utf8) {
    if (SDL_Window* sdl = Sdl(window))
        SDL_SetWindowTitle(sdl, utf8.c_str());
}

void SetWindowTitle(WindowHandle window, const std::u16string& text) {
    SetWindowTitle(window, Utf16ToUtf8(text));
}

std::string GetWindowTitle(WindowHandle window) {
    SDL_Window* sdl = Sdl(window);
    return sdl ? SDL_GetWindowTitle(sdl) : "";
}

Rect GetClientRect(WindowHandle window) {
    Rect rect;
    if (SDL_Window* sdl = Sdl(window)) {
        int windowWidth = 0, windowHeight = 0;
        Sizes(sdl, windowWidth, windowHeight, rect.right, rect.bottom);
    }
    return rect;
}

Point WindowToClient(WindowHandle window, Point p) {
    if (SDL_Window* sdl = Sdl(window)) {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        Sizes(sdl, ww, wh, pw, ph);
        const PictureFrame f = FitPicture(ww, wh, pw, ph);
        p = Point{Scale(p.x - f.x, pw, f.width), Scale(p.y - f.y, ph, f.height)};
        // A pointer on a bar beside the picture is at the picture's nearest edge.
        if (pw > 0 && ph > 0)
            p = Point{std::clamp(p.x, 0, pw - 1), std::clamp(p.y, 0, ph - 1)};
    }
    return p;
}

Point ClientToScreen(WindowHandle window, Point p) {
    if (SDL_Window* sdl = Sdl(window)) {
        int x = 0, y = 0, ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowPosition(sdl, &x, &y);
        Sizes(sdl, ww, wh, pw, ph);
        const PictureFrame f = FitPicture(ww, wh, pw, ph);
        p = Point{x + f.x + Scale(p.x, f.width, pw), y + f.y + Scale(p.y, f.height, ph)};
    }
    return p;
}

Point ScreenToClient(WindowHandle window, Point p) {
    if (SDL_Window* sdl = Sdl(window)) {
        int x = 0, y = 0, ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowPosition(sdl, &x, &y);
        Sizes(sdl, ww, wh, pw, ph);
        const PictureFrame f = FitPicture(ww, wh, pw, ph);
        p = Point{Scale(p.x - x - f.x, pw, f.width), Scale(p.y - y - f.y, ph, f.height)};
    }
    return p;
}

void SetForegroundWindow(WindowHandle window) {
    if (SDL_Window* sdl = Sdl(window))
        SDL_RaiseWindow(sdl);
}

void SetFocus(WindowHandle window) {
    if (SDL_Window* sdl = Sdl(window)) {
        if (SDL_SetWindowInputFocus(sdl) != 0)
            SDL_RaiseWindow(sdl);
    }
}

void SetBackgroundErase(WindowHandle window, bool erase) {
    std::lock_guard lock(GetRegistry().mutex);
    if (WindowObject* w = Find(window))
        w->erase = erase;
}

SDL_Window* GetSdlWindow(WindowHandle window) {
    return Sdl(window);
}

WindowHandle FindWindowBySdlId(uint32_t sdlWindowId) {
    std::lock_guard lock(GetRegistry().mutex);
    for (auto& w : GetRegistry().windows)
        if (w->sdl && SDL_GetWindowID(w->sdl) == sdlWindowId)
            return w->handle;
    return 0;
}

WindowProc GetWindowProc(WindowHandle window) {
    std::lock_guard lock(GetRegistry().mutex);
    WindowObject* w = Find(window);
    return w ? w->procedure : nullptr;
}

int GetMonitorCount() {
    if (!InitVideo())
        return 0;
    int count = SDL_GetNumVideoDisplays();
    return count < 0 ? 0 : count;
}

Rect GetWorkArea() {
    SDL_Rect area{0, 0, 1024, 768};
    if (InitVideo() && SDL_GetDisplayUsableBounds(0, &area) != 0)
        area = SDL_Rect{0, 0, 1024, 768};
    return Rect{area.x, area.y, area.x + area.w, area.y + area.h};
}

} // namespace plat
