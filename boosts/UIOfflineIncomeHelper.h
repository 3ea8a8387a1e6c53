#pragma once
// The offline-earnings offer. Offline earnings are not built yet, so there is never a reward to offer and
// the offer completes at once.

#include "runtime/tasks/CoTask.h"

namespace forge {

class Scene;

class UIOfflineIncomeHelper {
public:
    // Opens the offline-earnings window when the scene's offline reward is above 0; completes at once
    // otherwise.
    static CoTask<> ShowOfflineIncome(Scene* scene);
};

}  // namespace forge
