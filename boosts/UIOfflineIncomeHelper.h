#pragma once
// The offline-earnings offer. Offline earnings are not built yet, so there is never a reward to offer and
// the offer completes at once.

#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class Scene;

// Added to the client scene at start-up, before the offer; it will reckon the offline reward from the
// wallet's last login.
class OfflineIncomeComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(OfflineIncomeComponent, Entity)
};

class UIOfflineIncomeHelper {
public:
    // Opens the offline-earnings window when the scene's offline reward is above 0; completes at once
    // otherwise.
    static CoTask<> ShowOfflineIncome(Scene* scene);
};

}  // namespace forge
