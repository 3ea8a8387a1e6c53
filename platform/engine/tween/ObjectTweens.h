#pragma once
// Tweens of a value of an engine object (a node, an image, a canvas group, a camera...), through a checked
// handle: once the object is destroyed the tween ends by itself without completing, and no call reaches
// the object. Every adapter of a target family is one of these:
//
//   Tween TweenFill(Image& image, float end, float seconds) {
//       return TweenObjectValue(image, {tween_target::kImage, TweenTargetId(image.Id())},
//           [](Image& i) { return i.FillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); },
//           end, seconds);
//   }

#include <cstdint>
#include <type_traits>

#include "platform/engine/core/Object.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/TweenValues.h"

namespace forge::eng {

// A target id made from an engine object's handle; unique for the run, never reused.
inline uint64_t TweenTargetId(ObjectId id) {
    return (static_cast<uint64_t>(id.generation) << 32) | id.slot;
}

namespace tween_detail {
// Accessors that capture nothing are called as plain functions of the object.
template <class Get, class Set>
inline constexpr bool kPlainAccessors = std::is_empty_v<Get> && std::is_default_constructible_v<Get> &&
                                        std::is_empty_v<Set> && std::is_default_constructible_v<Set>;

template <class O, class T, class Get>
void ReadObject(Object& object, double* out) {
    TweenTraits<T>::Write(static_cast<T>(Get{}(static_cast<O&>(object))), out);
}

template <class O, class T, class Set>
void WriteObject(Object& object, const double* in) {
    Set{}(static_cast<O&>(object), TweenTraits<T>::Read(in));
}

// A To or Punch tween of the object's value through those functions.
template <class O, class T, class Get, class Set>
Tween OnObject(TweenManager::Mode mode, ObjectId object, TweenTarget target, T value, float seconds) {
    double v[4] = {};
    TweenTraits<T>::Write(value, v);
    return Tweens()
        .CreateOnObject(mode, target, TweenTraits<T>::kSize, object, &ReadObject<O, T, Get>,
                        &WriteObject<O, T, Set>, v, seconds)
        .SetAliveWhile(object);
}
}  // namespace tween_detail

// To tween of the value `get(object)` / `set(object, value)` on the process-wide manager.
template <class O, class T, class Get, class Set>
Tween TweenObjectValue(O& object, TweenTarget target, Get get, Set set, T end, float seconds) {
    const Ref<O> ref(&object);
    if constexpr (tween_detail::kPlainAccessors<Get, Set>) {
        return tween_detail::OnObject<O, T, Get, Set>(TweenManager::Mode::To, ref.Id(), target, end, seconds);
    }
    return Tweens()
        .To(
            target, [ref, get] { return ref ? static_cast<T>(get(*ref.Get())) : T{}; },
            [ref, set](T v) {
                if (O* o = ref.Get()) set(*o, v);
            },
            end, seconds)
        .SetAliveWhile(ref.Id());
}

// Punch tween of the value (see TweenManager::Punch).
template <class O, class T, class Get, class Set>
Tween PunchObjectValue(O& object, TweenTarget target, Get get, Set set, T strength, float seconds,
                       int vibrato, float elasticity) {
    const Ref<O> ref(&object);
    if constexpr (tween_detail::kPlainAccessors<Get, Set>) {
        return Tweens().SetPunchShape(
            tween_detail::OnObject<O, T, Get, Set>(TweenManager::Mode::Punch, ref.Id(), target, strength, seconds),
            vibrato, elasticity);
    }
    return Tweens()
        .Punch(
            target, [ref, get] { return ref ? static_cast<T>(get(*ref.Get())) : T{}; },
            [ref, set](T v) {
                if (O* o = ref.Get()) set(*o, v);
            },
            strength, seconds, vibrato, elasticity)
        .SetAliveWhile(ref.Id());
}

}  // namespace forge::eng
