// Finding a location's objects by name or dotted path, and registering its "scriptable" objects.
#pragma once

#include <string>
#include <vector>

class cGameObject;
class cLocationForm;

// Registers every direct child of the object at the path (the location itself for an empty path) as scriptable.
void AddParentItem(const std::string& path, cLocationForm* location);
// Registers, once each, every object below the root whose property "scriptable" is "true".
void CollectScriptableObjects(cLocationForm* location, cGameObject* root);
// The object a dotted path names in the location, starting from its scriptable objects; null when missing.
cGameObject* FindObjectByDottedPath(cLocationForm* location, const std::string& path);
// A dotted name: the one object it resolves to; a plain name: every scriptable object of exactly that name.
void FindObjectsByName(cLocationForm* location, const std::string& name, std::vector<cGameObject*>& out);
