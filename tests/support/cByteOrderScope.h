// The process-wide byte-order flag of the archive writers, set for one scope and restored when it ends, also when a
// failed assertion leaves the test early; and the two orders as a test parameter.
#pragma once

#include "framework/cStream.h"

#include <gtest/gtest.h>

#include <string>

class cByteOrderScope {
public:
    explicit cByteOrderScope(bool bigEndian) : saved_(g_bigEndian) { g_bigEndian = bigEndian; }
    cByteOrderScope(const cByteOrderScope&) = delete;
    cByteOrderScope& operator=(const cByteOrderScope&) = delete;
    ~cByteOrderScope() { Restore(); }
    // Restores the flag before the scope ends.
    void Restore() { g_bigEndian = saved_; }

private:
    bool saved_;
};

// Runs each test once little-endian and once big-endian (GetParam() is true for big-endian), the flag set for the
// test's whole run.
class ByteOrderTest : public ::testing::TestWithParam<bool> {
protected:
    ByteOrderTest() : scope_(GetParam()) {}

private:
    cByteOrderScope scope_;
};

inline std::string ByteOrderName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "BigEndian" : "LittleEndian";
}
