#include "game/views/MineCarViews.h"

#include <cmath>

#include "boosts/model/DoubleIncomeComponent.h"
#include "game/model/GameTimers.h"
#include "game/model/WorldComponent.h"
#include "game/model/ProductionLineComponent.h"
#include "game/model/ForgingTableComponent.h"
#include "game/views/ForgingTableProducingViews.h"
#include "game/views/ViewServices.h"
#include "platform/engine/physics/Physics2D.h"
#include "platform/engine/tween/NodeTweens.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/util/Numeric.h"
#include "ui/camera/TouchComponent.h"
#include "ui/effects/VisualHelpers.h"
#include "ui/pool/ViewObjectEntityIdComponent.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/view/UIFindHelper.h"

namespace forge {

using Cars = MineCarComponentViewComponentSystem;
using Car = MineCarViewComponentSystem;

FORGE_AWAKE_SYSTEM(MineCarComponentViewComponentAwakeSystem, MineCarComponentViewComponent) {
    self->mineCarDict.Clear();
}

// The carts are children of the manager and go with it.
FORGE_DESTROY_SYSTEM(MineCarComponentViewComponentDestroySystem, MineCarComponentViewComponent) {
    self->mineCarDict.Clear();
    self->mineCarPoint.Reset();
}

FORGE_AWAKE_SYSTEM(MineCarViewComponentAwakeSystem, MineCarViewComponent) { self->templatePath = kMineCarTemplate; }

FORGE_DESTROY_SYSTEM(MineCarViewComponentDestroySystem, MineCarViewComponent) {
    Car::DisableSimulate(self);
    ViewServices::Recycle(self, self->templateObjTransform);
    if (Ref<ForgingTableItem> item = self->forgingTableItem) {
        self->forgingTableItem = nullptr;
        item->Dispose();
    }
    std::vector<Ref<ForgingTableItem>> stack = std::move(self->itemList);
    self->itemList.clear();
    for (Ref<ForgingTableItem>& item : stack) item->Dispose();
    self->rb2D.Reset();
    self->collider2D.Reset();
}

void MineCarComponentViewComponentSystem::Load(MineCarComponentViewComponent* self, eng::Node* parentNode) {
    self->mineCarPoint = UIFindHelper::FindDeepChild(parentNode, "矿车生成位置");
    eng::Physics2D* physics = eng::Physics2D::TryCurrent();
    if (!physics) return;
    // Carts pass through one another. A cart is released on the belt wherever its table stands, often onto
    // one passing by, and carts bunch where the belts turn; pushing each other they would leave the belts,
    // which pull nothing back, and lie there for good with their items.
    physics->SetLayerCollision(kConveyorObjectLayer, kConveyorObjectLayer, false);
    // They pass through the pickups too: a cask or a clock may float over a belt, and its collider is there
    // for the finger's ray, not to hold up every cart behind it until somebody taps it.
    physics->SetLayerCollision(kRayLayer, kConveyorObjectLayer, false);
}

Ref<MineCarViewComponent> MineCarComponentViewComponentSystem::NewCar(MineCarComponentViewComponent* self) {
    Ref<MineCarViewComponent> car = self->AddChild<MineCarViewComponent>();
    self->mineCarDict.Add(car->InstanceId(), car);
    return car;
}

namespace {

// Ends a cart's loading state and wakes a hand-off waiting for it.
void FinishLoading(MineCarViewComponent* car) {
    if (!car->isLoading) return;
    car->isLoading = false;
    CoTask<> done = std::move(car->loading);
    car->loading = CoTask<>();
    if (done) done.SetResult();
}

}  // namespace

CoTask<int64_t> MineCarComponentViewComponentSystem::LoadCar(MineCarComponentViewComponent* self,
                                                             Ref<MineCarViewComponent> car) {
    Ref<MineCarComponentViewComponent> keep = self;
    const int64_t id = car->InstanceId();
    car->isLoading = true;
    car->loading = CoTask<>::Create();
    try {
        CoTask<> load = Car::Load(car, keep->mineCarPoint.Get());
        co_await load;
    } catch (...) {
        FinishLoading(car);
        throw;
    }
    if (!car->IsDisposed()) {
        if (eng::Node* picture = car->carImageTrans.Get()) picture->SetActive(false);
    }
    FinishLoading(car);
    if (car->IsDisposed()) co_return 0;
    if (!car->templateObjTransform) {
        // A cart without a view object could never ride: it is not kept as the item's cart.
        if (!keep->IsDisposed()) RemoveACar(keep, id);
        co_return 0;
    }
    co_return id;
}

CoTask<int64_t> MineCarComponentViewComponentSystem::LoadACar(MineCarComponentViewComponent* self) {
    Ref<MineCarViewComponent> car = NewCar(self);
    CoTask<int64_t> load = LoadCar(self, car);
    int64_t id = co_await load;
    co_return id;
}

MineCarViewComponent* MineCarComponentViewComponentSystem::GetACar(MineCarComponentViewComponent* self,
                                                                   int64_t instanceId) {
    Ref<MineCarViewComponent>* car = self->mineCarDict.Find(instanceId);
    return car && !(*car)->IsDisposed() ? car->get() : nullptr;
}

void MineCarComponentViewComponentSystem::RemoveACar(MineCarComponentViewComponent* self, int64_t instanceId) {
    Ref<MineCarViewComponent> car;
    if (Ref<MineCarViewComponent>* found = self->mineCarDict.Find(instanceId)) car = *found;
    self->mineCarDict.Remove(instanceId);
    if (car) car->Dispose();
}

void MineCarComponentViewComponentSystem::RemoveACarWithItem(MineCarComponentViewComponent* self, int64_t instanceId) {
    if (MineCarViewComponent* car = GetACar(self, instanceId)) {
        if (Ref<ForgingTableItem> item = car->forgingTableItem) {
            car->forgingTableItem = nullptr;
            item->Dispose();
        }
    }
    RemoveACar(self, instanceId);
}

void MineCarComponentViewComponentSystem::RemoveAllCar(MineCarComponentViewComponent* self) {
    CsDictionary<int64_t, Ref<MineCarViewComponent>> cars = std::move(self->mineCarDict);
    self->mineCarDict.Clear();
    for (auto& [id, car] : cars) car->Dispose();
}

void MineCarComponentViewComponentSystem::HideAllTrail(MineCarComponentViewComponent* self) {
    for (auto& [id, car] : self->mineCarDict) Car::HideTrail(car);
}

void MineCarComponentViewComponentSystem::ShowAllTrail(MineCarComponentViewComponent* self) {
    for (auto& [id, car] : self->mineCarDict) Car::ShowTrail(car);
}

CoTask<> MineCarViewComponentSystem::Load(MineCarViewComponent* self, eng::Node* parentNode) {
    return LoadFromTemplate(self, parentNode, self->templatePath);
}

CoTask<> MineCarViewComponentSystem::LoadFromTemplate(MineCarViewComponent* self, eng::Node* parentNode,
                                                      std::string templateAddress) {
    Ref<MineCarViewComponent> keep = self;
    keep->templatePath = templateAddress;
    ViewObjectPoolContainer* pools = ViewServices::Pools(self);
    eng::Ref<eng::Node> fetched = co_await ViewObjectPoolContainerSystem::FetchAsync(pools, templateAddress, parentNode);
    if (keep->IsDisposed()) {
        ViewServices::Recycle(keep.get(), fetched);
        co_return;
    }
    eng::Node* obj = fetched.Get();
    if (!obj) co_return;
    // A cart comes out of its pool switched off and is switched on once, below, when its body and
    // collider are set to wait for the ride: switched on here as well, it would only be switched off
    // again by DisableSimulate with nothing run in between.
    keep->templateObjTransform = obj;
    obj->SetLocalPosition({});
    keep->rb2D = obj->Get<eng::Rigidbody2D>();
    keep->collider2D = obj->Get<eng::Collider2D>();
    DisableSimulate(keep);
    ViewObjectEntityIdComponentSystem::Set(ViewObjectExtension::AddOrGetComponent<ViewObjectEntityIdComponent>(obj),
                                           keep.get());
    obj->SetActive(true);
    keep->ItemPoint = UIFindHelper::FindDeepChild(obj, "物品放置点");
    if (eng::Rigidbody2D* body = keep->rb2D.Get()) {
        body->SetDrag(2.0f);
        // A pooled cart still carries the speed it was caught with; a new ride starts from rest, or the
        // cart shoots off the belt it is put on.
        body->SetVelocity({});
    }
    keep->carRootPoint = UIFindHelper::FindDeepChild(obj, "矿车");
    keep->carImageTrans = UIFindHelper::FindDeepChild(keep->carRootPoint.Get(), "小矿车图片");
    keep->carItemPoint = UIFindHelper::FindDeepChild(keep->carImageTrans.Get(), "矿车物品放置点");
}

void MineCarViewComponentSystem::EnableSimulate(MineCarViewComponent* self) {
    if (!self->templateObjTransform) return;
    if (eng::Rigidbody2D* body = self->rb2D.Get()) body->SetSimulated(true);
    if (eng::Collider2D* collider = self->collider2D.Get()) collider->SetEnabled(true);
    Scene* scene = SceneHelper::DomainScene(self);
    auto* speedUp = scene ? scene->GetComponent<TransportSpeedUpComponent>() : nullptr;
    if (speedUp && speedUp->restTime > 0) ShowTrail(self);
}

void MineCarViewComponentSystem::DisableSimulate(MineCarViewComponent* self) {
    eng::Node* obj = self->templateObjTransform.Get();
    if (!obj) return;
    if (eng::Rigidbody2D* body = self->rb2D.Get()) body->SetSimulated(false);
    if (eng::Collider2D* collider = self->collider2D.Get()) collider->SetEnabled(false);
    obj->SetActive(false);
    HideTrail(self);
}

void MineCarViewComponentSystem::ShowTrail(MineCarViewComponent* self) {
    eng::Node* obj = self->templateObjTransform.Get();
    if (!obj) return;
    if (auto* trail = obj->Get<SpriteGhostTrail>()) {
        trail->SetTemplate(kMineCarTrailTemplate);
        trail->SetOn(true);
    }
}

void MineCarViewComponentSystem::HideTrail(MineCarViewComponent* self) {
    eng::Node* obj = self->templateObjTransform.Get();
    if (!obj) return;
    if (auto* trail = obj->Get<SpriteGhostTrail>()) trail->SetOn(false);
}

CoTask<> MineCarViewComponentSystem::MoveTo(MineCarViewComponent* self, float endX, float endY, float endZ, float speed) {
    Ref<MineCarViewComponent> keep = self;
    eng::Node* obj = self->templateObjTransform.Get();
    if (!obj) co_return;
    if (!(speed > 0)) throw ArgumentOutOfRangeException("speed", "a cart moves at a positive speed");
    const eng::Vec3 end{endX, endY, endZ};
    const float duration = (end - obj->Position()).Length() / speed;
    eng::TweenPosition(*obj, end, duration).SetEase(eng::Ease::Linear);
    auto token = std::make_shared<CoCancellationToken>();
    keep->cancellationToken1 = token;
    CoTask<> wait = ScaledTimers(self)->WaitAsync(SaturateCast<int64_t>(duration * 1000.0f), token);
    co_await wait;
}

void MineCarViewComponentSystem::AddItemToList(MineCarViewComponent* self, ForgingTableItem* item) {
    if (!item) return;
    self->AddChild(item);
    self->itemList.emplace_back(item);
    auto* view = item->GetComponent<ForgingItemViewComponent>();
    eng::Node* root = view ? view->templateObjTransform.Get() : nullptr;
    if (!root) return;
    root->SetParent(self->carItemPoint.Get(), true);
    const float height = static_cast<float>(self->itemList.size() - 1) * 0.3f;
    eng::TweenLocalPosition(*root, eng::Vec3{0.0f, 1.0f, 0.0f} * height, 0.3f);
    eng::TweenRotation(*root, {0.0f, 0.0f, 90.0f}, 0.3f);
}

namespace {

// Every cart of the world on screen shows (`show`) or hides its trail; the hidden worlds have no carts,
// since their tables are stopped.
void SetEveryCartTrail(Scene* scene, bool show) {
    auto* worlds = scene->GetComponent<WorldComponent>();
    World* world = worlds ? worlds->currentWorld.get() : nullptr;
    auto* lines = world ? world->GetComponent<ProductionLineComponent>() : nullptr;
    if (!lines) return;
    for (auto& [lineId, line] : lines->childWithConfigIdDictIsUnlock) {
        auto* tables = line->GetComponent<ForgingTableComponent>();
        if (!tables) continue;
        for (auto& [tableId, table] : tables->childWithConfigIdDictIsUnlock) {
            auto* producing = table->GetComponent<ForgingTableProducingComponent>();
            auto* view = producing ? producing->GetComponent<ForgingTableProducingViewComponent>() : nullptr;
            auto* cars = view ? view->GetComponent<MineCarComponentViewComponent>() : nullptr;
            if (!cars) continue;
            if (show) {
                Cars::ShowAllTrail(cars);
            } else {
                Cars::HideAllTrail(cars);
            }
        }
    }
}

}  // namespace

// A speed-up that ended takes the trail off every cart; one claimed puts it on.
FORGE_EVENT(TransportSpeedUpFinishEventRefreshMineCar, SceneType::Client, TransportSpeedUpFinishEvent) {
    SetEveryCartTrail(scene, false);
    co_return;
}

FORGE_EVENT(TransportSpeedUpClaimEventRefreshMineCar, SceneType::Client, TransportSpeedUpClaimEvent) {
    SetEveryCartTrail(scene, true);
    co_return;
}

}  // namespace forge
