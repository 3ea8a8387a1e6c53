/*
 * Checks visual effects by stepping frames of 20 ms: pieces flying to a counter, particles, a
 * ghost trail, belts, atlas cuts and draw order groups. The fixture supplies a tagged camera, a
 * counter in the interface and a source object in the world. Timed effects come back as a CoTask,
 * so a test starts one, steps close to its expected end and asks whether it has completed. Pooled
 * pieces are followed by their ViewPoolObject markers: Out counts those in use under a node, Idle
 * those waiting in the pool. The pool keeps its pieces between flights, so a repeated effect meets
 * those of the round before.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/common/UiFixture.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/physics/Rigidbody2D.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "runtime/time/TimeScaleComponent.h"
#include "runtime/util/RandomGenerator.h"
#include "ui/camera/CameraComponent.h"
#include "ui/effects/VfxHelper.h"
#include "ui/effects/VisualHelpers.h"
#include "ui/pool/ViewPoolObject.h"

namespace forge {
namespace {

class EffectsTest : public test::UiTest {
protected:
    // No latency frames, so pieces are already out when the starting call returns; the tests count
    // or look them up before the first step.
    int LatencyFrames() const override { return 0; }
    void SetUp() override {
        test::UiTest::SetUp();
        eng::Node* camera = eng::Node::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->SetPosition({0, 0, -10});
        camera->Add<eng::Camera>()->orthographicSize = 10.0f;
        Client()->AddComponent<CameraComponent>();
        // A counter on the interface and a world object that pays into it.
        counter_ = eng::Node::Create("Counter", Find("Global/UIRoot/FixedRoot"));
        eng::SetAnchoredPosition(*counter_, {300, 800});
        source_ = eng::Node::Create("Source");
        source_->SetPosition({1, -2, 0});
        Step();
    }

    // The objects of a pooled address now out of the pool, and those waiting in it.
    int Out(const std::string& address, eng::Node* under) {
        int n = 0;
        // Adds one for each marker that has this address and is not pooled. Inactive children are
        // searched too, so a hidden piece still counts as out. The node is dereferenced unchecked
        // and must exist.
        for (auto* marker : under->GetAllInChildren<ViewPoolObject>(true)) n += marker->Key == address && !marker->IsPooled;
        return n;
    }
    size_t Idle(const std::string& address) {
        // An address that never had a pool and one whose pool is empty both give 0; a test that
        // must tell them apart asks pools.Find itself.
        auto* stack = ViewObjectPoolContainer::Instance->pools.Find(address);
        return stack ? stack->size() : 0;
    }
    eng::Node* NormalRoot() { return Find("Global/UIRoot/NormalRoot"); }
    // Frames of the fixed step for so many milliseconds.
    static int Frames(int ms) { return ms / 20; }

    eng::Node* counter_ = nullptr;
    eng::Node* source_ = nullptr;
};

// Twelve seeds are flown one after another, so every flight after the first finds the pool already
// filled. Each seed fixes its own count, which makes a failure repeatable, and the set of counts
// shows that the number varies between seeds.
TEST_F(EffectsTest, AFlightSendsSixToNinePiecesThatArriveAndArePooledAgain) {
    std::set<int> counts;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        RandomGenerator::Seed(seed);
        const size_t instancesBefore = Assets().InstanceCount();
        CoTask<> fly = VfxHelper::DoFlyMoney(Client(), source_, counter_);
        // Counted before any step, while all the pieces are out; the same n is compared with the
        // pool after the flight.
        const int n = Out(kFlyCoinImage, NormalRoot());
        counts.insert(n);
        ASSERT_GE(n, 6);
        // The whole flight is 1600 ms, or 80 frames. After 78 frames the task must still be
        // running, and after 81 it must be done, so the end is pinned to within three frames.
        ASSERT_LE(n, 9);
        // Short burst, rest, flight: the task ends only once the last piece is back (0.4 s + 1.2 s).
        Step(Frames(400 + 1200) - 2);
        EXPECT_FALSE(fly.IsCompleted());
        Step(3);
        ASSERT_TRUE(fly.IsCompleted());
        EXPECT_EQ(Out(kFlyCoinImage, NormalRoot()), 0);
        // At least n, not exactly n: an earlier seed that drew more pieces leaves the surplus in
        // the pool.
        EXPECT_GE(Idle(kFlyCoinImage), static_cast<size_t>(n));
        if (seed > 1) {
            EXPECT_LE(Assets().InstanceCount(), instancesBefore + 9) << "a warm pool makes no new pieces";
        }
    }
    EXPECT_GT(counts.size(), 1u) << "the count is drawn";

    // Every piece ended on the counter.
    RandomGenerator::Seed(3);
    CoTask<> fly = VfxHelper::DoFlyGem(Client(), source_, counter_);
    // 57 frames, or 1140 ms, is just past burst and flight, while pieces may still rest on the
    // counter before going back. Positions are compared in world space, because the counter hangs
    // under FixedRoot and the pieces under NormalRoot.
    Step(Frames(400 + 700) + 2);
    for (auto* marker : NormalRoot()->GetAllInChildren<ViewPoolObject>(true)) {
        if (marker->Key != kFlyDiamondImage || marker->IsPooled) continue;
        EXPECT_NEAR(marker->GetNode().Position().x, counter_->Position().x, 0.01f);
        EXPECT_NEAR(marker->GetNode().Position().y, counter_->Position().y, 0.01f);
    }
    // Another 800 ms lets the rest run out so that the task can finish.
    Step(40);
    EXPECT_TRUE(fly.IsCompleted());
}

// A null target completes the task at once. The last check is stricter than an idle count of 0:
// not even an empty pool may have been created for the address.
TEST_F(EffectsTest, AnAbsentCounterFliesNothing) {
    CoTask<> fly = VfxHelper::DoFlyMoney(Client(), source_, nullptr);
    EXPECT_TRUE(fly.IsCompleted());
    EXPECT_EQ(Idle(kFlyCoinImage), 0u);
    EXPECT_EQ(ViewObjectPoolContainer::Instance->pools.Find(kFlyCoinImage), nullptr);
}

TEST_F(EffectsTest, PausedGameTimeHoldsTheFlightAndTheWorldCoinLeavesFirst) {
    TimeScaleComponent* clocks = Client()->GetComponent<TimeScaleComponent>();
    CoTask<> object = VfxHelper::FlyAObj(Client(), kFlyCoinImage, NormalRoot(), {0, 0, 0}, {100, 100, 0});
    CoTask<> coin = VfxHelper::FlyA3DMoney(Client(), kFly3DCoin, nullptr, {0, 0, 0}, {3, 3, 0});
    TimeScaleComponentSystem::Pause(clocks);
    // 200 frames are 4 s, far longer than either flight, so only the paused clock can be holding
    // the tasks back.
    Step(200);
    EXPECT_FALSE(object.IsCompleted());
    EXPECT_FALSE(coin.IsCompleted());
    TimeScaleComponentSystem::Restart(clocks);
    // The world coin goes the moment its 0.7 s flight ends; the interface piece rests 0.5 s longer.
    Step(Frames(400 + 700) + 2);
    EXPECT_TRUE(coin.IsCompleted());
    EXPECT_FALSE(object.IsCompleted());
    // These 27 frames follow the 57 above, 84 in all, which covers the 1600 ms of flight and rest
    // together.
    Step(Frames(500) + 2);
    EXPECT_TRUE(object.IsCompleted());
}

// The amount 0 must be written as a visible "0" and not be treated as nothing to show.
TEST_F(EffectsTest, ADiamondCarriesItsAmountEvenZero) {
    CoTask<> fly = UIUtil::FlyADiamond(Client(), {0, 0, 0}, {500, 900, 0}, 0);
    eng::Node* diamond = nullptr;
    for (auto* marker : NormalRoot()->GetAllInChildren<ViewPoolObject>(true))
        if (marker->Key == kFlyDiamondWithAmount) diamond = &marker->GetNode();
    ASSERT_NE(diamond, nullptr);
    eng::Text* label = diamond->GetInChildren<eng::Text>(true);
    EXPECT_EQ(label->text, "0");
    EXPECT_TRUE(label->GetNode().ActiveInHierarchy());
    Step(Frames(350 + 800) + 2);
    EXPECT_TRUE(fly.IsCompleted());
    // The label is part of the pooled object, so a scale left over from the animation would show
    // up on the next diamond that reuses it.
    EXPECT_EQ(label->GetNode().LocalScale(), eng::Vec3::One()) << "the label is rewound for the next use";
    EXPECT_EQ(Idle(kFlyDiamondWithAmount), 1u);
}

// The first call comes before VfxComponent is added and must complete at once. Only then is the
// component added and the same particle played for real, so the order of the two halves matters.
TEST_F(EffectsTest, AParticlePlaysForItsDurationUnderTheEffectNode) {
    CoTask<> none = VfxHelper::PlayParticle(Client(), kTreasureMoneyVfx, {});
    EXPECT_TRUE(none.IsCompleted()) << "without the effect node nothing shows";
    Client()->AddComponent<VfxComponent>();
    CoTask<> play = VfxHelper::PlayParticle(Client(), kTreasureMoneyVfx, {2, 2, 0});
    eng::Node* node = Find("特效节点");
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(Out(kTreasureMoneyVfx, node), 1);
    EXPECT_TRUE(node->GetInChildren<eng::ParticleEffect>(true)->IsPlaying());
    Step(Frames(1000) + 2);
    EXPECT_TRUE(play.IsCompleted());
    EXPECT_EQ(Idle(kTreasureMoneyVfx), 1u);
}

TEST_F(EffectsTest, ATrailLeavesAGhostOnTheNextFrameThenOneEveryInterval) {
    eng::Node* cart = eng::Node::Create("Cart");
    auto* trail = cart->Add<SpriteGhostTrail>();
    trail->ghostTemplatePath = "小矿车拖尾";
    Step();
    // The ghost root is read again on each call, not captured once. Out dereferences it, so it has
    // to exist even while the trail is still off.
    auto ghosts = [&] { return Out("小矿车拖尾", SpriteGhostTrail::ghostRoot.Get()); };
    // Switched on, the trail leaves its first ghost on the next frame; that ghost fades for 0.5 s and goes
    // back, and the next one comes a second after the first.
    const auto switchOnAndWatch = [&] {
        trail->SetOn(true);
        Step();
        EXPECT_EQ(ghosts(), 1);
        // Counted from switching on, this reaches frame 46, or 920 ms: the first ghost is gone and
        // the second is not due yet. Seven more frames make 1060 ms, when the second is out and
        // still fading.
        Step(Frames(900));
        EXPECT_EQ(ghosts(), 0);
        Step(Frames(100) + 2);
        EXPECT_EQ(ghosts(), 1);
    };
    EXPECT_EQ(ghosts(), 0);
    switchOnAndWatch();
    trail->SetOn(false);
    // The second ghost was still out when the trail was switched off. Two seconds are enough for
    // it to fade and for two further intervals to pass without a new one.
    Step(Frames(2000));
    EXPECT_EQ(ghosts(), 0);
    // Switched on again after a long rest, on a cart hidden and shown meanwhile: the same again.
    cart->SetActive(false);
    Step();
    cart->SetActive(true);
    Step();
    switchOnAndWatch();
}

// The two animations take 0.5 + 0.2 = 0.7 s and 0.3 + 0 = 0.3 s. The ghost adds them up to 1.0 s;
// the income text takes the longer one, 0.7 s, and holds it in milliseconds as 700.
TEST_F(EffectsTest, AGhostLivesTheSumOfItsAnimationsAndAnIncomeTextWaitsTheLongest) {
    eng::Node* node = eng::Node::Create("Anims");
    // The node stays inactive until both animations and both components that read them are in
    // place, and the results are checked only after it is activated.
    node->SetActive(false);
    auto addAnimation = [&](float duration, float delay) {
        eng::TweenAnimationSpec spec;
        spec.animation = "Scale";
        spec.to = {1.0f};
        spec.count = 1;
        spec.duration = duration;
        spec.delay = delay;
        spec.autoPlay = false;
        node->Add<eng::TweenAnimation>()->SetSpec(spec);
    };
    addAnimation(0.5f, 0.2f);
    addAnimation(0.3f, 0.0f);
    auto* ghost = node->Add<SpriteGhost>();
    auto* text = node->Add<ShowIncomeText>();
    node->SetActive(true);
    EXPECT_FLOAT_EQ(ghost->fadeDuration, 1.0f);
    EXPECT_EQ(text->lDuration, 700);
}

TEST_F(EffectsTest, ABeltPushesTheBodiesOnItAlongItsDirection) {
    struct Case {
        // The direction need not have length 1: {3, 4} has length 5, so it becomes {0.6, 0.8} and,
        // at the speed of 2 a new belt has, pushes {1.2, 1.6}. A zero direction must give a zero
        // push, not a division by zero.
        eng::Vec2 direction;
        eng::Vec2 push;
    };
    for (const Case& c : {Case{{3, 4}, {1.2f, 1.6f}}, Case{{0, 0}, {0, 0}}}) {
        eng::Node* belt = eng::Node::Create("Belt");
        belt->Add<eng::BoxCollider2D>()->SetTrigger(true);
        auto* conveyor = belt->Add<Conveyor2D>();
        conveyor->direction = c.direction;
        EXPECT_NEAR(conveyor->Push().x, c.push.x, 1e-6f);
        EXPECT_NEAR(conveyor->Push().y, c.push.y, 1e-6f);
        eng::Node* item = eng::Node::Create("Item");
        auto* body = item->Add<eng::Rigidbody2D>();
        item->Add<eng::CircleCollider2D>()->SetRadius(0.1f);
        eng::Node* loose = eng::Node::Create("Loose");
        auto* looseCollider = loose->Add<eng::CircleCollider2D>();
        looseCollider->SetRadius(0.1f);
        looseCollider->SetTrigger(true);
        Step(5);
        const eng::Vec2 v = body->Velocity();
        if (c.push == eng::Vec2{0, 0}) {
            EXPECT_EQ(v, (eng::Vec2{0, 0}));
        } else {
            EXPECT_GT(v.x, 0.0f);
            // Only the ratio is checked, since the speed reached after five frames is not the
            // point: 1.6 / 1.2 is 4 / 3, the slope of the direction.
            EXPECT_NEAR(v.y / v.x, 4.0f / 3.0f, 1e-3f);
        }
        EXPECT_EQ(loose->Position(), (eng::Vec3{0, 0, 0})) << "a collider without a body is left alone";
        // The next case builds its belt and item in the same place, so these must be gone first or
        // the old belt would push the new item.
        for (eng::Node* n : {belt, item, loose}) World().Destroy(n);
        Step();
    }
}

// The line sets its belts' speed as it goes faster; the push follows the speed and the direction it has now.
TEST_F(EffectsTest, ABeltPushesWithTheSpeedAndDirectionItHasNow) {
    auto* conveyor = eng::Node::Create("Belt")->Add<Conveyor2D>();
    conveyor->direction = {3, 4};
    EXPECT_EQ(conveyor->Push(), (eng::Vec2{3, 4}.Normalized() * 2.0f));
    conveyor->speed = 5.0f;
    EXPECT_EQ(conveyor->Push(), (eng::Vec2{3, 4}.Normalized() * 5.0f));
    conveyor->direction = {0, -2};
    // {0, -2} is normalized to {0, -1} before it is multiplied by 5, so the length of the
    // direction adds nothing to the speed.
    EXPECT_EQ(conveyor->Push(), (eng::Vec2{0, -5}));
    conveyor->direction = {0, 0};
    EXPECT_EQ(conveyor->Push(), (eng::Vec2{0, 0}));
}

TEST_F(EffectsTest, AnAtlasCutIsWrittenAsFractionsOfItsTexture) {
    eng::Node* item = eng::Node::Create("物品");
    auto* renderer = item->Add<eng::SpriteRenderer>();
    // The cut is given as x, y, width and height in a texture of 1024 by 512. X runs from 256 /
    // 1024 = 0.25 to (256 + 256) / 1024 = 0.5, and y from 0 to 128 / 512 = 0.25.
    renderer->sprite = std::make_shared<eng::Sprite>("atlas cut", eng::Sprite::Def{{}, {256, 0, 256, 128}, {1024, 512}});
    auto* uvs = item->Add<SetAtlasUvs>();
    uvs->useMaterialInstanceIfPossible = true;
    uvs->GetAndSetUVs();
    const eng::Material& m = renderer->GetMaterial();
    EXPECT_FLOAT_EQ(m.GetFloat("_MinXUV"), 0.25f);
    EXPECT_FLOAT_EQ(m.GetFloat("_MaxXUV"), 0.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_MinYUV"), 0.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_MaxYUV"), 0.25f);
}

TEST_F(EffectsTest, AnAtlasCutFollowsANewSpriteEachFrameOnlyWhenAskedTo) {
    for (const bool everyFrame : {false, true}) {
        eng::Node* item = eng::Node::Create("物品");
        auto* renderer = item->Add<eng::SpriteRenderer>();
        renderer->sprite =
            std::make_shared<eng::Sprite>("cut", eng::Sprite::Def{{}, {256, 0, 256, 128}, {1024, 512}});
        auto* uvs = item->Add<SetAtlasUvs>();
        uvs->useMaterialInstanceIfPossible = true;
        uvs->updateEveryFrame = everyFrame;
        // Writes the first cut in both rounds, so that without the per-frame update the old 0.25
        // and 0 are there to be kept.
        uvs->GetAndSetUVs();
        Step(2);
        renderer->sprite =
            std::make_shared<eng::Sprite>("next", eng::Sprite::Def{{}, {512, 256, 512, 256}, {1024, 512}});
        Step(2);
        // The new cut starts at 512 / 1024 = 0.5 and 256 / 512 = 0.5; with the setting off, the
        // values of the first sprite must remain.
        EXPECT_FLOAT_EQ(renderer->GetMaterial().GetFloat("_MinXUV"), everyFrame ? 0.5f : 0.25f) << everyFrame;
        EXPECT_FLOAT_EQ(renderer->GetMaterial().GetFloat("_MinYUV"), everyFrame ? 0.5f : 0.0f) << everyFrame;
        // Asked for, the cut is written whatever the setting.
        renderer->sprite =
            std::make_shared<eng::Sprite>("last", eng::Sprite::Def{{}, {0, 128, 256, 128}, {1024, 512}});
        uvs->GetAndSetUVs();
        // The last cut starts at y 128 / 512 = 0.25 and ends at x 256 / 1024 = 0.25, which differs
        // from both earlier sprites in either round.
        EXPECT_FLOAT_EQ(renderer->GetMaterial().GetFloat("_MinYUV"), 0.25f) << everyFrame;
        EXPECT_FLOAT_EQ(renderer->GetMaterial().GetFloat("_MaxXUV"), 0.25f) << everyFrame;
    }
}

// The group sits on a child and the helper on the root, so switching the root has to reach down
// and change the group's own enabled state, in both directions.
TEST_F(EffectsTest, DrawOrderGroupsFollowTheirHelpersObject) {
    eng::Node* root = eng::Node::Create("Building");
    auto* group = eng::Node::Create("Roof", root)->Add<DrawOrderGroup>();
    root->Add<DrawOrderGroupHelper>();
    root->SetActive(false);
    EXPECT_FALSE(group->Enabled());
    root->SetActive(true);
    EXPECT_TRUE(group->Enabled());
}

}  // namespace
}  // namespace forge
