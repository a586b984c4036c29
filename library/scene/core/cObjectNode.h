// An object's place in the tree: its parent, its owned children in order, and the flag through which a walk over
// the children notices that the list changed under it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class cGameObject;

class cObjectNode {
public:
    explicit cObjectNode(cGameObject* owner) : owner(owner) {}
    cObjectNode(const cObjectNode&) = delete;
    cObjectNode& operator=(const cObjectNode&) = delete;

    // Leaves the current parent and joins the end of the new one's children (none: detached). With keepWorld the
    // object stays where it is in the world; without it the local matrix is kept.
    void SetParent(cGameObject* newParent, bool keepWorld);

    // Lookups compare whole names byte for byte and return the first match in child order, or null.
    cGameObject* FindChild(std::string_view name) const;
    // Depth first, pre-order.
    cGameObject* FindDescendant(std::string_view name) const;
    // Child names separated by "/"; each segment follows the first child of that name only.
    cGameObject* FindByPath(std::string_view path) const;
    // Direct children whose property text equals the value (a missing property reads as "").
    cGameObject* FindChildByProperty(const std::string& property, const std::string& value) const;
    void FindChildrenByProperty(std::vector<cGameObject*>& out, const std::string& property,
                                const std::string& value) const;
    // Children named prefix + start, prefix + (start + 1), ... up to the first missing number.
    void CollectNumberedChildren(std::vector<cGameObject*>& out, const std::string& prefix, int start) const;

    cGameObject* parent = nullptr;
    cGameObject* owner;
    // Owned.
    std::vector<cGameObject*> children;
    bool childrenUnchanged = true;
};
