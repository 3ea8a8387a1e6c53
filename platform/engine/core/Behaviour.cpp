#include "platform/engine/core/Behaviour.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <typeindex>

#include "platform/engine/core/Node.h"
#include "platform/engine/core/TypeNames.h"
#include "platform/engine/core/World.h"

namespace forge::eng {
namespace {

std::map<std::type_index, std::string>& Names() {
    static std::map<std::type_index, std::string> names;
    return names;
}

}  // namespace

namespace {

// The table before the first kind is handed out: kind 0 only, which no attached behaviour has.
int32_t firstCasts[1] = {kinds::kUnknown};

}  // namespace

void Behaviour::Animate(float /*deltaTime*/) {}

int32_t* kinds::casts = firstCasts;
uint32_t kinds::castsShift = 0;

BehaviourKind NewBehaviourKind() {
    static BehaviourKind last = 0;
    ++last;
    if (last >> kinds::castsShift) {
        // Twice the side, the pairs learnt so far kept; the table left behind is freed unless it is the
        // first.
        const uint32_t shift = kinds::castsShift + 1;
        const uint32_t oldSide = 1u << kinds::castsShift;
        int32_t* grown = new int32_t[size_t{1} << (2 * shift)];
        std::fill_n(grown, size_t{1} << (2 * shift), kinds::kUnknown);
        for (uint32_t asked = 0; asked < oldSide; ++asked)
            std::copy_n(kinds::casts + (asked << kinds::castsShift), oldSide, grown + (asked << shift));
        if (kinds::casts != firstCasts) delete[] kinds::casts;
        kinds::casts = grown;
        kinds::castsShift = shift;
    }
    return last;
}

void kinds::Remember(BehaviourKind concrete, BehaviourKind asked, int32_t offset) {
    // Only kinds handed out have a place; any other number is never a behaviour's kind.
    if ((concrete | asked) >> castsShift) return;
    casts[(asked << castsShift) | concrete] = offset;
}

std::vector<uint8_t> kinds::triggers;

void kinds::NoteTriggers(BehaviourKind kind, uint8_t heard) {
    if (kind >= triggers.size()) triggers.resize(kind + 1, kAllTriggers);
    triggers[kind] = heard;
}

void SetTypeName(std::type_index type, std::string name) { Names()[type] = std::move(name); }

std::string TypeNameOf(std::type_index type) {
    if (auto it = Names().find(type); it != Names().end()) return it->second;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return out;
}

Behaviour::Behaviour(const Behaviour& other)
    : Object(other),
      cloneFn_(other.cloneFn_),
      kind_(other.kind_),
      enabled_(other.enabled_),
      animated_(other.animated_),
      animateResting_(other.animateResting_),
      steps_(other.steps_) {}

Behaviour::~Behaviour() {
    // Normally a behaviour is disabled before it is freed; this covers one freed with its world.
    if (node_ && (startIndex_ >= 0 || updateIndex_ >= 0 || lateIndex_ >= 0 || animateIndex_ >= 0)) {
        World& w = node_->GetWorld();
        w.Unregister(w.startList_, startIndex_);
        w.Unregister(w.updateList_, updateIndex_);
        w.Unregister(w.lateList_, lateIndex_);
        w.Unregister(w.animateList_, animateIndex_);
    }
}

void Behaviour::RestInAnimationStep(bool resting) {
    if (animateResting_ == resting) return;
    animateResting_ = resting;
    if (animateIndex_ >= 0) node_->GetWorld().animateResting_[static_cast<size_t>(animateIndex_)] = resting;
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!node_ || !IsAlive()) return;
    node_->MarkLayoutChanged();
    if (enabled) {
        if (node_->ActiveInHierarchy()) node_->GetWorld().WakeAndEnable(this);
    } else {
        node_->GetWorld().DisableIfEnabled(this);
    }
}

std::string Behaviour::TypeName() const { return TypeNameOf(typeid(*this)); }

}  // namespace forge::eng
