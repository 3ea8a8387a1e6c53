#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/PointerDispatcher.h"
#include "platform/engine/ui/Selectable.h"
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
    const Vec2 on = WindowPoint({540, 460});
    const Vec2 off = WindowPoint({540, 1400});
    // A press and release on the button clicks it; one that starts off it and ends on it does not.
    for (const auto& [down, up, expected] : {std::tuple{on, on, 1}, std::tuple{off, on, 1}}) {
        w.Inject({K::MouseDown, down.x, down.y});
        Frame();
        w.Inject({K::MouseUp, up.x, up.y});
        Frame();
        EXPECT_EQ(clicks, expected);
    }
}

TEST_F(DesktopTest, WindowFocusMinimiseAndCloseReachTheFrameLoop) {
    std::vector<std::string> calls;
    eng::FrameLoop& loop = driver_->Loop();
    loop.AddFocusListener([&](bool on) { calls.push_back(on ? "focus" : "blur"); });
    loop.AddPauseListener([&](bool on) { calls.push_back(on ? "pause" : "resume"); });
    loop.AddQuitListener([&] { calls.push_back("quit"); });
    Window& w = driver_->GetWindow();

    Frame();  // the window opens with the focus
    w.Inject({K::FocusGained});
    w.Inject({K::FocusLost});
    Frame();
    // Minimised, the game is paused: no frames run and no game time passes until it is shown again.
    w.Inject({K::Minimised});
    const int64_t frames = driver_->FramesRun();
    const double seconds = driver_->GameSeconds();
    EXPECT_TRUE(driver_->RunFrame());
    EXPECT_TRUE(driver_->RunFrame());
    EXPECT_EQ(driver_->FramesRun(), frames);
    EXPECT_DOUBLE_EQ(driver_->GameSeconds(), seconds);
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

TEST_F(DesktopTest, RunStopsAfterItsGameTime) {
    driver_->Run(0.1);
    EXPECT_EQ(driver_->FramesRun(), 5);
    EXPECT_TRUE(driver_->Loop().QuitRequested());
    std::string error;
    EXPECT_FALSE(driver_->GetWindow().ReadFrame(error).Empty()) << error;
}

}  // namespace
}  // namespace forge::sdl::test
