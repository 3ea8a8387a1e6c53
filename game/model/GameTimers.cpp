/*
 * Looks up an entity's scaled and unscaled timer services through one shared helper, which throws
 * rather than return null.
 */
#include "game/model/GameTimers.h"

#include "runtime/core/Exception.h"

namespace forge {
namespace {

TimeScaleComponent* TimeScaleOf(const Entity* entity) {
    Scene* scene = SceneHelper::DomainScene(entity);
    auto* timeScale = scene ? scene->GetComponent<TimeScaleComponent>() : nullptr;
    // An entity without a domain scene ends here too.
    if (!timeScale) throw InvalidOperationException("the scene has no TimeScaleComponent");
    return timeScale;
}

}  // namespace

ScaleTimerComponent* ScaledTimers(const Entity* entity) {
    return TimeScaleOf(entity)->ScaleTimerComponent;
}

ScaleTimerComponent* UnscaledTimers(const Entity* entity) {
    return TimeScaleOf(entity)->UnscaleTimerComponent;
}

}  // namespace forge
