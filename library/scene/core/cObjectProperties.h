// An object's property map and its own and in-tree switches (enabled, and active: the "visible" property).
#pragma once

#include "framework/cPropertyMap.h"

#include <string>

class cGameObject;

class cObjectProperties {
public:
    explicit cObjectProperties(cGameObject* owner) : owner(owner) {}

    // Writes enabled (even when unchanged) and tells the owner; the in-tree flag follows at the next refresh.
    void SetEnabled(bool flag);
    // Sets the named property from text; a name without a property becomes a text property.
    void SetProperty(const std::string& name, const std::string& text);
    void SetPropertyWide(const std::string& name, const std::u16string& text);
    // The property's text; empty when the name has none.
    std::string GetProperty(const std::string& name) const;

    cGameObject* owner;
    cPropertyMap map;
    bool enabled = true;
    // The object's own "visible" switch: an inactive object is neither updated, offered input nor drawn.
    bool active = true;
    // Own switch and the parent's in-tree flag, as of the last refresh.
    bool visibleInTree = false;
    bool enabledInTree = false;
};
