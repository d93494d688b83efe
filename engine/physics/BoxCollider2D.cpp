/*
 * Gives a collider its world box and tells Physics2D about changes to it. Enabling and disabling
 * join and leave the list of colliders taking part; destruction also clears it from contacts. Both
 * setters drop the box kept here and the copy in Physics2D, which asks again through
 * WorldBounds().
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/physics/Physics2D.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

float NonNegative(float v) {
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

}  // namespace

BoxCollider2D::BoxCollider2D() : id_(Physics2D::Instance().NextColliderId()) {}

BoxCollider2D::BoxCollider2D(Vec2 size, Vec2 offset, bool isTrigger)
    : size_{NonNegative(size.x), NonNegative(size.y)},
      offset_(offset),
      isTrigger_(isTrigger),
      id_(Physics2D::Instance().NextColliderId()) {}

BoxCollider2D::~BoxCollider2D() {
    Physics2D::Instance().Forget(*this);
}

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = {NonNegative(size.x), NonNegative(size.y)};
    boundsStamp_ = 0;
    Physics2D::Instance().Reshaped(*this);
}

void BoxCollider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    boundsStamp_ = 0;
    Physics2D::Instance().Reshaped(*this);
}

Bounds2D BoxCollider2D::WorldBounds() const {
    const Node& node = Owner();
    const std::uint64_t stamp = node.WorldStamp();
    // Stamp 0 means no box is kept, so it must never count as a match.
    if (stamp != 0 && stamp == boundsStamp_) return bounds_;
    const Matrix4& m = node.LocalToWorld();
    const Vec3 centre = m.MultiplyPoint({offset_.x, offset_.y, 0.0f});
    const float hx = size_.x * 0.5f;
    const float hy = size_.y * 0.5f;
    // Half-extents of the transformed rectangle's box: each world axis gathers both local axes.
    const float ex = std::fabs(m.m[0][0]) * hx + std::fabs(m.m[0][1]) * hy;
    // A 2 by 1 box turned 90 degrees has hx 1 and hy 0.5, giving ex 0.5 and ey 1.
    const float ey = std::fabs(m.m[1][0]) * hx + std::fabs(m.m[1][1]) * hy;
    bounds_ = {{centre.x - ex, centre.y - ey}, {centre.x + ex, centre.y + ey}};
    // Read after LocalToWorld(), so the stamp kept is the one in force once the matrix was
    // fetched.
    boundsStamp_ = node.WorldStamp();
    return bounds_;
}

void BoxCollider2D::OnEnable() {
    Physics2D::Instance().Register(*this);
}

void BoxCollider2D::OnDisable() {
    Physics2D::Instance().Unregister(*this);
}

void BoxCollider2D::OnDestroy() {
    Physics2D::Instance().Forget(*this);
}

}  // namespace engine
