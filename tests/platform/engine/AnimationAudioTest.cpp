/*
 * Builds small nodes from JSON templates, calls their components directly, runs the frame loop and
 * then checks the resulting state or what a recording backend heard. Animators, playable graphs
 * and particle effects move on in the loop's animation step, so a request made between frames
 * often shows its effect only after the next one. The expected times are counts of fixed frames
 * multiplied by speed. The audio backend and the haptics are swapped through global setters, so
 * the code that installs a recorder also puts the previous one back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/Playables.h"
#include "platform/engine/assets/AssetSystem.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/World.h"
#include "platform/engine/haptics/Haptics.h"
#include "platform/engine/loop/FrameLoop.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/template/Template.h"
#include "platform/engine/time/FrameTime.h"
#include "tests/common/SourcePath.h"
#include "tests/platform/engine/EngineFixtures.h"

namespace forge::eng {
namespace {

// Plays its effect from its own animation step, as an animator's playables may.
class Cue : public Behaviour {
public:
    Cue() { JoinAnimationStep(); }
    ParticleEffect* effect = nullptr;

protected:
    void Animate(float) override {
        // The pointer is cleared before Play runs, so one assignment gives one play and later
        // steps find null and do nothing.
        if (effect) std::exchange(effect, nullptr)->Play(false);
    }
};

class AnimationAudioTest : public ::testing::Test {
protected:
    // The body runs after the member initializers, so the recorder already exists when it is
    // installed, and the backend it replaces is kept for the destructor.
    AnimationAudioTest() {
        ResetTime();
        previousAudio = SetAudioBackend(audio);
    }
    ~AnimationAudioTest() override { SetAudioBackend(previousAudio); }

    // The asset system resolves the names a template gives for clips and sprites; a name it can't
    // find makes the build throw TemplateError.
    Node* Build(const char* json) {
        return Template::Parse(Json::parse(json), "T", "t.json", nullptr)->Instantiate(nullptr, false, &assets);
    }
    void Frames(int n) {
        // Expected times in the tests count on this step: three frames are 0.3 s, and an animator
        // at speed 2 gains 0.2 s a frame.
        for (int i = 0; i < n; ++i) loop.RunFrame(0.1f);
    }

    // Declared ahead of the loop and the asset system because both are constructed with a
    // reference to it, and members are destroyed in reverse order.
    World world;
    FrameLoop loop{world};
    AssetSystem assets{world, FixtureCatalog()};
    std::shared_ptr<RecordingAudioBackend> audio = std::make_shared<RecordingAudioBackend>();
    std::shared_ptr<IAudioBackend> previousAudio;
};

TEST_F(AnimationAudioTest, AnimatorStatesFollowTriggersAtTheAnimationStep) {
    Node* smith = Build(R"({"name": "smith", "c": [{"type": "Animator", "clips": {"idle": 1.0, "forge": 0.5}}]})");
    auto* anim = smith->Get<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->CurrentState(), "idle") << "the first clip is the default";
    EXPECT_FLOAT_EQ(anim->ClipLength("forge"), 0.5f);
    // An unknown clip name gives a length of zero rather than an error.
    EXPECT_FLOAT_EQ(anim->ClipLength("none"), 0.0f);

    const int32_t forge = Animator::StringToHash("forge");
    anim->SetTrigger(forge);
    anim->SetSpeed(2.0f);
    anim->SetTrigger("jump");  // no such state: stays set
    EXPECT_EQ(anim->CurrentState(), "idle") << "triggers act in the animation step";
    Frames(1);
    EXPECT_EQ(anim->CurrentState(), "forge");
    EXPECT_FALSE(anim->IsTriggerSet(forge));
    EXPECT_TRUE(anim->IsTriggerSet(Animator::StringToHash("jump")));
    // The step that takes the trigger also advances the new state by its whole delta: 0.1 s at
    // speed 2 gives 0.2.
    EXPECT_NEAR(anim->StateTime(), 0.2f, 1e-5);
    // Requests are logged when made, in order and by name: the trigger set by hash reads the same
    // as one set by name, and the one that matched no state is there too.
    EXPECT_EQ(anim->Calls(), (std::deque<std::string>{"SetTrigger forge", "SetSpeed 2", "SetTrigger jump"}));
}

// While a graph plays, it drives the animator in place of its states: the graph hears every step, and the
// state, its time and the triggers set wait until the graph stops or goes.
TEST_F(AnimationAudioTest, APlayingGraphHoldsTheAnimatorsStatesAndTriggers) {
    struct Steps : PlayableBehaviour {
        std::vector<float> heard;
        void PrepareFrame(float deltaTime) override { heard.push_back(deltaTime); }
    };
    Node* smith =
        Build(R"({"name": "smith", "c": [{"type": "Animator", "clips": {"idle": 1.0, "forge": 0.5}}]})");
    auto* anim = smith->Get<Animator>();
    ASSERT_NE(anim, nullptr);
    auto steps = std::make_shared<Steps>();
    PlayableGraph graph = PlayableGraph::Create("Swing");
    // The graph drives the animator from here on without a call to Play; Play is needed only after
    // a Stop.
    PlayableGraph::Output(graph, Playable::CreateScript(graph, steps, 0), anim);
    const int32_t forge = Animator::StringToHash("forge");
    anim->SetTrigger(forge);
    anim->speed = 2.0f;
    Frames(2);
    EXPECT_EQ(steps->heard.size(), 2u);
    EXPECT_EQ(anim->CurrentState(), "idle");
    EXPECT_TRUE(anim->IsTriggerSet(forge));
    // Exactly zero, as the held state has not advanced at all in two frames.
    EXPECT_EQ(anim->StateTime(), 0.0f);

    graph.Stop();
    // The trigger set before the graph let go fires in this first free step, which then adds 0.1 s
    // at speed 2 to the new state.
    Frames(1);
    EXPECT_EQ(anim->CurrentState(), "forge");
    EXPECT_FALSE(anim->IsTriggerSet(forge));
    EXPECT_NEAR(anim->StateTime(), 0.2f, 1e-6);
    graph.Play();
    // Playing again freezes the state where it stands, at 0.2, and gives the graph its third step.
    Frames(1);
    EXPECT_NEAR(anim->StateTime(), 0.2f, 1e-6);
    graph.Destroy();
    Frames(1);
    // Time resumes from the frozen 0.2 and gains another 0.2, still inside the 0.5 s clip. The
    // graph has heard 2 + 1 steps; the frames after Stop and Destroy added none.
    EXPECT_NEAR(anim->StateTime(), 0.4f, 1e-6);
    EXPECT_EQ(steps->heard.size(), 3u);
}

// A rebound animator is what a fresh copy of its template is, whether it is enabled at the time or later.
TEST_F(AnimationAudioTest, AReboundAnimatorStartsAsTheTemplateMadeIt) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        Node* smith = Build(
            R"({"name": "smith", "c": [{"type": "Animator", "clips": {"idle": 1.0, "forge": 0.5}, "default": "forge", "speed": 1.5}]})");
        auto* anim = smith->Get<Animator>();
        ASSERT_NE(anim, nullptr);
        // Each call moves something away from what the template made, so that Rebind has a state,
        // speed, trigger, parameters, call log and graph to undo.
        anim->Play("idle");
        anim->SetSpeed(3.0f);
        anim->SetTrigger("jump");
        anim->SetFloat("heat", 0.5f);
        anim->SetBool("lit", true);
        anim->SetInteger("blows", 2);
        PlayableGraph graph = PlayableGraph::Create("Swing");
        PlayableGraph::Output(graph, Playable::CreateScript(graph, std::make_shared<PlayableBehaviour>(), 0),
                              anim);
        Frames(2);
        // Deactivated before the Rebind, so this round covers a rebind of a disabled animator,
        // which has no current state until it is enabled again.
        if (!enabled) smith->SetActive(false);

        anim->Rebind();
        if (!enabled) {
            EXPECT_EQ(anim->CurrentState(), "") << "the default state waits for the enable";
            smith->SetActive(true);
        }
        EXPECT_EQ(anim->CurrentState(), "forge");
        EXPECT_EQ(anim->StateTime(), 0.0f);
        EXPECT_FLOAT_EQ(anim->speed, 1.5f);
        EXPECT_FALSE(anim->IsTriggerSet(Animator::StringToHash("jump")));
        EXPECT_EQ(anim->GetFloat("heat"), 0.0f);
        EXPECT_FALSE(anim->GetBool("lit"));
        EXPECT_EQ(anim->GetInteger(Animator::StringToHash("blows")), 0);
        EXPECT_TRUE(anim->Calls().empty());
        Frames(1);
        // One frame of 0.1 s at the template's speed of 1.5. The graph has not been stopped or
        // destroyed yet, so a time still at zero would mean it kept its hold.
        EXPECT_NEAR(anim->StateTime(), 0.15f, 1e-6) << "no graph holds it any more";
        graph.Destroy();
    }
}

TEST_F(AnimationAudioTest, AnimatorKeepsItsLastRequestsOldestFirst) {
    Node* smith = Build(
        R"({"name": "smith", "c": [{"type": "Animator", "clips": {"idle": 1.0, "a-rather-long-state-name": 0.5}}]})");
    auto* anim = smith->Get<Animator>();
    ASSERT_NE(anim, nullptr);
    // These calls and the five below make kMaxCalls + 2 requests, so those for i = 0 and i = 1
    // fall out and the log begins at i = 2, an even index and so "idle". The check of calls[1]
    // needs i = 3 to exist, which takes a kMaxCalls of at least 7.
    for (size_t i = 0; i < Animator::kMaxCalls - 3; ++i)
        anim->Play(i % 2 ? "a-rather-long-state-name" : "idle");
    anim->SetFloat("heat", 0.5f);
    anim->SetBool("lit", true);
    anim->SetInteger("blows", -3);
    anim->ResetTrigger("forge");
    anim->Play("nowhere");  // unknown: recorded, not entered

    const std::deque<std::string> calls = anim->Calls();
    ASSERT_EQ(calls.size(), Animator::kMaxCalls);
    EXPECT_EQ(calls.front(), "Play idle") << "the two oldest requests were dropped";
    EXPECT_EQ(calls[1], "Play a-rather-long-state-name");
    EXPECT_EQ(std::deque<std::string>(calls.end() - 5, calls.end()),
              (std::deque<std::string>{"SetFloat heat 0.5", "SetBool lit true", "SetInteger blows -3",
                                       "ResetTrigger forge", "Play nowhere"}));
    // Play enters its state at once, with no frame run. The last known state asked for is at i =
    // kMaxCalls - 4, which is "idle" only while kMaxCalls is even.
    EXPECT_EQ(anim->CurrentState(), "idle");
}

TEST_F(AnimationAudioTest, ParticlesPlayWithTheirChildrenForTheirDuration) {
    Node* fx = Build(R"({"name": "fx", "c": [{"type": "ParticleEffect", "duration": 0.25}],
                         "children": [{"name": "sparks", "c": [{"type": "ParticleEffect", "duration": 1, "loop": true}]}]})");
    auto* main = fx->Get<ParticleEffect>();
    auto* sparks = fx->Find("sparks")->Get<ParticleEffect>();
    EXPECT_FALSE(main->IsPlaying());
    main->Play();
    EXPECT_TRUE(sparks->IsPlaying());
    Frames(3);
    EXPECT_FALSE(main->IsPlaying()) << "0.3 s is past the 0.25 s duration";
    EXPECT_TRUE(sparks->IsPlaying()) << "a looping effect goes on";
    EXPECT_EQ(main->PlayCount(), 1);
    // Stop still reaches the looping child although the parent has already played out.
    main->Stop();
    EXPECT_FALSE(sparks->IsPlaying());
}

// A play from inside the animation step acts where the effect stands in that step, which is where it was
// when enabled, however often it has played out since: behind the caller it advances in that same step,
// ahead of it it has advanced already and starts from zero.
TEST_F(AnimationAudioTest, AnEffectPlayedInTheAnimationStepKeepsItsPlaceInTheStep) {
    for (const auto& [effectFirst, playingWhenCued] :
         {std::pair{false, false}, std::pair{false, true}, std::pair{true, false}, std::pair{true, true}}) {
        SCOPED_TRACE(std::string(effectFirst ? "effect enabled first" : "effect enabled last") +
                     (playingWhenCued ? ", playing when cued" : ", played out when cued"));
        Node* node = Build(R"({"name": "fx"})");
        // The order of the two Add calls decides who comes first in the animation step, so the
        // effect is added either before the cue or after it.
        ParticleEffect* burst = effectFirst ? node->Add<ParticleEffect>() : nullptr;
        auto* cue = node->Add<Cue>();
        if (!burst) burst = node->Add<ParticleEffect>();
        burst->duration = 0.25f;
        burst->Play(false);
        Frames(4);  // played out
        ASSERT_FALSE(burst->IsPlaying());
        if (playingWhenCued) {
            // Leaves the effect 0.1 s into its run when the cue fires, so the cue has to restart
            // it rather than start it from rest.
            burst->Play(false);
            Frames(1);
        }
        cue->effect = burst;
        Frames(1);
        ASSERT_TRUE(burst->IsPlaying());
        // With the effect first, it has had its turn before the cue restarts it, so it ends the
        // frame at 0. With the cue first, the effect restarts and then takes its own turn, ending
        // at 0.1.
        EXPECT_NEAR(burst->Time(), effectFirst ? 0.0f : 0.1f, 1e-5);
        world.Destroy(node);
        Frames(1);
    }
}

// The step passes over effects that do not play without calling them; when the step's list closes up
// over a destroyed one, what rests and what plays must move with the effects.
TEST_F(AnimationAudioTest, EffectsKeepPlayingAndRestingWhenTheStepClosesUp) {
    std::vector<Node*> nodes;
    std::vector<ParticleEffect*> effects;
    // The node to be destroyed comes first, so that closing the gap moves both of the others.
    for (const char* name : {"gone", "playing", "resting"}) {
        nodes.push_back(Build((std::string(R"({"name": ")") + name + R"("})").c_str()));
        effects.push_back(nodes.back()->Add<ParticleEffect>());
        // Far longer than the few frames run here, so no effect ends by itself.
        effects.back()->duration = 10.0f;
    }
    effects[1]->Play(false);
    world.Destroy(nodes[0]);
    Frames(1);
    effects[2]->Play(false);
    Frames(1);
    // This one played through both frames, while the other was started only before the second.
    EXPECT_NEAR(effects[1]->Time(), 0.2f, 1e-5);
    EXPECT_NEAR(effects[2]->Time(), 0.1f, 1e-5);
    effects[1]->Stop(false);
    Frames(1);
    EXPECT_NEAR(effects[1]->Time(), 0.2f, 1e-5) << "a stopped effect stays where it stopped";
    EXPECT_NEAR(effects[2]->Time(), 0.2f, 1e-5);
}

TEST_F(AnimationAudioTest, AudioSourcePlaysItsClipThroughTheBackend) {
    Node* player = Build(R"({"name": "音效模板", "c": [{"type": "AudioSource", "clip": "SE_吃金币"}]})");
    auto* source = player->Get<AudioSource>();
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_FLOAT_EQ(source->Clip()->Length(), 0.4f);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->SetMute(true);
    // The clip lasts 0.4 s, so it still plays at 0.3 s, muted or not, and has ended at 0.5 s after
    // the next two frames.
    Frames(3);
    EXPECT_TRUE(source->IsPlaying());
    Frames(2);
    EXPECT_FALSE(source->IsPlaying()) << "ends after the clip's length";
    source->Play();
    player->SetActive(false);  // disabling stops it
    // The entries are Play, Changed for the mute, the second Play, and Stop from the deactivation.
    // The clip's natural end adds none.
    ASSERT_EQ(audio->entries.size(), 4u);
    EXPECT_EQ(audio->entries[0].event, RecordingAudioBackend::Event::Play);
    EXPECT_EQ(audio->entries[0].clip, "SE_吃金币");
    EXPECT_EQ(audio->entries[0].node, "音效模板");
    EXPECT_EQ(audio->entries[1].event, RecordingAudioBackend::Event::Changed);
    EXPECT_TRUE(audio->entries[1].mute);
    EXPECT_EQ(audio->entries[3].event, RecordingAudioBackend::Event::Stop);
    EXPECT_EQ(audio->PlayedClips(), std::vector<std::string>{"SE_吃金币"}) << "the muted second play is not heard";

    source->Play();  // on an inactive node: nothing
    EXPECT_EQ(audio->entries.size(), 4u);
    EXPECT_THROW(Build(R"({"name": "x", "c": [{"type": "AudioSource", "clip": "没有"}]})"), TemplateError);
}

TEST_F(AnimationAudioTest, SpriteRendererOwnMaterialLeavesTheSharedOneAlone) {
    Node* item = Build(R"({"name": "物品", "c": [{"type": "SpriteRenderer", "sprite": "物品图集",
                            "material": {"name": "M_Item", "floats": {"_FadeAmount": 1}}}]})");
    auto* r = item->Get<SpriteRenderer>();
    ASSERT_NE(r->sprite, nullptr);
    EXPECT_EQ(r->sprite->TextureRect().x, 256);
    // The shared material and the clone are both taken before GetMaterial gives this renderer its
    // own copy, so they show whether the later write leaks out of it.
    auto shared = r->SharedMaterial();
    Node* copy = item->Clone();
    r->GetMaterial().SetFloat("_FadeAmount", 0.25f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_FadeAmount"), 1.0f);
    EXPECT_FLOAT_EQ(r->GetMaterial().GetFloat(Material::PropertyToID("_FadeAmount")), 0.25f);
    EXPECT_FLOAT_EQ(copy->Get<SpriteRenderer>()->SharedMaterial()->GetFloat("_FadeAmount"), 1.0f);
}

TEST(HapticsTest, RecorderKeepsEachPulse) {
    auto rec = std::make_shared<RecordingHaptics>();
    auto previous = SetHaptics(rec);
    Haptics().Emphasis(0.2f, 0.3f);
    // The previous haptics go back before the next pulse, so the recorder must end with just the
    // first one.
    SetHaptics(previous);
    Haptics().Emphasis(1, 1);  // the default does nothing
    ASSERT_EQ(rec->pulses.size(), 1u);
    EXPECT_FLOAT_EQ(rec->pulses[0].amplitude, 0.2f);
    EXPECT_FLOAT_EQ(rec->pulses[0].frequency, 0.3f);
}

// A headless run of days vibrates on every level bought: the recorder keeps the latest pulses, as the sound
// recorder keeps its latest entries, and counts them all.
TEST(HapticsTest, ALongRunKeepsTheLatestPulsesAndCountsThemAll) {
    RecordingHaptics rec;
    const size_t asked = RecordingHaptics::kKeep + 5;
    // Each pulse carries its own index as its amplitude, so the ends of the list tell which were
    // kept: index 5 at the front and asked - 1 at the back.
    for (size_t i = 0; i < asked; ++i) rec.Emphasis(static_cast<float>(i) / static_cast<float>(asked), 0.5f);
    ASSERT_EQ(rec.pulses.size(), RecordingHaptics::kKeep);
    EXPECT_EQ(rec.total, static_cast<int64_t>(asked));
    EXPECT_FLOAT_EQ(rec.pulses.front().amplitude, 5.0f / static_cast<float>(asked))
        << "the oldest five dropped";
    EXPECT_FLOAT_EQ(rec.pulses.back().amplitude, static_cast<float>(asked - 1) / static_cast<float>(asked));
}

}  // namespace
}  // namespace forge::eng
