#pragma once
#include "engine/core/Routine.h"
#include "engine/scene/ComponentRef.h"

namespace engine {
class Image;
}

// The logo's fade, shared by the logo scene and the logo popup: the overlay clear for 3 s of game time,
// then to opaque black over 1 s.
namespace LogoFade {
inline constexpr float kHoldSeconds = 3.0f;
inline constexpr float kFadeSeconds = 1.0f;

// Ends when the overlay is opaque; the caller goes on from there.
engine::Routine Run(engine::ComponentRef<engine::Image> overlay);
}  // namespace LogoFade
