// Top-level windows on SDL2: classes with a window procedure, styles for windowed and full-screen mode,
// placement, titles, client rectangle and the coordinate mapping the application frame needs.
#pragma once

#include "platform/window/Messages.h"

#include <cstdint>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace plat {

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

enum ClassStyle : uint32_t { kClassDoubleClicks = 1, kClassHorizontalRedraw = 2, kClassVerticalRedraw = 4 };

enum WindowStyle : uint32_t {
    kStylePopup = 1u << 0,
    kStyleChild = 1u << 1,
    kStyleBorder = 1u << 2,
    kStyleCaption = 1u << 3,
    kStyleSysMenu = 1u << 4,
    kStyleMinimizeBox = 1u << 5,
};

enum WindowExStyle : uint32_t { kExAppWindow = 1u << 0, kExToolWindow = 1u << 1, kExTopmost = 1u << 2 };

enum ShowCommand : int {
    kShowHide = 0,
    kShowNormal = 1,
    kShowMinimized = 2,
    kShowMaximized = 3,
    kShow = 5,
    kShowMinimize = 6,
    kShowRestore = 9,
};

// Starts SDL's video (once); false when no display can be opened, and also when SDL found none and chose a driver
// that shows nothing (offscreen, dummy) which SDL_VIDEODRIVER did not ask for. Everything below calls it as needed.
bool InitVideo();

struct WindowClass {
    std::string name;
    WindowProc procedure = nullptr;
    uint32_t style = 0;
    // Whether the class clears newly shown or exposed areas to black.
    bool blackBackground = true;
};

// False when the name is empty, has no procedure or is taken.
bool RegisterWindowClass(const WindowClass& windowClass);
bool UnregisterWindowClass(const std::string& name);

// Creates a hidden window of a registered class at the default position, 1024x768 client area.
// Returns 0 on failure (unknown class, no display).
WindowHandle CreateWindow(const std::string& className, const std::string& title, uint32_t style, uint32_t exStyle,
                          WindowHandle parent);
// Sends Destroy to the procedure, then closes the window.
bool DestroyWindow(WindowHandle window);
// Windows the window system destroyed from outside get Destroy queued, once; from then on they are left alone.
void CheckLostWindows();
// An event of the window system that tells a window's size: SDL is given that size when it holds another, once the
// window system has seen the game's last request for a size.
void FollowWindowSystemSize(const SDL_Event& event);
bool IsWindow(WindowHandle window);
// The first live window of the class, or 0.
WindowHandle FindWindow(const std::string& className);
// The oldest live window, or 0.
WindowHandle FirstWindow();

bool ShowWindow(WindowHandle window, int showCommand);
// Clears the window to its class background and sends Paint.
void UpdateWindow(WindowHandle window);
bool IsWindowVisible(WindowHandle window);
bool IsMinimized(WindowHandle window);

uint32_t GetWindowStyle(WindowHandle window);
uint32_t GetWindowExStyle(WindowHandle window);
// A caption or border gives a framed window, anything else a borderless one.
void SetWindowStyle(WindowHandle window, uint32_t style);
void SetTopmost(WindowHandle window, bool topmost);
// Covers the display the window is on (without changing its mode), or returns to the placed size.
void SetFullscreen(WindowHandle window, bool fullscreen);
bool IsFullscreen(WindowHandle window);
// Places the client area: the frame the window manager adds lies outside it.
void MoveWindow(WindowHandle window, int x, int y, int width, int height);

void SetWindowTitle(WindowHandle window, const std::string& utf8);
void SetWindowTitle(WindowHandle window, const std::u16string& text);
std::string GetWindowTitle(WindowHandle window);

// Client coordinates are the pixels of the picture the window shows, stretched over the window whatever size it
// got (window mode, full screen, a window manager that refused or resized it); until a picture was shown, the
// window's own pixels. The client rectangle is the picture's size.
Rect GetClientRect(WindowHandle window);
// A point in the window's own pixels (as the system reports the pointer) in client coordinates.
Point WindowToClient(WindowHandle window, Point p);
Point ClientToScreen(WindowHandle window, Point p);
Point ScreenToClient(WindowHandle window, Point p);

// Brings the window to the front and gives it the keyboard focus.
void SetForegroundWindow(WindowHandle window);
void SetFocus(WindowHandle window);

// Clears the client area to the class background, unless the window's erasing is off.
void EraseBackground(WindowHandle window);
// A renderer that presents into the window itself switches the background clearing off.
void SetBackgroundErase(WindowHandle window, bool erase);

// The SDL window behind a handle, for the renderer and the event pump; null for none.
SDL_Window* GetSdlWindow(WindowHandle window);
WindowHandle FindWindowBySdlId(uint32_t sdlWindowId);

// The procedure of a window, or null.
WindowProc GetWindowProc(WindowHandle window);

int GetMonitorCount();
// The usable area of the first display (without panels and docks); 1024x768 at the origin without a display.
Rect GetWorkArea();

} // namespace plat
