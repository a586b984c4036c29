// Property slots by name id; binding takes over the text a name held before.
#include "framework/cPropertyMap.h"

#include "framework/cBoolProperty.h"
#include "framework/cColorProperty.h"
#include "framework/cFloatProperty.h"
#include "framework/cIntProperty.h"
#include "framework/cMatrixProperty.h"
#include "framework/cNameRegistry.h"
#include "framework/cStringProperty.h"
#include "framework/cTextProperty.h"

void cPropertyMap::InstallProperty(int id, std::unique_ptr<cProperty> property) {
    // operator[] creates an empty slot for a new id, so the first binding of a name just installs.
    // For example, SetText("speed", "2") followed by BindFloatProperty("speed", ...) passes "2" on
    // to the float property.
    cSharedPtr<cProperty>& slot = properties_[id];
    if (slot && property) {
        std::string text;
        slot->GetText(text);
        property->SetText(text);
    }
    // The slot takes ownership of the released pointer, and the replaced property loses this map's
    // reference. A null property empties the slot.
    slot.Reset(property.release());
}

void cPropertyMap::Install(std::string_view name, std::unique_ptr<cProperty> property) {
    InstallProperty(cNameRegistry::Instance()->GetId(name), std::move(property));
}

void cPropertyMap::BindInt(std::string_view name, int* member) {
    Install(name, std::make_unique<cIntProperty>(member));
}

void cPropertyMap::BindFloatProperty(std::string_view name, float* member) {
    Install(name, std::make_unique<cFloatProperty>(member));
}

void cPropertyMap::BindStringMember(std::string_view name, std::string* member) {
    Install(name, std::make_unique<cStringProperty>(member));
}

void cPropertyMap::AddBool(std::string_view name, bool* member) {
    Install(name, std::make_unique<cBoolProperty>(member));
}

void cPropertyMap::BindColor(std::string_view name, uint32_t* member) {
    Install(name, std::make_unique<cColorProperty>(member));
}

void cPropertyMap::BindMatrix(std::string_view name, cMatrix* member) {
    Install(name, std::make_unique<cMatrixProperty>(member));
}

cProperty* cPropertyMap::FindOrCreate(std::string_view name) {
    cSharedPtr<cProperty>& slot = properties_[cNameRegistry::Instance()->GetId(name)];
    // Every setter goes through here, so any name that is set gets a property.
    if (!slot)
        slot.Reset(new cTextProperty());
    return slot.Get();
}

void cPropertyMap::SetText(const char* name, const char* value) {
    // A null name or value counts as an empty string.
    FindOrCreate(name ? name : "")->SetText(value ? value : "");
}

void cPropertyMap::SetTextValue(const std::string& name, const std::string& value) {
    FindOrCreate(name)->SetText(value);
}

bool cPropertyMap::SetValue(std::string_view name, const void* value, size_t size) {
    // On a new name the created text property stays, even though it refuses the raw value.
    return FindOrCreate(name)->SetValue(value, size);
}

bool cPropertyMap::GetText(std::string_view name, std::string& text) const {
    // GetId interns, so looking up even an unknown name gives it a permanent id.
    auto found = properties_.find(cNameRegistry::Instance()->GetId(name));
    if (found == properties_.end() || !found->second)
        return false;
    found->second->GetText(text);
    return true;
}
