// The game's own start-up on the client scene, once the framework's is done: services, the engine scene
// "GameScene1", the model (slot 1 loaded, or a new game written to it), the world views, the components an
// older save lacks, the tutorial, ad and store services, the first world on screen, the main screen, the
// offline offer, touch and focus, the first line and table, music, the daily and login checks. Each step is awaited before the next: later steps read what earlier ones added. A failing step
// ends the start-up with its error, with the loading window left on screen.

#include <string>

#include "battle/model/BattleAI.h"
#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattlePropHelper.h"
#include "battle/model/BattleSkill.h"
#include "battle/model/BattleSpawn.h"
#include "battle/model/BattleTarget.h"
#include "battle/model/BattleUnit.h"
#include "battle/model/GameStatComponent.h"
#include "boosts/UIOfflineIncomeHelper.h"
#include "boosts/model/DoubleIncomeComponent.h"
#include "config/ConfigComponent.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PeriodicResetComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/SaveComponent.h"
#include "game/save/SaveComponentSystem.h"
#include "game/ui/UIMain.h"
#include "game/views/WorldViews.h"
#include "live/DailyForgeSystem.h"
#include "live/LoginRules.h"
#include "live/TutorialView.h"
#include "live/UILogin7Day.h"
#include "live/UnlockFeatureViewComponent.h"
#include "live/WheelRules.h"
#include "live/model/LiveSaveComponents.h"
#include "platform/engine/time/DeviceClock.h"
#include "platform/services/Services.h"
#include "publisher/analytics/KitTypes.h"
#include "publisher/startup/QZSDKBundleBehaviour.h"
#include "publisher/support/MainThreadDispatcher.h"
#include "runtime/core/EntryEvents.h"
#include "runtime/core/Game.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/time/TimeScaleComponent.h"
#include "shops/village/VillageViews.h"
#include "store/StoreStartUp.h"
#include "store/StoreTrades.h"
#include "store/model/AdComponent.h"
#include "store/model/AdViewComponent.h"
#include "store/model/InGameStoreComponent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/camera/TouchComponent.h"
#include "ui/effects/VfxHelper.h"
#include "ui/l10n/L10NEvent.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/reward/UIReward.h"
#include "ui/view/ESCacheComponent.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/AppFocusSingleton.h"
#include "ui/windows/UILoading.h"

namespace forge {

namespace {

// The tutorial's step that the opening of a world's second production line ends.
constexpr int32_t kStepUntilLineTwo = 1;

// The client scene's component of type T; a start-up that lost it cannot go on.
template <class T>
T* Need(Scene* scene) {
    T* found = scene->GetComponent<T>();
    if (!found) throw InvalidOperationException("the client scene has no " + T::StaticType().shortName);
    return found;
}

// Slot 1 from its file, or a new game with the starting components written to it.
void LoadOrCreate(Scene* scene) {
    SaveFileIOComponent* io = SaveComponentSystem::FileIO(scene);
    if (SaveFileIOComponentSytsem::ExistSaveFile(io, 1)) {
        SaveFileIOComponentSytsem::Load(io);
        SaveFileIOComponentSytsem::RemoveLeftovers(1);
        return;
    }
    SaveFileIOComponentSytsem::RemoveLeftovers(1);
    SaveComponentSystem::CreateSave(SaveComponentSystem::Of(scene), 1);
    SaveComponentSystem::AddSaved<AdComponent>(scene);
    SaveComponentSystem::AddSaved<DoubleIncomeComponent>(scene);
    SaveComponentSystem::AddSaved<TransportSpeedUpComponent>(scene);
    SaveComponentSystem::AddSaved<PlayerInfoComponent>(scene);
    SaveComponentSystem::AddSaved<UnlockFeatureComponent>(scene);
    SaveComponentSystem::AddSaved<WorldComponent>(scene);
    SaveComponentSystem::AddSaved<InGameStoreComponent>(scene);
    SaveComponentSystem::AddSaved<PeriodicResetComponent>(scene);
    SaveComponentSystem::AddSaved<VillageComponent>(scene);
    SaveComponentSystem::AddSaved<BattleUnitSaveComponent>(scene);
    SaveComponentSystem::AddSaved<BattleFieldComponent>(scene);
    SaveFileIOComponentSytsem::Save(io, 1);
}

// An older save gains the feature components it lacks, each written at once.
void BackFill(Scene* scene) {
    // The builds before the store could not buy ads off, and those before the two boosts' free claims (ads
    // bought off) saved their count as 0: a save without the ad removal has taken none of today's.
    if (auto* store = scene->GetComponent<InGameStoreComponent>(); !store || store->loadedWithoutAdRemoval) {
        Need<DoubleIncomeComponent>(scene)->dailyTimes = DoubleIncomeComponent::DailyMaxTimes;
        Need<TransportSpeedUpComponent>(scene)->dailyTimes = TransportSpeedUpComponent::DailyMaxTimes;
    }
    SaveComponentSystem::AddIfMissing<BattleUnitSaveComponent>(scene);
    SaveComponentSystem::AddIfMissing<BattleFieldComponent>(scene);
    SaveComponentSystem::AddIfMissing<TurntableComponent>(scene);
    SaveComponentSystem::AddIfMissing<DailyLoginComponent>(scene);
    SaveComponentSystem::AddIfMissing<DailyForgingComponent>(scene);
    SaveComponentSystem::AddIfMissing<QuestComponent>(scene);
    // A player who already opened the second line is past the tutorial. So is a save whose tutorial still
    // waits at its first step with that line open: the builds that saved the tutorial's step before they
    // had its steps let the line's opening go unheard, and nothing would end that step again.
    const bool added = SaveComponentSystem::AddIfMissing<GuideComponent>(scene);
    if (!added && Need<GuideComponent>(scene)->curId != kStepUntilLineTwo) return;
    World* world = Need<WorldComponent>(scene)->currentWorld.get();
    auto* lines = world ? world->GetComponent<ProductionLineComponent>() : nullptr;
    ProductionLine* second = lines ? ProductionLineComponentSystem::GetChildFromDict(lines, 2) : nullptr;
    if (second && second->isUnlock) {
        GuideComponentSystem::FinishGuide(Need<GuideComponent>(scene));
        SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(scene), 1);
    }
}

}  // namespace

FORGE_EVENT(AppStartInitFinish_Loading, SceneType::Client, AppStartInitFinish) {
    Ref<Scene> game = scene;
    // 1. The daily reset reckons in the device's standard offset from UTC, in whole hours.
    TimeInfo::Instance()->TimeZone(eng::DeviceClock().StandardOffsetSeconds() / 3600);

    // 2.
    game->AddComponent<ViewObjectPoolContainer>();
    game->AddComponent<TimeScaleComponent>();
    game->AddComponent<VibrationViewComponent>();
    game->AddComponent<AudioViewComponent>();
    game->AddComponent<L10NEvent>();
    // The publisher's kit: its queue for the platform's callbacks is drained every frame from here on, and
    // its start-up object joins the engine's scene, where it reads the settings and, once the player's
    // consent is known, starts the kit's services. Without settings the game plays on, without them.
    kit::MainThreadDispatcher::Instance();
    kit::QZSDKBundleBehaviour::Place();

    // 3.
    AddressableContainerComponent* assets = Need<AddressableContainerComponent>(game.get());
    co_await AddressableContainerComponentSystem::LoadSceneAsync(assets, "GameScene1", eng::SceneLoadMode::Single, true);
    // A quit during the load leaves nothing to start.
    if (game->IsDisposed()) co_return;

    // 4.
    game->AddComponent<NumericalCalculationComponent>();
    game->AddComponent<SaveComponent>()->AddComponent<SaveFileIOComponent>();
    game->AddComponent<CameraComponent>();
    game->AddComponent<CanvasViewComponent>();
    game->AddComponent<VfxComponent>();
    game->AddComponent<ESCacheComponent>();
    // The battle's registries, before the save is read: saved status effects find their handlers.
    game->AddComponent<BattleSpawnComponentManager>();
    game->AddComponent<BattleTargetComponentManager>();
    game->AddComponent<BattleAIComponentDispatcher>();
    game->AddComponent<BattleSkillComponentDispatcher>();
    game->AddComponent<BattlePropDispatcher>();
    game->AddComponent<StatusEffectComponentDispatcher>();

    // 5.
    LoadOrCreate(game.get());

    // 6.
    if (ConfigComponent* config = ConfigComponent::Instance())
        ConfigComponentSystem::SwitchLanguage(config, PlayerInfoComponentSystem::Get(game.get())->languageType);

    // 7.
    co_await UIComponentSystem::ShowWindow<UILoading>(Need<UIComponent>(game.get()));
    if (game->IsDisposed()) co_return;

    // 8.
    Ref<WorldComponentViewComponent> worldViews = Need<WorldComponent>(game.get())->AddComponent<WorldComponentViewComponent>();
    co_await WorldComponentViewComponentSystem::Load(worldViews);
    if (game->IsDisposed()) co_return;

    // 9.
    co_await WorldComponentSystem::ShowWorld(Need<WorldComponent>(game.get()));
    if (game->IsDisposed()) co_return;

    // 10.
    SaveComponentSystem::AddIfMissing<GameStatComponent>(game.get());

    // 11.
    SaveComponentSystem::AddIfMissing<VillageComponent>(game.get());
    Ref<VillageComponentView> village = Need<VillageComponent>(game.get())->AddComponent<VillageComponentView>();
    co_await VillageComponentViewSystem::Load(village);
    if (game->IsDisposed()) co_return;

    // 12.
    BackFill(game.get());

    // 13.
    {
        GuideComponent* guide = Need<GuideComponent>(game.get());
        Ref<GuideComponentView> view = guide->GetComponent<GuideComponentView>();
        if (!view) view = guide->AddComponent<GuideComponentView>();
        co_await GuideComponentViewSystem::Load(view.get());
        if (game->IsDisposed()) co_return;
    }

    // 14.
    Need<BattleFieldComponent>(game.get())->AddComponent<BattleFieldComponentView>();
    Need<UnlockFeatureComponent>(game.get())->AddComponent<UnlockFeatureViewComponent>();
    AdComponent* ads = Need<AdComponent>(game.get());
    ads->AddComponent<AdViewComponent>();
    InterstitialUIViewComponentSystem::CheckStartTimer(game->AddComponent<InterstitialUIViewComponent>());
    AdInterstitialLoopComponent* loop = ads->GetComponent<AdInterstitialLoopComponent>();
    if (!loop) loop = ads->AddComponent<AdInterstitialLoopComponent>();
    if (!ads->GetComponent<AdInterstitialCounterComponent>()) ads->AddComponent<AdInterstitialCounterComponent>();
    // Inactivity counts from start-up.
    AdInterstitialLoopIdleSpeedUpComponentSystem::Start(loop->AddComponent<AdInterstitialLoopIdleSpeedUpComponent>());
    loop->AddComponent<AdInterstitialUIViewComponent>();
    AdInterstitialUIComponentSystem::StartSpawn(loop);
    StoreTradesSystem::AfterLoad(game.get());
    IAPWrapper::Init(game.get());
    // The automatic forge of a loaded game runs on, holding the interstitial countdown started above.
    DailyForgingComponentSystem::CheckPurchaseStartAction(Need<DailyForgingComponent>(game.get()));

    // 15.
    World* current = Need<WorldComponent>(game.get())->currentWorld.get();
    if (!current) throw InvalidOperationException("start-up found no current world");
    Ref<WorldViewComponent> shown = current->GetComponent<WorldViewComponent>();
    if (!shown) throw InvalidOperationException("the current world has no view");
    co_await WorldViewComponentSystem::Show(shown);
    if (game->IsDisposed() || shown->IsDisposed()) co_return;
    WorldViewComponentSystem::RefreshCameraMoveYOffset(shown);

    // 16.
    UIComponentSystem::HideWindow<UILoading>(Need<UIComponent>(game.get()));
    co_await UIComponentSystem::ShowWindow<UIMain>(Need<UIComponent>(game.get()));
    if (game->IsDisposed()) co_return;
    // The features an older save's tables passed before their rules or their gates existed open now, on the
    // main screen (what they show comes before the offline earnings), and are written at once.
    SaveFileIOComponent* io = SaveComponentSystem::FileIO(game.get());
    {
        UnlockFeatureViewComponent* unlocks =
            Need<UnlockFeatureComponent>(game.get())->GetComponent<UnlockFeatureViewComponent>();
        const bool rules = UnlockFeatureViewComponentSystem::CatchUpFixedRules(unlocks);
        const bool gates = UnlockFeatureViewComponentSystem::CatchUpWorldGates(unlocks);
        const bool sceneGates = UnlockFeatureViewComponentSystem::CatchUpSceneGates(unlocks);
        if (rules || gates || sceneGates) SaveFileIOComponentSytsem::Save(io, 1);
    }

    // 17.
    game->AddComponent<OfflineIncomeComponent>();
    co_await UIOfflineIncomeHelper::ShowOfflineIncome(game.get());
    if (game->IsDisposed()) co_return;

    // 18. From here on focus and pause changes reach the game, and the pause and focus saves work.
    game->AddComponent<TouchComponent>();
    Game::AddSingleton<AppFocusSingleton>()->scene = game;

    // 19.
    if (World* first = Need<WorldComponent>(game.get())->currentWorld.get()) WorldSystem::UnlockFirst(first);

    // 20.
    AudioViewComponentSystem::PlayBgm(Need<AudioViewComponent>(game.get())).StartDetached();

    // 21.
    game->AddComponent<WrapCustomEventViewComponent>();

    // 22.
    PeriodicResetComponentSystem::CheckTime(Need<PeriodicResetComponent>(game.get()));

    // The wheels' unlock against their configured table, and the payout of a spin the game was closed in.
    TurntableStartUp::Run(game.get());

    // 23.
    DailyLoginHelper::CheckChildExpired(Need<DailyLoginComponent>(game.get()));

    // 24.
    UILogin7DayHelper::ShowUILogin(game.get()).StartDetached();

    // Only a game that has started is written at its close; the minute save runs from here on, not only after
    // the first pause.
    SaveFileIOComponentSytsem::StartUpFinished(io);
    SaveFileIOComponentSytsem::StartTimer(io);
    // So are the preferences, with what the start-up set in them (a failure is said as the kit says its own).
    eng::Prefs().ReleaseSaves();
    kit::SaveKitPrefs("QZSDKBundle");
}

}  // namespace forge

namespace forge {

// The kit hears the game's pause and resume (a resume tells its analytics).
FORGE_EVENT(AppPauseEventKit, SceneType::Client, AppPauseEvent) {
    if (kit::QZSDKBundleBehaviour* bundle = kit::QZSDKBundleBehaviour::Instance())
        bundle->OnApplicationPause(a.isPause);
    co_return;
}

}  // namespace forge
