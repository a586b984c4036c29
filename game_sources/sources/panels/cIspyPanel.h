// The hidden-object part of the in-game panel. Here: the calls the panel, the location and the scenario make of it.
#pragma once

#include "sources/panels/cIspyControl.h"
#include "sources/panels/cIspyItem.h"

#include <memory>
#include <string>
#include <vector>

class cGameObject;
class cGamePanel;
class cLocationForm;

class cIspyPanel {
public:
    explicit cIspyPanel(cGamePanel* owner) : owner(owner) {}

    void Update(float) {}
    // The location's input step with the hovered object (or null); nothing is found without a list.
    void HandleInput(cGameObject*) { foundThisFrame = false; }
    void Reset() {}
    void BindLocation(cLocationForm* location) { boundLocation = location; }
    void RestoreScenes() {}
    void RemoveTempObjects() {}

    // Opens the scene with a new list of that type; the profile keeps it open until EndScene.
    void BeginScene(const std::string& listType, const std::string& sceneName);
    void EndScene(const std::string& sceneName);
    void LoadListView(const std::string& name) { loadedViews.push_back(name); }
    void ResetItems() { list.items.clear(); }
    void AddHintGroup(const std::vector<cGameObject*>& group) { hintGroups.push_back(group); }
    void SelectList(const std::string& sceneName) { selectedList = sceneName; }
    void RestoreLists() {}
    void PickRandomItems(int count) { randomCount = count; }
    void PickUpItem(std::unique_ptr<cIspyItem> item) { pickedUp.push_back(std::move(item)); }
    // The first complete list's scene name; empty when none is complete.
    std::string GetCurrentListName() const { return completeList; }
    // The list of the scene open now.
    cIspyControl* CurrentList() { return &list; }

    cGamePanel* owner;
    // An item of the list was found in this frame's input.
    bool foundThisFrame = false;
    cLocationForm* boundLocation = nullptr;
    cIspyControl list;
    std::vector<std::string> loadedViews;
    std::vector<std::vector<cGameObject*>> hintGroups;
    std::string selectedList;
    int randomCount = 0;
    std::vector<std::unique_ptr<cIspyItem>> pickedUp;
    std::string completeList;
};
