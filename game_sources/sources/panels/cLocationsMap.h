// The diary's map tab: the game world with the objects the scenario reveals, a name bubble over the location the
// mouse rests on, a highlight over every location where something is left to do, and the morphing-object counter.
#pragma once

#include "resource_man/cResourceHandle.h"
#include "sources/framework/cGameWindow.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class XmlNode;
class cHintGraph;

class cLocationsMap : public cGameWindow {
public:
    struct Record {
        cGameObject* object = nullptr;
        std::string objectName;
        std::string textId;
        float offset[3] = {0.0f, 0.0f, 0.0f};
    };

    cLocationsMap(const std::string& name, cGameObject* parent);
    ~cLocationsMap() override;

    bool OnInput() override;
    int Update(float dt) override;
    void Show() override;
    void Hide() override;

    void SaveState();
    void RestoreState();
    // The fills over the locations the current hint graph still has something to do in, and the counter.
    void RefreshFills();
    void ShowFills(const cHintGraph& graph);

    std::vector<std::pair<Record*, cGameObject*>> leavingBubbles;
    Record* currentRecord = nullptr;
    cGameObject* currentBubble = nullptr;
    cResourceHandle bubbleScene;
    std::vector<Record> records;
    std::map<std::string, cGameObject*> fills;

private:
    void LeaveCurrentBubble();
};

// The records of a "locations_map" document's root, objects looked up below the map (null map: none).
std::vector<cLocationsMap::Record> ReadLocationsMapRecords(const XmlNode& root, cGameObject* map);
// The keys of the fills to light: for each click or hidden-object edge with a text, the part after "location" of
// the nearest location vertex walking back along first in-edges (a cycle or a vertex with none: no key).
std::vector<std::string> FindFillKeys(const cHintGraph& graph);
