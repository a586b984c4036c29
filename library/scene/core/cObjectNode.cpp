// Tree placement and child lookups.
#include "scene/core/cObjectNode.h"

#include "framework/cContainerUtils.h"
#include "framework/cFrameworkUtils.h"
#include "scene/core/cGameObject.h"

#include <algorithm>
#include <limits>
#include <vector>

void cObjectNode::SetParent(cGameObject* newParent, bool keepWorld) {
    // Setting the same parent again does nothing: the matrices and flags are left untouched.
    if (newParent == parent)
        return;
    cObjectTransform& transform = owner->transform;
    cMatrix world;
    // The world matrix is captured before the detach, because detaching clears transform.parent.
    if (keepWorld)
        world = transform.worldMatrix;
    if (parent) {
        std::vector<cGameObject*>& siblings = parent->node.children;
        auto found = std::find(siblings.begin(), siblings.end(), owner);
        // The transform link is cleared only when the owner was actually in the old parent's list.
        if (found != siblings.end()) {
            siblings.erase(found);
            // Clearing this flag tells any walk over the children that is in progress that the
            // list changed under it.
            parent->node.childrenUnchanged = false;
            transform.parent = nullptr;
        }
    }
    parent = newParent;
    if (parent) {
        parent->node.childrenUnchanged = false;
        // PushBackUnique keeps the owner from appearing twice in the new parent's list.
        PushBackUnique(parent->node.children, owner);
        transform.parent = &parent->transform;
    }
    if (keepWorld)
        transform.SetWorldMatrix(world);
    // Without keepWorld the local matrix is kept, so the object moves with its new parent at the
    // next refresh.
    transform.localMatrixChanged = true;
}

cGameObject* cObjectNode::FindChild(std::string_view name) const {
    for (cGameObject* child : children)
        if (child->name == name)
            return child;
    return nullptr;
}

cGameObject* cObjectNode::FindDescendant(std::string_view name) const {
    // An explicit stack keeps deep trees off the call stack; children go on in reverse so the first is taken first.
    std::vector<cGameObject*> pending(children.rbegin(), children.rend());
    while (!pending.empty()) {
        cGameObject* object = pending.back();
        pending.pop_back();
        if (object->name == name)
            return object;
        const std::vector<cGameObject*>& below = object->node.children;
        // Children are pushed in reverse, so the first child is popped next and the order stays
        // pre-order.
        pending.insert(pending.end(), below.rbegin(), below.rend());
    }
    return nullptr;
}

cGameObject* cObjectNode::FindByPath(std::string_view path) const {
    const cObjectNode* current = this;
    for (;;) {
        // For "a/b", the slash is at 1 and "a" is looked up; the path then becomes "b", has no
        // slash, and that child is returned. A trailing "/" leaves an empty segment, which matches
        // only a child with an empty name.
        const size_t slash = path.find('/');
        cGameObject* child = current->FindChild(path.substr(0, slash));
        if (!child || slash == std::string_view::npos)
            return child;
        path.remove_prefix(slash + 1);
        current = &child->node;
    }
}

cGameObject* cObjectNode::FindChildByProperty(const std::string& property, const std::string& value) const {
    for (cGameObject* child : children)
        if (child->properties.GetProperty(property) == value)
            return child;
    return nullptr;
}

void cObjectNode::FindChildrenByProperty(std::vector<cGameObject*>& out, const std::string& property,
                                         const std::string& value) const {
    for (cGameObject* child : children)
        if (child->properties.GetProperty(property) == value)
            out.push_back(child);
}

void cObjectNode::CollectNumberedChildren(std::vector<cGameObject*>& out, const std::string& prefix, int start) const {
    for (int n = start;; ++n) {
        // Numbers are appended without padding, so "item" with start 1 looks for "item1", "item2",
        // and so on.
        cGameObject* child = FindChild(prefix + IntToString(n));
        if (!child)
            return;
        out.push_back(child);
        // The walk stops at the int maximum so the increment cannot overflow.
        if (n == std::numeric_limits<int>::max())
            return;
    }
}
