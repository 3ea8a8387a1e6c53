// A client scene moving to its current scene loads the engine scene named as the current scene, in place
// of every loaded one, then gives the current scene its pointing record.

#include "runtime/core/CurrentScenesComponent.h"
#include "runtime/core/EntryEvents.h"
#include "runtime/core/OperaComponent.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "ui/assets/AddressableContainerComponent.h"

namespace forge {

FORGE_EVENT(SceneChangeStart_AddComponent, SceneType::Client, SceneChangeStart) {
    Ref<Scene> currentScene(CurrentScenesComponentSystem::CurrentScene(scene));
    if (!currentScene)
        throw InvalidOperationException("scene change without a current scene: " + scene->Name());
    auto* assets = scene->GetComponent<AddressableContainerComponent>();
    if (!assets) throw InvalidOperationException("scene change without an asset container: " + scene->Name());
    CoTask<int> load = AddressableContainerComponentSystem::LoadSceneAsync(assets, currentScene->Name(),
                                                                           eng::SceneLoadMode::Single, true);
    co_await load;
    if (currentScene->IsDisposed()) co_return;
    currentScene->AddComponent<OperaComponent>();
}

}  // namespace forge
