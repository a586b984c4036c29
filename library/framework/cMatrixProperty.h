// A property bound to a matrix of its owner, as text the twelve values of its first three columns, row by row
// ("%f" each, separated by blanks); the fourth column is always 0, 0, 0, 1.
#pragma once

#include "framework/cMatrix.h"
#include "framework/cProperty.h"

class cMatrixProperty final : public cProperty {
public:
    explicit cMatrixProperty(cMatrix* member) : member_(member) {}
    // The sixteen floats.
    bool SetValue(const void* value, size_t size) override;
    // Reads up to twelve numbers as a "%f" scan does (values after the first text that is not a number keep
    // what they were), then sets the fourth column.
    void SetText(const std::string& text) override;
    bool GetValue(void* value, size_t size) override;
    void GetText(std::string& text) override;

private:
    cMatrix* member_;
};
