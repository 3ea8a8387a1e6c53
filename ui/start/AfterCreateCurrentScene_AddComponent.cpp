// A new current scene gets the window manager and its own asset container, as a client scene does.

#include "runtime/core/EntryEvents.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_EVENT(AfterCreateCurrentScene_AddComponent, SceneType::Current, AfterCreateCurrentScene) {
    scene->AddComponent<UIComponent>();
    scene->AddComponent<AddressableContainerComponent>();
    co_return;
}

}  // namespace forge
