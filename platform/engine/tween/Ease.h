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

namespace ease_detail {
inline double OutQuad(double t) {
    return 1.0 - (1.0 - t) * (1.0 - t);
}
// The curve's value at `t`, strictly between 0 and 1.
double Curve(Ease ease, double t);
}  // namespace ease_detail

// The eased progress of `t`; `t` is clamped to [0, 1] first. In line: every tween step asks it.
inline double EaseValue(Ease ease, double t) {
    // The formulas only come close to the ends in floating point; pin them so a finished tween lands exactly.
    if (!(t > 0.0)) return 0.0;
    if (t >= 1.0) return 1.0;
    // The default ease, and most tweens keep it, then the linear one of steady movers: straight to their
    // formulas, before the switch over the others.
    if (ease == Ease::OutQuad) return ease_detail::OutQuad(t);
    if (ease == Ease::Linear) return t;
    return ease_detail::Curve(ease, t);
}

// The ease named as in the enumeration ("Linear", "OutBack"); none for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace forge::eng
