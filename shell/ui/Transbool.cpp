/*
 * Starts switches of an on/off value: each overload records the target through Value first, then
 * hands the delay to delayTimer, or calls Rearm when it takes no delay.
 */
#include "shell/ui/Transbool.h"

#include <utility>

Transbool& Transbool::set(bool value, float delay, TransDel endDel) {
    Value(value);
    EndDel = std::move(endDel);
    delayTimer(delay);
    return *this;
}

Transbool& Transbool::set(bool value, float delay) {
    Value(value);
    delayTimer(delay);
    return *this;
}

Transbool& Transbool::set(bool value, float delay, EasingFunction easing) {
    Value(value);
    if (easing) type = easing;
    delayTimer(delay);
    return *this;
}

Transbool& Transbool::set(bool value) {
    Value(value);
    Rearm();
    return *this;
}
