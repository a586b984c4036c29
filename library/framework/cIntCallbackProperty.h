// A property whose int value goes through the owner's setter and getter; text through atoi and "%i".
#pragma once

#include "framework/cFrameworkUtils.h"
#include "framework/cProperty.h"

#include <cstring>

// Holds no int of its own. Each access calls property_detail::CallSetter or CallGetter with owner_
// and the stored setter_ or getter_, so the owner decides what a read or write does.
template <class Owner, class Setter, class Getter> class cIntCallbackProperty final : public cProperty {
public:
    cIntCallbackProperty(Owner* owner, Setter setter, Getter getter)
        : owner_(owner), setter_(setter), getter_(getter) {}

    // Only a non-null buffer of exactly sizeof(int) bytes is taken. memcpy reads it without
    // needing int alignment. Otherwise false is returned and the setter is never called.
    bool SetValue(const void* value, size_t size) override {
        if (!value || size != sizeof(int))
            return false;
        int v;
        std::memcpy(&v, value, sizeof v);
        property_detail::CallSetter<int>(owner_, setter_, v);
        return true;
    }
    void SetText(const std::string& text) override {
        property_detail::CallSetter<int>(owner_, setter_, StringToInt(text));
    }
    // The caller's buffer is written only after three checks pass: it is not null, its size is
    // sizeof(int), and the getter reports success. If any check fails it is left untouched.
    bool GetValue(void* value, size_t size) override {
        int v = 0;
        if (!value || size != sizeof(int) || !property_detail::CallGetter(owner_, getter_, v))
            return false;
        std::memcpy(value, &v, sizeof v);
        return true;
    }
    // When the getter fails, text keeps its previous contents instead of being cleared.
    void GetText(std::string& text) override {
        int v = 0;
        if (property_detail::CallGetter(owner_, getter_, v))
            IntToStringInto(v, text);
    }

private:
    Owner* owner_;
    Setter setter_;
    Getter getter_;
};
