#pragma once
// Game time: the component of the client scene that owns the two game-time timer services and the game's
// own time scale (which stays 1). The advertising code pauses it while an ad is shown and restarts it when
// the ad closes; calls do not nest, one Restart ends any number of Pause calls.

#include <cstdint>

#include "runtime/core/Ref.h"
#include "runtime/entity/Entity.h"
#include "runtime/time/ScaleTimerComponent.h"

namespace forge {

class TimeScaleComponent final : public Entity, public IAwake<>, public IUpdate {
    FORGE_ENTITY(TimeScaleComponent, Entity)

    // Milliseconds per second: the period of one-second timers.
    static constexpr int64_t milliSecondUnit = 1000;
    // The component last awakened; kept (readable, possibly disposed) until another one awakes.
    static Ref<TimeScaleComponent> Instance;

    // While true neither game clock advances and no game-time timer fires.
    bool isTimePause = false;
    // The scaled and the unscaled services (children).
    Ref<forge::ScaleTimerComponent> ScaleTimerComponent;
    Ref<forge::ScaleTimerComponent> UnscaleTimerComponent;
    float timeScaleMultiValue = 1;
    float timeScaleValue = 1;
};

// Published on the component's scene whenever the time scale is refreshed.
struct TimeScaleRefreshEvent {};

class TimeScaleComponentSystem {
public:
    static void Pause(TimeScaleComponent* self);
    // Runs again and publishes TimeScaleRefreshEvent, paused before or not.
    static void Restart(TimeScaleComponent* self);
    // While running: the scale back to 1, and TimeScaleRefreshEvent on the domain scene.
    static void RefreshTimeScale(TimeScaleComponent* self);
    // The frame delta times the game's scale, in seconds.
    static float GetDeltaTime(TimeScaleComponent* self);
    // The same in whole milliseconds (multiplied in float, truncated).
    static int64_t GetDeltaTimeMSLong(TimeScaleComponent* self);
    // The frame delta without the game's scale.
    static float GetUnscaleDeltaTime(TimeScaleComponent* self);
    static float GetFixedDeltaTime(TimeScaleComponent* self);
    static float CalculateTimeScaleMultiValue(TimeScaleComponent* self);
};

}  // namespace forge
