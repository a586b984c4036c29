// Three-component float vector: the engine's points and directions.
#pragma once

struct cVector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    float Length() const;
    // Scales to length 1; a vector of length 0.00001 or less is left unchanged.
    void Normalize();
    // Angle in radians between the two vectors.
    float AngleBetween(const cVector3& other) const;

    float Dot(const cVector3& other) const { return x * other.x + y * other.y + z * other.z; }
    cVector3 Cross(const cVector3& other) const {
        return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x};
    }
};

inline cVector3 operator+(const cVector3& a, const cVector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline cVector3 operator-(const cVector3& a, const cVector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline cVector3 operator*(const cVector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
