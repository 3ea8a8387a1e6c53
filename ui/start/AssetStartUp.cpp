// The asset service's part of the start-up: the process scene's global asset entry, initialised before the
// start-up events, and its asset container.

#include "runtime/core/Entry.h"
#include "runtime/entity/Scene.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/assets/AddressableGlobalComponent.h"

namespace forge {
namespace {

const bool registered = [] {
    EntryServices& services = Entry::Services();
    services.initAssets = [](Scene* processScene) {
        return AddressableGlobalComponentSystem::Init(
            processScene->AddComponent<AddressableGlobalComponent>());
    };
    services.addAssetContainer = [](Scene* processScene) {
        processScene->AddComponent<AddressableContainerComponent>();
    };
    return true;
}();

}  // namespace
}  // namespace forge
