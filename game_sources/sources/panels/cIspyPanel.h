// The hidden-object part of the in-game panel: the stack of open hidden-object scenes (one list each), bound to
// the location on screen; it turns clicks on the location's items into finds, plays the find sounds and effect,
// and rebuilds the open scenes from the profile after a location change or a load.
#pragma once

#include "framework/cVector3.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cDeleteObserver.h"
#include "sources/panels/cIspyItem.h"
#include "sources/panels/cIspyListPanelFactory.h"

#include <map>
#include <string>
#include <vector>

class cGameObject;
class cGamePanel;
class cIspyControl;
class cLocationForm;

class cIspyPanel : public cDeleteObserver {
public:
    // Seconds without a find in the cellar before its tip is offered.
    static constexpr float kCellarTipDelay = 15.0f;

    explicit cIspyPanel(cGamePanel* owner);
    ~cIspyPanel() override;

    // The bound location, its items and effects, or a view deleted elsewhere: their pointers are dropped.
    void OnObjectDeleted(cGameObject* object) override;

    // "ispy" "enable": a new record and list of the type; an unregistered type makes neither.
    void BeginScene(const std::string& type, const std::string& sceneName);
    // Closes the scene's lists and forgets its record.
    void EndScene(const std::string& sceneName);
    void BindLocation(cLocationForm* location);
    void Reset();
    void RestoreScenes();
    void LoadListView(const std::string& viewName);
    void RestoreLists();
    void SelectList(const std::string& sceneName);
    void PickUpItem(const cIspyItem& item);
    void PickRandomItems(int count);
    void ResetItems();
    void AddHintGroup(const std::vector<cGameObject*>& objects);
    // "add_item": the current list takes the item (nothing without one).
    bool AddItem(const cIspyItem& item);
    void HandleInput(cGameObject* hovered);
    void FoundItem(const cIspyItem& item, cIspyControl* list);
    void PlayFoundEffect(const cVector3& position);
    void Update(float dt);
    const std::string& GetCurrentListName();
    void RemoveTempObjects();
    void CollectItems(std::map<std::string, cIspyItem>& items, cGameObject* root);
    void CollectCandidates(std::vector<cIspyItem>& items, std::vector<std::u16string>& texts, cGameObject* root);
    // Asks the lists in stack order for a hint target; true at the first that shows one.
    bool FindHintTarget();
    bool HasOpenScene() const { return !lists.empty(); }

    cGamePanel* owner;
    cIspyListPanelFactory factory;
    std::vector<cIspyControl*> lists;
    cResourceHandle findSounds[3];
    std::vector<cGameObject*> tempObjects;
    cResourceHandle foundEffectScene;
    // The list "add_item" and "random" fill; never dangles.
    cIspyControl* currentList = nullptr;
    cLocationForm* location = nullptr;
    std::map<std::string, cGameObject*> views;
    std::string defaultListName;
    bool foundThisFrame = false;
    bool busy = false;
    float cellarTimer = 0.0f;

private:
    void DeleteLists();
    void DeleteList(cIspyControl* list);
};
