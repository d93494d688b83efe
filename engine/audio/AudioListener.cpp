/*
 * Attaches the component to the shared AudioSystem by address when enabled, and detaches it when
 * disabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::OnEnable() {
    AudioSystem::Instance().AttachListener(this);
}

void AudioListener::OnDisable() {
    AudioSystem::Instance().DetachListener(this);
}

}  // namespace engine
