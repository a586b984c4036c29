// Four-component float vector (points with w, homogeneous results of transforms).
#pragma once

struct cVector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    // Component-wise minimum of this and other, written to out.
    cVector4& Min(cVector4& out, const cVector4& other) const;
};
