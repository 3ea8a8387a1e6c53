/*
 * Turns a template entry into a tween in two stages: ReadTweenAnimation checks the fields and
 * stores a spec, and Make later looks the spec's kind up in a shared table of factories and builds
 * the tween from it. Play and Restart go through Make, while the other controls act on whatever
 * tween is already held. A kind must be registered before a template naming it is read, as the
 * reader checks the name against the same table.
 */
#include "platform/engine/tween/TweenAnimation.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/engine/log/EngineLog.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/tween/NodeTweens.h"

namespace forge::eng {
namespace {

// A single number fills all three axes: 1.5 gives (1.5, 1.5, 1.5), while [2, 3] gives (2, 3, 0),
// as components not given stay 0. A fourth component is dropped.
Vec3 ToVec3(const TweenAnimationSpec& s) {
    if (s.count == 1) return {s.to[0], s.to[0], s.to[0]};
    return {s.to[0], s.to[1], s.to[2]};
}

RotateMode Mode(const TweenAnimationSpec& s) {
    return s.beyond360 ? RotateMode::FastBeyond360 : RotateMode::Fast;
}

// The table is built on the first call, so a kind registered during static initialisation finds it
// ready whatever order the files are initialised in. std::less<> lets HasKind look up a
// string_view without making a string.
std::map<std::string, TweenAnimation::Factory, std::less<>>& Kinds() {
    static std::map<std::string, TweenAnimation::Factory, std::less<>> kinds = {
        {"Move",
         [](Node& n, const TweenAnimationSpec& s) { return TweenPosition(n, ToVec3(s), s.duration); }},
        {"LocalMove",
         [](Node& n, const TweenAnimationSpec& s) { return TweenLocalPosition(n, ToVec3(s), s.duration); }},
        {"Rotate",
         [](Node& n, const TweenAnimationSpec& s) {
             return TweenRotation(n, ToVec3(s), s.duration, Mode(s));
         }},
        {"LocalRotate",
         [](Node& n, const TweenAnimationSpec& s) {
             return TweenLocalRotation(n, ToVec3(s), s.duration, Mode(s));
         }},
        {"Scale", [](Node& n, const TweenAnimationSpec& s) { return TweenScale(n, ToVec3(s), s.duration); }},
        {"PunchScale",
         [](Node& n, const TweenAnimationSpec& s) {
             return PunchScale(n, ToVec3(s), s.duration, s.vibrato, s.elasticity);
         }},
    };
    return kinds;
}

// The template entry: {"type": "TweenAnimation", "animation": "LocalMove", "to": [0, 2, 0], "duration": 0.5,
// "delay": 0, "ease": "OutQuad", "loops": 1, "loopType": "Restart", "relative": false, "from": false,
// "beyond360": false, "vibrato": 10, "elasticity": 1, "autoPlay": true, "autoKill": false}; "to" is a number
// or an array of 2 to 4 numbers.
void ReadTweenAnimation(TweenAnimation& anim, FieldReader& f) {
    TweenAnimationSpec s;
    if (!f.Read("animation", s.animation)) f.Fail("animation", "missing");
    if (!TweenAnimation::HasKind(s.animation))
        f.Fail("animation", "unknown animation \"" + s.animation + "\"");
    // Without "to" the target stays all zeros and the count 0.
    if (const Json* to = f.Raw("to")) {
        if (to->is_number()) {
            s.to[0] = to->get<float>();
            s.count = 1;
        } else if (to->is_array() && to->size() >= 1 && to->size() <= 4) {
            for (const auto& v : *to) {
                if (!v.is_number()) f.Fail("to", "expected numbers");
                // The count doubles as the write index, so [0, 2, 0] fills slots 0 to 2 and leaves
                // 3; the size check above keeps it within the four slots.
                s.to[static_cast<size_t>(s.count++)] = v.get<float>();
            }
        } else {
            f.Fail("to", "expected a number or an array of 1 to 4 numbers");
        }
    }
    f.Read("duration", s.duration);
    f.Read("delay", s.delay);
    // Written as a negated comparison so that NaN, which is not >= 0 either, fails too; isfinite
    // then turns away infinity.
    if (!(s.duration >= 0.0f) || !std::isfinite(s.duration)) f.Fail("duration", "must be 0 or more");
    if (!(s.delay >= 0.0f) || !std::isfinite(s.delay)) f.Fail("delay", "must be 0 or more");
    std::string ease;
    if (f.Read("ease", ease)) {
        const auto parsed = ParseEase(ease);
        if (!parsed) f.Fail("ease", "unknown ease \"" + ease + "\"");
        s.ease = *parsed;
    }
    f.Read("loops", s.loops);
    f.ReadEnum(
        "loopType", s.loopType,
        {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
    f.Read("relative", s.relative);
    f.Read("from", s.from);
    f.Read("beyond360", s.beyond360);
    f.Read("vibrato", s.vibrato);
    f.Read("elasticity", s.elasticity);
    f.Read("autoPlay", s.autoPlay);
    f.Read("autoKill", s.autoKill);
    anim.SetSpec(std::move(s));
}

}  // namespace

FORGE_REGISTER_BEHAVIOUR(TweenAnimation, "TweenAnimation", &ReadTweenAnimation);

void TweenAnimation::RegisterKind(std::string name, Factory factory) {
    // emplace leaves a kind already in the table as it was. The name is copied rather than moved
    // because the message below still needs it.
    if (!Kinds().emplace(name, std::move(factory)).second) {
        throw std::logic_error("tween animation kind registered twice: " + name);
    }
}

bool TweenAnimation::HasKind(std::string_view name) {
    return Kinds().find(name) != Kinds().end();
}

// The old tween has to go, since Make would otherwise keep reusing it and the new spec would not
// take effect. Nothing is played here, even with autoPlay set.
void TweenAnimation::SetSpec(TweenAnimationSpec spec) {
    tween_.Kill();
    tween_ = {};
    spec_ = std::move(spec);
}

// Returns true when an active tween is held, whether just built or kept from before; a kept one
// does not get the spec's settings again.
bool TweenAnimation::Make() {
    if (tween_.IsActive()) return true;
    const auto kind = Kinds().find(spec_.animation);
    // SetSpec does not check the name, so a spec set from code can still reach this point with an
    // unknown kind.
    if (kind == Kinds().end()) {
        EngineLogError("TweenAnimation on " + GetNode().Name() + ": unknown animation \"" + spec_.animation +
                       "\"");
        return false;
    }
    tween_ = kind->second(GetNode(), spec_);
    if (!tween_.IsActive()) return false;
    // Punches keep their own linear shape.
    if (!spec_.animation.starts_with("Punch")) tween_.SetEase(spec_.ease);
    tween_.SetDelay(spec_.delay).SetLoops(spec_.loops, spec_.loopType).SetAutoKill(spec_.autoKill);
    if (spec_.relative) tween_.SetRelative();
    if (spec_.from) tween_.From();
    return true;
}

void TweenAnimation::Play() {
    if (Make()) tween_.Play();
}

void TweenAnimation::Pause() {
    tween_.Pause();
}

void TweenAnimation::Restart() {
    if (Make()) tween_.Restart();
}

void TweenAnimation::Rewind() {
    tween_.Rewind();
}

void TweenAnimation::Complete() {
    tween_.Complete();
}

// Clearing the handle as well lets the next Play or Restart build a new tween from the same spec.
void TweenAnimation::Kill() {
    tween_.Kill();
    tween_ = {};
}

void TweenAnimation::Start() {
    // Made when first played: it takes its start values then, and keeps them for every restart.
    if (spec_.autoPlay) Play();
}

void TweenAnimation::OnDestroy() {
    Kill();
}

}  // namespace forge::eng
