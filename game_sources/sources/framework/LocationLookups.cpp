// The location module's object lookups by dotted path, the tooltip and dialogue helpers, and the inventory fly-in.
#include "sources/framework/LocationLookups.h"

#include "scene/core/cGameObject.h"
#include "sources/framework/LocationLinks.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cInventoryAdd.h"
#include "sources/scenario/ScriptValues.h"
#include "sources/scenario/cResolvedPath.h"

#include <algorithm>

cGameObject* ResolveObjectPathFrom(const std::string& path, cGameObject* object) {
    if (!object)
        return nullptr;
    cResolvedPath resolved;
    ResolveObjectPath(path, resolved, object->name);
    return resolved.object;
}

cGameObject* FindChildByDottedPath(const std::string& path, cGameObject* root) {
    if (!root)
        return nullptr;
    const size_t dot = path.find('.');
    cGameObject* child = root->node.FindChild(std::string_view(path).substr(0, dot));
    if (!child || dot == std::string::npos)
        return child;
    return FindChildByDottedPath(path.substr(dot + 1), child);
}

cLocationForm* GetObjectOwnerForm(cGameObject* object) {
    if (!currentLocationForm || !currentLocationForm->sublocations)
        return nullptr;
    return currentLocationForm->sublocations->FindOwnerForm(object);
}

void ClearTooltip() {
    if (cGameCursorManager* cursor = GameCursorManager())
        cursor->ClearTooltip();
}

bool ShowDialogIfIdle(const std::string& dialog, const std::string& speaker) {
    if (!dialogManager)
        return false;
    if (dialogManager->dialogLength == 1)
        dialogManager->Clear();
    if (dialogManager->IsBusy())
        return true;
    ClearTooltip();
    dialogManager->ShowDialog(speaker, dialog);
    return false;
}

void AddInventoryItemByName(cLocationForm* location, const std::string& itemName) {
    cInventoryAdd request(itemName, 1);
    FlyItemToInventory(location, request);
}

void FlyItemToInventory(cLocationForm* location, cInventoryAdd request) {
    request.startMatrix = cMatrix();
    request.hasStart = false;
    cGameObject* clicked = location && location->logic ? location->logic->clickedObject : nullptr;
    if (clicked) {
        request.startMatrix = clicked->transform.worldMatrix;
        const cBoundingBox& box = clicked->transform.localBox;
        // An empty box (no model) has no centre: the object's own origin serves.
        if (box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z) {
            request.startMatrix.m[3][0] += (box.min.x + box.max.x) / 2;
            request.startMatrix.m[3][1] += (box.min.y + box.max.y) / 2;
            request.startMatrix.m[3][2] += (box.min.z + box.max.z) / 2;
        }
        request.hasStart = true;
    }
    AddToInventory(request);
}

bool AddUniqueName(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) != list.end())
        return false;
    list.push_back(name);
    return true;
}

bool RemoveName(std::vector<std::string>& list, const std::string& name) {
    auto at = std::find(list.begin(), list.end(), name);
    if (at == list.end())
        return false;
    list.erase(at);
    return true;
}
