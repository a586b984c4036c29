// The hidden-object list base: pending items and the scene's record.
#include "sources/panels/cIspyControl.h"

#include "scene/core/cGameObject.h"
#include "sources/framework/cGameProfile.h"
#include "sources/panels/cEffectList.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cHintPanel.h"
#include "sources/panels/cIspyPanel.h"
#include "sources/panels/cIspyScene.h"

#include <algorithm>

cIspyControl::cIspyControl(const std::string& name, cIspyPanel* panel) : panel(panel), name(name) {
}

cIspyControl::~cIspyControl() = default;

const char* cIspyControl::GetTypeName() {
    return "ispy_control";
}

// The record is matched by GetTypeName() and this control's name. The pointer points into the
// profile's vector, so RemoveScene invalidates it.
cIspyScene* cIspyControl::FindScene() {
    if (!currentGameProfile)
        return nullptr;
    const std::string type = GetTypeName();
    for (cIspyScene& scene : currentGameProfile->ispyScenes)
        if (scene.listType == type && scene.sceneName == name)
            return &scene;
    return nullptr;
}

// A record whose item table is empty counts as complete once nothing is pending.
bool cIspyControl::IsComplete() {
    if (!pendingItems.empty())
        return false;
    const cIspyScene* scene = FindScene();
    if (!scene)
        return false;
    return std::all_of(scene->items.begin(), scene->items.end(), [](const auto& entry) { return entry.second; });
}

void cIspyControl::Update(float) {
}

bool cIspyControl::IsPending(const cGameObject* object) const {
    return std::any_of(pendingItems.begin(), pendingItems.end(),
                       [&](const cIspyItem& item) { return item.object == object; });
}

void cIspyControl::RemovePending(const cGameObject* object) {
    auto found = std::find_if(pendingItems.begin(), pendingItems.end(),
                              [&](const cIspyItem& item) { return item.object == object; });
    if (found != pendingItems.end())
        pendingItems.erase(found);
}

// Pending items are keyed by object pointer, so a second entry for the same object is refused with
// false.
bool cIspyControl::AddItem(const cIspyItem& item) {
    if (IsPending(item.object))
        return false;
    pendingItems.push_back(item);
    return true;
}

void cIspyControl::SetFound(const cIspyItem& item) {
    // The found flag is stored under the object's name; indexing inserts the name if the record
    // lacks it.
    if (cIspyScene* scene = FindScene(); scene && item.object)
        scene->items[item.object->name] = true;
}

void cIspyControl::Refresh(const std::map<std::string, cIspyItem>&) {
}

namespace {

void PlayOnView(cGameObject* view, const char* clip) {
    if (!view)
        return;
    view->modelAnimation.Play(clip);
    view->animation.Play(clip);
}

} // namespace

void cIspyControl::Open() {
    closed = false;
    if (cIspyScene* scene = FindScene())
        scene->open = true;
    PlayOnView(view, "ispy_open");
}

void cIspyControl::Close() {
    closed = true;
    if (cIspyScene* scene = FindScene())
        scene->open = false;
    PlayOnView(view, "ispy_close");
}

void cIspyControl::CompleteAll() {
    pendingItems.clear();
    if (cIspyScene* scene = FindScene())
        for (auto& entry : scene->items)
            entry.second = true;
}

void cIspyControl::RemoveScene() {
    pendingItems.clear();
    if (!currentGameProfile)
        return;
    const std::string type = GetTypeName();
    std::vector<cIspyScene>& scenes = currentGameProfile->ispyScenes;
    auto found = std::find_if(scenes.begin(), scenes.end(), [&](const cIspyScene& scene) {
        return scene.listType == type && scene.sceneName == name;
    });
    if (found != scenes.end())
        scenes.erase(found);
}

// best is both input and output. The first qualifying item is taken only when best starts empty;
// after that, a candidate needs a smaller world z. For example, with best at z 50, an item at z 30
// replaces it and one at 60 does not. Items marked "manual" are never taken.
bool cIspyControl::FindClickedItem(cIspyItem& best) {
    if (!view || !view->properties.active)
        return false;
    float bestDepth = best.object ? best.object->transform.worldMatrix.m[3][2] : 10000.0f;
    bool taken = false;
    for (const cIspyItem& item : pendingItems) {
        cGameObject* object = item.object;
        if (!object || object->properties.GetProperty("click_enable") != "true" || !IsSeen(object))
            continue;
        if (!object->transform.collision.IntersectRay(object->GetLocalPickRay()))
            continue;
        const float depth = object->transform.worldMatrix.m[3][2];
        if (best.object && !(depth < bestDepth))
            continue;
        if (object->properties.GetProperty("manual") == "true")
            continue;
        best = item;
        bestDepth = depth;
        taken = true;
    }
    return taken;
}

bool cIspyControl::IsCloseFinished() {
    if (!closed)
        return false;
    cGamePanel* gamePanelOwner = panel ? panel->owner : nullptr;
    if (gamePanelOwner) {
        if (gamePanelOwner->effectList &&
            (!gamePanelOwner->effectList->records.empty() || !gamePanelOwner->effectList->queued.empty()))
            return false;
        if (!gamePanelOwner->timedTracks.empty())
            return false;
    }
    // A matched record always has listType equal to a non-empty GetTypeName(). So while the
    // scene's record stays in the profile the close is unfinished, and RemoveScene lifts that.
    if (const cIspyScene* scene = FindScene(); scene && !scene->listType.empty())
        return false;
    if (view && (view->modelAnimation.IsPlaying("ispy_close") || view->animation.IsPlaying("ispy_close")))
        return false;
    // The view is released only once every wait above is over.
    view = nullptr;
    return true;
}

bool cIspyControl::FindHintTarget() {
    cGameObject* target = nullptr;
    // Pending items come first, then the hint groups in order; the first object IsSeen accepts is
    // used. The result is true even when there is no hint panel to show it.
    for (const cIspyItem& item : pendingItems)
        if (IsSeen(item.object)) {
            target = item.object;
            break;
        }
    for (size_t g = 0; !target && g < hintGroups.size(); ++g)
        for (cGameObject* object : hintGroups[g])
            if (IsSeen(object)) {
                target = object;
                break;
            }
    if (!target)
        return false;
    if (panel && panel->owner && panel->owner->hintPanel)
        panel->owner->hintPanel->ShowHintAt(2, target->transform.worldMatrix.GetTranslation());
    return true;
}
