// The hidden-object panel: open scenes, finds and the found-item effect.
#include "sources/panels/cIspyPanel.h"

#include "framework/cInputManager.h"
#include "framework/cLog.h"
#include "platform/Random.h"
#include "platform/window/KeyCodes.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cGameObject.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "scene/profiles/cProfileManager.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cIspyControl.h"
#include "sources/panels/cIspyListPanel.h"
#include "sources/panels/cIspyScene.h"

#include <algorithm>

cIspyPanel::cIspyPanel(cGamePanel* owner) : owner(owner) {
    // "text" is the only list type registered here, so BeginScene and RestoreScenes reject any
    // other type.
    factory.Register("text", &cIspyListPanelFactory::Create<cIspyListPanel>);
    Reset();
    // FoundItem draws one of these handles at random; all of them load the same sound.
    for (cResourceHandle& sound : findSounds)
        sound.AssignSound("i_spy_find");
    foundEffectScene.AssignScene("ispy_item_found");
}

// Besides the location, temporary effects and views that point at the deleted object are dropped,
// so no stale pointer is used or deleted later.
void cIspyPanel::OnObjectDeleted(cGameObject* object) {
    if (object == location) {
        // The items, hint groups and flights live in the location: they go with it; the records keep the finds.
        location = nullptr;
        for (cIspyControl* list : lists) {
            list->pendingItems.clear();
            list->hintGroups.clear();
            if (auto* textList = dynamic_cast<cIspyListPanel*>(list))
                textList->flights.clear();
        }
    }
    std::erase(tempObjects, object);
    std::erase_if(views, [&](const auto& entry) { return entry.second == object; });
}

cIspyPanel::~cIspyPanel() {
    // The lists are deleted before the views. The "text" view is skipped because it was found
    // under the owner, not created here.
    DeleteLists();
    for (auto& [viewName, view] : views)
        if (viewName != "text" && view)
            view->DeleteLater();
    views.clear();
    for (cResourceHandle& sound : findSounds)
        sound.Release();
    foundEffectScene.Release();
}

void cIspyPanel::DeleteLists() {
    for (cIspyControl* list : lists)
        delete list;
    lists.clear();
    currentList = nullptr;
}

// The list leaves `lists` and `currentList` before it is deleted, so neither holds a dangling
// pointer.
void cIspyPanel::DeleteList(cIspyControl* list) {
    std::erase(lists, list);
    if (currentList == list)
        currentList = nullptr;
    delete list;
}

void cIspyPanel::BeginScene(const std::string& type, const std::string& sceneName) {
    // `busy` is set only for the length of this call. An unknown type logs an error and leaves no
    // record.
    busy = true;
    cIspyControl* list = factory.CreateByName(type, sceneName, this);
    if (!list) {
        KLOG(kLogError, "Hidden-object scene '%s': unknown list type '%s'\n", sceneName.c_str(), type.c_str());
        busy = false;
        return;
    }
    if (currentGameProfile) {
        cIspyScene scene;
        scene.sceneName = sceneName;
        scene.listType = type;
        // The record goes in before the location is bound, so the list's Refresh and FindScene can
        // reach it.
        currentGameProfile->ispyScenes.push_back(scene);
    }
    lists.push_back(list);
    currentList = list;
    if (location)
        BindLocation(location);
    list->OnBegin();
    // The delay is set before Open, which hands it to the page switch.
    list->pageSwitchDelay = 0.7f;
    list->Open();
    busy = false;
    if (owner && owner->inventoryPanel)
        owner->inventoryPanel->ClearCursorItem();
    PlaySoundOnce("i_spy_begin");
    // Restarts the cellar tip countdown in Update.
    cellarTimer = 0.0f;
}

void cIspyPanel::EndScene(const std::string& sceneName) {
    busy = true;
    // The owner form's clicked object is cleared, so a click on an item does not linger after the
    // scene.
    if (currentLocationForm && currentLocationForm->sublocations && location) {
        cLocationForm* form = currentLocationForm->sublocations->FindOwnerForm(location);
        if (form && form->logic)
            form->logic->clickedObject = nullptr;
    }
    // A closed list stays in `lists` until Update sees its close finish and deletes it.
    for (cIspyControl* list : lists)
        if (list->name == sceneName) {
            list->RemoveScene();
            list->Close();
        }
    RemoveTempObjects();
    busy = false;
}

void cIspyPanel::BindLocation(cLocationForm* newLocation) {
    location = newLocation;
    if (lists.empty())
        return;
    std::map<std::string, cIspyItem> items;
    // Items are keyed by name. If two objects share a name, the later one in depth-first order
    // replaces the earlier.
    if (location)
        CollectItems(items, location);
    for (cIspyControl* list : lists)
        list->Refresh(items);
}

void cIspyPanel::CollectItems(std::map<std::string, cIspyItem>& items, cGameObject* root) {
    if (!root)
        return;
    for (cGameObject* child : root->node.children) {
        // Objects marked "manual" can be restored into a list but are never drawn by
        // PickRandomItems.
        if (child->properties.GetProperty("ispy") == "true" || child->properties.GetProperty("manual") == "true")
            items[child->name] = cIspyItem::Bind(location, child);
        CollectItems(items, child);
    }
}

void cIspyPanel::CollectCandidates(std::vector<cIspyItem>& items, std::vector<std::u16string>& texts,
                                   cGameObject* root) {
    if (!root)
        return;
    for (cGameObject* child : root->node.children) {
        // `texts` stays parallel to `items`, index for index.
        if (child->properties.GetProperty("ispy") == "true") {
            items.push_back(cIspyItem::Bind(location, child));
            texts.push_back(items.back().text);
        }
        CollectCandidates(items, texts, child);
    }
}

void cIspyPanel::Reset() {
    for (auto& [viewName, view] : views)
        if (viewName != "text" && view)
            view->DeleteLater();
    views.clear();
    DeleteLists();
    // The "text" view is looked up again under the owner; other views are loaded per scene in
    // LoadListView.
    views["text"] = owner ? owner->node.FindByPath("ispy_panel") : nullptr;
}

void cIspyPanel::RestoreScenes() {
    DeleteLists();
    if (currentGameProfile) {
        std::vector<cIspyScene>& scenes = currentGameProfile->ispyScenes;
        for (size_t i = 0; i < scenes.size();) {
            // A copy is taken, since the record may be erased below.
            const cIspyScene scene = scenes[i];
            LoadListView(scene.sceneName);
            cIspyControl* list = factory.CreateByName(scene.listType, scene.sceneName, this);
            if (!list) {
                // Nothing could show it: the record goes, with a line saying so.
                KLOG(kLogError, "Hidden-object scene '%s': unknown list type '%s', record dropped\n",
                     scene.sceneName.c_str(), scene.listType.c_str());
                // `i` is not advanced here, because the next record has moved into this index.
                scenes.erase(scenes.begin() + i);
                continue;
            }
            lists.push_back(list);
            if (scene.open) {
                list->pageSwitchDelay = 0.0f;
                // A restored list opens with no page-switch delay. A closed record leaves its list
                // closed.
                list->Open();
            }
            ++i;
        }
    }
    // As a new scene would be.
    currentList = lists.empty() ? nullptr : lists.back();
    BindLocation(location);
}

void cIspyPanel::LoadListView(const std::string& viewName) {
    // An empty name, or a view already loaded, loads nothing.
    if (viewName.empty() || views.count(viewName))
        return;
    cResourceHandle scene;
    scene.AssignScene(viewName);
    if (scene) {
        auto* view = new cGameObject(viewName, nullptr);
        LoadFromSceneRoot(view, scene);
        views[viewName] = view;
        // The view is attached under the owner later. The handle is released once the scene is
        // copied into the view.
        cSceneManager::Instance()->AttachLater(view, owner, cSharedPtr<cDelegate>());
    }
    scene.Release();
}

void cIspyPanel::RestoreLists() {
    for (cIspyControl* list : lists) {
        const cIspyScene* scene = list->FindScene();
        // Every list whose record is closed is reopened, and the location is rebound after each
        // one.
        if (scene && !scene->open) {
            list->Open();
            BindLocation(location);
        }
    }
}

void cIspyPanel::SelectList(const std::string& sceneName) {
    for (cIspyControl* list : lists)
        if (list->name == sceneName) {
            currentList = list;
            return;
        }
}

void cIspyPanel::PickUpItem(const cIspyItem& item) {
    if (!item.object)
        return;
    // Only the first list whose record names the object gets the find.
    for (cIspyControl* list : lists) {
        const cIspyScene* scene = list->FindScene();
        if (scene && scene->items.count(item.object->name)) {
            FoundItem(item, list);
            PlayFoundEffect(item.object->transform.worldMatrix.GetTranslation());
            return;
        }
    }
}

bool cIspyPanel::AddItem(const cIspyItem& item) {
    return currentList && currentList->AddItem(item);
}

void cIspyPanel::PickRandomItems(int count) {
    if (!currentList)
        return;
    std::vector<cIspyItem> items;
    std::vector<std::u16string> texts;
    CollectCandidates(items, texts, location);
    while (count > 0 && !items.empty()) {
        // One draw takes the drawn candidate and then every other candidate with the same text, so
        // a text's items are added together. The count drops once per text that gained an item.
        // Example: count 2 with A(Key), B(Cup), C(Key): drawing C tries C, then A, and count
        // becomes 1.
        size_t b = size_t(plat::Rand()) % items.size();
        const std::u16string drawn = texts[b];
        bool added = false;
        for (;;) {
            const cIspyItem& item = items[b];
            // Only active, fully opaque objects are added. Each tried candidate is removed whether
            // or not it was added, so the loop ends when the candidates run out.
            if (item.object && item.object->properties.active && item.object->transform.worldColour.a == 1.0f &&
                currentList->AddItem(item))
                added = true;
            items.erase(items.begin() + b);
            texts.erase(texts.begin() + b);
            auto next = std::find(texts.begin(), texts.end(), drawn);
            if (next == texts.end())
                break;
            b = size_t(next - texts.begin());
        }
        if (added)
            --count;
    }
}

void cIspyPanel::ResetItems() {
    std::vector<cIspyItem> items;
    std::vector<std::u16string> texts;
    CollectCandidates(items, texts, location);
    for (const cIspyItem& item : items)
        item.ResetVisuals();
}

void cIspyPanel::AddHintGroup(const std::vector<cGameObject*>& objects) {
    // Each list gets its own copy of the group.
    for (cIspyControl* list : lists)
        list->hintGroups.push_back(objects);
}

const std::string& cIspyPanel::GetCurrentListName() {
    // The name of the first list that reports complete is returned; otherwise defaultListName.
    for (cIspyControl* list : lists)
        if (list->IsComplete())
            return list->name;
    return defaultListName;
}

void cIspyPanel::HandleInput(cGameObject* hovered) {
    // `foundThisFrame` is cleared on every call, so it reports finds of this input pass only.
    foundThisFrame = false;
    if (lists.empty())
        return;
    cInputManager* input = cInputManager::Instance();
    // With cheat mode, F3 completes every list and skips click handling for this call.
    if (cProfileManager::Exists() && cProfileManager::Instance()->cheatMode &&
        input->GetRecord(cInputManager::kKeyboard).WentDown(plat::kKeyF3)) {
        for (cIspyControl* list : lists)
            list->CompleteAll();
        return;
    }
    for (cIspyControl* list : lists)
        list->HandleInput();
    if (!input->GetRecord(cInputManager::kMouse).WentDown(0))
        return;
    cIspyItem best;
    cIspyControl* bestList = nullptr;
    // Each list keeps `best` only if its own item is nearer, so `bestList` ends as the last list
    // that improved it.
    for (cIspyControl* list : lists)
        if (list->FindClickedItem(best))
            bestList = list;
    if (helpManager && helpManager->tipShown)
        return;
    if (!bestList || !best.object)
        return;
    // The find is dropped when a hovered object's z is not greater than the item's.
    if (hovered && !(hovered->transform.worldMatrix.m[3][2] > best.object->transform.worldMatrix.m[3][2]))
        return;
    FoundItem(best, bestList);
    PlayFoundEffect(best.object->transform.worldMatrix.GetTranslation());
    cellarTimer = 0.0f;
}

void cIspyPanel::FoundItem(const cIspyItem& item, cIspyControl* list) {
    // The index is taken modulo 3, matching the number of find sound handles.
    cResourceHandle& sound = findSounds[size_t(plat::Rand()) % 3];
    if (sound && cSoundPlayer::Exists())
        cSoundPlayer::Instance()->PlaySound(sound, false, 0.0f);
    // SetFound runs before RemovePending, so the list's flight starts from an item still in its
    // pending list.
    list->SetFound(item);
    list->RemovePending(item.object);
    foundThisFrame = true;
}

void cIspyPanel::PlayFoundEffect(const cVector3& position) {
    const cSceneNode* root = foundEffectScene ? foundEffectScene.GetAs<cSceneResource>()->GetRoot() : nullptr;
    if (!root || !location)
        return;
    cSceneManager* scene = cSceneManager::Instance();
    cGameObject* effect = scene->CreateFromNode(root, nullptr);
    if (!effect)
        return;
    scene->AttachLater(effect, location, cSharedPtr<cDelegate>());
    cMatrix place;
    // Each live effect sits 10 further along z. Example: with two effects alive, z is -870. The z
    // scale is 0.1.
    place.InitScaleTranslation({position.x, position.y, -850.0f - 10.0f * float(tempObjects.size())},
                               {1.0f, 1.0f, 0.1f});
    effect->transform.SetWorldMatrix(place);
    effect->properties.active = true;
    effect->modelAnimation.Play("ispy");
    effect->animation.Play("ispy");
    // The effect hangs in the location, so OnObjectDeleted drops it from `tempObjects` if the
    // location goes first.
    tempObjects.push_back(effect);
}

void cIspyPanel::Update(float dt) {
    // The timer counts only while above -0.5. Once the tip is shown, -1 stops it until BeginScene
    // or a click find sets it back to 0.
    if (!lists.empty() && location && location->name == "l1_1_ispy_cellar" && cellarTimer > -0.5f) {
        cellarTimer += dt;
        if (cellarTimer > kCellarTipDelay) {
            if (helpManager)
                helpManager->ShowTip(
                    "lt", "10", owner ? owner->node.FindByPath("panel_hint/button_parent/hint") : nullptr, nullptr);
            cellarTimer = -1.0f;
        }
    }
    // Effects are deleted once both their model and scene animations have stopped.
    std::erase_if(tempObjects, [](cGameObject* effect) {
        if (effect->modelAnimation.IsAnyPlaying() || effect->animation.IsAnyPlaying())
            return false;
        effect->DeleteLater();
        return true;
    });
    for (size_t i = 0; i < lists.size();) {
        cIspyControl* list = lists[i];
        list->Update(dt);
        // A deleted list leaves i in place, so the list that moved into its index is updated this
        // frame too.
        if (list->IsCloseFinished())
            DeleteList(list);
        else
            ++i;
    }
}

void cIspyPanel::RemoveTempObjects() {
    // Every effect is queued for deletion, whether or not its animations have finished.
    for (cGameObject* effect : tempObjects)
        effect->DeleteLater();
    tempObjects.clear();
}

bool cIspyPanel::FindHintTarget() {
    // The search stops at the first list that shows a hint.
    for (cIspyControl* list : lists)
        if (list->FindHintTarget())
            return true;
    return false;
}
