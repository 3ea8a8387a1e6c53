#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/core/Node.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/tween/TweenAnimation.h"
#include "tests/platform/engine/tween/TweenLoopFixture.h"

namespace forge::eng {
namespace {

class TweenAnimationTest : public testing::TweenLoopFixture {};

TEST_F(TweenAnimationTest, AuthoredMoveRestartsAndRewindsFromItsFirstStart) {
    // An income text: rises by 2 over 0.5 s after 0.25 s, played on demand, again and again from a pool.
    Node* text = Node::Create("text");
    auto* anim = text->Add<TweenAnimation>();
    anim->SetSpec({.animation = "LocalMove",
                   .to = {0, 2, 0},
                   .count = 3,
                   .duration = 0.5f,
                   .delay = 0.25f,
                   .ease = Ease::Linear,
                   .relative = true,
                   .autoPlay = false});
    EXPECT_FLOAT_EQ(anim->Duration() + anim->Delay(), 0.75f);
    Run(0.5);
    EXPECT_FALSE(anim->GetTween().IsActive());  // not made until played

    for (int use = 0; use < 2; ++use) {
        anim->Restart();
        Run(0.5);
        EXPECT_FLOAT_EQ(text->LocalPosition().y, 1.0f) << use;
        Run(0.25);
        EXPECT_FLOAT_EQ(text->LocalPosition().y, 2.0f) << use;
        anim->Rewind();
        EXPECT_FLOAT_EQ(text->LocalPosition().y, 0.0f) << use;
    }
    // The node's tweens answer to the node as a target, authored ones included.
    anim->Restart();
    Run(0.5);
    EXPECT_EQ(RewindTweens(*text), 1);
    EXPECT_FLOAT_EQ(text->LocalPosition().y, 0.0f);
}

TEST_F(TweenAnimationTest, AutoPlayEndlessYoyoAndClones) {
    Node* image = Node::Create("E_BigImage");
    image->Add<TweenAnimation>()->SetSpec({.animation = "Scale",
                                           .to = {0.2f},
                                           .count = 1,
                                           .duration = 1.5f,
                                           .ease = Ease::Linear,
                                           .loops = -1,
                                           .loopType = LoopType::Yoyo,
                                           .relative = true});
    Node* copy = image->Clone();
    Run(0.75);
    EXPECT_FLOAT_EQ(image->LocalScale().x, 1.1f);
    EXPECT_FLOAT_EQ(copy->LocalScale().x, 1.1f);  // its own tween on its own node
    Run(1.5);
    EXPECT_FLOAT_EQ(image->LocalScale().x, 1.1f);  // on the way back
    KillTweens(*image);
    Run(0.75);
    EXPECT_FLOAT_EQ(copy->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(image->LocalScale().x, 1.1f);
}

TEST_F(TweenAnimationTest, UnknownKindIsLoggedAndPlaysNothing) {
    auto sink = std::make_shared<CapturingLogSink>();
    auto previous = SetLogSink(sink);
    Node* node = Node::Create("n");
    auto* anim = node->Add<TweenAnimation>();
    anim->SetSpec({.animation = "Wobble", .autoPlay = false});
    anim->Restart();
    SetLogSink(previous);
    EXPECT_FALSE(anim->GetTween().IsActive());
    EXPECT_EQ(sink->Count(LogLevel::Error), 1);
    EXPECT_TRUE(TweenAnimation::HasKind("PunchScale"));
}

}  // namespace
}  // namespace forge::eng
