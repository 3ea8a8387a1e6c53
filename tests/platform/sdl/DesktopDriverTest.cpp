/*
 * Drives the desktop driver from injected window events to their results: clicks, focus changes,
 * held music, scrolls, and the sheets of ads, purchases and consent. A test queues events on the
 * window, runs a frame so that the driver reads them, then compares what listeners recorded or the
 * pixels read back. The simulated services take their time from a local variable which the test
 * moves by hand, and act on it when pumped. They sit in global slots, so a test that installs one
 * puts the previous one back at its end.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/input/Fingers.h"
#include "platform/engine/ui/PointerDispatcher.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/sdl/Audio.h"
#include "platform/services/Services.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace forge::sdl::test {
namespace {

using K = SyntheticInput::Kind;

TEST_F(DesktopTest, MouseClicksAButtonThroughFingerZeroAndThePointer) {
    eng::Node::Create("EventSystem")->Add<eng::PointerDispatcher>();
    eng::Node* canvas = Canvas("UI");
    eng::Node* button = Box("Play", canvas, {0, -500}, {400, 140}, {0.2f, 0.6f, 0.3f, 1});
    int clicks = 0;
    button->Add<eng::Button>()->onClick.AddListener([&] { ++clicks; });
    Frame();

    Window& w = driver_->GetWindow();
    // Canvas positions count from the middle of the 1080 x 1920 frame with y upwards, so the
    // button at (0, -500) has its centre at (540, 960 - 500) = (540, 460). The second point lies
    // far above it.
    const Vec2 on = WindowPoint({540, 460});
    const Vec2 off = WindowPoint({540, 1400});
    // A press and release on the button clicks it; one that starts off it and ends on it does not.
    for (const auto& [down, up, expected] : {std::tuple{on, on, 1}, std::tuple{off, on, 1}}) {
        // Press and release each get a frame of their own, so the game sees a finger that is down
        // in one frame and lifted in a later one.
        w.Inject({K::MouseDown, down.x, down.y});
        Frame();
        w.Inject({K::MouseUp, up.x, up.y});
        Frame();
        // The count runs on over both rounds: 1 after the real click and still 1 after the press
        // that began outside. A wrong second click would show as 2.
        EXPECT_EQ(clicks, expected);
    }
}

TEST_F(DesktopTest, WindowFocusMinimiseAndCloseReachTheFrameLoop) {
    // All the listeners write to one list, so the comparison at the end checks their order and
    // that nothing is reported twice, not just that each was called.
    std::vector<std::string> calls;
    eng::FrameLoop& loop = driver_->Loop();
    loop.AddFocusListener([&](bool on) { calls.push_back(on ? "focus" : "blur"); });
    loop.AddPauseListener([&](bool on) { calls.push_back(on ? "pause" : "resume"); });
    loop.AddQuitListener([&] { calls.push_back("quit"); });
    Window& w = driver_->GetWindow();

    Frame();  // the window opens with the focus
    // This repeats a state the window already has. The list expected at the end holds a single
    // "focus" before "blur", so the repeat must not reach the listeners.
    w.Inject({K::FocusGained});
    w.Inject({K::FocusLost});
    Frame();
    // Minimised, the game is paused: no frames run and no game time passes until it is shown again.
    w.Inject({K::Minimised});
    // The baseline is read after the event is queued but before the driver handles it, so a frame
    // run by the very call that minimises would show up too.
    const int64_t frames = driver_->FramesRun();
    const double seconds = driver_->GameSeconds();
    // Paused is not over: RunFrame still returns true, though it counts no frame and adds no game
    // time. It returns false when the game is to end, as after the close event below.
    EXPECT_TRUE(driver_->RunFrame());
    EXPECT_TRUE(driver_->RunFrame());
    EXPECT_EQ(driver_->FramesRun(), frames);
    EXPECT_DOUBLE_EQ(driver_->GameSeconds(), seconds);
    // Being shown and getting the focus back are separate events. Read in one frame, they still
    // arrive in the order queued: "resume", then "focus".
    w.Inject({K::Restored});
    w.Inject({K::FocusGained});
    Frame();
    EXPECT_EQ(driver_->FramesRun(), frames + 1);
    EXPECT_NEAR(driver_->GameSeconds(), seconds + 0.02,
                1e-6);  // the fixed step, not the time spent minimised

    w.Inject({K::Close});
    EXPECT_FALSE(driver_->RunFrame());
    driver_->Run(std::nullopt);  // over already: it only confirms the quit, once
    EXPECT_EQ(calls, (std::vector<std::string>{"focus", "blur", "pause", "resume", "focus", "quit"}));
}

class DesktopSoundTest : public DesktopTest {
protected:
    // The flag is set in the constructor because gtest builds the fixture before it calls SetUp,
    // and SetUp is where the driver is opened with these settings.
    DesktopSoundTest() { sound = true; }
};

// Minimised, the game stands still, and so does its sound: the music is held with the rest, and goes on
// when the window is shown again.
TEST_F(DesktopSoundTest, MinimisedTheMusicIsHeldWithTheGame) {
    TempDir dir;
    const std::string path = dir.File("music.wav");
    std::vector<int16_t> samples(22050, 4000);
    const std::vector<uint8_t> wav = WavBytes(samples, 22050);
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the clip is played from that path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    auto* music = eng::Node::Create("音乐模板")->Add<eng::AudioSource>();
    music->SetClip(std::make_shared<eng::AudioClip>("BGM", path, 1.0f));
    // Looping keeps the clip from running out during the test, so the last check still finds one
    // channel playing.
    music->SetLoop(true);
    music->Play();
    Frame();
    // With -1, SDL_mixer answers for all channels together: how many play, how many are paused. A
    // paused channel still counts as playing, so Mix_Playing alone cannot tell held music from
    // running music, and both are asked.
    ASSERT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_Paused(-1), 0);

    Window& w = driver_->GetWindow();
    w.Inject({K::Minimised});
    // The sound is held within the same call that reads the event, although that call runs no game
    // frame.
    EXPECT_TRUE(driver_->RunFrame());
    EXPECT_EQ(Mix_Paused(-1), 1);
    w.Inject({K::Restored});
    Frame();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

// The wheel is a scroll where the mouse is, as the drag it stands for: a step up (away from the user) shows
// what lies above, as a finger dragged down does. Over the bars beside the frame, or under an ad, it moves
// nothing.
TEST_F(DesktopTest, TheWheelScrollsAsADragWhereTheMouseIs) {
    std::vector<eng::ScrollEvent> heard;
    eng::Fingers().SubscribeScroll([&](const eng::ScrollEvent& e) { heard.push_back(e); });
    Window& w = driver_->GetWindow();
    const Vec2 at = WindowPoint({300, 1500});
    const float step = DesktopDriver::kWheelStepPixels;
    w.Inject({K::Wheel, at.x, at.y, 0.0f, 1.0f});
    w.Inject({K::Wheel, at.x, at.y, -0.5f, -2.0f});
    Frame();
    // Two wheel events read in one frame stay two scrolls; they are not added up into one.
    ASSERT_EQ(heard.size(), 2u);
    // The point went from frame to window coordinates and back, so rounding may shift it slightly;
    // the tolerance of 1.5 allows for that.
    EXPECT_NEAR(heard[0].position.x, 300, 1.5f);
    EXPECT_NEAR(heard[0].position.y, 1500, 1.5f);
    // Both axes change sign between wheel and drag: wheel (0, 1) gives (0, -step), and wheel
    // (-0.5, -2) gives (0.5 * step, 2 * step).
    EXPECT_EQ(heard[0].delta, (Vec2{0, -step}));
    EXPECT_EQ(heard[1].delta, (Vec2{0.5f * step, 2 * step}));

    int64_t now = 1000000;
    auto network =
        std::make_shared<eng::SimulatedAdNetwork>(eng::SimulatedAdConfig{}, [&now] { return now; });
    // SetAds hands back the service it replaces. It must be put back before the test ends, because
    // the network's clock reads a local variable of this test through a reference.
    std::shared_ptr<eng::IAdService> previous = eng::SetAds(network);
    // The first pump starts loading the ad. Once the clock is past loadMs the second pump finds it
    // loaded, and only then is there an ad to show.
    network->Pump();
    now += network->Config().loadMs + 1;
    network->Pump();
    network->ShowReward("KDV_Ad_Reward_15", nullptr, nullptr);
    network->Pump();
    Frame();
    w.Inject({K::Wheel, at.x, at.y, 0.0f, 1.0f});
    Frame();
    EXPECT_EQ(heard.size(), 2u) << "the ad takes the wheel";
    network->CloseNow();
    network->Pump();
    Frame();
    eng::SetAds(previous);

    // The first driver is destroyed before the second is opened, so the two never exist side by
    // side.
    driver_.reset();
    // A window wider than the frame: bars on both sides.
    DesktopConfig config;
    config.window.windowHeight = 400;
    config.window.vsync = false;
    config.window.maxFramesPerSecond = 0;
    config.fixedStepSeconds = 0.02f;
    config.sound = false;
    std::string error;
    driver_ = DesktopDriver::Open(config, error);
    ASSERT_TRUE(driver_) << error;
    // The new driver needs a subscription of its own. If the first listener were still active as
    // well, a single scroll would be recorded twice and the count below would be 4 instead of 3.
    eng::Fingers().SubscribeScroll([&](const eng::ScrollEvent& e) { heard.push_back(e); });
    SDL_SetWindowSize(driver_->GetWindow().SdlWindow(), 800, 400);
    Frame();
    // The portrait frame is scaled to fit the window whole: at 400 high it is 400 * 1080 / 1920 =
    // 225 wide, which leaves a bar of about (800 - 225) / 2 = 287 on either side when a window
    // unit is one pixel.
    const Letterbox box = driver_->GetWindow().CurrentLetterbox();
    ASSERT_GT(box.x, 10);
    // Half of box.x is the middle of the left bar, about 143. The second event is at the middle of
    // the frame, about 400, and is the one that may be heard.
    driver_->GetWindow().Inject({K::Wheel, static_cast<float>(box.x) / 2, 200, 0.0f, 1.0f});
    driver_->GetWindow().Inject({K::Wheel, static_cast<float>(box.x + box.w / 2), 200, 0.0f, 1.0f});
    Frame();
    EXPECT_EQ(heard.size(), 3u) << "only the one over the frame";
}

TEST_F(DesktopTest, RunStopsAfterItsGameTime) {
    // At the fixed step of 0.02 s, 0.1 s of game time is 5 frames. Run then requests the quit
    // itself, with no close event from the window.
    driver_->Run(0.1);
    EXPECT_EQ(driver_->FramesRun(), 5);
    EXPECT_TRUE(driver_->Loop().QuitRequested());
    std::string error;
    EXPECT_FALSE(driver_->GetWindow().ReadFrame(error).Empty()) << error;
}

TEST_F(DesktopTest, AnAdShowsAsASheetWithACloseButtonThatTakesTheTouches) {
    int64_t now = 1000000;
    auto network = std::make_shared<eng::SimulatedAdNetwork>(eng::SimulatedAdConfig{}, [&now] { return now; });
    std::shared_ptr<eng::IAdService> previous = eng::SetAds(network);
    eng::Node::Create("EventSystem")->Add<eng::PointerDispatcher>();
    eng::Node* button = Box("Play", Canvas("UI"), {0, -500}, {400, 140}, {0.2f, 0.6f, 0.3f, 1});
    int clicks = 0;
    button->Add<eng::Button>()->onClick.AddListener([&] { ++clicks; });
    network->Pump();
    now += network->Config().loadMs + 1;
    network->Pump();
    int rewards = 0;
    network->ShowReward("KDV_Ad_Reward_15", [&] { ++rewards; }, nullptr);
    network->Pump();
    Frame();
    std::string error;
    Image shot = driver_->GetWindow().ReadFrame(error);
    ASSERT_FALSE(shot.Empty()) << error;
    // This is the centre of the game's button, so finding the sheet's colour here shows that the
    // button is drawn over.
    EXPECT_TRUE(Near(shot.AtLogical(540, 460), AdOverlay::kSheet)) << "the sheet covers the game";
    const Rect close = driver_->GetAdOverlay().CloseButton();
    // The sample lies 4 units in from the button's corner, away from its middle, so that it reads
    // the plain face and not a label.
    EXPECT_TRUE(Near(shot.AtLogical(static_cast<int>(close.x + 4), static_cast<int>(close.y + 4)), AdOverlay::kButton));

    Window& w = driver_->GetWindow();
    const Vec2 onGame = WindowPoint({540, 460});
    w.Inject({K::MouseDown, onGame.x, onGame.y});
    Frame();
    w.Inject({K::MouseUp, onGame.x, onGame.y});
    Frame();
    EXPECT_EQ(clicks, 0) << "the game under the ad gets no touch";

    // The overlay gives its rectangle in frame coordinates, so its centre goes through WindowPoint
    // just as a point of the game does.
    const Vec2 onClose = WindowPoint({close.x + close.width / 2, close.y + close.height / 2});
    w.Inject({K::MouseDown, onClose.x, onClose.y});
    Frame();
    w.Inject({K::MouseUp, onClose.x, onClose.y});
    network->Pump();
    Frame();
    EXPECT_FALSE(network->Showing());
    EXPECT_EQ(network->Delivered(), (std::vector<std::string>{"RewardShown", "RewardClosed"}));
    shot = driver_->GetWindow().ReadFrame(error);
    EXPECT_FALSE(Near(shot.AtLogical(540, 460), AdOverlay::kSheet)) << "the game shows again";
    // Another second and one more pump give a late reward the chance to arrive. Without them the
    // count could be 0 merely because nothing had been delivered yet.
    now += 1000;
    network->Pump();
    EXPECT_EQ(rewards, 0) << "closed early: no reward";
    eng::SetAds(previous);
}

// An ad or a purchase sheet that comes up while the mouse is held takes the release: the game's finger is
// lifted when the sheet appears, so no press (a held upgrade that repeats) goes on under it, and the first
// tap after it is a tap of its own.
TEST_F(DesktopTest, ASheetThatComesUpUnderAHeldMouseLiftsTheGamesFinger) {
    int64_t now = 1000000;
    auto network =
        std::make_shared<eng::SimulatedAdNetwork>(eng::SimulatedAdConfig{}, [&now] { return now; });
    std::shared_ptr<eng::IAdService> previousAds = eng::SetAds(network);
    eng::SimulatedStoreConfig config;
    // With askPlayer set, a purchase waits for an answer on a sheet, which is what has to come up
    // over the held mouse.
    config.askPlayer = true;
    auto store = std::make_shared<eng::SimulatedStore>(config, [&now] { return now; });
    std::shared_ptr<eng::IPurchaseService> previousStore = eng::SetPurchases(store);
    store->Init({{"tarnvok_iap1", eng::ProductKind::Consumable}});
    network->Pump();  // starts loading
    // Moving the clock past the longer of the two waits makes both services ready in one step.
    now += std::max(config.initMs, network->Config().loadMs) + 1;
    store->Pump();
    network->Pump();
    ASSERT_TRUE(store->IsInitialized() && network->IsRewardReady());
    int downs = 0;
    int ups = 0;
    eng::Fingers().Subscribe(eng::FingerPhase::Down, [&](const eng::Finger&) { ++downs; });
    eng::Fingers().Subscribe(eng::FingerPhase::Up, [&](const eng::Finger&) { ++ups; });
    Window& w = driver_->GetWindow();
    const Vec2 at = WindowPoint({540, 960});

    // The two arrays run in parallel: index 0 is the ad, index 1 the purchase sheet. The loop uses
    // one index for both, so a new kind of sheet needs an entry at the same place in each and a
    // higher loop limit.
    const std::function<void()> bringUp[] = {
        [&] { network->ShowReward("KDV_Ad_Reward_15", nullptr, nullptr); },
        [&] { store->Purchase("tarnvok_iap1"); },
    };
    const std::function<void()> takeDown[] = {
        [&] { network->CloseNow(); },
        [&] { store->AnswerSheet(eng::SimulatedStore::Answer::Cancel); },
    };
    for (int sheet = 0; sheet < 2; ++sheet) {
        SCOPED_TRACE(sheet == 0 ? "an ad" : "a purchase sheet");
        downs = ups = 0;
        w.Inject({K::MouseDown, at.x, at.y});
        Frame();
        // Finger 0 is the mouse. It must be down here, or its absence after the sheet appears
        // would prove nothing.
        ASSERT_NE(eng::Fingers().Find(0), nullptr);
        bringUp[sheet]();
        network->Pump();
        Frame();
        EXPECT_EQ(eng::Fingers().Find(0), nullptr) << "the mouse is still held, but the sheet has it";
        EXPECT_EQ(ups, 1);
        // The release comes while the sheet is up and belongs to it; the game already had its lift
        // when the sheet appeared.
        w.Inject({K::MouseUp, at.x, at.y});
        Frame();
        takeDown[sheet]();
        // The clock step and the pumps let the closing finish, so the next tap goes to the game
        // and not to a sheet on its way out.
        now += 1000;
        network->Pump();
        store->Pump();
        Frame();
        w.Inject({K::MouseDown, at.x, at.y});
        Frame();
        w.Inject({K::MouseUp, at.x, at.y});
        Frame();
        EXPECT_EQ(downs, 2) << "the tap after the sheet presses anew";
        // One lift came from the sheet and one from the new tap. Had the release under the sheet
        // been passed on too, this would be 3.
        EXPECT_EQ(ups, 2);
    }
    eng::SetAds(previousAds);
    eng::SetPurchases(previousStore);
}

}  // namespace
TEST_F(DesktopTest, APurchaseAsksOnASheetThatTakesTheTouchesAndAnswersTheStore) {
    int64_t now = 1000000;
    eng::SimulatedStoreConfig config;
    config.askPlayer = true;
    auto store = std::make_shared<eng::SimulatedStore>(config, [&now] { return now; });
    std::shared_ptr<eng::IPurchaseService> previous = eng::SetPurchases(store);
    std::vector<std::string> heard;
    eng::PurchaseNotifications n;
    n.success = [&](const eng::StoreTransaction& t) { heard.push_back("success " + t.productId); };
    n.failed = [&](const std::string& id) { heard.push_back("failed " + id); };
    n.pending = [&](const std::string& id) { heard.push_back("pending " + id); };
    store->SetNotifications(n);
    store->Init({{"tarnvok_iap1", eng::ProductKind::Consumable}});
    // The clock moves by exactly initMs, so the wait has to count as over when its full time is
    // reached, not only once it is exceeded.
    now += config.initMs;
    store->Pump();
    eng::Node::Create("EventSystem")->Add<eng::PointerDispatcher>();
    eng::Node* button = Box("Play", Canvas("UI"), {0, -500}, {400, 140}, {0.2f, 0.6f, 0.3f, 1});
    int clicks = 0;
    button->Add<eng::Button>()->onClick.AddListener([&] { ++clicks; });
    Window& w = driver_->GetWindow();
    auto centre = [](const Rect& r) { return Vec2{r.x + r.width / 2, r.y + r.height / 2}; };
    // A sheet takes answers once it has been up a moment (frames of 0.02 s).
    auto settle = [&] {
        // 25 frames of 0.02 s are 0.5 s. If the settle time were raised to that or more, the build
        // would stop here instead of the taps below being ignored without a reason.
        static_assert(25 * 0.02 > PurchaseOverlay::kSettleSeconds);
        for (int i = 0; i < 25; ++i) Frame();
    };
    PurchaseOverlay& sheet = driver_->GetPurchaseOverlay();
    std::string error;

    store->Purchase("tarnvok_iap1");
    Frame();
    Image shot = w.ReadFrame(error);
    ASSERT_FALSE(shot.Empty()) << error;
    // The rectangle is copied, so the same spot can be sampled again at the end, when the sheet is
    // gone.
    const Rect buy = sheet.ButtonOf(PurchaseOverlay::Choice::Buy);
    EXPECT_TRUE(Near(shot.AtLogical(static_cast<int>(buy.x + 4), static_cast<int>(buy.y + 4)), PurchaseOverlay::kBuy));
    // The second click of a double click on the game's buy button lands on the sheet that it opened.
    Tap(centre(sheet.ButtonOf(PurchaseOverlay::Choice::Cancel)));
    EXPECT_TRUE(store->Asking()) << "a press as the sheet appears answers nothing";
    settle();
    // The game's button is 140 high about y = 460 and so reaches from 390 to 530: y = 400 is still
    // on it, while its centre might meet a button of the sheet.
    Tap({540, 400});  // on the game's button, between two of the sheet's
    EXPECT_EQ(clicks, 0) << "the game under the sheet gets no touch";
    EXPECT_TRUE(store->Asking());
    Tap(centre(buy));
    // The answer closes the question, but the store reports the result only after its latency, so
    // the clock has to move before the pump.
    now += config.latencyMs;
    store->Pump();
    EXPECT_FALSE(store->Asking());

    store->Purchase("tarnvok_iap1");
    settle();
    Tap(centre(sheet.ButtonOf(PurchaseOverlay::Choice::Defer)));
    // A deferred purchase does not block the next one: the same product is asked for again with no
    // clock step in between, and gets its own sheet.
    store->Purchase("tarnvok_iap1");
    settle();
    Tap(centre(sheet.ButtonOf(PurchaseOverlay::Choice::Cancel)));
    now += config.latencyMs;
    store->Pump();
    // The three answers in turn: Buy gives success, Defer gives pending, Cancel gives failed. Each
    // is reported once.
    EXPECT_EQ(heard, (std::vector<std::string>{"success tarnvok_iap1", "pending tarnvok_iap1", "failed tarnvok_iap1"}));
    shot = w.ReadFrame(error);
    EXPECT_FALSE(Near(shot.AtLogical(static_cast<int>(buy.x + 4), static_cast<int>(buy.y + 4)), PurchaseOverlay::kBuy))
        << "the game shows again";
    eng::SetPurchases(previous);
}

// Where the geography calls for consent, the consent form covers the game and takes the touches; its answer
// reaches the consent service. Elsewhere no form shows at all.
TEST_F(DesktopTest, TheConsentFormShowsOnlyWhenRequiredAndTakesTheTouches) {
    int64_t now = 1000000;
    auto consent =
        std::make_shared<eng::SimulatedConsentService>(eng::SimulatedConsentConfig{}, [&now] { return now; });
    std::shared_ptr<eng::IConsentService> previous = eng::SetConsent(consent);
    eng::Node::Create("EventSystem")->Add<eng::PointerDispatcher>();
    eng::Node* button = Box("Play", Canvas("UI"), {0, -500}, {400, 140}, {0.2f, 0.6f, 0.3f, 1});
    int clicks = 0;
    button->Add<eng::Button>()->onClick.AddListener([&] { ++clicks; });
    Window& w = driver_->GetWindow();
    auto centre = [](const Rect& r) { return Vec2{r.x + r.width / 2, r.y + r.height / 2}; };
    ConsentOverlay& sheet = driver_->GetConsentOverlay();
    std::vector<std::string> heard;

    // The round that brings the form up comes last, because the checks after the loop work on the
    // form it leaves showing. With the rounds swapped they would find none.
    for (const char* geography : {"", "EEA"}) {
        SCOPED_TRACE(geography);
        eng::ConsentRequest request;
        request.debugGeography = geography;
        consent->RequestInfoUpdate(request, [](const std::optional<std::string>&) {});
        consent->Pump();
        // The callback records the error if there is one, otherwise the status. It fires without a
        // form when none is required, and after the player's answer when one is shown, so the
        // second entry arrives only with the tap on Decline.
        consent->LoadAndShowFormIfRequired([&](const std::optional<std::string>& error) {
            heard.push_back(error ? *error : eng::ConsentStatusName(consent->Status()));
        });
        consent->Pump();
        // The half second serves both rounds: a form that should not show gets time to appear, and
        // one that does show gets past its settle time, so that it accepts the tap below.
        static_assert(25 * 0.02 > ConsentOverlay::kSettleSeconds);
        for (int i = 0; i < 25; ++i) Frame();
        EXPECT_EQ(sheet.Showing(), std::string(geography) == "EEA");
    }
    std::string error;
    Image shot = w.ReadFrame(error);
    ASSERT_FALSE(shot.Empty()) << error;
    const Rect accept = sheet.ButtonOf(ConsentOverlay::Choice::Accept);
    EXPECT_TRUE(Near(shot.AtLogical(static_cast<int>(accept.x + 4), static_cast<int>(accept.y + 4)),
                     ConsentOverlay::kAccept));
    Tap({540, 460});  // on the game's button
    EXPECT_EQ(clicks, 0) << "the game under the form gets no touch";
    Tap(centre(sheet.ButtonOf(ConsentOverlay::Choice::Decline)));
    EXPECT_FALSE(sheet.Showing());
    // "Obtained" means that the player has answered, not that he agreed: declining leads to it as
    // well. Whoever needs the answer itself must read Choice.
    EXPECT_EQ(heard, (std::vector<std::string>{"NotRequired", "Obtained"}));
    // The choice has three states: empty while nothing is chosen, true, and false. Comparing with
    // an optional that holds false tells a refusal from no answer.
    EXPECT_EQ(consent->Choice(), std::optional<bool>(false));
    eng::SetConsent(previous);
}

// The store's id of the product stands small at the sheet's foot, under its buttons: all of it on the sheet,
// with a margin to the sheet's edge and to the last button.
TEST_F(DesktopTest, ThePurchaseSheetShowsTheProductIdClearOfItsFootAndButtons) {
    int64_t now = 1000000;
    eng::SimulatedStoreConfig config;
    config.askPlayer = true;
    auto store = std::make_shared<eng::SimulatedStore>(config, [&now] { return now; });
    std::shared_ptr<eng::IPurchaseService> previous = eng::SetPurchases(store);
    store->Init({{"tarnvok_iap1", eng::ProductKind::Consumable}});
    now += config.initMs;
    store->Pump();
    PurchaseOverlay& sheet = driver_->GetPurchaseOverlay();
    // This text supplies only a title and a price. The id is not part of it, so the writing looked
    // for under the buttons does not come from here.
    sheet.SetProductText([](const std::string&) {
        return PurchaseOverlay::ProductText{"Diamonds", "$1.99"};
    });
    store->Purchase("tarnvok_iap1");
    Frame();
    std::string error;
    const Image shot = driver_->GetWindow().ReadFrame(error);
    ASSERT_FALSE(shot.Empty()) << error;

    const Rect face = sheet.SheetRect();
    const Rect cancel = sheet.ButtonOf(PurchaseOverlay::Choice::Cancel);
    // With y upwards, face.y is the sheet's foot and cancel.y the lower edge of the Cancel button.
    // The strip between them holds the id, and it needs a positive height for the counts below to
    // mean anything.
    ASSERT_GT(cancel.y, face.y);
    // Ink is whatever differs from the sheet's plain colour, so the count finds writing in any
    // other colour.
    auto ink = [&](const Rect& area) {
        return CountNot(shot, area, [](const Pixel& p) { return Near(p, PurchaseOverlay::kSheet); });
    };
    const float margin = 12.0f;
    const Rect foot{face.x, face.y, face.width, cancel.y - face.y};
    EXPECT_GT(ink(foot), 20) << "the id is written under the buttons";
    // The lowest 12 units of the strip and the 12 just under the button must be bare. Together
    // with the ink found above, this puts the id between the two margins.
    EXPECT_EQ(ink({face.x, face.y, face.width, margin}), 0) << "the id clear of the sheet's foot";
    EXPECT_EQ(ink({face.x, cancel.y - margin, face.width, margin}), 0) << "the id clear of the Cancel button";
    eng::SetPurchases(previous);
}

}  // namespace forge::sdl::test
