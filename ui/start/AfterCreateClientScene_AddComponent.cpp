// A new client scene gets the window manager and its own asset container, in this order, before the
// publisher goes on: the game's start-up uses both at once.

#include "runtime/core/EntryEvents.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_EVENT(AfterCreateClientScene_AddComponent, SceneType::Client, AfterCreateClientScene) {
    scene->AddComponent<UIComponent>();
    scene->AddComponent<AddressableContainerComponent>();
    co_return;
}

}  // namespace forge
