#pragma once
// Animation behaviours: an animation state machine, a particle effect and a timeline player. They keep the
// state the game asks for and advance it in the frame's animation step; headless nothing is drawn, and
// every request is recorded so that tests can read what was asked.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/anim/Playables.h"
#include "platform/engine/core/Node.h"

namespace forge::eng {

struct AnimatorFields;

// States are the template's clips. A trigger moves the machine to the state of the same name when the
// animation step runs (and is used up); a trigger that names no state stays set, as a parameter.
class Animator : public Behaviour {
public:
    struct Clip {
        std::string name;
        float length = 1.0f;  // seconds
    };

    Animator() { JoinAnimationStep(); }

    std::vector<Clip> clips;      // from the template, in its order
    std::string defaultState;     // empty: the first clip
    float speed = 1.0f;

    static int32_t StringToHash(std::string_view name);

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int32_t id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int32_t id);
    bool IsTriggerSet(int32_t id) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int32_t id, float value);
    float GetFloat(int32_t id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int32_t id, bool value);
    bool GetBool(int32_t id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int32_t id, int value);
    int GetInteger(int32_t id) const;
    void SetSpeed(float s);
    // Jumps to a state now; an unknown state is logged and ignored.
    void Play(std::string_view state);
    // Back to what the template made, as a fresh copy of it starts: the default state from its start (once
    // enabled), no triggers or parameters, no graph, nothing recorded, and the template's speed.
    void Rebind();

    const std::string& CurrentState() const { return state_; }
    float StateTime() const { return stateTime_; }  // seconds in the current state, times speed
    // The length of a clip, or 0 when the template has no clip of that name.
    float ClipLength(std::string_view name) const;
    const Clip* FindClip(std::string_view name) const;

    // The last kMaxCalls requests, oldest first, one line each: "SetTrigger forge", "SetFloat speed 2".
    static constexpr size_t kMaxCalls = 64;
    std::deque<std::string> Calls() const;

    void OnEnable() override;

    // The playable graph that drives this animator instead of its states (PlayableGraph::Output sets it),
    // or none.
    const PlayableGraph& Graph() const { return graph_; }
    void SetGraph(PlayableGraph graph) { graph_ = std::move(graph); }

protected:
    void Animate(float deltaTime) override;

private:
    friend struct AnimatorFields;
    // A request as it was asked; it is spelled out only when the record is read, since the game asks
    // far more often than anything reads.
    struct Call {
        enum class Kind : uint8_t { SetTrigger, ResetTrigger, SetFloat, SetBool, SetInteger, SetSpeed, Play };
        Kind kind = Kind::Play;
        int32_t id = 0;       // the parameter's hash
        float number = 0.0f;  // SetFloat's value or the speed
        int integer = 0;      // SetInteger's or SetBool's value
        std::string state;    // Play's state
    };

    void Enter(std::string_view state);
    // The step of an animator driven by a graph or with a trigger set.
    [[gnu::noinline]] void AnimateBusy(float deltaTime);
    // Moves to the state of the first trigger that names one, and uses that trigger up.
    void TakeTrigger();
    PlayableGraph graph_;
    std::string state_;
    float stateTime_ = 0.0f;
    std::vector<int32_t> triggers_;  // in the order they were set
    std::map<int32_t, float> floats_;
    std::map<int32_t, bool> bools_;
    std::map<int32_t, int> ints_;
    // The slot for the next request: a new one until kMaxCalls are kept, then the oldest one's.
    Call& Record(Call::Kind kind, int32_t id = 0);
    std::vector<Call> calls_;  // a ring once full: the oldest at oldest_
    size_t oldest_ = 0;
    float templateSpeed_ = 1.0f;  // the speed the template gave
};

// Something that plays for a fixed length: the clock shared by particle effects and timelines.
class TimedPlayback : public Behaviour {
public:
    float duration = 1.0f;  // seconds
    bool loop = false;
    bool playOnAwake = false;  // plays from the start each time the node is enabled

    bool IsPlaying() const { return playing_; }
    float Time() const { return time_; }
    void SetTime(float t) { time_ = t; }
    int PlayCount() const { return plays_; }

    void OnEnable() override;
    void OnDisable() override { SetPlaying(false); }

protected:
    TimedPlayback() {
        JoinAnimationStep();
        RestInAnimationStep(true);
    }
    // Plays from `fromTime`; counts as a new play unless it was already playing and `resume` is set.
    void Begin(float fromTime, bool resume);
    void End(bool rewind);
    void Animate(float deltaTime) override;

private:
    // Only through SetPlaying: a playback that does not play rests in the animation step.
    void SetPlaying(bool playing) {
        playing_ = playing;
        RestInAnimationStep(!playing);
    }
    bool playing_ = false;
    float time_ = 0.0f;
    int plays_ = 0;
};

class ParticleEffect : public TimedPlayback {
public:
    // Plays from the start; with withChildren the effects below this node play too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
};

// Plays a sequence of a fixed length; Play after Pause goes on where it stopped.
class Timeline : public TimedPlayback {
public:
    void Play() { Begin(Time(), true); }
    void Pause() { End(false); }
    void Stop() { End(true); }
};

}  // namespace forge::eng
