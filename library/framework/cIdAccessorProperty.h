// A property whose 16-byte id goes through the owner's setter and getter; text in the id's "{%X-%X-%X-%X-%X}"
// form. Without a getter the reads leave their output as it was.
#pragma once

#include "framework/cGuid.h"
#include "framework/cProperty.h"

#include <cstring>

template <class Owner, class Setter, class Getter> class cIdAccessorProperty final : public cProperty {
public:
    cIdAccessorProperty(Owner* owner, Setter setter, Getter getter) : owner_(owner), setter_(setter), getter_(getter) {}

    bool SetValue(const void* value, size_t size) override {
        if (!value || size != sizeof(cGuid))
            return false;
        cGuid id;
        std::memcpy(id.words, value, sizeof id.words);
        property_detail::CallSetter<const cGuid&>(owner_, setter_, id);
        return true;
    }
    void SetText(const std::string& text) override {
        cGuid id;
        id.FromText(text);
        property_detail::CallSetter<const cGuid&>(owner_, setter_, id);
    }
    bool GetValue(void* value, size_t size) override {
        cGuid id;
        if (!value || size != sizeof(cGuid) || !property_detail::CallGetter(owner_, getter_, id))
            return false;
        std::memcpy(value, id.words, sizeof id.words);
        return true;
    }
    void GetText(std::string& text) override {
        cGuid id;
        if (property_detail::CallGetter(owner_, getter_, id))
            text = id.ToText();
    }

private:
    Owner* owner_;
    Setter setter_;
    Getter getter_;
};
