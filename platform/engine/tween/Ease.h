#pragma once
// Easing curves for tweens: the usual Penner family. Every curve maps 0 to 0 and 1 to 1 exactly; the back,
// elastic and bounce curves leave [0, 1] in between.

#include <optional>
#include <string_view>

namespace forge::eng {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease a tween gets when nobody sets one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress of `t`; `t` is clamped to [0, 1] first.
double EaseValue(Ease ease, double t);

// The ease named as in the enumeration ("Linear", "OutBack"); none for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace forge::eng
