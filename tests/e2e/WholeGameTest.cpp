#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/QuitSignals.h"
#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "battle/model/GameStatComponent.h"
#include "config/ConfigComponent.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/ResearchSystem.h"
#include "game/model/WorldComponent.h"
#include "game/save/PlayerInfoComponent.h"
#include "game/save/PlayerInfoEvents.h"
#include "game/ui/UIMain.h"
#include "live/model/UnlockFeatureComponent.h"
#include "platform/services/Services.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/core/Entry.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "shops/model/ResearchComponent.h"
#include "tests/common/LocalNoon.h"
#include "tests/common/TempFolder.h"

namespace forge {
namespace {

using app::HeadlessSession;
using app::RunReport;

// What the research purchases of a played game did, as the wallet and the formulas saw them.
struct ResearchWatch {
    bool on = false;
    double money = -1, moneyBefore = -1, diamond = -1, diamondBefore = -1;
    int64_t purchases = 0;
    std::vector<std::string> faults;
};
ResearchWatch g_research;

FORGE_EVENT(MoneyRefreshEventWholeGameResearchWatch, SceneType::Client, MoneyRefreshEvent) {
    if (auto* wallet = g_research.on ? scene->GetComponent<PlayerInfoComponent>() : nullptr) {
        g_research.moneyBefore = g_research.money;
        g_research.money = wallet->money;
    }
    co_return;
}

FORGE_EVENT(DiamondRefreshEventWholeGameResearchWatch, SceneType::Client, DiamondRefreshEvent) {
    if (auto* wallet = g_research.on ? scene->GetComponent<PlayerInfoComponent>() : nullptr) {
        g_research.diamondBefore = g_research.diamond;
        g_research.diamond = wallet->diamond;
    }
    co_return;
}

// The rate the item names, of the first unlocked table it acts on (or of the world's carts).
double RateOf(Research* item) {
    World* world = ResearchSystem::WorldOf(item);
    const DocResearch& doc = ResearchItemSystem::DocResearch(item);
    auto* n = NumericalCalculationComponent::Instance();
    if (doc.Type == ResearchType::minecar_speed_up) return NumericalCalculationComponentSystem::GetConvoeySpeed(n, world);
    auto* lines = world->GetComponent<ProductionLineComponent>();
    for (auto& [lineId, line] : lines->childWithConfigIdDictIsUnlock) {
        const bool perLine = doc.Type == ResearchType::produline_forging_speed_up ||
                             doc.Type == ResearchType::produline_forging_item_price_up;
        if (perLine && line->configId != doc.Condition) continue;
        for (auto& [tableId, table] : line->GetComponent<ForgingTableComponent>()->childWithConfigIdDictIsUnlock) {
            if (doc.Type == ResearchType::produline_forging_item_price_up) return NumericalCalculationComponentSystem::GetIncome(n, table.get());
            if (doc.Type == ResearchType::rare_item_probability_up) return NumericalCalculationComponentSystem::GetRareItemRate(n, table.get());
            return NumericalCalculationComponentSystem::GetHammerSpeed(n, table.get());
        }
    }
    return -1;  // nothing it acts on is bought yet
}

// Each purchase paid its price once, in its own currency, and moved the rate it names.
FORGE_EVENT(ResearchUnlockEventWholeGameResearchWatch, SceneType::Client, ResearchUnlockEvent) {
    if (!g_research.on || !a.data) co_return;
    Research* item = a.data.get();
    ++g_research.purchases;
    const DocResearch& doc = ResearchItemSystem::DocResearch(item);
    const double cost = ResearchSystem::GetUnlockCost(item);
    const bool paidMoney = doc.CostType == ResearchCostType::Money && g_research.moneyBefore - g_research.money == cost;
    const bool paidDiamonds = g_research.diamondBefore - g_research.diamond == cost ||
                              g_research.diamondBefore - g_research.diamond == ResearchSystem::UnlockGemCost(item);
    if (!paidMoney && !paidDiamonds) g_research.faults.push_back("research " + std::to_string(doc.Id) + " was not paid its price");
    g_research.moneyBefore = g_research.diamondBefore = -1;
    const double with = RateOf(item);
    item->isUnlock = false;
    const double without = RateOf(item);
    item->isUnlock = true;
    const bool truncated = doc.Type == ResearchType::rare_item_probability_up;
    if (with >= 0 && !truncated && !(with > without))
        g_research.faults.push_back("research " + std::to_string(doc.Id) + " left its rate at " + std::to_string(with));
    co_return;
}

// The game as `forge --headless --autoplay --data-dir` plays it: a new game in a folder of the test, played
// by the scripted player for a stretch of game time, then a second launch on the same folder. Both from noon
// today on the device's clock: a daily reset within the played minutes sends the scripted player elsewhere
// (the new day's daily forge, wheels and login), and a game whose midnight fell some five minutes in never
// reached the store.
class WholeGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SetFiles(std::make_shared<eng::FileStore>(folder_.Path()));
        toNoon_ = test::SecondsToLocalNoon();
    }
    void TearDown() override { eng::SetFiles(nullptr); }

    // `atStart`, when given, sets the game up once the start-up has ended, before the scripted player's first
    // look.
    RunReport Play(double seconds, uint64_t seed = 7, const std::function<void(Scene*)>& atStart = {}) {
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.seed = seed;
        options.clockOffsetSeconds = toNoon_;
        app::LogSinkScope quiet(std::make_shared<eng::CapturingLogSink>());
        std::string problem;
        std::unique_ptr<HeadlessSession> session = HeadlessSession::Open(options, problem);
        EXPECT_NE(session, nullptr) << problem;
        if (!session) return {};
        const auto frames = static_cast<int64_t>(seconds * 50);
        EXPECT_TRUE(session->StartUp(frames, problem)) << problem;
        g_research = ResearchWatch{};
        g_research.on = true;
        Scene* scene = ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent::Instance, 1);
        if (atStart) atStart(scene);
        // The balances the run starts from: its first purchase may come before any other change.
        if (auto* wallet = scene ? scene->GetComponent<PlayerInfoComponent>() : nullptr) {
            g_research.money = wallet->money;
            g_research.diamond = wallet->diamond;
        }
        while (session->Driver().FramesRun() < frames) {
            session->Step();
            WatchResearchEntry(scene);
            if (auto* wallet = scene ? scene->GetComponent<PlayerInfoComponent>() : nullptr) {
                musicOffSeen_ = musicOffSeen_ || !wallet->musicOn;
                soundOffSeen_ = soundOffSeen_ || !wallet->soundOn;
                otherLanguageSeen_ = otherLanguageSeen_ || wallet->languageType != LanguageType::English;
            }
        }
        g_research.on = false;
        for (const std::string& fault : g_research.faults) ADD_FAILURE() << fault;
        for (const auto& entry : session->Driver().Log().entries)
            EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
        // The scripted player's visits to the settings leave them as a new player has them.
        Scene* game = ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent::Instance, 1);
        if (auto* player = game ? game->GetComponent<PlayerInfoComponent>() : nullptr) {
            EXPECT_TRUE(player->musicOn && player->soundOn && player->vibrationOn);
            EXPECT_EQ(player->languageType, LanguageType::English);
        } else {
            ADD_FAILURE() << "no player in the game";
        }
        researchUnlocked_ = 0;
        if (auto* worlds = game ? game->GetComponent<WorldComponent>() : nullptr) {
            for (auto& [id, world] : worlds->worlds) {
                auto* research = world->GetComponent<ResearchComponent>();
                ResearchPage* page = research ? ResearchComponentSystem::GetPage(research, ResearchPageType::One) : nullptr;
                if (!page) continue;
                for (const Ref<Research>& item : page->researchList) researchUnlocked_ += item->isUnlock ? 1 : 0;
            }
        }
        return session->Report();
    }

    // The main screen's research button shows exactly while its flag is set, its red dot the count of the
    // current world's affordable offers.
    void WatchResearchEntry(Scene* scene) {
        UIMain* main = scene ? UIMainSystem::Of(scene) : nullptr;
        auto* flags = scene ? scene->GetComponent<UnlockFeatureComponent>() : nullptr;
        UIMainViewComponent* view = main ? main->View() : nullptr;
        World* world = UIMainSystem::CurrentWorld(main);
        if (!view || !flags || !world || !view->E_ResearchButtonButton()) return;
        const bool shown = view->E_ResearchButtonButton()->GetNode().ActiveSelf();
        if (shown != flags->isResearchUnlock && buttonFaults_++ == 0)
            ADD_FAILURE() << "the research button is " << (shown ? "shown" : "hidden");
        if (flags->isResearchUnlock && !researchShownAt_) researchShownAt_ = true;
        const int32_t count = ResearchSystem::GetTotalRedDotCount(world->GetComponent<ResearchComponent>());
        eng::Image* dot = view->E_ResearchRedDotImageImage();
        eng::Text* text = view->E_ResearchRedDotTextText();
        const bool dotShown = dot && dot->GetNode().ActiveSelf();
        if (dotShown != (count > 0) || (count > 0 && text && text->text != std::to_string(count))) {
            if (dotFaults_++ == 0) ADD_FAILURE() << "the research dot shows " << (dotShown && text ? text->text : "nothing") << " for " << count;
        }
        if (dotShown) ++dotFrames_;
    }

    static int64_t Opened(const RunReport& report, const std::string& window) {
        auto it = report.windowsOpened.find(window);
        return it == report.windowsOpened.end() ? 0 : it->second;
    }

    eng::testing::TempFolder folder_;
    int64_t toNoon_ = 0;
    // Research items unlocked in every world at the end of the last Play.
    int64_t researchUnlocked_ = 0;
    bool researchShownAt_ = false;
    // The music and the sound were switched off at some moment of a Play.
    bool musicOffSeen_ = false;
    bool soundOffSeen_ = false;
    // Another language than English was in use at some moment of a Play.
    bool otherLanguageSeen_ = false;
    int64_t buttonFaults_ = 0;
    int64_t dotFaults_ = 0;
    int64_t dotFrames_ = 0;
};

// Seed 8: a ten-minute game in which the scripted player does all of the below (the store, a rare item's
// badge, the rating question); with other seeds one or another comes after the ten minutes.
TEST_F(WholeGameTest, ANewGameIsPlayedThroughTapsAndASecondLaunchGoesOnFromItsSave) {
    const RunReport first = Play(600, 8);
    EXPECT_EQ(first.errorsLogged, 0);
    EXPECT_GT(first.itemsForged, 50);
    EXPECT_GT(first.itemsSold, 50) << "items ride to the racks and customers buy them";
    EXPECT_GE(first.tablesUnlocked, 3) << "the sales paid for tables";
    EXPECT_GT(first.levelSum, first.tablesUnlocked + 20) << "and for levels, through the upgrade panel";
    EXPECT_GE(first.savesWritten, 10) << "the minute save runs";
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "Save" / "SaveFile1.data"));
    EXPECT_GE(first.autoplaySettingsVisits, 1) << "early in the run";
    EXPECT_EQ(Opened(first, "UISetting"), first.autoplaySettingsVisits) << "through the main screen's settings button";
    EXPECT_EQ(Opened(first, "UISwitchLanguage"),
              first.autoplaySettingsVisits + first.autoplayLanguageSwitches)
        << "and from the settings, the language list (again after another language was tried)";
    EXPECT_EQ(first.autoplaySettingsSwitches, 6 * first.autoplaySettingsVisits)
        << "each switch off and on again";
    EXPECT_TRUE(musicOffSeen_ && soundOffSeen_) << "the music and the sound were switched off for a while";
    EXPECT_TRUE(researchShownAt_) << "the research rule fired and the button showed";
    EXPECT_GT(dotFrames_, 0) << "its red dot counted offers";
    EXPECT_GE(first.researchBought, 1) << "the research button showed and its window sold research";
    EXPECT_EQ(g_research.purchases, first.researchBought);
    EXPECT_GE(Opened(first, "UIResearch"), 1) << "through the main screen's research button";
    EXPECT_EQ(researchUnlocked_, first.researchBought) << "each purchase unlocks one item, once";
    const int64_t researchOfFirst = researchUnlocked_;
    EXPECT_GE(first.storeTaps, 2) << "the store button showed and was tapped";
    EXPECT_GE(first.freeDiamondClaims, 1) << "the free diamonds for an ad";
    // Each tap claims the free diamonds while an ad is ready and claims are left today, and buys a pack once
    // they ran out: how far it gets depends on the ads the wheels and the boosts took before.
    EXPECT_GE(first.freeDiamondClaims + first.purchasesAsked, 2) << "the store's taps paid off";
    EXPECT_GE(Opened(first, "UIInGameStore"), 1) << "through the main screen's store button";
    EXPECT_EQ(Opened(first, "UIIAPWait"), first.purchasesAsked) << "each purchase waits in the wait window";
    EXPECT_EQ(first.purchasesGranted, first.purchasesAsked) << "every purchase the store confirmed was granted";
    EXPECT_EQ(first.purchaseUnitsGranted, first.purchasesGranted);
    EXPECT_EQ(first.purchaseRepeatsFinished, 0);
    EXPECT_GE(first.rareItemBadgeTaps, 1) << "a rare item's badge on its cart";
    EXPECT_GE(Opened(first, "UIRareItem"), 1) << "a tap opened the offer";
    // A badge riding on a cart may move from under the finger between its press and its release.
    EXPECT_LE(Opened(first, "UIRareItem"), first.rareItemBadgeTaps) << "only a tap opens it";
    EXPECT_GE(first.rareItemSwitches, 1) << "and a table's free switch was taken";
    EXPECT_GE(first.autoForgeRunsTaken, 1)
        << "the daily forge offered its automatic forge, and a run was taken";
    EXPECT_EQ(Opened(first, "UIAutoForge"), first.autoForgeOffersOpened)
        << "through the daily forge's button";
    EXPECT_EQ(Opened(first, "UIRate"), 1) << "the rating question came once";
    EXPECT_EQ(first.rateDialogsAsked, 1) << "and its yes asked for the platform's rating dialog";

    const RunReport second = Play(60, 6);
    EXPECT_EQ(second.errorsLogged, 0);
    EXPECT_GE(second.tablesUnlocked, first.tablesUnlocked) << "the second launch loaded the first one's save";
    EXPECT_GE(second.linesUnlocked, first.linesUnlocked);
    EXPECT_GE(second.levelSum, first.levelSum);
    EXPECT_GE(researchUnlocked_, researchOfFirst) << "the research bought is in the save";
}

// Time warps bought with spare diamonds leave money for more than the levels in reach: the player still looks
// along the floors for the tables it has yet to buy (their lock signs out of view, or under the upgrade panel
// it keeps buying in), buys every table of the world and resets it within the half hour.
TEST_F(WholeGameTest, APlayerWithMoneyToSpareStillBuysEveryTableAndResetsTheWorld) {
    const RunReport run = Play(1800, 5);
    EXPECT_GE(run.storeTimeWarpsBought, 1) << "the diamonds went on time warps";
    EXPECT_GE(run.worldResets, 1) << run.tablesUnlocked << " tables, level sum " << run.levelSum;
    // The later settings visits try another language and go back to English.
    EXPECT_EQ(run.autoplayLanguageSwitches, run.autoplaySettingsVisits - 1);
    EXPECT_GE(run.autoplayLanguageSwitches, 1);
    EXPECT_TRUE(otherLanguageSeen_) << "was in use for a while, and English again by the end";
    EXPECT_EQ(Opened(run, "UISwitchLanguage"), run.autoplaySettingsVisits + run.autoplayLanguageSwitches);
}

// Diamonds beyond the reserve that the store's goods leave skip a line's countdown instead of its ad, now and
// then: most games of the half hour have no such diamonds when a countdown starts, this one has.
TEST_F(WholeGameTest, DiamondsToSpareSkipALinesCountdownNowAndThen) {
    const RunReport run = Play(1800, 8);
    EXPECT_GE(run.lineDiamondSkips, 1);
    EXPECT_GE(run.worldResets, 1) << "and the world was still reset";
}

// Battle mode as a player reaches it: once the battle gate opens (a table of the first world bought), the
// scripted player taps the main screen's battle button, the map's start, the weapons' equip in the bag and
// the set-out button, until a stage is won and its reward claimed; a second launch loads the won stage.
TEST_F(WholeGameTest, TheBattleIsReachedByTapsAndAWonStageStaysWonInTheSave) {
    const RunReport first = Play(1800, 1);
    EXPECT_EQ(first.errorsLogged, 0);
    EXPECT_GE(first.battleVisits, 1) << "through the main screen's battle button";
    EXPECT_GE(Opened(first, "UIMap"), first.battleVisits);
    EXPECT_GE(Opened(first, "UIBattlefield"), 1) << "through the map's start";
    EXPECT_GE(first.battleWeaponsEquipped, 1) << "from the bag, through the weapon info window";
    EXPECT_GE(first.battleSetOuts, 1) << "soldiers waited in the grid and set out";
    EXPECT_GE(first.battleStagesWon, 1);
    EXPECT_GE(first.battleStageRewardsClaimed, 1) << "the reward window of a won stage was taken";
    EXPECT_EQ(Opened(first, "UIGetProps"), first.battleStageRewardsClaimed);

    const RunReport second = Play(20, 6);
    EXPECT_EQ(second.errorsLogged, 0);
    EXPECT_GE(second.battleStagesWon, first.battleStagesWon) << "the won stages came back with the save";
}

// The double gate as a player reaches it: once enough soldiers have fallen (a long game's worth, set here),
// the stage offers its gate, the scripted player opens it with the free button and then for an ad, and the
// gates stay open in the save.
TEST_F(WholeGameTest, TheDoubleGateIsOpenedByTapsOnceEnoughSoldiersHaveFallen) {
    const RunReport run = Play(1800, 1, [](Scene* scene) {
        auto* stats = scene ? scene->GetComponent<GameStatComponent>() : nullptr;
        ASSERT_TRUE(stats);
        stats->deadPlayerUnitCount =
            ConfigComponent::Instance()->tables->TbBattleFieldConfig.DoubleGateDeadUnitCount();
    });
    EXPECT_EQ(run.errorsLogged, 0);
    EXPECT_GE(run.battleVisits, 1);
    EXPECT_GE(run.battleGateTaps, 1) << "the gate's buttons were tapped";
    EXPECT_GE(run.battleGatesOpen, 1) << "and a gate opened";

    const RunReport second = Play(20, 6);
    EXPECT_EQ(second.battleGatesOpen, run.battleGatesOpen) << "the open gates came back with the save";
}

// Ctrl-C while the game starts: the start-up runs to its end and the quit then writes a whole game, rather
// than a quit of a half-started game that has nothing to save.
TEST_F(WholeGameTest, AQuitSignalDuringTheStartUpWaitsForItsEndAndTheQuitSaves) {
    app::QuitSignals signals;
    std::raise(SIGINT);
    ASSERT_EQ(app::QuitSignals::Received(), SIGINT);
    app::Options options;
    options.headless = true;
    app::LogSinkScope quiet(std::make_shared<eng::CapturingLogSink>());
    std::string problem;
    std::unique_ptr<HeadlessSession> session = HeadlessSession::Open(options, problem);
    ASSERT_NE(session, nullptr) << problem;
    ASSERT_TRUE(session->StartUp(500, problem)) << problem;
    EXPECT_EQ(Entry::State(), EntryState::Finished);
    std::filesystem::remove(folder_.Path() / "Save" / "SaveFile1.data");
    session.reset();
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "Save" / "SaveFile1.data")) << "the quit saved";
}

}  // namespace
}  // namespace forge
