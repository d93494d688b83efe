#pragma once
#include "engine/core/Math.h"

namespace engine {

// Unit quaternion for node rotations. Euler angles are in degrees and mean: turn about z, then about x,
// then about y, each about the fixed world axes. With that order a 2D game's z spin and its y = 180
// mirror compose the way a side-view scene expects, and the x tilt never disturbs the z spin.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat Identity() { return {}; }
    static Quat FromEuler(Vec3 degrees);
    static Quat AngleAxis(float degrees, Vec3 axis);

    // Angles in [0, 360) on each axis; at the x = +-90 degree pole the z angle is taken as 0.
    Vec3 ToEuler() const;

    // Rotation `o` first, then this one.
    Quat operator*(const Quat& o) const;
    Vec3 Rotate(Vec3 v) const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;

    // Same rotation (q and -q), within a tolerance on the components.
    static bool SameRotation(const Quat& a, const Quat& b, float tolerance = 1e-5f);
};

}  // namespace engine
