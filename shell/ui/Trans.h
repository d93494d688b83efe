#pragma once
#include <memory>

#include "engine/scene/NodeHandle.h"
#include "shell/ui/ActiveTrans.h"
#include "shell/ui/PositionTrans.h"
#include "shell/ui/RotationTrans.h"
#include "shell/ui/ScaleTrans.h"

namespace engine {
class Node;
}

// The tweens of one animated object: position, scale, rotation and on/off channels, each made on first
// use. The object is held by handle, so an object destroyed mid-tween ends its Trans untouched.
class Trans {
  public:
    Trans(engine::Node& obj, bool local);
    ~Trans();
    Trans(const Trans&) = delete;
    Trans& operator=(const Trans&) = delete;

    // Makes a Trans for `obj` and registers it with the TransManager, replacing any earlier one.
    static std::shared_ptr<Trans> Create(engine::Node& obj, bool local = true);

    engine::NodeHandle m_Obj;
    bool m_isLocal = true;
    bool m_Finish = false;
    // Destroy the object once every channel has finished.
    bool DeleteObject = false;

    // The object, or nullptr once it is gone.
    engine::Node* Object() const { return m_Obj.Get(); }

    // The channels, made on first access. A new channel starts and ends at the object's current value,
    // so one that is fetched but never set leaves the object as it is.
    PositionTrans& position();
    ScaleTrans& Scale();
    RotationTrans& Rotation();
    ActiveTrans& Active();
    bool HasPosition() const { return m_bPosition; }
    bool HasScale() const { return m_bScale; }
    bool HasRotation() const { return m_bRotation; }
    bool HasActive() const { return m_bActive; }

    // Clears m_Finish and drops the position, scale and rotation channels; the on/off channel stays.
    void Init();
    // Restarts the position, scale and rotation channels that exist as runs of `duration` seconds.
    void TotlaTimer(float duration);
    // Completes every existing channel at once.
    void AllSkip();

    // One step of the object's channels (position, scale, rotation, then on/off).
    void Update(float deltaTime);
    // The object exists and some channel has not finished.
    bool IsBusy() const;

  private:
    // Dropped channels are kept for reuse rather than freed: a callback may drop the very channel that
    // is calling it.
    std::unique_ptr<PositionTrans> m_position;
    std::unique_ptr<ScaleTrans> m_Scale;
    std::unique_ptr<RotationTrans> m_Rotation;
    std::unique_ptr<ActiveTrans> m_Active;
    bool m_bPosition = false;
    bool m_bScale = false;
    bool m_bRotation = false;
    bool m_bActive = false;
};
