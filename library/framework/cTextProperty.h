// A property that holds its own text: what a name gets before (or without) an owner binding it.
#pragma once

#include "framework/cProperty.h"

class cTextProperty final : public cProperty {
public:
    bool SetValue(const void*, size_t) override { return false; }
    void SetText(const std::string& text) override { value_ = text; }
    bool GetValue(void*, size_t) override { return false; }
    void GetText(std::string& text) override { text = value_; }

private:
    std::string value_;
};
