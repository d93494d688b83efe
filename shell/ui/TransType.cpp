/*
 * Turns a progress value, nominally 0 to 1, into a point on a curve from start to end.
 * TransDefault passes elapsed time over duration and an end of 1, so there the result serves as a
 * blend factor. Most curves first reduce `end` to the distance from start, shape the progress,
 * then add start back. Only linear and spring clamp the progress; the others rely on the caller to
 * keep it in range.
 */
#include "shell/ui/TransType.h"

#include <cmath>

#include "engine/core/Math.h"

namespace {

constexpr float kPi = engine::kPi;
constexpr float kBack = 1.70158f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticShift = kElasticPeriod / 4.0f;

float Pow2(float exponent) {
    return std::pow(2.0f, exponent);
}

// The quarter-period shift makes the wave -1 at v = 0. That lets easeOutElastic begin at -end +
// end, exactly on start, and easeInElastic finish exactly on its end.
float ElasticWave(float v) {
    return std::sin((v - kElasticShift) * (2.0f * kPi) / kElasticPeriod);
}

}  // namespace

float TransType::linear(float start, float end, float value) {
    return start + (end - start) * engine::Clamp01(value);
}

// Interpolates degrees the short way round. From 350 to 10 the difference is -340, so the path is
// 350 + 20 * value, reaching 370 rather than 10: the result is not wrapped. A difference of
// exactly 180 takes the direct path.
float TransType::clerp(float start, float end, float value) {
    constexpr float kHalf = 180.0f;
    constexpr float kFull = 360.0f;
    if (end - start < -kHalf) return start + ((kFull - start) + end) * value;
    if (end - start > kHalf) return start + -((kFull - end) + start) * value;
    return start + (end - start) * value;
}

// Overshoots and settles: at progress 0.5 the factor is already about 1.05, and at 1 the sine term
// is multiplied by 0, leaving exactly 1.
float TransType::spring(float start, float end, float value) {
    float c = engine::Clamp01(value);
    c = (std::sin(c * kPi * (0.2f + 2.5f * c * c * c)) * std::pow(1.0f - c, 2.2f) + c) *
        (1.0f + 1.2f * (1.0f - c));
    return start + (end - start) * c;
}

float TransType::easeInQuad(float start, float end, float value) {
    end -= start;
    return end * value * value + start;
}

float TransType::easeOutQuad(float start, float end, float value) {
    end -= start;
    return -end * value * (value - 2.0f) + start;
}

float TransType::easeInOutQuad(float start, float end, float value) {
    value /= 0.5f;
    end -= start;
    if (value < 1.0f) return end / 2.0f * value * value + start;
    value -= 1.0f;
    return -end / 2.0f * (value * (value - 2.0f) - 1.0f) + start;
}

float TransType::easeInCubic(float start, float end, float value) {
    end -= start;
    return end * value * value * value + start;
}

// Shifting progress to -1..0 plays the cubic backwards, so the motion slows at the end: 0.5 gives
// -0.125 + 1 = 0.875.
float TransType::easeOutCubic(float start, float end, float value) {
    value -= 1.0f;
    end -= start;
    return end * (value * value * value + 1.0f) + start;
}

float TransType::easeInOutCubic(float start, float end, float value) {
    value /= 0.5f;
    end -= start;
    if (value < 1.0f) return end / 2.0f * value * value * value + start;
    value -= 2.0f;
    return end / 2.0f * (value * value * value + 2.0f) + start;
}

float TransType::easeInQuart(float start, float end, float value) {
    end -= start;
    return end * value * value * value * value + start;
}

// An even power loses the sign of the shifted progress, so the distance is negated here, unlike in
// the cubic and quintic versions: 0.5 gives -(0.0625 - 1) = 0.9375.
float TransType::easeOutQuart(float start, float end, float value) {
    value -= 1.0f;
    end -= start;
    return -end * (value * value * value * value - 1.0f) + start;
}

float TransType::easeInOutQuart(float start, float end, float value) {
    value /= 0.5f;
    end -= start;
    if (value < 1.0f) return end / 2.0f * value * value * value * value + start;
    value -= 2.0f;
    return -end / 2.0f * (value * value * value * value - 2.0f) + start;
}

float TransType::easeInQuint(float start, float end, float value) {
    end -= start;
    return end * value * value * value * value * value + start;
}

float TransType::easeOutQuint(float start, float end, float value) {
    value -= 1.0f;
    end -= start;
    return end * (value * value * value * value * value + 1.0f) + start;
}

// Subtracting 2 maps the second half to -1..0. At the join, (-1 + 2) / 2 is 0.5, matching the
// first half.
float TransType::easeInOutQuint(float start, float end, float value) {
    value /= 0.5f;
    end -= start;
    if (value < 1.0f) return end / 2.0f * value * value * value * value * value + start;
    value -= 2.0f;
    return end / 2.0f * (value * value * value * value * value + 2.0f) + start;
}

float TransType::easeInSine(float start, float end, float value) {
    end -= start;
    return -end * std::cos(value * (kPi / 2.0f)) + end + start;
}

float TransType::easeOutSine(float start, float end, float value) {
    end -= start;
    return end * std::sin(value * (kPi / 2.0f)) + start;
}

float TransType::easeInOutSine(float start, float end, float value) {
    end -= start;
    return -end / 2.0f * (std::cos(kPi * value) - 1.0f) + start;
}

// The power never reaches 0, so progress 0 already lies 1/1024 of the distance past start;
// progress 1 lands on the end.
float TransType::easeInExpo(float start, float end, float value) {
    end -= start;
    return end * Pow2(10.0f * (value - 1.0f)) + start;
}

float TransType::easeOutExpo(float start, float end, float value) {
    end -= start;
    return end * (-Pow2(-10.0f * value) + 1.0f) + start;
}

float TransType::easeInOutExpo(float start, float end, float value) {
    value /= 0.5f;
    end -= start;
    if (value < 1.0f) return end / 2.0f * Pow2(10.0f * (value - 1.0f)) + start;
    value -= 1.0f;
    return end / 2.0f * (-Pow2(-10.0f * value) + 2.0f) + start;
}

// Follows a quarter circle: 0.6 gives 1 - 0.8 = 0.2. Progress beyond 1 would put a negative number
// under the root and yield NaN.
float TransType::easeInCirc(float start, float end, float value) {
    end -= start;
    return -end * (std::sqrt(1.0f - value * value) - 1.0f) + start;
}

float TransType::easeOutCirc(float start, float end, float value) {
    value -= 1.0f;
    end -= start;
    return end * std::sqrt(1.0f - value * value) + start;
}

float TransType::easeInOutCirc(float start, float end, float value) {
    value /= 0.5f;
    end -= start;
    if (value < 1.0f) return -end / 2.0f * (std::sqrt(1.0f - value * value) - 1.0f) + start;
    value -= 2.0f;
    return end / 2.0f * (std::sqrt(1.0f - value * value) + 1.0f) + start;
}

// Four parabolas with the same steepness, each shifted to its own centre. The first hits the end
// at 1/2.75, because 7.5625 is 2.75 squared; the later ones dip to 0.75, 0.9375 and 0.984375 of
// the distance before returning to it.
float TransType::easeOutBounce(float start, float end, float value) {
    end -= start;
    if (value < 1.0f / 2.75f) return end * (7.5625f * value * value) + start;
    if (value < 2.0f / 2.75f) {
        value -= 1.5f / 2.75f;
        return end * (7.5625f * value * value + 0.75f) + start;
    }
    // This one threshold has always been compared in double precision.
    if (static_cast<double>(value) < 2.5 / 2.75) {
        value -= 2.25f / 2.75f;
        return end * (7.5625f * value * value + 0.9375f) + start;
    }
    value -= 2.625f / 2.75f;
    return end * (7.5625f * value * value + 0.984375f) + start;
}

// The outgoing bounce mirrored in both time and distance, so the small bounces come first.
float TransType::easeInBounce(float start, float end, float value) {
    end -= start;
    return end - easeOutBounce(0.0f, end, 1.0f - value) + start;
}

float TransType::easeInOutBounce(float start, float end, float value) {
    end -= start;
    if (value < 0.5f) return easeInBounce(0.0f, end, value * 2.0f) * 0.5f + start;
    return easeOutBounce(0.0f, end, value * 2.0f - 1.0f) * 0.5f + end * 0.5f + start;
}

// Backs away before advancing: at 0.5 the factor is 0.25 * (1.35079 - 1.70158), about -0.088,
// which is behind start.
float TransType::easeInBack(float start, float end, float value) {
    end -= start;
    return end * value * value * ((kBack + 1.0f) * value - kBack) + start;
}

float TransType::easeOutBack(float start, float end, float value) {
    end -= start;
    value -= 1.0f;
    return end * (value * value * ((kBack + 1.0f) * value + kBack) + 1.0f) + start;
}

float TransType::easeInOutBack(float start, float end, float value) {
    // Each half covers only half the distance, so the pull is enlarged to keep the swing visible:
    // at progress 0.25 it is about -0.1 of the full distance.
    float s = kBack * 1.525f;
    end -= start;
    value /= 0.5f;
    if (value < 1.0f) return end / 2.0f * (value * value * ((s + 1.0f) * value - s)) + start;
    value -= 2.0f;
    return end / 2.0f * (value * value * ((s + 1.0f) * value + s) + 2.0f) + start;
}

// Gives an offset that swings around 0 and fades, not a path to an end value. At 0.075 the sine
// peaks and the result is about 0.59 * amplitude. Both ends return exactly 0, as the wave alone
// would leave a small remainder at 1.
float TransType::punch(float /*start*/, float amplitude, float value) {
    if (value == 0.0f || value == 1.0f) return 0.0f;
    return amplitude * Pow2(-10.0f * value) * std::sin(value * (2.0f * kPi) / kElasticPeriod);
}

float TransType::easeInElastic(float start, float end, float value) {
    end -= start;
    // The end points are returned directly, because the decayed wave is still slightly off zero at
    // progress 0.
    if (value == 0.0f) return start;
    if (value == 1.0f) return start + end;
    value -= 1.0f;
    return -(end * Pow2(10.0f * value) * ElasticWave(value)) + start;
}

float TransType::easeOutElastic(float start, float end, float value) {
    end -= start;
    if (value == 0.0f) return start;
    if (value == 1.0f) return start + end;
    return end * Pow2(-10.0f * value) * ElasticWave(value) + end + start;
}

float TransType::easeInOutElastic(float start, float end, float value) {
    end -= start;
    if (value == 0.0f) return start;
    value /= 0.5f;
    // Compared with 2 because progress has just been doubled.
    if (value == 2.0f) return start + end;
    if (value < 1.0f) {
        value -= 1.0f;
        return -0.5f * (end * Pow2(10.0f * value) * ElasticWave(value)) + start;
    }
    value -= 1.0f;
    return end * Pow2(-10.0f * value) * ElasticWave(value) * 0.5f + end + start;
}

// Here `t` is a distance up to tMax, not a fraction, and tMax must not be 0. A swing of up to a
// fifth of t is added: with tMax 100, t = 47.5 gives start + 57 and t = 82.5 gives start + 66. At
// t = tMax the sine has completed its turn, so the result is start + tMax, up to rounding.
float TransType::MoveTransCheck(float start, float tMax, float t) {
    return start + t + 0.2f * t * std::sin((t / tMax - 0.3f) / 0.7f * 360.0f * engine::kDeg2Rad);
}
