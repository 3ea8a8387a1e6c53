// A started game as the player meets it: the one-shot particles that start-up makes room for.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/anim/Animator.h"
#include "tests/game/NewGameFixture.h"
#include "ui/effects/VfxHelper.h"

namespace forge {
namespace {

class InPlayTest : public test::NewGameTest {
protected:
    void SetUp() override {
        test::NewGameTest::SetUp();
        StartGame();
    }
};

TEST_F(InPlayTest, AOneShotParticlePlaysUnderTheEffectNodeUntilItsDurationHasPassed) {
    auto* vfx = game_->GetComponent<VfxComponent>();
    ASSERT_NE(vfx, nullptr) << "start-up adds the parent of loose particle effects";
    eng::Node* node = vfx->templateTransform.Get();
    ASSERT_NE(node, nullptr);

    CoTask<> play = VfxHelper::PlayParticle(game_, kTreasureMoneyVfx, {1.0f, 2.0f, 0.0f});
    driver_->Step(3);
    ASSERT_EQ(node->ChildCount(), 1);
    eng::Node* effect = node->GetChild(0);
    auto* particle = effect->GetInChildren<eng::ParticleEffect>(true);
    ASSERT_NE(particle, nullptr);
    EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_EQ(particle->PlayCount(), 1);
    EXPECT_EQ(effect->Position().x, 1.0f);
    EXPECT_EQ(effect->Position().y, 2.0f);
    EXPECT_FALSE(play.IsCompleted());

    // The template plays for one second; then the effect goes back to its pool.
    driver_->Step(55);
    EXPECT_TRUE(play.IsCompleted());
    EXPECT_EQ(node->ChildCount(), 0);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace forge
