/*
 * Places the cask and clock objects of a world in its scene and turns taps on them into windows.
 * The world's load event loads casks, then clocks: each load fetches the spawn points, refills the
 * free list kept on the model side, and puts the restored pickups on their points. Later spawn
 * events draw from that same free list, so it must stay in step with the view's point list. Taps
 * and the main screen's shortcut end in the same two OnRayClick methods. Most steps suspend while
 * objects load, so entities are held by Ref and tested for disposal after a wait.
 */
#include "boosts/PickupViews.h"

#include <algorithm>
#include <string>

#include "boosts/PickupWindows.h"
#include "game/ui/UIMainPickupEvents.h"
#include "game/views/ViewServices.h"
#include "game/views/WorldViewContinueance.h"
#include "game/views/WorldViews.h"
#include "runtime/core/Log.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/util/RandomGenerator.h"
#include "ui/camera/TouchComponent.h"
#include "ui/pool/ViewObjectEntityIdComponent.h"

namespace forge {
namespace {

// Diamond is the only kind tested for, here and in CaskObjectAddress; any other value gets the
// money addresses.
const char* CaskPointsAddress(CaskCurrencyType kind) {
    return kind == CaskCurrencyType::Diamond ? "桶钻石出现位置" : "桶金币出现位置";
}
const char* CaskObjectAddress(CaskCurrencyType kind) {
    return kind == CaskCurrencyType::Diamond ? "桶钻石史莱姆" : "桶钱史莱姆";
}
constexpr const char* kClockPointsAddress = "时钟出现位置";
constexpr const char* kClockObjectAddress = "场景内时钟";

// The spawn-point template already under the environment (an earlier load of this world's views), or a
// newly placed one: a world reset reuses the points instead of stacking another set.
CoTask<eng::Ref<eng::Node>> PlacePointsOnce(Ref<Entity> owner, std::string address, eng::Node* environment) {
    // The match is by node name, so reuse works only while a placed template carries its address
    // as its name.
    for (eng::Node* child : environment->Children())
        if (child && child->Name() == address) co_return eng::Ref<eng::Node>(child);
    co_return co_await ViewServices::Instantiate(owner, address, environment);
}

// Position i in spawnPoints and the value i in freeList mean the same child, so both are rebuilt
// together. Clearing first keeps a second load from listing a point twice. With no template both
// stay empty: each choice then falls back to 0 and PointAt finds no node for it.
void TakePoints(const eng::Ref<eng::Node>& points, std::vector<eng::Ref<eng::Node>>& spawnPoints,
                std::vector<int32_t>& freeList) {
    spawnPoints.clear();
    freeList.clear();
    if (!points) return;
    for (int i = 0; i < points->ChildCount(); ++i) {
        spawnPoints.emplace_back(points->GetChild(i));
        freeList.push_back(i);
    }
}

// The point a restored pickup goes to: its saved index when the template has it and no pickup restored
// before it took it, else a free one (logged). Two can say the same point: one that spawned before the view
// had its points (a wait that ran out during the start) says point 0.
int32_t RestoredPoint(int32_t saved, const std::vector<eng::Ref<eng::Node>>& spawnPoints, std::vector<int32_t>& freeList,
                      const char* what) {
    // The negative test comes first because the cast would turn -1 into a huge index. With 5
    // points, a saved 7 is logged here and replaced by a drawn point. A saved 2 that is in range
    // but already gone from the free list skips both branches and is replaced without this
    // message.
    if (saved < 0 || static_cast<size_t>(saved) >= spawnPoints.size()) {
        Log::Warning(std::string(what) + ": saved spawn point " + std::to_string(saved) + " is outside the " +
                     std::to_string(spawnPoints.size()) + " points; placed on a free one");
    } else if (std::find(freeList.begin(), freeList.end(), saved) != freeList.end()) {
        // The index is still on the free list at this return, unlike one from ChoiceSpawnPoint,
        // which has been erased already. The caller has to take it off.
        return saved;
    }
    return PickupViewsSystem::ChoiceSpawnPoint(freeList, what);
}

// Null also covers the fallback index 0 when there are no points at all; PlacePickup then places
// nothing.
eng::Node* PointAt(const std::vector<eng::Ref<eng::Node>>& spawnPoints, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= spawnPoints.size()) return nullptr;
    return spawnPoints[static_cast<size_t>(index)].Get();
}

// Shared by casks and clocks. slot points at a field inside the view entity, so it may be written
// only after the disposal test that follows the wait. The address is taken by value because the
// coroutine outlives the caller's expression.
CoTask<> PlacePickup(Ref<Entity> view, eng::Ref<eng::Node>* slot, std::string address, eng::Node* point,
                     Ref<Entity> model) {
    if (!point) co_return;
    eng::Ref<eng::Node> made = co_await ViewServices::Instantiate(view, address, point);
    if (!made || view->IsDisposed()) co_return;
    // The link lets a hit on the scene object be traced back to the model entity rather than to
    // the view. It is set before the slot is filled, so an object found through the view already
    // has it.
    if (auto* link = ViewObjectExtension::AddOrGetComponent<ViewObjectEntityIdComponent>(made.Get()))
        ViewObjectEntityIdComponentSystem::Set(link, model.get());
    *slot = made;
}

CoTask<> LoadCaskView(Ref<CaskCurrencyInEnvironmentViewComponent> view, CaskCurrencyInEnvironment* cask, eng::Node* point) {
    co_await PlacePickup(view, &view->templateObjTransform, CaskObjectAddress(static_cast<CaskCurrencyType>(cask->currencyType)),
                         point, Ref<Entity>(cask));
}

CoTask<> LoadClockView(Ref<ClockInEnvironmentViewComponent> view, ClockInEnvironment* clock, eng::Node* point) {
    co_await PlacePickup(view, &view->templateObjTransform, kClockObjectAddress, point, Ref<Entity>(clock));
}

}  // namespace

CoTask<> PickupViewsSystem::LoadCasks(CaskCurrencyInEnvironmentComponentViewComponent* self, eng::Node* environment) {
    // The parameter is a raw pointer, and the loop below suspends. The Ref keeps the entity
    // testable after each wait.
    Ref<CaskCurrencyInEnvironmentComponentViewComponent> keep = self;
    auto* casks = keep->GetParent<CaskCurrencyInEnvironmentComponent>();
    if (!casks || !environment) co_return;
    // The kinds are copied out first because the dictionary may change while a kind is loading,
    // which would break an iteration held across co_await.
    std::vector<Ref<CaskCurrencyInEnvironmentInfo>> kinds;
    for (auto& [kind, info] : casks->caskCurrencyInEnvironmentInfoDict) kinds.push_back(info);
    for (Ref<CaskCurrencyInEnvironmentInfo>& info : kinds) {
        // Tested at the top of each round, since the previous LoadKind may have waited long enough
        // for the world to be torn down.
        if (keep->IsDisposed() || info->IsDisposed()) co_return;
        Ref<CaskCurrencyInEnvironmentInfoViewComponent> kindView =
            info->AddOrGetComponent<CaskCurrencyInEnvironmentInfoViewComponent>();
        co_await LoadKind(kindView, environment);
    }
}

CoTask<> PickupViewsSystem::LoadKind(CaskCurrencyInEnvironmentInfoViewComponent* self, eng::Node* environment) {
    Ref<CaskCurrencyInEnvironmentInfoViewComponent> keep = self;
    Ref<CaskCurrencyInEnvironmentInfo> info(keep->GetParent<CaskCurrencyInEnvironmentInfo>());
    if (!info) co_return;
    std::string address = CaskPointsAddress(info->Kind());
    eng::Ref<eng::Node> points = co_await PlacePointsOnce(keep, address, environment);
    if (keep->IsDisposed() || info->IsDisposed()) co_return;
    keep->templateObjTransform = points;
    // The points go to the view and the free indices to the model's info, where SpawnNewCask also
    // draws. From here the list holds every point, until the loop below takes out those of the
    // restored casks.
    TakePoints(points, keep->spawnPoints, info->cacheSpawnPointIndexList);
    // A copy, because a cask may be added or removed while an object loads. Casks disposed in the
    // meantime are skipped in the loop.
    std::vector<Ref<CaskCurrencyInEnvironment>> restored = info->caskCurrencyInEnvironments;
    for (Ref<CaskCurrencyInEnvironment>& cask : restored) {
        if (cask->IsDisposed()) continue;
        // The order settles duplicates. With 3 points and two casks that both saved 1, the first
        // keeps 1 and the list becomes {0, 2}; the second no longer finds 1 there and draws 0 or
        // 2. The result is written back to the model, so the cask's index matches the point it
        // stands on.
        cask->pointIndex = RestoredPoint(cask->pointIndex, keep->spawnPoints, info->cacheSpawnPointIndexList, "cask");
        CaskCurrencyInEnvironmentInfoSystem::RemoveCacheIndex(info.get(), cask->pointIndex);
        Ref<CaskCurrencyInEnvironmentViewComponent> view = cask->AddOrGetComponent<CaskCurrencyInEnvironmentViewComponent>();
        // Casks load one after another. A cask spawned during this wait may draw the saved point
        // of one later in the loop, which then gets another free point.
        co_await LoadCaskView(view, cask.get(), PointAt(keep->spawnPoints, cask->pointIndex));
        if (keep->IsDisposed() || info->IsDisposed()) co_return;
    }
}

// The same steps as LoadKind with one level less: clocks have no kinds, so the free list and the
// clocks sit directly on the component.
CoTask<> PickupViewsSystem::LoadClocks(ClockInEnvironmentComponentViewComponent* self, eng::Node* environment) {
    Ref<ClockInEnvironmentComponentViewComponent> keep = self;
    Ref<ClockInEnvironmentComponent> clocks(keep->GetParent<ClockInEnvironmentComponent>());
    if (!clocks || !environment) co_return;
    std::string address = kClockPointsAddress;
    eng::Ref<eng::Node> points = co_await PlacePointsOnce(keep, address, environment);
    if (keep->IsDisposed() || clocks->IsDisposed()) co_return;
    keep->templateObjTransform = points;
    // This must precede the loop below: RestoredPoint checks the saved indices against both lists,
    // and would reject them all if they were still empty.
    TakePoints(points, keep->spawnPoints, clocks->cacheSpawnPointIndexList);
    std::vector<Ref<ClockInEnvironment>> restored = clocks->clockInEnvironments;
    for (Ref<ClockInEnvironment>& clock : restored) {
        if (clock->IsDisposed()) continue;
        // As with casks, a clock keeps its saved point only if no earlier one took it, and the
        // index chosen is stored back before the object is placed.
        clock->pointIndex = RestoredPoint(clock->pointIndex, keep->spawnPoints, clocks->cacheSpawnPointIndexList, "clock");
        ClockInEnvironmentComponentSystem::RemoveCacheIndex(clocks.get(), clock->pointIndex);
        Ref<ClockInEnvironmentViewComponent> view = clock->AddOrGetComponent<ClockInEnvironmentViewComponent>();
        co_await LoadClockView(view, clock.get(), PointAt(keep->spawnPoints, clock->pointIndex));
        if (keep->IsDisposed() || clocks->IsDisposed()) co_return;
    }
}

int32_t PickupViewsSystem::ChoiceSpawnPoint(std::vector<int32_t>& freeList, const char* what) {
    if (freeList.empty()) {
        // The fallback leaves the list untouched, so several pickups can end up sharing point 0.
        Log::Warning(std::string(what) + ": no free spawn point; placed on point 0");
        return 0;
    }
    // p is a position in the list, not a point index. With {1, 3, 4} and p = 1, point 3 is
    // returned and {1, 4} remains. Erasing it at once, before any loading, keeps two spawns in
    // quick succession off the same point.
    const int p = RandomGenerator::RandomNumber(0, static_cast<int>(freeList.size()));
    const int32_t index = freeList[static_cast<size_t>(p)];
    freeList.erase(freeList.begin() + p);
    return index;
}

void PickupViewsSystem::SpawnNewCask(CaskCurrencyInEnvironmentInfoViewComponent* self, CaskCurrencyInEnvironment* cask) {
    auto* info = self->GetParent<CaskCurrencyInEnvironmentInfo>();
    if (!info || !cask || cask->IsDisposed()) return;
    // The point is claimed before the load starts, so a spawn that arrives while this object is
    // loading cannot draw it too.
    cask->pointIndex = ChoiceSpawnPoint(info->cacheSpawnPointIndexList, "cask");
    Ref<CaskCurrencyInEnvironmentViewComponent> view = cask->AddOrGetComponent<CaskCurrencyInEnvironmentViewComponent>();
    // Detached because this method is not a coroutine: it returns while the object may still be
    // loading. The clock version is awaited by its event instead.
    LoadCaskView(view, cask, PointAt(self->spawnPoints, cask->pointIndex)).StartDetached();
}

CoTask<> PickupViewsSystem::SpawnNewClock(ClockInEnvironmentComponentViewComponent* self, ClockInEnvironment* clock) {
    auto* clocks = self->GetParent<ClockInEnvironmentComponent>();
    if (!clocks || !clock || clock->IsDisposed()) co_return;
    clock->pointIndex = ChoiceSpawnPoint(clocks->cacheSpawnPointIndexList, "clock");
    Ref<ClockInEnvironmentViewComponent> view = clock->AddOrGetComponent<ClockInEnvironmentViewComponent>();
    // The view's slot is filled only once this load completes; until then the clock has a view
    // component but no object.
    co_await LoadClockView(view, clock, PointAt(self->spawnPoints, clock->pointIndex));
}

// Takes the front of the list, with no regard to where the camera is. A cask that has no view
// component yet opens nothing.
void PickupViewsSystem::LocateCask(CaskCurrencyInEnvironmentInfoViewComponent* self) {
    auto* info = self ? self->GetParent<CaskCurrencyInEnvironmentInfo>() : nullptr;
    if (!info || info->caskCurrencyInEnvironments.empty()) return;
    if (auto* view = info->caskCurrencyInEnvironments.front()->GetComponent<CaskCurrencyInEnvironmentViewComponent>())
        OnRayClickCask(view);
}

void PickupViewsSystem::LocateClock(ClockInEnvironmentComponentViewComponent* self) {
    auto* clocks = self ? self->GetParent<ClockInEnvironmentComponent>() : nullptr;
    if (!clocks || clocks->clockInEnvironments.empty()) return;
    if (auto* view = clocks->clockInEnvironments.front()->GetComponent<ClockInEnvironmentViewComponent>())
        OnRayClickClock(view);
}

// Only opens the window; the cask stays in its info's list, so it can be tapped or located again.
void PickupViewsSystem::OnRayClickCask(CaskCurrencyInEnvironmentViewComponent* self) {
    ViewServices::Vibrate(self);
    PickupWindows::OpenCask(self);
}

// Both Refs are taken up front because the clock is removed midway. A clock without its parent
// component is ignored before any vibration or removal.
void PickupViewsSystem::OnRayClickClock(ClockInEnvironmentViewComponent* self) {
    Ref<ClockInEnvironment> clock(self->GetParent<ClockInEnvironment>());
    Ref<ClockInEnvironmentComponent> clocks(clock ? clock->GetParent<ClockInEnvironmentComponent>() : nullptr);
    if (!clock || !clocks) return;
    ViewServices::Vibrate(self);
    // The clock leaves the world at once, before its window can start the next cycle.
    ClockInEnvironmentComponentSystem::RemoveOne(clocks.get(), clock.get());
    // The window is given the parent component, since the clock and the view passed in as self may
    // no longer be usable after the removal.
    PickupWindows::OpenClock(clocks.get());
}

// Both pickup objects go back through the asset container while it still exists (not at shutdown).
FORGE_DESTROY_SYSTEM(CaskCurrencyInEnvironmentViewComponentDestroySystem, CaskCurrencyInEnvironmentViewComponent) {
    if (ViewServices::TryAssets(self)) ViewServices::ReleaseInstance(self, self->templateObjTransform);
    // The reference is dropped in either case, even when the asset container is gone and nothing
    // could be handed back.
    self->templateObjTransform.Reset();
}

FORGE_DESTROY_SYSTEM(ClockInEnvironmentViewComponentDestroySystem, ClockInEnvironmentViewComponent) {
    if (ViewServices::TryAssets(self)) ViewServices::ReleaseInstance(self, self->templateObjTransform);
    self->templateObjTransform.Reset();
}

FORGE_EVENT(WorldViewLoadEventPickups, SceneType::Client, WorldViewLoadEvent) {
    Ref<WorldViewComponent> view = a.view;
    // A node reference can turn null when its node is destroyed, which is why environment is
    // tested again between the two loads.
    eng::Ref<eng::Node> environment = a.environment;
    Ref<World> world(view ? view->ModelEntity() : nullptr);
    if (!world || !environment) co_return;
    if (auto* casks = world->GetComponent<CaskCurrencyInEnvironmentComponent>()) {
        Ref<CaskCurrencyInEnvironmentComponentViewComponent> root =
            casks->AddOrGetComponent<CaskCurrencyInEnvironmentComponentViewComponent>();
        co_await PickupViewsSystem::LoadCasks(root, environment.Get());
    }
    // Loading the casks can take several waits, so the world is checked again before its clocks
    // are touched.
    if (world->IsDisposed() || !environment) co_return;
    if (auto* clocks = world->GetComponent<ClockInEnvironmentComponent>()) {
        Ref<ClockInEnvironmentComponentViewComponent> clockView =
            clocks->AddOrGetComponent<ClockInEnvironmentComponentViewComponent>();
        co_await PickupViewsSystem::LoadClocks(clockView, environment.Get());
    }
}

FORGE_EVENT(CaskMoneySpawnEventRefreshView, SceneType::Client, CaskCurrencyInEnvironmentSpawnEvent) {
    Ref<CaskCurrencyInEnvironmentInfo> info = a.parentData;
    Ref<CaskCurrencyInEnvironment> cask = a.data;
    if (!info || info->IsDisposed() || !cask) co_return;
    // Without a view for the kind, nothing is placed now. LoadKind later places whatever casks it
    // finds in the info's list.
    if (auto* kindView = info->GetComponent<CaskCurrencyInEnvironmentInfoViewComponent>())
        PickupViewsSystem::SpawnNewCask(kindView, cask.get());
}

FORGE_EVENT(ClockInEnvironmentSpawnEventRefreshView, SceneType::Client, ClockInEnvironmentSpawnEvent) {
    Ref<ClockInEnvironmentComponent> clocks = a.parentData;
    Ref<ClockInEnvironment> clock = a.data;
    if (!clocks || clocks->IsDisposed() || !clock) co_return;
    // Held by Ref because the spawn below suspends while the clock's object loads.
    Ref<ClockInEnvironmentComponentViewComponent> view(clocks->GetComponent<ClockInEnvironmentComponentViewComponent>());
    if (view) co_await PickupViewsSystem::SpawnNewClock(view, clock.get());
}

// The main screen's shortcut: the first pickup of the kind in that world, as if tapped.
FORGE_EVENT(LocatePickupEventOpenWindow, SceneType::Client, LocatePickupEvent) {
    Ref<World> world = a.world;
    if (!world || world->IsDisposed()) co_return;
    // The clock is handled first and returns, so everything below deals with casks only.
    if (a.pickup == PickupShortcut::Clock) {
        auto* clocks = world->GetComponent<ClockInEnvironmentComponent>();
        if (auto* view = clocks ? clocks->GetComponent<ClockInEnvironmentComponentViewComponent>() : nullptr)
            PickupViewsSystem::LocateClock(view);
        co_return;
    }
    auto* casks = world->GetComponent<CaskCurrencyInEnvironmentComponent>();
    // Any shortcut that is neither Clock nor CaskDiamond is treated as the money cask.
    const CaskCurrencyType kind = a.pickup == PickupShortcut::CaskDiamond ? CaskCurrencyType::Diamond : CaskCurrencyType::Money;
    auto* info = casks ? CaskCurrencyInEnvironmentComponentSystem::GetInfo(casks, kind) : nullptr;
    if (auto* view = info ? info->GetComponent<CaskCurrencyInEnvironmentInfoViewComponent>() : nullptr)
        PickupViewsSystem::LocateCask(view);
    co_return;
}

// The main screen or the world's view shows: the world's clock may offer its extension again.
FORGE_EVENT(WorldViewShowContinueanceEventClock, SceneType::Client, WorldViewShowContinueanceEvent) {
    Ref<WorldViewComponent> view = a.view;
    // Each missing link in this chain gives null, from a disposed view to clocks whose view is not
    // attached yet, and no extension is offered then.
    World* world = view && !view->IsDisposed() ? view->ModelEntity() : nullptr;
    auto* clocks = world ? world->GetComponent<ClockInEnvironmentComponent>() : nullptr;
    if (auto* clockView = clocks ? clocks->GetComponent<ClockInEnvironmentComponentViewComponent>() : nullptr)
        PickupWindows::OpenContinuance(clockView);
    co_return;
}

// The tap on a pickup in the world.
FORGE_EVENT(RayClickEventPickups, SceneType::Client, RayClickEvent) {
    Ref<Entity> entity = a.entity;
    if (!entity || entity->IsDisposed()) co_return;
    // The tag picks the branch and the cast confirms the entity's type. An entity whose type does
    // not match its tag, or one with another tag, is ignored.
    if (a.tag == kCaskTag) {
        if (auto* cask = dynamic_cast<CaskCurrencyInEnvironment*>(entity.get()))
            if (auto* view = cask->GetComponent<CaskCurrencyInEnvironmentViewComponent>()) PickupViewsSystem::OnRayClickCask(view);
    } else if (a.tag == kClockTag) {
        // The clock is disposed of within this call chain, so neither clock nor view may be used
        // after OnRayClickClock returns.
        if (auto* clock = dynamic_cast<ClockInEnvironment*>(entity.get()))
            if (auto* view = clock->GetComponent<ClockInEnvironmentViewComponent>()) PickupViewsSystem::OnRayClickClock(view);
    }
    co_return;
}

}  // namespace forge
