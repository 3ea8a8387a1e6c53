#include "game/ui/UIMain.h"

#include <bit>
#include <cmath>
#include <string>

#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleProgress.h"
#include "boosts/model/BoostOfferEvents.h"
#include "boosts/model/DoubleIncomeComponent.h"
#include "boosts/model/WorldBoostComponents.h"
#include "config/ConfigComponent.h"
#include "game/model/BattleFieldSystem.h"
#include "game/model/BattleGridSystem.h"
#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableEvents.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/QuestSystem.h"
#include "game/model/ResearchSystem.h"
#include "game/model/TimeFormat.h"
#include "game/model/VillageSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "game/model/WorldEvents.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/PlayerInfoEvents.h"
#include "game/ui/UIMainPickupEvents.h"
#include "game/views/ProductionLineViews.h"
#include "game/views/ViewServices.h"
#include "game/views/WorldViews.h"
#include "live/model/DailyForgeComponent.h"
#include "live/model/LoginComponent.h"
#include "live/model/TutorialComponent.h"
#include "live/model/UnlockFeatureComponent.h"
#include "live/model/WheelComponent.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/time/TimeScaleComponent.h"
#include "runtime/util/CsFormat.h"
#include "store/model/ADSdkWrapper.h"
#include "store/model/AdComponent.h"
#include "store/model/AdNames.h"
#include "store/model/AdViewComponent.h"
#include "store/model/InGameStoreComponent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/camera/CameraTouchMove.h"
#include "ui/camera/TouchComponent.h"
#include "ui/effects/VfxHelper.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/reward/RewardEvents.h"
#include "ui/view/UIWidgetHelper.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UISetting.h"

namespace forge {

FORGE_WINDOW_VIEW(UIMainViewComponent, UIMain);

FORGE_UI_WINDOW_HANDLER(UIMainEventHandler, UIMain, "UI_Main")
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = UIWindowType::Normal; }
    void OnInitComponent(UIWindow* uiWindow) override {
        // The main screen sorts on its own, below the other windows, so that the upgrade panel of a forging
        // table opens above it and still below every window (content/layouts/world/upgrade_panel.json).
        if (eng::Node* root = uiWindow->UITransform()) {
            auto* canvas = root->AddOrGet<eng::Canvas>();
            canvas->overrideSorting = true;
            canvas->sortingOrder = kMainScreenSortingOrder;
            if (eng::Node* bar = root->Find("Panel/ES_Currency")) {
                auto* barCanvas = bar->AddOrGet<eng::Canvas>();
                barCanvas->overrideSorting = true;
                barCanvas->sortingOrder = kCurrencyBarSortingOrder;
            }
        }
        uiWindow->AddComponent<UIMain>()->AddComponent<UIMainViewComponent>();
    }
    void OnRegisterUIEvent(UIWindow* uiWindow) override { UIMainSystem::RegisterUIEvent(uiWindow->GetComponent<UIMain>()); }
    void OnShowWindow(UIWindow* uiWindow, Entity* contextData) override {
        UIMainSystem::ShowWindow(uiWindow->GetComponent<UIMain>(), contextData);
    }
    void OnHideWindow(UIWindow*) override {}
    void BeforeUnload(UIWindow*) override {}
};

FORGE_UPDATE_SYSTEM(UIMainUpdateSystem, UIMain) { UIMainSystem::Update(self); }

namespace {

using Ext = ViewBehaviourExtension;

template <class T>
T* SceneComponent(Entity* e) {
    Scene* scene = e ? SceneHelper::DomainScene(e) : nullptr;
    return scene ? scene->GetComponent<T>() : nullptr;
}

// A world component of the current world, or none.
template <class T>
T* WorldComponentOf(UIMain* self) {
    World* world = UIMainSystem::CurrentWorld(self);
    return world ? world->GetComponent<T>() : nullptr;
}

// The floor object of a line's view, or none while the line has no view.
eng::Node* LineViewObject(ProductionLine* line) {
    ProductionLineViewComponent* view = ProductionLineViewComponentSystem::Of(line);
    return view ? view->templateObjTransform.Get() : nullptr;
}

// The view of the current world, or none (a world without views: nothing to start or stop).
WorldViewComponent* CurrentWorldView(UIMain* self) {
    World* world = UIMainSystem::CurrentWorld(self);
    auto* view = world ? world->GetComponent<WorldViewComponent>() : nullptr;
    return view && !view->IsDisposed() ? view : nullptr;
}

// A world switch: the shown world stops, the model moves on, the new current world starts and takes the
// camera. Neither the hide nor the show is waited for.
template <class F>
void SwitchWorld(UIMain* self, WorldComponent* worlds, F switchModel) {
    if (WorldViewComponent* old = CurrentWorldView(self)) WorldViewComponentSystem::Hide(old).StartDetached();
    switchModel(worlds);
    if (WorldViewComponent* shown = CurrentWorldView(self)) WorldViewComponentSystem::Show(shown).StartDetached();
    UIMainSystem::RefreshCurrentWorld(self);
}

// The seven-day button's action: the login window of the main window `id`, while it is alive.
CoTask<> OpenLogin7DayOf(int64_t id) {
    if (auto* main = FindLive<UIMain>(id)) {
        CoTask<> opened = UIMainSystem::OnOpenLogin7Day(main);
        co_await opened;
    }
}

UnlockFeatureComponent* Flags(UIMain* self) { return SceneComponent<UnlockFeatureComponent>(self); }

bool AdsRemoved(UIMain* self) {
    auto* ads = SceneComponent<AdComponent>(self);
    return ads && ads->isRemoveAll;
}

std::string Money(double value) { return NumberUnitConversion::ToUnit(value, 1000); }

void SetText(eng::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// A button listener that finds the window again by its InstanceId: the window may be gone by the tap.
template <class F>
void OnClick(eng::Button* button, UIMain* self, F action) {
    if (!button) return;
    button->onClick.AddListener(WhileAlive(self, action));
}

// A boost's time left as the main screen shows it: minutes and seconds, with the hours before them once
// there are any. Ads stack a boost past the hour, where minutes and seconds alone read 03:59 for 1:03:59.
std::string BoostTimeLeft(float seconds) {
    const int64_t whole = TimeFormat::WholeSecondsOf(seconds);
    if (whole < 3600) return TimeFormat::MinuteSecondFormat(seconds);
    return CsFormat("{0:D2}:{1:D2}:{2:D2}", whole / 3600, whole / 60 % 60, whole % 60);
}

// The boost countdown of one element: shown with its time left (ms) while it runs, hidden otherwise.
// It runs every frame, but the element is switched on or off only when the count-down starts or ends, so
// the element is looked up only then. The text is looked up only while the count-down runs: most of them
// are hidden most of the time. Its text changes once a second, so the last printed text is kept in `shown`
// and written again only where the element no longer holds it.
template <class ImageOf, class TextOf>
void CountDown(ImageOf imageOf, TextOf textOf, bool running, float restMs,
               UIMainViewComponent::CountDownText& shown) {
    if (!shown.switched || shown.shown != running) {
        eng::Image* image = imageOf();
        if (image && image->IsAlive()) {
            Ext::SetActive(image, running);
            shown.switched = true;
            shown.shown = running;
        }
    }
    if (!running) return;
    eng::Text* text = textOf();
    if (!text) return;
    const float seconds = restMs / 1000.0f;
    const int64_t whole = TimeFormat::WholeSecondsOf(seconds);
    if (!shown.printed || shown.wholeSeconds != whole) {
        shown.text = BoostTimeLeft(seconds);
        shown.wholeSeconds = whole;
        shown.printed = true;
    }
    if (text->text != shown.text) text->text = shown.text;
}

// The shared rule of the two ad boost buttons.
template <class Boost>
void RefreshAdBoost(UIMain* self, Boost* boost, bool unlocked, eng::Button* button, eng::Image* adIcon, eng::Text* times) {
    if (!boost) return;
    SetText(times, std::to_string(boost->dailyTimes));
    if (!unlocked) {
        Ext::SetActive(button, false);
        return;
    }
    const bool reappearWaits = boost->reappearTimerId != 0;
    if (AdsRemoved(self)) {
        const bool freeClaimLeft = boost->dailyTimes > 0;
        Ext::SetActive(button, freeClaimLeft && !reappearWaits);
        Ext::SetActive(adIcon, false);
        Ext::SetActive(times, freeClaimLeft);
    } else {
        Ext::SetActive(button, !reappearWaits);
        Ext::SetActive(adIcon, true);
        Ext::SetActive(times, false);
    }
}

CoTask<> PlaySaleVfxTask(Ref<UIMain> self) {
    auto* pool = ViewObjectPoolContainer::Instance;
    UIMainViewComponent* view = self->View();
    eng::Button* button = view ? view->E_SaleButtonButton() : nullptr;
    if (!pool || !button) co_return;
    eng::Ref<eng::Node> vfx = co_await ViewObjectPoolContainerSystem::FetchAsync(pool, kSaleVfxAddress, &button->GetNode());
    if (!vfx) co_return;
    vfx->SetActive(true);
    if (auto* particles = vfx->Get<eng::ParticleEffect>()) particles->Play();
    auto* timeScale = SceneComponent<TimeScaleComponent>(self.get());
    if (timeScale && timeScale->UnscaleTimerComponent) co_await timeScale->UnscaleTimerComponent->WaitAsync(1200);
    if (vfx && ViewObjectPoolContainer::Instance) ViewObjectPoolContainerSystem::Recycle(ViewObjectPoolContainer::Instance, vfx.Get());
}

// Puts the sprite on the next-world button once it is loaded, unless a later show or stop of the guide has
// been asked for meanwhile.
CoTask<> SetNextWorldSprite(Ref<UIMain> self, std::string address, uint64_t turn) {
    auto* assets = SceneComponent<AddressableContainerComponent>(self.get());
    if (!assets) co_return;
    auto* window = self->GetParent<UIWindow>();
    const int64_t owner = window ? window->Id : self->Id;
    std::shared_ptr<eng::Sprite> sprite =
        co_await AddressableContainerComponentSystem::LoadAsset<eng::Sprite>(assets, owner, std::move(address));
    if (self->IsDisposed() || !self->View() || self->nextWorldGuideTurn != turn) co_return;
    if (eng::Image* image = self->View()->E_NextWorldButtonImage()) image->sprite = sprite;
}

// Ends the button's pulse and puts its scale back at rest.
void EndNextWorldPulse(UIMain* self) {
    if (self->nextWorldGuidePulse.IsActive()) {
        self->nextWorldGuidePulse.Rewind();
        self->nextWorldGuidePulse.Kill();
    }
    self->nextWorldGuidePulse = eng::Tween();
}

// Puts the button back at rest: its own sprite, its scale at rest and no pulse.
CoTask<> RestNextWorldButtonTask(Ref<UIMain> self) {
    const uint64_t turn = ++self->nextWorldGuideTurn;
    self->nextWorldGuideShowWaits = false;
    co_await SetNextWorldSprite(self, kNextWorldSprite, turn);
    if (self->IsDisposed() || !self->View() || self->nextWorldGuideTurn != turn) co_return;
    if (eng::Button* button = self->View()->E_NextWorldButtonButton()) eng::RewindTweens(button->GetNode());
    EndNextWorldPulse(self.get());
}

CoTask<> ShowNextWorldGuideTask(Ref<UIMain> self) {
    UIMainSystem::StopNextWorldGuide(self.get());
    auto* worlds = SceneComponent<WorldComponent>(self.get());
    World* current = UIMainSystem::CurrentWorld(self.get());
    World* next = worlds && current ? WorldComponentSystem::GetNextWorld(worlds, current) : nullptr;
    bool wanted = next != nullptr;
    if (next && next->isUnlock) {
        auto* lines = next->GetComponent<ProductionLineComponent>();
        ProductionLine* first = lines ? ProductionLineComponentSystem::GetFirst(lines) : nullptr;
        if (first && first->isUnlock) wanted = false;
    }
    if (!wanted) {
        // An earlier show still waiting for its sprite would light the button up after this one.
        if (self->nextWorldGuideShowWaits) RestNextWorldButtonTask(self).StartDetached();
        co_return;
    }
    const uint64_t turn = ++self->nextWorldGuideTurn;
    self->nextWorldGuideShowWaits = true;
    co_await SetNextWorldSprite(self, kNextWorldGlowSprite, turn);
    if (self->IsDisposed() || !self->View() || self->nextWorldGuideTurn != turn) co_return;
    self->nextWorldGuideShowWaits = false;
    if (eng::Button* button = self->View()->E_NextWorldButtonButton()) {
        EndNextWorldPulse(self.get());
        self->nextWorldGuidePulse =
            eng::PunchScale(button->GetNode(), {0.3f, 0.3f, 0.3f}, 0.7f, 2, 1.0f).SetLoops(-1);
    }
    self->isShowNextWorldGuide = true;
}

CoTask<> StopNextWorldGuideTask(Ref<UIMain> self) {
    if (!self->isShowNextWorldGuide) co_return;
    self->isShowNextWorldGuide = false;
    co_await RestNextWorldButtonTask(self);
}

}  // namespace

UIMain* UIMainSystem::Of(Entity* e) {
    auto* ui = SceneComponent<UIComponent>(e);
    return ui ? UIComponentSystem::GetWindow<UIMain>(ui) : nullptr;
}

World* UIMainSystem::CurrentWorld(UIMain* self) {
    auto* worlds = SceneComponent<WorldComponent>(self);
    World* world = worlds ? worlds->currentWorld.get() : nullptr;
    return world && !world->IsDisposed() ? world : nullptr;
}

void UIMainSystem::RegisterUIEvent(UIMain* self) {
    UIMainViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    self->worldProgressRewardImageList = {view->E_Reward1ImageImage(), view->E_Reward2ImageImage(), view->E_Reward3ImageImage()};
    self->worldProgressRewardTextList = {view->E_Reward1TextText(), view->E_Reward2TextText(), view->E_Reward3TextText()};
    UIWidgetHelper::AddListenerAsync(view->E_SettingButtonButton(), self, OnOpenSetting);
    UIWidgetHelper::AddListenerAsync(view->E_ResearchButtonButton(), self, OnOpenResearch);
    UIWidgetHelper::AddListenerAsync(view->E_SaleButtonButton(), self, OnSale);
    OnClick(view->E_TransportSpeedUpButtonButton(), self, OnTransportSpeedUp);
    OnClick(view->E_DoubleIncomeButtonButton(), self, OnDoubleIncome);
    OnClick(view->E_CaskMoneyButtonButton(), self, OnCaskMoney);
    OnClick(view->E_CaskDiamondButtonButton(), self, OnCaskDiamond);
    OnClick(view->E_ClockButtonButton(), self, OnClock);
    OnClick(view->E_NewProductionLineUnlockButtonButton(), self, OnNewProductionLineUnlockLocate);
    UIWidgetHelper::AddListenerAsync(view->E_CrazyForgingButtonButton(), self, OnCrazyForging);
    UIWidgetHelper::AddListenerAsync(view->E_ReduceCountButtonButton(), self, OnReduceCount);
    OnClick(view->E_StoreButtonButton(), self, OnStore);
    OnClick(view->E_PreWorldButtonButton(), self, OnPreWorld);
    OnClick(view->E_NextWorldButtonButton(), self, OnNextWorld);
    if (ESCurrency* bar = view->ESCurrency()) ESCurrencySystem::RegisterUIEvent(bar);
    OnClick(view->E_NoAdButtonButton(), self, OnStore);
    OnClick(view->E_VillageButtonButton(), self, OnVillage);
    OnClick(view->E_BattlefieldButtonButton(), self, OnBattleField);
    OnClick(view->E_BattleFieldUnlockTipBtnButton(), self, RefreshBattleFieldUnlockTip);
    UIWidgetHelper::AddListenerAsync(view->E_LuckyTurntableButtonButton(), self, OnOpenLuckyTurntable);
    if (ESLogin7DayBtn* login = view->ESLogin7DayBtn()) {
        const int64_t id = self->InstanceId();
        ESLogin7DayBtnSystem::AddListener(login, [id] { return OpenLogin7DayOf(id); });
    }
    UIWidgetHelper::AddListenerAsync(view->E_DailyForgeBtnButton(), self, OnDailyForge);
    if (ESTask* task = view->ESTask()) ESTaskSystem::RegisterUIEvent(task);
}

void UIMainSystem::ShowWindow(UIMain* self, Entity*) {
    if (!self || !self->View()) return;
    RefreshResearchRedDot(self);
    RefreshCaskCurrencyTips(self);
    RefreshNewProductionLineUnlock(self);
    if (UnlockFeatureComponent* flags = Flags(self)) {
        Ext::SetActive(self->View()->E_ResearchButtonButton(), flags->isResearchUnlock);
    } else {
        Ext::SetActive(self->View()->E_ResearchButtonButton(), false);
    }
    RefreshSpeedUp(self);
    RefreshDoubleIncome(self);
    RefreshSaleButton(self);
    RefreshCurrentWorld(self);
    if (ESCurrency* bar = self->View()->ESCurrency()) ESCurrencySystem::ShowWindow(bar);
    RefreshProfitBoostCountDown(self);
    RefreshStore(self);
    RefreshDoubleIncome(self);
    RefreshChooseItemDouble(self);
    RefreshChooseItemReduce(self);
    RefreshNoAd(self);
    RefreshSaleBtnGuide(self);
    RefreshVillage(self);
    RefreshBattleField(self);
    RefreshTurntableBtn(self);
    RefreshDailyLogingBtn(self);
    RefreshDailyLogingRedDot(self);
    RefreshDailyForgingBtn(self);
    RefreshQuest(self);
    // The world's boosts may offer their one-time extension again.
    if (WorldViewComponent* world = CurrentWorldView(self)) WorldViewComponentSystem::ShowContinueance(world).StartDetached();
}

namespace {

// The component of class T on `owner`, the one kept from last time while it still stands there. A component
// leaves its owner only by being disposed or attached elsewhere, and an owner holds one component of a
// class, so a live component of `owner` is the very one the look-up would find. An owner whose look-ups
// are watched (GetComponent systems) is always asked.
template <class T>
T* KeptComponent(Ref<Entity>& kept, Entity* owner) {
    if (!owner) {
        kept = nullptr;
        return nullptr;
    }
    Entity* c = kept.get();
    const bool isComponent =
        c && (static_cast<uint8_t>(c->Status()) & static_cast<uint8_t>(EntityStatus::IsComponent));
    if (isComponent && !c->IsDisposed() && c->Parent() == owner &&
        !owner->ExactType().HasMarkers(kGetComponentMarker))
        return static_cast<T*>(c);
    T* found = owner->GetComponent<T>();
    kept = found;
    return found;
}

}  // namespace

void UIMainSystem::Update(UIMain* self) {
    UIMain::CountDownSources& kept = self->countDownSources;
    auto* view = KeptComponent<UIMainViewComponent>(kept.view, self);
    if (!view || !view->uiTransform) {
        // Nothing is read this frame, and nothing is held for the next.
        kept = {};
        return;
    }
    // The scene and the current world are found once for the five count-downs: showing or hiding an
    // element runs no game code that could change either.
    Scene* scene = SceneHelper::DomainScene(self);
    auto* worlds = KeptComponent<WorldComponent>(kept.worlds, scene);
    World* world = worlds ? worlds->currentWorld.get() : nullptr;
    if (world && world->IsDisposed()) world = nullptr;
    auto* speedUp = KeptComponent<TransportSpeedUpComponent>(kept.speedUp, scene);
    CountDown([view] { return view->E_TransportSpeedUpCountDownImage(); },
              [view] { return view->E_TransportSpeedUpCountDownTextText(); },
              speedUp && TransportSpeedUpComponentSystem::HasRestTime(speedUp),
              speedUp ? speedUp->restTime : 0, view->countDownTexts[0]);
    auto* doubleIncome = KeptComponent<DoubleIncomeComponent>(kept.doubleIncome, scene);
    CountDown([view] { return view->E_DoubleIncomeCountDownImage(); },
              [view] { return view->E_DoubleIncomeCountDownTextText(); },
              doubleIncome && DoubleIncomeComponentSystem::HasRestTime(doubleIncome),
              doubleIncome ? doubleIncome->restTime : 0, view->countDownTexts[1]);
    auto* crazy = KeptComponent<ChooseItemDoubleIncomeComponent>(kept.crazy, world);
    CountDown([view] { return view->E_CrazyForgingCountDownImage(); },
              [view] { return view->E_CrazyForgingCountDownTextText(); },
              crazy && ChooseItemDoubleIncomeComponentSystem::HasActionRestTime(crazy),
              crazy ? crazy->actionRestTime : 0, view->countDownTexts[2]);
    auto* reduce = KeptComponent<ChooseItemReduceTimesComponent>(kept.reduce, world);
    CountDown([view] { return view->E_ReduceCountCountDownImage(); },
              [view] { return view->E_ReduceCountCountDownTextText(); },
              reduce && ChooseItemReduceTimesComponentSystem::HasActionRestTime(reduce),
              reduce ? reduce->actionRestTime : 0, view->countDownTexts[3]);
    auto* clock = KeptComponent<ClockInEnvironmentComponent>(kept.clock, world);
    CountDown([view] { return view->E_ClockInEnvironmentActionImageImage(); },
              [view] { return view->E_ClockInEnvironmentActionImageTimeTextText(); },
              clock && ClockInEnvironmentComponentSystem::HasActionRestTime(clock),
              clock ? clock->actionRestTime : 0, view->countDownTexts[4]);
}

// --- actions ----------------------------------------------------------------------------------------------

CoTask<> UIMainSystem::OnOpenSetting(UIMain* self) {
    if (auto* ui = SceneComponent<UIComponent>(self)) co_await UIComponentSystem::ShowWindow<UISetting>(ui);
}

CoTask<> UIMainSystem::OnOpenResearch(UIMain* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    if (!scene || scene->IsDisposed()) co_return;
    CoTask<> opened = EventSystem::Instance()->PublishAsync(scene, OpenResearchUIEvent{});
    co_await opened;
}

CoTask<> UIMainSystem::OnOpenLuckyTurntable(UIMain* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    if (!scene || scene->IsDisposed()) co_return;
    CoTask<> opened = EventSystem::Instance()->PublishAsync(scene, OpenLuckyTurntableUIEvent{});
    co_await opened;
}

CoTask<> UIMainSystem::OnOpenLogin7Day(UIMain* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    if (!scene || scene->IsDisposed()) co_return;
    CoTask<> opened = EventSystem::Instance()->PublishAsync(scene, OpenLogin7DayUIEvent{});
    co_await opened;
}

CoTask<> UIMainSystem::OnDailyForge(UIMain* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    if (!scene || scene->IsDisposed()) co_return;
    CoTask<> opened = EventSystem::Instance()->PublishAsync(scene, OpenDailyForgeUIEvent{});
    co_await opened;
}

namespace {

// The chosen-table offer windows are the boosts' (above the main screen): asked for by event.
CoTask<> OpenChosenTableOffer(UIMain* self, BoostOfferWindow window) {
    Scene* scene = SceneHelper::DomainScene(self);
    World* world = UIMainSystem::CurrentWorld(self);
    if (!scene || scene->IsDisposed() || !world) co_return;
    CoTask<> opened = EventSystem::Instance()->PublishAsync(scene, OpenBoostOfferEvent{window, Ref<Entity>(world)});
    co_await opened;
}

}  // namespace

CoTask<> UIMainSystem::OnCrazyForging(UIMain* self) {
    if (auto* boost = WorldComponentOf<ChooseItemDoubleIncomeComponent>(self)) boost->isSpawn = false;
    RefreshCrazyForging(self);
    CoTask<> opened = OpenChosenTableOffer(self, BoostOfferWindow::CrazyForging);
    co_await opened;
}

CoTask<> UIMainSystem::OnReduceCount(UIMain* self) {
    if (auto* boost = WorldComponentOf<ChooseItemReduceTimesComponent>(self)) boost->isSpawn = false;
    RefreshReduceCount(self);
    CoTask<> opened = OpenChosenTableOffer(self, BoostOfferWindow::ReduceTimes);
    co_await opened;
}

CoTask<> UIMainSystem::OnSale(UIMain* self) {
    Ref<UIMain> keep = self;
    Scene* scene = SceneHelper::DomainScene(self);
    World* world = CurrentWorld(self);
    auto* wallet = SceneComponent<PlayerInfoComponent>(self);
    if (world && wallet && world->saleMoney > 0) {
        PlayerInfoComponentSystem::AddMoneyFromSaleMoney(wallet, world);
        if (keep->IsDisposed()) co_return;
        RefreshSaleMoney(self);
        PlaySaleVfx(self);
        if (AudioViewComponent* audio = AudioViewComponentSystem::Of(self))
            AudioViewComponentSystem::PlaySoundByDefault(audio, kSaleSoundAddress).StartDetached();
        if (auto* vibration = SceneComponent<VibrationViewComponent>(self)) VibrationComponentSystem::Play(vibration);
        RefreshSaleBtnGuide(self);
    }
    if (scene && !scene->IsDisposed()) EventSystem::Instance()->Publish(scene, SaleButtonClickedEvent{});
}

void UIMainSystem::PlaySaleVfx(UIMain* self) { PlaySaleVfxTask(self).StartDetached(); }

// The two ad boosts: a rewarded ad (free while ads are bought off, within the day's claims) adds the
// boost's main-screen seconds; the speed-up's belts and carts take it at once.
void UIMainSystem::OnTransportSpeedUp(UIMain* self) {
    const int64_t id = self->InstanceId();
    AdViewComponentSystem::ShowRewarded(
        AdViewComponentSystem::Of(SceneHelper::DomainScene(self)), AdType::Transport_speedup_reward,
        [id] {
            auto* main = FindLive<UIMain>(id);
            auto* boost = main ? SceneComponent<TransportSpeedUpComponent>(main) : nullptr;
            if (!boost) return;
            ViewServices::PlayUpgradeSound(main);
            TransportSpeedUpComponentSystem::AddRestTimeFromSelfValue(boost);
            RefreshSpeedUp(main);
            PublishInScene(main, TransportSpeedUpClaimEvent{});
        },
        nullptr, true);
}

void UIMainSystem::OnDoubleIncome(UIMain* self) {
    const int64_t id = self->InstanceId();
    AdViewComponentSystem::ShowRewarded(
        AdViewComponentSystem::Of(SceneHelper::DomainScene(self)), AdType::Double_coin_reward,
        [id] {
            auto* main = FindLive<UIMain>(id);
            auto* boost = main ? SceneComponent<DoubleIncomeComponent>(main) : nullptr;
            if (!boost) return;
            ViewServices::PlayUpgradeSound(main);
            DoubleIncomeComponentSystem::AddRestTimeFromSelfValue(boost);
            RefreshDoubleIncome(main);
        },
        nullptr, true);
}
// The pickups' views open the window of the current world's first pickup of the kind.
void UIMainSystem::OnCaskMoney(UIMain* self) { LocatePickup(self, PickupShortcut::CaskMoney); }
void UIMainSystem::OnCaskDiamond(UIMain* self) { LocatePickup(self, PickupShortcut::CaskDiamond); }
void UIMainSystem::OnClock(UIMain* self) { LocatePickup(self, PickupShortcut::Clock); }
void UIMainSystem::LocatePickup(UIMain* self, PickupShortcut pickup) {
    World* world = CurrentWorld(self);
    if (world) PublishInScene(self, LocatePickupEvent{world, pickup});
}
void UIMainSystem::OnStore(UIMain* self) {
    if (Scene* scene = SceneHelper::DomainScene(self)) EventSystem::Instance()->Publish(scene, OpenInGameStoreEvent{});
}
void UIMainSystem::OnVillage(UIMain* self) {
    if (Scene* scene = SceneHelper::DomainScene(self)) EventSystem::Instance()->Publish(scene, OpenVillageEvent{});
}
void UIMainSystem::OnBattleField(UIMain* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    auto* field = scene ? scene->GetComponent<BattleFieldComponent>() : nullptr;
    if (!field) return;
    if (!field->isOpenGuideComplete) {
        field->isOpenGuideComplete = true;
        if (UIMainViewComponent* view = self->View())
            Ext::SetActiveEx(view->ES_GuideFingerBattleFieldRoot(), false);
        ADSdkWrapper::TrackCustomEvent(CustomEventType::BattleFieldEnter);
    }
    BattleFieldComponentSystem::Enter(field).StartDetached();
}

void UIMainSystem::OnNewProductionLineUnlockLocate(UIMain* self) {
    if (UIMainViewComponent* view = self->View()) Ext::SetActive(view->E_NewProductionLineUnlockButtonButton(), false);
    World* world = CurrentWorld(self);
    auto* lines = world ? world->GetComponent<ProductionLineComponent>() : nullptr;
    ProductionLine* next = lines ? ProductionLineComponentSystem::GetNextToUnlockChild(lines) : nullptr;
    if (!next) return;
    eng::Node* lineObject = LineViewObject(next);
    CameraTouchMove* pan = CameraHelper::TouchMove(SceneHelper::DomainScene(self));
    auto* cameras = SceneComponent<CameraComponent>(self);
    if (!lineObject || !pan || !pan->InstanceData() || !cameras || !cameras->mainCamera) return;
    float y = lineObject->Position().y + 5.0f;
    const TouchMoveData& range = *pan->InstanceData();
    if (y < range.cameraOffsetMinRange.y) y = range.cameraOffsetMinRange.y;
    if (y > range.cameraOffsetMaxRange.y) y = range.cameraOffsetMaxRange.y;
    eng::Vec3 camera = cameras->mainCamera->GetNode().Position();
    pan->SetCameraTargetPos({camera.x, y, camera.z});
}

void UIMainSystem::OnPreWorld(UIMain* self) {
    auto* worlds = SceneComponent<WorldComponent>(self);
    if (!worlds) return;
    SwitchWorld(self, worlds, WorldComponentSystem::SwitchToPreWorld);
}

void UIMainSystem::OnNextWorld(UIMain* self) {
    auto* worlds = SceneComponent<WorldComponent>(self);
    if (!worlds) return;
    SwitchWorld(self, worlds, WorldComponentSystem::SwitchToNextWorld);
    if (World* world = CurrentWorld(self)) WorldSystem::UnlockFirst(world);
}

void UIMainSystem::RefreshBottomGroupHeight(UIMain* self, float height) {
    eng::Image* bottom = self->View() ? self->View()->E_BottomGroupImage() : nullptr;
    if (!bottom) return;
    eng::Vec2 p = eng::GetAnchoredPosition(bottom->GetNode());
    eng::SetAnchoredPosition(bottom->GetNode(), {p.x, p.y + height});
}

// --- refreshes --------------------------------------------------------------------------------------------

void UIMainSystem::RefreshSaleButton(UIMain* self) {
    UnlockFeatureComponent* flags = Flags(self);
    if (UIMainViewComponent* view = self->View()) Ext::SetActive(view->E_SaleButtonButton(), flags && flags->hasGetSaleMoney);
}

void UIMainSystem::RefreshSaleMoney(UIMain* self) {
    World* world = CurrentWorld(self);
    if (UIMainViewComponent* view = self->View(); view && world) SetText(view->E_SaleMoneyTextText(), Money(world->saleMoney));
    RefreshSaleBtnGuide(self);
}

// The tutorial's sale step points at the sale button while the current world has sale money to collect and
// the player has not collected any yet.
void UIMainSystem::RefreshSaleBtnGuide(UIMain* self) {
    UIMainViewComponent* view = self->View();
    if (!view) return;
    auto* guide = SceneComponent<GuideComponent>(self);
    auto* wallet = SceneComponent<PlayerInfoComponent>(self);
    World* world = CurrentWorld(self);
    const bool show = guide && guide->curId == 6 && wallet && wallet->isFirstCanGetMoney && world && world->saleMoney > 0;
    Ext::SetActiveEx(view->ES_GuideFingerRoot(), show);
}

void UIMainSystem::RefreshPerSecondTotalIncome(UIMain* self) {
    World* world = CurrentWorld(self);
    NumericalCalculationComponent* numbers = NumericalCalculationComponent::Instance();
    UIMainViewComponent* view = self->View();
    if (!world || !numbers || !view) return;
    eng::Text* text = view->E_TotalIncomePerSecondTextText();
    if (!text) return;
    const double income = NumericalCalculationComponentSystem::GetTotalIncomeInSecondPerWorld(numbers, world);
    ConfigComponent* config = ConfigComponent::Instance();
    UIMain::ShownIncome now{std::bit_cast<uint64_t>(income),
                            config ? static_cast<int32_t>(config->CurrentLanguageType) : -1,
                            config ? config->tables.get() : nullptr,
                            {}};
    // Only this refresh writes the element and its binder's key and arguments (a language change renders
    // them again as they are), so the same total in the same language over the same text finds it showing
    // what a new write would show.
    if (const std::optional<UIMain::ShownIncome>& shown = self->shownIncome;
        shown && shown->valueBits == now.valueBits && shown->language == now.language &&
        shown->tables == now.tables && text->text == shown->rendered) {
        auto* binder = text->Get<TextL10NBinder>();
        if (!binder || binder->key == kIncomePerSecondKey) return;
    }
    const FormatArg args[] = {Money(income)};
    TextFieldHelper::SetTextL10N(text, kIncomePerSecondKey, args);
    now.rendered = text->text;
    self->shownIncome = std::move(now);
}

void UIMainSystem::RefreshDoubleIncome(UIMain* self) {
    UIMainViewComponent* view = self->View();
    UnlockFeatureComponent* flags = Flags(self);
    if (!view) return;
    RefreshAdBoost(self, SceneComponent<DoubleIncomeComponent>(self), flags && flags->isDoubleIncomeUnlock,
                   view->E_DoubleIncomeButtonButton(), view->E_DoubleIncomeAdImageImage(), view->E_DoubleIncomeTimesText());
}

void UIMainSystem::RefreshSpeedUp(UIMain* self) {
    UIMainViewComponent* view = self->View();
    UnlockFeatureComponent* flags = Flags(self);
    if (!view) return;
    RefreshAdBoost(self, SceneComponent<TransportSpeedUpComponent>(self), flags && flags->isTransportSpeedUpUnlock,
                   view->E_TransportSpeedUpButtonButton(), view->E_TransportSpeedUpAdImageImage(),
                   view->E_TransportSpeedUpTimesText());
}

void UIMainSystem::RefreshCrazyForging(UIMain* self) {
    auto* boost = WorldComponentOf<ChooseItemDoubleIncomeComponent>(self);
    if (UIMainViewComponent* view = self->View(); view && boost) Ext::SetActive(view->E_CrazyForgingButtonButton(), boost->isSpawn);
}

void UIMainSystem::RefreshReduceCount(UIMain* self) {
    auto* boost = WorldComponentOf<ChooseItemReduceTimesComponent>(self);
    if (UIMainViewComponent* view = self->View(); view && boost) Ext::SetActive(view->E_ReduceCountButtonButton(), boost->isSpawn);
}

// The chosen-item buttons carry no count: their text keeps the claims used today, and stays hidden.
void UIMainSystem::RefreshChooseItemDouble(UIMain* self) {
    auto* boost = WorldComponentOf<ChooseItemDoubleIncomeComponent>(self);
    UIMainViewComponent* view = self->View();
    if (!view || !boost) return;
    if (AdsRemoved(self)) SetText(view->E_CrazyForgingTimesText(), std::to_string(boost->dailyTimes));
    Ext::SetActive(view->E_CrazyForgingTimesText(), false);
}

void UIMainSystem::RefreshChooseItemReduce(UIMain* self) {
    auto* boost = WorldComponentOf<ChooseItemReduceTimesComponent>(self);
    UIMainViewComponent* view = self->View();
    if (!view || !boost) return;
    if (AdsRemoved(self)) SetText(view->E_ReduceCountTimesText(), std::to_string(boost->dailyTimes));
    Ext::SetActive(view->E_ReduceCountTimesText(), false);
}

void UIMainSystem::RefreshProfitBoostCountDown(UIMain* self) {
    auto* store = SceneComponent<InGameStoreComponent>(self);
    auto* boost = store ? store->GetComponent<ProfitBoostComponent>() : nullptr;
    UIMainViewComponent* view = self->View();
    if (!view) return;
    const bool running = boost && ProfitBoostComponentSystem::HasAction(boost);
    Ext::SetActive(view->E_ProfitBoostCountDownButtonButton(), running);
    if (running) SetText(view->E_ProfitBoostCountDownTextText(), TimeFormat::DayHourMinuteUnitFormatTwo(boost->actionRestTime / 1000));
}

// The locate buttons show exactly while a pickup of their kind floats in the current world.
void UIMainSystem::RefreshCaskCurrencyTips(UIMain* self) {
    UIMainViewComponent* view = self->View();
    auto* casks = WorldComponentOf<CaskCurrencyInEnvironmentComponent>(self);
    if (!view || !casks) return;
    auto floating = [casks](CaskCurrencyType kind) {
        for (auto& [key, info] : casks->caskCurrencyInEnvironmentInfoDict)
            if (info && info->Kind() == kind && !info->caskCurrencyInEnvironments.empty()) return true;
        return false;
    };
    Ext::SetActive(view->E_CaskMoneyButtonButton(), floating(CaskCurrencyType::Money));
    Ext::SetActive(view->E_CaskDiamondButtonButton(), floating(CaskCurrencyType::Diamond));
}

void UIMainSystem::RefreshClockTip(UIMain* self) {
    UIMainViewComponent* view = self->View();
    auto* clocks = WorldComponentOf<ClockInEnvironmentComponent>(self);
    if (!view || !clocks) return;
    Ext::SetActive(view->E_ClockButtonButton(), !clocks->clockInEnvironments.empty());
}

// The offered research of the current world that the player can pay now.
void UIMainSystem::RefreshResearchRedDot(UIMain* self) {
    UIMainViewComponent* view = self->View();
    if (!view) return;
    auto* research = WorldComponentOf<ResearchComponent>(self);
    const int32_t count = research ? ResearchSystem::GetTotalRedDotCount(research) : 0;
    Ext::SetActive(view->E_ResearchRedDotImageImage(), count > 0);
    if (count > 0) SetText(view->E_ResearchRedDotTextText(), std::to_string(count));
}

void UIMainSystem::RefreshNoAd(UIMain* self) {
    UnlockFeatureComponent* flags = Flags(self);
    if (UIMainViewComponent* view = self->View())
        Ext::SetActive(view->E_NoAdButtonButton(), !AdsRemoved(self) && flags && flags->isNoAdUnlock);
}

void UIMainSystem::RefreshAdButtons(UIMain* self) {
    RefreshNoAd(self);
    RefreshDoubleIncome(self);
    RefreshSpeedUp(self);
    RefreshChooseItemDouble(self);
    RefreshChooseItemReduce(self);
}

void UIMainSystem::RefreshStore(UIMain* self) {
    UnlockFeatureComponent* flags = Flags(self);
    if (UIMainViewComponent* view = self->View()) {
        Ext::SetActive(view->E_StoreButtonButton(), flags && flags->isInGameStoreUnlock);
        PublishInScene(self, UIMainStoreRefreshEvent{self});
    }
}

// Shown while the wheels are open and spins are left today.
void UIMainSystem::RefreshTurntableBtn(UIMain* self) {
    UIMainViewComponent* view = self->View();
    if (!view) return;
    auto* wheels = SceneComponent<TurntableComponent>(self);
    Ext::SetActive(view->E_LuckyTurntableButtonButton(), TurntableComponentSystem::HasSpinsLeft(wheels));
}
// Shown while the login chain's gate is open.
void UIMainSystem::RefreshDailyLogingBtn(UIMain* self) {
    UIMainViewComponent* view = self->View();
    if (!view) return;
    auto* chain = SceneComponent<DailyLoginComponent>(self);
    ESLogin7DayBtnSystem::SetActive(view->ESLogin7DayBtn(), chain && FeatureComponentSystem::IsUnlockOf(chain));
    RefreshDailyLogingRedDot(self);
}
void UIMainSystem::RefreshDailyLogingRedDot(UIMain* self) {
    if (UIMainViewComponent* view = self->View()) ESLogin7DayBtnSystem::Refresh(view->ESLogin7DayBtn());
}
// The daily forging event's button shows while its gate is open.
void UIMainSystem::RefreshDailyForgingBtn(UIMain* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    auto* forge = scene ? scene->GetComponent<DailyForgingComponent>() : nullptr;
    if (UIMainViewComponent* view = self->View()) Ext::SetActive(view->E_DailyForgeBtnButton(), FeatureComponentSystem::IsUnlockOf(forge));
}
// The quest panel shows exactly while the chain's gate is open, and then refreshes itself.
void UIMainSystem::RefreshQuest(UIMain* self) {
    UIMainViewComponent* view = self->View();
    ESTask* task = view ? view->ESTask() : nullptr;
    if (!task) return;
    QuestComponent* quests = QuestComponentSystem::Of(self);
    const bool open = quests && QuestComponentSystem::IsActive(quests);
    ESTaskSystem::SetActive(task, open);
    if (open) ESTaskSystem::ShowWindow(task);
}
void UIMainSystem::RefreshVillage(UIMain* self) {
    UIMainViewComponent* view = self->View();
    if (!view) return;
    VillageComponent* village = VillageComponentSystem::Of(SceneHelper::DomainScene(self));
    const bool open = village && VillageComponentSystem::IsUnlock(village);
    Ext::SetActive(view->E_VillageButtonButton(), open);
    Ext::SetActive(view->E_VillageRedDotImageImage(), open && VillageComponentSystem::HasRedDot(village));
    Ext::SetActive(view->E_VillageBlueDotImageImage(), open && VillageComponentSystem::HasBlueDot(village));
}
void UIMainSystem::RefreshBattleField(UIMain* self) {
    UIMainViewComponent* view = self->View();
    Scene* scene = SceneHelper::DomainScene(self);
    auto* field = scene ? scene->GetComponent<BattleFieldComponent>() : nullptr;
    if (!view || !field) return;
    const bool open = FeatureComponentSystem::IsUnlockOf(field);
    Ext::SetActiveEx(view->ES_GuideFingerBattleFieldRoot(), open && !field->isOpenGuideComplete);
    Ext::SetActive(view->E_BattlefieldButtonButton(), open);
    BattleChapter* chapter = BattleChapterHelper::GetCurrent(scene);
    BattleStage* stage = BattleStageHelper::GetCurrent(scene);
    const bool stagePaysNow = chapter && chapter->isInBattle && stage && stage->isComplete;
    Ext::SetActive(view->E_BattlefieldRedDotImage(), BattleGridHelper::IsGridsMax(scene) || stagePaysNow);
    RefreshBattleFieldUnlockTip(self);
}
void UIMainSystem::RefreshBattleFieldUnlockTip(UIMain* self) {
    UIMainViewComponent* view = self->View();
    Scene* scene = SceneHelper::DomainScene(self);
    auto* field = scene ? scene->GetComponent<BattleFieldComponent>() : nullptr;
    if (!view || !field) return;
    const bool show = FeatureComponentSystem::IsUnlockOf(field) && !field->hasOpenGuideTipShow;
    if (show) field->hasOpenGuideTipShow = true;
    Ext::SetActive(view->E_BattleFieldUnlockTipBtnButton(), show);
}

void UIMainSystem::RefreshNewProductionLineUnlock(UIMain* self) {
    UIMainViewComponent* view = self->View();
    World* world = CurrentWorld(self);
    auto* lines = world ? world->GetComponent<ProductionLineComponent>() : nullptr;
    if (!view || !lines) return;
    ProductionLine* next = ProductionLineComponentSystem::GetNextToUnlockChild(lines);
    if (!next || next->IsDisposed() || !ProductionLineSystem::CanUnlock(next)) {
        Ext::SetActive(view->E_NewProductionLineUnlockButtonButton(), false);
        return;
    }
    eng::Node* lineObject = LineViewObject(next);
    auto* cameras = SceneComponent<CameraComponent>(self);
    if (!lineObject || !cameras || !cameras->mainCamera) return;
    const eng::Vec3 d = lineObject->Position() - cameras->mainCamera->GetNode().Position();
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    Ext::SetActive(view->E_NewProductionLineUnlockButtonButton(), distance > 18.0f);
}

void UIMainSystem::RefreshCurrentWorld(UIMain* self) {
    RefreshSaleMoney(self);
    RefreshPerSecondTotalIncome(self);
    WorldProgressRewardAllActive(self);
    RefreshSwitchWorldButton(self);
    RefreshWorldProgress(self);
    if (WorldViewComponent* view = CurrentWorldView(self)) WorldViewComponentSystem::RefreshProductionLine(view);
    RefreshCaskCurrencyTips(self);
    RefreshClockTip(self);
    RefreshNewProductionLineUnlock(self);
    RefreshResearchRedDot(self);
    RefreshCrazyForging(self);
    RefreshReduceCount(self);
    ShowNextWorldGuide(self);
}

void UIMainSystem::RefreshSwitchWorldButton(UIMain* self) {
    auto* worlds = SceneComponent<WorldComponent>(self);
    UIMainViewComponent* view = self->View();
    if (!worlds || !view) return;
    Ext::SetActive(view->E_PreWorldButtonButton(), WorldComponentSystem::CanSwitchToPreWorld(worlds));
    Ext::SetActive(view->E_NextWorldButtonButton(), WorldComponentSystem::CanSwitchToNextWorld(worlds));
}

void UIMainSystem::WorldProgressRewardAllActive(UIMain* self) {
    for (auto& marker : self->worldProgressRewardImageList) Ext::SetActive(marker.Get(), true);
}

void UIMainSystem::RefreshWorldProgress(UIMain* self) {
    World* world = CurrentWorld(self);
    UIMainViewComponent* view = self->View();
    UnlockFeatureComponent* flags = Flags(self);
    auto* progress = world ? world->GetComponent<WorldProgressComponent>() : nullptr;
    if (!view || !world) return;
    const DocWorld& doc = WorldSystem::GetDocData(world);
    if (flags && flags->isWorldProgressUnlock && progress) {
        Ext::SetActive(view->E_WorldProgressBgImageImage(), true);
        if (eng::Image* fill = view->E_WorldProgressImage()) fill->SetFillAmount(WorldProgressComponentSystem::GetProgress(progress));
        const size_t paid = progress->rewardIndexList.size();
        for (size_t i = 0; i < paid && i < self->worldProgressRewardImageList.size(); ++i)
            Ext::SetActive(self->worldProgressRewardImageList[i].Get(), false);
    } else {
        Ext::SetActive(view->E_WorldProgressBgImageImage(), false);
    }
    eng::Image* bar = view->E_WorldProgressImage();
    const float width = bar ? eng::GetRectSize(bar->GetNode()).x : 0.0f;
    for (size_t i = 0; i < doc.ProgressRewardList.size() && i < self->worldProgressRewardImageList.size(); ++i) {
        SetText(self->worldProgressRewardTextList[i].Get(), std::to_string(doc.ProgressRewardList[i]));
        eng::Image* marker = self->worldProgressRewardImageList[i].Get();
        if (!marker || i >= doc.ProgressList.size() || doc.NextWorldProgress == 0) continue;
        eng::Vec2 p = eng::GetAnchoredPosition(marker->GetNode());
        const float x = static_cast<float>(doc.ProgressList[i]) / static_cast<float>(doc.NextWorldProgress) * width;
        eng::SetAnchoredPosition(marker->GetNode(), {x, p.y});
    }
}

void UIMainSystem::FlyDiamonFromWorldProgressReward(UIMain* self, int32_t number) {
    World* world = CurrentWorld(self);
    auto* progress = world ? world->GetComponent<WorldProgressComponent>() : nullptr;
    UIMainViewComponent* view = self->View();
    ESCurrency* bar = view ? view->ESCurrency() : nullptr;
    eng::Image* icon = bar && bar->View() ? bar->View()->E_DiamondIcon() : nullptr;
    Scene* scene = SceneHelper::DomainScene(self);
    // The marker just reached is the last one paid.
    const size_t paid = progress ? progress->rewardIndexList.size() : 0;
    if (!icon || !scene || paid == 0 || paid > self->worldProgressRewardImageList.size()) return;
    eng::Image* marker = self->worldProgressRewardImageList[paid - 1].Get();
    if (!marker) return;
    UIUtil::FlyADiamond(scene, marker->GetNode().Position(), icon->GetNode().Position(), number)
        .StartDetached();
}

void UIMainSystem::ShowNextWorldGuide(UIMain* self) { ShowNextWorldGuideTask(self).StartDetached(); }
void UIMainSystem::StopNextWorldGuide(UIMain* self) { StopNextWorldGuideTask(self).StartDetached(); }

// --- handlers ---------------------------------------------------------------------------------------------

namespace {

// One cell of the window's currency bar.
void RefreshBar(UIMain* self, void (*refresh)(ESCurrency*)) {
    UIMainViewComponent* view = self->View();
    if (ESCurrency* bar = view ? view->ESCurrency() : nullptr) refresh(bar);
}

}  // namespace

#define FORGE_UIMAIN_HANDLER_(Name, Event, ...)                  \
    FORGE_EVENT(Name, SceneType::Client, Event) {                \
        if (UIMain* self = UIMainSystem::Of(scene)) { __VA_ARGS__; } \
        co_return;                                               \
    }

FORGE_UIMAIN_HANDLER_(AddSaleMoneyFromIncomeUIMainRefresh, AddSaleMoneyFromIncomeEvent, UIMainSystem::RefreshSaleButton(self))
FORGE_UIMAIN_HANDLER_(DoubleIncomeActionStartEventUIMainRefresh, DoubleIncomeActionStartEvent,
                      UIMainSystem::RefreshPerSecondTotalIncome(self))
FORGE_UIMAIN_HANDLER_(DoubleIncomeActionStopEventUIMainRefresh, DoubleIncomeActionStopEvent,
                      UIMainSystem::RefreshPerSecondTotalIncome(self))
FORGE_UIMAIN_HANDLER_(DoubleIncomeReapperFinishEventUIMainRefresh, DoubleIncomeRepearFinishEvent,
                      UIMainSystem::RefreshDoubleIncome(self))
FORGE_UIMAIN_HANDLER_(DoubleIncomeDailyTimesRefreshEventUIMainRefresh, DoubleIncomeDailyTimesRefreshEvent,
                      UIMainSystem::RefreshDoubleIncome(self))
FORGE_UIMAIN_HANDLER_(TransportSpeedUpRepearFinishEventUIMainRefresh, TransportSpeedUpRepearFinishEvent,
                      UIMainSystem::RefreshSpeedUp(self))
FORGE_UIMAIN_HANDLER_(TransportSpeedUpDailyTimesRefreshEventUIMainRefresh, TransportSpeedUpDailyTimesRefreshEvent,
                      UIMainSystem::RefreshSpeedUp(self))
// Ads bought off, or back when a timed removal ends: the buttons that offer an ad or its free form follow.
FORGE_UIMAIN_HANDLER_(RemoveAdAllEventUIMainRefresh, RemoveAdAllEvent, UIMainSystem::RefreshAdButtons(self))
FORGE_UIMAIN_HANDLER_(EnableAdAllEventUIMainRefresh, EnableAdAllEvent, UIMainSystem::RefreshAdButtons(self))
FORGE_UIMAIN_HANDLER_(ForgingTableAfterCompleteEventUIMainRefresh, ForgingTableAfterCompleteEvent,
                      UIMainSystem::RefreshPerSecondTotalIncome(self))
FORGE_UIMAIN_HANDLER_(ForgingTableLevelUpgradeEventUIMainRefresh, ForgingTableLevelUpgradeEvent,
                      UIMainSystem::RefreshPerSecondTotalIncome(self); UIMainSystem::RefreshVillage(self))
FORGE_UIMAIN_HANDLER_(ForgingTableResetUpgradeEventUIMainRefresh, ForgingTableResetUpgradeEvent,
                      UIMainSystem::RefreshPerSecondTotalIncome(self))
FORGE_UIMAIN_HANDLER_(ForgingTableUnlockEventUIMainRefresh, ForgingTableUnlockEvent,
                      UIMainSystem::RefreshPerSecondTotalIncome(self); UIMainSystem::RefreshVillage(self))
FORGE_UIMAIN_HANDLER_(MoneyRefreshEventUIMainRefresh, MoneyRefreshEvent,
                      RefreshBar(self, ESCurrencySystem::RefreshMoney);
                      UIMainSystem::RefreshResearchRedDot(self);
                      UIMainSystem::RefreshNewProductionLineUnlock(self))
FORGE_UIMAIN_HANDLER_(ProfitBoostCountDownEventUIMainRefresh, ProfitBoostCountDownEvent,
                      UIMainSystem::RefreshProfitBoostCountDown(self))
FORGE_UIMAIN_HANDLER_(ResearchUpgradeEventUIMainRefresh, ResearchUnlockEvent,
                      UIMainSystem::RefreshPerSecondTotalIncome(self); UIMainSystem::RefreshResearchRedDot(self))
FORGE_UIMAIN_HANDLER_(SaleMoneyRefreshEventUIMainRefresh, SaleMoneyRefreshEvent, UIMainSystem::RefreshSaleMoney(self))
FORGE_UIMAIN_HANDLER_(WorldProgressEventUIMainRefresh, WorldProgressEvent, UIMainSystem::RefreshWorldProgress(self);
                      UIMainSystem::RefreshSwitchWorldButton(self))
FORGE_UIMAIN_HANDLER_(WorldProgressRewardEventUIMainRefersh, WorldProgressRewardEvent,
                      UIMainSystem::FlyDiamonFromWorldProgressReward(self, a.data))
FORGE_UIMAIN_HANDLER_(WorldResetEventUIMainRefresh, WorldResetEvent, UIMainSystem::RefreshWorldProgress(self);
                      UIMainSystem::WorldProgressRewardAllActive(self))
FORGE_UIMAIN_HANDLER_(CaskMoneySpawnEventUIMainRefresh, CaskCurrencyInEnvironmentSpawnEvent,
                      UIMainSystem::RefreshCaskCurrencyTips(self))
FORGE_UIMAIN_HANDLER_(CaskCurrencyRemoveEventUIMainRefresh, CaskCurrencyInEnvironmentRemoveEvent,
                      UIMainSystem::RefreshCaskCurrencyTips(self))
FORGE_UIMAIN_HANDLER_(ClockSpawnEventUIMainRefresh, ClockInEnvironmentSpawnEvent, {
    World* spawned = a.parentData ? a.parentData->GetParent<World>() : nullptr;
    World* current = UIMainSystem::CurrentWorld(self);
    if (spawned && current && spawned->configId == current->configId) UIMainSystem::RefreshClockTip(self);
})
FORGE_UIMAIN_HANDLER_(ClockRemoveEventUIMainRefresh, ClockInEnvironmentRemoveEvent, UIMainSystem::RefreshClockTip(self))
FORGE_UIMAIN_HANDLER_(ClockInEnvironmentActionStartEventUIMainRefresh, ClockInEnvironmentActionStartEvent,
                      UIMainSystem::RefreshPerSecondTotalIncome(self))
FORGE_UIMAIN_HANDLER_(ClockInEnvironmentActionStopEventUIMainRefresh, ClockInEnvironmentActionStopEvent,
                      UIMainSystem::RefreshPerSecondTotalIncome(self))
FORGE_UIMAIN_HANDLER_(BattleStageCompleteEventUIMainRefresh, BattleStageCompleteEvent,
                      UIMainSystem::RefreshBattleField(self))
FORGE_UIMAIN_HANDLER_(BattleStageReceiveRewardEventUIMainRefresh, BattleStageReceiveRewardEvent,
                      UIMainSystem::RefreshBattleField(self))
FORGE_UIMAIN_HANDLER_(BattleWareHouseCreateItemEventUIMain, BattleWareHouseCreateEvent,
                      UIMainSystem::RefreshBattleField(self))
FORGE_UIMAIN_HANDLER_(WareHouseItemArriveEventUIMainRefresh, WareHouseItemArriveEvent,
                      UIMainSystem::RefreshBattleField(self))
FORGE_UIMAIN_HANDLER_(WorldUnlockEventUIMainRefresh, WorldUnlockEvent, UIMainSystem::RefreshSwitchWorldButton(self);
                      UIMainSystem::ShowNextWorldGuide(self))

// The currency flag checks are model steps: they run with or without the window.
FORGE_EVENT(DiamondRefreshEventUIMainRefresh, SceneType::Client, DiamondRefreshEvent) {
    UIMain* self = UIMainSystem::Of(scene);
    if (self) UIMainSystem::RefreshResearchRedDot(self);
    if (auto* wallet = scene->GetComponent<PlayerInfoComponent>())
        UnlockFeatureComponentSystem::CheckCurrencyDiamondUnlock(UnlockFeatureComponentSystem::Flags(scene), wallet->diamond);
    if (self) {
        RefreshBar(self, ESCurrencySystem::RefreshDiamond);
        UIMainSystem::RefreshVillage(self);
    }
    co_return;
}

FORGE_EVENT(HammerCoinRefreshEventUIMainRefresh, SceneType::Client, HammerCoinRefreshEvent) {
    if (auto* wallet = scene->GetComponent<PlayerInfoComponent>())
        UnlockFeatureComponentSystem::CheckCurrencyHammerCoinUnlock(UnlockFeatureComponentSystem::Flags(scene),
                                                                        wallet->hammerCoin);
    if (UIMain* self = UIMainSystem::Of(scene)) RefreshBar(self, ESCurrencySystem::RefreshHammerCoin);
    co_return;
}

// The reward window's gained currency flies into the main screen's bar.
FORGE_EVENT(CurrencyFlyEventUIMainPlay, SceneType::Client, CurrencyFlyEvent) {
    UIMain* self = UIMainSystem::Of(scene);
    UIMainViewComponent* view = self ? self->View() : nullptr;
    ESCurrency* bar = view ? view->ESCurrency() : nullptr;
    if (!bar) co_return;
    switch (a.kind) {
        case CurrencyFlyKind::Money:
            ESCurrencySystem::PlayMoney(bar, a.count);
            break;
        case CurrencyFlyKind::Diamond:
            ESCurrencySystem::PlayDiamond(bar, a.count);
            break;
        case CurrencyFlyKind::HammerCoin:
            ESCurrencySystem::PlayHammerCoin(bar, a.count);
            break;
    }
}

// The new-line button follows the camera while the player pans.
FORGE_UIMAIN_HANDLER_(TouchFingerMoveEventUIMainRefresh, TouchFingerMoveEvent, UIMainSystem::RefreshNewProductionLineUnlock(self))

#undef FORGE_UIMAIN_HANDLER_

}  // namespace forge
