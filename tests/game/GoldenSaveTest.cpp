// A save written by an earlier build, loaded through the game's start-up by this one. The file stands for
// the saves on players' disks: a class or a saved field renamed, dropped or re-typed fails here, where the
// save tests of this build (which write and read with the same names) would still pass.
//
// The fixture fixtures/golden-save/SaveFile1.data was written on 2026-12-29 by the build of commit bfe8a62
// with tools/make-golden-save.sh: `forge --headless --autoplay --seed 11 --seconds 600 --data-dir <new
// folder>` with TZ=UTC0, slot 1 as the last minute save left it (the run's report: 1104 coins, 10
// diamonds, world 1, lines 1 and 2, tables 1-4 at levels 87, 24, 7 and 2). The values below were read from
// that file. Never re-make it to make this test pass: a failure means that this build cannot read what the
// older one wrote, and the fix belongs in the code (or in an upgrade of old saves), not in the fixture.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "boosts/model/DoubleIncomeComponent.h"
#include "game/model/GameTables.h"
#include "game/save/PeriodicResetComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/SaveComponent.h"
#include "game/save/SaveComponentSystem.h"
#include "live/model/LiveSaveComponents.h"
#include "live/model/UnlockFeatureComponent.h"
#include "runtime/serialize/BsonDocument.h"
#include "shops/model/ResearchComponent.h"
#include "store/StoreTrades.h"
#include "store/model/InGameStoreComponent.h"
#include "tests/common/NewGameFixture.h"

namespace forge {
namespace {

constexpr const char* kSaveFile = "Save/SaveFile1.data";
// PlayerInfoComponent.lastLoginTime of the fixture: when it was written, in Unix seconds.
constexpr int64_t kWrittenAt = 1798503707;

std::vector<uint8_t> GoldenSave() {
    std::ifstream in(std::filesystem::path(FORGE_TEST_SOURCE_DIR) / "tests/game/fixtures/golden-save/SaveFile1.data",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every class a save names ("_t"; the top-level document is the Save) and every element of its documents as
// "Class.field"; a document without "_t" counts under the name of the element that holds it.
std::set<std::string> SavedNames(const std::vector<uint8_t>& bytes) {
    std::set<std::string> names;
    std::function<void(const bson::BsonValue&, const std::string&)> walk = [&](const bson::BsonValue& value,
                                                                               const std::string& owner) {
        if (value.Type() == bson::BsonType::Array) {
            value.ForEach([&](const bson::BsonValue& item) { walk(item, owner); });
            return;
        }
        if (value.Type() != bson::BsonType::Document) return;
        std::string cls = owner;
        value.ForEach([&](const bson::BsonValue& e) {
            if (e.Key() == "_t") cls = e.String();
        });
        names.insert(cls);
        value.ForEach([&](const bson::BsonValue& e) {
            if (e.Key() == "_t") return;
            const std::string field = cls + "." + std::string(e.Key());
            names.insert(field);
            walk(e, field);
        });
    };
    bson::ReadDocument(bytes, [&](const bson::BsonValue& root) { walk(root, "Save"); });
    return names;
}

class GoldenSaveTest : public test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        golden_ = GoldenSave();
        ASSERT_FALSE(golden_.empty()) << "the golden save fixture is missing";
        folder_.WriteText(kSaveFile, std::string(golden_.begin(), golden_.end()));
        // The player comes back a minute after the save was written, on the same day.
        driver_->Clock().Set((kWrittenAt + 60) * 1000);
        StartGame();
    }

    std::vector<uint8_t> golden_;
};

TEST_F(GoldenSaveTest, TheStartUpLoadsEveryValueTheOlderBuildSaved) {
    // The top-level components, in the order the file holds them.
    std::vector<std::string> saved;
    for (const Ref<Entity>& e : SaveComponentSystem::Get(SaveComponentSystem::Of(game_), 1)->saveEntityHashset)
        saved.push_back(e->GetType().shortName);
    EXPECT_EQ(saved, (std::vector<std::string>{
                         "AdComponent", "DoubleIncomeComponent", "TransportSpeedUpComponent", "PlayerInfoComponent",
                         "UnlockFeatureComponent", "WorldComponent", "InGameStoreComponent", "PeriodicResetComponent",
                         "VillageComponent", "BattleUnitSaveComponent", "BattleFieldComponent", "GameStatComponent",
                         "TurntableComponent", "DailyLoginComponent", "DailyForgingComponent", "QuestComponent",
                         "GuideComponent"}));

    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(game_);
    EXPECT_DOUBLE_EQ(wallet->money, 1104);
    EXPECT_DOUBLE_EQ(wallet->diamond, 10);
    EXPECT_DOUBLE_EQ(wallet->hammerCoin, 0);
    EXPECT_EQ(static_cast<int>(wallet->languageType), 2);
    EXPECT_FALSE(wallet->isFirstCanGetMoney);
    EXPECT_TRUE(wallet->isFirstCanUpgradeForgeTable);

    auto* flags = game_->GetComponent<UnlockFeatureComponent>();
    EXPECT_EQ(flags->forgingTableUnlockCount, 4);
    EXPECT_TRUE(flags->isCurrencyDiamondUnlock);
    EXPECT_TRUE(flags->hasGetSaleMoney);
    // Its build had no fixed unlock rules: those whose tables stand past their levels (tables 1 and 2 at 87
    // and 24) open at the start, the rating question of table 3 at level 10 waits for its level.
    const std::pair<const char*, bool> opened[] = {
        {"research", flags->isResearchUnlock},           {"research ad", flags->isResearchAdButtonUnlock},
        {"rare items", flags->isRareItemUnlock},         {"cart speed-up", flags->isTransportSpeedUpUnlock},
        {"double income", flags->isDoubleIncomeUnlock},  {"boost offers", flags->isInterstitialUIUnlock},
        {"interstitials", flags->isInterstitialLoopUnlock}, {"store", flags->isInGameStoreUnlock},
        {"store ad gem", flags->isUIMainStoreAdGemUnlock}, {"ad removal", flags->isNoAdUnlock},
    };
    for (const auto& [feature, open] : opened) EXPECT_TRUE(open) << feature;
    EXPECT_FALSE(flags->isUIRateUnlock);
    // Its tutorial was saved at the first step with line 2 already open, which nothing would end now.
    EXPECT_EQ(game_->GetComponent<GuideComponent>()->curId, 0) << "a player past line 2 is past the tutorial";
    // Saved before the quests had a chain: the component gains the whole chain, none of it claimed.
    auto* quests = game_->GetComponent<QuestComponent>();
    EXPECT_EQ(quests->childDict.size(), GameTables().TbQuest.DataList().size());
    EXPECT_EQ(quests->availableList.size(), quests->childDict.size());
    // Saved hollow, before the seven-day login had days: the component gains the whole chain, at its first
    // day, none of it claimed.
    auto* login = game_->GetComponent<DailyLoginComponent>();
    EXPECT_EQ(login->childDict.size(), GameTables().TbDailyLogin.DataList().size());
    EXPECT_EQ(login->currentDailyLoginReward, DailyLoginComponentSystem::Config().DailyLoginStartId);
    ASSERT_NE(DailyLoginComponentSystem::Current(login), nullptr);
    for (const auto& [id, day] : login->childDict) EXPECT_FALSE(day->hasCollect) << "day " << id;
    EXPECT_EQ(game_->GetComponent<PeriodicResetComponent>()->dailyMidnightTimestamp, 1798588800000);

    ASSERT_NE(worlds_->currentWorld, nullptr);
    EXPECT_EQ(worlds_->currentWorld->configId, 1);
    EXPECT_EQ(worlds_->lastUnlockWorldId, 1);
    const struct {
        int id;
        bool unlocked;
        double saleMoney;
        int progress;
    } worlds[] = {{1, true, 281, 10}, {2, false, 0, 0}, {3, false, 0, 0}};
    for (const auto& w : worlds) {
        World* world = WorldOf(w.id);
        ASSERT_NE(world, nullptr) << "world " << w.id;
        EXPECT_EQ(world->isUnlock, w.unlocked) << "world " << w.id;
        EXPECT_EQ(world->resetTimes, 0) << "world " << w.id;
        EXPECT_DOUBLE_EQ(world->saleMoney, w.saleMoney) << "world " << w.id;
        EXPECT_EQ(world->GetComponent<WorldProgressComponent>()->currentProgress, w.progress) << "world " << w.id;
    }

    // The older build saved each world's research empty: every world now has its whole page, unresearched.
    for (int id : {1, 2, 3}) {
        auto* research = WorldOf(id)->GetComponent<ResearchComponent>();
        ResearchPage* page = research ? ResearchComponentSystem::GetPage(research, ResearchPageType::One) : nullptr;
        ASSERT_NE(page, nullptr) << "world " << id;
        const DocResearchPage& row = ResearchPageSystem::DocData(page);
        EXPECT_EQ(page->researchList.size(), static_cast<size_t>(row.ItemEndId - row.ItemStartId + 1)) << "world " << id;
        EXPECT_EQ(page->researchToUnlockList.size(), 5u) << "world " << id;
        for (const Ref<Research>& item : page->researchList) EXPECT_FALSE(item->isUnlock) << "world " << id;
    }

    auto* lines = WorldOf(1)->GetComponent<ProductionLineComponent>();
    EXPECT_EQ(lines->latestUnlockChildId, 2);
    EXPECT_TRUE(Line(1, 1)->isUnlock);
    EXPECT_TRUE(Line(1, 2)->isUnlock);
    EXPECT_FALSE(Line(1, 3)->isUnlock);
    EXPECT_EQ(Line(1, 1)->GetComponent<ForgingTableComponent>()->latestUnlockChildId, 4);

    // Table id -> saved level; 0: still locked (at level 1).
    const std::pair<int, int> tables[] = {{1, 87}, {2, 24}, {3, 7}, {4, 2}, {5, 0}, {8, 0}, {9, 0}, {13, 0}};
    for (const auto& [id, level] : tables) {
        ForgingTable* table = ForgingTableHelper::Get(game_, id);
        ASSERT_NE(table, nullptr) << "table " << id;
        EXPECT_EQ(table->isUnlock, level > 0) << "table " << id;
        EXPECT_EQ(table->level, level > 0 ? level : 1) << "table " << id;
        EXPECT_EQ(table->medal, 0) << "table " << id;
        EXPECT_EQ(table->itemId, id <= 12 ? id : id - 12) << "table " << id;
    }

    int linesOpen = 0;
    int tablesOpen = 0;
    for (auto& [worldId, world] : worlds_->worlds)
        for (auto& [lineId, line] : world->GetComponent<ProductionLineComponent>()->childWithConfigIdDict) {
            linesOpen += line->isUnlock;
            for (auto& [tableId, table] : line->GetComponent<ForgingTableComponent>()->childWithConfigIdDict)
                tablesOpen += table->isUnlock;
        }
    EXPECT_EQ(linesOpen, 2);
    EXPECT_EQ(tablesOpen, 4);
    // Read, not set aside for its backup (what start-up made up for is written at once).
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path() / "Save"))
        EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos) << entry.path();
}

// Its build saved the two boosts' free claims as 0 before they counted anything, and had no store to buy ads
// off: a player who buys the ad removal the day they come back has the day's five of each.
TEST_F(GoldenSaveTest, ItsBoostsHaveTheDaysFreeClaimsWhenAdsAreBoughtOff) {
    ASSERT_TRUE(
        RemoveAllAdsPermanentlyComponentSystem::Purchase(InGameStoreHelper::RemovePermanently(game_)));
    auto* income = game_->GetComponent<DoubleIncomeComponent>();
    auto* speedUp = game_->GetComponent<TransportSpeedUpComponent>();
    EXPECT_EQ(income->dailyTimes, DoubleIncomeComponent::DailyMaxTimes);
    EXPECT_EQ(speedUp->dailyTimes, TransportSpeedUpComponent::DailyMaxTimes);
    DoubleIncomeComponentSystem::AddRestTimeFromSelfValue(income);
    TransportSpeedUpComponentSystem::AddRestTimeFromSelfValue(speedUp);
    EXPECT_TRUE(DoubleIncomeComponentSystem::HasRestTime(income));
    EXPECT_TRUE(TransportSpeedUpComponentSystem::HasRestTime(speedUp));
    EXPECT_EQ(income->dailyTimes, DoubleIncomeComponent::DailyMaxTimes - 1);
}

TEST_F(GoldenSaveTest, ARewriteKeepsEveryClassAndFieldNameOfTheOlderSave) {
    SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(game_), 1);
    const std::set<std::string> now = SavedNames(eng::Files().Read(kSaveFile));
    const std::set<std::string> before = SavedNames(golden_);
    ASSERT_GT(before.size(), 60u);
    for (const std::string& name : before) EXPECT_TRUE(now.count(name)) << name << " is no longer written";
}

}  // namespace
}  // namespace forge
