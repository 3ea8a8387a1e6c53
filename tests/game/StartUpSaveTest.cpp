// The game's start-up against slot 1: a new game writes it through every start-up step, a restart loads it
// and shows the saved progress, a save from before a feature component existed gains it at start-up, and a
// save the game cannot start from is kept aside for its backup.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleUnit.h"
#include "boosts/UIOfflineIncomeHelper.h"
#include "boosts/model/DoubleIncomeComponent.h"
#include "boosts/model/WorldBoostComponents.h"
#include "game/model/GameTables.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/save/PeriodicResetComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/SaveComponent.h"
#include "game/save/SaveComponentSystem.h"
#include "game/ui/UIMain.h"
#include "live/TutorialView.h"
#include "live/UnlockFeatureViewComponent.h"
#include "live/model/DailyForgeComponent.h"
#include "live/model/LiveSaveComponents.h"
#include "platform/services/Services.h"
#include "runtime/entity/IdGenerater.h"
#include "runtime/serialize/BsonHelper.h"
#include "runtime/time/TimeScaleComponent.h"
#include "shops/model/BuildingResearch.h"
#include "shops/model/ResearchComponent.h"
#include "shops/model/VillageComponent.h"
#include "store/StoreStartUp.h"
#include "store/StoreTrades.h"
#include "store/model/AdComponent.h"
#include "store/model/AdViewComponent.h"
#include "store/model/InGameStoreComponent.h"
#include "tests/common/NewGameFixture.h"
#include "ui/camera/TouchComponent.h"
#include "ui/reward/UIReward.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UILoading.h"

namespace forge {
namespace {

constexpr const char* kSlotOne = "Save/SaveFile1.data";

class SavedStartUpTest : public test::NewGameTest {
protected:
    // Quits and launches again over the same folder.
    void Restart() {
        TearDown();
        SetUp();
        StartGame();
    }

    // The top-level component of type T in slot 1 as the file holds it now (kept until the next read).
    template <class T>
    const T& Saved() {
        read_ = BsonHelper2::Deserialize<Save>(eng::Files().Read(kSlotOne));
        for (const Ref<Entity>& e : read_->saveEntityHashset)
            if (auto* found = dynamic_cast<T*>(e.get())) return *found;
        throw std::runtime_error("slot 1 holds no " + T::StaticType().shortName);
    }
    Ref<Save> read_;

    std::vector<std::string> SavedTypes() {
        std::vector<std::string> names;
        auto save = BsonHelper2::Deserialize<Save>(eng::Files().Read(kSlotOne));
        for (const Ref<Entity>& e : save->saveEntityHashset) names.push_back(e->GetType().shortName);
        return names;
    }
};

TEST_F(SavedStartUpTest, ANewGameWritesSlotOneAndARestartLoadsIt) {
    ASSERT_FALSE(eng::Files().Exists(kSlotOne));
    StartGame();
    ASSERT_TRUE(eng::Files().Exists(kSlotOne));
    // The new game's components, then every one that start-up adds, in start-up's order.
    EXPECT_EQ(SavedTypes(), (std::vector<std::string>{
                                "AdComponent", "DoubleIncomeComponent", "TransportSpeedUpComponent", "PlayerInfoComponent",
                                "UnlockFeatureComponent", "WorldComponent", "InGameStoreComponent", "PeriodicResetComponent",
                                "VillageComponent", "BattleUnitSaveComponent", "BattleFieldComponent", "GameStatComponent",
                                "TurntableComponent", "DailyLoginComponent", "DailyForgingComponent", "QuestComponent",
                                "GuideComponent"}));
    // The tutorial is not ended for a new player.
    EXPECT_NE(game_->GetComponent<GuideComponent>()->curId, 0);
    ASSERT_TRUE(ForgingTableHelper::Get(game_, 1)->isUnlock);

    PlayerInfoComponentSystem::AddMoney(PlayerInfoComponentSystem::Get(game_), 4321);
    SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(game_), 1);
    const double money = PlayerInfoComponentSystem::Get(game_)->money;
    Restart();
    EXPECT_DOUBLE_EQ(PlayerInfoComponentSystem::Get(game_)->money, money);
    // The saved table is open and at work as soon as its world is shown.
    EXPECT_TRUE(ForgingTableHelper::Get(game_, 1)->isUnlock);
    EXPECT_TRUE(ForgingTableHelper::Get(game_, 1)->GetComponent<ForgingTableProducingComponent>()->CurrentItem);
    EXPECT_TRUE(TableView(1)->threeDCanvasTransform->ActiveSelf());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Every step leaves its services in place, the main screen up and the loading window gone, on a new game and
// again on a restart (where nothing is added twice and the unsaved ones are not in the file).
TEST_F(SavedStartUpTest, EveryStepLeavesItsServicesAndTheMainScreenUp) {
    for (int launch = 0; launch < 2; ++launch) {
        if (launch == 0) {
            StartGame();
        } else {
            Restart();
        }
        auto* ads = game_->GetComponent<AdComponent>();
        ASSERT_NE(ads, nullptr);
        auto* loop = ads->GetComponent<AdInterstitialLoopComponent>();
        const std::pair<const char*, const Entity*> services[] = {
            {"TimeScaleComponent", game_->GetComponent<TimeScaleComponent>()},
            {"NumericalCalculationComponent", game_->GetComponent<NumericalCalculationComponent>()},
            {"GuideComponentView", game_->GetComponent<GuideComponent>()->GetComponent<GuideComponentView>()},
            {"BattleFieldComponentView", game_->GetComponent<BattleFieldComponent>()->GetComponent<BattleFieldComponentView>()},
            {"UnlockFeatureViewComponent", game_->GetComponent<UnlockFeatureComponent>()->GetComponent<UnlockFeatureViewComponent>()},
            {"AdViewComponent", ads->GetComponent<AdViewComponent>()},
            {"InterstitialUIViewComponent", game_->GetComponent<InterstitialUIViewComponent>()},
            {"AdInterstitialUIViewComponent", loop ? loop->GetComponent<AdInterstitialUIViewComponent>() : nullptr},
            {"OfflineIncomeComponent", game_->GetComponent<OfflineIncomeComponent>()},
            {"TouchComponent", game_->GetComponent<TouchComponent>()},
            {"WrapCustomEventViewComponent", game_->GetComponent<WrapCustomEventViewComponent>()},
        };
        for (const auto& [name, found] : services) EXPECT_NE(found, nullptr) << name << " on launch " << launch;
        UIComponent* ui = game_->GetComponent<UIComponent>();
        EXPECT_TRUE(UIComponentSystem::IsWindowInVisible<UIMain>(ui));
        EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UILoading>(ui));
        EXPECT_EQ(SavedTypes().size(), 17u);
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }
}

TEST_F(SavedStartUpTest, AnOlderSaveGainsTheFeatureComponentsItLacks) {
    StartGame();
    // A save written before the quests and the tutorial existed, by a player past line 2.
    Save* save = SaveComponentSystem::Get(SaveComponentSystem::Of(game_), 1);
    for (Entity* gone : std::vector<Entity*>{game_->GetComponent<QuestComponent>(), game_->GetComponent<GuideComponent>()})
        save->saveEntityHashset.Remove(Ref<Entity>(gone));
    game_->RemoveComponent<QuestComponent>();
    game_->RemoveComponent<GuideComponent>();
    ProductionLineSystem::DoUnlock(Line(1, 2));
    SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(game_), 1);
    ASSERT_EQ(SavedTypes().size(), 15u);

    Restart();
    ASSERT_NE(game_->GetComponent<QuestComponent>(), nullptr);
    ASSERT_NE(game_->GetComponent<GuideComponent>(), nullptr);
    // Past line 2 the tutorial is over, and the file holds both new components.
    EXPECT_EQ(game_->GetComponent<GuideComponent>()->curId, 0);
    std::vector<std::string> saved = SavedTypes();
    EXPECT_EQ(saved.size(), 17u);
    EXPECT_EQ(saved.back(), "GuideComponent");
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// With ads bought off the two boosts' main-screen claims are free, five a day. A count used up today stays
// used up over a restart; the store's ad removal in the save is what tells it from the 0 of older builds.
TEST_F(SavedStartUpTest, ABoostsFreeClaimsUsedUpTodayStayUsedUpOverARestart) {
    StartGame();
    ASSERT_TRUE(
        RemoveAllAdsPermanentlyComponentSystem::Purchase(InGameStoreHelper::RemovePermanently(game_)));
    auto* income = game_->GetComponent<DoubleIncomeComponent>();
    for (int claim = 0; claim < DoubleIncomeComponent::DailyMaxTimes; ++claim)
        DoubleIncomeComponentSystem::AddRestTimeFromSelfValue(income);
    ASSERT_EQ(income->dailyTimes, 0);
    game_->GetComponent<TransportSpeedUpComponent>()->dailyTimes = 0;
    SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(game_), 1);

    Restart();
    income = game_->GetComponent<DoubleIncomeComponent>();
    EXPECT_EQ(income->dailyTimes, 0);
    EXPECT_EQ(game_->GetComponent<TransportSpeedUpComponent>()->dailyTimes, 0);
    const float left = income->restTime;
    DoubleIncomeComponentSystem::AddRestTimeFromSelfValue(income);
    EXPECT_FLOAT_EQ(income->restTime, left) << "no sixth free claim";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Earlier builds kept the unlock flags before they had the fixed rules, so their tables passed the rules'
// levels unheard.
TEST_F(SavedStartUpTest, FixedRulesAnOlderSavePassedUnheardFireAtTheStart) {
    StartGame();
    UnlockFeatureComponent* flags = game_->GetComponent<UnlockFeatureComponent>();
    ASSERT_FALSE(flags->isResearchUnlock);
    ForgingTableHelper::Get(game_, 1)->level = 20;  // as the older build levelled it, with no rule heard
    SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(game_), 1);

    Restart();
    flags = game_->GetComponent<UnlockFeatureComponent>();
    // Table 1's rules at levels 10, 20 and 15 fire, with what they show; those at 25, 30 and 35, and those
    // of other tables, wait.
    EXPECT_TRUE(flags->isResearchUnlock);
    UIMain* main = UIMainSystem::Of(game_);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->View()->E_ResearchButtonButton()->GetNode().ActiveInHierarchy());
    EXPECT_TRUE(flags->isResearchAdButtonUnlock);
    EXPECT_TRUE(flags->isTransportSpeedUpUnlock);
    EXPECT_FALSE(flags->isDoubleIncomeUnlock);
    EXPECT_FALSE(flags->isInGameStoreUnlock);
    EXPECT_FALSE(flags->isRareItemUnlock);
    EXPECT_FALSE(flags->isUIRateUnlock);
    // Written at once.
    EXPECT_TRUE(Saved<UnlockFeatureComponent>().isResearchUnlock);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A table is reset only from its top level: one reset back below the rules' levels in such a build had
// passed them all on its way up.
TEST_F(SavedStartUpTest, FixedRulesATableResetFromItsTopLevelPassedUnheardFireAtTheStart) {
    StartGame();
    ForgingTable* table = ForgingTableHelper::Get(game_, 1);
    table->medal = 1;  // as the older build left it after a reset at level 100, climbed again to 3
    table->isFirstReset = false;
    table->level = 3;
    SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(game_), 1);

    Restart();
    UnlockFeatureComponent* flags = game_->GetComponent<UnlockFeatureComponent>();
    // Every rule of table 1 (levels 10 to 35) fires; those of other tables wait.
    const std::pair<const char*, bool> rules[] = {
        {"research", flags->isResearchUnlock},
        {"research ad button", flags->isResearchAdButtonUnlock},
        {"speed-up", flags->isTransportSpeedUpUnlock},
        {"double income", flags->isDoubleIncomeUnlock},
        {"store", flags->isInGameStoreUnlock},
        {"free diamonds", flags->isUIMainStoreAdGemUnlock},
    };
    for (const auto& [rule, on] : rules) EXPECT_TRUE(on) << rule;
    EXPECT_FALSE(flags->isRareItemUnlock);
    EXPECT_FALSE(flags->isNoAdUnlock);
    EXPECT_EQ(ForgingTableHelper::Get(game_, 1)->level, 3) << "the table keeps its level";
    EXPECT_TRUE(Saved<UnlockFeatureComponent>().isUIMainStoreAdGemUnlock);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Earlier builds saved the tutorial's step before they had its steps, so a player of theirs could open
// line 2 with the tutorial left at its first step, which only that opening ends.
TEST_F(SavedStartUpTest, ATutorialLeftAtItsFirstStepPastLineTwoIsOver) {
    const struct {
        const char* save;
        bool lineTwoOpen;
        int32_t savedStep;
        int32_t stepAfterStart;
    } cases[] = {
        {"first step, line 2 open", true, 1, 0},
        {"first step, line 2 still locked", false, 1, 1},
        {"a later step, line 2 open", true, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save);
        StartGame();
        if (c.lineTwoOpen) ProductionLineSystem::DoUnlock(Line(1, 2));
        ASSERT_EQ(Line(1, 2)->isUnlock, c.lineTwoOpen);
        game_->GetComponent<GuideComponent>()->curId = c.savedStep;  // as the older build left it
        SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(game_), 1);

        Restart();
        EXPECT_EQ(game_->GetComponent<GuideComponent>()->curId, c.stepAfterStart);
        // Written at once.
        EXPECT_EQ(Saved<GuideComponent>().curId, c.stepAfterStart);
        EXPECT_TRUE(Errors().empty()) << Errors().front();
        // The next case starts a new game in the emptied folder.
        TearDown();
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
            std::filesystem::remove_all(entry.path());
        SetUp();
    }
}

// --- damaged saves ------------------------------------------------------------------------------------------

// The saved children or components of an entity read back from a file (not attached: only its saved sets
// hold them).
std::vector<Entity*> SavedIn(std::unique_ptr<EntitySet>& set) {
    std::vector<Entity*> out;
    if (set) {
        for (const Ref<Entity>& e : *set) out.push_back(e.get());
    }
    return out;
}
std::vector<Entity*> SavedChildren(Entity* e) { return SavedIn(EntitySerializeAccess::ChildrenDB(*e)); }
template <class T>
T* SavedComponent(Entity* e) {
    for (Entity* c : SavedIn(EntitySerializeAccess::ComponentsDB(*e)))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}
template <class T>
T* Top(Save& save) {
    for (const Ref<Entity>& e : save.saveEntityHashset)
        if (auto* t = dynamic_cast<T*>(e.get())) return t;
    return nullptr;
}
void RemoveComponent(Entity* owner, const TypeInfo& type) {
    auto& set = EntitySerializeAccess::ComponentsDB(*owner);
    for (Entity* c : SavedIn(set))
        if (&c->GetType() == &type) set->Remove(Ref<Entity>(c));
}
World* FirstWorld(Save& save) { return dynamic_cast<World*>(SavedChildren(Top<WorldComponent>(save)).front()); }
ProductionLine* FirstLine(Save& save) {
    return dynamic_cast<ProductionLine*>(SavedChildren(SavedComponent<ProductionLineComponent>(FirstWorld(save))).front());
}
std::vector<ForgingTable*> TablesOf(Save& save) {
    std::vector<ForgingTable*> out;
    for (Entity* e : SavedChildren(SavedComponent<ForgingTableComponent>(FirstLine(save))))
        out.push_back(dynamic_cast<ForgingTable*>(e));
    return out;
}
// The first saved T anywhere below the save's top components, or null.
template <class T>
T* FirstSavedBelow(Entity* e) {
    if (auto* t = dynamic_cast<T*>(e)) return t;
    for (auto* set : {&EntitySerializeAccess::ChildrenDB(*e), &EntitySerializeAccess::ComponentsDB(*e)}) {
        for (Entity* c : SavedIn(*set))
            if (T* found = FirstSavedBelow<T>(c)) return found;
    }
    return nullptr;
}
template <class T>
T* FirstSaved(Save& save) {
    for (const Ref<Entity>& e : save.saveEntityHashset)
        if (T* found = FirstSavedBelow<T>(e.get())) return found;
    throw std::logic_error("the save holds no such entity");
}
const DocForgingTable& RowOf(const ForgingTable* t) { return GameTables().TbForgingTable.Get(t->configId); }

class DamagedSaveTest : public SavedStartUpTest {
protected:
    // A game played a little and written twice: the backup holds 1111 money, the main file 2222. The game
    // still runs, so that damaged copies can be made with its tables.
    void SetUp() override {
        SavedStartUpTest::SetUp();
        StartGame();
        PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(game_);
        for (const double money : {1111.0, 2222.0}) {
            wallet->money = money;
            SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(game_), 1);
        }
        goodMain_ = folder_.ReadText(kSlotOne);
        goodBackup_ = folder_.ReadText(kBackup);
    }

    // The good main file changed by `damage`.
    std::string Damaged(const std::function<void(Save&)>& damage) {
        auto save = BsonHelper2::Deserialize<Save>(std::vector<uint8_t>(goodMain_.begin(), goodMain_.end()));
        damage(*save);
        std::vector<uint8_t> bytes = BsonHelper2::Serialize(*save);
        return std::string(bytes.begin(), bytes.end());
    }
    // Kills the running game (no close writes), leaves only these two files and launches again.
    void LaunchOver(const std::string& main, const std::string& backup, bool finish = true) {
        if (auto* saves = game_ ? game_->GetComponent<SaveComponent>() : nullptr) saves->saveFiles.Clear();
        TearDown();
        std::filesystem::remove_all(folder_.Path() / "Save");
        folder_.WriteText(kSlotOne, main);
        folder_.WriteText(kBackup, backup);
        SavedStartUpTest::SetUp();
        game_ = nullptr;
        if (finish) StartGame();
    }
    std::vector<std::string> Kept() {
        std::vector<std::string> names;
        for (const auto& f : std::filesystem::directory_iterator(folder_.Path() / "Save")) {
            const std::string name = f.path().filename().string();
            if (name.rfind("SaveFile1.data.unreadable-", 0) == 0) names.push_back("Save/" + name);
        }
        return names;
    }
    // The warnings about the save files.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const auto& e : driver_->Log().entries)
            if (e.level == eng::LogLevel::Warning && e.text.find(kSlotOne) != std::string::npos) out.push_back(e.text);
        return out;
    }

    static constexpr const char* kBackup = "Save/SaveFile1.data.bak";
    std::string goodMain_;
    std::string goodBackup_;
};

// What no game writes, or what the start-up would stumble over, found in a file that decodes: the file is
// kept aside whole, the backup (the generation before) is left as it was, and the game starts from it.
TEST_F(DamagedSaveTest, ASaveTheGameCannotStartFromIsKeptAsideAndTheBackupLoads) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* damage;
        std::function<void(Save&)> apply;
    } cases[] = {
        {"a table at level 0", [](Save& s) { TablesOf(s)[0]->level = 0; }},
        {"a table above its top level", [](Save& s) { TablesOf(s)[0]->level = RowOf(TablesOf(s)[0]).MaxLevel + 1; }},
        {"a medal beyond the table's resets", [](Save& s) { TablesOf(s)[0]->medal = RowOf(TablesOf(s)[0]).MaxReset + 1; }},
        {"a negative medal", [](Save& s) { TablesOf(s)[1]->medal = -1; }},
        {"an item with no row", [](Save& s) { TablesOf(s)[0]->itemId = 999999; }},
        {"a table with no row", [](Save& s) { TablesOf(s)[1]->configId = 999999; }},
        {"a table twice", [](Save& s) { TablesOf(s)[1]->configId = TablesOf(s)[0]->configId; }},
        {"a table speed that is not a number", [](Save& s) { TablesOf(s)[0]->forgingSpeedMul = std::nanf(""); }},
        {"a line with no row", [](Save& s) { FirstLine(s)->configId = 999999; }},
        {"a line without its tables", [](Save& s) { RemoveComponent(FirstLine(s), ForgingTableComponent::StaticType()); }},
        {"a world with no row", [](Save& s) { FirstWorld(s)->configId = 999; }},
        {"no first world", [](Save& s) {
             auto& worlds = EntitySerializeAccess::ChildrenDB(*Top<WorldComponent>(s));
             worlds->Remove(Ref<Entity>(FirstWorld(s)));
         }},
        {"a world's progress past its goal", [](Save& s) {
             const DocWorld& row = GameTables().TbWorld.Get(FirstWorld(s)->configId);
             SavedComponent<WorldProgressComponent>(FirstWorld(s))->currentProgress = row.NextWorldProgress + 1;
         }},
        {"sale money that is not a number", [nan](Save& s) { FirstWorld(s)->saleMoney = nan; }},
        {"money that is not a number", [nan](Save& s) { Top<PlayerInfoComponent>(s)->money = nan; }},
        {"infinite money", [inf](Save& s) { Top<PlayerInfoComponent>(s)->money = inf; }},
        {"negative money", [](Save& s) { Top<PlayerInfoComponent>(s)->money = -5; }},
        {"negative diamonds", [](Save& s) { Top<PlayerInfoComponent>(s)->diamond = -1; }},
        {"a research with no row", [](Save& s) { FirstSaved<Research>(s)->configId = 999999; }},
        {"a research page with no row", [](Save& s) { FirstSaved<ResearchPage>(s)->configId = 999999; }},
        {"a tavern research with no row", [](Save& s) { FirstSaved<TavernResearch>(s)->configId = 999999; }},
        {"a tavern till that is not a number", [nan](Save& s) { FirstSaved<TavernComponent>(s)->money = nan; }},
        {"a weapon shop till below 0", [](Save& s) { FirstSaved<WeaponShopComponent>(s)->money = -1e12; }},
        {"repair shop diamonds below 0", [](Save& s) { FirstSaved<RepairShopComponent>(s)->gem = -3; }},
        {"a research twice", [](Save& s) {
             std::vector<Entity*> items = SavedChildren(FirstSaved<ResearchPage>(s));
             dynamic_cast<Research*>(items[1])->configId = dynamic_cast<Research*>(items[0])->configId;
         }},
        {"a tavern upgrade twice", [](Save& s) {
             std::vector<Entity*> nodes = SavedChildren(FirstSaved<TavernResearchComponent>(s));
             auto* first = dynamic_cast<TavernResearch*>(nodes[0]);
             dynamic_cast<TavernResearch*>(nodes[1])->configId = first->configId;
         }},
        {"two research pages of one type", [](Save& s) {
             auto& pages = EntitySerializeAccess::ChildrenDB(*FirstSaved<ResearchComponent>(s));
             Ref<Entity> copy = BsonHelper::Clone(*FirstSaved<ResearchPage>(s));
             copy->Id = IdGenerater::Instance()->GenerateId();
             pages->Add(copy);
         }},
        {"a daily forging item with no row", [](Save& s) { FirstSaved<DailyForgingItem>(s)->configId = -1; }},
        {"a daily pass level with no row", [](Save& s) { FirstSaved<DailyForgingBattlePass>(s)->configId = 0; }},
        {"a cask of no kind", [](Save& s) { FirstSaved<CaskCurrencyInEnvironmentInfo>(s)->currencyType = 2; }},
        {"a cask countdown that is not a number",
         [](Save& s) { FirstSaved<CaskCurrencyInEnvironmentInfo>(s)->spawnRestTime = std::nanf(""); }},
        {"an endless clock countdown", [inf](Save& s) {
             SavedComponent<ClockInEnvironmentComponent>(FirstWorld(s))->spawnRestTime = static_cast<float>(inf);
         }},
        {"an automatic forge time that is not a number",
         [](Save& s) { Top<DailyForgingComponent>(s)->actionRestTime = std::nanf(""); }},
        {"a daily forging hammer level with no row",
         [](Save& s) { FirstSaved<ForgingHammerComponent>(s)->level = 0; }},
        {"a daily pass level's points that are not a number",
         [](Save& s) { FirstSaved<DailyForgingBattlePass>(s)->currentExp = std::nanf(""); }},
        {"a tutorial step with no row", [](Save& s) { Top<GuideComponent>(s)->curId = 999999; }},
        {"no world list", [](Save& s) { s.saveEntityHashset.Remove(Ref<Entity>(Top<WorldComponent>(s))); }},
        {"no wallet", [](Save& s) { s.saveEntityHashset.Remove(Ref<Entity>(Top<PlayerInfoComponent>(s))); }},
        {"no daily reset", [](Save& s) { s.saveEntityHashset.Remove(Ref<Entity>(Top<PeriodicResetComponent>(s))); }},
        {"two wallets", [](Save& s) { s.saveEntityHashset.Add(BsonHelper::Clone(*Top<PlayerInfoComponent>(s))); }},
        {"no saved components at all", [](Save& s) { s.saveEntityHashset.Clear(); }},
    };
    std::vector<std::string> damaged;
    for (const auto& c : cases) damaged.push_back(Damaged(c.apply));
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(cases[i].damage);
        LaunchOver(damaged[i], goodBackup_);
        if (HasFatalFailure()) return;
        EXPECT_DOUBLE_EQ(PlayerInfoComponentSystem::Get(game_)->money, 1111);
        std::vector<std::string> kept = Kept();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(folder_.ReadText(kept[0]) == damaged[i]);
        std::vector<std::string> warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("kept the damaged file as " + kept[0]), std::string::npos) << warnings[0];
        EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << warnings[0];
        // The game plays on; its close writes a new main file and leaves the backup generation alone.
        driver_->Step(50);
        TearDown();
        EXPECT_TRUE(folder_.ReadText(kBackup) == goodBackup_);
        EXPECT_TRUE(folder_.ReadText(kept[0]) == damaged[i]);
        SavedStartUpTest::SetUp();
        game_ = nullptr;
        EXPECT_EQ(SavedTypes().size(), 17u);
    }
}

// An endless tavern till, which earlier builds wrote once its payouts went beyond any amount, loads full.
TEST_F(DamagedSaveTest, AnEndlessTavernTillOfAnEarlierBuildLoadsFull) {
    const double inf = std::numeric_limits<double>::infinity();
    LaunchOver(Damaged([inf](Save& s) { FirstSaved<TavernComponent>(s)->money = inf; }), goodBackup_);
    EXPECT_TRUE(Kept().empty());
    EXPECT_DOUBLE_EQ(PlayerInfoComponentSystem::Get(game_)->money, 2222);
    EXPECT_EQ(game_->GetComponent<VillageComponent>()->GetComponent<TavernComponent>()->money,
              std::numeric_limits<double>::max());
}

// A save that lacks the line of the tables the fixed unlock rules name is still one the game starts from:
// the start-up's catch-up of those rules finds no table and opens nothing.
TEST_F(DamagedSaveTest, ASaveWithoutTheRulesLineStillStarts) {
    const std::string main = Damaged([](Save& s) {
        auto* lines = SavedComponent<ProductionLineComponent>(FirstWorld(s));
        EntitySerializeAccess::ChildrenDB(*lines)->Remove(Ref<Entity>(FirstLine(s)));
        lines->latestUnlockChildId = 0;
    });
    LaunchOver(main, goodBackup_);
    EXPECT_EQ(Entry::State(), EntryState::Finished);
    EXPECT_TRUE(Kept().empty());
    EXPECT_NE(game_->GetComponent<TouchComponent>(), nullptr) << "the start-up did not reach its end";
    EXPECT_FALSE(game_->GetComponent<UnlockFeatureComponent>()->isResearchUnlock);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Both files damaged: the start-up stops with one error line naming both and why, and writes nothing, not
// even at the close.
TEST_F(DamagedSaveTest, WhenNeitherFileCanBeUsedTheStartUpStopsAndWritesNothing) {
    const std::string main = Damaged([](Save& s) { TablesOf(s)[0]->level = 0; });
    LaunchOver(main, "not a save", false);
    entry_.Start();
    driver_->RunUntil([] { return Entry::State() != EntryState::Running; }, 600);
    EXPECT_NE(Entry::State(), EntryState::Running);
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    const std::string line = errors[0].substr(0, errors[0].find('\n'));
    for (const char* part : {"Save/SaveFile1.data cannot be read (forging table", "level is 0",
                             "Save/SaveFile1.data.bak cannot be read either", "both are left as they are"}) {
        EXPECT_NE(line.find(part), std::string::npos) << part << " in: " << line;
    }
    driver_->Step(50);
    TearDown();
    EXPECT_TRUE(folder_.ReadText(kSlotOne) == main);
    EXPECT_EQ(folder_.ReadText(kBackup), "not a save");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path() / "Save"), {}), 2);
    SavedStartUpTest::SetUp();
}

// A quit while the start-up still runs, after the save has loaded: nothing is written.
TEST_F(DamagedSaveTest, AQuitDuringTheStartUpWritesNothing) {
    LaunchOver(goodMain_, goodBackup_, false);
    entry_.Start();
    auto loaded = [] {
        auto* scenes = ClientSceneManagerComponent::Instance;
        Scene* game = scenes ? ClientSceneManagerComponentSystem::Get(scenes, 1) : nullptr;
        auto* saves = game ? game->GetComponent<SaveComponent>() : nullptr;
        return saves && saves->saveFiles.ContainsKey(1);
    };
    driver_->RunUntil([&] { return loaded() || Entry::State() != EntryState::Running; }, 600);
    ASSERT_TRUE(loaded());
    ASSERT_EQ(Entry::State(), EntryState::Running);
    TearDown();
    EXPECT_TRUE(folder_.ReadText(kSlotOne) == goodMain_);
    EXPECT_TRUE(folder_.ReadText(kBackup) == goodBackup_);
    SavedStartUpTest::SetUp();
}

}  // namespace
}  // namespace forge
