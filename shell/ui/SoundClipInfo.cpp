/*
 * Loads a sound's descriptor at construction and renders it into a clip on first demand, dropping
 * the descriptor once the clip exists.
 */
#include "shell/ui/SoundClipInfo.h"

#include <utility>

#include "engine/audio/SoundDescriptorParser.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

SoundClipInfo::SoundClipInfo(std::string resPath, float volume) : path(std::move(resPath)), volume(volume) {
    if (!engine::Resources::Instance().Exists(path)) {
        engine::Log::Debug("SoundClipInfo: no sound resource " + path);
        // Both private members stay empty, so clip() returns nullptr from then on.
        return;
    }
    m_pending = engine::SoundDescriptorParser::Load(path);
}

const std::shared_ptr<const engine::AudioClip>& SoundClipInfo::clip() {
    if (!m_clip && m_pending) {
        // The clip is named after the last path part: Sound/BGM/BGM_win gives BGM_win.
        const auto slash = path.find_last_of('/');
        m_clip = std::make_shared<const engine::AudioClip>(
            engine::Synth::Render(*m_pending, slash == std::string::npos ? path : path.substr(slash + 1)));
        m_pending.reset();
    }
    return m_clip;
}
