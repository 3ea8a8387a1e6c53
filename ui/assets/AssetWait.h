#pragma once
// Awaiting the engine's asset operations. The engine completes its handles from the frame's asset pump;
// these turn a handle into a task that resumes its waiter there.

#include "platform/engine/assets/AssetSystem.h"
#include "runtime/core/Exception.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

// An asset operation that the asset service ended with an error (unknown address, unreadable file, a
// template that cannot be built). The message is the service's own.
FORGE_EXCEPTION_TYPE(AssetLoadException, "Forge.AssetLoadException");

// Completes with the handle once its operation has ended: done, failed or released while pending. A handle
// that has already ended completes at once.
CoTask<eng::AssetHandle> WaitForHandle(const eng::AssetHandle& handle);

// The asset service in use; throws AssetLoadException when the engine has none.
eng::AssetSystem& CurrentAssets();

}  // namespace forge
