// The views of the chosen-table boosts: the marks on the chosen tables, the extension offer that opens by
// itself, the offer requests of the main screen and the pacing, and the main screen's reactions to the
// boosts' events.

#include "boosts/ChosenTableViews.h"

#include "boosts/ChosenTableWindows.h"
#include "boosts/model/BoostOfferEvents.h"
#include "game/model/WorldComponent.h"
#include "game/ui/UIMain.h"
#include "game/views/ForgingTableProducingViews.h"
#include "game/views/WorldViews.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/SystemTypes.h"
#include "ui/camera/TouchComponent.h"
#include "ui/window/UIComponent.h"
#include "ui/window/WindowEvents.h"

namespace forge {
namespace {

// Serves two boosts with one set of templates; a traits struct per boost supplies its component,
// system, view and window, and the calls that mark, unmark and open. Loading a world's view
// attaches a view component to each boost and walks its chosen tables, and later start and stop
// events repeat that walk. The stop path unmarks first and then tries the extension offer, which
// is tried again when a world view or the main screen is shown. The view components keep no list
// of marked tables, so unmarking depends on selectedItemInfos still naming them. The remaining
// handlers pass boost events on to the main screen's refresh methods.
struct CrazyMarkTraits {
    using Boost = ChooseItemDoubleIncomeComponent;
    using BoostSys = ChooseItemDoubleIncomeComponentSystem;
    using View = ChooseItemDoubleIncomeComponentViewComponent;
    using Window = UICrazyForging;
    static void Mark(ForgingTableProducingViewComponent* table) {
        // One effect per table, however often the period starts.
        if (!table->crazyForgingVfxObject)
            ForgingTableProducingViewComponentSystem::ShowCrazyForgingVfx(table).StartDetached();
    }
    // Also called for tables that carry no effect, because the walk does not check for one before
    // it calls.
    static void Unmark(ForgingTableProducingViewComponent* table) {
        ForgingTableProducingViewComponentSystem::RemoveCrazyForgingVfx(table);
    }
    // Hands the task back without awaiting it, so the caller decides how it runs.
    static CoTask<> Open(Scene* scene, World* world) {
        return ChosenTableOffers::OpenCrazyForging(scene, world);
    }
};

struct ReduceMarkTraits {
    using Boost = ChooseItemReduceTimesComponent;
    using BoostSys = ChooseItemReduceTimesComponentSystem;
    using View = ChooseItemReduceTimesComponentViewComponent;
    using Window = UIReduceTimes;
    static void Mark(ForgingTableProducingViewComponent* table) {
        ForgingTableProducingViewComponentSystem::ShowReduceTimesVfx(table).StartDetached();
    }
    static void Unmark(ForgingTableProducingViewComponent* table) {
        // Taking this mark off is a coroutine too. The walk cannot await it, so the removal may
        // still be running when the next table is visited or the extension offer is tried.
        ForgingTableProducingViewComponentSystem::RemoveReduceTimesVfx(table).StartDetached();
    }
    static CoTask<> Open(Scene* scene, World* world) {
        return ChosenTableOffers::OpenReduceTimes(scene, world);
    }
};

// Goes from the view to its parent boost, then from each chosen info to a table and on to that
// table's producing view. An info that resolves to no table, or a table without such a view, is
// skipped and the walk goes on: three infos with one table missing give two calls.
template <class T, class F>
void ChosenMarkWalk(typename T::View* self, F each) {
    auto* boost = self ? self->template GetParent<typename T::Boost>() : nullptr;
    if (!boost || boost->IsDisposed()) return;
    // This iterates the boost's live list by reference, so the callback must not add or remove
    // chosen items.
    for (const EntityInfo& info : boost->selectedItemInfos) {
        ForgingTable* table = T::BoostSys::GetForgingTableFromInfo(boost, info);
        if (auto* producing = table ? ForgingTableProducingViewComponentSystem::Of(table) : nullptr)
            each(producing);
    }
}

// Each call tests all the conditions afresh and ends quietly when one fails. Callers can therefore
// try on any event that might have made the offer possible, without knowing the boost's stage.
template <class T>
void ChosenMarkOpenContinuance(typename T::View* self) {
    auto* boost = self ? self->template GetParent<typename T::Boost>() : nullptr;
    // The boost must have reached its extension stage and have no running time left; a period
    // resumed by a load therefore brings no offer while it still runs.
    if (!boost || boost->IsDisposed() || !boost->isContinuance || T::BoostSys::HasActionRestTime(boost))
        return;
    World* world = T::BoostSys::GetWorld(boost);
    Scene* scene = SceneHelper::DomainScene(boost);
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    // Worlds are matched by configId, not by address. If the boost of one world ends while another
    // is current, nothing opens; the show event of the first world makes a new attempt.
    if (!world || !worlds || !worlds->currentWorld || worlds->currentWorld->configId != world->configId)
        return;
    // The offer opens over the main screen only, with no other window covering the world, so that it never
    // stacks on itself or on another offer.
    auto* ui = scene->GetComponent<UIComponent>();
    // IsWindowInVisible reads here as true for a window that is shown, despite its spelling: the
    // offer needs UIMain shown and, by the next check, its own window not shown.
    if (!ui || !UIComponentSystem::IsWindowInVisible<UIMain>(ui)) return;
    if (UIComponentSystem::IsWindowInVisible<typename T::Window>(ui)) return;
    // A scene without a TouchComponent passes this check; only a non-empty openUIList holds the
    // offer back.
    if (auto* touch = scene->GetComponent<TouchComponent>(); touch && !touch->openUIList.empty()) return;
    T::Open(scene, world).StartDetached();
}

// A null world, a world without the boost and a boost whose view has not been added yet all end
// here without an offer. A show event that arrives before the world view's load event therefore
// does nothing.
template <class T>
void ChosenMarkOpenFor(World* world) {
    auto* boost = world ? world->template GetComponent<typename T::Boost>() : nullptr;
    if (auto* view = boost ? boost->template GetComponent<typename T::View>() : nullptr)
        ChosenMarkOpenContinuance<T>(view);
}

// A period can start before the boost has its view. Nothing is marked then; the load handler adds
// the view later and walks the same selection.
template <class T>
void ChosenMarkPlayOf(typename T::Boost* boost) {
    if (auto* view =
            boost && !boost->IsDisposed() ? boost->template GetComponent<typename T::View>() : nullptr)
        ChosenMarkWalk<T>(view, T::Mark);
}

template <class T>
void ChosenMarkStopOf(typename T::Boost* boost) {
    if (auto* view =
            boost && !boost->IsDisposed() ? boost->template GetComponent<typename T::View>() : nullptr) {
        // The marks come off first, while the selection still names the tables that carry them.
        // The offer then checks the stage itself, so a stop that leaves isContinuance false does
        // no more than unmark.
        ChosenMarkWalk<T>(view, T::Unmark);
        ChosenMarkOpenContinuance<T>(view);
    }
}

}  // namespace

void ChooseItemDoubleIncomeComponentViewComponentSystem::Load(View* self) {
    PlayVfx(self);
}
void ChooseItemDoubleIncomeComponentViewComponentSystem::PlayVfx(View* self) {
    ChosenMarkWalk<CrazyMarkTraits>(self, CrazyMarkTraits::Mark);
}
void ChooseItemDoubleIncomeComponentViewComponentSystem::StopVfx(View* self) {
    ChosenMarkWalk<CrazyMarkTraits>(self, CrazyMarkTraits::Unmark);
}
void ChooseItemDoubleIncomeComponentViewComponentSystem::OpenContinuance(View* self) {
    ChosenMarkOpenContinuance<CrazyMarkTraits>(self);
}

void ChooseItemReduceTimesComponentViewComponentSystem::Load(View* self) {
    PlayVfx(self);
}
void ChooseItemReduceTimesComponentViewComponentSystem::PlayVfx(View* self) {
    ChosenMarkWalk<ReduceMarkTraits>(self, ReduceMarkTraits::Mark);
}
void ChooseItemReduceTimesComponentViewComponentSystem::StopVfx(View* self) {
    ChosenMarkWalk<ReduceMarkTraits>(self, ReduceMarkTraits::Unmark);
}
void ChooseItemReduceTimesComponentViewComponentSystem::OpenContinuance(View* self) {
    ChosenMarkOpenContinuance<ReduceMarkTraits>(self);
}

// Removing the view takes its marks along, but only while the parent boost is alive: with the
// boost already disposed the walk returns at once and touches no table.
FORGE_DESTROY_SYSTEM(ChooseItemDoubleIncomeComponentViewComponentDestroySystem,
                     ChooseItemDoubleIncomeComponentViewComponent) {
    ChooseItemDoubleIncomeComponentViewComponentSystem::StopVfx(self);
}
FORGE_DESTROY_SYSTEM(ChooseItemReduceTimesComponentViewComponentDestroySystem,
                     ChooseItemReduceTimesComponentViewComponent) {
    ChooseItemReduceTimesComponentViewComponentSystem::StopVfx(self);
}

// The world's tables have their views once its view has loaded: the boosts' views come then, and a period
// resumed by the load puts its marks on.
FORGE_EVENT(WorldViewLoadEventChosenTableBoosts, SceneType::Client, WorldViewLoadEvent) {
    Ref<WorldViewComponent> view = a.view;
    World* world = view ? view->ModelEntity() : nullptr;
    if (!world) co_return;
    // AddOrGetComponent reuses a view left by an earlier load of the same world, so Load may run
    // more than once on one view.
    if (auto* boost = world->GetComponent<ChooseItemDoubleIncomeComponent>())
        ChooseItemDoubleIncomeComponentViewComponentSystem::Load(
            boost->AddOrGetComponent<ChooseItemDoubleIncomeComponentViewComponent>());
    if (auto* boost = world->GetComponent<ChooseItemReduceTimesComponent>())
        ChooseItemReduceTimesComponentViewComponentSystem::Load(
            boost->AddOrGetComponent<ChooseItemReduceTimesComponentViewComponent>());
    co_return;
}

// The start event has a second handler below that refreshes the income; neither handler uses a
// result of the other, so their order does not matter.
FORGE_EVENT(ChooseItemDoubleIncomeActionStartEventRefreshVfx, SceneType::Client,
            ChooseItemDoubleIncomeActionStartEvent) {
    ChosenMarkPlayOf<CrazyMarkTraits>(a.data.get());
    co_return;
}
FORGE_EVENT(ChooseItemReduceTimesActionStartEventRefreshVfx, SceneType::Client,
            ChooseItemReduceTimesActionStartEvent) {
    ChosenMarkPlayOf<ReduceMarkTraits>(a.data.get());
    co_return;
}
// The stop comes while the tables are still chosen; the first end then offers the extension.
FORGE_EVENT(ChooseItemDoubleIncomeActionFinishEventRefreshVfx, SceneType::Client,
            ChooseItemDoubleIncomeActionStopEvent) {
    // The handler is bound to the stop event, although its name says finish.
    ChosenMarkStopOf<CrazyMarkTraits>(a.data.get());
    co_return;
}
FORGE_EVENT(ChooseItemReduceTimesActionStopEventRefreshVfx, SceneType::Client,
            ChooseItemReduceTimesActionStopEvent) {
    ChosenMarkStopOf<ReduceMarkTraits>(a.data.get());
    co_return;
}

// A world shown, or the main screen shown: the current world's boosts may offer their extension again.
FORGE_EVENT(WorldViewShowEventChosenTableContinuance, SceneType::Client, WorldViewShowEvent) {
    World* world = a.view ? a.view->ModelEntity() : nullptr;
    // Crazy forging is tried first. Reduce-times is then judged separately against the windows
    // open at that moment.
    ChosenMarkOpenFor<CrazyMarkTraits>(world);
    ChosenMarkOpenFor<ReduceMarkTraits>(world);
    co_return;
}
FORGE_EVENT(ShowWindowEventChosenTableContinuance, SceneType::Client, ShowWindowEvent) {
    // Only the showing of UIMain itself counts. Without this filter the showing of any window, the
    // offer included, would run the checks again.
    if (!a.data || a.data->WindowId != &UIMain::StaticType()) co_return;
    auto* worlds = scene->GetComponent<WorldComponent>();
    World* world = worlds ? worlds->currentWorld.get() : nullptr;
    ChosenMarkOpenFor<CrazyMarkTraits>(world);
    ChosenMarkOpenFor<ReduceMarkTraits>(world);
    co_return;
}

// The main screen's reactions: the offer buttons, the income per second, the day's counts.
FORGE_EVENT(ChooseItemDoubleIncomeSpawnEventUIMainRefresh, SceneType::Client,
            ChooseItemDoubleIncomeSpawnFinishEvent) {
    // Here and in the handlers below, an event that finds no UIMain in the scene is dropped, not
    // queued.
    if (UIMain* main = UIMainSystem::Of(scene)) UIMainSystem::RefreshCrazyForging(main);
    co_return;
}
FORGE_EVENT(ChooseItemReduceTimesSpawnEventUIMainRefresh, SceneType::Client,
            ChooseItemReduceTimesSpawnFinishEvent) {
    if (UIMain* main = UIMainSystem::Of(scene)) UIMainSystem::RefreshReduceCount(main);
    co_return;
}
FORGE_EVENT(ChooseItemDoubleIncomeActionStartEventUIMainRefresh, SceneType::Client,
            ChooseItemDoubleIncomeActionStartEvent) {
    // The income is refreshed on the start and again on the stop, so the figure shown follows both
    // edges of a period.
    if (UIMain* main = UIMainSystem::Of(scene)) UIMainSystem::RefreshPerSecondTotalIncome(main);
    co_return;
}
FORGE_EVENT(ChooseItemDoubleIncomeActionFinishEventUIMainRefresh, SceneType::Client,
            ChooseItemDoubleIncomeActionStopEvent) {
    if (UIMain* main = UIMainSystem::Of(scene)) UIMainSystem::RefreshPerSecondTotalIncome(main);
    co_return;
}
FORGE_EVENT(ChooseItemReduceTimesActionStartEventUIMainRefresh, SceneType::Client,
            ChooseItemReduceTimesActionStartEvent) {
    // Reduce-times refreshes the same income figure as crazy forging, also at both edges.
    if (UIMain* main = UIMainSystem::Of(scene)) UIMainSystem::RefreshPerSecondTotalIncome(main);
    co_return;
}
FORGE_EVENT(ChooseItemReduceTimesActionStopEventUIMainRefresh, SceneType::Client,
            ChooseItemReduceTimesActionStopEvent) {
    if (UIMain* main = UIMainSystem::Of(scene)) UIMainSystem::RefreshPerSecondTotalIncome(main);
    co_return;
}
FORGE_EVENT(ChooseItemDoubleIncomeDailyTimesRefreshEventUIMainRefresh, SceneType::Client,
            ChooseItemDoubleIncomeDailyTimesRefreshEvent) {
    // The day's count has its own refresh, separate from the one the spawn event calls.
    if (UIMain* main = UIMainSystem::Of(scene)) UIMainSystem::RefreshChooseItemDouble(main);
    co_return;
}
FORGE_EVENT(ChooseItemReduceTimesDailyTimesRefreshEventUIMainRefresh, SceneType::Client,
            ChooseItemReduceTimesDailyTimesRefreshEvent) {
    if (UIMain* main = UIMainSystem::Of(scene)) UIMainSystem::RefreshChooseItemReduce(main);
    co_return;
}

}  // namespace forge
