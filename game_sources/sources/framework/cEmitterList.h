// Hidden objects that keep scenes and emitters loaded: each built from a resource, made inactive and kept with
// the resource until the list goes.
#pragma once

#include "resource_man/cResourceHandle.h"

#include <memory>
#include <vector>

class cGameObject;

class cEmitterList {
public:
    cEmitterList();
    virtual ~cEmitterList();
    cEmitterList(const cEmitterList&) = delete;
    cEmitterList& operator=(const cEmitterList&) = delete;

    // An inactive object tree from the compiled scene's root; nothing for an empty handle.
    void Add(const cResourceHandle& scene);
    // An inactive "emitter" object bound to the emitter resource; nothing for an empty handle.
    void AddEmitter(const cResourceHandle& emitter);

    std::vector<std::unique_ptr<cGameObject>> objects;
    std::vector<cResourceHandle> resources;
};
