// Window messages and the message queue: the set the application frame handles, with their meaning kept
// (activation, close and system commands, paint, cursor, mouse moves and clicks, destroy, quit).
#pragma once

#include <cstdint>

namespace plat {

// A window is named by a small number; 0 is no window.
using WindowHandle = uint32_t;
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

enum class Msg : uint32_t {
    Null,
    Destroy,     // the window is being destroyed
    Activate,    // wParam: low word ActivateState, high word non-zero when minimised
    ActivateApp, // wParam: 1 when the application becomes active, 0 when another one does
    Paint,       // the client area needs drawing
    Close,       // the close request after the close command's default handling
    Quit,        // wParam: exit code; never dispatched
    SetCursor,   // the cursor is over the window and should be set
    NcMouseMove, // the cursor moves over the window's frame
    SysCommand,  // wParam: SysCommand
    MouseMove,   // lParam: client x in the low 16 bits, y in the next 16
    LButtonDown,
    LButtonUp,
    LButtonDblClk,
    RButtonDown,
    RButtonUp,
    RButtonDblClk,
    MButtonDown,
    MButtonUp,
    MButtonDblClk,
};

enum ActivateState : uint32_t { kActivateInactive = 0, kActivateActive = 1, kActivateClickActive = 2 };

enum SysCommand : uintptr_t { kScClose = 1, kScRestore = 2, kScMinimize = 3, kScScreenSave = 4 };

constexpr WParam MakeWParam(uint32_t low, uint32_t high) {
    return (low & 0xFFFF) | ((high & 0xFFFF) << 16);
}
constexpr LParam MakeLParam(int low, int high) {
    return static_cast<LParam>((static_cast<uint32_t>(low) & 0xFFFF) | ((static_cast<uint32_t>(high) & 0xFFFF) << 16));
}
constexpr uint32_t LowWord(uintptr_t value) {
    return static_cast<uint32_t>(value & 0xFFFF);
}
constexpr uint32_t HighWord(uintptr_t value) {
    return static_cast<uint32_t>((value >> 16) & 0xFFFF);
}

struct Message {
    WindowHandle window = 0;
    Msg message = Msg::Null;
    WParam wParam = 0;
    LParam lParam = 0;
};

using WindowProc = LResult (*)(WindowHandle window, Msg message, WParam wParam, LParam lParam);

// Where the queue's messages come from: the SDL event pump, or a scripted one in tests.
class MessagePump {
public:
    virtual ~MessagePump() = default;
    // Moves pending system events into the queue (PostMessage); never blocks.
    virtual void Poll() = 0;
    // Blocks until a system event may be pending. The queue calls Poll afterwards.
    virtual void Wait() = 0;
};

// Replaces the message source; null restores the SDL pump. The pump is not owned.
void SetMessagePump(MessagePump* pump);

// Looks at the next message without removing it; system events are pumped first. Quit comes only when
// nothing else is queued.
bool PeekMessage(Message& out);
// Removes the next message, waiting for one; false when it is Quit.
bool GetMessage(Message& out);
// Blocks until a message is queued.
void WaitMessage();
// Typed characters reach the keyboard device straight from the pump, so there is nothing to translate.
bool TranslateMessage(const Message& message);
// Calls the procedure of the message's window; a message for no live window gives 0.
LResult DispatchMessage(const Message& message);
// Queues a message (any thread).
void PostMessage(WindowHandle window, Msg message, WParam wParam, LParam lParam);
// Calls the window's procedure at once.
LResult SendMessage(WindowHandle window, Msg message, WParam wParam, LParam lParam);
// Marks the queue to deliver Quit with the exit code once it is otherwise empty.
void PostQuitMessage(int exitCode);
// Empties the queue and forgets a pending Quit (tests and a fresh loop).
void ClearMessageQueue();

// Default processing: the close command closes, Close destroys, Restore and Minimise act on the window.
LResult DefWindowProc(WindowHandle window, Msg message, WParam wParam, LParam lParam);

} // namespace plat
