#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundDescriptor.h"

// One entry of the sound manager's clip table: the clip of a sound and the volume it plays at.
//
// The descriptor is read (and checked) when the entry is made, so a broken sound file stops the game
// at start-up with its message; turning it into PCM waits until the clip is first asked for, so that
// the owner can choose when to spend the time (SoundManager makes the effects at once and each music
// track when it is first played).
struct SoundClipInfo {
    SoundClipInfo() = default;
    // A resource that does not exist leaves the entry without a clip (one debug-log line); a descriptor
    // that cannot be read throws engine::ResourceError.
    SoundClipInfo(std::string resPath, float volume);

    // The clip, rendered on the first call; nullptr when the resource is missing.
    const std::shared_ptr<const engine::AudioClip>& clip();
    bool HasResource() const { return m_clip != nullptr || m_pending.has_value(); }
    bool IsRendered() const { return m_clip != nullptr; }

    std::string path;
    float volume = 1.0f;

  private:
    std::optional<engine::SoundDescriptor> m_pending;
    std::shared_ptr<const engine::AudioClip> m_clip;
};
