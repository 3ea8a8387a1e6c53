/*
 * Tallies what happens in a headless run and turns it into a JSON report. Event handlers add to
 * counters that live for the whole process, while the Read methods copy those counters and walk
 * the scene's components for state that the game keeps itself. HeadlessSession::Open calls Reset
 * before the game starts, so that a second run in one process does not inherit the first one's
 * counts; HeadlessSession::Report later fills a new RunReport from the Read methods and the
 * scripted player. Several Read methods add to their fields instead of assigning them, so each
 * report object should be filled once. Write then sends the text of ToJson either to a descriptor
 * that is already open or to a named file.
 */
#include "app/play/RunReport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleProgress.h"
#include "battle/model/BattlePropHelper.h"
#include "battle/model/BattleStageIdle.h"
#include "config/ConfigComponent.h"
#include "game/model/ForgingTableComponent.h"
#include "game/model/ForgingTableEvents.h"
#include "game/model/ProductionLineComponent.h"
#include "game/model/VillageSystem.h"
#include "game/model/WorldComponent.h"
#include "game/save/PlayerInfoComponent.h"
#include "game/save/SaveComponent.h"
#include "live/model/LoginComponent.h"
#include "live/model/QuestComponent.h"
#include "live/model/TutorialComponent.h"
#include "platform/services/Services.h"
#include "platform/services/files/FileStore.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "shops/model/ResearchComponent.h"
#include "store/StorePurchases.h"
#include "store/model/AdViewComponent.h"
#include "ui/window/WindowEvents.h"

namespace forge::app {

// The count is a function-local static, made on first use, so a handler can reach it whatever the
// order in which source files are initialised. Callers get a reference: handlers increment through
// it, Reset assigns through it and the Read methods copy from it. The other counters below work in
// the same way.
int64_t& RunCounters::ItemsForged() {
    static int64_t n = 0;
    return n;
}
int64_t& RunCounters::ItemsSold() {
    static int64_t n = 0;
    return n;
}
int64_t& RunCounters::ResearchBought() {
    static int64_t n = 0;
    return n;
}
int64_t& RunCounters::WeaponShopCollections() {
    static int64_t n = 0;
    return n;
}
int64_t& RunCounters::LoginDaysClaimed() {
    static int64_t n = 0;
    return n;
}
// Keyed by the window's short name. A window that was not shown since the last Reset has no entry
// at all, so readers have to handle a missing key.
std::map<std::string, int64_t>& RunCounters::WindowsOpened() {
    static std::map<std::string, int64_t> shown;
    return shown;
}
// The repair shop and the tavern: a payout announces its amount, a collect an emptied till.
int64_t& RunCounters::RepairShopPayouts() {
    static int64_t n = 0;
    return n;
}
int64_t& RunCounters::TavernPayouts() {
    static int64_t n = 0;
    return n;
}
int64_t& RunCounters::RepairShopCollections() {
    static int64_t n = 0;
    return n;
}
int64_t& RunCounters::TavernCollections() {
    static int64_t n = 0;
    return n;
}
FORGE_EVENT(RepairShopIncomeRefreshEventRunCount, SceneType::Client, RepairShopIncomeRefreshEvent) {
    // Both branches yield a reference, so the increment lands on the chosen counter itself and not
    // on a copy. A payout of gems alone still counts as a payout: money 0 with gem 3 adds to the
    // payouts, money 0 with gem 0 to the collections.
    ++(a.money > 0 || a.gem > 0 ? RunCounters::RepairShopPayouts() : RunCounters::RepairShopCollections());
    co_return;
}
FORGE_EVENT(TavernIncomeRefreshEventRunCount, SceneType::Client, TavernIncomeRefreshEvent) {
    ++(a.money > 0 ? RunCounters::TavernPayouts() : RunCounters::TavernCollections());
    co_return;
}

// Must run before the first event of a run that is to be counted. A counter added to this file
// needs its line here too, or it carries over into the next session of the same process.
void RunCounters::Reset() {
    RepairShopPayouts() = TavernPayouts() = RepairShopCollections() = TavernCollections() = 0;
    ItemsForged() = ItemsSold() = ResearchBought() = WeaponShopCollections() = 0;
    LoginDaysClaimed() = 0;
    WindowsOpened().clear();
    // The store keeps its own counters outside this class; ReadStore and ReadStoreExtras read
    // them, so they have to start afresh together with the rest.
    StorePurchases::RunCounters() = {};
}

FORGE_EVENT(ForgingTableCompleteEventRunCount, SceneType::Client, ForgingTableCompleteEvent) {
    ++RunCounters::ItemsForged();
    co_return;
}

// Every sale of an item credits its table's income, once.
FORGE_EVENT(AddSaleMoneyFromIncomeEventRunCount, SceneType::Client, AddSaleMoneyFromIncomeEvent) {
    ++RunCounters::ItemsSold();
    co_return;
}

FORGE_EVENT(ResearchUnlockEventRunCount, SceneType::Client, ResearchUnlockEvent) {
    ++RunCounters::ResearchBought();
    co_return;
}

// A collect announces the emptied till with 0; a sale with its income.
FORGE_EVENT(WeaponShopIncomeRefreshEventRunCount, SceneType::Client, WeaponShopIncomeRefreshEvent) {
    if (a.money == 0) ++RunCounters::WeaponShopCollections();
    co_return;
}

FORGE_EVENT(DailyLoginClaimRewardEventRunCount, SceneType::Client, DailyLoginClaimRewardEvent) {
    ++RunCounters::LoginDaysClaimed();
    co_return;
}

FORGE_EVENT(ShowWindowEventRunCount, SceneType::Client, ShowWindowEvent) {
    // Indexing creates a missing entry at 0 before the increment, so the first showing of a window
    // gives 1. An event without data or without a window id is not counted, as there is no name to
    // file it under.
    if (a.data && a.data->WindowId) ++RunCounters::WindowsOpened()[a.data->WindowId->shortName];
    co_return;
}

// Walks maps, chapters and stages, passing over a level whose component is missing, so a game that
// has not built its battle data yet leaves both totals as they were. The totals are added to and
// not set: a second call on the same report would count every stage twice.
void RunReport::ReadBattle(Scene* scene) {
    auto* field = scene ? scene->GetComponent<BattleFieldComponent>() : nullptr;
    auto* maps = field ? field->GetComponent<BattleMapComponent>() : nullptr;
    if (!maps) return;
    for (auto& [mapId, map] : maps->dict) {
        auto* chapters = map ? map->GetComponent<BattleChapterComponent>() : nullptr;
        if (!chapters) continue;
        for (auto& [chapterId, chapter] : chapters->dict) {
            auto* stages = chapter ? chapter->GetComponent<BattleStageComponent>() : nullptr;
            if (!stages) continue;
            for (auto& [stageId, stage] : stages->dict) {
                if (!stage) continue;
                // A bool adds 0 or 1. The gate is looked at whether or not the stage is complete,
                // so the two totals are independent of each other.
                battleStagesWon += stage->isComplete;
                auto* gate = stage->GetComponent<BattleDoubleGate>();
                battleGatesOpen += gate && BattleDoubleGateSystem::IsOpen(gate);
            }
        }
    }
}

void RunReport::ReadVillage() {
    const auto& shown = RunCounters::WindowsOpened();
    // Looked up with find, since the map is const here and reading must not add an entry. The key
    // has to match the short name under which the ShowWindowEvent handler files the window.
    const auto village = shown.find("UIVillage");
    villageVisits = village == shown.end() ? 0 : village->second;
    weaponShopCollections = RunCounters::WeaponShopCollections();
    repairShopPayouts = RunCounters::RepairShopPayouts();
    tavernPayouts = RunCounters::TavernPayouts();
    repairShopCollections = RunCounters::RepairShopCollections();
    tavernCollections = RunCounters::TavernCollections();
}

namespace {
// One body serves the three building trees, which are separate component types but all offer
// childDict with nodes that have isUpgrade. A building that is null or has no tree gives 0, so
// callers can pass the result of GetComponent unchecked.
template <class Tree>
int64_t BoughtBuildingResearch(Entity* building) {
    auto* tree = building ? building->GetComponent<Tree>() : nullptr;
    int64_t n = 0;
    if (tree)
        for (auto& [id, node] : tree->childDict) n += node->isUpgrade ? 1 : 0;
    return n;
}
}  // namespace

// ReadGame calls this before its own null check, so a null scene is handed on to
// VillageComponentSystem::Of. Without a village the three fields keep their values.
void RunReport::ReadBuildingResearch(Scene* scene) {
    VillageComponent* village = VillageComponentSystem::Of(scene);
    if (!village) return;
    weaponShopResearchBought = BoughtBuildingResearch<WeaponShopResearchComponent>(village->GetComponent<WeaponShopComponent>());
    tavernResearchBought = BoughtBuildingResearch<TavernResearchComponent>(village->GetComponent<TavernComponent>());
    repairShopResearchBought = BoughtBuildingResearch<RepairShopResearchComponent>(village->GetComponent<RepairShopComponent>());
}

// The event counters are copied first, so they reach the report even when there is no scene to
// read. Past the null check come the save count, the wallet and then the worlds; the early return
// for missing worlds is harmless only while nothing unrelated follows the loop.
void RunReport::ReadGame(Scene* scene) {
    itemsForged = RunCounters::ItemsForged();
    itemsSold = RunCounters::ItemsSold();
    researchBought = RunCounters::ResearchBought();
    loginDaysClaimed = RunCounters::LoginDaysClaimed();
    windowsOpened = RunCounters::WindowsOpened();
    ReadVillage();
    ReadBuildingResearch(scene);
    if (!scene) return;
    if (auto* saves = scene->GetComponent<SaveComponent>())
        if (auto* io = saves->GetComponent<SaveFileIOComponent>()) savesWritten = io->writesDone;
    if (auto* wallet = scene->GetComponent<PlayerInfoComponent>()) {
        money = wallet->money;
        diamonds = wallet->diamond;
    }
    auto* worlds = scene->GetComponent<WorldComponent>();
    if (!worlds) return;
    for (auto& [worldId, world] : worlds->worlds) {
        auto* research = world->GetComponent<ResearchComponent>();
        // Research is counted before the unlock check below, so items unlocked in a world that is
        // itself still locked are included. Only page One is looked at.
        if (ResearchPage* page = research ? ResearchComponentSystem::GetPage(research, ResearchPageType::One) : nullptr)
            for (const Ref<Research>& item : page->researchList) researchUnlocked += item->isUnlock ? 1 : 0;
        // From here on only unlocked worlds count, so the resets, lines, tables and levels of a
        // locked world stay out of the totals.
        if (!world->isUnlock) continue;
        ++worldsUnlocked;
        worldResets += world->resetTimes;
        auto* lines = world->GetComponent<ProductionLineComponent>();
        if (!lines) continue;
        // Being in this dictionary is what counts as unlocked; no flag on the line is checked, and
        // the tables below are treated alike. Two tables at levels 3 and 5 add 2 to tablesUnlocked
        // and 8 to levelSum.
        for (auto& [lineId, line] : lines->childWithConfigIdDictIsUnlock) {
            ++linesUnlocked;
            auto* tables = line->GetComponent<ForgingTableComponent>();
            if (!tables) continue;
            for (auto& [tableId, table] : tables->childWithConfigIdDictIsUnlock) {
                ++tablesUnlocked;
                levelSum += table->level;
            }
        }
    }
}

void RunReport::ReadAds(Scene* scene) {
    // The figures exist only on the simulated network, hence the cast from the general interface.
    // With another network installed the cast gives null and these four fields stay untouched.
    if (auto* network = dynamic_cast<eng::SimulatedAdNetwork*>(&eng::Ads())) {
        rewardedAdsWatched = network->RewardedCompleted();
        interstitialsShown = network->InterstitialsShown();
        // Skipped interstitials and rate dialogs are found by comparing whole entries of the call
        // list, so a change to the wording of those entries would silently leave both counts at 0.
        for (const std::string& call : network->Calls()) {
            interstitialsSkipped += call == "skip" ? 1 : 0;
            rateDialogsAsked += call == "rate" ? 1 : 0;
        }
    }
    if (AdViewComponent* view = AdViewComponentSystem::Of(scene)) adWatchdogRestarts = view->watchdogRestarts;
}

void RunReport::ReadLive(Scene* scene) {
    auto* guide = scene ? scene->GetComponent<GuideComponent>() : nullptr;
    ConfigComponent* config = ConfigComponent::Instance();
    if (guide && config && config->tables) {
        // A current step id of 0 is read as a finished tutorial.
        tutorialFinished = guide->curId == 0;
        const Tables& tables = *config->tables;
        // Counts the steps before the current one by following NextId from the first. In a chain
        // 1, 2, 3 with curId 3 it counts 1 and 2, giving 2; with curId 0 no step matches and all 3
        // are counted. The size test ends the walk if the links form a loop that misses curId:
        // with 3 rows and a count starting at 0 it stops at 4.
        for (const DocGuide* step = tables.TbGuide.GetOrDefault(tables.TbGuideConfig.GuideFirstId());
             step && step->Id != guide->curId && tutorialSteps <= static_cast<int64_t>(tables.TbGuide.DataList().size());
             step = tables.TbGuide.GetOrDefault(step->NextId))
            ++tutorialSteps;
    }
    // Kept apart from the tutorial block, so quests are counted even when the guide or the config
    // tables are absent.
    if (auto* quests = scene ? scene->GetComponent<QuestComponent>() : nullptr)
        for (auto& [id, quest] : quests->childDict) questsClaimed += quest->isGetReward ? 1 : 0;
}

// Plain assignments from the store's running totals, so reading again only refreshes the fields.
void RunReport::ReadStore() {
    const StorePurchases::Counters& c = StorePurchases::RunCounters();
    purchasesAsked = c.purchasesAsked;
    purchasesGranted = c.transactionsGranted;
    purchaseUnitsGranted = c.unitsGranted;
    purchaseRepeatsFinished = c.duplicatesFinished;
    freeDiamondClaims = c.freeDiamondClaims;
}

void RunReport::ReadStoreExtras(Scene* scene) {
    const StorePurchases::Counters& c = StorePurchases::RunCounters();
    propBoxOpenings = c.propBoxOpenings;
    mainScreenDiamondClaims = c.mainScreenDiamondClaims;
    passWindowShows = c.passWindowShows;
    storeTimeWarpsBought = c.timeWarpsBought;
    storeProfitBoostsBought = c.profitBoostsBought;
    // Set to 0 first because the loop adds, which lets this method run again on the same report.
    // The sum is of pieces, not of kinds: counts of 3 and 1 for two props give 4.
    battlePropsOwned = 0;
    if (BattlePropComponent* props = BattlePropHelper::Of(scene))
        for (auto& [id, prop] : props->childMap) battlePropsOwned += BattlePropComponentSystem::Count(props, id);
}

// The ordered JSON type writes keys in the order in which they are assigned here; the plain one
// would sort them by name. A field added to the report does not show up in the output until it
// gets a line in this list.
std::string RunReport::ToJson() const {
    nlohmann::ordered_json j;
    j["frames"] = frames;
    j["gameSeconds"] = gameSeconds;
    j["money"] = money;
    j["diamonds"] = diamonds;
    j["worldsUnlocked"] = worldsUnlocked;
    j["worldResets"] = worldResets;
    j["linesUnlocked"] = linesUnlocked;
    j["tablesUnlocked"] = tablesUnlocked;
    j["levelSum"] = levelSum;
    j["itemsForged"] = itemsForged;
    j["itemsSold"] = itemsSold;
    j["savesWritten"] = savesWritten;
    j["errorsLogged"] = errorsLogged;
    j["autoplayTaps"] = autoplayTaps;
    j["worldSwitches"] = worldSwitches;
    j["autoplaySettingsVisits"] = autoplaySettingsVisits;
    j["autoplaySettingsSwitches"] = autoplaySettingsSwitches;
    j["autoplayLanguageSwitches"] = autoplayLanguageSwitches;
    j["researchBought"] = researchBought;
    j["researchUnlocked"] = researchUnlocked;
    j["villageVisits"] = villageVisits;
    j["weaponShopCollections"] = weaponShopCollections;
    j["repairShopPayouts"] = repairShopPayouts;
    j["tavernPayouts"] = tavernPayouts;
    j["repairShopCollections"] = repairShopCollections;
    j["tavernCollections"] = tavernCollections;
    j["villageBuildingAdTaps"] = villageBuildingAdTaps;
    j["weaponShopResearchBought"] = weaponShopResearchBought;
    j["tavernResearchBought"] = tavernResearchBought;
    j["repairShopResearchBought"] = repairShopResearchBought;
    j["battleVisits"] = battleVisits;
    j["battleSetOuts"] = battleSetOuts;
    j["battleStagesWon"] = battleStagesWon;
    j["battleStageRewardsClaimed"] = battleStageRewardsClaimed;
    j["battleWeaponsEquipped"] = battleWeaponsEquipped;
    j["battlePropsUsed"] = battlePropsUsed;
    j["battleGateTaps"] = battleGateTaps;
    j["battleGatesOpen"] = battleGatesOpen;
    j["adsAsked"] = adsAsked;
    j["rewardedAdsWatched"] = rewardedAdsWatched;
    j["interstitialsShown"] = interstitialsShown;
    j["interstitialsSkipped"] = interstitialsSkipped;
    j["adWatchdogRestarts"] = adWatchdogRestarts;
    j["lineDiamondSkips"] = lineDiamondSkips;
    j["medalDiamondResets"] = medalDiamondResets;
    j["rateDialogsAsked"] = rateDialogsAsked;
    j["tutorialSteps"] = tutorialSteps;
    j["tutorialFinished"] = tutorialFinished;
    j["questsClaimed"] = questsClaimed;
    j["autoplayTutorialTaps"] = autoplayTutorialTaps;
    j["autoplayQuestClaims"] = autoplayQuestClaims;
    j["storeTaps"] = storeTaps;
    j["purchasesAsked"] = purchasesAsked;
    j["purchasesGranted"] = purchasesGranted;
    j["purchaseUnitsGranted"] = purchaseUnitsGranted;
    j["purchaseRepeatsFinished"] = purchaseRepeatsFinished;
    j["freeDiamondClaims"] = freeDiamondClaims;
    j["storeGemTaps"] = storeGemTaps;
    j["storePropBoxTaps"] = storePropBoxTaps;
    j["storePropProductTaps"] = storePropProductTaps;
    j["storePropListDrags"] = storePropListDrags;
    j["storePassRowTaps"] = storePassRowTaps;
    j["storePassPurchaseTaps"] = storePassPurchaseTaps;
    j["propBoxOpenings"] = propBoxOpenings;
    j["mainScreenDiamondClaims"] = mainScreenDiamondClaims;
    j["passWindowShows"] = passWindowShows;
    j["battlePropsOwned"] = battlePropsOwned;
    j["storeTimeWarpTaps"] = storeTimeWarpTaps;
    j["storeProfitBoostTaps"] = storeProfitBoostTaps;
    j["storeGoodsListDrags"] = storeGoodsListDrags;
    j["storeTimeWarpsBought"] = storeTimeWarpsBought;
    j["storeProfitBoostsBought"] = storeProfitBoostsBought;
    j["boostClaims"] = boostClaims;
    j["boostOffersTaken"] = boostOffersTaken;
    j["boostOffersDeclined"] = boostOffersDeclined;
    j["offlineAdClaims"] = offlineAdClaims;
    j["offlineCollects"] = offlineCollects;
    j["rareItemSwitches"] = rareItemSwitches;
    j["rareItemDeclines"] = rareItemDeclines;
    j["rareItemBadgeTaps"] = rareItemBadgeTaps;
    j["dailyForgeStrikes"] = dailyForgeStrikes;
    j["dailyForgeClaims"] = dailyForgeClaims;
    j["hammerLevelsBought"] = hammerLevelsBought;
    j["autoForgeOffersOpened"] = autoForgeOffersOpened;
    j["autoForgeRunsTaken"] = autoForgeRunsTaken;
    j["loginDaysClaimed"] = loginDaysClaimed;
    j["luckySpins"] = luckySpins;
    j["redoubleSpins"] = redoubleSpins;
    j["casksClaimed"] = casksClaimed;
    j["clocksClaimed"] = clocksClaimed;
    j["pickupShortcutTaps"] = pickupShortcutTaps;
    j["chosenOffersTaken"] = chosenOffersTaken;
    j["chosenOffersDeclined"] = chosenOffersDeclined;
    j["chosenOffersOpened"] = chosenOffersOpened;
    // The map becomes a nested object with one member per window shown, sorted by short name
    // because std::map iterates in key order.
    j["windowsOpened"] = windowsOpened;
    // Indents by two spaces. The closing newline keeps reports apart when several are appended to
    // one file.
    return j.dump(2) + "\n";
}

namespace {

// The descriptor that a name of one of the process's own open files stands for (/dev/stdout, /dev/fd/1,
// /proc/self/fd/1), else -1.
int HeldDescriptor(const std::filesystem::path& file) {
    // The name is compared as plain text, without resolving links or relative parts, so another
    // spelling of the same device gives -1 and is treated as an ordinary file.
    const std::string name = file.string();
    if (name == "/dev/stdout") return 1;
    if (name == "/dev/stderr") return 2;
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
        // Requires one to nine characters after the folder. None would pass the digit test below,
        // as all_of is true for an empty range, and then make stoi throw; nine digits reach at
        // most 999999999, which fits an int.
        if (!name.starts_with(folder) || name.size() == folder.size() || name.size() > folder.size() + 9)
            continue;
        const std::string digits = name.substr(folder.size());
        // The lambda takes unsigned char because isdigit is undefined for negative values other
        // than EOF, which a plain char can hold. Something like "/dev/fd/1x" fails here and ends
        // up as -1, while "/dev/fd/1" gives 1.
        if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            continue;
        return std::stoi(digits);
    }
    return -1;
}

}  // namespace

// Returns an empty string on success and otherwise a full message that names the file and the
// reason, so callers test for emptiness.
std::string RunReport::Write(const std::filesystem::path& file) const {
    const std::string text = ToJson();
    // A view into the text, not a copy: the string has to stay alive and unchanged until the write
    // is done.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const std::string failed = "cannot write the report " + file.string() + ": ";
    if (const int held = HeldDescriptor(file); held >= 0) {
        // Standard output, say, which the shell may have sent into a file (">> runs.log"): the text goes on
        // where that descriptor stands. Opening the name again would write from the file's start, and a
        // rename would put the report in place of everything the file held.
        std::fflush(stdout);
        // The report goes straight to the descriptor, past the C streams. Text still held in their
        // buffers would otherwise come out after the report although it was printed before it.
        std::fflush(stderr);
        // A result other than 0 is an errno value, which strerror turns into words.
        if (const int error = eng::WriteWhole(held, bytes)) return failed + std::strerror(error);
        return {};
    }
    if (const std::string why = eng::WriteNamedFile(file, bytes); !why.empty()) return failed + why;
    return {};
}

}  // namespace forge::app
