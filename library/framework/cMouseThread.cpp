/*
 * Runs the mouse reader loop. The device is handed the handle of the owned notification event, and
 * each Step waits on it. When the application is active and reading is not paused, Step folds the
 * device's relative movement and pressed buttons into the accumulators under lock_, then sets the
 * shared data event. The consumer holds the lock from GetLock while it calls ResetAndRead and
 * TakeMovement. The sticky button bytes are set only by reads and cleared only by ResetAndRead.
 */
#include "framework/cMouseThread.h"

#include "framework/win32/cWin32Application.h"
#include "platform/window/Cursor.h"
#include "platform/window/Window.h"

#include <mutex>

namespace {

// Exists is checked first, so Instance is never asked for while no application object exists.
bool ApplicationActive() {
    return cWin32Application::Exists() && cWin32Application::Instance()->IsActive();
}

} // namespace

cMouseThread::cMouseThread(cWin32Event* dataEvent, std::shared_ptr<plat::MouseDevice> mouse)
    : dataEvent_(dataEvent), mouse_(std::move(mouse)) {
    if (mouse_)
        mouse_->SetEventNotification(&notification_.GetHandle());
}

cMouseThread::~cMouseThread() {
    // The thread is stopped before the device drops the notification handle, which belongs to
    // notification_ and is destroyed with this object.
    Stop();
    if (mouse_)
        mouse_->SetEventNotification(nullptr);
}

void cMouseThread::Wake() {
    notification_.Set();
}

bool cMouseThread::Step() {
    // A timeout reads nothing but still returns true.
    if (!notification_.Wait(200))
        return true;
    if (ApplicationActive() && !paused_) {
        std::lock_guard lock(lock_);
        if (IsCursorInClient())
            ReadMouse();
        // The data event is set even when the cursor is outside the client area and nothing was
        // read.
        dataEvent_->Set();
    }
    return true;
}

void cMouseThread::ReadMouse() {
    if (!mouse_)
        return;
    std::lock_guard lock(lock_);
    plat::MouseState state;
    if (!ReadDeviceState(*mouse_, state))
        return;
    // Deltas are added rather than stored, so several reads between frames sum up.
    x_ += static_cast<float>(state.x);
    y_ += static_cast<float>(state.y);
    z_ += static_cast<float>(state.z);
    for (int i = 0; i < 4; ++i)
        if (state.buttons[i])
            sticky_[i] = state.buttons[i];
}

void cMouseThread::ResetAndRead() {
    std::lock_guard lock(lock_);
    // Outside the client area nothing is cleared: movement and sticky bytes keep building up.
    if (!IsCursorInClient())
        return;
    for (auto& b : sticky_)
        b = 0;
    x_ = y_ = z_ = 0;
    ReadMouse();
}

bool cMouseThread::IsCursorInClient() const {
    if (!ApplicationActive())
        return false;
    if (!clientCheck_)
        return true;
    const plat::WindowHandle window = cWin32Application::Instance()->GetWindow();
    const plat::Rect client = plat::GetClientRect(window);
    // The client area may be shown larger or smaller than its pixels: both corners are mapped.
    const plat::Point origin = plat::ClientToScreen(window, plat::Point{client.left, client.top});
    const plat::Point end = plat::ClientToScreen(window, plat::Point{client.right, client.bottom});
    const plat::Rect screen{origin.x, origin.y, end.x, end.y};
    return screen.Contains(plat::GetCursorPos());
}

void cMouseThread::TakeMovement(float& x, float& y, float& z) {
    x = x_;
    y = y_;
    z = z_;
    x_ = y_ = z_ = 0;
}
