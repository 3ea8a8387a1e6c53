/*
 * Advances animators, particle effects and timelines by the frame's delta time. An Animator
 * request is first recorded in a ring of calls and then changes the parameters or the state;
 * triggers wait until the next animation step, whereas Play switches at once. While a playable
 * graph is playing it takes over the step, and the states and triggers stand still. Particle
 * effects and timelines share the TimedPlayback clock, whose Begin and End keep the playing flag
 * and the resting state in step.
 */
#include "platform/engine/anim/Animator.h"

#include <charconv>
#include <cmath>

#include "platform/engine/core/NameHash.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/time/FrameTime.h"

namespace forge::eng {
namespace {

std::string Num(float v) {
    // to_chars writes the shortest text that reads back as the same float, so 2.0f becomes "2". It
    // adds no terminating zero, hence the string is built up to r.ptr.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The effects below a node (not its own), inactive ones included.
std::vector<ParticleEffect*> EffectsBelow(Node& node) {
    std::vector<ParticleEffect*> out;
    for (Node* c : node.Children()) {
        auto more = c->GetAllInChildren<ParticleEffect>(true);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

}  // namespace

// Has to stay outside the unnamed namespace: it is the struct the header declares as Animator's
// friend, which is what lets Read set templateSpeed_.
struct AnimatorFields {
    static void Read(Animator& a, FieldReader& f);
};

void AnimatorFields::Read(Animator& a, FieldReader& f) {
    std::vector<std::pair<std::string, float>> clips;
    if (f.Read("clips", clips)) {
        a.clips.clear();
        a.clips.reserve(clips.size());
        for (auto& [name, length] : clips) a.clips.push_back({std::move(name), length});
    }
    f.Read("default", a.defaultState);
    f.Read("speed", a.speed);
    // Taken after the speed is read and before the game can change it, because Rebind goes back to
    // this value.
    a.templateSpeed_ = a.speed;
    // Relies on the clips having been read above, since the default state is looked up among them.
    if (!a.defaultState.empty() && !a.FindClip(a.defaultState))
        f.Fail("default", "no clip named \"" + a.defaultState + "\"");
}

namespace {

template <class T>
void ReadTimedPlayback(T& p, FieldReader& f) {
    f.Read("duration", p.duration);
    f.Read("loop", p.loop);
    f.Read("playOnAwake", p.playOnAwake);
}

}  // namespace

FORGE_REGISTER_BEHAVIOUR(Animator, "Animator", &AnimatorFields::Read);
FORGE_REGISTER_BEHAVIOUR(ParticleEffect, "ParticleEffect", &ReadTimedPlayback<ParticleEffect>);
FORGE_REGISTER_BEHAVIOUR(Timeline, "Timeline", &ReadTimedPlayback<Timeline>);

int32_t Animator::StringToHash(std::string_view name) { return RememberName(name); }

// Once 64 calls are kept, the 65th overwrites slot 0 and oldest_ moves to 1. A reused slot still
// holds the old number, integer and state, so a caller fills the field its kind uses and Calls
// reads no other. The reference is good only until the next Record, which may grow the vector.
Animator::Call& Animator::Record(Call::Kind kind, int32_t id) {
    Call* call;
    if (calls_.size() < kMaxCalls) {
        call = &calls_.emplace_back();
    } else {
        call = &calls_[oldest_];
        oldest_ = (oldest_ + 1) % kMaxCalls;
    }
    call->kind = kind;
    call->id = id;
    return *call;
}

std::deque<std::string> Animator::Calls() const {
    std::deque<std::string> out;
    for (size_t i = 0; i < calls_.size(); ++i) {
        // oldest_ is 0 until the ring is full, so the order is then simply that of the vector.
        // After 65 calls it is 1, and i = 63 wraps to slot 0, the newest.
        const Call& c = calls_[(oldest_ + i) % calls_.size()];
        switch (c.kind) {
            case Call::Kind::SetTrigger:
                out.push_back("SetTrigger " + NameOfHash(c.id));
                break;
            case Call::Kind::ResetTrigger:
                out.push_back("ResetTrigger " + NameOfHash(c.id));
                break;
            case Call::Kind::SetFloat:
                out.push_back("SetFloat " + NameOfHash(c.id) + " " + Num(c.number));
                break;
            case Call::Kind::SetBool:
                out.push_back("SetBool " + NameOfHash(c.id) + (c.integer ? " true" : " false"));
                break;
            case Call::Kind::SetInteger:
                out.push_back("SetInteger " + NameOfHash(c.id) + " " + std::to_string(c.integer));
                break;
            case Call::Kind::SetSpeed:
                out.push_back("SetSpeed " + Num(c.number));
                break;
            case Call::Kind::Play:
                out.push_back("Play " + c.state);
                break;
        }
    }
    return out;
}

void Animator::SetTrigger(int32_t id) {
    // Recorded even when the trigger is already set; the list below holds an id once and keeps its
    // first place in the order.
    Record(Call::Kind::SetTrigger, id);
    for (int32_t t : triggers_)
        if (t == id) return;
    triggers_.push_back(id);
}

void Animator::ResetTrigger(int32_t id) {
    Record(Call::Kind::ResetTrigger, id);
    std::erase(triggers_, id);
}

bool Animator::IsTriggerSet(int32_t id) const {
    for (int32_t t : triggers_)
        if (t == id) return true;
    return false;
}

void Animator::SetFloat(int32_t id, float value) {
    Record(Call::Kind::SetFloat, id).number = value;
    floats_[id] = value;
}

float Animator::GetFloat(int32_t id) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? 0.0f : it->second;
}

void Animator::SetBool(int32_t id, bool value) {
    Record(Call::Kind::SetBool, id).integer = value;
    bools_[id] = value;
}

bool Animator::GetBool(int32_t id) const {
    auto it = bools_.find(id);
    return it != bools_.end() && it->second;
}

void Animator::SetInteger(int32_t id, int value) {
    Record(Call::Kind::SetInteger, id).integer = value;
    ints_[id] = value;
}

int Animator::GetInteger(int32_t id) const {
    auto it = ints_.find(id);
    return it == ints_.end() ? 0 : it->second;
}

void Animator::SetSpeed(float s) {
    Record(Call::Kind::SetSpeed).number = s;
    speed = s;
}

const Animator::Clip* Animator::FindClip(std::string_view name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

float Animator::ClipLength(std::string_view name) const {
    const Clip* c = FindClip(name);
    return c ? c->length : 0.0f;
}

void Animator::Play(std::string_view state) {
    // Recorded before the lookup, so a request for an unknown state still shows in Calls.
    Record(Call::Kind::Play).state.assign(state);
    if (!FindClip(state)) {
        EngineLogWarning("animator on '" + GetNode().Name() + "' has no state " + std::string(state));
        return;
    }
    Enter(state);
}

void Animator::Enter(std::string_view state) {
    state_.assign(state);
    stateTime_ = 0.0f;
}

void Animator::Rebind() {
    graph_ = PlayableGraph();
    state_.clear();
    stateTime_ = 0.0f;
    triggers_.clear();
    floats_.clear();
    bools_.clear();
    ints_.clear();
    // The ring and oldest_ are reset together: Calls starts at oldest_, so an old offset would put
    // a refilled record out of order.
    calls_.clear();
    oldest_ = 0;
    speed = templateSpeed_;
    // An enabled animator has had its enable: it takes the default state now.
    if (IsActiveAndEnabled()) OnEnable();
}

void Animator::OnEnable() {
    // A state that survived a disable, or was set by Play before the first enable, is kept with
    // its time. Rebind clears state_ first for this reason.
    if (!state_.empty()) return;
    if (!defaultState.empty())
        Enter(defaultState);
    else if (!clips.empty())
        Enter(clips.front().name);
}

void Animator::Animate(float deltaTime) {
    // Most animators only wait in their state: that step is one addition, done without a frame of its own.
    if (graph_.IsPlaying() || !triggers_.empty()) [[unlikely]] {
        AnimateBusy(deltaTime);
        return;
    }
    stateTime_ += deltaTime * speed;
}

void Animator::AnimateBusy(float deltaTime) {
    // Triggers set while the graph plays are not lost: they stay in the list until a step without
    // a playing graph.
    if (graph_.IsPlaying()) {
        graph_.Evaluate(deltaTime);
        return;
    }
    TakeTrigger();
    // Runs after the transition, so a state just entered already gets this step: 0.5 s at speed 2
    // leaves it at 1.0.
    stateTime_ += deltaTime * speed;
}

void Animator::TakeTrigger() {
    // With triggers "boost", "forge", "idle" and clips only for the last two, this step enters
    // "forge", the next one "idle", and "boost" stays set. The erase invalidates the iterator, so
    // the loop must end right after it.
    for (auto it = triggers_.begin(); it != triggers_.end(); ++it) {
        const Clip* target = nullptr;
        for (const auto& c : clips)
            if (StringToHash(c.name) == *it) target = &c;
        if (!target) continue;
        Enter(target->name);
        triggers_.erase(it);
        break;  // one transition per step
    }
}

void TimedPlayback::Begin(float fromTime, bool resume) {
    // Tested before SetPlaying changes the flag. A Timeline played twice in a row counts once;
    // played, paused and played again it counts twice, though its time goes on.
    if (!(resume && playing_)) ++plays_;
    SetPlaying(true);
    time_ = fromTime;
}

void TimedPlayback::End(bool rewind) {
    SetPlaying(false);
    if (rewind) time_ = 0.0f;
}

void TimedPlayback::OnEnable() {
    if (playOnAwake) Begin(0.0f, false);
}

void TimedPlayback::Animate(float deltaTime) {
    if (!playing_) return;
    time_ += deltaTime;
    if (time_ < duration) return;
    // With a duration of 2, a time of 2.4 wraps to 0.4, keeping the overshoot. A duration of 0 is
    // handled apart because fmod by zero gives NaN. Without loop the time returns to 0, so a
    // finished timeline starts over at its next Play.
    if (loop)
        time_ = duration > 0.0f ? std::fmod(time_, duration) : 0.0f;
    else
        End(true);
}

void ParticleEffect::Play(bool withChildren) {
    Begin(0.0f, false);
    // The list already holds effects at every depth, so each gets false; passing true would start
    // the deeper ones again and raise their play counts.
    if (withChildren)
        for (ParticleEffect* e : EffectsBelow(GetNode())) e->Play(false);
}

void ParticleEffect::Stop(bool withChildren) {
    End(false);
    if (withChildren)
        for (ParticleEffect* e : EffectsBelow(GetNode())) e->Stop(false);
}

}  // namespace forge::eng
