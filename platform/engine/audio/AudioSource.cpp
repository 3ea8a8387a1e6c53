/*
 * Keeps the playing state of a sound source and tells one process-wide audio backend about changes
 * to it. Play, Stop and the setters for loop, mute and volume update the source first and then
 * call the backend, so the backend reads the new values from the source it is given. Animate moves
 * the playing time on and ends a sound that does not loop, without a call to the backend. Until a
 * backend is installed the calls go to one that does nothing, so callers need no null test.
 */
#include "platform/engine/audio/AudioSource.h"

#include <cmath>

#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/time/FrameTime.h"

namespace forge::eng {
namespace {

class NoAudio final : public IAudioBackend {
public:
    void Play(const AudioSource&) override {}
    void Stop(const AudioSource&) override {}
    void Changed(const AudioSource&) override {}
};

std::shared_ptr<IAudioBackend>& InstalledBackend() {
    static std::shared_ptr<IAudioBackend> backend = std::make_shared<NoAudio>();
    return backend;
}

}  // namespace

// Sets the fields directly and not through the setters, so reading them stops no sound and sends
// the backend no change.
void ReadAudioSource(AudioSource& a, FieldReader& f) {
    f.ReadAsset("clip", a.clip_);
    f.Read("loop", a.loop_);
    f.Read("mute", a.mute_);
    f.Read("volume", a.volume_);
    f.Read("playOnAwake", a.playOnAwake);
}

FORGE_REGISTER_BEHAVIOUR(AudioSource, "AudioSource", &ReadAudioSource);

void RecordingAudioBackend::Add(Event e, const AudioSource& s) {
    // Dropping before adding holds the list at kKeep: after 10001 events the first is gone and
    // `total` is 10001.
    if (entries.size() >= kKeep) entries.pop_front();
    entries.push_back({e, s.Clip() ? s.Clip()->Name() : std::string(), s.GetNode().Name(), s.GetInstanceID(), s.Loop(),
                       s.Mute(), Time().frameCount});
    ++total;
}

std::vector<std::string> RecordingAudioBackend::PlayedClips() const {
    std::vector<std::string> out;
    for (const auto& e : entries)
        if (e.event == Event::Play && !e.mute) out.push_back(e.clip);
    return out;
}

std::shared_ptr<IAudioBackend> SetAudioBackend(std::shared_ptr<IAudioBackend> backend) {
    auto previous = InstalledBackend();
    InstalledBackend() = backend ? std::move(backend) : std::make_shared<NoAudio>();
    return previous;
}

IAudioBackend& AudioBackend() { return *InstalledBackend(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Stop comes before the new clip is stored, so the backend still sees the old one.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    if (loop_ == loop) return;
    loop_ = loop;
    if (playing_) AudioBackend().Changed(*this);
}

void AudioSource::SetMute(bool mute) {
    if (mute_ == mute) return;
    mute_ = mute;
    if (playing_) AudioBackend().Changed(*this);
}

void AudioSource::SetVolume(float volume) {
    if (volume_ == volume) return;
    volume_ = volume;
    if (playing_) AudioBackend().Changed(*this);
}

void AudioSource::Play() {
    if (!clip_ || !IsActiveAndEnabled()) return;
    SetPlaying(true);
    time_ = 0.0f;
    AudioBackend().Play(*this);
}

void AudioSource::Stop() {
    if (!playing_) return;
    SetPlaying(false);
    time_ = 0.0f;
    AudioBackend().Stop(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Sound runs on real time, whatever the game's time scale.
void AudioSource::Animate(float) {
    if (!playing_ || !clip_) return;
    time_ += eng::Time().unscaledDeltaTime;
    const float length = clip_->Length();
    if (time_ < length) return;
    // With a 0.4 second clip a time of 1.0 wraps to 0.2, so one long frame may pass over whole
    // rounds. A clip of length zero ends even when it loops, since fmod by zero gives no usable
    // time.
    if (loop_ && length > 0.0f) {
        time_ = std::fmod(time_, length);
    } else {
        SetPlaying(false);  // the backend's sound has ended on its own
        time_ = 0.0f;
    }
}

}  // namespace forge::eng
