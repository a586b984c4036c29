// The message boxes' creation and hiding. The boxes' buttons and answers need the button and edit controls; until
// those exist the boxes are plain modal forms built from their scenes, looping their "working" animation.
#include "scene/MessageBoxFunctions.h"

#include "framework/cFrameworkUtils.h"
#include "framework/cFunctionDelegate.h"
#include "resource_man/cTextManager.h"
#include "scene/cGameCamera.h"
#include "scene/cModalForm.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

#include <mutex>

// Each pointer is set by CreateMessageBoxForms and set back to null by ForgetBox when its box
// fires "on_delete". Every Show function goes through OpenBox, which returns early while the
// pointer is null.
cModalForm* g_messageBoxOk = nullptr;
cModalForm* g_messageBoxYesNo = nullptr;
cModalForm* g_editBoxForm = nullptr;

namespace {

// The boxes go with the scene tree when the scene manager ends; their pointers must not outlive them.
void ForgetBox(cGameObject* object) {
    // One handler serves all three boxes. It compares the deleted object with each pointer and
    // nulls only the one that matches.
    for (cModalForm** instance : {&g_messageBoxOk, &g_messageBoxYesNo, &g_editBoxForm})
        if (*instance == object)
            *instance = nullptr;
}

// The form is made with no parent. It gets its place only when CreateMessageBoxForms queues it
// under the default camera. A missing scene, or one without a root, still yields an empty form
// that loops "working" and carries the delete handler.
cModalForm* MakeBox(const char* formName, const char* sceneName) {
    auto* box = new cModalForm(formName, nullptr);
    cResourceHandle scene;
    // The scene handle is held only around LoadFromNode. It is released on the missing-scene path
    // as well as the loaded one.
    AssignSceneByName(scene, sceneName);
    if (scene)
        if (const cSceneNode* root = scene.GetAs<cSceneResource>()->GetRoot())
            box->LoadFromNode(*root);
    scene.Release();
    box->modelAnimation.PlayLooped("working", true);
    // Links the box to ForgetBox so its global pointer is cleared when the box is deleted.
    box->SetEventHandler("on_delete", MakeFunctionDelegate(ForgetBox));
    return box;
}

} // namespace

// Calling this again only builds the boxes whose pointer is null, for example one that ForgetBox
// cleared. Existing boxes are neither rebuilt nor attached a second time.
void CreateMessageBoxForms() {
    cSceneManager* scene = cSceneManager::Instance();
    struct Box {
        cModalForm** instance;
        const char* formName;
        const char* sceneName;
    } const boxes[] = {{&g_messageBoxOk, "Message Box ( Ok )", "mb_ok"},
                       {&g_messageBoxYesNo, "Message Box (Yes/No )", "mb_yn"},
                       {&g_editBoxForm, "Edit Box", "edit_box"}};
    for (const Box& box : boxes) {
        // A box that already exists is skipped.
        if (*box.instance)
            continue;
        *box.instance = MakeBox(box.formName, box.sceneName);
        // The lock is scoped to one loop pass. It covers only the queuing of this box, not its
        // building from the scene, and the global pointer is set before the lock is taken.
        std::lock_guard<plat::CriticalSection> lock(scene->sceneLock);
        // The attachment is deferred through AttachLater and passes an empty delegate.
        scene->AttachLater(*box.instance, scene->GetDefaultCamera(), cSharedPtr<cDelegate>());
    }
}

// Null boxes and inactive ones are skipped.
void HideOpenMessageBoxes() {
    for (cModalForm* box : {g_messageBoxOk, g_messageBoxYesNo, g_editBoxForm})
        if (box && box->IsActive())
            box->Hide();
}

namespace {

// Shared gate for every Show function. A false return means the caller sets no handlers and shows
// nothing, so a box that is appearing or working keeps its current texts and handlers.
bool OpenBox(cModalForm* box, const std::u16string& title, const std::u16string& message) {
    if (!box)
        return false;
    // Only the appear and working states refuse. Every other state lets the box be refilled and
    // shown again.
    const int32_t state = box->GetState();
    if (state == cGameForm::kAppear || state == cGameForm::kWorking)
        return false;
    // The UTF-16 title and message go, as UTF-8, into the "text" property of the descendants
    // "text_title" and "text_window". A descendant the scene lacks is silently skipped.
    for (const auto& [objectName, text] : {std::pair{"text_title", &title}, {"text_window", &message}})
        if (cGameObject* object = box->node.FindDescendant(objectName))
            object->properties.SetProperty("text", WideToUtf8String(*text));
    return true;
}

// The box is moved among its siblings before Show is called on it.
void ShowBox(cModalForm* box) {
    box->MoveAmongSiblings(false);
    box->Show();
}

} // namespace

// Passing an empty delegate replaces any "on_ok" handler left by an earlier ShowOkBoxWithHandler
// call.
void ShowOkBox(const std::u16string& title, const std::u16string& message) {
    ShowOkBoxWithHandler(title, message, cSharedPtr<cDelegate>());
}

void ShowOkBoxWithHandler(const std::u16string& title, const std::u16string& message,
                          const cSharedPtr<cDelegate>& onOk) {
    if (!OpenBox(g_messageBoxOk, title, message))
        return;
    // Handlers are set only after OpenBox succeeds. A refused call therefore leaves the previous
    // handler in place.
    g_messageBoxOk->SetEventHandler("on_ok", onOk);
    ShowBox(g_messageBoxOk);
}

// Both texts are looked up on each call and then passed through ShowOkBox. Because of that, the
// "on_ok" handler is cleared here too.
void ShowOkBoxByTextIds(const char* titleId, const char* messageId) {
    cTextManager* texts = cTextManager::Instance();
    ShowOkBox(texts->GetText(titleId), texts->GetText(messageId));
}

// Both handlers are overwritten on each successful call, null ones included.
void ShowYesNoBox(const std::u16string& title, const std::u16string& message, const cSharedPtr<cDelegate>& onYes,
                  const cSharedPtr<cDelegate>& onNo) {
    if (!OpenBox(g_messageBoxYesNo, title, message))
        return;
    g_messageBoxYesNo->SetEventHandler("on_yes", onYes);
    g_messageBoxYesNo->SetEventHandler("on_no", onNo);
    ShowBox(g_messageBoxYesNo);
}

void ShowEditBox(const std::u16string& title, const std::u16string& message, const std::string& initialText,
                 const cSharedPtr<cDelegate>& onAccept, const cSharedPtr<cDelegate>& onCancel,
                 const cSharedPtr<cDelegate>& onEdit) {
    // Same gate as the other boxes. A refused call leaves the previous initial text and all three
    // handlers unchanged.
    if (!OpenBox(g_editBoxForm, title, message))
        return;
    // Without an "edit_box" descendant the initial text is not set, but the handlers are still
    // assigned and the box is still shown.
    if (cGameObject* edit = g_editBoxForm->node.FindDescendant("edit_box"))
        edit->properties.SetProperty("text", initialText);
    g_editBoxForm->SetEventHandler("on_accept", onAccept);
    g_editBoxForm->SetEventHandler("on_cancel", onCancel);
    g_editBoxForm->SetEventHandler("on_edit", onEdit);
    ShowBox(g_editBoxForm);
}

// Returns an empty string when the box is missing or has no "edit_box" descendant.
std::string GetEditBoxText() {
    cGameObject* edit = g_editBoxForm ? g_editBoxForm->node.FindDescendant("edit_box") : nullptr;
    if (!edit)
        return std::string();
    // The text is trimmed as UTF-16 code units. Every unit up to U+0020 counts as blank, tabs,
    // newlines and other control characters included.
    std::u16string text = Utf8ToWideString(edit->properties.GetProperty("text"));
    size_t first = 0, last = text.size();
    // Example: " \tHi there\n" has 11 units. first stops at 2 on 'H', last drops from 11 to 10 on
    // '\n', and the result is substr(2, 8) = "Hi there".
    while (first < last && text[first] <= u' ')
        ++first;
    // The condition last > first keeps the two ends from crossing. An all-blank text therefore
    // becomes empty.
    while (last > first && text[last - 1] <= u' ')
        --last;
    // The trimmed text is converted back to UTF-8 for the caller.
    return WideToUtf8String(text.substr(first, last - first));
}
