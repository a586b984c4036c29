// A list control of one open hidden-object scene: its pending items, its hint groups and its open state, kept in
// step with the scene's record in the current profile. The base of the list kinds.
#pragma once

#include "sources/panels/cIspyItem.h"

#include <map>
#include <string>
#include <vector>

class cGameObject;
class cIspyPanel;
struct cIspyScene;

class cIspyControl {
public:
    cIspyControl(const std::string& name, cIspyPanel* panel);
    virtual ~cIspyControl();

    // Also the record's type key.
    virtual const char* GetTypeName();
    // Every item of the scene found.
    virtual bool IsComplete();
    virtual void Update(float dt);
    virtual void OnBegin() {}
    // False when an item with the same object is pending.
    virtual bool AddItem(const cIspyItem& item);
    virtual void SetFound(const cIspyItem& item);
    // Rebuilds the list from the record with the items of the bound location, by object name.
    virtual void Refresh(const std::map<std::string, cIspyItem>& items);
    virtual void Open();
    virtual void Close();
    virtual void HandleInput() {}
    virtual void FinishFlights() {}

    // The profile's record of this list, or null.
    cIspyScene* FindScene();
    // Pending items cleared, the record erased from the profile.
    void RemoveScene();
    // Debug completion: nothing pending, every entry found.
    void CompleteAll();
    // Takes the clicked pending item nearer than the best so far into it; true when one was taken.
    bool FindClickedItem(cIspyItem& best);
    // The closed list has finished its close and may be deleted; then its view is forgotten.
    bool IsCloseFinished();
    // Shows the hint at the first visible pending item, else at the first visible object of a hint group.
    bool FindHintTarget();
    // Removes the first pending item of the object.
    void RemovePending(const cGameObject* object);
    bool IsPending(const cGameObject* object) const;

    cIspyPanel* panel;
    cGameObject* view = nullptr;
    std::vector<cIspyItem> pendingItems;
    std::vector<std::vector<cGameObject*>> hintGroups;
    std::string name;
    bool closed = false;
    float pageSwitchDelay = 0.0f;
};
