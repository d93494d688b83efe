#pragma once
#include "shell/ui/TransDefault.h"

// A channel over an on/off value: it has no in-between values, so it shows its end value for the whole
// run, from the moment its delay has passed.
class Transbool : public TransDefault {
  public:
    using TransDefault::TransDefault;

    bool Start = false;
    bool End = false;

    void SetObjectChange() override { ObjData(End); }
    void SetFinalObject() override { ObjData(End); }
    void SetStartObject() override { ObjData(Start); }

    virtual bool Value() const { return ObjData(); }
    virtual void Value(bool value) {
        Start = ObjData();
        End = value;
    }
    virtual void ObjData(bool value) { m_bData = value; }
    virtual bool ObjData() const { return m_bData; }

    Transbool& set(bool value, float delay, TransDel endDel);
    Transbool& set(bool value, float delay);
    Transbool& set(bool value, float delay, EasingFunction easing);
    Transbool& set(bool value);

  private:
    bool m_bData = false;
};
