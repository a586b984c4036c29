// The location module's object lookups by dotted path, the tooltip and dialogue helpers, and the inventory fly-in.
#include "sources/framework/LocationLookups.h"

#include "framework/cLog.h"
#include "resource_man/cTextManager.h"
#include "scene/core/cGameObject.h"
#include "scene/core/cSceneManager.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cEditBoxForm.h"
#include "scene/forms/cMessageBoxOk.h"
#include "scene/forms/cMessageBoxYesNo.h"
#include "sources/framework/LocationLinks.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationPopups.h"
#include "sources/framework/cPressKeyForm.h"
#include "sources/framework/cResourceForm.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cAimsPanel.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryAdd.h"
#include "sources/scenario/ScriptValues.h"
#include "sources/scenario/cResolvedPath.h"

#include <algorithm>
#include <string_view>

// Takes only direct children, not grandchildren. Each child is handed to the logic and marked
// scriptable on every call. The list's Add may decline a child it already holds.
void AddParentItem(const std::string& path, cLocationForm* location) {
    cGameObject* object = path.empty() ? location : FindObjectByDottedPath(location, path);
    if (!object) {
        KLOG(kLogInfo, "AddParentItem:: Object %s wasn't found", path.c_str());
        return;
    }
    for (cGameObject* child : object->node.children) {
        if (location->logic)
            location->logic->RegisterSceneObject(child);
        child->properties.SetProperty("scriptable", "true");
        location->scriptableObjects.Add(child);
    }
}

// Depth-first and recursive. The root itself is not tested, and the walk continues below objects
// that are not scriptable. The logic registers a child only when Add reports it new, so running
// the walk twice registers nothing twice.
void CollectScriptableObjects(cLocationForm* location, cGameObject* root) {
    for (cGameObject* child : root->node.children) {
        if (child->properties.GetProperty("scriptable") == "true" && location->scriptableObjects.Add(child) &&
            location->logic)
            location->logic->RegisterSceneObject(child);
        CollectScriptableObjects(location, child);
    }
}

// For "door.handle.knob", the first scriptable object named "door" is taken and "handle.knob" is
// walked below it. If no scriptable "door" exists, the whole path is walked from the location's
// direct children. With no dot, substr(0, npos) is the whole name.
cGameObject* FindObjectByDottedPath(cLocationForm* location, const std::string& path) {
    if (!location)
        return nullptr;
    const size_t dot = path.find('.');
    if (cGameObject* object = location->scriptableObjects.FirstNamed(std::string_view(path).substr(0, dot)))
        return dot == std::string::npos ? object : FindChildByDottedPath(path.substr(dot + 1), object);
    return FindChildByDottedPath(path, location);
}

// Results are appended; out is not cleared first. A plain name finds only objects in the
// scriptable list, while a dotted name goes through scope resolution and adds at most one object.
void FindObjectsByName(cLocationForm* location, const std::string& name, std::vector<cGameObject*>& out) {
    if (!location)
        return;
    if (name.find('.') != std::string::npos) {
        if (cGameObject* object = ResolveObjectPathFrom(name, location))
            out.push_back(object);
        return;
    }
    const std::vector<cGameObject*>& named = location->scriptableObjects.Named(name);
    out.insert(out.end(), named.begin(), named.end());
}

// The object's own name serves as the default scope for a path that names no scope of its own.
cGameObject* ResolveObjectPathFrom(const std::string& path, cGameObject* object) {
    if (!object)
        return nullptr;
    cResolvedPath resolved;
    ResolveObjectPath(path, resolved, object->name);
    // A location naming its own objects finds them while it is built but not open: a close-up's first script steps
    // run as its parent builds it, before the close-up is ever opened.
    if (!resolved.object && resolved.scope == object->name)
        if (auto* location = dynamic_cast<cLocationForm*>(object))
            resolved.object = FindObjectByDottedPath(location, resolved.name);
    return resolved.object;
}

// Resolves one segment per call. For "a.b.c" from root R, the walk finds R's child "a", then
// resolves "b.c" from it, and so on. A missing segment anywhere returns null.
cGameObject* FindChildByDottedPath(const std::string& path, cGameObject* root) {
    if (!root)
        return nullptr;
    const size_t dot = path.find('.');
    cGameObject* child = root->node.FindChild(std::string_view(path).substr(0, dot));
    if (!child || dot == std::string::npos)
        return child;
    return FindChildByDottedPath(path.substr(dot + 1), child);
}

// Returns null when there is no current location or the location has no sub-location list.
cLocationForm* GetObjectOwnerForm(cGameObject* object) {
    if (!currentLocationForm || !currentLocationForm->sublocations)
        return nullptr;
    return currentLocationForm->sublocations->FindOwnerForm(object);
}

void ClearTooltip() {
    if (cGameCursorManager* cursor = GameCursorManager())
        cursor->ClearTooltip();
}

// A running one-line dialogue is cleared so the new one can replace it. A longer running dialogue
// makes the call return true with nothing shown. The result is also false when there is no
// dialogue manager, so false does not prove that anything was shown. The tooltip is cleared first
// so it does not stay over the new text.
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

// The count is cast to int to match the %d format.
void LogInventoryChange(const std::string& item, int32_t count, const char* change, const char* by) {
    KLOG(kLogInfo, "Inventory: '%s' x%d %s by %s", item.c_str(), static_cast<int>(count), change, by);
}

void AddInventoryItemByName(cLocationForm* location, const std::string& itemName) {
    cInventoryAdd request(itemName, 1);
    FlyItemToInventory(location, request);
}

// The request is taken by value, and any start the caller set is dropped here. For a clicked
// object whose local box runs from (-1,0,0) to (3,2,0), the start is its world matrix with (1,1,0)
// added to the translation row. Without a logic or a clicked object, hasStart stays false.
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

namespace {

// The object's name prefixed by each ancestor's below the current location.
std::string CursorPath(const cGameObject* object) {
    // For "key" under "drawer" under "desk" in the current location, the path is
    // "desk.drawer.key". If the current location is not an ancestor, the walk runs up to the root
    // and includes every ancestor's name.
    std::string path = object->name;
    for (const cGameObject* at = object->GetParent(); at && at != currentLocationForm; at = at->GetParent())
        path = at->name + "." + path;
    return path;
}

} // namespace

// The profile keeps the path even when there is no cursor manager, so ShowGamePanel can put the
// object back on the cursor later. AddUniqueName keeps one copy of each path.
void AttachObjectToCursor(const std::string& path, cLocationForm* location) {
    cGameObject* object = ResolveObjectPathFrom(path, location);
    if (!object)
        return;
    if (currentGameProfile)
        AddUniqueName(currentGameProfile->cursorObjects, CursorPath(object));
    if (cGameCursorManager* cursor = GameCursorManager())
        cursor->Attach(object);
}

// The profile forgets the path even when there is no cursor manager. An empty path or an object
// that does not resolve leaves both the profile and the cursor unchanged.
void DetachObjectFromCursor(const std::string& path, cLocationForm* location) {
    if (path.empty())
        return;
    cGameObject* object = ResolveObjectPathFrom(path, location);
    if (!object)
        return;
    if (currentGameProfile)
        RemoveName(currentGameProfile->cursorObjects, CursorPath(object));
    if (cGameCursorManager* cursor = GameCursorManager())
        cursor->Detach(object);
}

// The text is looked up whether or not a panel exists.
void AddAimWithText(const std::string& goal) {
    const std::u16string text = cTextManager::Instance()->FindText("default", "aims", goal);
    // Without a panel the profile's goal record is all there is.
    AddAim(goal, gamePanel ? gamePanel->goals.get() : nullptr, text);
}

// Showing a panel that is already active and appearing or working does nothing to it, so repeated
// calls do not restart its appearance. Otherwise the cursor is emptied and refilled from the
// profile, leaving attached exactly the recorded paths that still resolve.
void ShowGamePanel(bool show) {
    if (show) {
        if (gamePanel && !(gamePanel->IsActive() &&
                           (gamePanel->state == cGameForm::kAppear || gamePanel->state == cGameForm::kWorking))) {
            cMatrix matrix = gamePanel->transform.worldMatrix;
            matrix.m[3][2] = -1000.0f;
            gamePanel->transform.SetWorldMatrix(matrix);
            gamePanel->Show();
            if (cGameCursorManager* cursor = GameCursorManager()) {
                // The attached list is copied so the loop does not walk a list that Detach may
                // change.
                const std::vector<cGameObject*> attached = cursor->attached;
                for (cGameObject* object : attached)
                    cursor->Detach(object);
            }
            if (currentGameProfile) {
                // The paths are copied because AttachObjectToCursor reads and updates this same
                // profile list.
                const std::vector<std::string> paths = currentGameProfile->cursorObjects;
                for (const std::string& path : paths)
                    AttachObjectToCursor(path, currentLocationForm);
            }
        }
    } else {
        // The range from kAppear to kDisappear covers the three states that IsDiaryOpen lists one
        // by one.
        if (cDiary* diary = cDiary::instance;
            diary && diary->state >= cGameForm::kAppear && diary->state <= cGameForm::kDisappear)
            diary->Hide();
        // A panel already disappearing is left alone so its hide is not started again.
        if (gamePanel && gamePanel->state != cGameForm::kDisappear)
            gamePanel->Hide();
    }
    // The record is written even without a panel, and on every call, including a show that changed
    // nothing.
    if (currentGameProfile && currentLocationForm)
        currentGameProfile->FindOrAddRecord(currentLocationForm->name).gamePanelShown = show;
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

// Also true when the modal stack is empty.
bool IsTopModalOrNone(const cGameObject* object) {
    const cGameObject* top = cSceneManager::Instance()->GetModalTop();
    return !top || top == object;
}

// Each of the three global boxes may be null, which counts as not shown.
bool IsOverlayWindowShown() {
    const auto active = [](const cGameObject* box) { return box && box->IsActive(); };
    return IsPanelOptionsWindowShown() || active(g_messageBoxOk) || active(g_messageBoxYesNo) || active(g_editBoxForm);
}

// The first true condition returns. A null location skips only the sub-location test, while the
// state test always uses the global current location.
bool IsLocationBlocked(const cLocationForm* location) {
    if (IsPanelOptionsWindowShown() || !currentLocationForm || currentLocationForm->GetState() != cGameForm::kWorking)
        return true;
    if (helpManager && helpManager->tipShown)
        return true;
    if (location && location->sublocations && location->sublocations->openSublocation)
        return true;
    return IsDiaryOpen();
}

// Looks only at the current location's own registered sub-location forms and its popups' comics
// and effects, not at forms deeper down.
bool IsReadingShownOverLocation() {
    if ((helpManager && helpManager->tipShown) || (dialogManager && dialogManager->IsBusy()))
        return true;
    const cLocationForm* top = currentLocationForm;
    if (!top)
        return false;
    if (top->sublocations)
        for (const cGameForm* form : top->sublocations->registeredForms)
            if (cLocationPopups::IsShowing(form))
                return true;
    if (top->popups) {
        for (const auto& [name, form] : top->popups->comics)
            if (cLocationPopups::IsShowing(form))
                return true;
        for (const auto& [name, form] : top->popups->effects)
            if (cLocationPopups::IsShowing(form))
                return true;
    }
    return false;
}

// The object must not be null. The property is overwritten on every descendant, including those
// set differently before.
void SetClickEnabledRecursive(cGameObject* object, bool enabled) {
    object->properties.SetProperty("click_enable", enabled ? "true" : "false");
    for (cGameObject* child : object->node.children)
        SetClickEnabledRecursive(child, enabled);
}

// A null object returns true. An active object under any inactive ancestor returns false.
bool IsVisibleInTree(const cGameObject* object) {
    for (; object; object = object->GetParent())
        if (!object->properties.active)
            return false;
    return true;
}
