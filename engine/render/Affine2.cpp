/*
 * Picks the x and y rows and the translation column of the matrix.
 */
#include "engine/render/Affine2.h"

#include "engine/scene/Matrix4.h"

namespace engine {

Affine2 Affine2::FromMatrix(const Matrix4& m) {
    return {m.m[0][0], m.m[1][0], m.m[0][1], m.m[1][1], m.m[0][3], m.m[1][3]};
}

}  // namespace engine
