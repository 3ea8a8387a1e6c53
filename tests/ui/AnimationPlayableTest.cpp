/*
 * Checks the playable graph that drives an animator: a mixer of layers, each mixing its clip
 * states by weight. A component builds the graph when it is added to a node, Play starts a
 * cross-fade on a layer, and the weights move as the tests step frames. One frame is 0.02 s, so a
 * 0.4 s fade takes 20 steps.
 */
#include <gtest/gtest.h>

#include "tests/common/UiFixture.h"
#include "platform/engine/anim/Animator.h"
#include "ui/anim/AnimationPlayable.h"

namespace forge {
namespace {

class AnimationPlayableTest : public test::UiTest {
protected:
    void SetUp() override {
        test::UiTest::SetUp();
        hero_ = eng::Node::Create("hero");
        animator_ = hero_->Add<eng::Animator>();
        animator_->clips = {{"Idle", 1.0f}, {"Run", 0.5f}};
        // Added last, because it builds its graph at once, on the animator and clips already
        // there; the assertion below confirms that.
        playable_ = hero_->Add<AnimationPlayableAnimator>();
        ASSERT_TRUE(playable_->isInitialized);
    }
    AnimationPlayableLayerMixerNode* Mixer() { return playable_->playableBehaviour->layerMixerNode.get(); }
    AnimationPlayableLayerNode* Layer(int i) { return Mixer()->childList[static_cast<size_t>(i)].get(); }
    // The weight the layer's mixer gives its state `i`.
    float Weight(int i) { return Layer(0)->GetPlayable().InputWeight(i); }

    eng::Node* hero_ = nullptr;
    eng::Animator* animator_ = nullptr;
    AnimationPlayableAnimator* playable_ = nullptr;
};

TEST_F(AnimationPlayableTest, AWakingAnimatorBuildsOneGraphWithOneFullWeightLayer) {
    // A handle held by value, so it can still be asked whether the graph is valid after the node
    // is gone.
    const eng::PlayableGraph graph = playable_->playableBehaviour->Graph;
    EXPECT_EQ(graph.Name(), "AnimationPlayableGraph");
    EXPECT_TRUE(graph.IsPlaying());
    EXPECT_EQ(animator_->Graph(), graph) << "the graph drives the object's animator";
    EXPECT_EQ(graph.OutputRoot().Input(0), Mixer()->GetPlayable());
    EXPECT_EQ(graph.OutputRoot().InputWeight(0), 1.0f);
    ASSERT_EQ(Mixer()->childList.size(), 1u);
    EXPECT_EQ(Mixer()->GetPlayable().InputWeight(0), 1.0f);

    Mixer()->AddLayerNode();
    EXPECT_EQ(Mixer()->GetPlayable().InputCount(), 2);
    EXPECT_EQ(Mixer()->GetPlayable().Input(1), Layer(1)->GetPlayable());
    EXPECT_EQ(Mixer()->GetPlayable().InputWeight(1), 0.0f) << "a further layer waits for its caller's weight";

    World().Destroy(hero_);
    // The destruction takes effect with the frame, not inside Destroy.
    Step();
    EXPECT_FALSE(graph.IsValid()) << "the graph goes with its object";
}

TEST_F(AnimationPlayableTest, ACrossFadeMovesBothWeightsOverItsDurationAndReusesStates) {
    AnimationPlayableLayerMixerNodeUtil::Play(Mixer(), "Idle");  // 0.3 s
    // 15 frames of 0.02 s are the whole 0.3 s fade.
    Step(15);
    EXPECT_FLOAT_EQ(Weight(0), 1.0f);

    Mixer()->Play(0, "Run", 0.4f);
    ASSERT_EQ(Layer(0)->childList.size(), 2u);
    EXPECT_EQ(Layer(0)->GetPlayable().Input(1).ClipName(), "Run");
    Step(10);  // half way
    EXPECT_NEAR(Weight(0), 0.5f, 1e-4f);
    EXPECT_NEAR(Weight(1), 0.5f, 1e-4f);
    Step(10);
    EXPECT_FLOAT_EQ(Weight(0), 0.0f);
    EXPECT_FLOAT_EQ(Weight(1), 1.0f);

    // The faded state keeps its input and fades back in from 0; playing again adds no state.
    Mixer()->Play(0, "Idle", 0.2f);
    EXPECT_EQ(Layer(0)->childList.size(), 2u);
    EXPECT_EQ(Layer(0)->GetPlayable().InputCount(), 2);
    Step();
    // One frame of a 0.2 s fade: 0.02 / 0.2 = 0.1.
    EXPECT_NEAR(Weight(0), 0.1f, 1e-4f);
    // Nine frames would finish the fade; the tenth shows that the weights stop at 1 and 0.
    Step(10);
    EXPECT_FLOAT_EQ(Weight(0), 1.0f);
    EXPECT_FLOAT_EQ(Weight(1), 0.0f);
}

TEST_F(AnimationPlayableTest, AFadeWithoutDurationLandsOnTheNextFrame) {
    Mixer()->Play(0, "Idle", 0.0f);
    EXPECT_EQ(Weight(0), 0.0f) << "weights move when the graph runs its frame";
    Step();
    EXPECT_EQ(Weight(0), 1.0f);
    Mixer()->Play(0, "Run", 0.0f);
    Step();
    EXPECT_EQ(Weight(0), 0.0f);
    EXPECT_EQ(Weight(1), 1.0f);

    Mixer()->Play(3, "Run", 0.0f);  // no such layer
    // A layer index out of range is ignored, and layer 0 is not used in its place.
    EXPECT_EQ(Layer(0)->childList.size(), 2u);
}

}  // namespace
}  // namespace forge
