#include "engine/scene/Quat.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

float NormalizeDegrees(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // fmod of a value just below 0 can round up to exactly 360.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    float len = axis.Length();
    if (len <= 0.0f) return Identity();
    Vec3 n = axis / len;
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::FromEuler(Vec3 degrees) {
    // Most nodes of a side-view scene turn about z alone, thousands of times a frame. With x and y at
    // exactly +0 the product below comes to (+0, +0, sin, cos) of the half z angle to the bit, a zero sine
    // as +0 (hence the + 0.0f); -0 on x or y, and an infinite or NaN z, take the general path.
    if (std::bit_cast<std::uint32_t>(degrees.x) == 0u && std::bit_cast<std::uint32_t>(degrees.y) == 0u &&
        std::isfinite(degrees.z)) {
        const float half = degrees.z * kDeg2Rad * 0.5f;
        return {0.0f, 0.0f, std::sin(half) + 0.0f, std::cos(half)};
    }
    Quat qx = AngleAxis(degrees.x, {1.0f, 0.0f, 0.0f});
    Quat qy = AngleAxis(degrees.y, {0.0f, 1.0f, 0.0f});
    Quat qz = AngleAxis(degrees.z, {0.0f, 0.0f, 1.0f});
    return qy * (qx * qz);
}

Vec3 Quat::ToEuler() const {
    // Elements of the rotation matrix R = Ry Rx Rz that the decomposition needs.
    float m02 = 2.0f * (x * z + w * y);
    float m10 = 2.0f * (x * y + w * z);
    float m11 = 1.0f - 2.0f * (x * x + z * z);
    float m12 = 2.0f * (y * z - w * x);
    float m22 = 1.0f - 2.0f * (x * x + y * y);
    float m00 = 1.0f - 2.0f * (y * y + z * z);
    float m20 = 2.0f * (x * z - w * y);

    float sx = Clamp(-m12, -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay;
    float az;
    if (std::fabs(sx) < 0.99999f) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        ay = std::atan2(-m20, m00);
        az = 0.0f;
    }
    return {NormalizeDegrees(ax * kRad2Deg), NormalizeDegrees(ay * kRad2Deg),
            NormalizeDegrees(az * kRad2Deg)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
    // v' = v + 2w (u x v) + 2 u x (u x v), u the vector part.
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::Normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len <= 0.0f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

bool Quat::SameRotation(const Quat& a, const Quat& b, float tolerance) {
    auto close = [tolerance](const Quat& p, const Quat& q) {
        return std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance &&
               std::fabs(p.z - q.z) <= tolerance && std::fabs(p.w - q.w) <= tolerance;
    };
    return close(a, b) || close(a, Quat{-b.x, -b.y, -b.z, -b.w});
}

}  // namespace engine
