// A named value of an owner, readable and writable as text or as a raw value of its type.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

class cProperty {
public:
    virtual ~cProperty() = default;
    // Sets from a raw value of the property's type; false (and nothing changed) when the size does not match
    // or the kind takes no raw values.
    virtual bool SetValue(const void* value, size_t size) = 0;
    virtual void SetText(const std::string& text) = 0;
    // Copies the raw value out; false when the size does not match or the kind has none.
    virtual bool GetValue(void* value, size_t size) = 0;
    // Writes the value as text; kinds without a reader leave the text as it was.
    virtual void GetText(std::string& text) = 0;
};

// Calling owners' accessors. Setters may take the value by value, by reference or by address (text also as a C
// string); getters may return the value or write it through a reference or an address. A null accessor is not
// called.
namespace property_detail {

template <class T, class Owner, class Setter> void CallSetter(Owner* owner, Setter setter, T value) {
    if constexpr (!std::is_null_pointer_v<Setter>) {
        if (!owner || !setter)
            return;
        if constexpr (std::is_invocable_v<Setter, Owner*, T>)
            std::invoke(setter, owner, value);
        else if constexpr (std::is_same_v<std::remove_cvref_t<T>, std::string>)
            std::invoke(setter, owner, value.c_str());
        else
            std::invoke(setter, owner, &value);
    }
}

// False when there is no getter.
template <class T, class Owner, class Getter> bool CallGetter(Owner* owner, Getter getter, T& out) {
    if constexpr (std::is_null_pointer_v<Getter>) {
        return false;
    } else {
        if (!owner || !getter)
            return false;
        if constexpr (std::is_invocable_v<Getter, Owner*, T&>)
            std::invoke(getter, owner, out);
        else if constexpr (std::is_invocable_v<Getter, Owner*, T*>)
            std::invoke(getter, owner, &out);
        else
            out = static_cast<T>(std::invoke(getter, owner));
        return true;
    }
}

} // namespace property_detail
