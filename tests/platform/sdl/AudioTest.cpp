#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/sdl/Audio.h"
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
    auto source = audio_->CreateSource(false);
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

TEST_F(AudioTest, MusicKeepsItsChannelWhileManySoundsPlay) {
    auto music = audio_->CreateSource(true);
    music->SetClip(Clip("bgm", 2.0f));
    music->SetLoop(true);
    music->Play();
    SoundRef hit = Clip("hit", 1.0f);
    std::vector<std::unique_ptr<SoundSource>> sounds;
    for (int i = 0; i < 40; ++i) {
        sounds.push_back(audio_->CreateSource(false));
        sounds.back()->SetClip(hit);
        sounds.back()->SetLoop(true);
        sounds.back()->Play();
    }
    EXPECT_TRUE(music->IsPlaying());
    for (const auto& s : sounds) EXPECT_TRUE(s->IsPlaying());
    EXPECT_GE(audio_->SoundChannels(), 40);

    // A second music source takes the music over; sounds are untouched.
    auto next = audio_->CreateSource(true);
    next->SetClip(Clip("bgm2", 1.0f));
    next->Play();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(next->IsPlaying());
    EXPECT_TRUE(sounds.front()->IsPlaying());
}

TEST_F(AudioTest, StoppingAFinishedSourceLeavesItsChannelsNewOwnerPlaying) {
    auto first = audio_->CreateSource(false);
    first->SetClip(Clip("blip", 0.01f));
    first->Play();
    // The silent driver plays in real time: the blip ends within a few buffers.
    for (int i = 0; i < 500 && first->IsPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(first->IsPlaying());
    auto second = audio_->CreateSource(false);
    second->SetClip(Clip("long", 1.0f));
    second->SetLoop(true);
    second->Play();  // takes the channel the blip left
    first->Stop();
    first.reset();
    EXPECT_TRUE(second->IsPlaying());
}

}  // namespace
}  // namespace forge::sdl::test
