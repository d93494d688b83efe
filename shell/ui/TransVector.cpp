/*
 * Moves a 3-vector between Start and End by one shared eased factor and starts its runs through
 * the set overloads. Each overload calls Value first, which copies the present vector into Start,
 * and only then touches timing, easing, delegates or delay. Settings an overload has no parameter
 * for are not assigned by it, so an EndDel given for an earlier run is not replaced by set(value,
 * duration).
 */
#include "shell/ui/TransVector.h"

#include <utility>

void TransVector::SetObjectChange() {
    // Read once, so that x, y and z share it. With Start.x 10, End.x 30 and a factor of 0.25, x
    // becomes 15; a factor above 1 is not clamped and carries the value past End.
    float eased = GetEasingFunction();
    ObjData({Start.x + (End.x - Start.x) * eased, Start.y + (End.y - Start.y) * eased,
             Start.z + (End.z - Start.z) * eased});
}

TransVector& TransVector::set(engine::Vec3 value, float duration, float delay, EasingFunction easing,
                              TransDel startDel, TransDel updateDel, TransDel endDel) {
    Value(value);
    Timer(duration);
    if (easing) type = easing;
    StartDel = std::move(startDel);
    UpdateDel = std::move(updateDel);
    EndDel = std::move(endDel);
    delayTimer(delay);
    return *this;
}

TransVector& TransVector::set(engine::Vec3 value, float duration, EasingFunction easing, TransDel endDel) {
    Value(value);
    Timer(duration);
    if (easing) type = easing;
    EndDel = std::move(endDel);
    return *this;
}

TransVector& TransVector::set(engine::Vec3 value, float duration, TransDel endDel) {
    Value(value);
    Timer(duration);
    EndDel = std::move(endDel);
    return *this;
}

TransVector& TransVector::set(engine::Vec3 value, float duration, EasingFunction easing, float delay) {
    Value(value);
    Timer(duration);
    if (easing) type = easing;
    delayTimer(delay);
    return *this;
}

TransVector& TransVector::set(engine::Vec3 value, float duration, EasingFunction easing) {
    Value(value);
    Timer(duration);
    if (easing) type = easing;
    return *this;
}

TransVector& TransVector::set(engine::Vec3 value, float duration, float delay) {
    Value(value);
    Timer(duration);
    delayTimer(delay);
    return *this;
}

TransVector& TransVector::set(engine::Vec3 value, float duration) {
    Value(value);
    Timer(duration);
    return *this;
}

TransVector& TransVector::set(engine::Vec3 value) {
    Value(value);
    Rearm();
    return *this;
}
