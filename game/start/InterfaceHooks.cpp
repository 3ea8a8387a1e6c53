// What the interface layer leaves to the player state above it: money written in unit notation by its
// price buttons; the language the player picks in the language window, kept in the player's settings (the
// next save writes it; the wallet binds the other switches itself); and the game reward window opened by
// every announced list of granted rewards.

#include "game/model/NumberUnitConversion.h"
#include "game/save/PlayerInfoComponent.h"
#include "game/save/RewardHelper.h"
#include "runtime/events/AEvent.h"
#include "ui/helper/UnitNotation.h"
#include "ui/reward/UIGameReward.h"
#include "ui/settings/PlayerSettings.h"

namespace forge {
namespace {

const bool installed = [] {
    UnitNotation::Install(&NumberUnitConversion::ToUnit);
    PlayerSettingsHelper::BindLanguage<PlayerInfoComponent>(&PlayerInfoComponent::languageType);
    return true;
}();

}  // namespace

// Shows the rewards without waiting for the window.
FORGE_EVENT(RewardsEventShowReward, SceneType::Client, RewardsEvent) {
    UIGameRewardHelper::ShowUI(scene, a.dataList);
    co_return;
}

}  // namespace forge
