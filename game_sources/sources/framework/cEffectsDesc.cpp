// Reading "effects_desc" and spawning its effects.
#include "sources/framework/cEffectsDesc.h"

#include "framework/MathUtils.h"
#include "framework/XmlNode.h"
#include "framework/cLog.h"
#include "particles/cParticleEmitter.h"
#include "particles/cResourceParticle.h"
#include "resource_man/cXmlResource.h"

#include <cstdlib>

// A missing "effects_desc" leaves the table empty, so every Spawn returns null.
cEffectsDesc::cEffectsDesc(cGameObject* owner) : owner(owner) {
    cResourceHandle file;
    file.AssignByName("effects_desc");
    if (file)
        Read(file.GetAs<cXmlResource>()->GetDocument().GetRoot());
}

void cEffectsDesc::Read(const XmlNode& root) {
    for (const XmlNode* child = root.firstChild; child; child = child->next) {
        if (child->name != "effect")
            continue;
        const std::string name = GetXmlAttribute(child, "name", "");
        // operator[] reuses an entry of the same name, so each field below is reset rather than
        // kept from the earlier effect.
        EffectDesc& effect = effects[name];
        const XmlNode* particles = child->FindAttribute("particles");
        if (particles)
            effect.particles.AssignParticle(GetXmlAttribute(child, "particles", ""));
        else
            effect.particles.Release();
        const XmlNode* length = child->FindAttribute("length");
        // Without a "length" attribute the length is 1; atof gives 0 for text that is not a
        // number.
        effect.length = length ? float(std::atof(GetXmlAttribute(child, "length", "").c_str())) : 1.0f;
        effect.transform = cMatrix();
        if (child->FindAttribute("matrix")) {
            const std::string text = GetXmlAttribute(child, "matrix", "");
            // The numbers missing from a short list keep the identity's values.
            if (ParseMatrix12(text.c_str(), effect.transform) < 12)
                KLOG(kLogWarning, "Effect \"%s\": its matrix has fewer than twelve numbers", name.c_str());
        }
    }
}

std::unique_ptr<cParticleEmitter> cEffectsDesc::Spawn(const std::string& name, float x, float y, float z) const {
    auto found = effects.find(name);
    // Both cases give null: an unknown name, or an effect whose "particles" attribute was absent
    // or named nothing loadable.
    if (found == effects.end() || !found->second.particles)
        return nullptr;
    const EffectDesc& effect = found->second;
    auto emitter = std::make_unique<cParticleEmitter>(&effect.particles.GetAs<cResourceParticle>()->GetDesc());
    // Example: an effect whose matrix scales by 2, spawned at (100, 50, 0), keeps the scale and
    // gets (100, 50, 0) in row 3 as its translation.
    cMatrix placement = effect.transform;
    placement.m[3][0] = x;
    placement.m[3][1] = y;
    placement.m[3][2] = z;
    emitter->SetTransform(placement);
    // Starting the clip sets the clip's own duration; the effect's length is applied after it, so that it is
    // what the effect runs for.
    emitter->Play("play");
    emitter->SetDuration(effect.length);
    return emitter;
}
