#pragma once
#include "shell/ui/TransVector.h"

// The position channel of a Trans: the object's position: local when the Trans is local, world otherwise.
class PositionTrans : public TransVector {
  public:
    using TransVector::ObjData;
    using TransVector::TransVector;
    using TransVector::Value;

    // A run from the object's current value to `value`. Nothing changes when the object is gone.
    void Value(engine::Vec3 value) override;
    void ObjData(engine::Vec3 value) override;
    engine::Vec3 ObjData() const override;
};
