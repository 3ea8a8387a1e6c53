#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "app/play/AutoPlayer.h"
#include "battle/model/BattleFieldComponent.h"
#include "battle/views/BattleMapViews.h"
#include "battle/views/ESMapCastle.h"
#include "boosts/model/DoubleIncomeComponent.h"
#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/WorldComponent.h"
#include "game/save/PlayerInfoComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/PlayerInfoEvents.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIReset.h"
#include "live/model/UnlockFeatureComponent.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/services/Services.h"
#include "platform/services/ads/AdService.h"
#include "runtime/events/AEvent.h"
#include "store/AdInterstitial.h"
#include "store/AdWindows.h"
#include "store/StorePurchases.h"
#include "store/model/AdComponent.h"
#include "store/model/AdNames.h"
#include "store/model/InGameStoreComponent.h"
#include "store/windows/UIInGameStore.h"
#include "tests/common/UiFixture.h"
#include "tests/e2e/GameSessionFixture.h"
#include "ui/l10n/L10NEvent.h"
#include "ui/reward/UIReward.h"
#include "ui/windows/UISwitchLanguage.h"

namespace forge {
namespace {

using app::AutoPlayer;

// The main screen with its sale button and two lock signs (one grey, one green) under a table's unlock
// window, each button counting its taps.
class AutoPlayerTest : public test::UiTest {
protected:
    std::vector<std::filesystem::path> ExtraCatalogs() const override {
        return {test::SourceDir() / "tests" / "e2e" / "fixtures" / "catalog.json"};
    }
    void SetUp() override {
        UiTest::SetUp();
        screen_ = Await(AddressableContainerComponentSystem::InstantiateAsync(ClientAssets(), "Test_AutoplayScreen",
                                                                             UI()->NormalRoot.Get()));
        ASSERT_TRUE(screen_);
        for (const char* path : {"UI_Main/E_SaleButton", "UI_Main/SignGrey/解锁按钮", "UI_Main/SignGreen/解锁按钮",
                                 "UI_ForgeTableUnlock/E_Bg/Image/E_YesButton"}) {
            auto* button = screen_->Find(path)->Get<eng::Button>();
            button->onClick.AddListener([this, path] { ++taps_[path]; });
        }
    }
    eng::Node* Node(const std::string& path) { return screen_->Find(path); }

    eng::Ref<eng::Node> screen_;
    std::map<std::string, int> taps_;
};

TEST_F(AutoPlayerTest, TapsWhatAGreedyNewPlayerWouldTapFirst) {
    AutoPlayer player(*driver_);
    // The unlock window covers the main screen: its confirm comes first.
    EXPECT_NE(player.Act().find("UI_ForgeTableUnlock/E_Bg/Image/E_YesButton"), std::string::npos);
    EXPECT_EQ(taps_["UI_ForgeTableUnlock/E_Bg/Image/E_YesButton"], 1);

    Node("UI_ForgeTableUnlock")->SetActive(false);
    EXPECT_NE(player.Act().find("UI_Main/E_SaleButton"), std::string::npos);
    EXPECT_EQ(taps_["UI_Main/E_SaleButton"], 1);

    // While the sales gather again, only what shows the affordable face is bought.
    EXPECT_NE(player.Act().find("SignGreen"), std::string::npos);
    EXPECT_EQ(taps_["UI_Main/SignGreen/解锁按钮"], 1);
    EXPECT_EQ(taps_["UI_Main/SignGrey/解锁按钮"], 0);
    EXPECT_EQ(taps_["UI_Main/E_SaleButton"], 1);
    // A few seconds later the sales are collected again.
    Step(250);
    EXPECT_NE(player.Act().find("UI_Main/E_SaleButton"), std::string::npos);
    EXPECT_EQ(taps_["UI_Main/E_SaleButton"], 2);
    EXPECT_EQ(player.Taps(), 4);
}

TEST_F(AutoPlayerTest, LeavesAloneWhatAFingerCannotTap) {
    AutoPlayer player(*driver_);
    screen_->Find("UI_ForgeTableUnlock/E_Bg/Image/E_YesButton")->Get<eng::Button>()->interactable = false;
    // The window's background still covers the main screen's buttons.
    EXPECT_EQ(player.Act(), "");
    Node("UI_ForgeTableUnlock")->SetActive(false);
    screen_->Find("UI_Main/SignGreen/解锁按钮")->Get<eng::Button>()->interactable = false;
    Node("UI_Main/E_SaleButton")->SetActive(false);
    EXPECT_EQ(player.Act(), "");
    EXPECT_EQ(player.Taps(), 0);
    EXPECT_TRUE(taps_.empty());
}

// The player looks through the live buttons: a window destroyed and freed is gone from its look.
TEST_F(AutoPlayerTest, ForgetsButtonsThatAreFreed) {
    AutoPlayer player(*driver_);
    driver_->GetWorld().Destroy(Node("UI_ForgeTableUnlock"));
    Step(1);
    EXPECT_NE(player.Act().find("UI_Main/E_SaleButton"), std::string::npos);
    EXPECT_EQ(taps_["UI_ForgeTableUnlock/E_Bg/Image/E_YesButton"], 0);
}

// A window built after a look is in the next look (the player keeps its buttons listed by name).
TEST_F(AutoPlayerTest, SeesButtonsThatWokeAfterALook) {
    Node("UI_ForgeTableUnlock")->SetActive(false);
    AutoPlayer player(*driver_);
    EXPECT_NE(player.Act().find("UI_Main/E_SaleButton"), std::string::npos);
    eng::Ref<eng::Node> again = Await(AddressableContainerComponentSystem::InstantiateAsync(
        ClientAssets(), "Test_AutoplayScreen", UI()->NormalRoot.Get()));
    ASSERT_TRUE(again);
    int confirmed = 0;
    again->Find("UI_ForgeTableUnlock/E_Bg/Image/E_YesButton")->Get<eng::Button>()->onClick.AddListener([&] { ++confirmed; });
    EXPECT_NE(player.Act().find("UI_ForgeTableUnlock/E_Bg/Image/E_YesButton"), std::string::npos);
    EXPECT_EQ(confirmed, 1);
}

// The tables of a line carry lock signs of one path: the green one is found among the grey ones.
TEST_F(AutoPlayerTest, TellsApartButtonsOfOnePath) {
    Node("UI_ForgeTableUnlock")->SetActive(false);
    Node("UI_Main/E_SaleButton")->SetActive(false);
    Node("UI_Main/SignGrey")->SetName("Sign");
    Node("UI_Main/SignGreen")->SetName("Sign");
    AutoPlayer player(*driver_);
    EXPECT_NE(player.Act(), "");
    EXPECT_EQ(taps_["UI_Main/SignGreen/解锁按钮"], 1);
    EXPECT_EQ(taps_["UI_Main/SignGrey/解锁按钮"], 0);
}

// Prices are read off the buttons as they are written, markup and all.
TEST(AutoPlayerPrices, ReadsTheAmountsWrittenOnButtons) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"108", 108.0},
        {"<sprite name=\"T_按钮_金币\">26.5", 26.5},
        {" 3 ", 3.0},
        {"", std::nullopt},
        {"MAX", std::nullopt},
        {"1.2.3", std::nullopt},
        {"<b>", std::nullopt},
    };
    for (const auto& [text, amount] : cases) EXPECT_EQ(AutoPlayer::ReadAmount(text), amount) << text;
}

TEST_F(AutoPlayerTest, ActsOncePerPeriod) {
    AutoPlayer player(*driver_, 5);
    for (int i = 0; i < 12; ++i) player.AfterFrame();
    EXPECT_EQ(player.Taps(), 2);
}

// The research window: opened while the button's red dot shows, the green offer bought, then closed by its
// backdrop; a window shown over it gets its turn.
class AutoPlayerResearchTest : public AutoPlayerTest {
protected:
    void SetUp() override {
        AutoPlayerTest::SetUp();
        screen_->SetActive(false);
        research_ = Await(AddressableContainerComponentSystem::InstantiateAsync(ClientAssets(), "Test_AutoplayResearch",
                                                                               UI()->NormalRoot.Get()));
        ASSERT_TRUE(research_);
        for (const char* path : {"UI_Main/E_ResearchButton", "UI_Research/E_Bg/Green/E_UpgradeButton",
                                 "UI_Research/E_Bg/Grey/E_UpgradeButton", "UI_ForgeTableUnlock/E_Bg/E_YesButton"}) {
            research_->Find(path)->Get<eng::Button>()->onClick.AddListener([this, path] { ++taps_[path]; });
        }
        // The game's button opens the window, its backdrop closes it.
        research_->Find("UI_Main/E_ResearchButton")->Get<eng::Button>()->onClick.AddListener([this] { Window()->SetActive(true); });
        research_->Find("UI_Research/E_Mask")->Get<eng::Button>()->onClick.AddListener([this] { Window()->SetActive(false); });
    }
    eng::Node* Window() { return research_->Find("UI_Research"); }

    eng::Ref<eng::Node> research_;
};

TEST_F(AutoPlayerResearchTest, OpensTheWindowWhileTheDotShowsBuysTheGreenOfferAndClosesIt) {
    AutoPlayer player(*driver_);
    research_->Find("UI_Main/E_ResearchButton/E_ResearchRedDotImage")->SetActive(false);
    EXPECT_FALSE(player.ResearchTurn()) << "no dot, nothing to buy";
    research_->Find("UI_Main/E_ResearchButton/E_ResearchRedDotImage")->SetActive(true);
    ASSERT_TRUE(player.ResearchTurn());
    Step(2);
    EXPECT_TRUE(Window()->ActiveInHierarchy());
    ASSERT_TRUE(player.ResearchTurn());
    EXPECT_EQ(taps_["UI_Research/E_Bg/Green/E_UpgradeButton"], 1);
    EXPECT_EQ(taps_["UI_Research/E_Bg/Grey/E_UpgradeButton"], 0);
    EXPECT_EQ(player.ResearchBought(), 1);

    research_->Find("UI_Research/E_Bg/Green")->SetActive(false);
    for (int i = 0; i < 10 && Window()->ActiveInHierarchy(); ++i) {
        EXPECT_TRUE(player.ResearchTurn());
        Step(2);
    }
    EXPECT_FALSE(Window()->ActiveInHierarchy()) << "nothing green left: closed by its backdrop";
}

TEST_F(AutoPlayerResearchTest, AWindowOverTheResearchWindowGetsItsTurn) {
    AutoPlayer player(*driver_);
    research_->Find("UI_Main/E_ResearchButton/E_ResearchRedDotImage")->SetActive(false);
    Window()->SetActive(true);
    research_->Find("UI_Research/E_Bg/Green")->SetActive(false);
    research_->Find("UI_ForgeTableUnlock")->SetActive(true);
    for (int i = 0; i < 400 && taps_["UI_ForgeTableUnlock/E_Bg/E_YesButton"] == 0; ++i) {
        player.AfterFrame();
        Step(1);
    }
    EXPECT_EQ(taps_["UI_ForgeTableUnlock/E_Bg/E_YesButton"], 1) << "the research window does not hold every turn";
}

// Casks float about the world, some out of sight, some under the interface: neither hides one in sight after
// it. One under a window is not tapped through it: a player does not see it there, and the tap would press
// what lies over it.
TEST_F(AutoPlayerTest, TapsAPickupInSightWhereAnotherIsOutOfSight) {
    eng::Node* camera = eng::Node::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->SetPosition({0, 0, -10});
    auto* lens = camera->Add<eng::Camera>();
    lens->orthographicSize = 10.0f;
    eng::Node* world = eng::Node::Create("World");
    eng::Node* far = eng::Node::Create("cask far", world);
    far->SetTag("桶钱");
    far->SetPosition({500, 0, 0});
    Step();
    const char* yes = "UI_ForgeTableUnlock/E_Bg/Image/E_YesButton";
    const std::optional<eng::Vec2> onYes = driver_->ClickPoint(*Node(yes));
    ASSERT_TRUE(onYes);
    eng::Node* under = eng::Node::Create("cask under the window's button", world);
    under->SetTag("桶钱");
    const eng::Vec3 at = lens->ScreenToWorldPoint({onYes->x, onYes->y, 10});
    under->SetPosition({at.x, at.y, 0});
    eng::Node* near = eng::Node::Create("cask near", world);
    near->SetTag("桶钱");
    Step();
    EXPECT_FALSE(AutoPlayer(*driver_).PickupTurn()) << "the test screen's window lies over the two in sight";
    EXPECT_EQ(taps_[yes], 0) << "tapped through the window";
    screen_->SetActive(false);
    Step();
    AutoPlayer player(*driver_);
    EXPECT_TRUE(player.PickupTurn());
    under->SetActive(false);
    near->SetActive(false);
    AutoPlayer other(*driver_);
    EXPECT_FALSE(other.PickupTurn()) << "only the one out of sight is left";
}

// At a table's top level its upgrade panel offers the medal reset instead of a level: the scripted player
// takes it there (the first one is free), or a long run would stop at the top levels of every table.
class AutoPlayerInGameTest : public test::GameSessionTest {};

TEST_F(AutoPlayerInGameTest, TakesTheMedalResetATableAtItsTopLevelOffers) {
    OpenGame(5, true);
    if (HasFatalFailure()) return;
    FinishTutorial();
    ForgingTable* table = ForgingTableHelper::Get(game_, 1);
    ASSERT_TRUE(table && table->isUnlock);
    table->level = ForgingTableSystem::DocData(table).MaxLevel;
    EXPECT_TRUE(PlayUntil([&] { return table->medal == 1; }, 120)) << "level " << table->level;
    EXPECT_EQ(table->level, 1);
}

// The language list shows its first rows only; the last ones (Russian, Thai, Turkish, Vietnamese) lie below
// its fold. A player of such a language gets its row into reach to tap it, so each settings visit ends with
// the list closed, the game in that language and the play going on.
TEST_F(AutoPlayerInGameTest, ReachesTheLanguageInUseBelowTheFoldOfTheList) {
    OpenGame(5, true);
    if (HasFatalFailure()) return;
    auto* player = game_->GetComponent<PlayerInfoComponent>();
    player->languageType = LanguageType::Vietnamese;
    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, LanguageType::Vietnamese);
    const auto visits = [&] { return session_->Report().autoplaySettingsVisits; };
    ASSERT_TRUE(PlayUntil([&] { return Driver().FramesRun() % 50 == 0 && visits() >= 1; }, 120));
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UISwitchLanguage>(Ui()));
    const int64_t tapsAfterFirst = session_->Report().autoplayTaps;
    // The second visit switches to another language and back.
    ASSERT_TRUE(PlayUntil([&] { return Driver().FramesRun() % 50 == 0 && visits() >= 2; }, 700));
    const app::RunReport report = session_->Report();
    EXPECT_EQ(report.autoplayLanguageSwitches, 1);
    EXPECT_EQ(player->languageType, LanguageType::Vietnamese);
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UISwitchLanguage>(Ui()));
    EXPECT_GT(report.autoplayTaps, tapsAfterFirst + 100) << "the play went on between the visits";
}

// A table at its top level whose free first reset is used, with ads bought off: the reset is paid with
// diamonds only while they leave the reserve, else its window is put away (and the reset left for a while).
TEST_F(AutoPlayerInGameTest, PaysAMedalResetWithDiamondsOnlyWhenTheyAreToSpare) {
    OpenGame(5, true);
    if (HasFatalFailure()) return;
    FinishTutorial();
    AdComponentSystem::RemoveAllAds(game_->GetComponent<AdComponent>());
    ForgingTable* table = ForgingTableHelper::Get(game_, 1);
    ASSERT_TRUE(table && table->isUnlock);
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(game_);
    table->isFirstReset = false;
    table->level = ForgingTableSystem::DocData(table).MaxLevel;
    const int32_t cost = ForgingTableSystem::GetResetCost(table);
    const double reserve = AutoPlayer::kStoreDiamondReserve;
    const auto shown = [&] { return UIComponentSystem::IsWindowInVisible<UIReset>(Ui()); };
    struct Case {
        double diamonds;
        bool pays;
    };
    const Case cases[] = {{cost + reserve - 1, false}, {cost + reserve, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diamonds);
        ASSERT_TRUE(PlayUntil(shown, 120)) << "the player opens the reset window";
        PlayerInfoComponentSystem::AddDiamond(wallet, c.diamonds - wallet->diamond);
        ASSERT_TRUE(PlayUntil([&] { return !shown(); }, 10)) << "and puts it away";
        EXPECT_EQ(table->medal, c.pays ? 1 : 0);
        EXPECT_EQ(wallet->diamond, c.pays ? reserve : c.diamonds);
        EXPECT_EQ(session_->Report().medalDiamondResets, c.pays ? 1 : 0);
    }
}

// A line's countdown: skipped by its ad, or with diamonds when they leave the reserve (the second line costs
// 10 diamonds to skip, the third 30).
TEST_F(AutoPlayerInGameTest, SkipsALinesCountdownWithDiamondsOnlyWhenTheyAreToSpare) {
    OpenGame(5, true);
    if (HasFatalFailure()) return;
    FinishTutorial();
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(game_);
    wallet->money = 1e15;
    auto* lines =
        game_->GetComponent<WorldComponent>()->currentWorld->GetComponent<ProductionLineComponent>();
    struct Case {
        int32_t line;
        double diamonds;
        bool byDiamonds;
    };
    const Case cases[] = {{2, 109, false}, {3, 130, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        ProductionLine* line = ProductionLineComponentSystem::GetChildFromDict(lines, c.line);
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(PlayUntil([&] { return line->unlockCostTime > 0 || line->isUnlock; }, 300))
            << "the player buys the line";
        ASSERT_FALSE(line->isUnlock) << "and its countdown runs";
        PlayerInfoComponentSystem::AddDiamond(wallet, c.diamonds - wallet->diamond);
        const auto lineAds = [] {
            const auto& calls = dynamic_cast<eng::SimulatedAdNetwork&>(eng::Ads()).Calls();
            return std::count(calls.begin(), calls.end(),
                              std::string("reward ") + AdType::Skip_unlocking_ad_rewards_for_production_line);
        };
        const int64_t skips = session_->Report().lineDiamondSkips;
        const auto ads = lineAds();
        ASSERT_TRUE(PlayUntil([&] { return line->isUnlock; }, 60)) << "the countdown never ends";
        EXPECT_EQ(session_->Report().lineDiamondSkips - skips, c.byDiamonds ? 1 : 0);
        EXPECT_EQ(lineAds() - ads, c.byDiamonds ? 0 : 1);
        EXPECT_EQ(wallet->diamond, c.byDiamonds ? c.diamonds - 30 : c.diamonds);
    }
}

// The cart speed-up opens before double income: its claim counts and the player lets it run, with the double
// income button not yet shown.
TEST_F(AutoPlayerInGameTest, ClaimsTheSpeedUpOnceWhileDoubleIncomeIsStillLocked) {
    OpenGame(7, true);
    if (HasFatalFailure()) return;
    FinishTutorial();
    auto* flags = game_->GetComponent<UnlockFeatureComponent>();
    auto* speedUp = game_->GetComponent<TransportSpeedUpComponent>();
    ASSERT_TRUE(flags && speedUp);
    ASSERT_FALSE(flags->isDoubleIncomeUnlock);
    flags->isTransportSpeedUpUnlock = true;
    UIMainSystem::RefreshSpeedUp(UIComponentSystem::GetWindow<UIMain>(Ui()));
    ASSERT_TRUE(PlayUntil([&] { return speedUp->restTime > 0; }, 300)) << "the speed-up is never claimed";
    EXPECT_TRUE(PlayUntil([&] { return session_->Report().boostClaims == 1; }, 10))
        << "the claim is not counted";
    // The button is back 15 s after the claim; the boost still runs, so the player leaves it.
    float last = speedUp->restTime;
    int claims = 0;
    PlayUntil(
        [&] {
            if (speedUp->restTime > last) ++claims;
            last = speedUp->restTime;
            return false;
        },
        120);
    EXPECT_EQ(claims, 0) << "claimed again while it ran";
}

// The wallet's changes while a test watches them: each change of the diamonds with the income per second at
// that moment, each change of the money.
struct StoreGoodsWalletChange {
    bool diamonds = false;
    double by = 0;
    double incomePerSecond = 0;
};
struct StoreGoodsWatch {
    bool on = false;
    double money = 0, diamond = 0;
    std::vector<StoreGoodsWalletChange> changes;
};
StoreGoodsWatch g_storeGoods;

FORGE_EVENT(MoneyRefreshEventStoreGoodsWatch, SceneType::Client, MoneyRefreshEvent) {
    if (auto* wallet = g_storeGoods.on ? scene->GetComponent<PlayerInfoComponent>() : nullptr) {
        g_storeGoods.changes.push_back({false, wallet->money - g_storeGoods.money, 0});
        g_storeGoods.money = wallet->money;
    }
    co_return;
}

FORGE_EVENT(DiamondRefreshEventStoreGoodsWatch, SceneType::Client, DiamondRefreshEvent) {
    if (auto* wallet = g_storeGoods.on ? scene->GetComponent<PlayerInfoComponent>() : nullptr) {
        auto* numbers = NumericalCalculationComponent::Instance();
        g_storeGoods.changes.push_back(
            {true, wallet->diamond - g_storeGoods.diamond,
             numbers ? NumericalCalculationComponentSystem::GetTotalIncomeInSecond(numbers) : 0});
        g_storeGoods.diamond = wallet->diamond;
    }
    co_return;
}

// With diamonds to spare the player buys in the store, through its rows, a profit boost while none runs and
// then a time warp (which the boost doubles); each pays what its row says, and the diamonds kept in hand
// never fall below the reserve.
TEST_F(AutoPlayerInGameTest, BuysAProfitBoostThenATimeWarpWithTheDiamondsItCanSpare) {
    OpenGame(7, true);
    if (HasFatalFailure()) return;
    FinishTutorial();
    auto* flags = game_->GetComponent<UnlockFeatureComponent>();
    auto* wallet = game_->GetComponent<PlayerInfoComponent>();
    auto* boost = InGameStoreHelper::FamilyOf<ProfitBoostComponent>(game_);
    auto* numbers = NumericalCalculationComponent::Instance();
    ASSERT_TRUE(flags && wallet && boost && numbers);
    ASSERT_EQ(boost->actionRestTime, 0);
    flags->isInGameStoreUnlock = true;
    UIMainSystem::RefreshStore(UIComponentSystem::GetWindow<UIMain>(Ui()));
    wallet->diamond = 250;
    g_storeGoods = {true, wallet->money, wallet->diamond, {}};
    const StorePurchases::Counters& sold = StorePurchases::RunCounters();
    // The time warp whose price a payment of `by` diamonds was.
    const auto warpPaid = [](double by) -> const store::DocTimeWrap* {
        for (const store::DocTimeWrap& row : GameTables().TbTimeWrap.DataList())
            if (-by == row.Price) return &row;
        return nullptr;
    };
    int64_t warps = 0;
    int64_t boosts = 0;
    double boostedPerSecond = 0;
    std::vector<std::string> faults;
    const int64_t last = Driver().FramesRun() + 300 * 50;
    while ((boosts == 0 || warps == 0) && Driver().FramesRun() < last) {
        const size_t seen = g_storeGoods.changes.size();
        const double perSecond = NumericalCalculationComponentSystem::GetTotalIncomeInSecond(numbers);
        session_->Step();
        // The payment is the step's last change of the diamonds; a warp's money comes right after it.
        size_t paid = g_storeGoods.changes.size();
        for (size_t i = seen; i < g_storeGoods.changes.size(); ++i)
            if (g_storeGoods.changes[i].diamonds) paid = i;
        const StoreGoodsWalletChange* pay =
            paid < g_storeGoods.changes.size() ? &g_storeGoods.changes[paid] : nullptr;
        const bool bought = sold.profitBoostsBought > boosts || sold.timeWarpsBought > warps;
        if (bought && wallet->diamond < app::AutoPlayer::kStoreDiamondReserve)
            faults.push_back("diamonds spent below the reserve: " + std::to_string(wallet->diamond));
        if (sold.profitBoostsBought > boosts) {
            ++boosts;
            const store::DocProfitBoost& row = GameTables().TbProfitBoost.Get(1);
            if (!pay || pay->by != -row.Price)
                faults.push_back("the boost was not paid the first row's price");
            if (boost->actionRestTime != int64_t{row.RewardValue} * 1000 ||
                !ProfitBoostComponentSystem::HasAction(boost))
                faults.push_back("the boost runs for " + std::to_string(boost->actionRestTime) + " ms");
            boostedPerSecond = NumericalCalculationComponentSystem::GetTotalIncomeInSecond(numbers);
            if (boostedPerSecond != 2 * perSecond) faults.push_back("the boost did not double the income");
        }
        if (sold.timeWarpsBought > warps) {
            ++warps;
            const store::DocTimeWrap* row = pay ? warpPaid(pay->by) : nullptr;
            if (!row || paid + 1 >= g_storeGoods.changes.size() || g_storeGoods.changes[paid + 1].diamonds) {
                faults.push_back("the warp was not paid a row's price, or paid no money");
                continue;
            }
            EXPECT_EQ(row->Id, 1) << "the first time warp";
            EXPECT_EQ(g_storeGoods.changes[paid + 1].by,
                      std::nearbyint(pay->incomePerSecond * row->RewardValue))
                << "the money of its seconds of income";
            if (ProfitBoostComponentSystem::HasAction(boost)) {
                EXPECT_EQ(pay->incomePerSecond, boostedPerSecond) << "at the boosted rate";
            }
        }
    }
    g_storeGoods.on = false;
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    EXPECT_EQ(boosts, 1) << "one boost, which still runs";
    EXPECT_GE(warps, 1);
    const app::RunReport report = session_->Report();
    EXPECT_EQ(report.storeProfitBoostsBought, boosts);
    EXPECT_EQ(report.storeTimeWarpsBought, warps);
    EXPECT_EQ(report.storeProfitBoostTaps, boosts) << "every tap paid";
    EXPECT_EQ(report.storeTimeWarpTaps, warps);
    EXPECT_GE(report.storeGoodsListDrags, 1) << "the rows lie below the store's first view";
    // The reward window is confirmed and the store closed, as after the other purchases.
    EXPECT_TRUE(PlayUntil([&] { return !UIComponentSystem::IsWindowInVisible<UIInGameStore>(Ui()); }, 60));
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UIReward>(Ui()));
}

// The store opened to the player, with the scripted ads of the session's network counted: the toasts that no
// ad is ready, and the store's ad offers asked of the network (its free diamonds, its prop box).
class AutoPlayerStoreAdsTest : public test::GameSessionTest {
protected:
    void OpenStoreGame() {
        OpenGame(7, true);
        if (HasFatalFailure()) return;
        FinishTutorial();
        // The network loads its first ad once it is first asked, as an earlier ad of a game would have.
        Network().IsRewardReady();
        ASSERT_TRUE(PlayUntil([&] { return Network().IsRewardReady(); }, 5));
        auto* flags = game_->GetComponent<UnlockFeatureComponent>();
        ASSERT_NE(flags, nullptr);
        flags->isInGameStoreUnlock = true;
        UIMainSystem::RefreshStore(UIComponentSystem::GetWindow<UIMain>(Ui()));
    }
    eng::SimulatedAdNetwork& Network() { return dynamic_cast<eng::SimulatedAdNetwork&>(eng::Ads()); }
    int64_t StoreAdsAsked() {
        const auto& calls = Network().Calls();
        return std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call == std::string("reward ") + AdType::DiamondTradeAdItemReward ||
                   call == std::string("reward ") + AdType::StorePropBoxReward;
        });
    }
    bool StoreShown() { return UIComponentSystem::IsWindowInVisible<UIInGameStore>(Ui()); }
    // Plays until `done` or `seconds`, counting the toasts that showed meanwhile.
    template <class F>
    bool PlayCountingToasts(F done, double seconds) {
        return PlayUntil(
            [&] {
                const bool shown = UIComponentSystem::IsWindowInVisible<UIAdNotReady>(Ui());
                if (shown && !toastShown_) ++toasts_;
                toastShown_ = shown;
                return done();
            },
            seconds);
    }
    int toasts_ = 0;
    bool toastShown_ = false;
};

// The network loads the next ad a moment after one closes: the store's free diamonds, taken one ad after
// another, wait for it instead of meeting the toast (and a long wait for a reward that never comes).
TEST_F(AutoPlayerStoreAdsTest, TakesTheFreeDiamondsOneAdAfterAnotherWithoutMeetingTheToast) {
    OpenStoreGame();
    if (HasFatalFailure()) return;
    const StorePurchases::Counters& store = StorePurchases::RunCounters();
    const int64_t claims = store.freeDiamondClaims;
    // Three claims of the day's five, each a 30 s ad.
    EXPECT_TRUE(PlayCountingToasts([&] { return store.freeDiamondClaims - claims >= 3; }, 120))
        << store.freeDiamondClaims - claims << " claims";
    EXPECT_EQ(toasts_, 0);
    EXPECT_EQ(StoreAdsAsked(), 3);
}

// A store ad that does not come is given up, and the visit's other ad offers are left alone: the store is
// bought from and put away, not after the long patience a purchase gets. For want of a loaded ad the toast
// says so at once; an ad that fails to show is given up after a few looks.
struct LostStoreAd {
    eng::AdOutcome outcome;
    double storePutAwayWithin;
};
class AutoPlayerLostStoreAdTest : public AutoPlayerStoreAdsTest,
                                  public ::testing::WithParamInterface<LostStoreAd> {};

TEST_P(AutoPlayerLostStoreAdTest, IsGivenUpForTheRestOfTheVisit) {
    OpenStoreGame();
    if (HasFatalFailure()) return;
    Network().ScriptRewarded(std::vector<eng::AdScript>(4, {GetParam().outcome}));
    ASSERT_TRUE(PlayCountingToasts([&] { return StoreShown(); }, 10)) << "the store is opened";
    const int64_t asked = StoreAdsAsked();
    EXPECT_TRUE(PlayCountingToasts([&] { return !StoreShown(); }, GetParam().storePutAwayWithin))
        << "and put away";
    // Each ad offer tapped either meets the toast or asks the network.
    EXPECT_EQ(toasts_ + StoreAdsAsked() - asked, 1);
}

INSTANTIATE_TEST_SUITE_P(NotReadyOrFailing, AutoPlayerLostStoreAdTest,
                         ::testing::Values(LostStoreAd{eng::AdOutcome::NotReady, 5},
                                           LostStoreAd{eng::AdOutcome::FailToShow, 15}),
                         [](const ::testing::TestParamInfo<LostStoreAd>& info) {
                             return info.param.outcome == eng::AdOutcome::NotReady ? "NotReady"
                                                                                   : "FailsToShow";
                         });

// A tap meant for the world (a cask's) that lands on the battle button over it opens the battle map outside a
// visit: the player finds the map up and goes back to the forge, rather than waiting for the main screen for
// the rest of the game.
TEST_F(AutoPlayerInGameTest, GoesBackFromABattleMapItDidNotOpen) {
    OpenGame(5, true);
    if (HasFatalFailure()) return;
    FinishTutorial();
    auto* field = game_->GetComponent<BattleFieldComponent>();
    ASSERT_TRUE(field);
    field->GetComponent<FeatureComponent>()->unlock = true;
    field->isOpenGuideComplete = true;
    UIMainSystem::RefreshBattleField(UIComponentSystem::GetWindow<UIMain>(Ui()));
    eng::Node* button =
        Driver().GetWorld().Find("Global/UIRoot/NormalRoot/UI_Main/Panel/E_BottomGroup/E_BattlefieldButton");
    ASSERT_TRUE(button);
    const auto onMap = [&] { return UIComponentSystem::IsWindowInVisible<UIMap>(Ui()); };
    const auto onMain = [&] { return button->ActiveInHierarchy() && !onMap(); };
    // The player's own first visit, and back on the main screen for a while: its next visit is minutes away.
    ASSERT_TRUE(PlayUntil(onMap, 60));
    int quiet = 0;
    ASSERT_TRUE(PlayUntil([&] { return (quiet = onMain() ? quiet + 1 : 0) > 250; }, 120));
    ASSERT_EQ(session_->Report().battleVisits, 1);
    // The stray tap, whatever lies over the button meanwhile.
    button->Get<eng::Button>()->onClick.Invoke();
    ASSERT_TRUE(PlayUntil(onMap, 5));
    EXPECT_TRUE(PlayUntil(onMain, 20)) << "back on the main screen";
    EXPECT_EQ(session_->Report().battleVisits, 1) << "with no visit counted";
}

}  // namespace
}  // namespace forge
