// The unlock checks that run on every forging table bought or levelled up: every feature gate and every
// fixed unlock rule is offered the table, in one fixed order, and whatever opens shows at once. This is the
// one place where the game's features switch on during play (and at the start of an older save that missed
// some, see CatchUpFixedRules).

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "boosts/model/WorldBoostComponents.h"
#include "config/ConfigComponent.h"
#include "game/model/BattleFieldSystem.h"
#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableComponent.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ForgingTableEvents.h"
#include "game/model/ProductionLineComponent.h"
#include "game/model/QuestSystem.h"
#include "game/model/VillageSystem.h"
#include "game/model/WorldComponent.h"
#include "game/ui/ESCurrency.h"
#include "game/ui/UIMain.h"
#include "live/UnlockFeatureViewComponent.h"
#include "live/model/DailyForgeComponent.h"
#include "live/model/LiveSaveComponents.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "shops/village/WeaponShopViews.h"
#include "store/StoreStartUp.h"
#include "store/model/ADSdkWrapper.h"
#include "store/model/AdComponent.h"
#include "store/windows/UIInGameStore.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UISetting.h"

namespace forge {

namespace {

// The analytics events of the gates that open a building or the battle field.
constexpr const char* kVillageUnlock = "KDV_Ad_Reward_11";
constexpr const char* kWeaponShopFeatureUnlock = "KDV_Ad_Reward_16";
constexpr const char* kTavernFeatureUnlock = "KDV_Ad_Reward_20";
constexpr const char* kBattleFieldComponentFeatureUnlock = "KDV_Ad_Reward_201";

template <class T>
T* SceneComponent(Scene* scene) {
    return scene ? scene->GetComponent<T>() : nullptr;
}

// Offers the table to the gate of `owner`; true only when this call opens it. An owner without a gate
// (a feature not built yet) never opens.
bool GateOpens(Entity* owner, int32_t tableId, int32_t level) {
    if (!owner || owner->IsDisposed()) return false;
    auto* gate = owner->GetComponent<FeatureComponent>();
    return gate && FeatureComponentSystem::CheckUnlock(gate, tableId, level);
}

// A fixed rule: exactly that table at exactly that level, once.
bool RuleOpens(bool& flag, const UnlockFeatureStruct& rule, int32_t tableId, int32_t level) {
    if (flag || tableId != rule.ConditionValue1 || level != rule.ConditionValue2) return false;
    flag = true;
    return true;
}

void WithMain(Scene* scene, const std::function<void(UIMain*)>& refresh) {
    if (UIMain* main = UIMainSystem::Of(scene)) refresh(main);
}

// The currency bars of the main screen and, while it is loaded, of the store.
void RefreshMainCurrency(Scene* scene) {
    WithMain(scene, [](UIMain* main) {
        if (ESCurrency* bar = main->View() ? main->View()->ESCurrency() : nullptr) ESCurrencySystem::Refresh(bar);
    });
    UIInGameStore* store = UIInGameStoreSystem::Loaded(scene);
    if (ESCurrency* bar = store && store->View() ? store->View()->ESCurrency() : nullptr) ESCurrencySystem::Refresh(bar);
}

}  // namespace

namespace {

// The highest level a table has stood at since its world was last reset. A table is reset only from its top
// level, so one with a medal has passed every level up to it before it started again from 1.
int32_t PassedLevel(const ForgingTable* table) {
    return table->medal > 0 ? std::max(table->level, ForgingTableSystem::DocData(table).MaxLevel)
                            : table->level;
}

// The gates of a world's casks and clock: one that opens starts its spawner. True when one opened.
bool OpenPickupGates(World* world, int32_t t, int32_t l) {
    bool opened = false;
    if (auto* casks = world ? world->GetComponent<CaskCurrencyInEnvironmentComponent>() : nullptr) {
        for (auto& [kind, info] : casks->caskCurrencyInEnvironmentInfoDict) {
            if (!GateOpens(info.get(), t, l)) continue;
            CaskCurrencyInEnvironmentInfoSystem::CheckStartSpawnTimer(info.get());
            opened = true;
        }
    }
    if (auto* clock = world ? world->GetComponent<ClockInEnvironmentComponent>() : nullptr;
        GateOpens(clock, t, l)) {
        ClockInEnvironmentComponentSystem::CheckStartSpawnTimer(clock);
        opened = true;
    }
    return opened;
}

// The gates of a world's chosen-table boosts: one that opens starts its cycle. True when one opened.
bool OpenChosenTableGates(World* world, int32_t t, int32_t l) {
    bool opened = false;
    if (auto* boost = world ? world->GetComponent<ChooseItemDoubleIncomeComponent>() : nullptr;
        GateOpens(boost, t, l)) {
        ChooseItemDoubleIncomeComponentSystem::StartNewOne(boost);
        opened = true;
    }
    if (auto* boost = world ? world->GetComponent<ChooseItemReduceTimesComponent>() : nullptr;
        GateOpens(boost, t, l)) {
        ChooseItemReduceTimesComponentSystem::StartNewOne(boost);
        opened = true;
    }
    return opened;
}

// The gates of quests, daily login and daily forging, offered every table: one that opens shows its feature
// on the main screen. True when one opened.
bool OpenLiveGates(Scene* scene, int32_t t, int32_t l) {
    bool opened = false;
    if (auto* quests = SceneComponent<QuestComponent>(scene);
        quests && QuestComponentSystem::Activate(quests, t, l)) {
        opened = true;
        WithMain(scene, UIMainSystem::RefreshQuest);
    }
    if (GateOpens(SceneComponent<DailyLoginComponent>(scene), t, l)) {
        opened = true;
        WithMain(scene, UIMainSystem::RefreshDailyLogingBtn);
    }
    if (GateOpens(SceneComponent<DailyForgingComponent>(scene), t, l)) {
        opened = true;
        WithMain(scene, UIMainSystem::RefreshDailyForgingBtn);
    }
    return opened;
}

// The gates of the village and its buildings, the battle field, its warehouse and its war grids, offered
// every table. True when one opened.
bool OpenVillageAndBattleGates(Scene* scene, int32_t t, int32_t l) {
    bool opened = false;
    auto* village = SceneComponent<VillageComponent>(scene);
    if (GateOpens(village, t, l)) {
        opened = true;
        ADSdkWrapper::TrackCustomEvent(kVillageUnlock);
        WithMain(scene, UIMainSystem::RefreshVillage);
    }
    if (GateOpens(village ? village->GetComponent<WeaponShopComponent>() : nullptr, t, l)) {
        opened = true;
        ADSdkWrapper::TrackCustomEvent(kWeaponShopFeatureUnlock);
        WithMain(scene, UIMainSystem::RefreshVillage);
        if (WeaponShopComponentView* shop = WeaponShopComponentViewSystem::Of(scene))
            WeaponShopComponentViewSystem::Refresh(shop);
    }
    if (GateOpens(village ? village->GetComponent<TavernComponent>() : nullptr, t, l)) {
        opened = true;
        ADSdkWrapper::TrackCustomEvent(kTavernFeatureUnlock);
        WithMain(scene, UIMainSystem::RefreshVillage);
    }
    // 25-27: the battle field, its warehouse and its war grids. The battlefield window sits above this
    // check, so it hears of an opened warehouse or grid by an event and refreshes its bag or that grid.
    auto* field = SceneComponent<BattleFieldComponent>(scene);
    if (field && BattleFieldComponentSystem::CheckUnlock(field, t, l)) {
        opened = true;
        ADSdkWrapper::TrackCustomEvent(kBattleFieldComponentFeatureUnlock);
        WithMain(scene, UIMainSystem::RefreshBattleField);
    }
    if (GateOpens(field ? field->GetComponent<BattleWareHouseComponent>() : nullptr, t, l)) {
        opened = true;
        EventSystem::Instance()->Publish(scene, BattleWareHouseGateOpenEvent{});
    }
    if (auto* grids = field ? field->GetComponent<BattleGridComponent>() : nullptr) {
        for (auto& [id, grid] : grids->battleGridDict) {
            if (!GateOpens(grid.get(), t, l)) continue;
            opened = true;
            EventSystem::Instance()->Publish(scene, BattleGridGateOpenEvent{grid.get()});
        }
    }
    return opened;
}

// The check of a table at a level: its own, but for the catch-up of older saves.
void CheckAt(UnlockFeatureViewComponent* self, ForgingTable* table, int32_t l) {
    UnlockFeatureComponent* flags = self ? self->Flags() : nullptr;
    if (!flags || !table || table->IsDisposed()) return;
    Scene* scene = SceneHelper::DomainScene(flags);
    const TbUnlockFeatureConfig& rules = ConfigComponent::Instance()->tables->TbUnlockFeatureConfig;
    const int32_t t = table->configId;
    World* world = ForgingTableSystem::GetWorld(table);

    // 1-3: quests, daily login, daily forging.
    OpenLiveGates(scene, t, l);
    // 4-6: research, its diamond offer, rare items.
    if (RuleOpens(flags->isResearchUnlock, rules.ResearchUnlockConditionValue(), t, l))
        UnlockFeatureViewComponentSystem::RefreshUIMainResearch(self);
    if (RuleOpens(flags->isResearchAdButtonUnlock, rules.ResearchAdButtonUnlockConditionValue(), t, l))
        WithMain(scene, UIMainSystem::RefreshResearchRedDot);
    RuleOpens(flags->isRareItemUnlock, rules.RareItemUnlockConditionValue(), t, l);
    // 7-8: the world's casks and clock.
    OpenPickupGates(world, t, l);
    // 9-11: the rating question, the two ad boosts.
    if (RuleOpens(flags->isUIRateUnlock, rules.UIRateUnlockConditionValue(), t, l)) {
        if (auto* ui = SceneComponent<UIComponent>(scene)) UIComponentSystem::ShowWindow<UIRate>(ui).StartDetached();
    }
    if (RuleOpens(flags->isTransportSpeedUpUnlock, rules.TransportSpeedUpUnlockConditionValue(), t, l))
        WithMain(scene, UIMainSystem::RefreshSpeedUp);
    if (RuleOpens(flags->isDoubleIncomeUnlock, rules.DoubleIncomeUnlockConditionValue(), t, l))
        UnlockFeatureViewComponentSystem::RefreshUIMainDoubleIncome(self);
    // 12-13: the world's chosen-table boosts.
    OpenChosenTableGates(world, t, l);
    // 14-15: boost-offer pacing and the interstitial loop.
    if (RuleOpens(flags->isInterstitialUIUnlock, rules.InterstitialUIUnlockConditionValue(), t, l)) {
        if (auto* pacing = SceneComponent<InterstitialUIViewComponent>(scene)) InterstitialUIViewComponentSystem::CheckStartTimer(pacing);
    }
    if (RuleOpens(flags->isInterstitialLoopUnlock, rules.InterstitialLoopUnlockConditionValue(), t, l)) {
        auto* ads = SceneComponent<AdComponent>(scene);
        if (auto* loop = ads ? ads->GetComponent<AdInterstitialLoopComponent>() : nullptr) AdInterstitialUIComponentSystem::StartSpawn(loop);
    }
    // 16-18: the store, its free diamonds, the ad removal.
    if (RuleOpens(flags->isInGameStoreUnlock, rules.InGameStoreUnlockValue(), t, l)) WithMain(scene, UIMainSystem::RefreshStore);
    if (RuleOpens(flags->isUIMainStoreAdGemUnlock, rules.UIMainStoreAdGemUnlockValue(), t, l)) RefreshMainCurrency(scene);
    if (RuleOpens(flags->isNoAdUnlock, rules.NoAdUnlockValue(), t, l)) WithMain(scene, UIMainSystem::RefreshNoAd);
    // 19-21: the first table with a star shows the diamonds, the stars and the world progress.
    const bool starred = ForgingTableSystem::Star(table) >= 1;
    if (starred && !flags->isCurrencyDiamondUnlock) {
        flags->isCurrencyDiamondUnlock = true;
        RefreshMainCurrency(scene);
    }
    if (starred && !flags->isCurrencyStarUnlock) {
        flags->isCurrencyStarUnlock = true;
        RefreshMainCurrency(scene);
    }
    if (starred && !flags->isWorldProgressUnlock) {
        flags->isWorldProgressUnlock = true;
        WithMain(scene, UIMainSystem::RefreshWorldProgress);
    }
    // 22-27: the village and its buildings, the battle field, its warehouse and its war grids.
    OpenVillageAndBattleGates(scene, t, l);
}

}  // namespace

void UnlockFeatureViewComponentSystem::CheckUnlock(UnlockFeatureViewComponent* self, ForgingTable* table) {
    if (table) CheckAt(self, table, table->level);
}

bool UnlockFeatureViewComponentSystem::CatchUpFixedRules(UnlockFeatureViewComponent* self) {
    UnlockFeatureComponent* flags = self ? self->Flags() : nullptr;
    if (!flags) return false;
    Scene* scene = SceneHelper::DomainScene(flags);
    const TbUnlockFeatureConfig& rules = ConfigComponent::Instance()->tables->TbUnlockFeatureConfig;
    const std::pair<const bool*, UnlockFeatureStruct> fixed[] = {
        {&flags->isResearchUnlock, rules.ResearchUnlockConditionValue()},
        {&flags->isResearchAdButtonUnlock, rules.ResearchAdButtonUnlockConditionValue()},
        {&flags->isRareItemUnlock, rules.RareItemUnlockConditionValue()},
        {&flags->isUIRateUnlock, rules.UIRateUnlockConditionValue()},
        {&flags->isTransportSpeedUpUnlock, rules.TransportSpeedUpUnlockConditionValue()},
        {&flags->isDoubleIncomeUnlock, rules.DoubleIncomeUnlockConditionValue()},
        {&flags->isInterstitialUIUnlock, rules.InterstitialUIUnlockConditionValue()},
        {&flags->isInterstitialLoopUnlock, rules.InterstitialLoopUnlockConditionValue()},
        {&flags->isInGameStoreUnlock, rules.InGameStoreUnlockValue()},
        {&flags->isUIMainStoreAdGemUnlock, rules.UIMainStoreAdGemUnlockValue()},
        {&flags->isNoAdUnlock, rules.NoAdUnlockValue()},
    };
    bool fired = false;
    for (const auto& [flag, rule] : fixed) {
        if (*flag) continue;
        // A rule may name a table without a row, or one of a world or line that an older save lacks.
        ForgingTable* table = ForgingTableHelper::Find(scene, rule.ConditionValue1);
        if (!table || !table->isUnlock || PassedLevel(table) < rule.ConditionValue2) continue;
        CheckAt(self, table, rule.ConditionValue2);
        fired = true;
    }
    return fired;
}

namespace {

// Every open table of every open world, with its world.
void ForEachOpenTable(WorldComponent* worlds, const std::function<void(World*, ForgingTable*)>& visit) {
    for (auto& [worldId, world] : worlds->worlds) {
        auto* lines = world->isUnlock ? world->GetComponent<ProductionLineComponent>() : nullptr;
        if (!lines) continue;
        for (auto& [lineId, line] : lines->childWithConfigIdDict) {
            auto* tables = line->GetComponent<ForgingTableComponent>();
            if (!tables) continue;
            for (auto& [tableId, table] : tables->childWithConfigIdDict)
                if (table->isUnlock) visit(world.get(), table.get());
        }
    }
}

}  // namespace

bool UnlockFeatureViewComponentSystem::CatchUpWorldGates(UnlockFeatureViewComponent* self) {
    UnlockFeatureComponent* flags = self ? self->Flags() : nullptr;
    auto* worlds = flags ? SceneComponent<WorldComponent>(SceneHelper::DomainScene(flags)) : nullptr;
    if (!worlds) return false;
    bool fired = false;
    ForEachOpenTable(worlds, [&](World* world, ForgingTable* table) {
        // A gate opens once: an open one answers false and fires nothing again.
        const int32_t level = PassedLevel(table);
        fired |= OpenPickupGates(world, table->configId, level);
        fired |= OpenChosenTableGates(world, table->configId, level);
    });
    return fired;
}

bool UnlockFeatureViewComponentSystem::CatchUpSceneGates(UnlockFeatureViewComponent* self) {
    UnlockFeatureComponent* flags = self ? self->Flags() : nullptr;
    Scene* scene = flags ? SceneHelper::DomainScene(flags) : nullptr;
    auto* worlds = SceneComponent<WorldComponent>(scene);
    if (!worlds) return false;
    bool fired = false;
    ForEachOpenTable(worlds, [&](World*, ForgingTable* table) {
        const int32_t level = PassedLevel(table);
        fired |= OpenLiveGates(scene, table->configId, level);
        fired |= OpenVillageAndBattleGates(scene, table->configId, level);
    });
    return fired;
}

// Every level passes through here: a level-up raises the level by one and publishes once.
FORGE_EVENT(ForgingTableLevelUpgradeEventFeatureUnlock, SceneType::Client, ForgingTableLevelUpgradeEvent) {
    auto* flags = scene->GetComponent<UnlockFeatureComponent>();
    auto* view = flags ? flags->GetComponent<UnlockFeatureViewComponent>() : nullptr;
    if (view && a.data) UnlockFeatureViewComponentSystem::CheckUnlock(view, a.data.get());
    co_return;
}

// A bought table is checked at its starting level, then counted.
FORGE_EVENT(ForgingTableUnlockEventCheckFeaturUnlock, SceneType::Client, ForgingTableUnlockEvent) {
    auto* flags = scene->GetComponent<UnlockFeatureComponent>();
    if (!flags) co_return;
    auto* view = flags->GetComponent<UnlockFeatureViewComponent>();
    if (view && a.data) UnlockFeatureViewComponentSystem::CheckUnlock(view, a.data.get());
    // Held at the top of its range: a save edited by hand may hold it there already.
    if (flags->forgingTableUnlockCount < std::numeric_limits<int32_t>::max())
        ++flags->forgingTableUnlockCount;
    co_return;
}

}  // namespace forge
