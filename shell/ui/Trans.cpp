/*
 * Bundles the tween channels of one object and steps them together. Each channel pairs a pointer
 * with a presence flag: the flag decides whether it takes part, while the pointer survives a drop,
 * so Revive can reset and reuse the same channel. TransManager calls Update each step and removes
 * the Trans once m_Finish is set and nothing is busy.
 */
#include "shell/ui/Trans.h"

#include "engine/scene/Node.h"
#include "shell/ui/TransManager.h"

namespace {

// A fresh channel, or a dropped one brought back as fresh, resting on the object's current value.
template <class Channel>
Channel& Revive(std::unique_ptr<Channel>& channel, bool& present, Trans* owner) {
    if (!channel) channel = std::make_unique<Channel>(owner);
    // A channel that is already present is returned as it stands, so fetching it mid-run does not
    // disturb the run.
    if (!present) {
        present = true;
        channel->Init();
        channel->Start = channel->ObjData();
        channel->End = channel->Start;
    }
    return *channel;
}

}  // namespace

Trans::Trans(engine::Node& obj, bool local) : m_Obj(obj), m_isLocal(local) {}

Trans::~Trans() = default;

std::shared_ptr<Trans> Trans::Create(engine::Node& obj, bool local) {
    auto trans = std::make_shared<Trans>(obj, local);
    // The manager shares ownership, so the tween keeps running even if the caller drops the
    // returned pointer.
    TransManager::instance().Add(trans);
    return trans;
}

PositionTrans& Trans::position() {
    return Revive(m_position, m_bPosition, this);
}

ScaleTrans& Trans::Scale() {
    return Revive(m_Scale, m_bScale, this);
}

RotationTrans& Trans::Rotation() {
    return Revive(m_Rotation, m_bRotation, this);
}

ActiveTrans& Trans::Active() {
    return Revive(m_Active, m_bActive, this);
}

void Trans::Init() {
    m_Finish = false;
    m_bPosition = false;
    m_bScale = false;
    m_bRotation = false;
}

void Trans::TotlaTimer(float duration) {
    if (m_bPosition) m_position->Timer(duration);
    if (m_bScale) m_Scale->Timer(duration);
    if (m_bRotation) m_Rotation->Timer(duration);
}

void Trans::AllSkip() {
    if (m_bPosition) m_position->Skip();
    if (m_bScale) m_Scale->Skip();
    if (m_bRotation) m_Rotation->Skip();
    if (m_bActive) m_Active->Skip();
}

void Trans::Update(float deltaTime) {
    // IsBusy is false for a missing object, so the manager removes this Trans in the same step.
    if (!Object()) {
        m_Finish = true;
        return;
    }
    // Every present channel steps, busy or not: `|=` does not stop early. Presence is checked again
    // before each step, since a callback may drop a channel.
    bool busy = false;
    if (m_bPosition) busy |= m_position->Update(deltaTime);
    if (m_bScale) busy |= m_Scale->Update(deltaTime);
    if (m_bRotation) busy |= m_Rotation->Update(deltaTime);
    bool unfinished = busy;
    // Update stands left of `||`, so the on/off channel steps even while others are busy.
    if (m_bActive) unfinished = m_Active->Update(deltaTime) || busy;
    if (unfinished) return;
    // An end callback may have restarted a channel stepped earlier in this call; the manager
    // checks IsBusy again and then clears the flag.
    m_Finish = true;
    if (DeleteObject) {
        // Looked up afresh, as a callback in this step may have destroyed the object.
        if (engine::Node* node = Object()) node->Destroy();
    }
}

bool Trans::IsBusy() const {
    if (!Object()) return false;
    return (m_bPosition && m_position->IsBusy()) || (m_bScale && m_Scale->IsBusy()) ||
           (m_bRotation && m_Rotation->IsBusy()) || (m_bActive && m_Active->IsBusy());
}
