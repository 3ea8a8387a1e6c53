/*
 * Runs the village tavern on screen: its building, the panel that sells two fences and the tavern
 * itself, and the flow of customers. Buttons change the tavern model, while the event handlers at
 * the end play smoke, refresh the view and start the customer cycle. In that cycle, detached
 * coroutines walk customers in, and a per-frame tick times the stay and starts each departure,
 * which brings the income. Arrivals and departures share generateCustomereCount and isStart, so a
 * departure can restart an arrival loop that stopped at its limit. Views may be disposed during a
 * wait, so the coroutines check for that before going on.
 */
#include "shops/village/TavernViews.h"

#include <algorithm>
#include <string>

#include "game/model/BuildingResearchSystem.h"
#include "game/model/GameTables.h"
#include "game/model/GameTimers.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/VillageSystem.h"
#include "game/views/ViewServices.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/services/Services.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/time/ScaleTimerComponent.h"
#include "runtime/time/TimeScaleComponent.h"
#include "shops/research/UIBuildingResearch.h"
#include "shops/village/BuildingPanels.h"
#include "shops/village/BuildingViews.h"
#include "shops/village/VillageEffects.h"
#include "store/model/AdComponent.h"
#include "store/model/AdNames.h"
#include "store/model/AdViewComponent.h"
#include "ui/effects/VfxHelper.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/view/UIFindHelper.h"

namespace forge {

FORGE_WIDGET_VIEW(ESTavernViewComponent);

namespace {

using TavernExt = ViewBehaviourExtension;
using TavernProcess = TavernComponentProcessViewSystem;

const DocTavernConfig& TavernConfigRow() { return GameTables().TbTavernConfig.Row(); }

// Config times are in seconds and the timers take whole milliseconds: 1.5 becomes 1500, and a
// fraction of a millisecond is cut off, not rounded.
int64_t TavernWaitMs(float seconds) { return static_cast<int64_t>(seconds * 1000.0f); }

// Climbs from the process component to its parent view and from there to the model. The result is
// null when the parent view is gone, so callers test it before use.
TavernComponent* TavernOfProcess(const TavernComponentProcessView* self) {
    auto* view = self->GetParent<TavernComponentView>();
    return view ? view->ModelEntity() : nullptr;
}

// Callers set the smoke node's active state first and call this after it. A missing node, or one
// without a particle effect, is passed over silently.
void PlaySmoke(eng::Node* smoke) {
    if (!smoke) return;
    if (auto* particle = smoke->GetInChildren<eng::ParticleEffect>(true)) particle->Play();
}

// A walk that ended early (the customer or the tavern's view went) ends its run quietly.
CoTask<bool> TavernWalk(Ref<TavernComponentProcessView> self, Ref<WeaponRackCustomerViewComponent> customer, eng::Node* to) {
    // This check also covers the time before the walk: the customer was loaded across an await,
    // and either side may have been disposed meanwhile.
    if (self->IsDisposed() || customer->IsDisposed()) co_return false;
    WeaponRackCustomerViewComponentSystem::PlayFront(customer);
    const eng::Vec3 at = to ? to->Position() : eng::Vec3{};
    CoTask<> moved =
        WeaponRackCustomerViewComponentSystem::MoveToWithSpeed(customer, at.x, at.y, at.z, TavernConfigRow().CustomerSpeed);
    co_await moved;
    // True means both sides outlived the walk and the caller may use them again. On false the
    // caller must return without touching the customer or the process.
    co_return !self->IsDisposed() && !customer->IsDisposed();
}

// The figure becomes a child of the process component and is handed back only once its load has
// finished. Nothing here tests whether it survived that load; the first check in TavernWalk does.
CoTask<Ref<WeaponRackCustomerViewComponent>> TavernCustomerAt(Ref<TavernComponentProcessView> self, eng::Node* at) {
    Ref<WeaponRackCustomerViewComponent> customer = self->AddChild<WeaponRackCustomerViewComponent>();
    CoTask<> loaded = WeaponRackCustomerViewComponentSystem::Load(customer, at);
    co_await loaded;
    co_return customer;
}

// While the fence stands, exactly one of the three buttons shows: gem when it can be bought,
// otherwise grey if ads are removed, otherwise the ad button. For example, standing with can false
// and adsRemoved false gives only the ad button. Once the fence is gone, all three and the mark
// are hidden. The cost is written to both gem buttons even while they are hidden, so it is current
// when one appears.
void ShowFenceGroup(ESGemButton2* gem, ESGemGrayButton2* grey, ESAdButton* ad, eng::Image* mark, bool standing, bool can,
                    bool adsRemoved, int32_t cost) {
    TavernExt::SetActive(mark, standing);
    ESGemButton2System::SetActive(gem, standing && can);
    ESGemButton2System::SetText(gem, cost);
    ESGemGrayButton2System::SetActive(grey, standing && !can && adsRemoved);
    ESGemGrayButton2System::SetText(grey, cost);
    ESAdButtonSystem::SetActive(ad, standing && !can && !adsRemoved);
}

}  // namespace

// --- building view ---------------------------------------------------------------------------------------

FORGE_DESTROY_SYSTEM(TavernComponentViewDestroySystem, TavernComponentView) {
    self->esTavern = nullptr;
    self->templateObjTransfrom.Reset();
}

TavernComponentView* TavernComponentViewSystem::Of(Scene* scene) {
    return BuildingViews::Of<TavernComponent, TavernComponentView>(scene);
}

CoTask<> TavernComponentViewSystem::Load(TavernComponentView* self, eng::Node* villageNode, AudioPlayerView*) {
    eng::Node* tavernNode = villageNode ? villageNode->Find("酒馆") : nullptr;
    self->templateObjTransfrom = tavernNode;
    eng::Node* canvasNode = UIFindHelper::FindDeepChild(tavernNode, "3DCanvas");
    BuildingViews::AddPanel<ESTavernSystem>(self, self->esTavern, canvasNode, "ES_Tavern");
    self->progressBar = canvasNode ? canvasNode->Find("进度条背景") : nullptr;
    eng::Node* fill = canvasNode ? canvasNode->Find("进度条背景/进度条") : nullptr;
    self->progressBarImage = fill ? fill->Get<eng::Image>() : nullptr;
    // The bar starts hidden, and Refresh at the end of the load shows it if the tavern is already
    // unlocked.
    TavernExt::SetActiveEx(self->progressBar.Get(), false);
    self->smokeParticle1 = canvasNode ? canvasNode->Find("烟雾特效1") : nullptr;
    self->smokeParticle2 = canvasNode ? canvasNode->Find("烟雾特效2") : nullptr;
    self->smokeParticle3 = canvasNode ? canvasNode->Find("烟雾特效3") : nullptr;
    for (eng::Node* smoke : {self->smokeParticle1.Get(), self->smokeParticle2.Get(), self->smokeParticle3.Get()})
        TavernExt::SetActiveEx(smoke, false);
    eng::Node* count = canvasNode ? canvasNode->Find("顾客数量") : nullptr;
    self->CustomereCountText = count ? count->Get<eng::Text>() : nullptr;
    RefreshCustomerCount(self);
    BuildingViews::FindBuilding(self, tavernNode, "宝箱/酒馆宝箱_开启", "宝箱/酒馆宝箱_未开");
    self->firstFence = tavernNode ? tavernNode->Find("栅栏1") : nullptr;
    self->secondFence = tavernNode ? tavernNode->Find("栅栏2") : nullptr;
    // The process component has to exist before Start is called below, because Start looks it up
    // and does nothing when it isn't there.
    TavernProcess::Load(self->AddComponent<TavernComponentProcessView>(), self->building.Get());
    Refresh(self);
    // A tavern bought in an earlier session gets no unlock event now, so its customers are started
    // from here. One that is still locked waits for the handler of TavernUnlockEvent.
    if (TavernComponent* tavern = self->ModelEntity(); tavern && tavern->isUnlock) Start(self);
    co_return;
}

void TavernComponentViewSystem::Refresh(TavernComponentView* self) {
    TavernComponent* tavern = self->ModelEntity();
    if (!tavern) return;
    RefreshUnlock(self);
    if (ESTavern* panel = self->esTavern.get()) ESTavernSystem::Refresh(panel);
    RefreshTreasure(self);
    // The two fences never show together. The first stands while it is reachable and not yet
    // removed, the second only after the first is removed and until it is removed itself. With
    // both removed, neither is shown.
    TavernExt::SetActiveEx(self->firstFence.Get(), !tavern->isFirstFenceUnlock && TavernComponentSystem::FirstFenceReachable(tavern));
    TavernExt::SetActiveEx(self->secondFence.Get(), tavern->isFirstFenceUnlock && !tavern->isSecondFenceUnlock);
    if (eng::Text* text = self->CustomereCountText.Get()) TavernExt::SetActiveEx(&text->GetNode(), tavern->isUnlock);
    TavernExt::SetActiveEx(self->progressBar.Get(), tavern->isUnlock);
}

void TavernComponentViewSystem::RefreshUnlock(TavernComponentView* self) {
    BuildingViews::RefreshUnlock(self);
}

void TavernComponentViewSystem::RefreshTreasure(TavernComponentView* self) {
    BuildingViews::RefreshTreasure<TavernComponentSystem>(self);
}

// Load calls this before the full Refresh, and the cycle calls it after every arrival and
// departure, so it touches only the counter text. Without a text node or a model it does nothing.
void TavernComponentViewSystem::RefreshCustomerCount(TavernComponentView* self) {
    TavernComponent* tavern = self->ModelEntity();
    if (eng::Text* text = self->CustomereCountText.Get(); text && tavern)
        text->SetText(TavernComponentSystem::CustomerCountText(tavern));
}

void TavernComponentViewSystem::Start(TavernComponentView* self) {
    if (auto* process = self->GetComponent<TavernComponentProcessView>()) TavernProcess::Start(process);
}

// Unlike the two smoke methods below, this one hides no fence: nothing stood here before. The
// first fence itself appears with the Refresh that RevealNextStep runs a second later.
void TavernComponentViewSystem::PlayFirstFenceSmokeParticle(TavernComponentView* self) {
    TavernComponent* tavern = self->ModelEntity();
    TavernExt::SetActiveEx(self->smokeParticle1.Get(), tavern && TavernComponentSystem::FirstFenceReachable(tavern));
    PlaySmoke(self->smokeParticle1.Get());
}

void TavernComponentViewSystem::PlaySecondFenceSmokeParticle(TavernComponentView* self) {
    TavernComponent* tavern = self->ModelEntity();
    const bool removed = tavern && tavern->isFirstFenceUnlock;
    // The bought fence disappears at once, under the smoke, while the second fence waits for the
    // later Refresh. If the first fence turns out not to be removed, it is kept visible and the
    // smoke node stays off.
    TavernExt::SetActiveEx(self->firstFence.Get(), !removed);
    TavernExt::SetActiveEx(self->smokeParticle2.Get(), removed);
    PlaySmoke(self->smokeParticle2.Get());
}

void TavernComponentViewSystem::PlayTavernSmokeParticle(TavernComponentView* self) {
    TavernComponent* tavern = self->ModelEntity();
    // Same pattern as for the first fence: the second one goes right away, and what comes next is
    // shown by the delayed Refresh.
    TavernExt::SetActiveEx(self->secondFence.Get(), !(tavern && tavern->isSecondFenceUnlock));
    TavernExt::SetActiveEx(self->smokeParticle3.Get(), tavern && TavernComponentSystem::FirstFenceReachable(tavern));
    PlaySmoke(self->smokeParticle3.Get());
}

// --- panel -----------------------------------------------------------------------------------------------

void ESTavernSystem::ShowWindow(ESTavern* self, Entity* contextData) {
    BuildingPanels::ShowWindow<TavernComponent, ESTavernSystem>(self, contextData);
}

// The buttons shared with other buildings are wired by RegisterButtons, and the four fence buttons
// are wired here. The grey gem buttons get no listener in this method.
void ESTavernSystem::RegisterUIEvent(ESTavern* self) {
    ESTavernViewComponent* view = self->View();
    if (!view) return;
    BuildingPanels::RegisterButtons<ESTavernSystem>(self, view);
    ESGemButton2System::AddListener(view->ESFirstFenceGemButton2(), WhileAlive(self, OnFirstGem));
    ESAdButtonSystem::AddListener(view->ESFirstFenceAdButton(), WhileAlive(self, OnFirstAd));
    ESGemButton2System::AddListener(view->ESSecondFenceGemButton2(), WhileAlive(self, OnSecondGem));
    ESAdButtonSystem::AddListener(view->ESSecondFenceAdButton(), WhileAlive(self, OnSecondAd));
}

// The three groups are independent: each one tests its own reachability, hides itself when it
// fails and returns early, so one hidden group does not stop the others from being refreshed.
void ESTavernSystem::Refresh(ESTavern* self) {
    RefreshTavern(self);
    RefreshFirstFence(self);
    RefreshSecondFence(self);
}

void ESTavernSystem::RefreshTavern(ESTavern* self) {
    ESTavernViewComponent* view = self->View();
    TavernComponent* tavern = self->data.get();
    if (!view || !tavern) return;
    const bool reachable = TavernComponentSystem::TavernReachable(tavern);
    TavernExt::SetActiveEx(view->EG_FeatureUnlocked(), reachable);
    // With the group hidden there is no need to fill in its buttons; they are filled by the first
    // refresh after the tavern becomes reachable.
    if (!reachable) return;
    BuildingPanels::ShowFor<TavernComponentSystem>(self, view, tavern);
}

void ESTavernSystem::RefreshFirstFence(ESTavern* self) {
    ESTavernViewComponent* view = self->View();
    TavernComponent* tavern = self->data.get();
    if (!view || !tavern) return;
    const bool shown = TavernComponentSystem::FirstFenceReachable(tavern);
    TavernExt::SetActiveEx(view->EG_FirstFenceUnlocked(), shown);
    if (!shown) return;
    ShowFenceGroup(view->ESFirstFenceGemButton2(), view->ESFirstFenceGemGrayButton2(),
                   view->ESFirstFenceAdButton(), view->E_FirstFenceBluedRedDotImage(),
                   !tavern->isFirstFenceUnlock, TavernComponentSystem::CanFirstFenceUnlock(tavern),
                   BuildingPanels::AdsRemoved(self), TavernComponentSystem::GetFirstFenceUnlockCost(tavern));
}

void ESTavernSystem::RefreshSecondFence(ESTavern* self) {
    ESTavernViewComponent* view = self->View();
    TavernComponent* tavern = self->data.get();
    if (!view || !tavern) return;
    const bool shown = TavernComponentSystem::SecondFenceReachable(tavern);
    TavernExt::SetActiveEx(view->EG_SecondFenceUnlocked(), shown);
    if (!shown) return;
    ShowFenceGroup(view->ESSecondFenceGemButton2(), view->ESSecondFenceGemGrayButton2(),
                   view->ESSecondFenceAdButton(), view->E_SecondFenceBluedRedDotImage(),
                   !tavern->isSecondFenceUnlock, TavernComponentSystem::CanSecondFenceUnlock(tavern),
                   BuildingPanels::AdsRemoved(self), TavernComponentSystem::GetSecondFenceUnlockCost(tavern));
}

// No refresh is made here, in contrast to the fence buttons below. The view and its panel are
// refreshed by the handler of TavernUnlockEvent.
void ESTavernSystem::OnGem(ESTavern* self) {
    if (TavernComponent* tavern = self->data.get()) TavernComponentSystem::Unlock(tavern);
}

void ESTavernSystem::OnAd(ESTavern* self) {
    BuildingPanels::UnlockByAd(self, AdType::TavernUnlockReward, &TavernComponentSystem::DoUnlock, nullptr);
}

void ESTavernSystem::OnFirstGem(ESTavern* self) {
    if (TavernComponent* tavern = self->data.get()) TavernComponentSystem::UnlockFirstFence(tavern);
    // Only this button group is refreshed, and it happens whether or not the purchase went
    // through. The fence node and the next step are left to the handler of
    // TavernFirstFenceUnlockEvent, which lets the smoke play first.
    RefreshFirstFence(self);
}

void ESTavernSystem::OnFirstAd(ESTavern* self) {
    BuildingPanels::UnlockByAd(self, AdType::TavernFirstFenceUnlockReward,
                               &TavernComponentSystem::DoFirstFenceUnlock, &RefreshFirstFence);
}

void ESTavernSystem::OnSecondGem(ESTavern* self) {
    if (TavernComponent* tavern = self->data.get()) TavernComponentSystem::UnlockSecondFence(tavern);
    RefreshSecondFence(self);
}

void ESTavernSystem::OnSecondAd(ESTavern* self) {
    BuildingPanels::UnlockByAd(self, AdType::TavernSecondFenceUnlockReward,
                               &TavernComponentSystem::DoSecondFenceUnlock, &RefreshSecondFence);
}

// Both upgrade buttons open the building's upgrade window.
void ESTavernSystem::Upgrade(ESTavern* self) { OpenBuildingResearchWindow<UITavernResearch>(self); }

void ESTavernSystem::OnCollect(ESTavern* self) {
    TavernComponent* tavern = self->data.get();
    if (!tavern || self->IsDisposed()) return;
    auto [money, gem] = TavernComponentSystem::Collect(tavern);
    BuildingPanels::FlyTill(self, self->View(), money, gem);
    // An empty till gives no refresh and no vibration. Either currency is enough: money 0 with gem
    // 3 still does both.
    if (money || gem) {
        Refresh(self);
        ViewServices::Vibrate(self);
    }
}

// --- the customer cycle ----------------------------------------------------------------------------------

FORGE_DESTROY_SYSTEM(TavernProcessViewComponentDestroySystem, TavernComponentProcessView) { TavernProcess::Stop(self); }

// The stay clock runs on unscaled time, as do the waits between arrivals, so customers come and go
// by the same clock.
FORGE_UPDATE_SYSTEM(TavernProcessViewComponentUpdateSystem, TavernComponentProcessView) {
    TavernProcess::Tick(self, TimeScaleComponentSystem::GetUnscaleDeltaTime(nullptr));
}

void TavernComponentProcessViewSystem::Load(TavernComponentProcessView* self, eng::Node* buildingNode) {
    const auto point = [buildingNode](const char* name) { return UIFindHelper::FindDeepChild(buildingNode, name); };
    self->customerStartPoint = point("客人出现位置");
    self->customerArrivalMidPoint1 = point("客人到达中途位置1");
    self->customerArrivalMidPoint2 = point("客人到达中途位置2");
    self->customerLeaveMidPoint1 = point("客人离开中途位置1");
    self->customerLeaveMidPoint2 = point("客人离开中途位置2");
    self->tavernPoint = point("客人到达或离开酒馆位置");
    self->customerExitPoint = point("客人退出位置");
}

void TavernComponentProcessViewSystem::Start(TavernComponentProcessView* self) {
    // The tavern's unlock and the view's load may both start it: the first wait and loop run once.
    if (self->everStarted) return;
    // Stop does not clear this flag, so a process that has been stopped cannot be started again
    // through this method.
    self->everStarted = true;
    self->isStart = true;
    StartArrivalLoop(self).StartDetached();
}

// Clearing the flags ends the arrival loop at its next test and halts the stay clock. The
// cancelled token matters because the loop may be deep in a wait between two customers; it is null
// until the first arrival, hence the test.
void TavernComponentProcessViewSystem::Stop(TavernComponentProcessView* self) {
    self->isStart = false;
    self->isStartLeaveLoop = false;
    if (self->customerArrivalStopToken) self->customerArrivalStopToken->Cancel();
}

void TavernComponentProcessViewSystem::Tick(TavernComponentProcessView* self, float delta) {
    if (!self->isStartLeaveLoop) return;
    TavernComponent* tavern = TavernOfProcess(self);
    auto* view = self->GetParent<TavernComponentView>();
    if (!tavern || !view) return;
    // One clock serves the whole tavern, not each customer: with a stay of 10 seconds and three
    // customers inside, they leave after about 10, 20 and 30 seconds.
    self->CustomerStayTime += delta;
    const float stay = TavernComponentSystem::GetCustomerStayTime(tavern);
    float fill = TavernComponentSystem::StayFill(self->CustomerStayTime, stay);
    if (self->CustomerStayTime >= stay) {
        // The overshoot is dropped, not carried over: a clock at 10.02 with a stay of 10 restarts
        // from 0. The bar is set to empty in the same tick.
        self->CustomerStayTime = 0;
        fill = 0;
        if (tavern->customereCount >= 1) OneCusomterLeaveProcess(self).StartDetached();
        // This test must follow the start of the departure, which takes its customer off the count
        // before its first await. When the last one leaves, the clock stops, and the next arrival
        // turns it on again.
        if (tavern->customereCount == 0) self->isStartLeaveLoop = false;
    }
    if (eng::Image* bar = view->progressBarImage.Get()) bar->SetFillAmount(fill);
}

CoTask<> TavernComponentProcessViewSystem::StartArrivalLoop(Ref<TavernComponentProcessView> self) {
    // This wait has no token, so Stop cannot cut it short. The isStart test after it is what keeps
    // a stopped process from sending customers.
    CoTask<> wait = UnscaledTimers(self.get())->WaitAsync(TavernWaitMs(TavernConfigRow().CustomerStartWaitTime), nullptr);
    co_await wait;
    if (self->IsDisposed() || !self->isStart) co_return;
    CustomerArrivalLoop(self).StartDetached();
}

CoTask<> TavernComponentProcessViewSystem::CustomerArrivalLoop(Ref<TavernComponentProcessView> self) {
    while (!self->IsDisposed() && self->isStart) {
        TavernComponent* tavern = TavernOfProcess(self.get());
        if (!tavern) co_return;
        // The count covers customers still walking in as well as those seated, so the tavern is
        // not overfilled by people on the road. With a limit of 4, the loop sends a fourth
        // customer at count 3 and ends at count 4. Clearing isStart tells a later departure that
        // it may start a new loop.
        if (TavernComponentSystem::GetMaxCustomer(tavern) <= static_cast<float>(self->generateCustomereCount)) {
            self->isStart = false;
            co_return;
        }
        ++self->generateCustomereCount;
        OneCusomterArrivalProcess(self).StartDetached();
        // Read only after the arrival has been started, because that run puts a fresh token in the
        // field. The local copy keeps the token alive for this wait even if the field is replaced.
        std::shared_ptr<CoCancellationToken> token = self->customerArrivalStopToken;
        // The cast comes before the multiplication, so the interval counts in whole seconds: 2.9
        // would wait 2000 ms.
        CoTask<> wait = UnscaledTimers(self.get())->WaitAsync(
            static_cast<int64_t>(TavernComponentSystem::GetCustomerSpawnInterval(tavern)) * 1000, token);
        co_await wait;
    }
}

CoTask<> TavernComponentProcessViewSystem::OneCusomterArrivalProcess(Ref<TavernComponentProcessView> self) {
    // Stored before the first await, since CustomerArrivalLoop picks it up right after starting
    // this run. Each new customer replaces it, so Stop cancels the wait that follows the latest
    // one.
    self->customerArrivalStopToken = std::make_shared<CoCancellationToken>();
    CoTask<Ref<WeaponRackCustomerViewComponent>> loading = TavernCustomerAt(self, self->customerStartPoint.Get());
    Ref<WeaponRackCustomerViewComponent> customer = co_await loading;
    for (eng::Node* to : {self->customerArrivalMidPoint1.Get(), self->customerArrivalMidPoint2.Get(), self->tavernPoint.Get()}) {
        CoTask<bool> walk = TavernWalk(self, customer, to);
        if (!co_await walk) co_return;
    }
    // The figure ends at the door. From here the customer exists only as a number in the model,
    // until a departure creates a new figure at the same point.
    customer->Dispose();
    TavernComponent* tavern = TavernOfProcess(self.get());
    if (!tavern) co_return;
    TavernComponentSystem::AddCustomer(tavern);
    ++self->arrivals;
    if (auto* view = self->GetParent<TavernComponentView>()) TavernComponentViewSystem::RefreshCustomerCount(view);
    // The first customer to arrive in an empty tavern starts the stay clock that Tick advances.
    if (!self->isStartLeaveLoop) self->isStartLeaveLoop = true;
}

void TavernComponentProcessViewSystem::OneIncomeProcess(TavernComponentProcessView* self) {
    TavernComponent* tavern = TavernOfProcess(self);
    if (!tavern) return;
    TavernComponentSystem::CalculateIncome(tavern);
    auto* view = self->GetParent<TavernComponentView>();
    if (ESTavern* panel = view ? view->esTavern.get() : nullptr) ESTavernSystem::Refresh(panel);
}

CoTask<> TavernComponentProcessViewSystem::OneCusomterLeaveProcess(Ref<TavernComponentProcessView> self) {
    // Income is worked out before ReduceCustomer, while the leaving customer is still part of the
    // count. All the bookkeeping is done before the figure is loaded, so a walk cut short loses
    // neither the income nor the freed seat.
    OneIncomeProcess(self.get());
    TavernComponent* tavern = TavernOfProcess(self.get());
    if (!tavern) co_return;
    TavernComponentSystem::ReduceCustomer(tavern);
    --self->generateCustomereCount;
    ++self->departures;
    if (auto* view = self->GetParent<TavernComponentView>()) TavernComponentViewSystem::RefreshCustomerCount(view);
    // A new loop starts only if a seat is free and the old one has ended; without the isStart test
    // two loops would send customers side by side. For example, with a limit of 4 the loop ended
    // at count 4, the departure makes it 3, and the new loop sends one customer at once, without
    // the initial wait.
    if (!TavernComponentSystem::IsNoSeat(tavern) && !self->isStart) {
        self->isStart = true;
        CustomerArrivalLoop(self).StartDetached();
    }
    CoTask<Ref<WeaponRackCustomerViewComponent>> loading = TavernCustomerAt(self, self->tavernPoint.Get());
    Ref<WeaponRackCustomerViewComponent> customer = co_await loading;
    for (eng::Node* to : {self->customerLeaveMidPoint1.Get(), self->customerLeaveMidPoint2.Get(), self->customerExitPoint.Get()}) {
        CoTask<bool> walk = TavernWalk(self, customer, to);
        if (!co_await walk) co_return;
    }
    customer->Dispose();
}

// --- handlers --------------------------------------------------------------------------------------------

FORGE_EVENT(TavernUnlockEventTavernViewRefresh, SceneType::Client, TavernUnlockEvent) {
    // The purchase is tracked even when the scene has no tavern view to refresh.
    eng::Analytics().TrackCustomEvent(CustomEventType::TavernUnlock, {});
    if (TavernComponentView* view = TavernComponentViewSystem::Of(scene)) {
        TavernComponentViewSystem::Refresh(view);
        TavernComponentViewSystem::Start(view);
    }
    co_return;
}

FORGE_EVENT(TavernIncomeRefreshEventIncomeRefresh, SceneType::Client, TavernIncomeRefreshEvent) {
    // Held as a Ref because the coin flight below is awaited and the view may be disposed before
    // it lands.
    Ref<TavernComponentView> view = TavernComponentViewSystem::Of(scene);
    if (!view) co_return;
    // Without money there is no coin to fly, and the chest is refreshed immediately. Otherwise the
    // refresh waits for the landing, so the chest changes when the coin reaches it.
    if (a.money > 0) {
        auto* process = view->GetComponent<TavernComponentProcessView>();
        eng::Node* door = process ? process->tavernPoint.Get() : nullptr;
        CoTask<> coin = VillageEffects::FlyToChest(scene, kFly3DCoin, door, view->treasure1.Get());
        co_await coin;
        if (view->IsDisposed()) co_return;
    }
    TavernComponentViewSystem::RefreshTreasure(view);
}

namespace {

// The smoke of a removed fence, then a second later the tavern's view shows the next step.
CoTask<> RevealNextStep(Scene* scene, void (*smoke)(TavernComponentView*)) {
    Ref<TavernComponentView> view = TavernComponentViewSystem::Of(scene);
    if (!view) co_return;
    smoke(view);
    CoTask<> wait = UnscaledTimers(view.get())->WaitAsync(1000, nullptr);
    co_await wait;
    // The smoke method has already changed what must vanish at once; this full Refresh brings in
    // what comes next, provided the view is still there after the second.
    if (!view->IsDisposed()) TavernComponentViewSystem::Refresh(view);
}

}  // namespace

FORGE_EVENT(TavernFirstFenceUnlockEventTavernViewRefresh, SceneType::Client, TavernFirstFenceUnlockEvent) {
    eng::Analytics().TrackCustomEvent(CustomEventType::TavernFirstFenceUnlock, {});
    // Removing the first fence leads to the second: its smoke plays now and the fence appears
    // after the delay.
    CoTask<> reveal = RevealNextStep(scene, &TavernComponentViewSystem::PlaySecondFenceSmokeParticle);
    co_await reveal;
}

FORGE_EVENT(TavernSecondFenceUnlockEventTavernViewRefresh, SceneType::Client, TavernSecondFenceUnlockEvent) {
    eng::Analytics().TrackCustomEvent(CustomEventType::TavernSecondFenceUnlock, {});
    // With the second fence gone the tavern itself is next, so the third smoke plays and the
    // delayed Refresh updates its purchase group in the panel.
    CoTask<> reveal = RevealNextStep(scene, &TavernComponentViewSystem::PlayTavernSmokeParticle);
    co_await reveal;
}

// A seat upgrade was bought: the counter shows the new seat count at once.
FORGE_EVENT(TavernCustomerCountRefreshEventTavernView, SceneType::Client, TavernCustomerCountRefreshEvent) {
    // Only the text changes here. An arrival loop that has ended at the old limit is started again
    // by the next departure, not by this event.
    if (TavernComponentView* view = TavernComponentViewSystem::Of(scene)) TavernComponentViewSystem::RefreshCustomerCount(view);
    co_return;
}

// The repair shop's purchase shows the first fence, after its smoke.
FORGE_EVENT(RepairShopUnlockEventTavernFenceReveal, SceneType::Client, RepairShopUnlockEvent) {
    CoTask<> reveal = RevealNextStep(scene, &TavernComponentViewSystem::PlayFirstFenceSmokeParticle);
    co_await reveal;
}

}  // namespace forge
