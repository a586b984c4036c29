// The sub-location list: registration and lookups of a location's forms and the search for an object's location.
#include "sources/framework/cSublocationList.h"

#include "framework/cLog.h"
#include "resource_man/cResourceHandle.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cObjectFader.h"
#include "sources/framework/cPopupForm.h"

#include <algorithm>

namespace {

// Null when no location is current. Most lookups use the current location's list rather than this
// one.
cSublocationList* CurrentList() {
    return currentLocationForm ? currentLocationForm->sublocations.get() : nullptr;
}

// A linear search in which the first form of that name wins.
cGameForm* FindIn(const cSublocationList* list, const std::string& name) {
    if (!list)
        return nullptr;
    for (cGameForm* form : list->registeredForms)
        if (form->name == name)
            return form;
    return nullptr;
}

// The object itself counts as contained.
bool Contains(const cGameObject* ancestor, const cGameObject* object) {
    for (; object; object = object->GetParent())
        if (object == ancestor)
            return true;
    return false;
}

// The owner's next zero delay waits for the form.
void AwaitForm(cLocationForm* location, cGameForm* form) {
    // A location without a fader waits for nothing.
    if (!location->fader)
        return;
    location->fader->ClearWaits();
    location->fader->awaitedForm = form;
}

} // namespace

cSublocationList::cSublocationList(cLocationForm* owner) : owner(owner) {
}

cLocationForm* cSublocationList::GetOrCreate(const std::string& name) {
    for (cLocationForm* location : sublocationForms)
        if (location->name == name)
            return location;
    // The new location appends itself to this list while it is built.
    return cLocationForm::Create(name, owner);
}

void cSublocationList::Open(cLocationForm* location) {
    // The tooltip and the cursor are reset before the sub-location starts.
    ClearTooltip();
    cMouseCursor::Instance()->SetCursor("cursor");
    openSublocation = location;
    location->Start();
}

void cSublocationList::SaveSublocations() {
    for (cLocationForm* location : sublocationForms)
        location->SaveToProfile();
}

void cSublocationList::AddSublocation(cLocationForm* location) {
    // A location added twice is kept once.
    if (std::find(sublocationForms.begin(), sublocationForms.end(), location) == sublocationForms.end())
        sublocationForms.push_back(location);
}

cGameForm* cSublocationList::Find(const std::string& name) {
    return FindIn(CurrentList(), name);
}

cGameForm* cSublocationList::Show(const std::string& name) {
    cSublocationList* list = CurrentList();
    // When another location is current, the form is shown from that location's list, and this
    // owner's fader still waits for it.
    if (list && list != this) {
        cGameForm* form = list->Show(name);
        if (form)
            AwaitForm(owner, form);
        return form;
    }
    cGameForm* form = FindIn(list, name);
    // A form in any state other than kIdle or kClosed is returned without being shown again.
    if (!form || (form->state != cGameForm::kIdle && form->state != cGameForm::kClosed))
        return form;
    // The click that opened the form must not reach the location under it too.
    if (owner->logic)
        owner->logic->clickThisFrame = false;
    form->Show();
    AwaitForm(owner, form);
    return form;
}

void cSublocationList::Register(cGameForm* form) {
    cSublocationList* list = CurrentList();
    // The form goes to the current location's list, not to this one, and a second form of the same
    // name is ignored.
    if (!list || !form || FindIn(list, form->name))
        return;
    list->registeredForms.push_back(form);
}

void cSublocationList::RunForm(const std::string& name) {
    cSublocationList* list = CurrentList();
    // A name already registered is not loaded again.
    if (!list || FindIn(list, name))
        return;
    cResourceHandle scene;
    scene.AssignScene(name);
    const cSceneNode* root = scene ? scene.GetAs<cSceneResource>()->GetRoot() : nullptr;
    if (!root) {
        KLOG(kLogWarning, "form scene is missing: %s", name.c_str());
        return;
    }
    // The popup is parented to the current location and registered before its children are loaded
    // from the scene.
    auto* form = new cPopupForm(name, list->owner);
    list->registeredForms.push_back(form);
    form->LoadFromNode(*root);
}

void cSublocationList::Close(const std::string& name) {
    cGameForm* form = Find(name);
    // Only an active form that is not already disappearing is hidden.
    if (form && form->state != cGameForm::kDisappear && form->IsActive())
        form->Hide();
}

bool cSublocationList::IsFormModal(const std::string& name) {
    cGameForm* form = Find(name);
    if (!form)
        return false;
    // An appearing form counts as modal even when it is not on the modal stack.
    if (form->state == cGameForm::kAppear)
        return true;
    const auto& stack = cSceneManager::Instance()->modalStack;
    return std::find(stack.begin(), stack.end(), form) != stack.end();
}

bool cSublocationList::IsFormRunning(const std::string& name) const {
    // For a list other than the current one, only the modal test applies. Otherwise the range
    // kAppear to kDisappear relies on the order of those constants.
    if (this != CurrentList())
        return IsFormModal(name);
    cGameForm* form = Find(name);
    return form && form->state >= cGameForm::kAppear && form->state <= cGameForm::kDisappear;
}

cLocationForm* cSublocationList::FindOwnerForm(cGameObject* object) const {
    // Objects outside the owner's subtree have no location here.
    if (!object || !Contains(owner, object))
        return nullptr;
    // The nearest location form above the object: a sub-location that is still loading has not joined its
    // parent's list yet, and its objects belong to it all the same.
    for (cGameObject* at = object; at; at = at->GetParent())
        if (auto* location = dynamic_cast<cLocationForm*>(at))
            return location;
    return owner;
}

void cSublocationList::CloseDisappearingForms() {
    // Own forms come first, then the chain of open sub-locations is followed through each
    // openSublocation. A disappearing sub-location is made inactive rather than closed.
    for (cGameForm* form : registeredForms)
        if (form->state == cGameForm::kDisappear)
            form->SelectState(cGameForm::kClosed);
    for (cLocationForm* open = openSublocation; open; open = open->sublocations->openSublocation) {
        if (open->state == cGameForm::kDisappear)
            open->properties.active = false;
        for (cGameForm* form : open->sublocations->registeredForms)
            if (form->state == cGameForm::kDisappear)
                form->SelectState(cGameForm::kClosed);
    }
}

void cSublocationList::DetachSublocations() {
    // DetachSublocations and AttachSublocations work as a pair: the first takes the sub-locations
    // out of the tree, and the second puts them back under the owner.
    for (cLocationForm* location : sublocationForms)
        location->node.SetParent(nullptr, false);
}

void cSublocationList::AttachSublocations() {
    for (cLocationForm* location : sublocationForms)
        location->node.SetParent(owner, false);
}
