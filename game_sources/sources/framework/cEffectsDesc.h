// The table of named particle effects read from "effects_desc": which particle description each one plays, how it
// is placed and how long it runs; Spawn starts one at a place on the screen.
#pragma once

#include "framework/cMatrix.h"
#include "resource_man/cResourceHandle.h"

#include <map>
#include <memory>
#include <string>

class XmlNode;
class cGameObject;
class cParticleEmitter;

struct EffectDesc {
    // A "particle" resource.
    cResourceHandle particles;
    // Its translation row is replaced by the spawn position.
    cMatrix transform;
    float length = 1.0f;
};

class cEffectsDesc {
public:
    // Reads "effects_desc" when it exists.
    explicit cEffectsDesc(cGameObject* owner);

    // Every "effect" child of the root, in order; a later one of the same name replaces an earlier one.
    void Read(const XmlNode& root);
    // A started emitter of the named effect at the position, owned by the caller; null for a name the table
    // lacks or an effect without a particle description.
    std::unique_ptr<cParticleEmitter> Spawn(const std::string& name, float x, float y, float z) const;

    cGameObject* owner;
    std::map<std::string, EffectDesc> effects;
};
