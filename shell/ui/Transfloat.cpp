/*
 * Starts runs of a float from its current value; the number after the value is a delay here,
 * whereas in TransVector::set(value, duration) it is the duration.
 */
#include "shell/ui/Transfloat.h"

#include <utility>

Transfloat& Transfloat::set(float value, float delay, TransDel endDel) {
    Value(value);
    EndDel = std::move(endDel);
    delayTimer(delay);
    return *this;
}

Transfloat& Transfloat::set(float value, float delay) {
    Value(value);
    delayTimer(delay);
    return *this;
}

Transfloat& Transfloat::set(float value, float delay, EasingFunction easing) {
    Value(value);
    if (easing) type = easing;
    delayTimer(delay);
    return *this;
}

Transfloat& Transfloat::set(float value) {
    Value(value);
    Rearm();
    return *this;
}
