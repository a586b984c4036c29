// A property whose bool value goes through the owner's setter and getter; "1" and "true" read as true, the text
// is "true" or "false". Without a getter the reads leave their output as it was.
#pragma once

#include "framework/cFrameworkUtils.h"
#include "framework/cProperty.h"

#include <cstdint>
#include <cstring>

template <class Owner, class Setter, class Getter> class cBoolCallbackProperty final : public cProperty {
public:
    cBoolCallbackProperty(Owner* owner, Setter setter, Getter getter)
        : owner_(owner), setter_(setter), getter_(getter) {}

    // A one-byte flag or a 4-byte integer; non-zero is true.
    bool SetValue(const void* value, size_t size) override {
        bool flag;
        if (!Read(value, size, flag))
            return false;
        property_detail::CallSetter<bool>(owner_, setter_, flag);
        return true;
    }
    void SetText(const std::string& text) override {
        property_detail::CallSetter<bool>(owner_, setter_, IsTrueString(text));
    }
    bool GetValue(void* value, size_t size) override {
        bool flag = false;
        if (!value || (size != 1 && size != 4) || !property_detail::CallGetter(owner_, getter_, flag))
            return false;
        if (size == 1) {
            *static_cast<unsigned char*>(value) = flag ? 1 : 0;
        } else {
            int32_t v = flag ? 1 : 0;
            std::memcpy(value, &v, sizeof v);
        }
        return true;
    }
    void GetText(std::string& text) override {
        bool flag = false;
        if (property_detail::CallGetter(owner_, getter_, flag))
            text = BoolToString(flag);
    }

private:
    static bool Read(const void* value, size_t size, bool& flag) {
        if (!value)
            return false;
        if (size == 1) {
            flag = *static_cast<const unsigned char*>(value) != 0;
            return true;
        }
        if (size == 4) {
            int32_t v;
            std::memcpy(&v, value, sizeof v);
            flag = v != 0;
            return true;
        }
        return false;
    }

    Owner* owner_;
    Setter setter_;
    Getter getter_;
};
