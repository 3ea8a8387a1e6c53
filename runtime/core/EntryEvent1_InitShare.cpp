// The first start-up event gives the process scene its holder of client scenes.

#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/core/EntryEvents.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"

namespace forge {

FORGE_EVENT(EntryEvent1_InitShare, SceneType::Process, EntryEvent1) {
    Root::Instance()->Scene()->AddComponent<ClientSceneManagerComponent>();
    co_return;
}

}  // namespace forge
