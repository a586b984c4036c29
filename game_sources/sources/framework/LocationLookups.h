// Finding a location's objects by name or dotted path, and registering its "scriptable" objects.
#pragma once

#include <string>
#include <vector>

class cGameObject;
class cLocationForm;
struct cInventoryAdd;

// Registers every direct child of the object at the path (the location itself for an empty path) as scriptable.
void AddParentItem(const std::string& path, cLocationForm* location);
// Registers, once each, every object below the root whose property "scriptable" is "true".
void CollectScriptableObjects(cLocationForm* location, cGameObject* root);
// The object a dotted path names in the location, starting from its scriptable objects; null when missing.
cGameObject* FindObjectByDottedPath(cLocationForm* location, const std::string& path);
// A dotted name: the one object it resolves to; a plain name: every scriptable object of exactly that name.
void FindObjectsByName(cLocationForm* location, const std::string& name, std::vector<cGameObject*>& out);

// The object at the dotted path, resolved in the scope of the object's name (a location); null when missing.
cGameObject* ResolveObjectPathFrom(const std::string& path, cGameObject* object);
// The direct child named up to the first ".", and the rest of the path below it; null when missing.
cGameObject* FindChildByDottedPath(const std::string& path, cGameObject* root);
// The innermost location form holding the object, within the current location; null without one.
cLocationForm* GetObjectOwnerForm(cGameObject* object);
// Empties the game cursor's tooltip.
void ClearTooltip();
// Shows the dialogue for the speaker unless one of more than one line is running; true when one was running.
bool ShowDialogIfIdle(const std::string& dialog, const std::string& speaker);
// One of the item, without a start of its own.
void AddInventoryItemByName(cLocationForm* location, const std::string& itemName);
// The request flies in from the centre of the location's last clicked object, or shows at once without one.
void FlyItemToInventory(cLocationForm* location, cInventoryAdd request);
// One log line for each change of the inventory the story makes ("given", "taken"), with what made it: a record of
// what the player was given and what was taken, beside the profile that holds the result.
void LogInventoryChange(const std::string& item, int32_t count, const char* change, const char* by);
// Puts the object at the path on the game cursor and remembers its full path in the profile, once.
void AttachObjectToCursor(const std::string& path, cLocationForm* location);
// Takes it off again and forgets its path.
void DetachObjectFromCursor(const std::string& path, cLocationForm* location);
// Adds the goal with its text ("default" / "aims" / goal) to the panel's goal list.
void AddAimWithText(const std::string& goal);
// Shows the in-game panel (with the profile's cursor objects put back on the cursor) or hides it (and an open
// diary); the current location's record remembers which.
void ShowGamePanel(bool show);
// Appends the name unless present (false then); RemoveName drops its first copy (false when absent).
bool AddUniqueName(std::vector<std::string>& list, const std::string& name);
bool RemoveName(std::vector<std::string>& list, const std::string& name);

// The scene manager's modal stack is empty or has the object on top.
bool IsTopModalOrNone(const cGameObject* object);
// The object and every object above it are active.
bool IsVisibleInTree(const cGameObject* object);
// The panel's options window (or its child window) or a message box is shown: the scenario waits.
bool IsOverlayWindowShown();
// The location's scenario may not step: the options window is shown, the current location is not working, a help
// tip is shown, the location has a sub-location open or the diary is open.
bool IsLocationBlocked(const cLocationForm* location);
// Something the player reads lies over the current location: a tip, a line of the dialogue, or a form of the
// location (a popup, the morph counter, a comic page, an effect). No tooltip of the location is drawn over it.
bool IsReadingShownOverLocation();
// "click_enable" on the object and every descendant.
void SetClickEnabledRecursive(cGameObject* object, bool enabled);
