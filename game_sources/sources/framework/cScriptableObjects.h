// A location's "scriptable" objects, once each in order of registration, with an index by name: the scripts look
// objects up by name for every click command of the current state each frame (the cursor's hint steps), and a
// location holds hundreds of them.
#pragma once

#include "scene/core/cDeleteObserver.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class cGameObject;

class cScriptableObjects : public cDeleteObserver {
public:
    cScriptableObjects() = default;
    ~cScriptableObjects() override;

    // Appends the object unless it is registered already (false then).
    bool Add(cGameObject* object);
    // The registered objects of exactly that name, in order of registration; empty when none.
    const std::vector<cGameObject*>& Named(std::string_view name);
    // The first registered object of that name, or null.
    cGameObject* FirstNamed(std::string_view name);
    // The index built afresh from the objects' present names.
    void Reindex();
    // A deleted object leaves the list and the index.
    void OnObjectDeleted(cGameObject* object) override;

    const std::vector<cGameObject*>& All() const { return objects_; }
    size_t size() const { return objects_.size(); }
    bool empty() const { return objects_.empty(); }
    std::vector<cGameObject*>::const_iterator begin() const { return objects_.begin(); }
    std::vector<cGameObject*>::const_iterator end() const { return objects_.end(); }

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using Index = std::unordered_map<std::string, std::vector<cGameObject*>, NameHash, std::equal_to<>>;

    // The index entry of that name when every object in it still bears the name, else null.
    const std::vector<cGameObject*>* Lookup(std::string_view name) const;

    std::vector<cGameObject*> objects_;
    std::unordered_set<const cGameObject*> members_;
    Index byName_;
};
