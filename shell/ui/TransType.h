#pragma once

// (start, end, progress) -> eased value; the curves of TransType.
using EasingFunction = float (*)(float start, float end, float value);

// Easing curves of the tween engine: (start, end, value) -> the eased value between start and end, with
// value the run's progress from 0 to 1. Single precision with pi = 3.1415927, as the curves were tuned.
class TransType {
  public:
    TransType() = delete;

    static float linear(float start, float end, float value);
    // Angles in degrees, turning the short way round.
    static float clerp(float start, float end, float value);
    static float spring(float start, float end, float value);
    static float easeInQuad(float start, float end, float value);
    static float easeOutQuad(float start, float end, float value);
    static float easeInOutQuad(float start, float end, float value);
    static float easeInCubic(float start, float end, float value);
    static float easeOutCubic(float start, float end, float value);
    static float easeInOutCubic(float start, float end, float value);
    static float easeInQuart(float start, float end, float value);
    static float easeOutQuart(float start, float end, float value);
    static float easeInOutQuart(float start, float end, float value);
    static float easeInQuint(float start, float end, float value);
    static float easeOutQuint(float start, float end, float value);
    static float easeInOutQuint(float start, float end, float value);
    static float easeInSine(float start, float end, float value);
    static float easeOutSine(float start, float end, float value);
    static float easeInOutSine(float start, float end, float value);
    static float easeInExpo(float start, float end, float value);
    static float easeOutExpo(float start, float end, float value);
    static float easeInOutExpo(float start, float end, float value);
    static float easeInCirc(float start, float end, float value);
    static float easeOutCirc(float start, float end, float value);
    static float easeInOutCirc(float start, float end, float value);
    static float easeInBounce(float start, float end, float value);
    static float easeOutBounce(float start, float end, float value);
    static float easeInOutBounce(float start, float end, float value);
    static float easeInBack(float start, float end, float value);
    static float easeOutBack(float start, float end, float value);
    static float easeInOutBack(float start, float end, float value);
    // A decaying shake around 0 of the given amplitude; `start` is unused, so that punch has the shape
    // of an easing curve.
    static float punch(float start, float amplitude, float value);
    static float easeInElastic(float start, float end, float value);
    static float easeOutElastic(float start, float end, float value);
    static float easeInOutElastic(float start, float end, float value);

    // A forward motion that swings ahead and back once over tMax: start + t plus a sine wobble of 20 %.
    static float MoveTransCheck(float start, float tMax, float t);
};
