// Offline earnings as a new player meets them: ten minutes of play, then the game started again with the
// device clock three hours ahead (the developer option --clock-offset), then once more at that time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "boosts/UIOfflineIncomeHelper.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/save/PlayerInfoComponent.h"
#include "platform/services/Services.h"
#include "platform/services/ads/AdService.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Scene.h"
#include "runtime/time/TimeHelper.h"
#include "store/model/AdComponent.h"
#include "tests/common/TempFolder.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

using app::HeadlessSession;
using app::RunReport;

// What one launch saw of the offline offer.
struct OfflineWatch {
    RunReport report;
    // The largest offer the game cached, the time away it had counted (seconds, capped) and the income
    // per second behind it, read at the first frame that had an offer.
    double offer = 0;
    int64_t counted = 0;
    double incomeNow = 0;
    int32_t adMul = 1;
    // Claims: frames where the cached offer went back to 0, and what the wallet gained in that frame.
    int claims = 0;
    double paid = 0;
};

class OfflineEarningsTest : public ::testing::Test {
protected:
    void SetUp() override { eng::SetFiles(std::make_shared<eng::FileStore>(folder_.Path())); }
    void TearDown() override { eng::SetFiles(nullptr); }

    OfflineWatch Play(double seconds, int64_t clockOffsetSeconds) {
        OfflineWatch watch;
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.seed = 11;
        options.clockOffsetSeconds = clockOffsetSeconds;
        app::LogSinkScope quiet(std::make_shared<eng::CapturingLogSink>());
        std::string problem;
        std::unique_ptr<HeadlessSession> session = HeadlessSession::Open(options, problem);
        EXPECT_NE(session, nullptr) << problem;
        if (!session) return watch;
        const auto frames = static_cast<int64_t>(seconds * 50);
        EXPECT_TRUE(session->StartUp(frames, problem)) << problem;
        Scene* scene = ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent::Instance, 1);
        auto* offline = scene ? scene->GetComponent<OfflineIncomeComponent>() : nullptr;
        auto* wallet = scene ? scene->GetComponent<PlayerInfoComponent>() : nullptr;
        EXPECT_TRUE(offline && wallet);
        if (!offline || !wallet) return watch;
        auto* numbers = NumericalCalculationComponent::Instance();
        const int64_t cap = NumericalCalculationComponentSystem_Offline::GetOfflineIncomeMaxDuration(numbers);
        const int64_t step = NumericalCalculationComponentSystem_Offline::GetOfflineIncomeCalDuration(numbers);
        watch.adMul = NumericalCalculationComponentSystem_Offline::GetOfflineAdMul(numbers);
        double cached = offline->cacheRewardValue;
        if (cached > 0) {
            watch.offer = cached;
            watch.counted = std::min(TimeHelper::ClientNowSeconds() - wallet->lastLoginTimeAtStart, cap) / step * step;
            watch.incomeNow = NumericalCalculationComponentSystem_Offline::GetOfflineIncome(numbers);
        }
        while (session->Driver().FramesRun() < frames) {
            const double moneyBefore = wallet->money;
            session->Step();
            if (cached > 0 && offline->cacheRewardValue == 0) {
                ++watch.claims;
                watch.paid += wallet->money - moneyBefore;
            }
            cached = offline->cacheRewardValue;
            watch.offer = std::max(watch.offer, cached);
        }
        for (const auto& entry : session->Driver().Log().entries)
            EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
        watch.report = session->Report();
        return watch;
    }

    // A game without the scripted player, its start-up done, the device clock `clockOffsetSeconds` ahead;
    // null (a failure recorded) when it does not start.
    std::unique_ptr<HeadlessSession> Start(int64_t clockOffsetSeconds = 0) {
        app::Options options;
        options.headless = true;
        options.clockOffsetSeconds = clockOffsetSeconds;
        std::string problem;
        std::unique_ptr<HeadlessSession> session = HeadlessSession::Open(options, problem);
        if (session && !session->StartUp(500, problem)) session.reset();
        if (!session) ADD_FAILURE() << problem;
        return session;
    }

    static int64_t Opened(const RunReport& report, const std::string& window) {
        auto it = report.windowsOpened.find(window);
        return it == report.windowsOpened.end() ? 0 : it->second;
    }

    eng::testing::TempFolder folder_;
    app::LogSinkScope quiet_{std::make_shared<eng::CapturingLogSink>()};
};

TEST_F(OfflineEarningsTest, ThreeHoursAwayAreOfferedOncePaidOnceAndNotAgainAtTheNextStart) {
    const OfflineWatch first = Play(600, 0);
    EXPECT_EQ(Opened(first.report, "UIOfflineIncome"), 0) << "a new game has been nowhere";
    EXPECT_EQ(first.report.errorsLogged, 0);

    const int64_t threeHours = 3 * 3600;
    const OfflineWatch back = Play(60, threeHours);
    EXPECT_EQ(Opened(back.report, "UIOfflineIncome"), 1) << "the offer shows once, at start-up";
    ASSERT_GT(back.offer, 0);
    // Away from the last save of the first run (ten game minutes after its start) to three hours after the
    // second start: counted in whole minutes.
    EXPECT_GE(back.counted, threeHours - 600 - 60);
    EXPECT_LE(back.counted, threeHours);
    const double steps = static_cast<double>(back.counted) / 60.0;
    EXPECT_GE(back.offer, back.incomeNow * steps / 2.0 - 1) << "at least the income without boosts";
    EXPECT_LE(back.offer, back.incomeNow * steps + 1) << "a boost counts only for the seconds it had left";
    EXPECT_EQ(back.claims, 1) << "the scripted player claims it by a tap";
    EXPECT_EQ(back.report.offlineAdClaims + back.report.offlineCollects, 1);
    const double adMul = back.adMul;
    const bool paidPlain = std::abs(back.paid - back.offer) <= 1 + back.offer * 1e-9;
    const bool paidByAd = std::abs(back.paid - back.offer * adMul) <= 1 + back.offer * 1e-9;
    EXPECT_TRUE(paidPlain || paidByAd) << "paid " << back.paid << " for an offer of " << back.offer;

    const OfflineWatch again = Play(60, threeHours);
    EXPECT_EQ(Opened(again.report, "UIOfflineIncome"), 0) << "the second start at that time pays nothing more";
    EXPECT_EQ(again.claims, 0);
    EXPECT_EQ(again.offer, 0);
}

// The game closed while its offer is still to collect: the offer is collected as the window's close collects
// it, into the save the quit writes (the time it counted is gone with that save, so an offer left there would
// be lost), and once: an x2 ad watched to its end pays the multiple with its reward, which the quit brings,
// and the quit nothing more.
TEST_F(OfflineEarningsTest, AnOfferLeftAtTheQuitIsCollectedOnceIntoTheExitSave) {
    enum class Ad { None, CutShort, Watched };
    struct Case {
        const char* what;
        Ad ad;
        bool adsBoughtOff;
        bool paysMultiple;
    };
    const Case cases[] = {
        {"the window open", Ad::None, false, false},
        {"its x2 ad cut short by the quit", Ad::CutShort, false, false},
        {"its x2 ad watched, the reward on its way", Ad::Watched, false, true},
        {"the window open, ads bought off", Ad::None, true, true},
    };
    const int64_t threeHours = 3 * 3600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::testing::TempFolder folder;
        eng::SetFiles(std::make_shared<eng::FileStore>(folder.Path()));
        Play(120, 0);
        double offer = 0;
        double moneyAtQuit = 0;
        int32_t adMul = 1;
        {
            std::unique_ptr<HeadlessSession> session = Start(threeHours);
            ASSERT_NE(session, nullptr);
            Scene* scene = ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent::Instance, 1);
            auto* offline = scene->GetComponent<OfflineIncomeComponent>();
            auto* ui = scene->GetComponent<UIComponent>();
            ASSERT_TRUE(offline && ui);
            for (int i = 0; i < 400 && !(eng::Ads().IsRewardReady() &&
                                         UIComponentSystem::IsWindowInVisible<UIOfflineIncome>(ui));
                 ++i)
                session->Step();
            ASSERT_TRUE(UIComponentSystem::IsWindowInVisible<UIOfflineIncome>(ui)) << "the offer is shown";
            ASSERT_TRUE(eng::Ads().IsRewardReady());
            offer = offline->cacheRewardValue;
            ASSERT_GT(offer, 0);
            adMul = NumericalCalculationComponentSystem_Offline::GetOfflineAdMul(
                NumericalCalculationComponent::Instance());
            ASSERT_GT(adMul, 1);
            scene->GetComponent<AdComponent>()->isRemoveAll = c.adsBoughtOff;
            if (c.ad != Ad::None) {
                UIOfflineIncomeSystem::OnAd(UIComponentSystem::GetWindow<UIOfflineIncome>(ui));
                auto* network = dynamic_cast<eng::SimulatedAdNetwork*>(&eng::Ads());
                ASSERT_TRUE(network && network->Showing()) << "the x2 ad plays";
                session->Step();
                if (c.ad == Ad::Watched) {
                    for (int i = 0; i < 2500 && network->Showing(); ++i) session->Step();
                    ASSERT_FALSE(network->Showing()) << "the ad ran its length";
                    ASSERT_EQ(offline->cacheRewardValue, offer) << "its reward is still on its way";
                }
            }
            moneyAtQuit = scene->GetComponent<PlayerInfoComponent>()->money;
        }
        // Started again at once: the save holds the money of the quit, the offer in it.
        std::unique_ptr<HeadlessSession> session = Start(threeHours);
        ASSERT_NE(session, nullptr);
        Scene* scene = ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent::Instance, 1);
        EXPECT_EQ(scene->GetComponent<OfflineIncomeComponent>()->cacheRewardValue, 0)
            << "nothing is offered twice";
        const double paid = scene->GetComponent<PlayerInfoComponent>()->money - moneyAtQuit;
        // Money is kept in whole coins.
        EXPECT_NEAR(paid, c.paysMultiple ? offer * adMul : offer, 1);
    }
}

// Leaving the game by a focus loss and a pause together is one leaving: one quit event; each later leaving,
// after the player came back, sends its own.
TEST_F(OfflineEarningsTest, AFocusLossTogetherWithAPauseSendsOneQuit) {
    auto analytics = std::make_shared<eng::RecordingAnalytics>();
    std::shared_ptr<eng::IAnalytics> previous = eng::SetAnalytics(analytics);
    {
        std::unique_ptr<HeadlessSession> session = Start();
        ASSERT_NE(session, nullptr);
        session->Step();
        auto quits = [&] {
            return std::count_if(analytics->Sent().begin(), analytics->Sent().end(),
                                 [](const eng::AnalyticsEvent& e) { return e.name == "KDV_Ad_Reward_6"; });
        };
        auto& loop = session->Driver().Loop();
        loop.Focus(false);
        loop.Pause(true);
        session->Step();
        EXPECT_EQ(quits(), 1);
        loop.Pause(false);
        loop.Focus(true);
        session->Step();
        loop.Pause(true);
        session->Step();
        EXPECT_EQ(quits(), 2) << "back and gone again";
    }
    eng::SetAnalytics(previous);
}

// Leaving and coming back through the platform's notices: a desktop window that went on playing without
// the focus is offered nothing; a minimised one (no frame ran) the time away; a machine asleep behind its
// lock screen the night, though frames ran after the wake-up.
TEST_F(OfflineEarningsTest, AComebackOffersTheTimeTheGameStoodStill) {
    std::unique_ptr<HeadlessSession> session = Start();
    ASSERT_NE(session, nullptr);
    Scene* scene = ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent::Instance, 1);
    auto* offline = scene ? scene->GetComponent<OfflineIncomeComponent>() : nullptr;
    auto* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
    ASSERT_TRUE(offline && ui);
    ASSERT_EQ(offline->cacheRewardValue, 0) << "a new game has nothing to offer";
    auto& loop = session->Driver().Loop();
    auto steps = [&](int64_t seconds) {
        for (int64_t frame = 0; frame < seconds * 50; ++frame) session->Step();
    };
    const double income = NumericalCalculationComponentSystem_Offline::GetOfflineIncome(
        NumericalCalculationComponent::Instance());

    loop.Focus(false);
    steps(150);
    loop.Focus(true);
    session->Step();
    EXPECT_EQ(offline->cacheRewardValue, 0) << "two and a half minutes of play are no absence";

    loop.Focus(false);
    loop.Pause(true);
    session->Driver().Clock().Advance(5 * 60 * 1000);
    loop.Pause(false);
    loop.Focus(true);
    session->Step();
    EXPECT_NEAR(offline->cacheRewardValue, income * 5, 1e-9 * income * 6) << "five minutes minimised";
    UIOfflineIncome* window = UIComponentSystem::GetWindow<UIOfflineIncome>(ui);
    ASSERT_NE(window, nullptr);
    steps(2);
    OfflineIncomeComponentSystem::ClaimReward(offline);
    UIOfflineIncomeSystem::Close(window);
    steps(2);

    loop.Focus(false);
    steps(1);
    session->Driver().Clock().Advance(8LL * 3600 * 1000);
    steps(5);
    loop.Focus(true);
    session->Step();
    EXPECT_GT(offline->cacheRewardValue, income * 60 * 7) << "eight hours asleep";
}

// A run that ends while an ad shows takes its ad network with it: whatever runs next in this process (a
// second game, a test) does not start in the middle of that ad.
TEST_F(OfflineEarningsTest, ARunEndedMidAdLeavesNoAdShowing) {
    {
        std::unique_ptr<HeadlessSession> session = Start();
        ASSERT_NE(session, nullptr);
        for (int i = 0; i < 400 && !eng::Ads().IsRewardReady(); ++i) session->Step();
        ASSERT_TRUE(eng::Ads().IsRewardReady());
        eng::Ads().ShowReward("test", [] {}, [] {});
        auto* network = dynamic_cast<eng::SimulatedAdNetwork*>(&eng::Ads());
        ASSERT_TRUE(network && network->Showing());
    }
    auto* after = dynamic_cast<eng::SimulatedAdNetwork*>(&eng::Ads());
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(after->Showing());
}

}  // namespace
}  // namespace forge
