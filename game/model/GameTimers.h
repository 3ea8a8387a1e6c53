#pragma once
// The game-time timer services of an entity's client scene: the scaled one (follows speed-ups) and the
// unscaled one (ignores them); both stand still while game time is paused.

#include "runtime/entity/Entity.h"
#include "runtime/entity/Scene.h"
#include "runtime/time/TimeScaleComponent.h"

namespace forge {

// The service of the entity's domain scene; an error when the scene has no TimeScaleComponent.
ScaleTimerComponent* ScaledTimers(const Entity* entity);
ScaleTimerComponent* UnscaledTimers(const Entity* entity);

}  // namespace forge
