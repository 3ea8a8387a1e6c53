#pragma once
// A sound source on a node: a clip, play and stop, loop, mute and volume. What is heard is the backend's
// business (SDL on the desktop; headless a recorder); the source itself knows whether it is playing from
// the clip's length.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/engine/assets/Asset.h"
#include "platform/engine/core/Node.h"

namespace forge::eng {

class AudioSource;

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // Starts the source's clip from its beginning with the source's loop, mute and volume.
    virtual void Play(const AudioSource& source) = 0;
    virtual void Stop(const AudioSource& source) = 0;
    // Mute, volume or loop changed while the source plays.
    virtual void Changed(const AudioSource& source) = 0;
};

// Keeps what was asked, for headless runs and tests.
class RecordingAudioBackend final : public IAudioBackend {
public:
    enum class Event { Play, Stop, Changed };
    struct Entry {
        Event event;
        std::string clip;   // the clip's address
        std::string node;   // the source's node name
        int32_t source;     // the source's instance id
        bool loop;
        bool mute;
        int64_t frame;
    };
    void Play(const AudioSource& source) override { Add(Event::Play, source); }
    void Stop(const AudioSource& source) override { Add(Event::Stop, source); }
    void Changed(const AudioSource& source) override { Add(Event::Changed, source); }

    // The latest entries (at most kKeep; long runs drop the oldest) and how many there were in all.
    static constexpr size_t kKeep = 10000;
    std::deque<Entry> entries;
    int64_t total = 0;
    // The clips played (not muted), oldest first, among the kept entries.
    std::vector<std::string> PlayedClips() const;

private:
    void Add(Event e, const AudioSource& s);
};

// Installs the backend (null: one that does nothing); returns the previous one.
std::shared_ptr<IAudioBackend> SetAudioBackend(std::shared_ptr<IAudioBackend> backend);
IAudioBackend& AudioBackend();

class AudioSource : public Behaviour {
public:
    AudioSource() {
        JoinAnimationStep();
        RestInAnimationStep(true);
    }

    bool playOnAwake = false;  // plays each time the node is enabled

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // Changing the clip stops the current sound.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    // Plays the clip from its start (again, when already playing). Without a clip nothing happens.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    float Time() const { return time_; }  // seconds into the clip

    void OnEnable() override;
    void OnDisable() override;

protected:
    void Animate(float deltaTime) override;

private:
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1.0f;
    // Only through SetPlaying: a source that does not play rests in the animation step.
    void SetPlaying(bool playing) {
        playing_ = playing;
        RestInAnimationStep(!playing);
    }
    bool playing_ = false;
    float time_ = 0.0f;
    friend void ReadAudioSource(AudioSource&, class FieldReader&);
};

}  // namespace forge::eng
