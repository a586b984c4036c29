// The "ispy" command.
#include "sources/scenario/cIspy.h"

#include "framework/cFrameworkUtils.h"
#include "framework/cLog.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cIspyControl.h"
#include "sources/panels/cIspyItem.h"
#include "sources/panels/cIspyPanel.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cHintContext.h"
#include "sources/scenario/cHintStep.h"

#include <algorithm>
#include <map>

namespace {

// Null without a game panel; every caller checks for that.
cIspyPanel* Panel() {
    return gamePanel ? gamePanel->ispyPanel.get() : nullptr;
}

// The house button, or null with the level-2 line.
cGameObject* HouseButton(cLocationForm* location) {
    cGameObject* house = gamePanel ? gamePanel->houseButton : nullptr;
    if (!house)
        KLOG(kLogError, "Location '%s' error. Object '%s' not found", location ? location->name.c_str() : "",
             "gpanel.house");
    return house;
}

// Without a bound location no path resolves, so every object lookup fails.
cGameObject* Resolve(const std::string& path, cLocationForm* location) {
    return location ? ResolveObjectPathFrom(path, location) : nullptr;
}

// True while any hidden-object scene in the profile is open; false without a profile.
bool HasOpenScene() {
    return currentGameProfile &&
           std::any_of(currentGameProfile->ispyScenes.begin(), currentGameProfile->ispyScenes.end(),
                       [](const cIspyScene& scene) { return scene.open; });
}

} // namespace

// The minimum argument counts: "enable" reads a scene and a list view, the other listed actions
// one each. Actions not listed, such as add_item, add_hint, restore or reset, need none.
size_t cIspy::ArgumentsNeeded(const std::string& action) const {
    static const std::map<std::string, size_t> needed = {
        {"enable", 2}, {"select", 1}, {"random", 1}, {"pick_up", 1}, {"disable", 1}};
    auto found = needed.find(action);
    return found == needed.end() ? 0 : found->second;
}

// Runs after the base has appended and checked the item, so an invalid "enable" sets nothing. A
// later "enable" replaces the list view of an earlier one.
void cIspy::LoadItem(const XmlNode& element) {
    cItemListCommand::LoadItem(element);
    const cScriptItem& item = items.back();
    if (item.valid && item.name == "enable") {
        hasEnable = true;
        listViewName = item.Argument(1);
    }
}

void cIspy::OnAttach() {
    if (hasEnable)
        if (cIspyPanel* panel = Panel())
            panel->LoadListView(listViewName);
}

// Status is reset to 1 first. Only a "pick_up" with no open scene turns it into 2, which Update
// returns when there is no "disable" item.
void cIspy::Start() {
    status = 1;
    cLocationForm* location = BoundLocation();
    cIspyPanel* panel = Panel();
    // Without a panel no item runs and the status stays 1.
    if (!panel)
        return;
    for (const cScriptItem& item : items) {
        if (!item.valid)
            continue;
        const std::string& action = item.name;
        // The house button stays disabled while the scene is open; Update's "disable" path turns
        // it back on.
        if (action == "enable") {
            if (cGameObject* house = HouseButton(location))
                SetClickEnabled(house, false);
            panel->BeginScene(item.Argument(0), item.Argument(1));
            panel->BindLocation(location);
            panel->ResetItems();
        } else if (action == "add_item") {
            // No scene opened, or one of an unknown list type: the items have no list to go to.
            if (!panel->currentList)
                KLOG(kLogError, "Location '%s' error. Object '%s' not found", location ? location->name.c_str() : "",
                     "current list");
            // Each attribute value is an object path and the attribute names are ignored. Objects
            // are still resolved and logged when no list exists, but nothing is added.
            for (const auto& argument : item.arguments) {
                if (cGameObject* object = Resolve(argument.second, location)) {
                    if (panel->currentList)
                        panel->currentList->AddItem(cIspyItem::Bind(location, object));
                } else
                    KLOG(kLogInfo, "ispy add_item object not found %s", argument.second.c_str());
            }
            panel->BindLocation(location);
        } else if (action == "add_hint") {
            std::vector<cGameObject*> group;
            for (const auto& argument : item.arguments) {
                if (cGameObject* object = Resolve(argument.second, location))
                    group.push_back(object);
                else
                    KLOG(kLogInfo, "ispy add_item object not found %s", argument.second.c_str());
            }
            // An empty group would be a hint that points nowhere.
            if (!group.empty())
                panel->AddHintGroup(group);
        } else if (action == "select") {
            panel->SelectList(item.Argument(0));
        } else if (action == "restore") {
            panel->RestoreLists();
        } else if (action == "reset") {
            panel->ResetItems();
        } else if (action == "random") {
            panel->PickRandomItems(StringToInt(item.Argument(0)));
        } else if (action == "pick_up") {
            // With no open scene the pick is skipped and the status becomes 2; the later items
            // still run.
            if (!HasOpenScene()) {
                status = 2;
                continue;
            }
            if (cGameObject* object = Resolve(item.Argument(0), location))
                panel->PickUpItem(cIspyItem::Bind(location, object));
        }
    }
}

// Only the first valid "disable" item counts. Without one, each call returns the status Start
// left.
int32_t cIspy::Update() {
    auto disable = std::find_if(items.begin(), items.end(),
                                [](const cScriptItem& item) { return item.valid && item.name == "disable"; });
    if (disable == items.end())
        return status;
    // While the end effect plays below the threshold, it returns 0 and is asked again.
    if (gamePanel && gamePanel->IsEndEffectPlaying() && gamePanel->GetEndEffectProgress() < kEndEffectThreshold)
        return 0;
    cLocationForm* location = BoundLocation();
    if (cGameObject* house = HouseButton(location))
        SetClickEnabled(house, true);
    if (cIspyPanel* panel = Panel())
        panel->EndScene(disable->Argument(0));
    if (location)
        location->logic->clickedObject = nullptr;
    return 1;
}

const char* cIspy::GetTag() const {
    return "ispy";
}

// Without "enable", the children's steps go straight to the parent. With it, they nest under a
// kind-3 step built from the shared hint context, which the solver takes as a goal.
void cIspy::CollectHintSteps(cHintStep& parentStep) {
    if (!hasEnable) {
        cCommand::CollectHintSteps(parentStep);
        return;
    }
    cHintStep& step =
        parentStep.subSteps.emplace_back(3, hintContext.targetName, hintContext.position, hintContext.itemName);
    cCommand::CollectHintSteps(step);
}
