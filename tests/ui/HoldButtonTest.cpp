/*
 * Checks a button with long press enabled by putting a simulated finger on it and stepping frames
 * of 20 ms. The fixture builds the button under the normal root and records two things: the order
 * of the down, up and cancel callbacks, and the time of each hold callback since the press. A
 * press must end in either up or cancel, and the hold must stop repeating whichever way it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/UiFixture.h"
#include "platform/engine/input/Fingers.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/helper/UIButton.h"

namespace forge {
namespace {

class HoldButtonTest : public test::UiTest {
protected:
    void SetUp() override {
        test::UiTest::SetUp();
        eng::Node* node = eng::Node::Create("Hold", Find("Global/UIRoot/NormalRoot"));
        eng::SetSizeDelta(*node, {200, 100});
        node->Add<eng::Image>();
        button_ = node->Add<UIButton>();
        button_->enableLongPress = true;
        button_->pointDownAction.push_back([this] { events_.push_back("down"); });
        button_->pointUpAction.push_back([this] { events_.push_back("up"); });
        button_->AddLongPressAction([this] { holds_.push_back(Ms()); });
        Step();
        centre_ = eng::WorldToScreenPoint(nullptr, eng::WorldRectPoint(*node, {0.5f, 0.5f}));
    }
    // Time is derived from the number of frames run, not from a real clock, so the measured
    // intervals are the same on every run.
    int64_t Ms() const { return static_cast<int64_t>(driver_->FramesRun()) * 20 - pressedAt_; }
    // The finger goes down between two frames; time is counted from the last frame before it.
    void Press() {
        pressedAt_ = static_cast<int64_t>(driver_->FramesRun()) * 20;
        // The finger only changes the input state; the button reacts during the step that follows.
        // That step counts as the first 20 ms of the hold.
        eng::Fingers().Down(0, centre_);
        Step();
    }
    void HoldFor(int ms) { Step(ms / 20); }

    UIButton* button_ = nullptr;
    eng::Vec2 centre_;
    int64_t pressedAt_ = 0;
    std::vector<std::string> events_;
    std::vector<int64_t> holds_;
};

TEST_F(HoldButtonTest, AShortPressNeverReachesTheHold) {
    Press();
    // With the frame inside Press this makes 260 ms, still short of the 300 ms at which the hold
    // begins. The 30 frames after the release would reveal a hold that fires late.
    HoldFor(240);
    eng::Fingers().Up(0, centre_);
    Step(30);
    EXPECT_EQ(events_, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(holds_.empty());
}

TEST_F(HoldButtonTest, AHoldRepeatsAfter300MsAndThenEvery100MsUntilRelease) {
    Press();
    HoldFor(1000);
    eng::Fingers().Up(0, centre_);
    Step();
    const size_t fired = holds_.size();
    Step(30);
    EXPECT_EQ(holds_.size(), fired) << "nothing after the release";
    // Even at the slowest allowed pace, 320 ms and then every 120 ms, the calls fall at 320, 440,
    // 560, 680, 800 and 920, which is six within the 1020 ms held.
    ASSERT_GE(holds_.size(), 6u);
    EXPECT_GE(holds_[0], 300);
    EXPECT_LE(holds_[0], 320) << "the first frame after 300 ms, within a frame";
    for (size_t i = 1; i < holds_.size(); ++i) {
        // A call can come only on a frame, so an interval may run over by up to one frame of 20 ms
        // but must never be short.
        EXPECT_GE(holds_[i] - holds_[i - 1], 100) << i;
        EXPECT_LE(holds_[i] - holds_[i - 1], 120) << i;
    }
    EXPECT_EQ(events_, (std::vector<std::string>{"down", "up"}));
}

// A finger slid off the button has changed its mind: the repeat stops there, and the release, wherever it
// comes, cancels the press instead of calling the up callbacks (an upgrade bought on it would spend the
// money the player just declined to).
TEST_F(HoldButtonTest, DraggingOffTheButtonCancelsThePressAndItsRelease) {
    // Added once, outside the loop; inside it, the second round would record "cancel" twice.
    button_->pointCancelAction.push_back([this] { events_.push_back("cancel"); });
    for (const bool backOnTheButton : {false, true}) {
        SCOPED_TRACE(backOnTheButton ? "released back on the button" : "released off it");
        events_.clear();
        holds_.clear();
        Press();
        HoldFor(400);
        ASSERT_FALSE(holds_.empty());
        eng::Fingers().Move(0, centre_ + eng::Vec2{0, 400});
        Step();
        // Counted after the frame that handles the move, so the 400 ms that follow must add
        // nothing although the finger is still down.
        const size_t fired = holds_.size();
        HoldFor(400);
        EXPECT_EQ(holds_.size(), fired);
        EXPECT_FALSE(button_->IsLongPress());
        // In the second round the finger slides back before it lifts. The press stays cancelled
        // all the same, so no "up" may follow.
        const eng::Vec2 release = backOnTheButton ? centre_ : centre_ + eng::Vec2{0, 400};
        eng::Fingers().Move(0, release);
        Step();
        eng::Fingers().Up(0, release);
        Step(30);
        EXPECT_EQ(holds_.size(), fired);
        EXPECT_EQ(events_, (std::vector<std::string>{"down", "cancel"}));
    }
}

TEST_F(HoldButtonTest, DeactivationUnderAPressingFingerCallsTheCancelCallbacksOnce) {
    button_->pointCancelAction.push_back([this] { events_.push_back("cancel"); });
    // A press that ends with its release cancels nothing, and neither does a later deactivation.
    Press();
    eng::Fingers().Up(0, centre_);
    Step();
    // No finger is on the button here, so hiding it must leave the recorded events as they were.
    button_->GetNode().SetActive(false);
    button_->GetNode().SetActive(true);
    Step();
    EXPECT_EQ(events_, (std::vector<std::string>{"down", "up"}));

    events_.clear();
    Press();
    button_->GetNode().SetActive(false);
    Step();
    // The press was already cancelled when the button was hidden, so neither this release nor the
    // later hiding may add an event.
    eng::Fingers().Up(0, centre_);
    Step();
    button_->GetNode().SetActive(true);
    button_->GetNode().SetActive(false);
    EXPECT_EQ(events_, (std::vector<std::string>{"down", "cancel"}));
}

TEST_F(HoldButtonTest, ClearingTheHoldFlagStopsTheRepeatEarly) {
    Press();
    HoldFor(400);
    // Clears the flag while the finger stays down, so the repeat must end without any release or
    // move.
    button_->IsLongPress(false);
    const size_t fired = holds_.size();
    HoldFor(400);
    EXPECT_EQ(holds_.size(), fired);
}

}  // namespace
}  // namespace forge
