/*
 * Gathers the keyboard, the mouse and up to four controllers into per-slot button records, axes
 * and positions, once per frame. Init creates the devices and builds the mouse thread. It starts
 * that thread unless SetMouseThreadManual(true) was called first, and it registers an activation
 * listener that pauses the thread while the application is inactive. Update reads the keyboard,
 * derives the key groups, takes the mouse thread's buttons and movement under its lock, polls the
 * controllers, then puts the window's last mouse coordinates into the position. Finally it sets
 * anyChanged_ from the records. InjectFrame feeds recorded keyboard and mouse data through the
 * same records instead of the devices.
 */
#include "framework/cInputManager.h"

#include "framework/cMemberDelegate.h"
#include "framework/win32/cWin32Application.h"
#include "platform/window/Cursor.h"
#include "platform/window/Keyboard.h"
#include "platform/window/Window.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

std::atomic<bool> g_manualMouseThread{false};

constexpr size_t kMaxKeyText = 10;

} // namespace

cInputManager::cInputManager() {
    // Each record's compareLength is the length handed to Differs when deciding whether the record
    // changed: 4 for the key groups, 5 for the mouse and 15 for each controller slot; the keyboard
    // keeps its default.
    records_[kKeyGroups].compareLength = 4;
    records_[kMouse].compareLength = 5;
    for (int slot = kFirstController; slot < kSlotCount; ++slot)
        records_[slot].compareLength = 15;
}

cInputManager::~cInputManager() {
    // The listener points here: take it out before this object goes.
    if (activationListener_ && cWin32Application::Exists())
        cWin32Application::Instance()->RemoveListener(activationListener_);
    // The mouse thread, which was built with mouse_, goes before the devices are unacquired.
    mouseThread_.reset();
    for (auto* device : {keyboard_.get(), keyboardGroups_.get()})
        if (device)
            device->Unacquire();
    if (mouse_)
        mouse_->Unacquire();
    for (auto& controller : controllers_)
        if (controller)
            controller->Unacquire();
}

void cInputManager::SetMouseThreadManual(bool manual) {
    // Only Init reads this flag, so it must be set before Init to keep the thread from being
    // resumed there.
    g_manualMouseThread = manual;
}

bool cInputManager::Init(bool useControllers) {
    input_ = plat::InputSystem::Create();
    if (!input_)
        return false;
    // Devices are not acquired here; the first read acquires them.
    keyboard_ = input_->CreateKeyboard();
    // The key groups share the keyboard device, so the destructor unacquires that one device
    // through both entries.
    keyboardGroups_ = keyboard_;
    mouse_ = input_->CreateMouse();
    if (!keyboard_ || !mouse_)
        return false;
    // The thread is built here but resumed only at the end of Init, after the cursor position has
    // been seeded; an early return above leaves no thread.
    mouseThread_ = std::make_unique<cMouseThread>(&dataEvent_, mouse_);

    if (useControllers) {
        int slot = 0;
        for (int index : input_->EnumControllers()) {
            // At most four controllers are taken, and an index whose device cannot be created does
            // not use up a slot, so slots fill from 0 without gaps.
            if (slot == 4)
                break;
            auto controller = input_->CreateController(index);
            if (!controller)
                continue;
            controller->Acquire();
            controller->SetAxisRange(-10, 10);
            controller->SetDeadZone(1000);
            controllers_[slot++] = controller;
        }
    }

    cWin32Application* app = cWin32Application::Instance();
    // The first position comes from the system cursor in client coordinates, so it is valid before
    // any Update.
    const plat::Point client = plat::ScreenToClient(app->GetWindow(), plat::GetCursorPos());
    positions_[kMouse][0] = static_cast<float>(client.x);
    positions_[kMouse][1] = static_cast<float>(client.y);
    positions_[kMouse][2] = 0;

    if (!g_manualMouseThread)
        mouseThread_->Resume();
    // The listener is kept so the destructor can remove it; a failed Init returns before this
    // point and registers none.
    activationListener_ = MakeDelegate(this, &cInputManager::OnActivate);
    app->AddListener(activationListener_);
    return true;
}

bool cInputManager::Update(float) {
    ReadKeyboard();
    UpdateKeyStates();
    PollMouse();
    PollControllers();
    if (cWin32Application::Exists()) {
        // Every frame the window's last mouse coordinates replace the position, while the device
        // supplies only the relative axes.
        positions_[kMouse][0] = static_cast<float>(cWin32Application::Instance()->GetLastMouseX());
        positions_[kMouse][1] = static_cast<float>(cWin32Application::Instance()->GetLastMouseY());
    }
    // anyChanged_ is recomputed from the changed flag of every record.
    anyChanged_ = false;
    for (const auto& record : records_)
        anyChanged_ = anyChanged_ || record.changed;
    return true;
}

void cInputManager::InjectFrame(const uint8_t* keys, const uint8_t* mouseButtons, float dx, float dy, float x,
                                float y) {
    cButtonStates& keyboard = records_[kKeyboard];
    keyboard.Advance();
    // keys must point at 256 bytes and mouseButtons at 4; each is copied in after Advance, just as
    // a device read would be.
    std::memcpy(keyboard.current, keys, 256);
    // This also computes the keyboard's changed flag and rebuilds the key groups from the injected
    // keys.
    UpdateKeyStates();
    cButtonStates& mouse = records_[kMouse];
    mouse.Advance();
    std::memcpy(mouse.current, mouseButtons, 4);
    mouse.changed = mouse.Differs(mouse.compareLength);
    axes_[kMouse][0] = dx;
    axes_[kMouse][1] = dy;
    axes_[kMouse][2] = 0.0f;
    positions_[kMouse][0] = x;
    positions_[kMouse][1] = y;
    // Controllers are not part of an injected frame, so only the keyboard, the key groups and the
    // mouse decide anyChanged_.
    anyChanged_ = keyboard.changed || records_[kKeyGroups].changed || mouse.changed;
}

void cInputManager::ReadKeyboard() {
    cButtonStates& keys = records_[kKeyboard];
    keys.Advance();
    // A failed read leaves the older state in place.
    if (keyboard_)
        ReadDeviceState(*keyboard_, keys.current);
}

void cInputManager::UpdateKeyStates() {
    cButtonStates& keys = records_[kKeyboard];
    keys.changed = keys.Differs(keys.compareLength);
    cButtonStates& groups = records_[kKeyGroups];
    groups.Advance();
    const uint8_t* k = keys.current;
    // Group slots 0 to 3 are each 1 when either of two key codes is down, and slot 255 is 1 when
    // any key is down.
    groups.current[0] = (k[0x1C] || k[0x9C]) ? 1 : 0;
    groups.current[1] = (k[0x38] || k[0xB8]) ? 1 : 0;
    groups.current[2] = (k[0x1D] || k[0x9D]) ? 1 : 0;
    groups.current[3] = (k[0x2A] || k[0x36]) ? 1 : 0;
    uint8_t any = 0;
    for (int i = 0; i < 256; ++i)
        any = static_cast<uint8_t>(any | k[i]);
    groups.current[255] = any ? 1 : 0;
    groups.changed = groups.Differs(groups.compareLength);
}

void cInputManager::PollMouse() {
    cButtonStates& buttons = records_[kMouse];
    // A zero-timeout wait on the data event marks the buttons changed when it reports input; a
    // wheel move further down also sets the flag.
    buttons.changed = dataEvent_.Wait(0);
    if (!mouse_ || !mouseThread_)
        return;
    plat::MouseState state;
    bool wheelMoved = false;
    {
        std::lock_guard lock(mouseThread_->GetLock());
        ReadDeviceState(*mouse_, state);
        buttons.Advance();
        const uint8_t* sticky = mouseThread_->GetStickyButtons();
        for (int i = 0; i < 4; ++i)
            buttons.current[i] = static_cast<uint8_t>(sticky[i] >> 7);
        if (plat::GetSwapButtons())
            std::swap(buttons.current[0], buttons.current[1]);
        // What the thread gathered is taken once, so no movement counts twice.
        float x = 0, y = 0, z = 0;
        mouseThread_->TakeMovement(x, y, z);
        // Movement gathered by the thread is added to the device's own reading with the fraction
        // dropped. For example, a device x of 3 and a gathered x of 2.6 give 5.
        state.x += static_cast<int32_t>(x);
        state.y += static_cast<int32_t>(y);
        state.z += static_cast<int32_t>(z);
        mouseThread_->ResetAndRead();
        // The thread writes the accumulators under the lock, so the wheel is read before it is let go.
        wheelMoved = mouseThread_->GetAccumulatedWheel() != 0;
    }
    axes_[kMouse][0] = static_cast<float>(state.x);
    axes_[kMouse][1] = static_cast<float>(state.y);
    axes_[kMouse][2] = static_cast<float>(state.z);
    if (wheelMoved)
        buttons.changed = true;
}

void cInputManager::PollControllers() {
    for (int i = 0; i < 4; ++i) {
        plat::ControllerDevice* controller = controllers_[i].get();
        if (!controller)
            break;
        // A failed poll reacquires the device and skips the slot for this frame, so its axes and
        // buttons stay as they were.
        if (!controller->Poll()) {
            controller->Acquire();
            continue;
        }
        plat::JoystickState state;
        if (!controller->GetState(state))
            controller->Acquire();
        const int slot = kFirstController + i;
        axes_[slot][0] = static_cast<float>(state.x);
        axes_[slot][1] = static_cast<float>(state.y);
        cButtonStates& record = records_[slot];
        record.Advance();
        uint8_t any = 0;
        for (int b = 0; b < 32; ++b) {
            // Each button keeps only its top bit, giving 0 or 0x80. Slot 255 is 1 when any of the
            // first 16 buttons is down.
            record.current[b] = state.buttons[b] & 0x80;
            if (b < 16)
                any = static_cast<uint8_t>(any | record.current[b]);
        }
        record.current[255] = any ? 1 : 0;
    }
}

bool cInputManager::GetTypedText(std::u16string& text) {
    text.clear();
    const uint8_t* keys = records_[kKeyboard].current;
    // The text of every key down in the current keyboard record is appended in key-code order,
    // each cut to kMaxKeyText characters. The result is true when anything was appended.
    for (int code = 0; code < 256; ++code) {
        if (!keys[code])
            continue;
        const std::u16string typed = plat::GetKeyText(static_cast<uint8_t>(code));
        text += typed.substr(0, kMaxKeyText);
    }
    return !text.empty();
}

void cInputManager::OnActivate(bool active) {
    // The thread is paused while the application is inactive and unpaused when it becomes active.
    if (mouseThread_)
        mouseThread_->SetPaused(!active);
}
