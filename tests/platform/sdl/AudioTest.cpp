#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/core/World.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/AudioBackend.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace forge::sdl::test {
namespace {

std::vector<int16_t> Tone(float seconds, int rate = 22050) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.1));
    }
    return samples;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string warning;
        audio_ = SdlAudio::Open(warning);
        ASSERT_TRUE(audio_) << warning;
    }
    SoundRef Clip(const char* name, float seconds) {
        std::string error;
        SoundRef clip = audio_->ClipFromSamples(name, Tone(seconds), 22050, error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }
    std::unique_ptr<SdlAudio> audio_;
};

TEST_F(AudioTest, ClipsKnowTheirLengthFromFilesAndSamples) {
    EXPECT_NEAR(Clip("tone", 1.5f)->Length(), 1.5f, 0.01f);

    TempDir dir;
    const std::string path = dir.File("hit.wav");
    const std::vector<uint8_t> wav = WavBytes(Tone(0.25f, 11025), 11025);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    std::string error;
    SoundRef fromFile = audio_->LoadClip(path, error);
    ASSERT_TRUE(fromFile) << error;
    EXPECT_NEAR(fromFile->Length(), 0.25f, 0.01f);
    EXPECT_EQ(audio_->LoadClip(path, error), fromFile);  // loaded once while held

    error.clear();
    EXPECT_FALSE(audio_->LoadClip(dir.File("missing.wav"), error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos);
    std::ofstream(dir.File("junk.wav")) << "not a sound";
    EXPECT_FALSE(audio_->LoadClip(dir.File("junk.wav"), error));
}

TEST_F(AudioTest, SourcesPlayStopLoopAndMuteLikeAnAudioSource) {
    auto source = audio_->CreateSource();
    source->Play();  // no clip: nothing
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->ClipLength(), 0.0f);

    source->SetClip(Clip("loop", 0.5f));
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->SetMute(true);  // muted sources keep their place in the sound
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->Mute());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    source->SetClip(Clip("other", 0.5f));  // a new clip stops the old one
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(source->ClipLength(), 0.5f, 0.01f);
}

TEST_F(AudioTest, PlayingVoicesKeepTheirChannelsAndThePoolGrowsToItsCap) {
    auto music = audio_->CreateSource();
    music->SetClip(Clip("bgm", 2.0f));
    music->SetLoop(true);
    music->Play();
    SoundRef hit = Clip("hit", 1.0f);
    std::vector<std::unique_ptr<SoundSource>> sounds;
    for (int i = 0; i < SdlAudio::kMaxChannels + 5; ++i) {
        sounds.push_back(audio_->CreateSource());
        sounds.back()->SetClip(hit);
        sounds.back()->SetLoop(true);
        sounds.back()->Play();
    }
    EXPECT_EQ(audio_->Channels(), SdlAudio::kMaxChannels);
    // The music and the first sounds play on; only the sounds past the cap are dropped.
    EXPECT_TRUE(music->IsPlaying());
    for (int i = 0; i < SdlAudio::kMaxChannels - 1; ++i)
        EXPECT_TRUE(sounds[static_cast<size_t>(i)]->IsPlaying()) << i;
    EXPECT_FALSE(sounds.back()->IsPlaying());
}

// Many tables strike with one clip: a few copies of a one-shot sound at a time, however many are asked for,
// where a loop or another clip still plays. A copy stopped early fades out, and no longer counts.
TEST_F(AudioTest, OneShotsOfASoundShareAFewChannels) {
    SoundRef strike = Clip("strike", 5.0f);
    std::vector<std::unique_ptr<SoundSource>> strikes;
    for (int i = 0; i <= SdlAudio::kVoicesPerSound; ++i) {
        strikes.push_back(audio_->CreateSource());
        strikes.back()->SetClip(strike);
        strikes.back()->Play();
    }
    for (int i = 0; i < SdlAudio::kVoicesPerSound; ++i)
        EXPECT_TRUE(strikes[static_cast<size_t>(i)]->IsPlaying()) << i;
    EXPECT_FALSE(strikes.back()->IsPlaying());

    auto looped = audio_->CreateSource();
    looped->SetClip(strike);
    looped->SetLoop(true);
    looped->Play();
    EXPECT_TRUE(looped->IsPlaying());
    auto coin = audio_->CreateSource();
    coin->SetClip(Clip("coin", 5.0f));
    coin->Play();
    EXPECT_TRUE(coin->IsPlaying());

    strikes.front()->Stop();
    strikes.back()->Play();
    EXPECT_TRUE(strikes.back()->IsPlaying());
    // The stopped copy fades out on its channel, and then lets it go.
    for (int i = 0; i < 500 && Mix_Playing(-1) > 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Mix_Playing(-1), 4);
}

// Minimised, the game holds its sounds where they are, the music too, and lets them go on when shown again.
TEST_F(AudioTest, PausedTheMixerHoldsEveryVoice) {
    auto music = audio_->CreateSource();
    music->SetClip(Clip("bgm", 2.0f));
    music->SetLoop(true);
    music->Play();
    auto hit = audio_->CreateSource();
    hit->SetClip(Clip("hit", 5.0f));
    hit->Play();
    audio_->SetPaused(true);
    EXPECT_EQ(Mix_Paused(-1), 2);
    EXPECT_TRUE(music->IsPlaying());
    // The time held is not played (a loop turned off later still ends with the pass it is in).
    const uint64_t held = audio_->SoundingMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(audio_->SoundingMs(), held);
    hit->Stop();  // nothing fades while held: the voice ends at once
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio_->SetPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioTest, LoopTurnedOffEndsTheSoundAfterItsPass) {
    auto source = audio_->CreateSource();
    source->SetClip(Clip("loop", 0.2f));
    source->SetLoop(true);
    source->Play();
    source->SetLoop(false);
    EXPECT_TRUE(source->IsPlaying());
    for (int i = 0; i < 500 && source->IsPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, StoppingAFinishedSourceLeavesItsChannelsNewOwnerPlaying) {
    auto first = audio_->CreateSource();
    first->SetClip(Clip("blip", 0.01f));
    first->Play();
    // The silent driver plays in real time: the blip ends within a few buffers.
    for (int i = 0; i < 500 && first->IsPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(first->IsPlaying());
    auto second = audio_->CreateSource();
    second->SetClip(Clip("long", 1.0f));
    second->SetLoop(true);
    second->Play();  // takes the channel the blip left
    first->Stop();
    first.reset();
    EXPECT_TRUE(second->IsPlaying());
}

TEST_F(AudioTest, EngineSourcesPlayThroughTheDesktopBackend) {
    TempDir dir;
    const std::string path = dir.File("coin.wav");
    const std::vector<uint8_t> wav = WavBytes(Tone(0.5f), 22050);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));

    auto backend = std::make_shared<SdlAudioBackend>(*audio_);
    auto previousBackend = eng::SetAudioBackend(backend);
    auto log = std::make_shared<eng::CapturingLogSink>();
    auto previousLog = eng::SetLogSink(log);
    {
        eng::World world;
        eng::Node* node = world.CreateNode("音效模板");
        auto* source = node->Add<eng::AudioSource>();
        source->SetClip(std::make_shared<eng::AudioClip>("SE_吃金币", path, 0.5f));
        source->SetLoop(true);
        source->Play();
        EXPECT_TRUE(backend->Sounding(*source));
        source->SetMute(true);  // muted, it still has its place in the sound
        EXPECT_TRUE(backend->Sounding(*source));
        node->SetActive(false);  // disabling stops it
        EXPECT_FALSE(backend->Sounding(*source));
        EXPECT_EQ(backend->Voices(), 0u);

        node->SetActive(true);
        source->SetClip(std::make_shared<eng::AudioClip>("SE_升级按钮", dir.File("absent.wav"), 0.5f));
        source->Play();
        source->Play();
        EXPECT_FALSE(backend->Sounding(*source));
        EXPECT_EQ(log->Count(eng::LogLevel::Warning), 1) << "a missing file is reported once";
    }
    eng::SetLogSink(previousLog);
    eng::SetAudioBackend(previousBackend);
}

// What `run` writes on this process's standard error; nothing when it cannot be caught.
std::optional<std::string> StandardErrorOf(const std::function<void()>& run) {
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int saved = dup(2);
    if (!capture || saved < 0) {
        if (capture) std::fclose(capture);
        if (saved >= 0) close(saved);
        return std::nullopt;
    }
    dup2(fileno(capture), 2);
    run();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::rewind(capture);
    std::string said;
    for (int c; (c = std::fgetc(capture)) != EOF;) said.push_back(static_cast<char>(c));
    std::fclose(capture);
    return said;
}

// As a player starts it on a machine with no sound server: SDL goes to ALSA (the tests run on the silent
// driver otherwise; a sound server's client would write into the home folder). Without a sound card, as on a
// build machine, the game goes on silent and says so in its warning alone: ALSA's own lines are not printed.
TEST(AudioOpenTest, WithoutASoundCardTheGameAloneSaysSo) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string previous = before ? before : "";
    unsetenv("SDL_AUDIODRIVER");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "alsa");
    std::string warning;
    std::unique_ptr<SdlAudio> audio;
    const std::optional<std::string> said = StandardErrorOf([&] { audio = SdlAudio::Open(warning); });
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (before) setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    ASSERT_TRUE(said) << "cannot catch standard error";
    ASSERT_TRUE(audio) << warning;
    EXPECT_EQ(said->find("ALSA lib"), std::string::npos) << *said;
    if (warning.empty()) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_NE(warning.find("plays silently"), std::string::npos) << warning;
}

}  // namespace
}  // namespace forge::sdl::test
