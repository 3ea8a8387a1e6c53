/*
 * Loads the conveyor object of a floor, shows and hides it, and keeps its belts at the speed
 * computed for the line's world. Load caches two nodes below the new object, and the later calls
 * work through those references. The event handlers at the end walk the worlds and their lines and
 * send each conveyor they find through the same refresh. Speed is pushed, not polled: a belt holds
 * the last value written until another refresh reaches it.
 */
#include "game/views/ConveyorViewComponent.h"

#include "boosts/model/DoubleIncomeComponent.h"
#include "game/model/GameTables.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/WorldComponent.h"
#include "game/views/ProductionLineViews.h"
#include "game/views/ViewServices.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/SystemTypes.h"
#include "shops/model/ResearchComponent.h"
#include "ui/effects/VisualHelpers.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/view/UIFindHelper.h"

namespace forge {

using Conveyors = ConveyorViewComponentSystem;

FORGE_AWAKE_SYSTEM(ConveyorViewComponentAwakeSystem, ConveyorViewComponent) {}

FORGE_DESTROY_SYSTEM(ConveyorViewComponentDestroySystem, ConveyorViewComponent) {
    self->colliderToClosePoint.Reset();
    self->transportConveyorPoint.Reset();
    // The two references above point into this object, so they are dropped before it is released.
    ViewServices::ReleaseInstance(self, self->templateObjTransform);
}

CoTask<> ConveyorViewComponentSystem::Load(ConveyorViewComponent* self, eng::Node* parentNode,
                                           std::string templateAddress) {
    Ref<ConveyorViewComponent> keep = self;
    eng::Ref<eng::Node> made = co_await ViewServices::Instantiate(keep, std::move(templateAddress), parentNode);
    eng::Node* obj = made.Get();
    if (!obj) co_return;
    keep->templateObjTransform = obj;
    keep->colliderToClosePoint = UIFindHelper::FindDeepChild(obj, "下个生产线解锁后关闭碰撞体");
    keep->transportConveyorPoint = UIFindHelper::FindDeepChild(obj, "运输传送带");
    // Without this call the new belts would wait for Show or the next speed event to get their
    // world's speed.
    RefreshTransportConveyorsSpeed(keep);
}

// The belts of a hidden conveyor were passed over by every refresh since it was hidden: they take the cart
// speed of this moment as they come on.
void ConveyorViewComponentSystem::Show(ConveyorViewComponent* self) {
    eng::Node* obj = self->templateObjTransform.Get();
    if (!obj) return;
    obj->SetActive(true);
    RefreshTransportConveyorsSpeed(self);
}

void ConveyorViewComponentSystem::Hide(ConveyorViewComponent* self) {
    if (eng::Node* obj = self->templateObjTransform.Get()) obj->SetActive(false);
}

void ConveyorViewComponentSystem::CloseCollider(ConveyorViewComponent* self) {
    ViewBehaviourExtension::SetActiveEx(self->colliderToClosePoint.Get(), false);
}

void ConveyorViewComponentSystem::RefreshTransportConveyorsSpeed(ConveyorViewComponent* self) {
    eng::Node* belts = self->transportConveyorPoint.Get();
    if (!belts) return;
    // Climbs from the floor view to its line and on to the world. If a link is missing, the belts
    // keep the speed they had.
    auto* lineView = self->GetParent<ProductionLineViewComponent>();
    ProductionLine* line = lineView ? lineView->ModelEntity() : nullptr;
    World* world = line ? ProductionLineSystem::GetWorld(line) : nullptr;
    NumericalCalculationComponent* numbers = NumericalCalculationComponent::Instance();
    if (!world || !numbers) return;
    const float speed = NumericalCalculationComponentSystem::GetConvoeySpeed(numbers, world);
    for (Conveyor2D* belt : belts->GetAllInChildren<Conveyor2D>(false)) belt->speed = speed;
}

// Goes from model to view. A null line, a line without a floor view and a floor view without a
// conveyor all give null, so one test is enough for the caller.
ConveyorViewComponent* ConveyorViewComponentSystem::Of(ProductionLine* line) {
    auto* view = line ? line->GetComponent<ProductionLineViewComponent>() : nullptr;
    return view ? view->GetComponent<ConveyorViewComponent>() : nullptr;
}

namespace {

// Every line of every world (`unlockedOnly`: the unlocked lines) refreshes its belts.
void RefreshEveryConveyor(Scene* scene, bool unlockedOnly) {
    auto* worlds = scene->GetComponent<WorldComponent>();
    if (!worlds) return;
    for (auto& [worldId, world] : worlds->worlds) {
        auto* lines = world->GetComponent<ProductionLineComponent>();
        if (!lines) continue;
        // Binds to the world's own dictionary without copying it.
        auto& chosen = unlockedOnly ? lines->childWithConfigIdDictIsUnlock : lines->childWithConfigIdDict;
        for (auto& [lineId, line] : chosen) {
            if (ConveyorViewComponent* conveyor = Conveyors::Of(line)) Conveyors::RefreshTransportConveyorsSpeed(conveyor);
        }
    }
}

}  // namespace

// A cart-speed research raises the belts of every world, each by its own world's research.
FORGE_EVENT(ResearchUnlockEventConveyorRefresh, SceneType::Client, ResearchUnlockEvent) {
    // The event names a research by its config id and the table row tells its type. Missing data,
    // an unknown id or another type ends here.
    const DocResearch* row = a.data ? GameTables().TbResearch.GetOrDefault(a.data->configId) : nullptr;
    if (!row || row->Type != ResearchType::minecar_speed_up) co_return;
    // Locked lines are walked too, but belts under an inactive node are still passed over.
    RefreshEveryConveyor(scene, false);
    co_return;
}

FORGE_EVENT(TransportSpeedUpFinishEventRefreshConveyor, SceneType::Client, TransportSpeedUpFinishEvent) {
    // A line that is still locked is left out; its conveyor takes the current speed in Show.
    RefreshEveryConveyor(scene, true);
    co_return;
}

FORGE_EVENT(TransportSpeedUpClaimEventRefreshConveyor, SceneType::Client, TransportSpeedUpClaimEvent) {
    RefreshEveryConveyor(scene, true);
    co_return;
}

}  // namespace forge
