#include "game/model/ForgingTableEvents.h"
#include "live/model/UnlockFeatureComponent.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"

namespace forge {

// The count of unlocked tables that widens what customers want from the second table on.
FORGE_EVENT(ForgingTableUnlockEventUnlockCount, SceneType::Client, ForgingTableUnlockEvent) {
    if (auto* features = scene->GetComponent<UnlockFeatureComponent>()) ++features->forgingTableUnlockCount;
    co_return;
}

}  // namespace forge
