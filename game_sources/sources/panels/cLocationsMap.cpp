// The diary's map tab.
#include "sources/panels/cLocationsMap.h"

#include "framework/XmlNode.h"
#include "framework/cLog.h"
#include "resource_man/cTextManager.h"
#include "resource_man/cXmlResource.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "sources/framework/GameObjects.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cIspyItem.h"
#include "sources/scenario/cHintGraph.h"
#include "sources/scenario/cHintSolver.h"

#include <cstdio>
#include <set>

namespace {

// Up to three numbers; those missing, and all when the text starts with no number, are 0.
void ReadOffset(const std::string& text, float offset[3]) {
    // The output is zeroed before parsing, so missing numbers stay 0.
    offset[0] = offset[1] = offset[2] = 0.0f;
    float read[3] = {0.0f, 0.0f, 0.0f};
    // sscanf returns EOF, which is negative, for empty text, and then the loop copies nothing. For
    // "10 20", count is 2 and the offset becomes {10, 20, 0}.
    const int count = std::sscanf(text.c_str(), "%f %f %f", &read[0], &read[1], &read[2]);
    for (int i = 0; i < count && i < 3; ++i)
        offset[i] = read[i];
}

} // namespace

std::vector<cLocationsMap::Record> ReadLocationsMapRecords(const XmlNode& root, cGameObject* map) {
    std::vector<cLocationsMap::Record> records;
    // Every child becomes a record, even one without an "object" attribute; such a record simply
    // has a null object.
    for (const XmlNode* child = root.firstChild; child; child = child->next) {
        cLocationsMap::Record record;
        record.objectName = GetXmlAttribute(child, "object", "");
        record.textId = GetXmlAttribute(child, "text_id", "");
        ReadOffset(GetXmlAttribute(child, "offset", ""), record.offset);
        // A record with a null object is skipped by OnInput, so it never shows a bubble.
        record.object = map && !record.objectName.empty() ? map->node.FindDescendant(record.objectName) : nullptr;
        records.push_back(record);
    }
    return records;
}

std::vector<std::string> FindFillKeys(const cHintGraph& hints) {
    std::vector<std::string> keys;
    const cHintGraph::Graph& graph = hints.graph;
    for (const cHintGraph::Edge& edge : hints.edges) {
        // Edges whose action names no target, item or destination give no key.
        const cHintAction& action = graph[edge].action;
        if (action.target.empty() && action.item.empty() && action.destination.empty())
            continue;
        // Only kinds 3 and 9 light a fill; every other kind is skipped.
        if (action.kind != 3 && action.kind != 9)
            continue;
        auto vertex = boost::source(edge, graph);
        std::set<decltype(vertex)> passed;
        bool found = true;
        // The walk stops at the first vertex whose name contains "location", which may be the
        // edge's own source.
        while (graph[vertex].name.find("location") == std::string::npos) {
            // A vertex passed before closes a cycle of names without "location": no name.
            if (!passed.insert(vertex).second || boost::in_degree(vertex, graph) == 0) {
                found = false;
                break;
            }
            // Only the first in-edge is followed, so at a branch the other parents are never
            // looked at.
            vertex = boost::source(*boost::in_edges(vertex, graph).first, graph);
        }
        if (!found)
            continue;
        const std::string& name = graph[vertex].name;
        // The key is the text after the first "location", so a vertex named "location12" gives
        // "12". Two edges can give the same key; ShowFills then lights that fill twice, which
        // changes nothing.
        keys.push_back(name.substr(name.find("location") + std::string("location").size()));
    }
    return keys;
}

cLocationsMap::cLocationsMap(const std::string& name, cGameObject* parent) : cGameWindow(name, parent) {
    // The bubble scene stays assigned for the map's lifetime and is released in the destructor.
    bubbleScene.AssignScene("map_bubble");
    cResourceHandle scene;
    scene.AssignScene(name);
    // The window's own scene is needed only while its objects are built, so the handle is released
    // right after.
    LoadFromSceneRoot(this, scene);
    scene.Release();
    // Every child starts hidden. Children named "fill…" are keyed by the rest of the name, so
    // "fillcellar" becomes the key "cellar", which is what FindFillKeys must produce.
    for (cGameObject* child : node.children) {
        child->properties.active = false;
        if (child->name.rfind("fill", 0) == 0)
            fills[child->name.substr(4)] = child;
    }
    // The background is the only child that is shown again.
    if (cGameObject* background = node.FindChild("background"))
        background->properties.active = true;
    cResourceHandle xml;
    xml.AssignByName("locations_map");
    // Without a "locations_map" resource there are no records, and the map never shows bubbles.
    if (xml)
        records = ReadLocationsMapRecords(xml.GetAs<cXmlResource>()->GetDocument().GetRoot(), this);
    xml.Release();
}

cLocationsMap::~cLocationsMap() {
    bubbleScene.Release();
}

void cLocationsMap::SaveState() {
    if (currentGameProfile)
        currentGameProfile->SaveLocationObjects(name, "", this);
}

void cLocationsMap::RestoreState() {
    // Every child is reset the same way the constructor does it, so objects with no saved state
    // stay hidden after the profile restores the rest.
    for (cGameObject* child : node.children)
        child->properties.active = false;
    if (cGameObject* background = node.FindChild("background"))
        background->properties.active = true;
    if (!currentGameProfile)
        return;
    // When the profile has no record under the window's name, only the background is visible.
    if (cLocationRecord* record = currentGameProfile->FindRecord(name))
        currentGameProfile->RestoreLocationObjects(*record, "", this);
}

void cLocationsMap::ShowFills(const cHintGraph& graph) {
    // Each fill is first made fully opaque and hidden, so fills lit on an earlier show do not
    // linger.
    for (auto& [key, fill] : fills) {
        cColor colour = fill->transform.localColour;
        colour.a = 1.0f;
        fill->transform.SetLocalColour(colour);
        fill->properties.active = false;
    }
    for (const std::string& key : FindFillKeys(graph)) {
        auto found = fills.find(key);
        if (found != fills.end())
            found->second->properties.active = true;
    }
}

void cLocationsMap::RefreshFills() {
    // With no current location the graph stays empty and every fill stays hidden.
    cHintGraph graph;
    if (currentLocationForm) {
        cHintSolver solver(currentLocationForm);
        solver.BuildHintGraph(graph);
    }
    ShowFills(graph);
    if (cGameObject* morph = node.FindDescendant("morph")) {
        // The counter reads as digits, a space, the "morph_text_2" text, " 36 ", then the
        // "morph_text_4" text. With 5 found it reads "5 <text2> 36 <text4>". Each text is left out
        // when there is no text manager.
        const int32_t found = currentGameProfile ? currentGameProfile->morphingFound : 0;
        std::u16string text;
        // to_string yields ASCII digits only, so widening each char to char16_t is exact.
        for (char c : std::to_string(found))
            text += char16_t(c);
        text += u" ";
        if (cTextManager::Exists())
            text += cTextManager::Instance()->GetText("morph_text_2");
        text += u" 36 ";
        if (cTextManager::Exists())
            text += cTextManager::Instance()->GetText("morph_text_4");
        morph->properties.SetPropertyWide("text", text);
    }
}

void cLocationsMap::Show() {
    // The fills are refreshed before the window shows, so they match the scenario's state at that
    // moment.
    RefreshFills();
    cGameForm::Show();
}

void cLocationsMap::Hide() {
    cGameWindow::Hide();
}

void cLocationsMap::LeaveCurrentBubble() {
    if (!currentBubble)
        return;
    // The bubble is not deleted here: it waits in leavingBubbles until its disappear clip ends,
    // and then Update deletes it.
    PlayBoth(currentBubble, "disappear");
    leavingBubbles.emplace_back(currentRecord, currentBubble);
    currentBubble = nullptr;
    currentRecord = nullptr;
}

bool cLocationsMap::OnInput() {
    // The bubble's clips may sit on its parts rather than on its root: asked over the subtree.
    if (currentBubble && currentBubble->animation.HasCurrentClip("appear") &&
        !currentBubble->animation.IsPlaying("appear"))
        PlayBoth(currentBubble, "stay");
    // The first record whose object is seen and whose collision the pick ray hits wins.
    // currentRecord points into this vector, so records must not be resized while a bubble is up.
    for (Record& record : records) {
        cGameObject* object = record.object;
        if (!object || !IsSeen(object) || !object->transform.collision.IntersectRay(object->GetLocalPickRay()))
            continue;
        // When the mouse is still over the same record, the existing bubble is kept as it is.
        if (&record != currentRecord) {
            LeaveCurrentBubble();
            // Without a bubble scene the old bubble still leaves. currentRecord then stays null,
            // so the next input tries again.
            const cSceneNode* root = bubbleScene ? bubbleScene.GetAs<cSceneResource>()->GetRoot() : nullptr;
            cGameObject* bubble = root ? cSceneManager::Instance()->CreateFromNode(root, this) : nullptr;
            if (bubble) {
                cMatrix place = object->transform.worldMatrix;
                place.m[3][0] += record.offset[0];
                place.m[3][1] += record.offset[1];
                // The bubble goes to the object's world position plus the record's offset, with a
                // further 50 taken from z.
                place.m[3][2] += record.offset[2] - 50.0f;
                bubble->transform.SetWorldMatrix(place);
                PlayBoth(bubble, "appear");
                if (cGameObject* text = bubble->node.FindDescendant("text"))
                    text->properties.SetProperty("text_id", record.textId);
                currentBubble = bubble;
                currentRecord = &record;
            }
        }
        // The input is never consumed; the map only reacts to it.
        return false;
    }
    // Away from every location, the bubble leaves only once none of its clips is playing.
    if (currentBubble && !PlaysAnything(currentBubble))
        LeaveCurrentBubble();
    return false;
}

int cLocationsMap::Update(float dt) {
    // A leaving bubble is deleted in the first update after all of its clips have stopped.
    std::erase_if(leavingBubbles, [](const std::pair<Record*, cGameObject*>& leaving) {
        if (PlaysAnything(leaving.second))
            return false;
        leaving.second->DeleteLater();
        return true;
    });
    return cGameForm::Update(dt);
}
