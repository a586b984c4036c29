// Walks over the children of an object that both of its animation parts (the frame animation and the model
// animation) pass their requests down: Part names the children's member the request goes to.
#pragma once

#include "scene/core/cGameObject.h"

#include <algorithm>

template <auto Part, class Action> void ForChildren(const cGameObject* owner, Action action) {
    for (cGameObject* child : owner->node.children)
        action(child->*Part);
}

// Whether the test holds for the part of any active child.
template <auto Part, class Test> bool AnyActiveChild(const cGameObject* owner, Test test) {
    for (cGameObject* child : owner->node.children)
        if (child->properties.active && test(child->*Part))
            return true;
    return false;
}

// The largest of own and the value of each child's part.
template <auto Part, class Value> float LargestOverChildren(const cGameObject* owner, float own, Value value) {
    for (cGameObject* child : owner->node.children)
        own = std::max(own, value(child->*Part));
    return own;
}
