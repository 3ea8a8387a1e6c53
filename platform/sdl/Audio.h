#pragma once
// Sound through SDL2_mixer: a growing pool of channels, used through voices that behave like the engine's
// audio source (clip, play, stop, loop, mute, clip length). A voice keeps its channel for as long as it
// plays, so the music (a looping voice like any other) is never cut off by sounds. Clips are decoded fully
// into memory; the game's clips are short, and the music is one loop.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace forge::sdl {

// A clip decoded into the mixer's format, shared by the sources that play it (the engine's AudioClip asset
// names the file it comes from).
class DecodedSound {
public:
    DecodedSound(std::string name, Mix_Chunk* chunk, float length)
        : name_(std::move(name)), chunk_(chunk), length_(length) {}
    ~DecodedSound();  // stops any channel still playing it; safe after the mixer has closed
    DecodedSound(const DecodedSound&) = delete;
    DecodedSound& operator=(const DecodedSound&) = delete;

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }  // seconds
    Mix_Chunk* Chunk() const { return chunk_; }

private:
    std::string name_;
    Mix_Chunk* chunk_;
    float length_;
};

using SoundRef = std::shared_ptr<const DecodedSound>;

class SdlAudio;

// One voice: it takes a free channel when it plays. A voice must not outlive its SdlAudio.
class SoundSource {
public:
    ~SoundSource();
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    // Changing the clip stops what the source is playing.
    void SetClip(SoundRef clip);
    const SoundRef& Clip() const { return clip_; }
    // Turned off while playing, the sound ends with its current pass; turned on, it starts again looping.
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }
    // A muted source goes on playing, silently, so unmuting resumes it where it has got to.
    void SetMute(bool mute);
    bool Mute() const { return mute_; }
    void SetVolume(float volume);  // 0..1
    float Volume() const { return volume_; }
    // Plays the clip from its start (again, when it is already playing); nothing without a clip.
    void Play();
    void Stop();
    bool IsPlaying() const;
    float ClipLength() const { return clip_ ? clip_->Length() : 0.0f; }

private:
    friend class SdlAudio;
    SoundSource(SdlAudio& audio, uint64_t id) : audio_(audio), id_(id) {}
    void ApplyVolume() const;
    int MixVolume() const;

    SdlAudio& audio_;
    uint64_t id_;
    SoundRef clip_;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1.0f;
    int channel_ = -1;
    uint64_t startedMs_ = 0;  // when the current sound started, on SdlAudio::SoundingMs
};

class SdlAudio {
public:
    // Opens the sound device. When none can be opened the mixer runs on SDL's silent driver, so clips still
    // load and report their lengths; `warning` then says why there is no sound. Null (with `warning` set)
    // only when even that fails.
    static std::unique_ptr<SdlAudio> Open(std::string& warning);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // A clip from a WAV, OGG, MP3 or FLAC file, loaded once while anyone holds it. Null with `error` set.
    SoundRef LoadClip(const std::string& path, std::string& error);
    // A clip from 16-bit mono samples (generated tones).
    SoundRef ClipFromSamples(std::string name, const std::vector<int16_t>& samples, int sampleRate,
                             std::string& error);

    std::unique_ptr<SoundSource> CreateSource();

    int Channels() const { return channels_; }  // channels in the pool at present
    static constexpr int kMaxChannels = 64;     // when every one of these plays, a new sound is dropped
    // A sound played once (not looping) is heard on at most this many channels at a time; one more such
    // play of it while they all sound is dropped (a loop always plays, and is not counted). Every forging
    // table strikes with one of three clips, so a busy forge would otherwise lay a copy of a clip over the
    // last for each table, past what the mix can hold.
    static constexpr int kVoicesPerSound = 2;
    // A sound stopped before its end fades out over this long rather than stopping dead (a click), and a
    // one-shot handed back just as it ends keeps its last few milliseconds.
    static constexpr int kStopFadeMs = 60;

    // Holds every channel where it is (the window minimised: the game stands still, and so does its sound)
    // and lets them go on again.
    void SetPaused(bool paused);
    // SDL's clock with the time held left out: how far the sounds have played, whatever was held between.
    uint64_t SoundingMs() const;

private:
    friend class SoundSource;
    SdlAudio() = default;
    SoundRef FromChunk(std::string name, Mix_Chunk* chunk);
    int Acquire(uint64_t owner, Mix_Chunk* chunk, bool loop, int volume);
    bool Owns(uint64_t owner, int channel) const;
    void Release(uint64_t owner, int channel);

    int channels_ = 0;
    bool paused_ = false;
    uint64_t pausedAtMs_ = 0;  // on SDL's clock
    uint64_t heldMs_ = 0;      // all the time held so far
    std::vector<uint64_t> owners_;  // the source on each channel, 0 for none
    std::vector<bool> loops_;       // whether each channel's sound was started looping
    uint64_t nextId_ = 1;
    std::unordered_map<std::string, std::weak_ptr<const DecodedSound>> files_;
};

// 16-bit mono PCM as the bytes of a WAV file.
std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int sampleRate);

}  // namespace forge::sdl
