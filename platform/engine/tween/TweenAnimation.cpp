#include "platform/engine/tween/TweenAnimation.h"

#include <map>
#include <stdexcept>

#include "platform/engine/log/EngineLog.h"
#include "platform/engine/tween/NodeTweens.h"

namespace forge::eng {
namespace {

Vec3 ToVec3(const TweenAnimationSpec& s) {
    if (s.count == 1) return {s.to[0], s.to[0], s.to[0]};
    return {s.to[0], s.to[1], s.to[2]};
}

RotateMode Mode(const TweenAnimationSpec& s) {
    return s.beyond360 ? RotateMode::FastBeyond360 : RotateMode::Fast;
}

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

}  // namespace

void TweenAnimation::RegisterKind(std::string name, Factory factory) {
    if (!Kinds().emplace(name, std::move(factory)).second) {
        throw std::logic_error("tween animation kind registered twice: " + name);
    }
}

bool TweenAnimation::HasKind(std::string_view name) {
    return Kinds().find(name) != Kinds().end();
}

void TweenAnimation::SetSpec(TweenAnimationSpec spec) {
    tween_.Kill();
    tween_ = {};
    spec_ = std::move(spec);
}

bool TweenAnimation::Make() {
    if (tween_.IsActive()) return true;
    const auto kind = Kinds().find(spec_.animation);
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
