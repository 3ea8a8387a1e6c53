// A world's racks, their customers and its chest are built, started and cleared with the world's own views.

#include "game/views/WorldViews.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "shops/racks/RackCustomerViews.h"
#include "shops/racks/TreasureChestViewComponent.h"
#include "shops/racks/WeaponRackViews.h"

namespace forge {

// Three handlers hang the racks and the chest on a world view as components, then follow that view
// as it shows and hides. The load handler adds both; the show and hide handlers find the racks
// again through the view and start or clear them, with no step for the chest.
FORGE_EVENT(WorldViewLoadEventRacks, SceneType::Client, WorldViewLoadEvent) {
    Ref<WorldViewComponent> view = a.view;
    // Without a live view and an environment no component is added, and a later show or hide that
    // finds no racks component does nothing.
    if (!view || view->IsDisposed() || !a.environment) co_return;
    Ref<WeaponRackComponentViewComponent> racks = view->AddComponent<WeaponRackComponentViewComponent>();
    WeaponRackComponentViewComponentSystem::Load(racks, a.environment.Get());
    Ref<TreasureChestViewComponent> chest = view->AddComponent<TreasureChestViewComponent>();
    // Only this load is awaited, so it comes last and the racks' Load call never waits for the
    // chest.
    co_await TreasureChestViewComponentSystem::Load(chest, a.environment.Get());
}

FORGE_EVENT(WorldViewShowEventRacks, SceneType::Client, WorldViewShowEvent) {
    auto* racks = a.view ? a.view->GetComponent<WeaponRackComponentViewComponent>() : nullptr;
    if (!racks) co_return;
    WeaponRackComponentViewComponentSystem::Start(racks);
    // The customer group hangs on the racks component, not on the world view, and may be absent.
    if (auto* customers = racks->GetComponent<WeaponRackCustomerGroupViewComponent>())
        WeaponRackCustomerGroupViewComponentSystem::Start(customers);
}

FORGE_EVENT(WorldViewHideEventRacks, SceneType::Client, WorldViewHideEvent) {
    auto* racks = a.view ? a.view->GetComponent<WeaponRackComponentViewComponent>() : nullptr;
    if (!racks) co_return;
    // The racks are cleared before their customers, the same order in which they were started.
    WeaponRackComponentViewComponentSystem::Clear(racks);
    if (auto* customers = racks->GetComponent<WeaponRackCustomerGroupViewComponent>())
        WeaponRackCustomerGroupViewComponentSystem::Clear(customers);
}

}  // namespace forge
