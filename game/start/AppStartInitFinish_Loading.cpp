// The game's own start-up on the client scene, once the framework's is done: services, the engine scene
// "GameScene1", the model (a new game here), the world views, the first world on screen, touch and focus,
// the first line and table, music and the daily check. Each step is awaited before the next: later steps
// read what earlier ones added. A failing step ends the start-up with its error, with the loading window
// left on screen.

#include "boosts/DoubleIncomeComponent.h"
#include "config/ConfigComponent.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PeriodicResetComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/views/WorldViews.h"
#include "live/UnlockFeatureComponent.h"
#include "platform/engine/time/DeviceClock.h"
#include "runtime/core/EntryEvents.h"
#include "runtime/core/Game.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/time/TimeScaleComponent.h"
#include "store/AdComponent.h"
#include "store/InGameStoreComponent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/camera/TouchComponent.h"
#include "ui/l10n/L10NEvent.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/view/ESCacheComponent.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/AppFocusSingleton.h"
#include "ui/windows/UILoading.h"

namespace forge {

namespace {

// The client scene's component of type T; a start-up that lost it cannot go on.
template <class T>
T* Need(Scene* scene) {
    T* found = scene->GetComponent<T>();
    if (!found) throw InvalidOperationException("the client scene has no " + T::StaticType().shortName);
    return found;
}

// A new game: the starting components, in this order.
void NewGame(Scene* scene) {
    scene->AddComponent<AdComponent>();
    scene->AddComponent<DoubleIncomeComponent>();
    scene->AddComponent<TransportSpeedUpComponent>();
    scene->AddComponent<PlayerInfoComponent>();
    scene->AddComponent<UnlockFeatureComponent>();
    scene->AddComponent<WorldComponent>();
    scene->AddComponent<InGameStoreComponent>();
    scene->AddComponent<PeriodicResetComponent>();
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

    // 3.
    AddressableContainerComponent* assets = Need<AddressableContainerComponent>(game.get());
    co_await AddressableContainerComponentSystem::LoadSceneAsync(assets, "GameScene1", eng::SceneLoadMode::Single, true);
    // A quit during the load leaves nothing to start.
    if (game->IsDisposed()) co_return;

    // 4.
    game->AddComponent<NumericalCalculationComponent>();
    game->AddComponent<CameraComponent>();
    game->AddComponent<CanvasViewComponent>();
    game->AddComponent<ESCacheComponent>();

    // 5.
    NewGame(game.get());

    // 6.
    if (ConfigComponent* config = ConfigComponent::Instance())
        ConfigComponentSystem::SwitchLanguage(config, PlayerInfoComponentSystem::Get(game.get())->languageType);

    // 7.
    UIComponent* ui = Need<UIComponent>(game.get());
    co_await UIComponentSystem::ShowWindow<UILoading>(ui);
    if (game->IsDisposed()) co_return;

    // 8.
    WorldComponent* worlds = Need<WorldComponent>(game.get());
    Ref<WorldComponentViewComponent> worldViews = worlds->AddComponent<WorldComponentViewComponent>();
    co_await WorldComponentViewComponentSystem::Load(worldViews);
    if (game->IsDisposed()) co_return;

    // 9.
    co_await WorldComponentSystem::ShowWorld(Need<WorldComponent>(game.get()));
    if (game->IsDisposed()) co_return;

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

    // 18. From here on focus and pause changes reach the game.
    game->AddComponent<TouchComponent>();
    Game::AddSingleton<AppFocusSingleton>()->scene = game;

    // 19.
    if (World* first = Need<WorldComponent>(game.get())->currentWorld.get()) WorldSystem::UnlockFirst(first);

    // 20.
    AudioViewComponentSystem::PlayBgm(Need<AudioViewComponent>(game.get())).StartDetached();

    // 22.
    PeriodicResetComponentSystem::CheckTime(Need<PeriodicResetComponent>(game.get()));
}

}  // namespace forge
