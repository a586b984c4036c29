// The dialogue manager: reading, starting a dialogue, the line walk on clicks and the closing walk.
#include "sources/framework/cDialogManager.h"

#include "framework/cFrameworkUtils.h"
#include "framework/cInputManager.h"
#include "framework/cLog.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cXmlResource.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameCamera.h"
#include "sources/framework/GameObjects.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"

#include <algorithm>

// Set by the constructor and cleared by the destructor only while it still points at that manager,
// so destroying an older manager does not undo a newer one's registration.
cDialogManager* dialogManager = nullptr;

namespace {

// The seconds after a line appears during which OnInput ignores clicks: ShowNextLine sets
// lineTimer to it and Update lowers it by dt, so at 60 frames a second about twelve frames pass
// before a click counts.
constexpr float kLineDelay = 0.2f;

// Model animation first, then object animation.
void PlayModelFirst(cGameObject* object, const std::string& clip) {
    object->modelAnimation.Play(clip);
    object->animation.Play(clip);
}

bool CurrentClipIs(const cGameObject* object, const std::string& clip) {
    return object->animation.HasCurrentClip(clip) || object->modelAnimation.GetCurrentName() == clip;
}

cGameObject* FindCloudText(cGameObject* window, bool anyDescendant) {
    if (cGameObject* text = window->node.FindByPath("cloud/text"))
        return text;
    return anyDescendant ? window->node.FindDescendant("text") : window->node.FindByPath("text");
}

} // namespace

// The dialogues are read before the global pointer is set. The manager is built with no parent and
// handed to the scene manager to be attached under the target later.
cDialogManager::cDialogManager(cGameObject* parent) : cGameForm("dialog_manager", nullptr) {
    ReadDialogues();
    dialogManager = this;
    cSceneManager* scene = cSceneManager::Instance();
    cGameObject* target = parent ? parent->node.FindByPath("rt/target") : nullptr;
    if (!target)
        target = scene->GetDefaultCamera();
    scene->AttachLater(this, target, cSharedPtr<cDelegate>());
}

cDialogManager::~cDialogManager() {
    if (dialogManager == this)
        dialogManager = nullptr;
}

// Both resources fill the same table, "strings" first; a missing one, or "strings" without its
// group, is logged and the table keeps whatever was read.
void cDialogManager::ReadDialogues() {
    cResourceHandle strings;
    strings.AssignByName("strings");
    if (!strings)
        KLOG(kLogError, "The dialogue texts \"strings\" are missing");
    else if (!ReadStringsDialogs(strings.GetAs<cXmlResource>()->GetDocument().GetRoot(), dialogs))
        KLOG(kLogError, "\"strings\" has no group \"dialogs\"");
    cResourceHandle file;
    file.AssignByName("dialogs");
    if (!file)
        KLOG(kLogError, "The dialogues \"dialogs\" are missing");
    else
        ReadDialogsFile(file.GetAs<cXmlResource>()->GetDocument().GetRoot(), dialogs);
}

std::string cDialogManager::WindowKey(const std::string& speaker) const {
    auto alias = aliases.find(speaker);
    return alias != aliases.end() ? alias->second : speaker;
}

// Does nothing for a key already in the map; otherwise the window is stored before its scene loads
// and stays inactive until ShowDialog shows it.
void cDialogManager::CreateWindow(const std::string& key) {
    if (windows.count(key))
        return;
    cGameForm* window = new cGameForm(key, this);
    windows[key] = window;
    cResourceHandle scene;
    scene.AssignScene("dialog_window_" + key);
    LoadFromSceneRoot(window, scene);
    window->properties.active = false;
    window->ApplyPendingModel();
}

// While inactive, only the request is kept for Show to replay. Otherwise the held inventory item
// is dropped, the lines are copied into the queue, and each distinct speaker's window opens once
// with "move_in".
void cDialogManager::ShowDialog(const std::string& group, const std::string& dialog) {
    if (!properties.active) {
        pendingGroup = group;
        pendingDialog = dialog;
        return;
    }
    if (gamePanel && gamePanel->inventoryPanel)
        gamePanel->inventoryPanel->ClearCursorItem();
    currentDialog = dialog;
    if (cMouseCursor::Exists())
        cMouseCursor::Instance()->SetCursor("cursor");
    const DialogList& lines = dialogs[group][dialog];
    queue.assign(lines.begin(), lines.end());
    dialogLength = int32_t(queue.size());
    if (dialogLength == 0)
        currentDialog.clear();
    for (const DialogLine& line : queue) {
        const std::string key = WindowKey(line.speaker);
        if (!windows.count(key))
            CreateWindow(key);
        cGameForm* window = windows[key];
        if (std::find(activeWindows.begin(), activeWindows.end(), window) != activeWindows.end())
            continue;
        activeWindows.push_back(window);
        if (cGameObject* text = FindCloudText(window, false))
            text->properties.SetProperty("text", WideToUtf8String(queue.front().text));
        window->Show();
        PlayModelFirst(window, "move_in");
    }
    // waiting makes Update hold until no opened window plays anything; advance then lets the first
    // line show without a click.
    waiting = true;
    advance = true;
}

bool cDialogManager::IsBusy() const {
    if (!queue.empty())
        return true;
    return std::any_of(activeWindows.begin(), activeWindows.end(),
                       [](const cGameForm* window) { return window->properties.active; });
}

void cDialogManager::Clear() {
    HideWindows();
    currentWindow = nullptr;
    queue.clear();
    currentDialog.clear();
    dialogLength = 0;
}

void cDialogManager::HideWindows() {
    for (cGameForm* window : activeWindows)
        window->properties.active = false;
    activeWindows.clear();
}

// The manager is placed at z = -1500 and its dialogue state is reset; a pending request runs after
// the reset so that the reset does not wipe the dialogue it starts.
void cDialogManager::Show() {
    cGameForm::Show();
    cMatrix world;
    world.InitTranslation({0.0f, 0.0f, -1500.0f});
    transform.SetWorldMatrix(world);
    advance = false;
    waiting = false;
    currentWindow = nullptr;
    currentDialog.clear();
    lineTimer = 0.0f;
    dialogLength = 0;
    if (!pendingGroup.empty() && !pendingDialog.empty()) {
        ShowDialog(pendingGroup, pendingDialog);
        pendingGroup.clear();
        pendingDialog.clear();
    }
}

// Emptying the queue and the windows makes IsBusy false, so a close-up's MayClose no longer waits
// on the dialogue.
void cDialogManager::Hide() {
    cGameForm::Hide();
    HideWindows();
    queue.clear();
}

// Never takes the input. A left press sets advance only once lineTimer has dropped below zero or
// is above kLineDelay.
bool cDialogManager::OnInput() {
    if (lineTimer >= 0.0f && lineTimer <= kLineDelay)
        return false;
    if (cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentDown(0))
        advance = true;
    return false;
}

void cDialogManager::ShowNextLine() {
    lineTimer = kLineDelay;
    advance = false;
    const DialogLine line = queue.front();
    queue.pop_front();
    cGameForm* window = windows[WindowKey(line.speaker)];
    if (!window) {
        // A window made for a speaker whose alias changed since the dialogue started.
        CreateWindow(WindowKey(line.speaker));
        window = windows[WindowKey(line.speaker)];
    }
    // Consecutive lines of one speaker keep its window started; a change of speaker plays
    // "dialogue_stop" on the old window and "dialogue_start" on the new one.
    if (window != currentWindow) {
        if (currentWindow)
            PlayModelFirst(currentWindow, "dialogue_stop");
        PlayModelFirst(window, "dialogue_start");
    }
    // The window's "anim" property holds the pose of its last line: going from "smile" to "angry"
    // plays "smile_hide" then "angry_show", while a repeated pose plays only its "_show" again.
    const std::string previous = window->properties.GetProperty("anim");
    if (!previous.empty() && previous != line.anim)
        PlayAnimation(window, previous + "_hide");
    PlayAnimation(window, line.anim + "_show");
    window->properties.SetProperty("anim", line.anim);
    currentWindow = window;
    if (cGameObject* text = FindCloudText(window, true))
        text->properties.SetProperty("text", WideToUtf8String(line.text));
}

// Update calls this each frame once the queue is empty and a click asked to go on. It returns
// early while a window still has to move: one showing "dialogue_start" gets "dialogue_stop" first,
// and any other without "move_out" gets "move_out". Only when none needs either are the windows
// hidden and the dialogue forgotten.
void cDialogManager::CloseDialog() {
    static const char* const kMoves[] = {"dialogue_stop", "dialogue_start", "move_out", "move_in"};
    bool done = true;
    for (cGameForm* window : activeWindows) {
        bool moving = false;
        for (const char* clip : kMoves)
            if (animation.IsPlaying(clip) || modelAnimation.IsPlaying(clip))
                moving = true;
        if (moving) {
            done = false;
        } else if (!CurrentClipIs(window, "move_out") && CurrentClipIs(window, "dialogue_start")) {
            PlayModelFirst(window, "dialogue_stop");
            done = false;
        } else if (!CurrentClipIs(window, "move_out")) {
            PlayModelFirst(window, "move_out");
            // done stays false only when the clip took, so a window without a "move_out" clip does
            // not hold the close forever.
            if (CurrentClipIs(window, "move_out"))
                done = false;
        }
    }
    if (!done)
        return;
    HideWindows();
    if (currentWindow)
        currentWindow->properties.active = false;
    currentWindow = nullptr;
    currentDialog.clear();
    dialogLength = 0;
}

// lineTimer falls every frame, even while waiting. After the windows settle, the first line shows
// at once (advance is still set), each click shows the next line, and the click after the last
// line starts CloseDialog.
int cDialogManager::Update(float dt) {
    lineTimer -= dt;
    cGameForm::Update(dt);
    if (waiting) {
        waiting = std::any_of(activeWindows.begin(), activeWindows.end(),
                              [](const cGameForm* window) { return PlaysAnything(window); });
        return 0;
    }
    if (!queue.empty()) {
        if (advance || !currentWindow)
            ShowNextLine();
    } else if (advance && IsBusy()) {
        CloseDialog();
    }
    return 0;
}
