#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/common/UiFixture.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/TimerInvokeType.h"
#include "ui/widgets/ESProgress.h"

namespace forge {
namespace {

// The owner of a test bar: its frame-timer handler runs the bar and counts the wraps.
class TestBarOwner final : public Entity, public IAwake<> {
    FORGE_ENTITY(TestBarOwner, Entity)
    Ref<ESProgress> bar;
    int wraps = 0;
    std::vector<float> afterWrap;  // the value right after each wrap
};

// A timer kind the game itself never arms.
constexpr int32_t kTestBarTimer = TimerInvokeType::SessionAcceptTimeout;

FORGE_TIMER(TestBarOwnerProgressTimer, kTestBarTimer, TestBarOwner) {
    if (!self || !self->bar) return;
    bool isMax = false;
    ESProgressSystem::Run(self->bar.get(), isMax);
    if (isMax) {
        ++self->wraps;
        self->afterWrap.push_back(self->bar->current);
    }
}

// Starts a bar from its own frame step, as a window does when it opens, and sets it going at once.
class TestBarStarter final : public Entity, public IAwake<>, public IUpdate {
    FORGE_ENTITY(TestBarStarter, Entity)
    Ref<ESProgress> bar;
    Entity* owner = nullptr;
    bool start = false;
};

FORGE_UPDATE_SYSTEM(TestBarStarterUpdateSystem, TestBarStarter) {
    if (!self->start || !self->bar) return;
    self->start = false;
    ESProgressSystem::Init(self->bar.get(), 3, 10, kTestBarTimer, self->owner);
    ESProgressSystem::SetTarget(self->bar.get(), 7, 10);
}

class ProgressBarTest : public test::UiTest {
protected:
    float StepSeconds() const override { return 1.0f / 60.0f; }
    int LatencyFrames() const override { return 0; }
    void SetUp() override {
        test::UiTest::SetUp();
        owner_ = Client()->AddChild<TestBarOwner>();
        barNode_ = Assets().InstantiateNow("ES_Progress", Find("Global/UIRoot/NormalRoot"));
        owner_->bar = owner_->AddChild<ESProgress>();
        owner_->bar->AddComponent<ESProgressViewComponent>(barNode_);
    }
    ESProgress* Bar() { return owner_->bar.get(); }
    float Fill() { return Bar()->View()->E_BarImage()->FillAmount(); }

    Ref<TestBarOwner> owner_;
    eng::Node* barNode_ = nullptr;
};

TEST_F(ProgressBarTest, EasesAQuarterOfTheGapPerFrameAt60FramesAndStopsWithinAHundredth) {
    Step(3);  // a bar that waited a while before it was started
    ESProgressSystem::Init(Bar(), 3, 10, kTestBarTimer, owner_.get());
    EXPECT_FLOAT_EQ(Fill(), 0.3f) << "shown at once, without easing";
    ESProgressSystem::SetTarget(Bar(), 7, 10);
    Step();
    EXPECT_NEAR(Bar()->current, 4.0f, 1e-4f) << "a quarter of 4";
    Step();
    EXPECT_NEAR(Bar()->current, 4.75f, 1e-4f);
    driver_->RunUntil([&] { return ESProgressSystem::IsTarget(Bar()); }, 200);
    const float settled = Bar()->current;
    EXPECT_LE(7.0f - settled, 0.01f);
    Step(5);
    EXPECT_EQ(Bar()->current, settled) << "it stops once within 0.01";
    EXPECT_FALSE(ESProgressSystem::HasTimer(Bar()));

    ESProgressSystem::SetTarget(Bar(), 2, 10);
    Step(10);
    EXPECT_EQ(Bar()->current, settled) << "a lower target counts as reached: the bar never eases down";
}

TEST_F(ProgressBarTest, ABarStartedLaterInTheFrameEasesFromTheNextFrameOn) {
    // The bar stands before the starter in the frame order, so the frame that starts it has run its step
    // already, whether the bar had waited a while or not.
    Ref<TestBarStarter> starter = Client()->AddChild<TestBarStarter>();
    starter->bar = owner_->bar;
    starter->owner = owner_.get();
    Ref<TestBarStarter> idle = Client()->AddChild<TestBarStarter>();  // more of the frame after the start
    Step(3);
    starter->start = true;
    Step();
    EXPECT_FLOAT_EQ(Bar()->current, 3.0f) << "started after its own step of this frame";
    Step();
    EXPECT_NEAR(Bar()->current, 4.0f, 1e-4f);
}

TEST_F(ProgressBarTest, ASlowerBarTakesProportionallyMoreFrames) {
    auto framesToReach = [&](float speed) {
        ESProgressSystem::Init(Bar(), 0, 10, kTestBarTimer, owner_.get());
        Bar()->speed = speed;
        ESProgressSystem::SetTarget(Bar(), 10, 10);
        int frames = 0;
        while (Bar()->current < 5.0f && frames < 10000) {
            Step();
            ++frames;
        }
        return frames;
    };
    const int fast = framesToReach(15.0f);
    const int slow = framesToReach(1.0f);
    EXPECT_EQ(fast, 3);
    EXPECT_NEAR(static_cast<double>(slow) / fast, 15.0, 2.0) << fast << " against " << slow;
}

TEST_F(ProgressBarTest, QueuedStepsFillWrapOnceAndEndAtTheRemainder) {
    ESProgressSystem::Init(Bar(), 7, 10, kTestBarTimer, owner_.get());
    ESProgressSystem::AddProgressInfo(Bar(), {{10, 10}, {4, 10}});
    driver_->RunUntil([&] { return Bar()->progressAddInfos.empty() && !ESProgressSystem::HasTimer(Bar()) &&
                                   ESProgressSystem::IsTarget(Bar()); },
                      600);
    EXPECT_EQ(owner_->wraps, 1);
    ASSERT_EQ(owner_->afterWrap.size(), 1u);
    EXPECT_NEAR(owner_->afterWrap[0], 2.5f, 1e-4f)
        << "the wrap starts again from 0 and takes one easing step toward the full bar";
    EXPECT_LE(4.0f - Bar()->current, 0.01f);
    EXPECT_NEAR(Fill(), Bar()->current / 10.0f, 1e-6f);

    // A wrap followed by a step whose target lies below the value: it stays at its first post-wrap value.
    ESProgressSystem::Init(Bar(), 9.5f, 10, kTestBarTimer, owner_.get());
    ESProgressSystem::AddProgressInfo(Bar(), {{10, 10}, {0, 10}});
    driver_->RunUntil([&] { return owner_->wraps == 2 && Bar()->progressAddInfos.empty() && !ESProgressSystem::HasTimer(Bar()); }, 600);
    Step(10);
    EXPECT_NEAR(Bar()->current, 2.5f, 1e-4f) << "a quarter of the maximum at 60 frames per second";
}

TEST_F(ProgressBarTest, ALongFrameDoesNotCarryTheBarPastItsTarget) {
    ESProgressSystem::Init(Bar(), 0, 10, kTestBarTimer, owner_.get());
    ESProgressSystem::SetTarget(Bar(), 10, 10);
    driver_->GetEngine().RunFrame(1.0f);  // capped at a third of a second: 15 x 1/3 = 5 times the gap
    EXPECT_FLOAT_EQ(Bar()->current, 10.0f);
    EXPECT_LE(Fill(), 1.0f);
}

TEST_F(ProgressBarTest, ADisposedBarStopsItsFrameTimer) {
    ESProgressSystem::Init(Bar(), 0, 10, kTestBarTimer, owner_.get());
    ESProgressSystem::AddProgressInfo(Bar(), {{10, 10}});
    Step();
    ASSERT_TRUE(ESProgressSystem::HasTimer(Bar()));
    int64_t id = Bar()->addTimerId;
    owner_->bar->Dispose();
    EXPECT_FALSE(TimerComponent::Instance()->Remove(id)) << "no timer is left running";
}

TEST_F(ProgressBarTest, SetFillAmountTweensUpAndWaitsHalfASecondButJumpsDown) {
    ESProgressSystem::Init(Bar(), 5, 10, kTestBarTimer, owner_.get());
    CoTask<> rise = ESProgressSystem::SetFillAmount(Bar(), 0.8f, true);
    Step(15);  // a quarter of a second
    EXPECT_GT(Fill(), 0.55f);
    EXPECT_LT(Fill(), 0.75f);
    EXPECT_FALSE(rise.IsCompleted());
    EXPECT_EQ(Bar()->current, 5.0f) << "the direct path leaves the values alone";
    int frames = 15;
    while (!rise.IsCompleted() && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_TRUE(rise.IsCompleted());
    EXPECT_GE(frames, 30) << "500 ms of unscaled game time";
    EXPECT_LE(frames, 32);
    EXPECT_FLOAT_EQ(Fill(), 0.8f);

    CoTask<> drop = ESProgressSystem::SetFillAmount(Bar(), 0.3f, true);
    EXPECT_TRUE(drop.IsCompleted());
    EXPECT_FLOAT_EQ(Fill(), 0.3f);
}

}  // namespace
}  // namespace forge
