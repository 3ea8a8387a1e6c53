#pragma once
// The real-time timer service on the frame clock: the sixth singleton of the entry object, run each frame
// after TimeInfo and the event system's pass. Its timers (once, once-wait and repeated, fired through invoke
// handlers) arrive with the timer service itself; until then its pass has nothing to fire.

#include "runtime/core/Singleton.h"

namespace forge {

class TimerComponent final : public Singleton<TimerComponent>, public ISingletonUpdate {
public:
    void Update() override {}
};

}  // namespace forge
