/*
 * Runs the logo's timing as one routine: clear the overlay, hold, then raise its alpha each frame.
 */
#include "shell/main/LogoFade.h"

#include <algorithm>

#include "engine/core/FrameClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceWarmup.h"

namespace LogoFade {

engine::Routine Run(engine::ComponentRef<engine::Image> overlay) {
    if (engine::Image* fade = overlay.Get()) fade->SetColor({0, 0, 0, 0});
    // The logo stands still while it holds: the screens made ahead may take long frames meanwhile.
    engine::InterfaceWarmup& warmup = engine::InterfaceWarmup::Instance();
    warmup.SetStillPicture(true);
    // The destructor lifts the still-picture flag even if the routine is destroyed during the
    // hold.
    struct Moving {
        engine::InterfaceWarmup& warmup;
        ~Moving() { warmup.SetStillPicture(false); }
    } moving{warmup};
    co_await engine::WaitSeconds(kHoldSeconds);
    warmup.SetStillPicture(false);
    float elapsed = 0.0f;
    while (elapsed < kFadeSeconds) {
        co_await engine::NextFrame();
        // The last frame may overshoot: 1.02 s elapsed is capped to alpha 1.
        elapsed += engine::FrameClock::Instance().DeltaTime();
        if (engine::Image* fade = overlay.Get())
            fade->SetColor({0, 0, 0, std::min(elapsed / kFadeSeconds, 1.0f)});
    }
}

}  // namespace LogoFade
