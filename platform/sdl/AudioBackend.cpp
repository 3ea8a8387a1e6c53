#include "platform/sdl/AudioBackend.h"

#include "platform/engine/log/EngineLog.h"

namespace forge::sdl {
namespace {

// Every this many plays, voices whose sound has ended are let go (a source destroyed after its sound ended
// never says Stop).
constexpr int kSweepEvery = 64;

}  // namespace

SoundRef SdlAudioBackend::Decoded(const eng::AudioClip& clip) {
    if (clip.File().empty()) return nullptr;
    auto found = sounds_.find(clip.File());
    if (found != sounds_.end()) return found->second;
    std::string error;
    SoundRef sound = audio_.LoadClip(clip.File(), error);
    // Logged once: a missing sound file must not fill the log at every play.
    if (!sound) eng::EngineLogWarning("sound " + clip.Name() + " is silent: " + error);
    sounds_.emplace(clip.File(), sound);
    return sound;
}

void SdlAudioBackend::Play(const eng::AudioSource& source) {
    if (++playsSinceSweep_ >= kSweepEvery) {
        playsSinceSweep_ = 0;
        for (auto it = voices_.begin(); it != voices_.end();) {
            it = it->second->IsPlaying() ? std::next(it) : voices_.erase(it);
        }
    }
    SoundRef sound = source.Clip() ? Decoded(*source.Clip()) : nullptr;
    auto& voice = voices_[source.GetInstanceID()];
    if (!voice) voice = audio_.CreateSource();
    voice->Stop();
    voice->SetClip(std::move(sound));
    voice->SetLoop(source.Loop());
    voice->SetMute(source.Mute());
    voice->SetVolume(source.Volume());
    voice->Play();
}

void SdlAudioBackend::Stop(const eng::AudioSource& source) {
    voices_.erase(source.GetInstanceID());
}

void SdlAudioBackend::Changed(const eng::AudioSource& source) {
    auto found = voices_.find(source.GetInstanceID());
    if (found == voices_.end()) return;
    SoundSource& voice = *found->second;
    voice.SetMute(source.Mute());
    voice.SetVolume(source.Volume());
    voice.SetLoop(source.Loop());
}

bool SdlAudioBackend::Sounding(const eng::AudioSource& source) const {
    auto found = voices_.find(source.GetInstanceID());
    return found != voices_.end() && found->second->IsPlaying();
}

}  // namespace forge::sdl
