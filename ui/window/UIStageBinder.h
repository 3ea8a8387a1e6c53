#pragma once
// The settings of the stage banner's template, on its root: how long the banner stays.

#include <cstdint>

#include "platform/engine/core/Node.h"

namespace forge {

class UIStageBinder final : public eng::Behaviour {
public:
    // Real-time milliseconds from the banner's opening to its closing.
    int64_t hideDuration = 2000;
};

}  // namespace forge
