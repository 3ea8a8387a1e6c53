// The game's own start-up on the client scene, once the framework's is done: the first world's engine
// scene replaces the boot scene, then focus and pause changes start to reach the game.

#include "runtime/core/EntryEvents.h"
#include "runtime/core/Game.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/windows/AppFocusSingleton.h"

namespace forge {

FORGE_EVENT(AppStartInitFinish_Loading, SceneType::Client, AppStartInitFinish) {
    auto* assets = scene->GetComponent<AddressableContainerComponent>();
    if (!assets) throw InvalidOperationException("the client scene has no asset container: " + scene->Name());
    CoTask<int> load = AddressableContainerComponentSystem::LoadSceneAsync(assets, "GameScene1",
                                                                           eng::SceneLoadMode::Single, true);
    co_await load;
    // A quit during the load leaves nothing to start.
    if (scene->IsDisposed()) co_return;
    Game::AddSingleton<AppFocusSingleton>()->scene = scene;
}

}  // namespace forge
