// Effect resources: loading, the effect table and the registration of the real "fx" type.
#include "graphics/resource/cResourceFx.h"

#include "framework/cMemoryStream.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"

cResourceFx::~cResourceFx() = default;

std::unique_ptr<cResource> cResourceFx::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cResourceFx>(name, source);
}

// If the bytes cannot be fetched, the effect held before stays and the result is its validity, so
// a reload that fails to fetch on an already loaded resource still succeeds.
bool cResourceFx::Load() {
    cMemoryStream stream;
    if (!GetSource().Fetch(stream))
        return effect_ && effect_->IsValid();
    // The old effect is released before the new one is built, so the two never exist at the same
    // time.
    effect_.reset();
    effect_ = std::make_unique<cDirectXShaderEffect>(stream);
    return effect_->IsValid();
}

// After this, GetEffect is null until the next Load.
bool cResourceFx::Unload() {
    effect_.reset();
    return true;
}

// Entered in the effect table, so effects are found by name apart from the common table.
void cResourceFx::AddToTable() {
    EnterTable(cResourceManager::GetEffectTable());
}

void cResourceFx::RemoveFromTable() {
    LeaveTable(cResourceManager::GetEffectTable());
}

// Uses the same type name and "fx" extension as the placeholder's registration. The "fxo" mapping
// is not touched here.
void RegisterFxResources() {
    cResourceManager* manager = cResourceManager::Instance();
    manager->RegisterType("fx", &cResourceFx::Create);
    manager->RegisterExtension("fx", "fx");
}

cDirectXShaderEffect* GetShaderEffect(const cResourceHandle& handle) {
    // The cast fails for the placeholder type or any other resource, and the result is then null,
    // so passes built on such a handle draw nothing.
    auto* resource = dynamic_cast<cResourceFx*>(handle.Get());
    return resource ? resource->GetEffect() : nullptr;
}
