#pragma once
#include "shell/ui/TransDefault.h"

// A channel over one float, kept in the channel itself (ObjData) for callbacks to read.
class Transfloat : public TransDefault {
  public:
    using TransDefault::TransDefault;

    float Start = 0.0f;
    float End = 0.0f;

    void SetObjectChange() override { ObjData(Start + (End - Start) * GetEasingFunction()); }
    void SetFinalObject() override { ObjData(End); }
    void SetStartObject() override { ObjData(Start); }

    // The current value.
    virtual float Value() const { return ObjData(); }
    // A run from the current value to `value`.
    virtual void Value(float value) {
        Start = ObjData();
        End = value;
    }
    virtual void ObjData(float value) { m_fData = value; }
    virtual float ObjData() const { return m_fData; }

    Transfloat& set(float value, float delay, TransDel endDel);
    Transfloat& set(float value, float delay);
    Transfloat& set(float value, float delay, EasingFunction easing);
    Transfloat& set(float value);

  private:
    float m_fData = 0.0f;
};
