/*
 * Keeps the current vector and writes it at the start, during and at the end of a run. These
 * writes and the reading of the start value go through the virtual ObjData pair, so a subclass
 * that overrides both can drive another target with the same run logic.
 */
#pragma once
#include "engine/core/Math.h"
#include "shell/ui/TransDefault.h"

// A channel over a 3-vector: every component follows the same eased progress.
class TransVector : public TransDefault {
  public:
    using TransDefault::TransDefault;

    engine::Vec3 Start;
    engine::Vec3 End;

    void SetObjectChange() override;
    void SetFinalObject() override { ObjData(End); }
    void SetStartObject() override { ObjData(Start); }

    virtual engine::Vec3 Value() const { return ObjData(); }
    // Called in mid-run, it departs from the value reached: at x = 4 on the way to 10, a new
    // target of 0 gives Start.x 4 and End.x 0.
    virtual void Value(engine::Vec3 value) {
        Start = ObjData();
        End = value;
    }
    virtual void ObjData(engine::Vec3 value) { m_vData = value; }
    virtual engine::Vec3 ObjData() const { return m_vData; }

    // Hides the base Init to return the derived type, so that set can be chained.
    TransVector& Init() {
        TransDefault::Init();
        return *this;
    }

    // The value comes first; an easing of nullptr keeps the current one.
    TransVector& set(engine::Vec3 value, float duration, float delay, EasingFunction easing,
                     TransDel startDel, TransDel updateDel, TransDel endDel);
    TransVector& set(engine::Vec3 value, float duration, EasingFunction easing, TransDel endDel);
    TransVector& set(engine::Vec3 value, float duration, TransDel endDel);
    TransVector& set(engine::Vec3 value, float duration, EasingFunction easing, float delay);
    TransVector& set(engine::Vec3 value, float duration, EasingFunction easing);
    TransVector& set(engine::Vec3 value, float duration, float delay);
    TransVector& set(engine::Vec3 value, float duration);
    TransVector& set(engine::Vec3 value);

  private:
    engine::Vec3 m_vData;
};
