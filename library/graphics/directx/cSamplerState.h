// How one texture stage samples: the two address modes and the filter (0 point, 1 linear, 2 anisotropic where
// the device can).
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <tuple>

struct cSamplerState {
    enum { kFilterPoint = 0, kFilterLinear = 1, kFilterAnisotropic = 2 };

    int32_t addressU = D3DTADDRESS_WRAP;
    int32_t addressV = D3DTADDRESS_WRAP;
    int32_t filter = kFilterPoint;

    bool operator==(const cSamplerState&) const = default;
    bool operator<(const cSamplerState& other) const {
        return std::tie(addressU, addressV, filter) < std::tie(other.addressU, other.addressV, other.filter);
    }
};
