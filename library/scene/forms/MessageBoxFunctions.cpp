// The message boxes' creation, opening, hiding and sounds, and the helpers the three boxes share.
#include "scene/forms/MessageBoxFunctions.h"

#include "framework/cFrameworkUtils.h"
#include "framework/cFunctionDelegate.h"
#include "framework/cInputManager.h"
#include "framework/cNameRegistry.h"
#include "resource_man/cTextManager.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "scene/forms/cEditBoxForm.h"
#include "scene/forms/cMessageBoxOk.h"
#include "scene/forms/cMessageBoxYesNo.h"
#include "scene/objects/cGameCamera.h"

#include <mutex>

// Each global is set by CreateBox and cleared by ForgetBox when the tree deletes its box; every
// user below checks it for null first.
cMessageBoxOk* g_messageBoxOk = nullptr;
cMessageBoxYesNo* g_messageBoxYesNo = nullptr;
cEditBoxForm* g_editBoxForm = nullptr;

namespace {

// The boxes go with the scene tree when the scene manager ends; their pointers must not outlive them.
void ForgetBox(cGameObject* object) {
    // Bound as each box's on_delete handler: the deleted object is compared with all three
    // globals, each converted to the common base, so only the matching one is cleared.
    if (object == static_cast<cGameObject*>(g_messageBoxOk))
        g_messageBoxOk = nullptr;
    if (object == static_cast<cGameObject*>(g_messageBoxYesNo))
        g_messageBoxYesNo = nullptr;
    if (object == static_cast<cGameObject*>(g_editBoxForm))
        g_editBoxForm = nullptr;
}

// Takes the global by reference so the new box is stored there; a box already made is kept, so
// calling CreateMessageBoxForms again builds nothing.
template <class Box> void CreateBox(Box*& instance) {
    if (instance)
        return;
    instance = new Box();
    // The delete handler is bound before the box is queued for the tree, so its deletion there
    // cannot leave the global dangling.
    instance->SetEventHandler("on_delete", MakeFunctionDelegate(ForgetBox));
    cSceneManager* scene = cSceneManager::Instance();
    // AttachLater only queues the box under the default camera, with no completion delegate, and
    // does so under sceneLock; the box is not yet attached when this returns.
    std::lock_guard<plat::CriticalSection> lock(scene->sceneLock);
    scene->AttachLater(instance, scene->GetDefaultCamera(), cSharedPtr<cDelegate>());
}

// False for a missing box or one already appearing or working, so a second request cannot
// overwrite the texts and handlers of the box on screen.
bool CanOpen(const cGameForm* box) {
    return box && !IsMessageBoxAnswering(box);
}

// The text is stored as a UTF-8 property; a path that finds no object is skipped without notice.
void SetBoxText(cGameForm* box, const std::string& path, const std::u16string& text) {
    if (cGameObject* object = box->node.FindByPath(path))
        object->properties.SetProperty("text", WideToUtf8String(text));
}

// Reordered among its siblings (to the front, per the header) before Show plays its sound and
// selects the appear state.
void Present(cModalForm* box) {
    box->MoveAmongSiblings(false);
    box->Show();
}

// The pointer to member picks showSound or hideSound, so one loop serves both setters; missing
// boxes are skipped, and an empty name releases the handle instead of assigning.
void AssignBoxSounds(cResourceHandle cGameForm::*handle, const std::string& soundName) {
    for (cGameForm* box : {static_cast<cGameForm*>(g_messageBoxOk), static_cast<cGameForm*>(g_messageBoxYesNo),
                           static_cast<cGameForm*>(g_editBoxForm)})
        if (box) {
            if (soundName.empty())
                (box->*handle).Release();
            else
                (box->*handle).AssignSound(soundName);
        }
}

} // namespace

void CreateMessageBoxForms() {
    CreateBox(g_messageBoxOk);
    CreateBox(g_messageBoxYesNo);
    CreateBox(g_editBoxForm);
}

// Only active boxes are hidden: Hide on an inactive one would still play its hide sound and start
// the disappear phase.
void HideOpenMessageBoxes() {
    for (cModalForm* box : {static_cast<cModalForm*>(g_messageBoxOk), static_cast<cModalForm*>(g_messageBoxYesNo),
                            static_cast<cModalForm*>(g_editBoxForm)})
        if (box && box->IsActive())
            box->Hide();
}

void ShowOkBoxWithHandler(const std::u16string& title, const std::u16string& message,
                          const cSharedPtr<cDelegate>& onOk) {
    cMessageBoxOk* box = g_messageBoxOk;
    if (!CanOpen(box))
        return;
    SetBoxText(box, "window_profile_small/text_title", title);
    SetBoxText(box, "window_profile_small/text_window", message);
    // Bound on every opening, so an empty onOk clears the handler left by an earlier call.
    box->SetEventHandler("on_ok", onOk);
    Present(box);
}

void ShowOkBox(const std::u16string& title, const std::u16string& message) {
    ShowOkBoxWithHandler(title, message, cSharedPtr<cDelegate>());
}

// Both texts are looked up before the box is checked, even when it then cannot open.
void ShowOkBoxByTextIds(const char* titleId, const char* messageId) {
    const cTextManager* texts = cTextManager::Instance();
    ShowOkBox(texts->GetText(titleId), texts->GetText(messageId));
}

void ShowYesNoBox(const std::u16string& title, const std::u16string& message, const cSharedPtr<cDelegate>& onYes,
                  const cSharedPtr<cDelegate>& onNo) {
    cMessageBoxYesNo* box = g_messageBoxYesNo;
    if (!CanOpen(box))
        return;
    SetBoxText(box, "window_profile_small/text_title", title);
    SetBoxText(box, "window_profile_small/text_window", message);
    box->SetEventHandler("on_yes", onYes);
    box->SetEventHandler("on_no", onNo);
    Present(box);
}

void ShowEditBox(const std::u16string& title, const std::u16string& message, const std::string& initialText,
                 const cSharedPtr<cDelegate>& onAccept, const cSharedPtr<cDelegate>& onCancel,
                 const cSharedPtr<cDelegate>& onEdit) {
    cEditBoxForm* box = g_editBoxForm;
    if (!CanOpen(box))
        return;
    SetBoxText(box, "window_profile_small_q/text_title", title);
    SetBoxText(box, "window_profile_small_q/text_window", message);
    // The initial text goes straight into the edit control's property; this box's paths use the
    // "_q" window, unlike the other two boxes.
    if (cGameObject* edit = box->node.FindByPath("window_profile_small_q/edit_box"))
        edit->properties.SetProperty("text", initialText);
    box->SetEventHandler("on_accept", onAccept);
    box->SetEventHandler("on_cancel", onCancel);
    box->SetEventHandler("on_edit", onEdit);
    Present(box);
}

std::string GetEditBoxText() {
    std::string text;
    // Empty when the box was never made or has been deleted.
    if (g_editBoxForm)
        g_editBoxForm->GetText(text);
    return text;
}

// Each For variant ignores the object and hands it back unchanged, whatever the box did.
cGameObject* ShowOkBoxFor(cGameObject* object, const std::u16string& title, const std::u16string& message) {
    ShowOkBox(title, message);
    return object;
}

cGameObject* ShowOkBoxWithHandlerFor(cGameObject* object, const std::u16string& title, const std::u16string& message,
                                     const cSharedPtr<cDelegate>& onOk) {
    ShowOkBoxWithHandler(title, message, onOk);
    return object;
}

cGameObject* ShowYesNoBoxFor(cGameObject* object, const std::u16string& title, const std::u16string& message,
                             const cSharedPtr<cDelegate>& onYes, const cSharedPtr<cDelegate>& onNo) {
    ShowYesNoBox(title, message, onYes, onNo);
    return object;
}

cGameObject* ShowEditBoxFor(cGameObject* object, const std::u16string& title, const std::u16string& message,
                            const std::string& initialText, const cSharedPtr<cDelegate>& onAccept,
                            const cSharedPtr<cDelegate>& onCancel, const cSharedPtr<cDelegate>& onEdit) {
    ShowEditBox(title, message, initialText, onAccept, onCancel, onEdit);
    return object;
}

void SetMessageBoxShowSound(const std::string& soundName) {
    AssignBoxSounds(&cGameForm::showSound, soundName);
}

void SetMessageBoxHideSound(const std::string& soundName) {
    AssignBoxSounds(&cGameForm::hideSound, soundName);
}

// A missing scene or one with no root node leaves the box unbuilt, yet the looped working clip is
// still requested; the handle is released once the build is done.
void BuildMessageBox(cGameForm* box, const char* sceneName) {
    cResourceHandle scene;
    AssignSceneByName(scene, sceneName);
    if (scene)
        if (const cSceneNode* root = scene.GetAs<cSceneResource>()->GetRoot())
            box->LoadFromNode(*root);
    scene.Release();
    box->modelAnimation.PlayLooped("working", true);
}

// The event name is mapped to an id through the name registry; an unbound event or an empty
// handler is skipped.
void FireMessageBoxEvent(cGameObject* box, const std::string& event) {
    auto found = box->eventHandlers.find(cNameRegistry::Instance()->GetId(event));
    if (found == box->eventHandlers.end() || !found->second)
        return;
    // A copy: the handler may open the box again and bind another one.
    cSharedPtr<cDelegate> handler = found->second;
    handler->Invoke(nullptr);
}

// False without an input manager; true only on the frame where the previous value was 0 and the
// current is not, so a held key answers once.
bool MessageBoxKeyWentDown(int key, bool groups) {
    if (!cInputManager::Exists())
        return false;
    const cButtonStates& keys =
        cInputManager::Instance()->GetRecord(groups ? cInputManager::kKeyGroups : cInputManager::kKeyboard);
    // Key bytes hold 0x80 when pressed, the key groups 1: any value but 0 is pressed.
    return keys.current[key] != 0 && keys.previous[key] == 0;
}

// Every other state returns false.
bool IsMessageBoxAnswering(const cGameForm* box) {
    return box->state == cGameForm::kAppear || box->state == cGameForm::kWorking;
}
