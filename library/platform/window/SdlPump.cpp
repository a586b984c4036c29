/*
 * Drives the SDL2 event queue for the window layer. Poll drains each pending SDL event through
 * TranslateSdlEvent, which turns window, mouse and quit events into posted window messages and
 * passes mouse, wheel, key and text input to the input-device feeds; it then handles windows the X
 * server destroyed and serves single-instance raise requests. Wait blocks in slices until SDL has
 * an event, an X window is gone or a raise request was served. WakeSdlPump ends such a wait from
 * another thread by pushing an event of a registered type that translation ignores.
 */
#include "platform/window/SdlPump.h"

#include "platform/Thread.h"
#include "platform/window/Cursor.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Keyboard.h"
#include "platform/window/Mouse.h"
#include "platform/window/SingleInstance.h"
#include "platform/window/Unicode.h"
#include "platform/window/Window.h"
#include "platform/window/XDisplay.h"

#include <SDL.h>

namespace plat {

namespace {

// How often a blocked wait looks at the single-instance socket.
constexpr int kWaitSliceMs = 250;

// Registers one SDL user event type on the first call; the function-local static makes every later
// call, from any thread, return that same type.
uint32_t WakeEventType() {
    static const uint32_t type = SDL_RegisterEvents(1);
    return type;
}

// SDL reports buttons after the system's mapping; the mouse device reports them by physical position.
int PhysicalButton(uint8_t sdlButton) {
    // Left, right, middle and the first extra button map to 0 to 3, and any other button gives -1.
    // When GetSwapButtons is true, 0 and 1 trade places, so SDL's left button then reports index
    // 1.
    int logical = -1;
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        logical = 0;
        break;
    case SDL_BUTTON_RIGHT:
        logical = 1;
        break;
    case SDL_BUTTON_MIDDLE:
        logical = 2;
        break;
    case SDL_BUTTON_X1:
        logical = 3;
        break;
    default:
        return -1;
    }
    if (GetSwapButtons() && logical < 2)
        logical = 1 - logical;
    return logical;
}

void PostButton(WindowHandle window, uint8_t button, bool down, int clicks, int x, int y) {
    // With SDL click counts 1, 2, 3 and 4, presses post Down, DblClk, Down and DblClk; a release
    // always posts Up.
    Msg message = Msg::Null;
    // A second press in quick succession is a double click, the third a plain press again.
    const bool doubleClick = down && clicks >= 2 && clicks % 2 == 0;
    // Only the three main buttons post messages; the extra button still reached the mouse device
    // through FeedMouseButton.
    switch (button) {
    case SDL_BUTTON_LEFT:
        message = !down ? Msg::LButtonUp : doubleClick ? Msg::LButtonDblClk : Msg::LButtonDown;
        break;
    case SDL_BUTTON_RIGHT:
        message = !down ? Msg::RButtonUp : doubleClick ? Msg::RButtonDblClk : Msg::RButtonDown;
        break;
    case SDL_BUTTON_MIDDLE:
        message = !down ? Msg::MButtonUp : doubleClick ? Msg::MButtonDblClk : Msg::MButtonDown;
        break;
    default:
        return;
    }
    PostMessage(window, message, 0, MakeLParam(x, y));
}

void TranslateWindowEvent(const SDL_WindowEvent& e) {
    const WindowHandle window = FindWindowBySdlId(e.windowID);
    if (window == 0)
        return;
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        // Closing is posted as the system close command, so it reaches the window procedure like
        // any other close request.
        PostMessage(window, Msg::SysCommand, kScClose, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // Gaining focus posts ActivateApp before Activate, and losing it posts them in the reverse
        // order. The high word of Activate's wParam carries the minimised flag.
        PostMessage(window, Msg::ActivateApp, 1, 0);
        PostMessage(window, Msg::Activate, MakeWParam(kActivateActive, IsMinimized(window) ? 1 : 0), 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        PostMessage(window, Msg::Activate, MakeWParam(kActivateInactive, 0), 0);
        PostMessage(window, Msg::ActivateApp, 0, 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        PostMessage(window, Msg::Activate, MakeWParam(kActivateInactive, 1), 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        // A window that kept the focus while minimised gets no new focus event.
        if (SDL_Window* sdl = GetSdlWindow(window); sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_INPUT_FOCUS))
            PostMessage(window, Msg::Activate, MakeWParam(kActivateActive, 0), 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // The background is cleared at once, before the posted paint is handled.
        EraseBackground(window);
        PostMessage(window, Msg::Paint, 0, 0);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        TrackCursorLeft(window);
        break;
    default:
        break;
    }
}

class SdlPump : public MessagePump {
public:
    // Does nothing until video is initialised. Events are translated before CheckLostWindows runs,
    // and instance requests are served last, once the queue is empty.
    void Poll() override {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
            return;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            TranslateSdlEvent(event);
        CheckLostWindows();
        ServeInstanceRequests();
    }

    void Wait() override {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            SleepMilliseconds(kWaitSliceMs);
            return;
        }
        for (;;) {
            // A null event pointer only waits, so the event stays queued for the next Poll. Each
            // slice that times out with nothing pending serves raise requests, and a served
            // request also ends the wait.
            if (SDL_WaitEventTimeout(nullptr, kWaitSliceMs) || HaveDestroyedXWindows())
                return;
            if (ServeInstanceRequests())
                return;
        }
    }
};

} // namespace

MessagePump& GetSdlPump() {
    // Allocated once and never deleted, so the returned reference stays valid for the rest of the
    // process.
    static SdlPump* pump = new SdlPump;
    return *pump;
}

void WakeSdlPump() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    // The zeroed event carries only its type. TranslateSdlEvent ignores it in its default case, so
    // its one effect is to end a Wait.
    SDL_Event event{};
    event.type = WakeEventType();
    SDL_PushEvent(&event);
}

void TranslateSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: {
        // An interrupt from the terminal asks the window to close, like its close command.
        WindowHandle window = FindWindowBySdlId(SDL_GetWindowID(SDL_GetKeyboardFocus()));
        // Without a focused window the first registered window gets the close; with no window at
        // all, the quit message is posted directly.
        if (window == 0)
            window = FirstWindow();
        if (window != 0)
            PostMessage(window, Msg::SysCommand, kScClose, 0);
        else
            PostQuitMessage(0);
        break;
    }
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_SYSWMEVENT:
        NoteSystemEvent(event);
        FollowWindowSystemSize(event);
        break;
    case SDL_MOUSEMOTION: {
        // Relative motion reaches the mouse device even when the window is unknown. The absolute
        // position is converted to the picture's client coordinates before it is tracked and
        // posted.
        FeedMouseMove(event.motion.xrel, event.motion.yrel);
        const WindowHandle window = FindWindowBySdlId(event.motion.windowID);
        if (window == 0)
            break;
        const Point client = WindowToClient(window, Point{event.motion.x, event.motion.y});
        TrackCursorPos(ClientToScreen(window, client));
        // SetCursor goes out before MouseMove, with the window itself as wParam.
        PostMessage(window, Msg::SetCursor, window, 0);
        PostMessage(window, Msg::MouseMove, 0, MakeLParam(client.x, client.y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        FeedMouseButton(PhysicalButton(event.button.button), down);
        if (const WindowHandle window = FindWindowBySdlId(event.button.windowID)) {
            const Point client = WindowToClient(window, Point{event.button.x, event.button.y});
            PostButton(window, event.button.button, down, event.button.clicks, client.x, client.y);
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        // Each wheel step counts as 120 units, and flipped scrolling is turned back: y = 1 with
        // the flipped direction feeds -120.
        FeedMouseWheel((event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y) * 120);
        break;
    case SDL_KEYDOWN:
        // Keys are fed by scancode, the key's physical place, not by the character the layout
        // gives it. Typed characters arrive through SDL_TEXTINPUT instead.
        FeedKeyDown(ScancodeToKeyCode(event.key.keysym.scancode));
        break;
    case SDL_KEYUP:
        FeedKeyUp(ScancodeToKeyCode(event.key.keysym.scancode));
        break;
    case SDL_TEXTINPUT:
        // SDL delivers typed text as UTF-8, and the keyboard feed takes UTF-16.
        FeedKeyText(Utf8ToUtf16(event.text.text));
        break;
    default:
        break;
    }
}

} // namespace plat
