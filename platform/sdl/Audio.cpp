#include "platform/sdl/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace forge::sdl {
namespace {

constexpr int kFirstChannels = 16;

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// ALSA prints its own errors on standard error, eight lines of them when there is no sound card, before SDL
// hands the failure back, which the game then says in one line. The library opened here is the one SDL uses
// (linked or loaded by name, it is one copy in the process), so its errors go nowhere for SDL too.
void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    // Only when SDL may pick ALSA: another driver named (as the tests' silent one) needs no quieting.
    const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    if (driver && *driver && !std::strstr(driver, "alsa")) return;
    static const bool quiet = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);  // kept, as SDL keeps it
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        return setHandler && setHandler(&DropAlsaError) == 0;
    }();
    (void)quiet;
}

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

DecodedSound::~DecodedSound() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    PutLe(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(out, 16, 4);  // format chunk size
    PutLe(out, 1, 2);   // PCM
    PutLe(out, 1, 2);   // mono
    PutLe(out, static_cast<uint32_t>(sampleRate), 4);
    PutLe(out, static_cast<uint32_t>(sampleRate) * 2, 4);  // bytes per second
    PutLe(out, 2, 2);                                      // block align
    PutLe(out, 16, 2);                                     // bits per sample
    tag("data");
    PutLe(out, dataBytes, 4);
    for (int16_t s : samples) PutLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& warning) {
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    QuietAlsa();
    if (!OpenMixer()) {
        warning = std::string("no sound device (") + SDL_GetError() + "); the game plays silently";
        // The silent driver keeps every sound call working, lengths included.
        const char* before = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        const std::string previous = before ? before : "";
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        const bool ok = OpenMixer();
        if (before) {
            SDL_SetHint(SDL_HINT_AUDIODRIVER, previous.c_str());
        } else {
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        }
        if (!ok) {
            warning = std::string("cannot start sound: ") + SDL_GetError();
            return nullptr;
        }
    }
    audio->channels_ = Mix_AllocateChannels(kFirstChannels);
    audio->owners_.assign(static_cast<size_t>(audio->channels_), 0);
    audio->loops_.assign(static_cast<size_t>(audio->channels_), false);
    return audio;
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

SoundRef SdlAudio::FromChunk(std::string name, Mix_Chunk* chunk) {
    int freq = 0;
    Uint16 format = 0;
    int channels = 0;
    float length = 0.0f;
    if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0) {
        const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
        length = static_cast<float>(static_cast<double>(chunk->alen) / bytesPerFrame / freq);
    }
    return std::make_shared<DecodedSound>(std::move(name), chunk, length);
}

SoundRef SdlAudio::LoadClip(const std::string& path, std::string& error) {
    auto found = files_.find(path);
    if (found != files_.end()) {
        if (SoundRef held = found->second.lock()) return held;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = "cannot read sound " + path + ": " + SDL_GetError();
        return nullptr;
    }
    // The file is closed here rather than by the mixer, which forgets to on some unreadable files.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    if (!chunk) {
        error = "cannot read sound " + path + ": " + Mix_GetError();
        return nullptr;
    }
    SoundRef clip = FromChunk(path, chunk);
    files_[path] = clip;
    return clip;
}

SoundRef SdlAudio::ClipFromSamples(std::string name, const std::vector<int16_t>& samples, int sampleRate,
                                   std::string& error) {
    if (sampleRate <= 0) {
        error = "sound " + name + ": sample rate must be positive";
        return nullptr;
    }
    const std::vector<uint8_t> wav = WavBytes(samples, sampleRate);
    SDL_RWops* memory = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    Mix_Chunk* chunk = memory ? Mix_LoadWAV_RW(memory, 0) : nullptr;
    if (memory) SDL_RWclose(memory);
    if (!chunk) {
        error = "sound " + name + ": " + Mix_GetError();
        return nullptr;
    }
    return FromChunk(std::move(name), chunk);
}

std::unique_ptr<SoundSource> SdlAudio::CreateSource() {
    return std::unique_ptr<SoundSource>(new SoundSource(*this, nextId_++));
}

int SdlAudio::Acquire(uint64_t owner, Mix_Chunk* chunk, bool loop, int volume) {
    // Channels only ever fall free behind our back, never become busy, so a free one stays free here. A
    // playing channel is never taken over.
    int channel = -1;
    int voices = 0;  // of this sound, not fading out
    for (int c = 0; c < channels_; ++c) {
        if (!Mix_Playing(c)) {
            if (channel < 0) channel = c;
        } else if (!loops_[static_cast<size_t>(c)] && Mix_GetChunk(c) == chunk &&
                   Mix_FadingChannel(c) != MIX_FADING_OUT) {
            ++voices;
        }
    }
    if (!loop && voices >= kVoicesPerSound) return -1;
    if (channel < 0 && channels_ < kMaxChannels) {
        const int before = channels_;
        channels_ = Mix_AllocateChannels(std::min(kMaxChannels, channels_ * 2));
        owners_.resize(static_cast<size_t>(channels_), 0);
        loops_.resize(static_cast<size_t>(channels_), false);
        if (channels_ > before) channel = before;
    }
    if (channel < 0) return -1;
    // The volume is set before the sound starts, so a muted voice never lets a few samples through.
    Mix_Volume(channel, volume);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return -1;
    owners_[static_cast<size_t>(channel)] = owner;
    loops_[static_cast<size_t>(channel)] = loop;
    return channel;
}

bool SdlAudio::Owns(uint64_t owner, int channel) const {
    return channel >= 0 && channel < channels_ && owners_[static_cast<size_t>(channel)] == owner;
}

void SdlAudio::Release(uint64_t owner, int channel) {
    // A channel handed to another source since must not be stopped on this one's behalf.
    if (!Owns(owner, channel)) return;
    // Paused, a fade would only run out while nothing is heard, and end the sound at the resume.
    if (paused_ || Mix_FadeOutChannel(channel, kStopFadeMs) == 0) Mix_HaltChannel(channel);
    owners_[static_cast<size_t>(channel)] = 0;
}

void SdlAudio::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        pausedAtMs_ = SDL_GetTicks64();
        Mix_Pause(-1);
    } else {
        heldMs_ += SDL_GetTicks64() - pausedAtMs_;
        Mix_Resume(-1);
    }
}

uint64_t SdlAudio::SoundingMs() const {
    const uint64_t now = SDL_GetTicks64();
    return now - heldMs_ - (paused_ ? now - pausedAtMs_ : 0);
}

SoundSource::~SoundSource() {
    Stop();
}

void SoundSource::SetClip(SoundRef clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void SoundSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void SoundSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

int SoundSource::MixVolume() const {
    return mute_ ? 0 : static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME));
}

void SoundSource::ApplyVolume() const {
    if (audio_.Owns(id_, channel_)) Mix_Volume(channel_, MixVolume());
}

void SoundSource::Play() {
    if (!clip_ || !clip_->Chunk()) return;
    Stop();
    channel_ = audio_.Acquire(id_, clip_->Chunk(), loop_, MixVolume());
    startedMs_ = audio_.SoundingMs();
}

void SoundSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    if (!IsPlaying()) return;
    if (loop) {
        Play();  // the mixer cannot extend a sound already under way
        return;
    }
    const double length = static_cast<double>(clip_->Length());
    if (length <= 0.0) return;
    const double played = static_cast<double>(audio_.SoundingMs() - startedMs_) / 1000.0;
    const double left = length - std::fmod(played, length);
    audio_.loops_[static_cast<size_t>(channel_)] = false;  // a one-shot now, in its last pass
    Mix_ExpireChannel(channel_, std::max(1, static_cast<int>(std::lround(left * 1000.0))));
}

void SoundSource::Stop() {
    audio_.Release(id_, channel_);
    channel_ = -1;
}

bool SoundSource::IsPlaying() const {
    return clip_ && audio_.Owns(id_, channel_) && Mix_Playing(channel_) &&
           Mix_GetChunk(channel_) == clip_->Chunk();
}

}  // namespace forge::sdl
