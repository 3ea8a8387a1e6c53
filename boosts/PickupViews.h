#pragma once
// The casks and clocks in a world's scene. When a world's view loads, each cask kind and the clocks get their
// spawn points (a template whose children are the points, placed once under the world's environment and
// reused when the world's views load again after a reset) and the pickups the save restored are placed. A
// new pickup takes a free point at random; its object links back to its entity, so that a tap on it reaches
// OnRayClick. A spawn with no free point left, or a saved point out of the template's range, places the
// pickup at point 0 and logs it.

#include <cstdint>
#include <vector>

#include "boosts/model/WorldBoostComponents.h"
#include "platform/engine/core/Node.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class CaskCurrencyInEnvironmentComponentViewComponent final : public Entity {
    FORGE_ENTITY(CaskCurrencyInEnvironmentComponentViewComponent, Entity)
};

class CaskCurrencyInEnvironmentInfoViewComponent final : public Entity {
    FORGE_ENTITY(CaskCurrencyInEnvironmentInfoViewComponent, Entity)
    eng::Ref<eng::Node> templateObjTransform;
    std::vector<eng::Ref<eng::Node>> spawnPoints;
};

class CaskCurrencyInEnvironmentViewComponent final : public Entity, public IDestroy {
    FORGE_ENTITY(CaskCurrencyInEnvironmentViewComponent, Entity)
    eng::Ref<eng::Node> templateObjTransform;
};

class ClockInEnvironmentComponentViewComponent final : public Entity {
    FORGE_ENTITY(ClockInEnvironmentComponentViewComponent, Entity)
    eng::Ref<eng::Node> templateObjTransform;
    std::vector<eng::Ref<eng::Node>> spawnPoints;
};

class ClockInEnvironmentViewComponent final : public Entity, public IDestroy {
    FORGE_ENTITY(ClockInEnvironmentViewComponent, Entity)
    eng::Ref<eng::Node> templateObjTransform;
};

class PickupViewsSystem {
public:
    // The cask kinds' and the clocks' views of one world, under its environment object.
    static CoTask<> LoadCasks(CaskCurrencyInEnvironmentComponentViewComponent* self, eng::Node* environment);
    static CoTask<> LoadKind(CaskCurrencyInEnvironmentInfoViewComponent* self, eng::Node* environment);
    static CoTask<> LoadClocks(ClockInEnvironmentComponentViewComponent* self, eng::Node* environment);
    // A free point index drawn at random and taken off the free list; 0 with a log when none is free.
    static int32_t ChoiceSpawnPoint(std::vector<int32_t>& freeList, const char* what);
    static void SpawnNewCask(CaskCurrencyInEnvironmentInfoViewComponent* self, CaskCurrencyInEnvironment* cask);
    static CoTask<> SpawnNewClock(ClockInEnvironmentComponentViewComponent* self, ClockInEnvironment* clock);
    // Opens the window of the first pickup of the kind (nothing when there is none).
    static void LocateCask(CaskCurrencyInEnvironmentInfoViewComponent* self);
    static void LocateClock(ClockInEnvironmentComponentViewComponent* self);
    // The tap on a pickup: casks stay until their window closes, a clock leaves at once.
    static void OnRayClickCask(CaskCurrencyInEnvironmentViewComponent* self);
    static void OnRayClickClock(ClockInEnvironmentViewComponent* self);
};

}  // namespace forge
