#include <memory>
#include <vector>

#include "runtime/events/SystemTypes.h"
#include "runtime/tasks/ObjectWait.h"

namespace forge {

FORGE_SYSTEM(ObjectWaitAwakeSystem, AwakeSystem<ObjectWait>)
    // A pooled ObjectWait keeps the table of its previous life until here.
    void Awake(ObjectWait* self) override { self->tcss.Clear(); }
};

FORGE_SYSTEM(ObjectWaitDestroySystem, DestroySystem<ObjectWait>)
    void Destroy(ObjectWait* self) override {
        // A snapshot: each waiter resumes inside SetResult and may touch the table. The entries stay.
        std::vector<std::shared_ptr<IDestroyRun>> pending;
        for (auto& [type, callback] : self->tcss) pending.push_back(callback);
        for (auto& callback : pending) callback->SetResult();
    }
};

}  // namespace forge
