#include "ui/assets/AssetWait.h"

namespace forge {

CoTask<eng::AssetHandle> WaitForHandle(const eng::AssetHandle& handle) {
    CoTask<eng::AssetHandle> task = CoTask<eng::AssetHandle>::Create();
    // The callback holds the task: if the asset service drops the operation unfinished, the waiter's frame
    // is freed with it instead of hanging on.
    handle.OnCompleted([task](const eng::AssetHandle& done) mutable { task.SetResult(done); });
    return task;
}

eng::AssetSystem& CurrentAssets() {
    eng::AssetSystem* assets = eng::AssetSystem::TryCurrent();
    if (!assets) throw AssetLoadException("no asset system is running");
    return *assets;
}

}  // namespace forge
