// The message boxes' creation and hiding. The boxes' buttons and answers need the button and edit controls; until
// those exist the boxes are plain modal forms built from their scenes, looping their "working" animation.
#include "scene/MessageBoxFunctions.h"

#include "framework/cFunctionDelegate.h"
#include "scene/cGameCamera.h"
#include "scene/cModalForm.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

#include <mutex>

cModalForm* g_messageBoxOk = nullptr;
cModalForm* g_messageBoxYesNo = nullptr;
cModalForm* g_editBoxForm = nullptr;

namespace {

// The boxes go with the scene tree when the scene manager ends; their pointers must not outlive them.
void ForgetBox(cGameObject* object) {
    for (cModalForm** instance : {&g_messageBoxOk, &g_messageBoxYesNo, &g_editBoxForm})
        if (*instance == object)
            *instance = nullptr;
}

cModalForm* MakeBox(const char* formName, const char* sceneName) {
    auto* box = new cModalForm(formName, nullptr);
    cResourceHandle scene;
    AssignSceneByName(scene, sceneName);
    if (scene)
        if (const cSceneNode* root = scene.GetAs<cSceneResource>()->GetRoot())
            box->LoadFromNode(*root);
    scene.Release();
    box->modelAnimation.PlayLooped("working", true);
    box->SetEventHandler("on_delete", MakeFunctionDelegate(ForgetBox));
    return box;
}

} // namespace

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
        if (*box.instance)
            continue;
        *box.instance = MakeBox(box.formName, box.sceneName);
        std::lock_guard<plat::CriticalSection> lock(scene->sceneLock);
        scene->AttachLater(*box.instance, scene->GetDefaultCamera(), cSharedPtr<cDelegate>());
    }
}

void HideOpenMessageBoxes() {
    for (cModalForm* box : {g_messageBoxOk, g_messageBoxYesNo, g_editBoxForm})
        if (box && box->IsActive())
            box->Hide();
}
