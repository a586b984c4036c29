// A location's lookups: scriptable objects registered, and found by name and dotted path.
#include "sources/framework/LocationLookups.h"

#include "framework/cLog.h"
#include "scene/core/cGameObject.h"
#include "sources/framework/cLocationForm.h"
#include "sources/scenario/ScriptValues.h"

#include <algorithm>

namespace {

void AddScriptable(cLocationForm* location, cGameObject* object) {
    auto& list = location->scriptableObjects;
    if (std::find(list.begin(), list.end(), object) == list.end())
        list.push_back(object);
}

cGameObject* FindChildByDottedPath(const std::string& path, cGameObject* root) {
    return FindObjectByPath(path, root);
}

} // namespace

void AddParentItem(const std::string& path, cLocationForm* location) {
    cGameObject* object = path.empty() ? location : FindObjectByDottedPath(location, path);
    if (!object) {
        KLOG(kLogInfo, "AddParentItem:: Object %s wasn't found", path.c_str());
        return;
    }
    for (cGameObject* child : object->node.children) {
        child->properties.SetProperty("scriptable", "true");
        AddScriptable(location, child);
    }
}

void CollectScriptableObjects(cLocationForm* location, cGameObject* root) {
    std::vector<cGameObject*> pending(root->node.children.rbegin(), root->node.children.rend());
    while (!pending.empty()) {
        cGameObject* object = pending.back();
        pending.pop_back();
        if (object->properties.GetProperty("scriptable") == "true")
            AddScriptable(location, object);
        pending.insert(pending.end(), object->node.children.rbegin(), object->node.children.rend());
    }
}

cGameObject* FindObjectByDottedPath(cLocationForm* location, const std::string& path) {
    if (!location)
        return nullptr;
    const size_t dot = path.find('.');
    const std::string first = path.substr(0, dot);
    for (cGameObject* object : location->scriptableObjects)
        if (object->name == first)
            return dot == std::string::npos ? object : FindChildByDottedPath(path.substr(dot + 1), object);
    return FindChildByDottedPath(path, location);
}

void FindObjectsByName(cLocationForm* location, const std::string& name, std::vector<cGameObject*>& out) {
    if (!location)
        return;
    if (name.find('.') != std::string::npos) {
        cResolvedPath path;
        ResolveObjectPath(name, path, location->name);
        if (path.object)
            out.push_back(path.object);
        return;
    }
    for (cGameObject* object : location->scriptableObjects)
        if (object->name == name)
            out.push_back(object);
}
