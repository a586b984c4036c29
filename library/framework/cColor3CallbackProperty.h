// A property of three floats ("%f %f %f", missing values 0) passed to the owner's setter as red, green and blue;
// the text comes back through the getter, and without one the reads leave their output as it was.
#pragma once

#include "framework/MathUtils.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cProperty.h"

#include <cstring>

template <class Owner, class Setter, class Getter> class cColor3CallbackProperty final : public cProperty {
public:
    cColor3CallbackProperty(Owner* owner, Setter setter, Getter getter)
        : owner_(owner), setter_(setter), getter_(getter) {}

    // Needs exactly three floats; memcpy reads them whatever the buffer's alignment, and a wrong
    // size or null leaves the owner untouched.
    bool SetValue(const void* value, size_t size) override {
        float rgb[3];
        if (!value || size != sizeof rgb)
            return false;
        std::memcpy(rgb, value, sizeof rgb);
        Set(rgb);
        return true;
    }
    void SetText(const std::string& text) override {
        float rgb[3] = {0.0f, 0.0f, 0.0f};
        const char* p = text.c_str();
        // Scanning stops at the first failure and later values stay 0, so "0.5 1" gives red 0.5,
        // green 1, blue 0.
        for (float& value : rgb)
            if (!ScanFloat(p, value))
                break;
        // The setter runs even when no number was read, with all three at 0.
        Set(rgb);
    }
    bool GetValue(void* value, size_t size) override {
        float rgb[3] = {0.0f, 0.0f, 0.0f};
        // An absent getter fails before anything is written to the buffer.
        if (!value || size != sizeof rgb || !Get(rgb))
            return false;
        std::memcpy(value, rgb, sizeof rgb);
        return true;
    }
    void GetText(std::string& text) override {
        float rgb[3] = {0.0f, 0.0f, 0.0f};
        if (!Get(rgb))
            return;
        // Numbers are joined by single spaces, matching the layout SetText scans.
        std::string out, number;
        for (float value : rgb) {
            FloatToString(value, number);
            if (!out.empty())
                out += ' ';
            out += number;
        }
        text = out;
    }

private:
    // A null owner or setter makes the write a no-op.
    void Set(const float* rgb) {
        if (owner_ && setter_)
            (owner_->*setter_)(rgb[0], rgb[1], rgb[2]);
    }
    bool Get(float* rgb) {
        // A nullptr getter type skips compiling the member-pointer call below.
        if constexpr (std::is_null_pointer_v<Getter>) {
            return false;
        } else {
            if (!owner_ || !getter_)
                return false;
            (owner_->*getter_)(rgb[0], rgb[1], rgb[2]);
            return true;
        }
    }

    Owner* owner_;
    Setter setter_;
    Getter getter_;
};
