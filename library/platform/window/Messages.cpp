// The one message queue of the main thread, filled by the current pump.
#include "platform/window/Messages.h"

#include "platform/window/SdlPump.h"
#include "platform/window/Window.h"

#include <deque>
#include <mutex>

namespace plat {

namespace {

// A single queue for the process, guarded by its mutex. Quit is kept apart as a flag and a code so
// it comes out only after every posted message. A null pump means the SDL pump is used.
struct Queue {
    std::mutex mutex;
    std::deque<Message> messages;
    bool quitPending = false;
    int quitCode = 0;
    MessagePump* pump = nullptr;
};

Queue& GetQueue() {
    // The queue is never freed, so no destructor runs on it at exit.
    static Queue* queue = new Queue;
    return *queue;
}

MessagePump& CurrentPump() {
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    // The reference is returned after the lock is released, so Poll and Wait run without the queue
    // lock and a pump can call PostMessage.
    return q.pump ? *q.pump : GetSdlPump();
}

// The next message without pumping; Quit only once the queue is empty.
bool Front(Message& out, bool remove) {
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    if (!q.messages.empty()) {
        out = q.messages.front();
        if (remove)
            q.messages.pop_front();
        return true;
    }
    if (q.quitPending) {
        // Quit is rebuilt from the stored code on each read; a peek leaves the flag set, so the
        // same Quit shows again.
        out = Message{0, Msg::Quit, static_cast<WParam>(q.quitCode), 0};
        if (remove)
            q.quitPending = false;
        return true;
    }
    return false;
}

} // namespace

void SetMessagePump(MessagePump* pump) {
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    q.pump = pump;
}

bool PeekMessage(Message& out) {
    CurrentPump().Poll();
    return Front(out, false);
}

bool GetMessage(Message& out) {
    CurrentPump().Poll();
    // The loop waits and polls until something is queued. The message is removed, and only a Quit
    // makes the result false.
    while (!Front(out, true)) {
        CurrentPump().Wait();
        CurrentPump().Poll();
    }
    return out.message != Msg::Quit;
}

void WaitMessage() {
    Message ignored;
    CurrentPump().Poll();
    // The message is looked at but not removed, so the next GetMessage or PeekMessage still sees
    // it.
    while (!Front(ignored, false)) {
        CurrentPump().Wait();
        CurrentPump().Poll();
    }
}

bool TranslateMessage(const Message&) {
    return false;
}

LResult DispatchMessage(const Message& message) {
    if (message.message == Msg::Quit)
        return 0;
    // A window without a procedure gives 0 through SendMessage.
    return SendMessage(message.window, message.message, message.wParam, message.lParam);
}

void PostMessage(WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    Queue& q = GetQueue();
    {
        std::lock_guard lock(q.mutex);
        q.messages.push_back(Message{window, message, wParam, lParam});
    }
    // Wakes the SDL pump even when a test pump is set, so a Wait blocked in another thread returns
    // and the loop finds the message.
    WakeSdlPump();
}

LResult SendMessage(WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    WindowProc procedure = GetWindowProc(window);
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

void PostQuitMessage(int exitCode) {
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    q.quitPending = true;
    q.quitCode = exitCode;
    // Unlike PostMessage, the wake happens here while the queue lock is still held.
    WakeSdlPump();
}

void ClearMessageQueue() {
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    q.messages.clear();
    q.quitPending = false;
    q.quitCode = 0;
}

LResult DefWindowProc(WindowHandle window, Msg message, WParam wParam, LParam) {
    switch (message) {
    case Msg::SysCommand:
        switch (wParam) {
        // The close command sends Close synchronously, and the default Close handling then
        // destroys the window.
        case kScClose:
            SendMessage(window, Msg::Close, 0, 0);
            break;
        case kScRestore:
            ShowWindow(window, kShowRestore);
            break;
        case kScMinimize:
            ShowWindow(window, kShowMinimize);
            break;
        default:
            break;
        }
        return 0;
    case Msg::Close:
        DestroyWindow(window);
        return 0;
    default:
        return 0;
    }
}

} // namespace plat
