// The location's popups.
#include "sources/framework/cLocationPopups.h"

#include "framework/cLog.h"
#include "resource_man/cResourceHandle.h"
#include "scene/data/cSceneResource.h"
#include "sources/framework/MinigameCreation.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cPopupForm.h"
#include "sources/framework/cPressKeyForm.h"
#include "sources/minigames/cMinigame.h"
#include "sources/minigames/cMinigameFactory.h"

namespace {

cGameForm* ShowIn(std::map<std::string, cGameForm*>& forms, const std::string& name) {
    auto found = forms.find(name);
    if (found == forms.end() || !found->second)
        return nullptr;
    found->second->Show();
    return found->second;
}

} // namespace

void cLocationPopups::AddComic(const std::string& name) {
    if (comics.count(name))
        return;
    cResourceHandle scene;
    scene.AssignScene(name);
    if (!scene) {
        KLOG(kLogWarning, "form scene is missing: %s", name.c_str());
        return;
    }
    comics[name] = new cPressKeyForm(name, owner);
}

void cLocationPopups::AddEffect(const std::string& name) {
    if (effects.count(name))
        return;
    cResourceHandle scene;
    scene.AssignScene(name);
    const cSceneNode* root = scene ? scene.GetAs<cSceneResource>()->GetRoot() : nullptr;
    if (!root) {
        KLOG(kLogWarning, "form scene is missing: %s", name.c_str());
        return;
    }
    auto* form = new cPopupForm(name, owner);
    form->LoadFromNode(*root);
    effects[name] = form;
}

cGameForm* cLocationPopups::ShowComic(const std::string& name) {
    return ShowIn(comics, name);
}

cGameForm* cLocationPopups::PlayEffect(const std::string& name) {
    return ShowIn(effects, name);
}

cMinigame* cLocationPopups::GetMinigame(const std::string& name) {
    auto found = minigames.find(name);
    if (found != minigames.end() && found->second)
        return found->second;
    cMinigame* minigame = dynamic_cast<cMinigame*>(CreateMinigameByName(name, cMinigameFactory::Instance(), owner));
    if (minigame)
        minigames[name] = minigame;
    return minigame;
}

bool cLocationPopups::IsShowing(const cGameForm* form) {
    return form && form->state >= cGameForm::kAppear && form->state <= cGameForm::kDisappear;
}
