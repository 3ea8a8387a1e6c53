/*
 * Fixes the exact text of each rewarded-ad placement and custom analytics event as compile-time
 * constants, so that callers use a named constant instead of typing the string. AdType holds the
 * strings that AdViewComponentSystem::ShowRewarded takes as its placement, CustomEventType those
 * that ADSdkWrapper::TrackCustomEvent takes as its name. Each struct ends with a table that pairs
 * a number with its constant, so a check can compare the text with the number it should end in.
 * Nothing here runs or keeps state.
 */
#pragma once
// The names that leave the game for the outside services: the rewarded-ad placements and the custom
// analytics events. Both are the game's abbreviation, "_Ad_Reward_" and a number, so the two tables share
// their strings from 1 to 22: a placement only ever goes to the rewarded-ad call and an event name only to
// the analytics call.

#include <array>
#include <utility>
#include <string_view>

namespace forge {

// Both structs give plain const char*, so the compiler accepts either wherever a string is taken:
// CustomEventType::ForgingTable_LevelUpgrade passed as a placement would ask for
// "KDV_Ad_Reward_1", the text of the production-line placement. Compare these constants as text
// and not by address, since equal literals need not share one.
struct AdType {
    // The constants below spell this prefix out in full, so changing this line alone renames none
    // of them.
    static constexpr const char* ProductionKey = "KDV";
    // Holds no placeholder and no closing underscore: a name is this text, "_" and the number, so
    // 17 gives "KDV_Ad_Reward_17", the value of DiamondTradeAdItemReward.
    static constexpr const char* AdRewardFormat = "KDV_Ad_Reward";
    // The number is part of the text the outside service receives, so it must stay with its
    // meaning; renumbering would send one placement's ads under the name of another. The C++ name
    // can change freely, as the string is not derived from it.
    static constexpr const char* Skip_unlocking_ad_rewards_for_production_line = "KDV_Ad_Reward_1";
    static constexpr const char* Bucket_gold_reward = "KDV_Ad_Reward_2";
    static constexpr const char* Bucket_diamond_reward = "KDV_Ad_Reward_3";
    // Where a reward also has a time extension, the extension comes first: 4 extends and 5 grants
    // here, and 6 and 7 or 13 and 14 follow the same order.
    static constexpr const char* Clock_time_extension_reward = "KDV_Ad_Reward_4";
    static constexpr const char* Clock_time_reward = "KDV_Ad_Reward_5";
    static constexpr const char* Crazy_forging_time_extension_reward = "KDV_Ad_Reward_6";
    static constexpr const char* Crazy_forging_time_reward = "KDV_Ad_Reward_7";
    static constexpr const char* Double_profit_reward = "KDV_Ad_Reward_8";
    static constexpr const char* Research_unlocks_reward = "KDV_Ad_Reward_9";
    static constexpr const char* Transport_speedup_reward = "KDV_Ad_Reward_10";
    static constexpr const char* Double_coin_reward = "KDV_Ad_Reward_11";
    static constexpr const char* Offline_earnings_reward = "KDV_Ad_Reward_12";
    static constexpr const char* Forging_reduction_time_extension_reward = "KDV_Ad_Reward_13";
    static constexpr const char* Forging_reduction_reward = "KDV_Ad_Reward_14";
    static constexpr const char* Forging_reset_reward = "KDV_Ad_Reward_15";
    // A separate placement from Transport_speedup_reward, which ends in 10; the two are not
    // interchangeable.
    static constexpr const char* Transport_speedup_reward2 = "KDV_Ad_Reward_16";
    static constexpr const char* DiamondTradeAdItemReward = "KDV_Ad_Reward_17";
    static constexpr const char* RepairShopUnlockReward = "KDV_Ad_Reward_18";
    static constexpr const char* WeaponShopUnlockReward = "KDV_Ad_Reward_19";
    static constexpr const char* TavernUnlockReward = "KDV_Ad_Reward_20";
    static constexpr const char* TavernFirstFenceUnlockReward = "KDV_Ad_Reward_21";
    static constexpr const char* TavernSecondFenceUnlockReward = "KDV_Ad_Reward_22";
    // The numbers jump from 22 to 30, so a position in All is not a placement number: All[21] is
    // 22, but All[22] is 30. From here on the strings have no twin in CustomEventType.
    static constexpr const char* BattleGridUnlockReward = "KDV_Ad_Reward_30";
    static constexpr const char* BattleGatePillarReward = "KDV_Ad_Reward_31";
    static constexpr const char* BattleFieldStageGetPropReward = "KDV_Ad_Reward_32";
    static constexpr const char* StorePropBoxReward = "KDV_Ad_Reward_33";
    static constexpr const char* LuckyTurntableReward = "KDV_Ad_Reward_34";
    static constexpr const char* RedoubleTurntableReward = "KDV_Ad_Reward_35";
    // A new placement needs its constant above the table, because a static member's initializer
    // sees only the members declared before it, then a row and a larger array size. A row too many
    // does not compile, but a size too large does, and leaves a last entry with number 0 and empty
    // text.
    static constexpr const char* AutoForgeReward = "KDV_Ad_Reward_36";
    // Every placement, by number (for checks).
    static constexpr std::array<std::pair<int, std::string_view>, 29> All{{
        {1, Skip_unlocking_ad_rewards_for_production_line},
        {2, Bucket_gold_reward},
        {3, Bucket_diamond_reward},
        {4, Clock_time_extension_reward},
        {5, Clock_time_reward},
        {6, Crazy_forging_time_extension_reward},
        {7, Crazy_forging_time_reward},
        {8, Double_profit_reward},
        {9, Research_unlocks_reward},
        {10, Transport_speedup_reward},
        {11, Double_coin_reward},
        {12, Offline_earnings_reward},
        {13, Forging_reduction_time_extension_reward},
        {14, Forging_reduction_reward},
        {15, Forging_reset_reward},
        {16, Transport_speedup_reward2},
        {17, DiamondTradeAdItemReward},
        {18, RepairShopUnlockReward},
        {19, WeaponShopUnlockReward},
        {20, TavernUnlockReward},
        {21, TavernFirstFenceUnlockReward},
        {22, TavernSecondFenceUnlockReward},
        {30, BattleGridUnlockReward},
        {31, BattleGatePillarReward},
        {32, BattleFieldStageGetPropReward},
        {33, StorePropBoxReward},
        {34, LuckyTurntableReward},
        {35, RedoubleTurntableReward},
        {36, AutoForgeReward},
    }};
};

// The numbers run in three groups, 1 to 23, 101 to 107 without 103, and 201 to 213. A new event
// must take a number that is free in this struct, or two events would reach analytics as one.
struct CustomEventType {
    static constexpr const char* ForgingTable_LevelUpgrade = "KDV_Ad_Reward_1";
    static constexpr const char* ForgingTable_ResetUpgrade = "KDV_Ad_Reward_2";
    static constexpr const char* ForgingTable_Unlock = "KDV_Ad_Reward_3";
    static constexpr const char* ProductionLine_Unlock = "KDV_Ad_Reward_4";
    static constexpr const char* WorldReset = "KDV_Ad_Reward_5";
    static constexpr const char* QuitGame = "KDV_Ad_Reward_6";
    static constexpr const char* RepairShopIncomeUpgrade = "KDV_Ad_Reward_7";
    static constexpr const char* RepairShopSpeedUpgrade = "KDV_Ad_Reward_8";
    static constexpr const char* RepairShopGemUpgrade = "KDV_Ad_Reward_9";
    static constexpr const char* RepairShopUnlock = "KDV_Ad_Reward_10";
    static constexpr const char* VillageUnlock = "KDV_Ad_Reward_11";
    static constexpr const char* WeaponShopIncomeIncreaseUpgrade = "KDV_Ad_Reward_12";
    static constexpr const char* WeaponShopGuestArrivalTimeShortenedUpgrade = "KDV_Ad_Reward_13";
    static constexpr const char* WeaponShopDeliveryTimeShortenedUpgrade = "KDV_Ad_Reward_14";
    static constexpr const char* WeaponShopUnlock = "KDV_Ad_Reward_15";
    static constexpr const char* WeaponShopFeatureUnlock = "KDV_Ad_Reward_16";
    static constexpr const char* TavernExplorationOfTastyWinesUpgrade = "KDV_Ad_Reward_17";
    static constexpr const char* TavernAddNewLocationUpgrade = "KDV_Ad_Reward_18";
    // Similar names do not mean equal numbers across the structs: this event ends in 19, while
    // AdType::TavernUnlockReward ends in 20, and 19 there is WeaponShopUnlockReward. The two fence
    // unlocks happen to match, with 21 and 22 in both.
    static constexpr const char* TavernUnlock = "KDV_Ad_Reward_19";
    static constexpr const char* TavernFeatureUnlock = "KDV_Ad_Reward_20";
    static constexpr const char* TavernFirstFenceUnlock = "KDV_Ad_Reward_21";
    static constexpr const char* TavernSecondFenceUnlock = "KDV_Ad_Reward_22";
    // AdType has no 23, so this is the first event whose string is not also a placement.
    static constexpr const char* ImproveBartendingSkillsUpgrade = "KDV_Ad_Reward_23";
    static constexpr const char* ClickPurchaseItem = "KDV_Ad_Reward_101";
    static constexpr const char* ClickTenMinutesClose = "KDV_Ad_Reward_102";
    // 103 is not used, so the numbers of this group cannot be walked by adding one.
    static constexpr const char* PurchaseFailConfirm = "KDV_Ad_Reward_104";
    static constexpr const char* PurchaseSuccessConfirm = "KDV_Ad_Reward_105";
    static constexpr const char* SuccessClickTenMinutesClose = "KDV_Ad_Reward_106";
    static constexpr const char* ClickGetRewardBtn = "KDV_Ad_Reward_107";
    static constexpr const char* BattleFieldComponentFeatureUnlock = "KDV_Ad_Reward_201";
    static constexpr const char* BattleFieldEnter = "KDV_Ad_Reward_202";
    static constexpr const char* BattleFieldMapStageEnter = "KDV_Ad_Reward_203";
    static constexpr const char* BattleFieldMapReturn = "KDV_Ad_Reward_204";
    static constexpr const char* BattleFieldWareHouse = "KDV_Ad_Reward_205";
    static constexpr const char* BattleFieldStageReturnMain = "KDV_Ad_Reward_206";
    static constexpr const char* BattleFieldClickWeapon = "KDV_Ad_Reward_207";
    static constexpr const char* BattleFieldSelectWeapon = "KDV_Ad_Reward_208";
    static constexpr const char* BattleFieldSetout = "KDV_Ad_Reward_209";
    static constexpr const char* BattleFieldDoubleGate = "KDV_Ad_Reward_210";
    static constexpr const char* BattleFieldStageComplete = "KDV_Ad_Reward_211";
    static constexpr const char* BattleFieldUseProp = "KDV_Ad_Reward_212";
    static constexpr const char* BattleFieldStore = "KDV_Ad_Reward_213";
    // The size is 23 + 6 + 13 = 42 rows, one for each event above. Look a row up by its number and
    // not by its position: All[23] is 101, All[29] is 201 and the last, All[41], is 213.
    static constexpr std::array<std::pair<int, std::string_view>, 42> All{{
        {1, ForgingTable_LevelUpgrade},
        {2, ForgingTable_ResetUpgrade},
        {3, ForgingTable_Unlock},
        {4, ProductionLine_Unlock},
        {5, WorldReset},
        {6, QuitGame},
        {7, RepairShopIncomeUpgrade},
        {8, RepairShopSpeedUpgrade},
        {9, RepairShopGemUpgrade},
        {10, RepairShopUnlock},
        {11, VillageUnlock},
        {12, WeaponShopIncomeIncreaseUpgrade},
        {13, WeaponShopGuestArrivalTimeShortenedUpgrade},
        {14, WeaponShopDeliveryTimeShortenedUpgrade},
        {15, WeaponShopUnlock},
        {16, WeaponShopFeatureUnlock},
        {17, TavernExplorationOfTastyWinesUpgrade},
        {18, TavernAddNewLocationUpgrade},
        {19, TavernUnlock},
        {20, TavernFeatureUnlock},
        {21, TavernFirstFenceUnlock},
        {22, TavernSecondFenceUnlock},
        {23, ImproveBartendingSkillsUpgrade},
        {101, ClickPurchaseItem},
        {102, ClickTenMinutesClose},
        {104, PurchaseFailConfirm},
        {105, PurchaseSuccessConfirm},
        {106, SuccessClickTenMinutesClose},
        {107, ClickGetRewardBtn},
        {201, BattleFieldComponentFeatureUnlock},
        {202, BattleFieldEnter},
        {203, BattleFieldMapStageEnter},
        {204, BattleFieldMapReturn},
        {205, BattleFieldWareHouse},
        {206, BattleFieldStageReturnMain},
        {207, BattleFieldClickWeapon},
        {208, BattleFieldSelectWeapon},
        {209, BattleFieldSetout},
        {210, BattleFieldDoubleGate},
        {211, BattleFieldStageComplete},
        {212, BattleFieldUseProp},
        {213, BattleFieldStore},
    }};
};

}  // namespace forge
