// The kit's start-up: consent first, then the age signals, and only then analytics and ads; the wait guard;
// the age-signals manager's own time-out and answers; the desktop consent service.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/core/Node.h"
#include "platform/engine/core/World.h"
#include "platform/engine/loop/FrameLoop.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/services/Services.h"
#include "publisher/ads/AdsHandler.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/startup/AgeSignalsMgr.h"
#include "publisher/startup/ConsentMgr.h"
#include "publisher/startup/QZSDKBundleBehaviour.h"
#include "publisher/support/MainThreadDispatcher.h"
#include "tests/publisher/KitFixture.h"

namespace forge::kit {
namespace {

using eng::ConsentStatus;

constexpr float kFrame = 0.25f;

class StartUpTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        eng::ResetTime();
        QZSDKBundleBehaviour::Reset();
        previousConsent_ = eng::SetConsent(consent_);
        previousAges_ = eng::SetAgeSignals(ages_);
        QZSDKBundleBehaviour::startAds = [this] { ++adsStarted_; };
        MainThreadDispatcher::Instance();
    }
    void TearDown() override {
        ages_->Join();
        MainThreadDispatcher::Drain();
        QZSDKBundleBehaviour::Reset();
        AdsHandler::AgeSignalsSource = {};
        eng::SetAgeSignals(previousAges_);
        eng::SetConsent(previousConsent_);
        KitFixture::TearDown();
    }

    QZSDKBundleBehaviour* Boot() {
        QZSDKBundleBehaviour::logLevel = QZLogLevel::DEBUG;
        return QZSDKBundleBehaviour::Place();
    }
    // Frames of real time; the age signals' thread has delivered before each.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) {
            ages_->Join();
            loop_.RunFrame(kFrame);
        }
    }
    // Whether anything that reports about the player has been started.
    bool AnythingStarted() const {
        if (adsStarted_ > 0) return true;
        for (const auto& port : ports_)
            for (const auto& call : port->Calls())
                if (call.kind == "start") return true;
        return false;
    }
    static eng::AgeSignalsAnswer Status(int32_t status, std::optional<int32_t> lower = {},
                                        std::optional<int32_t> upper = {}) {
        eng::AgeSignalsAnswer answer;
        answer.userStatus = status;
        answer.ageLower = lower;
        answer.ageUpper = upper;
        return answer;
    }

    eng::World world_;
    eng::FrameLoop loop_{world_};
    std::shared_ptr<eng::ScriptedConsentService> consent_ = std::make_shared<eng::ScriptedConsentService>();
    std::shared_ptr<eng::ScriptedAgeSignals> ages_ = std::make_shared<eng::ScriptedAgeSignals>();
    int adsStarted_ = 0;

private:
    std::shared_ptr<eng::IConsentService> previousConsent_;
    std::shared_ptr<eng::IAgeSignalsService> previousAges_;
};

// However the consent flow ends, nothing starts before it has, the services start once after it (and after
// the age signals), and only a clean yes (or no consent needed) allows personalised ads.
TEST_F(StartUpTest, TheConsentFlowsEndDecidesWhatStarts) {
    struct Case {
        const char* name;
        ConsentStatus update;
        std::optional<std::string> updateError;
        bool formAccept;
        std::optional<std::string> formError;
        std::string formThrows;
        bool personalised;
    };
    const std::vector<Case> cases = {
        {"not required", ConsentStatus::NotRequired, {}, true, {}, {}, true},
        {"accepted", ConsentStatus::Required, {}, true, {}, {}, true},
        {"declined", ConsentStatus::Required, {}, false, {}, {}, false},
        {"update failed", ConsentStatus::Unknown, "network down", true, {}, {}, false},
        {"form failed", ConsentStatus::Required, {}, true, "form error", {}, false},
        {"form threw", ConsentStatus::Required, {}, true, {}, "no form", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        consent_ = std::make_shared<eng::ScriptedConsentService>();
        consent_->formThrows = c.formThrows;
        eng::SetConsent(consent_);
        ages_->Script({Status(0), {}});
        QZSDKBundleBehaviour* bundle = Boot();
        Run(1.0f);
        EXPECT_FALSE(AnythingStarted()) << "before the consent service answered";
        ASSERT_TRUE(consent_->AnswerUpdate(c.update, c.updateError));
        Run(1.0f);
        if (consent_->FormWaiting()) {
            EXPECT_FALSE(AnythingStarted()) << "while the form waits";
            consent_->AnswerForm(c.formAccept, c.formError);
            Run(1.0f);
        }
        EXPECT_EQ(bundle->IsInitialized(), std::optional<bool>(true));
        EXPECT_EQ(adsStarted_, 1);
        EXPECT_EQ(Port(eng::KitService::AppAnalytics).Calls().front().kind, "start");
        EXPECT_EQ(QZSDKBundleBehaviour::CanPersonaliseAds(), c.personalised);
        ASSERT_TRUE(AdsHandler::PersonalisedAdsAllowed) << "the ad handler hears it";
        EXPECT_EQ(AdsHandler::PersonalisedAdsAllowed(), c.personalised);
        EXPECT_FALSE(AnalyticsManager::IsAdvertiserTrackingAllowed());
        EXPECT_TRUE(QZSDKBundleBehaviour::IsUserAdult());

        world_.Destroy(&bundle->GetNode());
        loop_.RunFrame(kFrame);
        QZSDKBundleBehaviour::Reset();
        QZSDKBundleBehaviour::startAds = [this] { ++adsStarted_; };
        adsStarted_ = 0;
        Restart();
        for (auto& port : ports_) port->Clear();
    }
}

// The flow's day of introduction is no reason to skip the player's answer when the device clock is wrong.
TEST_F(StartUpTest, AClockBeforeTheConsentDayStillAsks) {
    clock_->Set(1672531200000);  // 2023-01-01
    ages_->Script({Status(0), {}});
    Boot();
    Run(2.0f);
    EXPECT_EQ(consent_->requests.size(), 1u);
    EXPECT_FALSE(AnythingStarted());
    consent_->AnswerUpdate(ConsentStatus::NotRequired);
    Run(1.0f);
    EXPECT_EQ(adsStarted_, 1);
}

// Consent kept from an earlier launch completes the flow at once; its later refresh starts nothing twice.
TEST_F(StartUpTest, ConsentAlreadyObtainedCompletesOnce) {
    consent_->status = ConsentStatus::Obtained;
    consent_->choice = true;
    ages_->Script({Status(0), {}});
    QZSDKBundleBehaviour* bundle = Boot();
    Run(1.0f);
    EXPECT_EQ(bundle->IsInitialized(), std::optional<bool>(true));
    EXPECT_EQ(consent_->requests.size(), 1u) << "the flow still refreshes the information";
    consent_->AnswerUpdate(ConsentStatus::Obtained);
    Run(1.0f);
    EXPECT_EQ(adsStarted_, 1);
    EXPECT_TRUE(QZSDKBundleBehaviour::CanPersonaliseAds());
}

// No answer at all: the guard starts the services after 60 s, restricted, and a late answer changes nothing.
TEST_F(StartUpTest, TheWaitGuardStartsRestrictedAndIgnoresALateAnswer) {
    QZSDKBundleBehaviour* bundle = Boot();
    Run(59.5f);
    EXPECT_FALSE(AnythingStarted());
    EXPECT_TRUE(bundle->IsWaitingCallBack());
    Run(0.75f);
    EXPECT_EQ(adsStarted_, 1);
    EXPECT_EQ(bundle->IsInitialized(), std::optional<bool>(true));
    EXPECT_FALSE(QZSDKBundleBehaviour::CanPersonaliseAds());
    EXPECT_FALSE(AnalyticsManager::IsAdvertiserTrackingAllowed());

    consent_->AnswerUpdate(ConsentStatus::NotRequired);
    Run(1.0f);
    EXPECT_TRUE(LogMentions("[UMP_ATT] late_consent_update ignored=true"));
    EXPECT_FALSE(QZSDKBundleBehaviour::CanPersonaliseAds());
    EXPECT_FALSE(ConsentMgr::Instance().CanPersonaliseAds());
    EXPECT_EQ(adsStarted_, 1);
}

// The guard's progress line names each step by its own value.
TEST_F(StartUpTest, TheWaitLineShowsEachStepsOwnState) {
    QZSDKBundleBehaviour* bundle = Boot();
    bundle->ageSignalsTimeout = 100.0f;  // the age step outlasts the guard's log
    consent_->AnswerUpdate(ConsentStatus::NotRequired);
    Run(31.0f);
    std::vector<std::string> waits;
    for (const std::string& line : Lines(eng::LogLevel::Plain))
        if (line.find("等待回调中") != std::string::npos) waits.push_back(line);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_NE(waits[0].find("GDPR: True, ATT: True, AgeSignals: False, ATT状态: NotInitialized, 已等待: 30."),
              std::string::npos)
        << waits[0];
}

// The age step has its own 5 s: a store that never answers does not hold the start for the whole guard.
TEST_F(StartUpTest, AgeSignalsThatNeverAnswerTimeOutAfterFiveSeconds) {
    consent_->status = ConsentStatus::NotRequired;
    Boot();
    Run(4.5f);
    EXPECT_EQ(adsStarted_, 0);
    Run(1.0f);
    EXPECT_EQ(adsStarted_, 1);
    ASSERT_TRUE(AgeSignalsMgr::Instance().LastError);
    EXPECT_EQ(AgeSignalsMgr::Instance().LastError->errorCode, AgeSignalsMgr::TIMEOUT_ERROR_CODE);
    EXPECT_FALSE(QZSDKBundleBehaviour::ShouldRestrictAds());
}

// The local A/B test draws its build at start-up, before consent: game analytics hears of it only once it
// starts, and then before its start, as a build is given.
TEST_F(StartUpTest, TheLocalBuildReachesGameAnalyticsOnlyWhenItStarts) {
    settings_.enableAutoBuildNumber = false;
    settings_.manualBuilds = {"a"};
    Restart();
    ages_->Script({Status(0), {}});
    Boot();
    Run(1.0f);
    EXPECT_EQ(AnalyticsManager::GABuildNumber(), "1.2.0a");
    EXPECT_TRUE(Port(eng::KitService::GameAnalytics).Calls().empty())
        << "before the consent service answered";
    consent_->AnswerUpdate(ConsentStatus::NotRequired);
    Run(1.0f);
    const auto& calls = Port(eng::KitService::GameAnalytics).Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], (eng::KitServiceCall{"user_property", "build", {{"value", "1.2.0a"}}}));
    EXPECT_EQ(calls[1].kind, "start");
}

// A second kit object, or one that is not at the root, starts nothing.
TEST_F(StartUpTest, OnlyOneKitObjectAtTheRootStarts) {
    world_.CreateNode("Child", world_.CreateNode("Parent"))->Add<QZSDKBundleBehaviour>();
    EXPECT_EQ(QZSDKBundleBehaviour::Instance(), nullptr);
    EXPECT_EQ(Lines(eng::LogLevel::Error).size(), 1u);

    consent_->status = ConsentStatus::NotRequired;
    ages_->Script({Status(0), {}});
    QZSDKBundleBehaviour* first = Boot();
    QZSDKBundleBehaviour* second = Boot();
    Run(1.0f);
    EXPECT_EQ(QZSDKBundleBehaviour::Instance(), first);
    EXPECT_NE(first, second);
    EXPECT_EQ(adsStarted_, 1);
    EXPECT_EQ(consent_->requests.size(), 1u);
}

// A resume tells analytics, which starts again what failed to start (the social service here); a pause
// does not.
TEST_F(StartUpTest, AResumeRetriesTheServicesThatFailedToStart) {
    consent_->status = ConsentStatus::NotRequired;
    ages_->Script({Status(0), {}});
    Port(eng::KitService::SocialEvents).failing = true;
    QZSDKBundleBehaviour* bundle = Boot();
    Run(1.0f);
    ASSERT_EQ(bundle->IsInitialized(), std::optional<bool>(true));
    Port(eng::KitService::SocialEvents).failing = false;
    bundle->OnApplicationPause(true);
    EXPECT_TRUE(Port(eng::KitService::SocialEvents).Calls().empty());
    bundle->OnApplicationPause(false);
    ASSERT_FALSE(Port(eng::KitService::SocialEvents).Calls().empty());
    EXPECT_EQ(Port(eng::KitService::SocialEvents).Calls().front().kind, "start");
}

// The developer overlay counts frames over half-second windows of real time, and only when asked for.
TEST_F(StartUpTest, TheFrameRateOverlayShowsOnlyWhenTheSettingsAskForIt) {
    QZSDKBundleBehaviour* quiet = Boot();
    Run(1.0f);
    EXPECT_EQ(quiet->FpsText(), "");
    EXPECT_EQ(quiet->GetNode().ChildCount(), 0);
    world_.Destroy(&quiet->GetNode());
    loop_.RunFrame(kFrame);

    settings_.enableFPS = true;
    Restart();
    QZSDKBundleBehaviour::Reset();
    QZSDKBundleBehaviour* shown = Boot();
    Run(1.0f);
    EXPECT_EQ(shown->FpsText(), "FPS: 4.00 (250.00 ms)");
}

class AgeSignalsTest : public StartUpTest {
protected:
    AgeSignalsMgr& Mgr() { return AgeSignalsMgr::Instance(); }
    void Deliver() {
        ages_->Join();
        MainThreadDispatcher::Drain();
    }
};

TEST_F(AgeSignalsTest, RestrictionAndRangeFollowTheStatus) {
    struct Case {
        std::optional<int32_t> status, lower, upper;
        bool restrict;
        std::string range;
    };
    const std::vector<Case> cases = {
        {{}, {}, {}, false, "N/A"}, {0, 18, {}, false, "18+ (Verified)"},
        {1, 13, 15, true, "13-15"}, {2, {}, 12, true, "0-12"},
        {3, 16, {}, true, "16+"},   {4, {}, {}, false, "Unknown"},
        {5, 0, 12, true, "0-12"},   {5, 13, 17, false, "13-17"},
    };
    Mgr().Init();
    for (const Case& c : cases) {
        eng::AgeSignalsAnswer answer;
        answer.userStatus = c.status;
        answer.ageLower = c.lower;
        answer.ageUpper = c.upper;
        ages_->Script({answer, {}});
        Mgr().HasSuccessfulFetch = false;
        Mgr().RequestAgeSignals();
        Deliver();
        SCOPED_TRACE(c.range);
        EXPECT_EQ(Mgr().ShouldRestrictAds(), c.restrict);
        EXPECT_EQ(Mgr().GetAgeRangeDescription(), c.range);
    }
}

// The install id identifies the install and stays out of the log, also at the debug level.
TEST_F(AgeSignalsTest, TheResultIsLoggedWithoutTheInstallId) {
    eng::AgeSignalsAnswer answer = Status(1, 13, 15);
    answer.installId = "install-7f3a9c";
    ages_->Script({answer, {}});
    Mgr().Init();
    Mgr().RequestAgeSignals();
    Deliver();
    ASSERT_TRUE(Mgr().CurrentResult);
    EXPECT_EQ(Mgr().CurrentResult->installId, "install-7f3a9c");
    EXPECT_TRUE(LogMentions("Age signals result: "));
    EXPECT_FALSE(LogMentions("install-7f3a9c"));
}

// An answer that comes after a newer request, an error or a time-out after a success: the good result stays.
TEST_F(AgeSignalsTest, AnEarlierSuccessOutlivesLaterFailuresAndLateAnswers) {
    Mgr().Init();
    ages_->Script({Status(1, 13, 15), {}});
    Mgr().RequestAgeSignals();
    Deliver();
    ages_->Script(
        {{}, eng::AgeSignalsFailure{-3, "com.google.android.play.agesignals.AgeSignalsException", "net"}});
    Mgr().RequestAgeSignals();
    Deliver();
    EXPECT_EQ(Mgr().GetAgeRangeDescription(), "13-15");
    EXPECT_FALSE(Mgr().LastError);

    Mgr().RequestAgeSignals();  // never answered
    Mgr().ForceComplete();
    EXPECT_TRUE(Mgr().ShouldRestrictAds());
    ages_->DeliverLate(2, Status(0));
    ages_->DeliverLate(0, Status(0));
    MainThreadDispatcher::Drain();
    int ignored = 0;
    for (const std::string& line : Lines(eng::LogLevel::Warning))
        ignored += line.find("Ignoring outdated success callback") != std::string::npos;
    EXPECT_EQ(ignored, 2);
    EXPECT_TRUE(Mgr().ShouldRestrictAds());

    AgeSignalsMgr::Reset();
    Mgr().Init();
    ages_->Script({{}, eng::AgeSignalsFailure{-7, "java.lang.IllegalStateException", "odd"}});
    Mgr().RequestAgeSignals();
    Deliver();
    ASSERT_TRUE(Mgr().LastError);
    EXPECT_EQ(Mgr().LastError->errorCode, AgeSignalsMgr::REQUEST_ERROR_CODE)
        << "not the store's own exception";
}

// The desktop's consent service: consent is needed only in the EEA (or in developer mode, which acts as
// there); the player's answer is kept in the data folder for the next launch.
TEST(SimulatedConsentServiceTest, TheFormShowsOnlyWhereConsentIsNeededAndTheAnswerIsKept) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("forge-consent-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    auto files = std::make_shared<eng::FileStore>(folder);
    int64_t now = 1000;
    const auto clock = [&now] { return now; };
    eng::SimulatedConsentConfig config;
    config.files = files;
    std::vector<std::string> heard;
    const auto note = [&heard](const char* what) {
        return [&heard, what](const std::optional<std::string>& error) {
            heard.push_back(error ? *error : what);
        };
    };

    eng::SimulatedConsentService outside(config, clock);
    outside.RequestInfoUpdate({}, note("updated"));
    outside.Pump();
    EXPECT_EQ(outside.Status(), ConsentStatus::NotRequired);
    outside.LoadAndShowFormIfRequired(note("no form"));
    outside.Pump();
    EXPECT_FALSE(outside.Asking());
    EXPECT_FALSE(files->Exists(eng::SimulatedConsentService::kStateFile)) << "nothing to keep";

    eng::SimulatedConsentService eea(config, clock);
    eng::ConsentRequest dev;
    dev.debugGeography = "EEA";
    eea.RequestInfoUpdate(dev, note("updated"));
    eea.Pump();
    EXPECT_EQ(eea.Status(), ConsentStatus::Required);
    eea.LoadAndShowFormIfRequired(note("dismissed"));
    eea.Pump();
    ASSERT_TRUE(eea.Asking());
    eea.AnswerForm(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"updated", "no form", "updated", "dismissed"}));

    eng::SimulatedConsentService next(config, clock);
    EXPECT_EQ(next.Status(), ConsentStatus::Obtained);
    EXPECT_EQ(next.Choice(), std::optional<bool>(false));

    // A headless run answers by script; the file's latency holds the answers back on the clock.
    const std::string state = R"({"geography": "EEA", "latencyMs": 500})";
    files->Write(eng::SimulatedConsentService::kStateFile,
                 std::span(reinterpret_cast<const uint8_t*>(state.data()), state.size()));
    eng::SimulatedConsentConfig scripted = config;
    scripted.scriptedChoice = true;
    eng::SimulatedConsentService headless(scripted, clock);
    headless.RequestInfoUpdate({}, note("late"));
    headless.Pump();
    EXPECT_EQ(heard.size(), 4u);
    now += 500;
    headless.Pump();
    headless.LoadAndShowFormIfRequired(note("answered"));
    now += 500;
    headless.Pump();
    EXPECT_EQ(heard.back(), "answered");
    EXPECT_EQ(headless.Choice(), std::optional<bool>(true));
    std::filesystem::remove_all(folder);
}

// A killed write of the choice leaves its temporary file: the next start removes it, and nothing else.
TEST(SimulatedConsentServiceTest, TheNextStartRemovesAKilledWritesTemporaryFile) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("forge-consent-left-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string state = eng::SimulatedConsentService::kStateFile;
    for (const std::string& name : {state, state + ".tmp-Q1w2E3", state + ".tmp-abc", state + ".old"})
        std::ofstream(folder / name) << "{}";
    eng::SimulatedConsentConfig config;
    config.files = std::make_shared<eng::FileStore>(folder);
    eng::SimulatedConsentService service(config, [] { return int64_t{1000}; });
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{state, state + ".old", state + ".tmp-abc"}));
    std::filesystem::remove_all(folder);
}

// A consent.json of the wrong shape counts as nothing chosen, and a latency too large for the clock holds
// the answer back for good, as a large one does, instead of wrapping round to an answer at once. A file that
// cannot be read is kept aside whole, and the choice the player makes then never goes over it.
TEST(SimulatedConsentServiceTest, ADamagedOrOddStateFileIsReadSafely) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("forge-consent-odd-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    auto files = std::make_shared<eng::FileStore>(folder);
    struct Case {
        const char* name;
        std::string contents;
        bool answers;  // within a day
        bool asks;     // the form is needed: a file that cannot be read may have held a decline
    };
    const std::vector<Case> cases = {
        {"largest latency", R"({"latencyMs": 9223372036854775807})", false, false},
        {"latency beyond the clock", R"({"latencyMs": 18446744073709551615})", false, false},
        {"negative latency", R"({"latencyMs": -5})", true, false},
        {"not an object", "[1, 2]", true, true},
        {"wrong types", R"({"geography": 5, "choice": true, "latencyMs": "9", "error": 1})", true, false},
        {"not JSON", "\x01{choice", true, true},
        {"too large", "{\"choice\": \"accept\", \"pad\": \"" + std::string(70 * 1024, 'x') + "\"}", true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files->Write(eng::SimulatedConsentService::kStateFile,
                     std::span(reinterpret_cast<const uint8_t*>(c.contents.data()), c.contents.size()));
        eng::SimulatedConsentConfig config;
        config.files = files;
        int64_t now = 1000;
        eng::SimulatedConsentService service(config, [&now] { return now; });
        EXPECT_EQ(service.Status(), ConsentStatus::Unknown);
        EXPECT_FALSE(service.Choice());
        bool answered = false;
        service.RequestInfoUpdate({}, [&answered](const std::optional<std::string>& error) {
            EXPECT_FALSE(error);
            answered = true;
        });
        service.Pump();
        now += 24 * 3600 * 1000;
        service.Pump();
        EXPECT_EQ(answered, c.answers);
        if (answered) {
            EXPECT_EQ(service.Status(), c.asks ? ConsentStatus::Required : ConsentStatus::NotRequired);
        }
        // Until the player's choice replaces it, the damaged file stays as it was, for the next start to ask
        // again; the choice keeps it aside whole first.
        const std::filesystem::path state = folder / eng::SimulatedConsentService::kStateFile;
        const auto read = [](const std::filesystem::path& file) {
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        EXPECT_EQ(read(state), c.contents);
        if (!c.asks) continue;
        service.LoadAndShowFormIfRequired([](const std::optional<std::string>&) {});
        service.Pump();
        service.AnswerForm(true);
        EXPECT_NE(read(state), c.contents);
        EXPECT_NE(read(state).find("accept"), std::string::npos);
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().starts_with("consent.json.unreadable-"))
                kept.push_back(entry);
        }
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(read(kept[0]), c.contents);
        std::filesystem::remove(kept[0]);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace forge::kit
