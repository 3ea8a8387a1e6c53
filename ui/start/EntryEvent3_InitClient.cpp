// The last start-up event: the interface root joins the process scene, the client scene "Game" is made,
// and the game's own start-up runs on it; the start-up ends when that has finished.

#include "runtime/core/EntryEvents.h"
#include "runtime/core/SceneFactory.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "ui/pool/GlobalComponent.h"

namespace forge {

FORGE_EVENT(EntryEvent3_InitClient, SceneType::Process, EntryEvent3) {
    Root::Instance()->Scene()->AddComponent<GlobalComponent>();
    CoTask<Ref<Scene>> create = SceneFactory::CreateClientScene(1, "Game");
    Ref<Scene> clientScene = co_await create;
    CoTask<> game = EventSystem::Instance()->PublishAsync(clientScene.get(), AppStartInitFinish{});
    co_await game;
}

}  // namespace forge
