/*
 * Checks sound effects, background music and vibration through a recording audio backend and a
 * haptics log instead of real devices. The fixture adds a player entity with the saved switches,
 * binds those switches to the settings helper, adds the audio and vibration components to the
 * client, and loads the config before each test body. A sound is a task: most tests inspect the
 * log straight after the call, then run frames until the task ends and count the objects lying
 * idle in the pool. The pools are reached through one global container and keyed by template name,
 * so a count within a test builds on the plays before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/UiFixture.h"
#include "config/ConfigComponent.h"
#include "runtime/time/TimeScaleComponent.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/pool/ViewPoolObject.h"
#include "ui/settings/PlayerSettings.h"

namespace forge {
namespace {

// The player's saved switches, as the player state one level up keeps them.
class TestPlayerInfo final : public Entity, public IAwake<> {
    FORGE_ENTITY(TestPlayerInfo, Entity)
    bool musicOn = true;
    bool soundOn = true;
    bool vibrationOn = true;
    bool hasRate = false;
};

class AudioTest : public test::UiTest {
protected:
    // With no latency a load finishes inside the call that starts it. SetUp's IsCompleted check
    // and the Played() checks made before any frame is stepped depend on this.
    int LatencyFrames() const override { return 0; }
    std::vector<std::filesystem::path> ExtraCatalogs() const override { return {FORGE_TABLE_CATALOG}; }
    void AddClientComponents() override {
        test::UiTest::AddClientComponents();
        player_ = Client()->AddComponent<TestPlayerInfo>();
        // Binds members, not their current values, so a test can flip player_->soundOn and the
        // next play call sees the change without a new Bind.
        PlayerSettingsHelper::Bind<TestPlayerInfo>(&TestPlayerInfo::musicOn, &TestPlayerInfo::soundOn,
                                                   &TestPlayerInfo::vibrationOn, &TestPlayerInfo::hasRate);
        vibration_ = Client()->AddComponent<VibrationViewComponent>();
        audio_ = Client()->AddComponent<AudioViewComponent>();
    }
    void SetUp() override {
        test::UiTest::SetUp();
        CoTask<> load = ConfigComponentSystem::Load(ConfigComponent::Instance());
        ASSERT_TRUE(load.IsCompleted());
        // A failed task also counts as completed, so the check above would let a broken load pass;
        // GetResult rethrows its exception here.
        load.GetResult();
        driver_->Sounds().entries.clear();
    }
    void TearDown() override {
        // The lookup is set through static functions and would outlast this test's player, so it
        // is cleared before the base class tears down.
        PlayerSettingsHelper::SetLookup({});
        test::UiTest::TearDown();
    }

    std::vector<std::string> Played() const { return driver_->Sounds().PlayedClips(); }
    int Stops() const {
        int n = 0;
        for (const auto& e : driver_->Sounds().entries) n += e.event == eng::RecordingAudioBackend::Event::Stop;
        return n;
    }
    bool Loaded(const std::string& clip) {
        std::shared_ptr<eng::Asset> out;
        // The asset found is held only by the local pointer, so asking leaves no lasting hold that
        // could disturb the release checks.
        return AddressableContainerComponentSystem::TryGetAny(ClientAssets(), audio_->Id, clip, out);
    }
    // The idle sound objects of the default template.
    size_t Idle() {
        // Find gives null for a template that has no pool yet; that counts as zero idle objects.
        auto* stack = ViewObjectPoolContainer::Instance->pools.Find(kSoundTemplate);
        return stack ? stack->size() : 0;
    }
    // Plays and runs frames until the sound is over (its object back in its pool).
    void PlayThrough(CoTask<> sound) { Await(std::move(sound), 200); }

    // Borrowed pointers: the client owns the components, and AddClientComponents sets all three.
    TestPlayerInfo* player_ = nullptr;
    AudioViewComponent* audio_ = nullptr;
    VibrationViewComponent* vibration_ = nullptr;
};

TEST_F(AudioTest, ASoundPlaysOnAPooledObjectThatGoesBackWhenItsClipEnds) {
    CoTask<> coin = AudioViewComponentSystem::PlaySoundByDefault(audio_, kSoundCoin);
    EXPECT_EQ(Played(), std::vector<std::string>{kSoundCoin});
    EXPECT_EQ(Idle(), 0u);
    PlayThrough(std::move(coin));
    EXPECT_EQ(Idle(), 1u);

    // While game time stands still the sound keeps its object.
    CoTask<> again = AudioViewComponentSystem::PlaySoundByDefault(audio_, kSoundCoin);
    // Paused after the play call, so it is the wait already running that has to stop. Restart must
    // come before PlayThrough, or the task could not end within its frames.
    TimeScaleComponentSystem::Pause(Client()->GetComponent<TimeScaleComponent>());
    Step(100);
    EXPECT_FALSE(again.IsCompleted());
    EXPECT_EQ(Idle(), 0u);
    TimeScaleComponentSystem::Restart(Client()->GetComponent<TimeScaleComponent>());
    PlayThrough(std::move(again));
    EXPECT_EQ(Idle(), 1u) << "the same object served both plays";

    // With sound off nothing is fetched or played.
    player_->soundOn = false;
    // Drops the two coin plays from the log, so that an empty Played() speaks for the silent call
    // alone.
    driver_->Sounds().entries.clear();
    CoTask<> silent = AudioViewComponentSystem::PlaySoundByDefault(audio_, kSoundGem);
    EXPECT_TRUE(silent.IsCompleted());
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(Idle(), 1u);
}

TEST_F(AudioTest, SwitchingAClipReleasesItOnlyWhenNoOtherSourceHoldsIt) {
    // Two coins at once take two objects, both holding the coin clip.
    CoTask<> a = AudioViewComponentSystem::PlaySoundByDefault(audio_, kSoundCoin);
    // Starts before the first coin's object is back, which forces a second object out of the pool.
    CoTask<> b = AudioViewComponentSystem::PlaySoundByDefault(audio_, kSoundCoin);
    PlayThrough(std::move(a));
    PlayThrough(std::move(b));
    ASSERT_EQ(Idle(), 2u);

    // One object switches to the upgrade clip; the other still holds the coin clip, which stays loaded.
    PlayThrough(AudioViewComponentSystem::PlaySoundByDefault(audio_, kSoundUpgrade));
    EXPECT_TRUE(Loaded(kSoundCoin));
    EXPECT_TRUE(Loaded(kSoundUpgrade));

    // The other switches too: now nobody holds the coin clip.
    CoTask<> c = AudioViewComponentSystem::PlaySoundByDefault(audio_, kSoundUpgrade);
    CoTask<> d = AudioViewComponentSystem::PlaySoundByDefault(audio_, kSoundGem);
    PlayThrough(std::move(c));
    PlayThrough(std::move(d));
    // Before c and d the idle objects held coin and upgrade. The two plays overlap and so take
    // both: whichever object c gets ends with upgrade and the other with gem. Either way coin has
    // no holder left and upgrade still has one.
    EXPECT_FALSE(Loaded(kSoundCoin));
    EXPECT_TRUE(Loaded(kSoundUpgrade));
    EXPECT_EQ(Played(), (std::vector<std::string>{kSoundCoin, kSoundCoin, kSoundUpgrade, kSoundUpgrade, kSoundGem}));
}

TEST_F(AudioTest, MusicFollowsItsSwitchAndLoadsItsClipOnce) {
    player_->musicOn = false;
    Await(AudioViewComponentSystem::PlayBgm(audio_));
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(Loaded("BGM_Main")) << "music off loads nothing";

    player_->musicOn = true;
    Await(AudioViewComponentSystem::PlayBgm(audio_));
    EXPECT_EQ(Played(), std::vector<std::string>{"BGM_Main"});
    // The Await returned although the clip loops, so the music's task covers its start and not its
    // playing time, unlike a sound's task.
    EXPECT_TRUE(audio_->bgmAudioSrc->Loop());
    AudioViewComponentSystem::StopBgm(audio_);
    EXPECT_FALSE(audio_->bgmAudioSrc->IsPlaying());
    Await(AudioViewComponentSystem::PlayBgm(audio_));
    EXPECT_EQ(Played().size(), 2u);
    // The log shows two starts, but a second load of the clip would have raised this count to 2.
    EXPECT_EQ(Assets().UseCount("BGM_Main"), 1) << "the second start reuses the clip";
}

TEST_F(AudioTest, OnlyTheAreaOnScreenIsHeard) {
    Ref<AudioPlayerView> world = Client()->AddChild<Entity>()->AddComponent<AudioPlayerView>();
    EXPECT_TRUE(world->isMute);
    Await(AudioPlayerViewSystem::PlaySoundByTemplate(world.get(), kSoundForging1));
    EXPECT_TRUE(Played().empty());
    AudioPlayerViewSystem::UnMute(world.get());
    CoTask<> strike = AudioPlayerViewSystem::PlaySoundByTemplate(world.get(), kSoundForging1);
    EXPECT_EQ(Played(), std::vector<std::string>{"SE_锻造1"}) << "the template plays its own clip";
    PlayThrough(std::move(strike));
    // This pool is keyed by the sound's own template, so Idle(), which looks at kSoundTemplate,
    // would not see the object.
    auto* idle = ViewObjectPoolContainer::Instance->pools.Find(kSoundForging1);
    EXPECT_EQ(idle ? idle->size() : 0u, 1u) << "the object goes back to its template's pool";
}

// The area's player decides at the call: a mute or unmute after it changes nothing for that sound. Its task
// ends only once the object is back in its pool, whether it is awaited or dropped, and a failure is carried
// by the task, not thrown at the call.
TEST_F(AudioTest, TheAreasPlayerDecidesAtTheCallAndItsTaskEndsWithTheSound) {
    Ref<AudioPlayerView> world = Client()->AddChild<Entity>()->AddComponent<AudioPlayerView>();
    auto idle = [] {
        auto* stack = ViewObjectPoolContainer::Instance->pools.Find(kSoundForging1);
        return stack ? stack->size() : 0u;
    };

    CoTask<> muted = AudioPlayerViewSystem::PlaySoundByTemplate(world.get(), kSoundForging1);
    AudioPlayerViewSystem::UnMute(world.get());
    EXPECT_TRUE(muted.IsCompleted());
    // Gives a late start some frames in which to show up in the log.
    Step(5);
    EXPECT_TRUE(Played().empty()) << "unmuted only after the call";

    CoTask<> strike = AudioPlayerViewSystem::PlaySoundByTemplate(world.get(), kSoundForging1);
    AudioPlayerViewSystem::Mute(world.get());
    EXPECT_EQ(Played().size(), 1u) << "muted only after the call";
    bool ended = false;
    // A count the pool does not reach here, so a 1 at the end must have been written by the
    // listener.
    size_t idleAtEnd = 99;
    // The coroutine reads its captures through the closure object, so the lambda needs a name that
    // outlives the task. The count is taken at the moment of resuming, because a check after Await
    // could not tell whether the object came back before or after the waiter ran.
    auto listen = [&](CoTask<> sound) -> CoTask<> {
        co_await sound;
        ended = true;
        idleAtEnd = idle();
    };
    CoTask<> listener = listen(std::move(strike));
    Step(2);
    EXPECT_FALSE(ended) << "the clip is still playing";
    Await(std::move(listener), 200);
    EXPECT_EQ(idleAtEnd, 1u) << "the object was back before the waiter resumed";

    AudioPlayerViewSystem::UnMute(world.get());
    { CoTask<> dropped = AudioPlayerViewSystem::PlaySoundByTemplate(world.get(), kSoundForging1); }
    // The one idle object is out again although its task was destroyed at the closing brace.
    EXPECT_EQ(idle(), 0u);
    RunUntil([&] { return idle() == 1u; }, 200);
    EXPECT_EQ(idle(), 1u) << "a dropped task still plays through and gives its object back";

    // Without a container the play call must fail. The pointer is put back before the ASSERT,
    // which would leave the test at once and hand the teardown a null container.
    ViewObjectPoolContainer* pools = std::exchange(ViewObjectPoolContainer::Instance, nullptr);
    CoTask<> failed;
    EXPECT_NO_THROW(failed = AudioPlayerViewSystem::PlaySoundByTemplate(world.get(), kSoundForging1));
    ViewObjectPoolContainer::Instance = pools;
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_THROW(failed.GetResult(), InvalidOperationException);
}

// However long its clip says it is, a sound keeps its object while game time stands still.
TEST_F(AudioTest, AClipOfNoLengthStillWaitsOnTheSoundsClock) {
    // A first play puts one object in the pool, so the loop can reach its audio source and knows
    // the next play will take that same object.
    PlayThrough(AudioViewComponentSystem::PlaySoundByTemplate(audio_, kSoundForging1));
    auto* stack = ViewObjectPoolContainer::Instance->pools.Find(kSoundForging1);
    ASSERT_TRUE(stack && stack->size() == 1u);
    // A wait measured by clip length alone would be over at once for 0 and already past for -0.5.
    for (float length : {0.0f, -0.5f}) {
        SCOPED_TRACE(length);
        stack->back()->GetNode().Get<eng::AudioSource>()->SetClip(
            std::make_shared<eng::AudioClip>("SE_blank", "", length));
        // Here the clock stops before the play call, so the sound both starts and waits on stopped
        // time.
        TimeScaleComponentSystem::Pause(Client()->GetComponent<TimeScaleComponent>());
        CoTask<> sound = AudioViewComponentSystem::PlaySoundByTemplate(audio_, kSoundForging1);
        Step(5);
        EXPECT_FALSE(sound.IsCompleted());
        EXPECT_EQ(stack->size(), 0u);
        TimeScaleComponentSystem::Restart(Client()->GetComponent<TimeScaleComponent>());
        PlayThrough(std::move(sound));
        EXPECT_EQ(stack->size(), 1u);
    }
}

TEST_F(AudioTest, VibrationFollowsItsSwitch) {
    VibrationComponentSystem::Play(vibration_);
    // An ASSERT, because the next lines index the first pulse.
    ASSERT_EQ(driver_->HapticPulses().pulses.size(), 1u);
    EXPECT_FLOAT_EQ(driver_->HapticPulses().pulses[0].amplitude, 0.2f);
    EXPECT_FLOAT_EQ(driver_->HapticPulses().pulses[0].frequency, 0.3f);
    player_->vibrationOn = false;
    VibrationComponentSystem::Play(vibration_);
    // The log was not cleared, so a count still at 1 means the second call added no pulse.
    EXPECT_EQ(driver_->HapticPulses().pulses.size(), 1u);
}

}  // namespace
}  // namespace forge
