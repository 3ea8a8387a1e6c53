#pragma once
// The engine's audio backend on the desktop: every engine audio source that plays gets a voice of SdlAudio,
// with its clip decoded once from the clip asset's file.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/audio/AudioSource.h"
#include "platform/sdl/Audio.h"

namespace forge::sdl {

class SdlAudioBackend final : public eng::IAudioBackend {
public:
    // `audio` must outlive the backend.
    explicit SdlAudioBackend(SdlAudio& audio) : audio_(audio) {}

    void Play(const eng::AudioSource& source) override;
    void Stop(const eng::AudioSource& source) override;
    void Changed(const eng::AudioSource& source) override;

    // Whether the mixer is playing this source's sound (muted sounds count).
    bool Sounding(const eng::AudioSource& source) const;
    size_t Voices() const { return voices_.size(); }

private:
    SoundRef Decoded(const eng::AudioClip& clip);

    SdlAudio& audio_;
    std::unordered_map<int32_t, std::unique_ptr<SoundSource>> voices_;  // by the source's instance id
    std::unordered_map<std::string, SoundRef> sounds_;                  // by file; null: cannot be read
    int playsSinceSweep_ = 0;
};

}  // namespace forge::sdl
