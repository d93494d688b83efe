/*
 * Compares the easing functions of TransType with worked-out values. A curve is a plain function
 * of start, end and progress, so the tests call it directly and need no fixture. One table samples
 * the curves at three points of progress; the remaining tests look at progress outside 0 to 1,
 * angles that wrap, the borders between the bounce arcs, exact end values, and two functions with
 * a shape of their own, punch and MoveTransCheck.
 */
#include "shell/ui/TransType.h"

#include <gtest/gtest.h>

namespace {

// Expected values worked out from the curve definitions in double precision, start 2 and end 10.
struct CurveCase {
    const char* name;
    EasingFunction curve;
    // Results at progress 0.25, 0.5 and 0.8. The last lies in the second half of the InOut curves,
    // which the first does not reach.
    float at25;
    float at50;
    float at80;
};

// A value is 2 + 8 * eased progress: easeInQuad at 0.25 gives 2 + 8 * 0.0625 = 2.5. The spring,
// Back and Elastic curves leave the range between start and end, so entries below 2 or above 10
// are correct, such as 1.29842 for easeInBack at half time.
const CurveCase kCurves[] = {
    {"linear", TransType::linear, 4.0f, 6.0f, 8.4f},
    {"spring", TransType::spring, 7.30669367f, 10.4081264f, 9.77886105f},
    {"easeInQuad", TransType::easeInQuad, 2.5f, 4.0f, 7.12f},
    {"easeOutQuad", TransType::easeOutQuad, 5.5f, 8.0f, 9.68f},
    {"easeInOutQuad", TransType::easeInOutQuad, 3.0f, 6.0f, 9.36f},
    {"easeInCubic", TransType::easeInCubic, 2.125f, 3.0f, 6.096f},
    {"easeOutCubic", TransType::easeOutCubic, 6.625f, 9.0f, 9.936f},
    {"easeInOutCubic", TransType::easeInOutCubic, 2.5f, 6.0f, 9.744f},
    {"easeInQuart", TransType::easeInQuart, 2.03125f, 2.5f, 5.2768f},
    {"easeOutQuart", TransType::easeOutQuart, 7.46875f, 9.5f, 9.9872f},
    {"easeInOutQuart", TransType::easeInOutQuart, 2.25f, 6.0f, 9.8976f},
    {"easeInQuint", TransType::easeInQuint, 2.0078125f, 2.25f, 4.62144f},
    {"easeOutQuint", TransType::easeOutQuint, 8.1015625f, 9.75f, 9.99744f},
    {"easeInOutQuint", TransType::easeInOutQuint, 2.125f, 6.0f, 9.95904f},
    {"easeInSine", TransType::easeInSine, 2.60896374f, 4.34314575f, 7.52786405f},
    {"easeOutSine", TransType::easeOutSine, 5.06146746f, 7.65685425f, 9.60845213f},
    {"easeInOutSine", TransType::easeInOutSine, 3.17157288f, 6.0f, 9.23606798f},
    {"easeInExpo", TransType::easeInExpo, 2.04419417f, 2.25f, 4.0f},
    {"easeOutExpo", TransType::easeOutExpo, 8.58578644f, 9.75f, 9.96875f},
    {"easeInOutExpo", TransType::easeInOutExpo, 2.125f, 6.0f, 9.9375f},
    {"easeInCirc", TransType::easeInCirc, 2.25403331f, 3.07179677f, 5.2f},
    {"easeOutCirc", TransType::easeOutCirc, 7.29150262f, 8.92820323f, 9.83836718f},
    {"easeInOutCirc", TransType::easeInOutCirc, 2.53589838f, 6.0f, 9.66606056f},
    {"easeInBounce", TransType::easeInBounce, 2.21875f, 3.875f, 7.58f},
    {"easeOutBounce", TransType::easeOutBounce, 5.78125f, 8.125f, 9.52f},
    {"easeInOutBounce", TransType::easeInOutBounce, 2.9375f, 6.0f, 9.09f},
    {"easeInBack", TransType::easeInBack, 1.4869075f, 1.29842f, 4.35358208f},
    {"easeOutBack", TransType::easeOutBack, 8.5392775f, 10.70158f, 10.3716045f},
    {"easeInOutBack", TransType::easeInOutBack, 1.20254525f, 6.0f, 10.7404452f},
    {"easeInElastic", TransType::easeInElastic, 1.95580583f, 1.875f, 1.0f},
    {"easeOutElastic", TransType::easeOutElastic, 9.29289322f, 10.125f, 10.015625f},
    {"easeInOutElastic", TransType::easeInOutElastic, 1.9375f, 6.0f, 9.9375f},
};

TEST(TransTypeTest, CurvesAtSamplePoints) {
    for (const CurveCase& c : kCurves) {
        // All rows share the three checks below, so a failure needs the curve's name to be traced.
        SCOPED_TRACE(c.name);
        // The curves compute in single precision; 2e-5 is about twenty float steps for values near
        // 10.
        EXPECT_NEAR(c.curve(2.0f, 10.0f, 0.25f), c.at25, 2e-5f);
        EXPECT_NEAR(c.curve(2.0f, 10.0f, 0.5f), c.at50, 2e-5f);
        EXPECT_NEAR(c.curve(2.0f, 10.0f, 0.8f), c.at80, 2e-5f);
    }
}

TEST(TransTypeTest, LinearAndSpringClampProgress) {
    // Progress 1.5 counts as 1 and negative progress as 0. The upper end of spring is compared
    // with a tolerance, as it comes out of rounded arithmetic.
    EXPECT_FLOAT_EQ(TransType::linear(2.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(TransType::linear(2.0f, 10.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(TransType::spring(2.0f, 10.0f, -0.5f), 2.0f);
    EXPECT_NEAR(TransType::spring(2.0f, 10.0f, 1.5f), 10.0f, 1e-5f);
}

TEST(TransTypeTest, ClerpTurnsTheShortWay) {
    struct Case {
        float start, end, value, expected;
    };
    // From 30 to 300 the direct way is 270 forward, so the short way is 90 back, and a quarter of
    // that gives 30 - 22.5 = 7.5. The result is not wrapped into 0 to 360: half way from 350 to 10
    // is 360, not 0.
    const Case cases[] = {
        {10.0f, 350.0f, 0.5f, 0.0f},    // through 0, not through 180
        {350.0f, 10.0f, 0.5f, 360.0f},  // forward past 360
        {0.0f, 90.0f, 0.5f, 45.0f},
        {30.0f, 300.0f, 0.25f, 7.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(TransType::clerp(c.start, c.end, c.value), c.expected, 1e-4f);
}

TEST(TransTypeTest, BounceBranches) {
    struct Case {
        float value, expected;
    };
    // The first arc is 7.5625 * value squared, so 0.2 gives 0.3025. The arcs meet at 1, 2 and 2.5
    // divided by 2.75. The last two rows sit just below the first two of these borders, where the
    // eased value comes close to 1.
    const Case cases[] = {
        {0.2f, 2.0f + 8.0f * 0.3025f},       // first arc
        {0.5f, 2.0f + 8.0f * 0.765625f},     // second
        {0.8f, 2.0f + 8.0f * 0.94f},         // third
        {0.95f, 2.0f + 8.0f * 0.98453125f},  // last
        // The floats on either side of 2.5 / 2.75: the arcs meet there, so both land on the end.
        {0.9090908766f, 2.0f + 8.0f * 0.999999955f},
        {0.9090909362f, 2.0f + 8.0f * 0.999999981f},
        {0.363636f, 2.0f + 8.0f * 0.999998f},
        {0.72727f, 2.0f + 8.0f * 0.9999925f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_NEAR(TransType::easeOutBounce(2.0f, 10.0f, c.value), c.expected, 2e-5f);
    }
}

TEST(TransTypeTest, ElasticEndsAreExact) {
    // EXPECT_EQ leaves no tolerance: at progress 0 and 1 the curves must return start and end
    // themselves, not the small remainder that a decaying power of two leaves.
    for (EasingFunction f :
         {TransType::easeInElastic, TransType::easeOutElastic, TransType::easeInOutElastic}) {
        EXPECT_EQ(f(2.0f, 10.0f, 0.0f), 2.0f);
        EXPECT_EQ(f(2.0f, 10.0f, 1.0f), 10.0f);
    }
}

TEST(TransTypeTest, PunchDecaysAroundZero) {
    struct Case {
        float value, expected;
    };
    // The second argument is the amplitude of a sine that dies away: at 0.1 it is 2 * 0.5 *
    // sin(120 degrees) = 0.866. The swing goes both ways, shrinks below 0.007 by 0.8, and is zero
    // at both ends.
    const Case cases[] = {{0.0f, 0.0f},           {1.0f, 0.0f},           {0.1f, 0.866025404f},
                          {0.25f, -0.306186218f}, {0.5f, -0.0541265877f}, {0.8f, -0.00676582347f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The start is ignored.
        EXPECT_NEAR(TransType::punch(5.0f, 2.0f, c.value), c.expected, 2e-6f);
    }
}

TEST(TransTypeTest, MoveTransCheck) {
    struct Case {
        float t, expected;
    };
    // The result is not clamped to the second argument: it is already above 2 at t = 1 and still
    // grows at t = 1.5.
    const Case cases[] = {
        {0.3f, 1.24150433f}, {0.65f, 1.67892772f}, {1.0f, 2.19498558f}, {1.5f, 2.26545056f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(TransType::MoveTransCheck(1.0f, 2.0f, c.t), c.expected, 2e-5f);
    }
}

}  // namespace
