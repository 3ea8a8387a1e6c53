// The game in the hands of someone who taps anything, anywhere, in any order: random taps on the screen and
// on what shows a button, quick clicks, double clicks, long presses, drags, waits, the game sent away and
// back (focus loss and pause, with the device clock moved on meanwhile), stalls of the machine, a quit that
// saves and a start that loads it again (tapped at while it loads, and now and then cut short by another
// quit), and spells of the scripted player's taps so that the game gets on. All of it through finger 0, as
// the mouse of the desktop game feeds it; nothing calls the model. The store asks on its sheet and the ads
// show as on the desktop, each taking the finger while it shows: the sheet is answered at random (buy,
// cancel, ask later), an ad watched or closed early; now and then the ad network has nothing to show or
// fails, and the store refuses or never answers.
//
// After every frame the balances are whole: never below 0, never NaN or infinite. Nothing logs an error
// (handlers log what they catch). A save written by a quit loads again, with no less in the purse. At the end
// of each game a way back to a screen with the settings button is found by taps alone, so no window is
// left that no tap can close, and a tap on that button still opens the settings.
//
// The runs are fixed (seed, step, clock, zone): a failure comes again with the same seed. CI plays a few
// short games; longer and wider runs are for the developer's machine:
//
//     FORGE_MONKEY_SECONDS=1800 FORGE_MONKEY_SEEDS=1-200 build/release/tests/e2e/tests_e2e
//     --gtest_filter='MonkeyTest.*'
//
// (FORGE_MONKEY_SEEDS takes a count "N" of seeds from 1, a range "A-B" or a list "3,8,21").

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "game/save/PlayerInfoComponent.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/input/Fingers.h"
#include "platform/engine/loop/FrameLoop.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/services/Services.h"
#include "platform/services/ads/AdService.h"
#include "platform/services/purchase/PurchaseService.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/core/Entry.h"
#include "runtime/entity/Scene.h"
#include "tests/common/TempFolder.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UISetting.h"

namespace forge {
namespace {

namespace fs = std::filesystem;

// 2026-03-02 10:00 UTC: a weekday morning, with no midnight in a short game.
constexpr int64_t kMonkeyClockStartUtcMs = 1772445600000;
constexpr int kFramesPerSecond = 50;

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

double GameSeconds(double fallback) {
    const std::optional<std::string> text = Env("FORGE_MONKEY_SECONDS");
    return text ? std::stod(*text) : fallback;
}

// "N" (1..N), "A-B" or "a,b,c".
std::vector<uint64_t> Seeds(std::vector<uint64_t> fallback) {
    const std::optional<std::string> text = Env("FORGE_MONKEY_SEEDS");
    if (!text) return fallback;
    std::vector<uint64_t> seeds;
    if (const size_t dash = text->find('-'); dash != std::string::npos) {
        for (uint64_t s = std::stoull(text->substr(0, dash)); s <= std::stoull(text->substr(dash + 1)); ++s)
            seeds.push_back(s);
    } else if (text->find(',') != std::string::npos) {
        std::stringstream list(*text);
        for (std::string item; std::getline(list, item, ',');) seeds.push_back(std::stoull(item));
    } else {
        for (uint64_t s = 1; s <= std::stoull(*text); ++s) seeds.push_back(s);
    }
    return seeds;
}

Scene* Game() {
    auto* scenes = ClientSceneManagerComponent::Instance;
    return scenes ? ClientSceneManagerComponentSystem::Get(scenes, 1) : nullptr;
}

PlayerInfoComponent* Wallet() {
    Scene* game = Game();
    return game ? game->GetComponent<PlayerInfoComponent>() : nullptr;
}

std::string VisibleWindows() {
    Scene* game = Game();
    UIComponent* ui = game ? game->GetComponent<UIComponent>() : nullptr;
    if (!ui) return "(no window manager)";
    std::string names;
    for (const auto& [key, window] : ui->visibleWindowsDic) {
        names += names.empty() ? "" : ", ";
        names += window ? window->ViewName() : std::string("?");
    }
    return names.empty() ? "(none)" : names;
}

void Collect(eng::Node& node, std::vector<eng::Node*>& out) {
    if (!node.ActiveInHierarchy()) return;
    if (auto* control = node.Get<eng::Selectable>(); control && control->IsInteractable())
        out.push_back(&node);
    for (eng::Node* child : node.Children()) Collect(*child, out);
}

bool LooksLikeAWayOut(const std::string& name) {
    for (const char* word : {"Close", "Back", "No", "ToMain", "Exit"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

// One game's data folder, the game on it, and the monkey that plays it.
class Monkey {
public:
    Monkey(uint64_t seed, const fs::path& folder) : rng_(seed * 7919 + 17), seed_(seed), folder_(folder) {}

    // Plays `seconds` of game time; false after a fatal fault (reported already).
    bool Play(double seconds) {
        // The first start is tapped at while it loads.
        if (!Open(Uniform(1, 100))) return false;
        TapWhileLoading(Uniform(20, 300));
        const int64_t frames = std::llround(seconds * kFramesPerSecond);
        // One quit and reload somewhere in the first three quarters of the game, and now and then another.
        int64_t reloadAt = Uniform(frames / 8, frames * 3 / 4);
        while (played_ < frames && !failed_) {
            if (played_ >= reloadAt) {
                if (!Reload()) return false;
                reloadAt = played_ + Uniform(frames / 2, frames * 2);
                continue;
            }
            Act();
        }
        if (failed_) return false;
        return FindTheWayHome();
    }

    ~Monkey() {
        Close();
        CheckLog();
    }

private:
    int64_t Uniform(int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, std::max(low, high))(rng_);
    }
    float Coordinate(float size) { return std::uniform_real_distribution<float>(0.0f, size - 1.0f)(rng_); }
    eng::Vec2 AnyPoint() {
        return {Coordinate(static_cast<float>(eng::Screen().width)),
                Coordinate(static_cast<float>(eng::Screen().height))};
    }
    eng::HeadlessDriver& Driver() { return session_->Driver(); }

    std::string Where() const {
        return "seed " + std::to_string(seed_) + ", frame " + std::to_string(played_) + ", last " + last_ +
               ", windows " + VisibleWindows();
    }
    void Fail(const std::string& what) {
        if (!failed_) ADD_FAILURE() << what << " (" << Where() << ")";
        failed_ = true;
    }

    // Opens the game on the folder and runs its start-up, for at most `startUpFrames`.
    bool Open(int64_t startUpFrames = 60 * kFramesPerSecond) {
        std::string problem;
        folderLock_ = app::DataFolder::Open(folder_.string(), problem);
        if (!folderLock_) {
            Fail("the data folder cannot be opened: " + problem);
            return false;
        }
        app::Options options;
        options.headless = true;
        options.seed = seed_;
        options.stepMs = 1000.0 / kFramesPerSecond;
        session_ = app::HeadlessSession::Open(options, problem);
        if (!session_) {
            Fail("the game cannot be opened: " + problem);
            return false;
        }
        Driver().Clock().Set(clockMs_);
        // The desktop's stand-ins: the store asks on its sheet, and the ad network's shows go as scripted
        // now and then; both overlays take the finger while they show, as on the desktop.
        ads_ = std::make_shared<eng::SimulatedAdNetwork>();
        eng::SetAds(ads_);
        eng::SimulatedStoreConfig store;
        store.askPlayer = true;
        store.files = eng::InstalledFileStore();
        store_ = std::make_shared<eng::SimulatedStore>(store);
        eng::SetPurchases(store_);
        // Every frame, not only between the monkey's moves: a tap runs two frames and a drag many.
        Driver().Loop().AddHook(eng::FramePhase::Reclaim, [this] { CheckBalances(); });
        if (!session_->StartUp(startUpFrames, problem)) {
            Fail("the game does not start: " + problem);
            return false;
        }
        player_ = std::make_unique<app::AutoPlayer>(Driver());
        CheckLog();
        for (const auto& entry : fs::directory_iterator(folder_ / "Save"))
            if (entry.path().filename().string().find("unreadable") != std::string::npos)
                Fail("a save was put aside as unreadable: " + entry.path().filename().string());
        return !failed_;
    }

    void Close() {
        if (session_) clockMs_ = Driver().Clock().UtcNowMs();
        // What the quit's save holds: a start that had not finished leaves the files as they were.
        if (PlayerInfoComponent* wallet = session_ ? Wallet() : nullptr;
            wallet && Entry::State() == EntryState::Finished) {
            savedMoney_ = wallet->money;
            savedDiamonds_ = wallet->diamond;
        }
        if (session_ && Env("FORGE_MONKEY_VERBOSE")) {
            const app::RunReport report = session_->Report();
            std::ostringstream line;
            line << "seed " << seed_ << ": " << report.frames << " frames, money " << report.money
                 << ", diamonds " << report.diamonds << ", windows";
            for (const auto& [name, count] : report.windowsOpened) line << " " << name << "x" << count;
            std::printf("%s\n", line.str().c_str());
        }
        player_.reset();
        session_.reset();
        ads_.reset();
        store_.reset();
        folderLock_.reset();
    }

    void CheckBalances() {
        PlayerInfoComponent* wallet = Wallet();
        if (!wallet) return;
        for (const auto& [name, value] :
             {std::pair{"money", wallet->money}, std::pair{"diamonds", wallet->diamond},
              std::pair{"hammer coins", wallet->hammerCoin}}) {
            if (!std::isfinite(value) || value < 0)
                Fail(std::string(name) + " went to " + std::to_string(value));
        }
    }

    // The game's log, the quit's save included (the driver passes its entries on to the sink it found).
    void CheckLog() {
        const auto& entries = log_->entries;
        for (; logSeen_ < entries.size(); ++logSeen_)
            if (entries[logSeen_].level == eng::LogLevel::Error)
                Fail("error logged: " + entries[logSeen_].text);
    }

    // A button that a tap would reach now, chosen at random, or none.
    std::optional<eng::Vec2> AnyButton(bool preferWayOut) {
        std::vector<eng::Node*> controls;
        for (eng::Node* root : Driver().GetWorld().Roots()) Collect(*root, controls);
        std::shuffle(controls.begin(), controls.end(), rng_);
        if (preferWayOut)
            std::stable_partition(controls.begin(), controls.end(),
                                  [](eng::Node* n) { return LooksLikeAWayOut(n->Name()); });
        // Covered and off-screen ones are passed over, as a person sees only what shows.
        for (size_t i = 0; i < controls.size() && i < 12; ++i) {
            if (std::optional<eng::Vec2> at = Driver().ClickPoint(*controls[i])) {
                last_ = "tap on " + eng::HeadlessDriver::PathOf(*controls[i]);
                return at;
            }
        }
        return std::nullopt;
    }

    void Wait(int64_t frames) {
        for (int64_t i = 0; i < frames && !failed_; ++i) session_->Step();
    }

    // The finger on the ad's overlay or the store's sheet, while one shows: true when one did.
    bool OnOverlay() {
        if (ads_->Showing()) {
            // Watched for a while, or closed early by its close button.
            last_ = "watch the ad";
            Wait(Uniform(1, 400));
            if (ads_->Showing() && Uniform(0, 3) == 0) {
                last_ = "close the ad";
                ads_->CloseNow();
                Wait(1);
            }
            return true;
        }
        if (store_->Asking()) {
            last_ = "answer the store's sheet";
            Wait(Uniform(1, 100));
            if (store_->Asking()) {
                const int64_t answer = Uniform(0, 9);
                store_->AnswerSheet(answer < 5   ? eng::SimulatedStore::Answer::Buy
                                    : answer < 8 ? eng::SimulatedStore::Answer::Cancel
                                                 : eng::SimulatedStore::Answer::Defer);
                Wait(1);
            }
            return true;
        }
        return false;
    }

    // What the outside services do of their own: an ad network that has nothing to show or fails, a
    // deferred purchase approved or declined later, a store that refuses or never answers.
    void ServicesMisbehave() {
        const int64_t roll = Uniform(0, 199);
        const std::array<eng::AdOutcome, 5> outcomes{eng::AdOutcome::CloseEarly, eng::AdOutcome::FailToShow,
                                                     eng::AdOutcome::NotReady, eng::AdOutcome::LoadFail,
                                                     eng::AdOutcome::Hang};
        const eng::AdScript ad{outcomes[static_cast<size_t>(Uniform(0, roll == 0 ? 4 : 3))],
                               Uniform(0, 20000)};
        if (roll < 4) {
            ads_->ScriptRewarded({ad});
        } else if (roll < 6) {
            ads_->ScriptInterstitial({ad});
        } else if (roll < 8) {
            store_->SettleDeferred(roll == 6);
        } else if (roll < 9) {
            store_->ScriptPurchases(
                {{Uniform(0, 1) ? eng::PurchaseOutcome::Fail : eng::PurchaseOutcome::NoAnswer}});
        }
    }

    void Act() {
        const int64_t before = Driver().FramesRun();
        const int roll = static_cast<int>(Uniform(0, 99));
        try {
            ServicesMisbehave();
            if (OnOverlay()) {
            } else if (roll < 30) {
                if (std::optional<eng::Vec2> at = AnyButton(false)) {
                    Driver().Tap(*at);
                } else {
                    Wait(5);
                }
            } else if (roll < 48) {
                const eng::Vec2 at = AnyPoint();
                last_ = "tap anywhere";
                Driver().Tap(at);
            } else if (roll < 52) {
                // Down and up within one frame: a quick click of the mouse.
                const eng::Vec2 at = AnyButton(false).value_or(AnyPoint());
                last_ = "quick " + last_;
                eng::Fingers().Down(0, at);
                eng::Fingers().Up(0, at);
                Wait(1);
            } else if (roll < 57) {
                // Two clicks on one spot, the second before the first has shown what it did.
                const eng::Vec2 at = AnyButton(false).value_or(AnyPoint());
                last_ = "double " + last_;
                const int64_t between = Uniform(0, 3);
                Driver().Tap(at);
                Wait(between);
                Driver().Tap(at);
            } else if (roll < 61) {
                // A burst of taps on whatever shows, one after another without a pause.
                last_ = "burst";
                for (int64_t i = Uniform(2, 6); i > 0; --i) {
                    if (std::optional<eng::Vec2> at = AnyButton(false)) Driver().Tap(*at);
                }
            } else if (roll < 64) {
                const eng::Vec2 at = AnyButton(false).value_or(AnyPoint());
                last_ = "long press, " + last_;
                eng::Fingers().Down(0, at);
                Wait(Uniform(10, 120));
                eng::Fingers().Up(0, at);
                Wait(1);
            } else if (roll < 74) {
                const eng::Vec2 from = AnyPoint();
                eng::Vec2 to = roll < 70 ? eng::Vec2{from.x, AnyPoint().y} : AnyPoint();
                // The mouse may leave the window while it drags, and lift out there.
                if (roll == 73) to = {to.x * 1.6f - 400.0f, to.y * 1.6f - 700.0f};
                last_ = "drag";
                Driver().Drag(from, to, static_cast<int>(Uniform(1, 20)));
            } else if (roll < 85) {
                last_ = "wait";
                Wait(roll < 83 ? Uniform(1, 150) : Uniform(300, 3000));
            } else if (roll < 86) {
                // The machine stalls (a slow disk, another program): a few long frames, the longest the
                // desktop loop hands on, as the device clock goes on.
                last_ = "stall";
                for (int64_t i = Uniform(1, 10); i > 0; --i) {
                    const auto stallMs = static_cast<float>(Uniform(40, 1000));
                    const float seconds = std::min(stallMs / 1000.0f, eng::FrameLoop::kMaxDeltaSeconds);
                    // The driver's clock moves by one fixed step in the frame; the rest of the stall before
                    // it.
                    Driver().Clock().Advance(static_cast<int64_t>(stallMs) - 1000 / kFramesPerSecond);
                    Driver().GetEngine().RunFrame(seconds);
                }
            } else if (roll < 96) {
                // A spell of the scripted player's sensible taps, so that the game gets on to what a
                // player meets later (more windows, the village, the daily forge) between the random ones.
                last_ = "scripted spell";
                const int64_t frames = Uniform(200, 3000);
                for (int64_t i = 0; i < frames && !failed_; ++i) {
                    session_->Step();
                    player_->AfterFrame();
                    // It buys what it asks the store for.
                    if (store_->Asking()) store_->AnswerSheet(eng::SimulatedStore::Answer::Buy);
                }
            } else {
                GoAwayAndBack();
            }
        } catch (const std::exception& e) {
            Fail(std::string("an exception reached the monkey: ") + e.what());
        }
        played_ += Driver().FramesRun() - before;
        CheckLog();
    }

    // Taps and drags anywhere for `frames`, from the first frames of the start-up on (it goes on meanwhile).
    void TapWhileLoading(int64_t frames) {
        const int64_t until = Driver().FramesRun() + frames;
        while (Driver().FramesRun() < until && !failed_) {
            try {
                const int64_t roll = Uniform(0, 9);
                last_ = "tap while loading";
                if (roll < 4) {
                    Driver().Tap(AnyButton(false).value_or(AnyPoint()));
                } else if (roll < 7) {
                    Driver().Tap(AnyPoint());
                } else if (roll < 8) {
                    Driver().Drag(AnyPoint(), AnyPoint(), static_cast<int>(Uniform(1, 10)));
                } else {
                    Wait(Uniform(1, 20));
                }
            } catch (const std::exception& e) {
                Fail(std::string("an exception reached the monkey: ") + e.what());
            }
            CheckLog();
        }
    }

    // The game loses the focus, behind another window or minimised while the device sleeps a while; then
    // it comes back.
    void GoAwayAndBack() {
        last_ = "away and back";
        eng::FrameLoop& loop = Driver().Loop();
        // A finger still down is lifted where it is with the focus loss, as the desktop window does.
        if (Uniform(0, 3) == 0) {
            const eng::Vec2 at = AnyPoint();
            eng::Fingers().Down(0, at);
            Wait(Uniform(1, 30));
            eng::Fingers().Up(0, at);
        }
        loop.Focus(false);
        if (Uniform(0, 2) == 0) {
            // Another window in front: the game plays on behind it.
            Wait(Uniform(1, 600));
        } else {
            // Minimised: no frames run while the device clock goes on.
            Wait(Uniform(0, 3));
            loop.Pause(true);
            const int64_t awayMs =
                Uniform(0, 2) == 0 ? Uniform(1000, 600000) : Uniform(600000, 5 * 3600000LL);
            Driver().Clock().Set(Driver().Clock().UtcNowMs() + awayMs);
            loop.Pause(false);
            Wait(Uniform(0, 3));
        }
        loop.Focus(true);
        Wait(1);
    }

    // The game is closed (its quit saves it), then started again on its folder a while later; the start may
    // be cut short by another quit first.
    bool Reload() {
        last_ = "quit and start again";
        Close();
        if (!fs::exists(folder_ / "Save" / "SaveFile1.data")) {
            Fail("the quit wrote no save");
            return false;
        }
        CheckLog();
        clockMs_ += Uniform(1000, 3 * 3600000LL);
        // Now and then closed again while it loads, as a player who changed their mind.
        if (Uniform(0, 3) == 0) {
            last_ = "quit while loading";
            if (!Open(Uniform(1, 150))) return false;
            TapWhileLoading(Uniform(0, 60));
            Close();
            CheckLog();
            clockMs_ += Uniform(1000, 60000);
        }
        last_ = "quit and start again";
        if (!Open()) return false;
        const double money = savedMoney_;
        const double diamonds = savedDiamonds_;
        PlayerInfoComponent* wallet = Wallet();
        // A wheel's spin drawn before the quit and not yet paid is paid by the start: the balances may grow,
        // never shrink.
        if (!wallet || wallet->money < money || wallet->diamond < diamonds) {
            std::ostringstream what;
            what << "the save came back with other balances: money " << money << " -> "
                 << (wallet ? wallet->money : -1) << ", diamonds " << diamonds << " -> "
                 << (wallet ? wallet->diamond : -1);
            Fail(what.str());
        }
        return !failed_;
    }

    // By taps alone (ways out first), back to a screen that shows the settings button: the main screen or
    // the village. Ads and transitions end by themselves, so the monkey waits between looks.
    bool FindTheWayHome() {
        constexpr int kLooks = 400;
        int deafTaps = 0;
        for (int look = 0; look < kLooks && !failed_; ++look) {
            if (std::optional<eng::Vec2> settings = Home()) {
                // Home, and it still answers: the settings open (a click action that never ended would leave
                // its button deaf).
                last_ = "tap on the settings button";
                Driver().Tap(*settings);
                Wait(50);
                Scene* game = Game();
                UIComponent* ui = game ? game->GetComponent<UIComponent>() : nullptr;
                if (ui && UIComponentSystem::IsWindowInVisible<UISetting>(ui)) return true;
                if (++deafTaps == 3) {
                    Fail("the settings button does not answer");
                    return false;
                }
                continue;
            }
            const int64_t before = Driver().FramesRun();
            try {
                if (ads_->Showing()) {
                    last_ = "close the ad on the way home";
                    ads_->CloseNow();
                } else if (store_->Asking()) {
                    last_ = "cancel the store's sheet on the way home";
                    store_->AnswerSheet(eng::SimulatedStore::Answer::Cancel);
                } else if (std::optional<eng::Vec2> at = AnyButton(look % 4 != 3)) {
                    Driver().Tap(*at);
                } else {
                    last_ = "tap anywhere on the way home";
                    Driver().Tap(AnyPoint());
                }
            } catch (const std::exception& e) {
                Fail(std::string("an exception reached the monkey: ") + e.what());
            }
            Wait(15);
            played_ += Driver().FramesRun() - before;
            CheckLog();
        }
        if (!failed_) Fail("no way back to the main screen by " + std::to_string(kLooks) + " taps");
        return false;
    }

    // Where the settings button shows to a tap, or none.
    std::optional<eng::Vec2> Home() {
        std::vector<eng::Node*> controls;
        for (eng::Node* root : Driver().GetWorld().Roots()) Collect(*root, controls);
        for (eng::Node* n : controls) {
            if (n->Name() != "E_SettingButton") continue;
            if (std::optional<eng::Vec2> at = Driver().ClickPoint(*n)) return at;
        }
        return std::nullopt;
    }

    std::shared_ptr<eng::CapturingLogSink> log_ = std::make_shared<eng::CapturingLogSink>();
    app::LogSinkScope logScope_{log_};
    std::mt19937_64 rng_;
    uint64_t seed_;
    fs::path folder_;
    int64_t clockMs_ = kMonkeyClockStartUtcMs;
    std::unique_ptr<app::DataFolder> folderLock_;
    std::unique_ptr<app::HeadlessSession> session_;
    std::unique_ptr<app::AutoPlayer> player_;
    std::shared_ptr<eng::SimulatedAdNetwork> ads_;
    std::shared_ptr<eng::SimulatedStore> store_;
    int64_t played_ = 0;
    double savedMoney_ = -1;
    double savedDiamonds_ = -1;
    size_t logSeen_ = 0;
    std::string last_ = "start";
    bool failed_ = false;
};

class MonkeyTest : public ::testing::Test {
protected:
    // The session takes the zone from TZ; the games must not depend on the machine's.
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) oldZone_ = tz;
        ::setenv("TZ", "UTC0", 1);
    }
    void TearDown() override {
        if (oldZone_) {
            ::setenv("TZ", oldZone_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
    }

    // Plays each seed from a copy of `fixture` (a saved game's data folder; empty: a new game).
    void PlaySeeds(const std::vector<uint64_t>& seeds, double seconds, const fs::path& fixture = {}) {
        for (uint64_t seed : seeds) {
            eng::testing::TempFolder folder;
            const fs::path data = folder.Path() / "data";
            if (!fixture.empty()) fs::copy(fixture, data, fs::copy_options::recursive);
            Monkey monkey(seed, data);
            monkey.Play(seconds);
        }
    }

    static fs::path SavedGame(const char* name) {
        return fs::path(FORGE_TEST_SOURCE_DIR) / "bench" / "fixtures" / name;
    }

    std::optional<std::string> oldZone_;
};

TEST_F(MonkeyTest, NewGamesSurviveRandomTaps) {
    PlaySeeds(Seeds({1, 2, 3}), GameSeconds(120));
}

TEST_F(MonkeyTest, SavedGamesSurviveRandomTaps) {
    PlaySeeds(Seeds({4}), GameSeconds(90), SavedGame("game-30m"));
    PlaySeeds(Seeds({5}), GameSeconds(90), SavedGame("game-3h"));
}

}  // namespace
}  // namespace forge
