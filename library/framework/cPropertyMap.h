// Named properties of one owner (an object, the settings store): name ids mapped to shared properties.
#pragma once

#include "framework/cBoolCallbackProperty.h"
#include "framework/cCallbackProperty.h"
#include "framework/cFloatCallbackProperty.h"
#include "framework/cIdAccessorProperty.h"
#include "framework/cIntCallbackProperty.h"
#include "framework/cProperty.h"
#include "framework/cSharedPtr.h"
#include "framework/cWideTextCallbackProperty.h"

struct cMatrix;

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// A bound property points into its owner: the map must not outlive the owners bound into it.
class cPropertyMap {
public:
    // Puts the property into the slot of the name id. A property already there hands its text over first, so a
    // value set as text before the owner bound the name survives the binding.
    void InstallProperty(int id, std::unique_ptr<cProperty> property);

    void BindInt(std::string_view name, int* member);
    void BindFloatProperty(std::string_view name, float* member);
    void BindStringMember(std::string_view name, std::string* member);
    void AddBool(std::string_view name, bool* member);
    // A packed colour member: hexadecimal text in, unsigned decimal out.
    void BindColor(std::string_view name, uint32_t* member);
    // A matrix member as twelve numbers.
    void BindMatrix(std::string_view name, cMatrix* member);

    // A 16-byte id through the owner's accessors; either may be null.
    template <class Owner, class Getter, class Setter>
    void AddAccessor(std::string_view name, Owner* owner, Getter getter, Setter setter) {
        Install(name, std::make_unique<cIdAccessorProperty<Owner, Setter, Getter>>(owner, setter, getter));
    }

    // Text callbacks: the setter gets the text; GetText asks the getter (without one the text is left alone).
    template <class Owner, class Setter, class Getter = std::nullptr_t>
    void AddCallback(std::string_view name, Owner* owner, Setter setter, Getter getter = nullptr) {
        Install(name, std::make_unique<cCallbackProperty<Owner, Setter, Getter>>(owner, setter, getter));
    }
    // Setter-only text callback.
    template <class Owner, class Setter> void BindCallbacks(std::string_view name, Owner* owner, Setter setter) {
        AddCallback(name, owner, setter);
    }
    // Int callbacks; either accessor may be null (a setter-only int property, e.g. a font id).
    template <class Owner, class Getter, class Setter>
    void BindIntCallbacks(std::string_view name, Owner* owner, Getter getter, Setter setter) {
        Install(name, std::make_unique<cIntCallbackProperty<Owner, Setter, Getter>>(owner, setter, getter));
    }
    // Bool callbacks; the getter may be null.
    template <class Owner, class Getter, class Setter>
    void BindBoolCallbacks(std::string_view name, Owner* owner, Getter getter, Setter setter) {
        Install(name, std::make_unique<cBoolCallbackProperty<Owner, Setter, Getter>>(owner, setter, getter));
    }

    // Float callbacks; the getter may be null.
    template <class Owner, class Getter, class Setter>
    void BindFloatCallbacks(std::string_view name, Owner* owner, Getter getter, Setter setter) {
        Install(name, std::make_unique<cFloatCallbackProperty<Owner, Setter, Getter>>(owner, setter, getter));
    }

    // Wide-text callbacks, UTF-8 as text; either accessor may be null.
    template <class Owner, class Getter, class Setter>
    void BindWideTextCallbacks(std::string_view name, Owner* owner, Getter getter, Setter setter) {
        Install(name, std::make_unique<cWideTextCallbackProperty<Owner, Setter, Getter>>(owner, setter, getter));
    }

    // Sets the named property from text; a name without a property gets a text property first.
    void SetText(const char* name, const char* value);
    void SetTextValue(const std::string& name, const std::string& value);
    // Sets the named property from a raw value (after the same creation of a text property, which takes no raw
    // values). False when the property refused the value.
    bool SetValue(std::string_view name, const void* value, size_t size);
    // Writes the named property's text into text; a name without a property leaves text as it was (callers
    // preset their default). True when the name has a property.
    bool GetText(std::string_view name, std::string& text) const;

private:
    void Install(std::string_view name, std::unique_ptr<cProperty> property);
    cProperty* FindOrCreate(std::string_view name);

    std::map<int, cSharedPtr<cProperty>> properties_;
};
