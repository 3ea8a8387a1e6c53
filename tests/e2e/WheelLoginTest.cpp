// The daily login and the wheels in a whole game: the day's spins through the wheel window until it closes
// by itself, a window left open at midnight or as ads go off and on, a spin cut short by a killed process
// paid once at the next starts, spins whose save the disk refuses, the seven-day window's cells, and the
// scripted player claiming the login and spinning on two days.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "game/model/FeatureComponent.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/WorldComponent.h"
#include "game/save/PlayerInfoComponent.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/ui/UIMain.h"
#include "live/UILogin7Day.h"
#include "live/UILuckyTurntable.h"
#include "live/UIRedoubleTurntable.h"
#include "live/model/LoginComponent.h"
#include "live/model/WheelComponent.h"
#include "platform/services/Services.h"
#include "platform/services/ads/AdService.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Scene.h"
#include "store/AdInterstitial.h"
#include "store/model/AdComponent.h"
#include "tests/common/FaultyFileSystem.h"
#include "tests/common/ScreenRect.h"
#include "tests/common/TempFolder.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

constexpr int64_t kWheelDayMs = 24 * 3600000LL;
// 2026-01-01 12:00 UTC: the days the tests play through open at midnight, far from the start.
constexpr int64_t kWheelClockStartUtcMs = 1767268800000;

// One game in a data folder of its own, started and ready for taps.
class WheelGame {
public:
    WheelGame(const std::filesystem::path& folder, bool autoplay) {
        eng::SetFiles(std::make_shared<eng::FileStore>(folder));
        app::Options options;
        options.headless = true;
        options.seed = 9;
        options.autoplay = autoplay;
        std::string problem;
        session_ = app::HeadlessSession::Open(options, problem);
        EXPECT_NE(session_, nullptr) << problem;
        if (!session_) return;
        // The session starts its clock at the launch's real time: pin it before the game reads it.
        Driver().Clock().Set(kWheelClockStartUtcMs);
        EXPECT_TRUE(session_->StartUp(50 * 60, problem)) << problem;
        game_ = ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent::Instance, 1);
        if (auto* window = UIComponentSystem::GetWindow<UIForgeTableUnlock>(Ui());
            window && UIComponentSystem::IsWindowInVisible<UIForgeTableUnlock>(Ui()))
            Driver().Click(window->View()->E_YesButtonButton()->GetNode());
    }
    ~WheelGame() {
        session_.reset();
        eng::SetFiles(nullptr);
    }
    bool Ready() const { return session_ && game_; }

    // Both features open, as the tables' levels would open them; with `free`, ads bought off.
    void OpenWheelsAndLogin(bool free) {
        Wheels()->hasUnlock = true;
        if (free) {
            game_->GetComponent<AdComponent>()->isRemoveAll = true;
            TurntableComponentSystem::RefreshDailyFreeTimes(Wheels());
        }
        Chain()->GetComponent<FeatureComponent>()->unlock = true;
        if (UIMain* main = UIMainSystem::Of(game_)) {
            UIMainSystem::RefreshTurntableBtn(main);
            UIMainSystem::RefreshDailyLogingBtn(main);
        }
    }
    template <class F>
    bool PlayUntil(F done, double seconds) {
        const int64_t last = Driver().FramesRun() + static_cast<int64_t>(std::lround(seconds * 50));
        while (!done() && Driver().FramesRun() < last) session_->Step();
        return done();
    }
    void Play(double seconds) {
        PlayUntil([] { return false; }, seconds);
    }
    template <class W>
    bool Shown() {
        return UIComponentSystem::IsWindowInVisible<W>(Ui());
    }
    template <class W>
    W* Window() {
        return UIComponentSystem::GetWindow<W>(Ui());
    }
    eng::HeadlessDriver& Driver() { return session_->Driver(); }
    UIComponent* Ui() { return game_->GetComponent<UIComponent>(); }
    UIMainViewComponent* Main() { return UIMainSystem::Of(game_)->View(); }
    TurntableComponent* Wheels() { return game_->GetComponent<TurntableComponent>(); }
    DailyLoginComponent* Chain() { return game_->GetComponent<DailyLoginComponent>(); }
    PlayerInfoComponent* Wallet() { return game_->GetComponent<PlayerInfoComponent>(); }
    AdComponent* Ads() { return game_->GetComponent<AdComponent>(); }
    double Income() {
        return NumericalCalculationComponentSystem::GetTotalIncomeInSecondPerWorld(
            Numerical(), game_->GetComponent<WorldComponent>()->currentWorld.get());
    }
    app::RunReport Report() const { return session_->Report(); }

    std::unique_ptr<app::HeadlessSession> session_;
    Scene* game_ = nullptr;
};

bool WheelNodeShown(eng::Node* node) { return node && node->ActiveInHierarchy(); }

class WheelLoginTest : public ::testing::Test {
protected:
    // Opens the lucky wheel from the main screen and waits until it takes a spin.
    bool OpenLucky(WheelGame& game) {
        game.Driver().Click(game.Main()->E_LuckyTurntableButtonButton()->GetNode());
        if (!game.PlayUntil([&] { return game.Shown<UILuckyTurntable>() && !game.Window<UILuckyTurntable>()->isLocking; }, 3))
            return false;
        game.Play(0.5);  // the window scales open
        return true;
    }
    static eng::Node& SpinButton(UILuckyTurntable* window) {
        return window->View()->ESAdButton()->View()->E_BtnButton()->GetNode();
    }

    eng::testing::TempFolder folder_;
};

TEST_F(WheelLoginTest, TheDaysLastSpinEmptiesTheCounterAndClosesTheWindow) {
    WheelGame game(folder_.Path(), false);
    ASSERT_TRUE(game.Ready());
    EXPECT_FALSE(WheelNodeShown(&game.Main()->E_LuckyTurntableButtonButton()->GetNode())) << "hidden while the wheels are locked";
    game.OpenWheelsAndLogin(true);
    for (int spin = 1; spin <= 3; ++spin) {
        SCOPED_TRACE("spin " + std::to_string(spin));
        if (!game.Shown<UILuckyTurntable>()) {
            ASSERT_TRUE(OpenLucky(game));
        }
        UILuckyTurntable* lucky = game.Window<UILuckyTurntable>();
        game.Driver().Click(SpinButton(lucky));
        EXPECT_EQ(game.Wheels()->dailyTimes, spin);
        EXPECT_EQ(lucky->View()->ESAdButton()->View()->E_ResidualDegreeLabel()->text, std::to_string(3 - spin) + "/3");
        EXPECT_EQ(WheelNodeShown(&game.Main()->E_LuckyTurntableButtonButton()->GetNode()), spin < 3) << "hidden once the last spin starts";
        ASSERT_TRUE(game.PlayUntil([&] { return !lucky->isRunning; }, 8));
        EXPECT_FALSE(game.Wheels()->luckyTurntable->isPaying);
        // A paid prize may offer the redouble wheel: closed unspun, it takes the lucky wheel with it.
        if (game.PlayUntil([&] { return game.Shown<UIRedoubleTurntable>() && !game.Window<UIRedoubleTurntable>()->isLocking; }, 2)) {
            EXPECT_LT(spin, 3) << "no redouble once the day's spins are used up";
            game.Play(0.5);
            game.Driver().Click(game.Window<UIRedoubleTurntable>()->View()->E_CloseButtonButton()->GetNode());
            ASSERT_TRUE(game.PlayUntil([&] { return !game.Shown<UILuckyTurntable>(); }, 2));
        }
    }
    EXPECT_TRUE(game.PlayUntil([&] { return !game.Shown<UILuckyTurntable>(); }, 2)) << "closes by itself";
    EXPECT_EQ(game.Wheels()->dailyTimes, 3);
}

// The redouble wheel's first offer of a run already names what its button does, with the ad mark when the
// day's free redouble is used up.
TEST_F(WheelLoginTest, TheRedoubleWindowsSpinButtonIsLabelledAtItsFirstShowing) {
    struct Case {
        const char* what;
        bool adsRemoved;
        bool freeRedoubleUsed;
        const char* label;
    };
    for (const Case& c : {Case{"ads bought off", true, false, "SPIN"},
                          Case{"free redouble used up", false, true, "<sprite=0>SPIN"}}) {
        SCOPED_TRACE(c.what);
        eng::testing::TempFolder folder;
        WheelGame game(folder.Path(), false);
        ASSERT_TRUE(game.Ready());
        game.OpenWheelsAndLogin(c.adsRemoved);
        ASSERT_TRUE(OpenLucky(game));
        UILuckyTurntable* lucky = game.Window<UILuckyTurntable>();
        game.Driver().Click(SpinButton(lucky));
        if (c.freeRedoubleUsed) game.Wheels()->dailyTimes = game.Wheels()->dailyFreeTimes + 1;
        ASSERT_TRUE(game.PlayUntil([&] { return !lucky->isRunning; }, 8));
        ASSERT_TRUE(game.PlayUntil(
            [&] {
                return game.Shown<UIRedoubleTurntable>() && !game.Window<UIRedoubleTurntable>()->isLocking;
            },
            2))
            << "this seed's prize is offered to the redouble wheel";
        EXPECT_EQ(game.Window<UIRedoubleTurntable>()->View()->ESAdButton()->View()->E_TextLabel()->text,
                  c.label);
    }
}

// The window stays loaded between offers: one closed unspun while its redouble was free leaves no stale
// label on the next, which an ad pays for.
TEST_F(WheelLoginTest, TheRedoubleWindowsSpinButtonIsLabelledAtEachShowingAndWhileOpen) {
    WheelGame game(folder_.Path(), false);
    ASSERT_TRUE(game.Ready());
    game.OpenWheelsAndLogin(false);
    const auto offered = [&] {
        return game.PlayUntil(
            [&] {
                return game.Shown<UIRedoubleTurntable>() && !game.Window<UIRedoubleTurntable>()->isLocking;
            },
            2);
    };
    const auto label = [&] {
        return game.Window<UIRedoubleTurntable>()->View()->ESAdButton()->View()->E_TextLabel()->text;
    };
    ASSERT_TRUE(OpenLucky(game));
    UILuckyTurntable* lucky = game.Window<UILuckyTurntable>();
    game.Driver().Click(SpinButton(lucky));
    ASSERT_TRUE(game.PlayUntil([&] { return !lucky->isRunning; }, 8));
    ASSERT_TRUE(offered()) << "this seed's first prize is offered to the redouble wheel";
    ASSERT_EQ(label(), "SPIN") << "the day's first redouble is free";
    game.Play(0.5);
    game.Driver().Click(game.Window<UIRedoubleTurntable>()->View()->E_CloseButtonButton()->GetNode());
    ASSERT_TRUE(game.PlayUntil([&] { return !game.Shown<UILuckyTurntable>(); }, 2));

    ASSERT_TRUE(OpenLucky(game));
    lucky = game.Window<UILuckyTurntable>();
    game.Driver().Click(SpinButton(lucky));
    ASSERT_TRUE(game.PlayUntil([&] { return lucky->isRunning; }, 40)) << "the second spin plays after its ad";
    ASSERT_TRUE(game.PlayUntil([&] { return !lucky->isRunning; }, 8));
    ASSERT_TRUE(offered()) << "this seed's second prize is offered to the redouble wheel";
    ASSERT_EQ(TurntableComponentSystem::RedoubleAdmission(game.Wheels()), TurntableAdmission::Ad);
    EXPECT_EQ(label(), "<sprite=0>SPIN");

    // The offer left open follows what its spin takes: ads bought off and back on, then a new day.
    AdComponentSystem::RemoveAllAds(game.Ads());
    game.Play(0.1);
    ASSERT_EQ(TurntableComponentSystem::RedoubleAdmission(game.Wheels()), TurntableAdmission::Free);
    EXPECT_EQ(label(), "SPIN") << "ads bought off: the spin is free";
    AdComponentSystem::EnableAllAds(game.Ads());
    game.Play(0.1);
    EXPECT_EQ(label(), "<sprite=0>SPIN") << "ads back on: the spin takes an ad again";
    game.Driver().Clock().Advance(kWheelDayMs);
    game.Play(1);
    ASSERT_TRUE(game.Shown<UIRedoubleTurntable>());
    ASSERT_EQ(TurntableComponentSystem::RedoubleAdmission(game.Wheels()), TurntableAdmission::Free);
    EXPECT_EQ(label(), "SPIN") << "a new day: its free redouble";
}

// The counter shows the spins left within the day's, whatever count a save edited by hand holds.
TEST_F(WheelLoginTest, TheCounterStaysWithinTheDaysSpins) {
    WheelGame game(folder_.Path(), false);
    ASSERT_TRUE(game.Ready());
    game.OpenWheelsAndLogin(true);
    game.Wheels()->dailyTimes = std::numeric_limits<int32_t>::min();
    ASSERT_TRUE(OpenLucky(game));
    UILuckyTurntable* lucky = game.Window<UILuckyTurntable>();
    EXPECT_EQ(lucky->View()->ESAdButton()->View()->E_ResidualDegreeLabel()->text, "3/3");
}

// Left open across midnight, the window shows the new day's spins, and its button the free spin, at once.
TEST_F(WheelLoginTest, AnOpenWindowShowsTheNewDaysSpinsAtMidnight) {
    WheelGame game(folder_.Path(), false);
    ASSERT_TRUE(game.Ready());
    game.OpenWheelsAndLogin(false);
    game.Wheels()->dailyTimes = 2;
    ASSERT_TRUE(OpenLucky(game));
    UILuckyTurntable* lucky = game.Window<UILuckyTurntable>();
    ESAdButtonViewComponent* button = lucky->View()->ESAdButton()->View();
    ASSERT_EQ(button->E_ResidualDegreeLabel()->text, "1/3");
    ASSERT_EQ(button->E_TextLabel()->text.rfind("<sprite=0>", 0), 0u) << "the day's free spin is used: an ad";
    game.Driver().Clock().Advance(kWheelDayMs);
    game.Play(1);
    ASSERT_EQ(game.Wheels()->dailyTimes, 0);
    ASSERT_TRUE(game.Shown<UILuckyTurntable>());
    EXPECT_EQ(button->E_ResidualDegreeLabel()->text, "3/3");
    EXPECT_EQ(button->E_TextLabel()->text.find("<sprite=0>"), std::string::npos) << "the next spin is free";
}

// Ads bought off while the window is open make the next spin free, and a timed removal running out makes it
// an ad again: the button says so at once.
TEST_F(WheelLoginTest, AnOpenWindowsButtonFollowsTheAdState) {
    WheelGame game(folder_.Path(), false);
    ASSERT_TRUE(game.Ready());
    game.OpenWheelsAndLogin(false);
    game.Wheels()->dailyTimes = 1;
    ASSERT_TRUE(OpenLucky(game));
    UILuckyTurntable* lucky = game.Window<UILuckyTurntable>();
    const eng::Text* text = lucky->View()->ESAdButton()->View()->E_TextLabel();
    auto asksForAnAd = [&] { return text->text.rfind("<sprite=0>", 0) == 0; };
    ASSERT_TRUE(asksForAnAd()) << "the day's free spin is used";
    AdComponent* ads = game.Ads();
    AdComponentSystem::RemoveAllAds(ads);
    EXPECT_FALSE(asksForAnAd()) << "ads bought off: every spin of the day is free";
    AdComponentSystem::EnableAllAds(ads);
    EXPECT_TRUE(asksForAnAd()) << "ads back on";
    AdComponentSystem::RemoveAllAds(ads);
    game.Driver().Click(SpinButton(lucky));
    EXPECT_EQ(game.Wheels()->dailyTimes, 2) << "the free spin the button shows starts at once";
}

// What a kill -9 leaves is the save on disk: the folder is copied the moment the disc turns, and games
// started from the copy pay the drawn prize exactly once.
TEST_F(WheelLoginTest, ASpinCutShortByAKillIsPaidOnceAtTheNextStarts) {
    eng::testing::TempFolder killed;
    int32_t index = -1;
    double money = 0, diamonds = 0;
    {
        WheelGame game(folder_.Path(), false);
        ASSERT_TRUE(game.Ready());
        game.OpenWheelsAndLogin(false);
        ASSERT_TRUE(OpenLucky(game));
        game.Driver().Click(SpinButton(game.Window<UILuckyTurntable>()));
        game.Play(0.5);
        ASSERT_TRUE(game.Window<UILuckyTurntable>()->isRunning);
        ASSERT_TRUE(game.Wheels()->luckyTurntable->isPaying);
        index = game.Wheels()->luckyTurntable->rewardIndex;
        money = game.Wallet()->money;
        diamonds = game.Wallet()->diamond;
        std::filesystem::copy(folder_.Path(), killed.Path(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    ASSERT_GE(index, 0);
    double paidMoney = -1, paidDiamonds = -1;
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        WheelGame game(killed.Path(), false);
        ASSERT_TRUE(game.Ready());
        const DocTurntableRewardProbability* slot = LuckyTurntableSystem::Reward(game.Wheels()->luckyTurntable.get());
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(game.Wheels()->luckyTurntable->rewardIndex, index);
        EXPECT_FALSE(game.Wheels()->luckyTurntable->isPaying);
        EXPECT_EQ(game.Wheels()->dailyTimes, 1) << "the spin stays counted";
        if (start == 1) {
            const double expectedMoney = slot->Reward.Type == TurntableRewardType::Money ? game.Income() * slot->Reward.Count : 0;
            const double expectedDiamonds = slot->Reward.Type == TurntableRewardType::Diamond ? std::trunc(slot->Reward.Count) : 0;
            EXPECT_NEAR(game.Wallet()->money, money + expectedMoney, 1.0);
            EXPECT_EQ(game.Wallet()->diamond, diamonds + expectedDiamonds);
            paidMoney = game.Wallet()->money;
            paidDiamonds = game.Wallet()->diamond;
        } else {
            EXPECT_EQ(game.Wallet()->money, paidMoney) << "not paid a second time";
            EXPECT_EQ(game.Wallet()->diamond, paidDiamonds);
        }
    }
}

// A disk that refuses the save a spin writes as it starts (a full one, say) stops neither wheel: each disc
// turns to its end, the prize is paid, and the windows close.
TEST_F(WheelLoginTest, SpinsWhoseSaveTheDiskRefusesTurnAndPay) {
    WheelGame game(folder_.Path(), false);
    ASSERT_TRUE(game.Ready());
    game.OpenWheelsAndLogin(true);
    ASSERT_TRUE(OpenLucky(game));
    // Each spin's write fails at its first step; the writes after it go through.
    auto refuseNextWrite = [&] {
        auto refusing =
            std::make_shared<eng::testing::FaultyFileSystem>(eng::testing::FaultyFileSystem::Fault::Error, 0);
        eng::SetFiles(std::make_shared<eng::FileStore>(folder_.Path(), refusing));
        return refusing;
    };
    UILuckyTurntable* lucky = game.Window<UILuckyTurntable>();
    auto refusing = refuseNextWrite();
    game.Driver().Click(SpinButton(lucky));
    ASSERT_TRUE(refusing->Failed()) << "the spin wrote no save";
    EXPECT_EQ(game.Wheels()->dailyTimes, 1);
    ASSERT_TRUE(game.PlayUntil([&] { return !lucky->isRunning; }, 8)) << "the lucky disc stopped";
    EXPECT_FALSE(game.Wheels()->luckyTurntable->isPaying) << "the lucky prize is paid";

    ASSERT_TRUE(game.PlayUntil(
        [&] { return game.Shown<UIRedoubleTurntable>() && !game.Window<UIRedoubleTurntable>()->isLocking; },
        2))
        << "this seed's prize is offered to the redouble wheel";
    game.Play(0.5);
    UIRedoubleTurntable* redouble = game.Window<UIRedoubleTurntable>();
    refusing = refuseNextWrite();
    game.Driver().Click(redouble->View()->ESAdButton()->View()->E_BtnButton()->GetNode());
    ASSERT_TRUE(refusing->Failed()) << "the redouble spin wrote no save";
    ASSERT_TRUE(game.PlayUntil([&] { return !redouble->isRunning; }, 8)) << "the redouble disc stopped";
    EXPECT_FALSE(game.Wheels()->redoubleTurntable->isPaying) << "the redouble prize is paid";
    EXPECT_TRUE(game.PlayUntil(
        [&] { return !game.Shown<UIRedoubleTurntable>() && !game.Shown<UILuckyTurntable>(); }, 4))
        << "both windows close";
}

TEST_F(WheelLoginTest, TheSevenDayWindowClaimsTheDayAndItsCellsFollowTheChain) {
    WheelGame game(folder_.Path(), false);
    ASSERT_TRUE(game.Ready());
    game.OpenWheelsAndLogin(false);
    ESLogin7DayBtnViewComponent* button = game.Main()->ESLogin7DayBtn()->View();
    ASSERT_TRUE(WheelNodeShown(&button->E_Login7DayButtonButton()->GetNode()));
    EXPECT_TRUE(WheelNodeShown(&button->E_RedDotImage()->GetNode()));
    game.Driver().Click(button->E_Login7DayButtonButton()->GetNode());
    ASSERT_TRUE(game.PlayUntil([&] { return game.Shown<UILogin7Day>() && game.Window<UILogin7Day>()->childDict.size() == 7; }, 3));
    UILogin7Day* window = game.Window<UILogin7Day>();
    auto cell = [&](int day) { return window->childDict.at(day).get(); };
    for (int day = 1; day <= 7; ++day) {
        ASSERT_NE(cell(day)->uiTransform.Get(), nullptr) << "day " << day << " has no cell to show";
        EXPECT_EQ(cell(day)->E_DayTextText()->text, std::to_string(day));
        // Every part of the cell lies on it, the box of the reward's amount too.
        const test::Rect face = test::ScreenRectOf(*cell(day)->uiTransform);
        for (eng::Node* part :
             {&cell(day)->E_CountText()->GetNode(), &cell(day)->E_RewardIconImage()->GetNode(),
              &cell(day)->E_DayText()->GetNode(), &cell(day)->E_DayTextText()->GetNode()}) {
            const test::Rect r = test::ScreenRectOf(*part);
            EXPECT_TRUE(r.left >= face.left && r.right <= face.right && r.bottom >= face.bottom &&
                        r.top <= face.top)
                << part->Name() << " of day " << day << " reaches " << r.right - face.right
                << " past the right";
        }
    }
    EXPECT_EQ(window->View()->ESGetButton()->View()->E_GetTextLabel()->text, "Claim");
    EXPECT_TRUE(WheelNodeShown(cell(1)->EG_GetNowRect()));
    EXPECT_TRUE(WheelNodeShown(cell(2)->EG_CantGetRect()));
    EXPECT_EQ(cell(1)->E_CountText()->text, "5K") << "5 x 10^3 money";

    const double money = game.Wallet()->money;
    game.Driver().Click(window->View()->ESGetButton()->View()->E_BtnButton()->GetNode());
    EXPECT_DOUBLE_EQ(game.Wallet()->money - money, 5000);
    EXPECT_TRUE(WheelNodeShown(cell(1)->EG_ClainRect())) << "claimed, though still the current day";
    EXPECT_TRUE(WheelNodeShown(&cell(1)->E_BlackBgImage()->GetNode()));
    // Its claimed mark shows on the cell, clear of the day and of the reward and its amount.
    ASSERT_TRUE(WheelNodeShown(&cell(1)->E_TickImage()->GetNode()));
    const test::Rect tick = test::ScreenRectOf(cell(1)->E_TickImage()->GetNode());
    const test::Rect face = test::ScreenRectOf(cell(1)->E_BlackBgImage()->GetNode());
    EXPECT_TRUE(tick.left >= face.left && tick.right <= face.right && tick.bottom >= face.bottom &&
                tick.top <= face.top);
    for (eng::Node* part : {&cell(1)->E_CountText()->GetNode(), &cell(1)->E_RewardIconImage()->GetNode(),
                            &cell(1)->E_DayText()->GetNode(), &cell(1)->E_DayTextText()->GetNode()})
        EXPECT_FALSE(tick.Overlaps(test::ScreenRectOf(*part))) << "the mark on " << part->Name();
    EXPECT_FALSE(WheelNodeShown(cell(1)->EG_GetNowRect()));
    EXPECT_FALSE(WheelNodeShown(window->View()->ESGetButton()->View()->uiTransform.Get()));
    EXPECT_TRUE(WheelNodeShown(window->View()->ESGetButtonGray()->View()->uiTransform.Get()));
    EXPECT_FLOAT_EQ(window->View()->E_BarImage()->FillAmount(), 1.0f / 7.0f);
    const std::vector<eng::Vec2> filled = window->View()->E_BarImage()->FillPolygon();
    ASSERT_FALSE(filled.empty());
    for (const eng::Vec2& corner : filled)
        EXPECT_GE(corner.y, 1.0f - 1.0f / 7.0f - 1e-4f) << "the bar fills from day 1, at the top";
    EXPECT_NE(window->View()->ESGetButtonGray()->View()->E_BtnImage()->color,
              window->View()->ESGetButton()->View()->E_BtnImage()->color)
        << "a claimed day's button does not look like the claim button";
    EXPECT_FALSE(WheelNodeShown(&button->E_RedDotImage()->GetNode()));
    ASSERT_TRUE(game.PlayUntil([&] { return game.Shown<UIloginSecond>(); }, 2)) << "the reward pop-up";
    // The pop-up says what it shows: its title and the day's amount.
    UIloginSecondViewComponent* popup = game.Window<UIloginSecond>()->View();
    EXPECT_EQ(popup->E_TitleText()->text, "Rewards");
    ASSERT_TRUE(game.PlayUntil([&] { return popup->E_CountText()->text == "5K"; }, 1))
        << popup->E_CountText()->text;

    // The next day opens at the refresh hour; the open window follows.
    game.Driver().Clock().Advance(kWheelDayMs);
    game.Play(0.2);
    EXPECT_EQ(game.Chain()->currentDailyLoginReward, 2);
    EXPECT_TRUE(WheelNodeShown(cell(2)->EG_GetNowRect()));
    EXPECT_TRUE(WheelNodeShown(window->View()->ESGetButton()->View()->uiTransform.Get()));
    EXPECT_TRUE(WheelNodeShown(&button->E_RedDotImage()->GetNode()));
}

TEST_F(WheelLoginTest, OverTwoDaysTheScriptedPlayerClaimsTwoLoginDaysAndSpinsOnBoth) {
    WheelGame game(folder_.Path(), true);
    ASSERT_TRUE(game.Ready());
    game.OpenWheelsAndLogin(false);
    game.Play(180);
    const app::RunReport first = game.Report();
    EXPECT_EQ(first.loginDaysClaimed, 1);
    EXPECT_GE(first.luckySpins, 1);
    game.Driver().Clock().Advance(kWheelDayMs);
    game.Play(180);
    const app::RunReport second = game.Report();
    EXPECT_EQ(second.loginDaysClaimed, 2);
    EXPECT_GT(second.luckySpins, first.luckySpins) << "spins on the second day too";
    EXPECT_EQ(second.errorsLogged, 0);
    // The spins and redoubles after the day's free ones are paid with ads: the report counts each one it asked
    // of the network.
    const auto& calls = dynamic_cast<eng::SimulatedAdNetwork&>(eng::Ads()).Calls();
    const auto rewarded = std::count_if(calls.begin(), calls.end(),
                                        [](const std::string& call) { return call.starts_with("reward "); });
    EXPECT_GE(rewarded, 4);
    EXPECT_EQ(second.adsAsked, rewarded);
}

}  // namespace
}  // namespace forge
