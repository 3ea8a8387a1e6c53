#pragma once
// Interstitial pacing. Two triggers ask for an interstitial: the loop's countdown on the unscaled game clock
// and the third declined offer. The gate then waits until no other window is open, shows a five-second tip
// and asks the ad call for the interstitial. The countdown stands still while a holder keeps its key in, while
// its feature is locked, while ads are bought off and while an ad shows; it starts again from its full length
// when an ad closes or fails. When the network skips the interstitial without a word, the loop starts again at
// once, so that one skip does not end the interstitials for the rest of the session.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "store/model/AdInterstitialComponents.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class AdComponent;

// The gate, a component of the loop added at start-up; it subscribes to the ad notifications.
class AdInterstitialUIViewComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(AdInterstitialUIViewComponent, Entity)

    bool prepareToShow = false;
    // Windows open that hold an interstitial back, by name.
    std::set<std::string> openedOtherUIList;
    // Windows that never hold it back.
    std::set<std::string> filterUIList{"UIMain", "UIAdInterstitialTip", "UIVillage", "UIBattlefield", "UIMap"};
    int32_t uiTipDuration = 5;
    bool isCountering = false;
    std::shared_ptr<CoCancellationToken> counteringCancellationToken;
    std::vector<int> subscriptions;
};

class AdComponentSystem {
public:
    // Ads bought off: the loop stops; RemoveAdAllEvent.
    static void RemoveAllAds(AdComponent* self);
    // Ads on again: the loop starts from its full length when it may; EnableAdAllEvent.
    static void EnableAllAds(AdComponent* self);
};

class AdInterstitialUIComponentSystem {
public:
    static bool CanSpawn(AdInterstitialLoopComponent* self);
    static void StartSpawn(AdInterstitialLoopComponent* self);
    static void StopSpawn(AdInterstitialLoopComponent* self);
    static void ReSpawn(AdInterstitialLoopComponent* self);
    static void AddSpawnLockKey(AdInterstitialLoopComponent* self, int64_t key);
    static void RemoveSpawnLockKey(AdInterstitialLoopComponent* self, int64_t key);
    static void ResetTimeDelta(AdInterstitialLoopComponent* self) { self->timeDelta = 1000; }
    static bool HasLockKey(const AdInterstitialLoopComponent* self) { return !self->spawnLockKeyList.empty(); }
    static bool HasTimer(const AdInterstitialLoopComponent* self) { return self->spawnTimerId > 0; }
    // One tick of the countdown.
    static void Tick(AdInterstitialLoopComponent* self);
    // The loop of the scene's ad state, or none.
    static AdInterstitialLoopComponent* Of(Entity* anyInScene);
};

class AdInterstitialLoopIdleSpeedUpComponentSystem {
public:
    // A touch: the step back to 1000 ms and a fresh five seconds.
    static void OnAction(AdInterstitialLoopIdleSpeedUpComponent* self);
    // Starts the idle wait when it does not run.
    static void Start(AdInterstitialLoopIdleSpeedUpComponent* self);
    static void Stop(AdInterstitialLoopIdleSpeedUpComponent* self);
    // One tick of the idle wait; at its end the loop's step is multiplied.
    static void Tick(AdInterstitialLoopIdleSpeedUpComponent* self);
};

class AdInterstitialCounterComponentSystem {
public:
    static void AddCount(AdInterstitialCounterComponent* self);
    static bool CheckIsMax(AdInterstitialCounterComponent* self);
    static bool IsMax(const AdInterstitialCounterComponent* self) { return self->currentCount >= self->maxCount; }
    static void ResetCount(AdInterstitialCounterComponent* self) { self->currentCount = 0; }
};

class AdInterstitialUIViewComponentSystem {
public:
    static void Awake(AdInterstitialUIViewComponent* self);
    static void Destroy(AdInterstitialUIViewComponent* self);
    static void AddOpenedUI(AdInterstitialUIViewComponent* self, const std::string& window);
    static void RemoveOpenedUI(AdInterstitialUIViewComponent* self, const std::string& window);
    static CoTask<> Show(AdInterstitialUIViewComponent* self);
    static void RealShow(AdInterstitialUIViewComponent* self);
    static AdInterstitialUIViewComponent* Of(Entity* anyInScene);
};

// The tip before an interstitial: a bar and the seconds left.
class UIAdInterstitialTipViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIAdInterstitialTipViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_ProgressImage, "ProgressBg/E_ProgressImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_ProgressText, "ProgressBg/E_ProgressText")
};

class UIAdInterstitialTip final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIAdInterstitialTip, Entity)
    UIAdInterstitialTipViewComponent* View() { return GetComponent<UIAdInterstitialTipViewComponent>(); }
    std::shared_ptr<CoCancellationToken> token;
};

class UIAdInterstitialTipSystem {
public:
    static void RegisterUIEvent(UIAdInterstitialTip*) {}
    static void ShowWindow(UIAdInterstitialTip* self, Entity* context);
    static CoTask<> CountDown(UIAdInterstitialTip* self);
};

}  // namespace forge
