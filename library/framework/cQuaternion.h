// Rotation quaternion with the layout and meaning of the D3DX quaternion (x, y, z vector part, w scalar).
#pragma once

struct cQuaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    // Spherical interpolation from this (weight 0) to other (weight 1) along the shorter arc: a quaternion and
    // its negation are the same rotation, so the other is negated first when the two point apart.
    cQuaternion& Slerp(cQuaternion& out, const cQuaternion& other, float weight) const;
};
