// The scripted player's turn at the village buildings' upgrades, taken while it stands in the village after
// the buildings' own unlocks and fences, and only once nothing of the village is left to unlock (the
// diamonds go to the unlocks first): a building's upgrade button shows (it has an affordable upgrade) → its
// window opens; there every live buy button is tapped, one a turn, and the window closes by a tap on the
// backdrop once none is left (after a short wait for its rows to be drawn).

#include "app/play/AutoPlayer.h"
#include "game/model/FeatureComponent.h"
#include "game/model/VillageSystem.h"
#include "platform/engine/core/Screen.h"
#include "platform/headless/HeadlessDriver.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Scene.h"

namespace forge::app {

namespace {

// A building or a fence of the village can still be unlocked (its gate is open and it is not bought): the
// diamonds are kept for it, since an unlock pays more than an upgrade.
bool VillageUnlockPending() {
    auto* scenes = ClientSceneManagerComponent::Instance;
    VillageComponent* village =
        VillageComponentSystem::Of(scenes ? ClientSceneManagerComponentSystem::Get(scenes, 1) : nullptr);
    if (!village) return false;
    auto* repair = village->GetComponent<RepairShopComponent>();
    auto* shop = village->GetComponent<WeaponShopComponent>();
    auto* tavern = village->GetComponent<TavernComponent>();
    // The repair shop, the fences and the tavern need only the village's gate; the weapon shop has its own.
    const bool open = VillageComponentSystem::IsUnlock(village);
    return (open && repair && !repair->isUnlock) || (open && tavern && !tavern->isUnlock) ||
           (shop && !shop->isUnlock && FeatureComponentSystem::IsUnlockOf(shop));
}

}  // namespace

bool AutoPlayer::BuildingResearchTurn() {
    const auto tap = [this](eng::Node* node) {
        if (!node) return false;
        if (!driver_.TryClick(*node)) return false;
        ++taps_;
        return true;
    };
    static const char* const kBuildingResearchWindows[] = {"UI_WeaponShopResearch", "UI_TavernResearch",
                                                           "UI_RepairShopResearch"};
    for (const char* window : kBuildingResearchWindows) {
        eng::Node* close = FindShownButton({"E_Mask", window, ""});
        if (!close) continue;
        if (tap(FindShownButton({"E_UpgradeButton", window, ""}))) {
            ++buildingResearchBought_;
            buildingResearchOpenedFrame_ = driver_.FramesRun();
            return true;
        }
        constexpr int64_t kBuildingResearchDrawFrames = 10;
        if (driver_.FramesRun() < buildingResearchOpenedFrame_ + kBuildingResearchDrawFrames) return true;
        // A window shown over this one keeps the backdrop from closing it: the other moves come first.
        if (++buildingResearchCloseTries_ > 3) {
            buildingResearchCloseTries_ = 0;
            return false;
        }
        // The backdrop beside the panel, near a corner of the screen.
        driver_.Tap({static_cast<float>(eng::Screen().width) * 0.05f,
                     static_cast<float>(eng::Screen().height) * 0.04f});
        ++taps_;
        return true;
    }
    buildingResearchCloseTries_ = 0;
    if (VillageUnlockPending() || !tap(FindShownButton({"E_Btn", "ES_UpgradeButton2", ""}))) return false;
    buildingResearchOpenedFrame_ = driver_.FramesRun();
    return true;
}

}  // namespace forge::app
