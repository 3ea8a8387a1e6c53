#pragma once
// The settings of a health bar, a behaviour on the bar's view object; the values come from the template.

#include <cstdint>

#include "platform/engine/core/Behaviour.h"

namespace forge {

class BloodBarSettings : public eng::Behaviour {
public:
    // Seconds of the final fade-out ("隐藏时间").
    float fadeDuration = 0.4f;
    // Easing rate of the bar ("进度条速度").
    float speed = 15;
    // Easing rate of the white trail ("白色进度条速度").
    float speedWhite = 5;
    // Milliseconds a hidden bar stays up after a hit ("显示多久").
    int64_t showDuration = 6000;
};

}  // namespace forge
