#pragma once
#include "shell/ui/TransVector.h"

// The scale channel of a Trans: the object's scale: read as the local scale (the overall world scale when the
// Trans is not local), always written as the local scale.
class ScaleTrans : public TransVector {
  public:
    using TransVector::ObjData;
    using TransVector::TransVector;
    using TransVector::Value;

    // A run from the object's current value to `value`. Nothing changes when the object is gone.
    void Value(engine::Vec3 value) override;
    void ObjData(engine::Vec3 value) override;
    engine::Vec3 ObjData() const override;
};
