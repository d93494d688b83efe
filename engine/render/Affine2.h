#pragma once
#include "engine/core/Math.h"

namespace engine {

struct Matrix4;

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty. Draw commands carry one from the command's
// own space to world units (world sprites) or window pixels (interface graphics).
struct Affine2 {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    // The x/y part of a node's local-to-world matrix (z is dropped).
    static Affine2 FromMatrix(const Matrix4& m);

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr bool operator==(const Affine2&) const = default;
};

}  // namespace engine
