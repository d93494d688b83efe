#pragma once
#include "shell/ui/Transbool.h"

// The on/off channel of a Trans: switches the object to its end state once the delay has passed.
class ActiveTrans : public Transbool {
  public:
    using Transbool::ObjData;
    using Transbool::Transbool;
    using Transbool::Value;

    // Remembers the object's current state as the start. Nothing changes when the object is gone.
    void Value(bool value) override;
    void ObjData(bool value) override;
    bool ObjData() const override;
};
