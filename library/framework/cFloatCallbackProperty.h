// A property whose float value goes through the owner's setter and getter; text through the C-locale
// text-to-double conversion and "%f". Without a getter the reads leave their output as it was.
#pragma once

#include "framework/cFloatProperty.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cProperty.h"

#include <cstring>

template <class Owner, class Setter, class Getter> class cFloatCallbackProperty final : public cProperty {
public:
    cFloatCallbackProperty(Owner* owner, Setter setter, Getter getter)
        : owner_(owner), setter_(setter), getter_(getter) {}

    bool SetValue(const void* value, size_t size) override {
        if (!value || size != sizeof(float))
            return false;
        float v;
        std::memcpy(&v, value, sizeof v);
        property_detail::CallSetter<float>(owner_, setter_, v);
        return true;
    }
    void SetText(const std::string& text) override {
        property_detail::CallSetter<float>(owner_, setter_, cFloatProperty::TextToFloat(text));
    }
    bool GetValue(void* value, size_t size) override {
        float v = 0.0f;
        if (!value || size != sizeof(float) || !property_detail::CallGetter(owner_, getter_, v))
            return false;
        std::memcpy(value, &v, sizeof v);
        return true;
    }
    void GetText(std::string& text) override {
        float v = 0.0f;
        if (property_detail::CallGetter(owner_, getter_, v))
            FloatToString(v, text);
    }

private:
    Owner* owner_;
    Setter setter_;
    Getter getter_;
};
