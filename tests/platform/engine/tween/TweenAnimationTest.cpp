/*
 * Drives tweens described by data: a TweenAnimation component holds a spec and makes the tween on
 * its own node when played. Specs come from code through SetSpec or from template JSON, and the
 * tests play them by themselves or by Restart and compare the node after a known time. Names that
 * are not known fail in two ways: a template throws TemplateError, while a spec set in code logs
 * an error when played.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/core/Node.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/template/Template.h"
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
    // The move is relative and waits for Restart. Duration leaves the delay out, so one full play
    // takes 0.75 s.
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

    // In each use 0.5 s covers the delay and half the move, y = 1, and 0.25 s more finishes it at
    // 2. Rewind then works on the finished move and returns y to 0, so uses do not stack up.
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
    // One tween after three restarts: playing again does not pile up further tweens on the node.
    EXPECT_EQ(RewindTweens(*text), 1);
    EXPECT_FLOAT_EQ(text->LocalPosition().y, 0.0f);
}

TEST_F(TweenAnimationTest, AutoPlayEndlessYoyoAndClones) {
    Node* image = Node::Create("E_BigImage");
    // Relative 0.2 on a scale of 1 swings between 1 and 1.2, taking 1.5 s each way. With autoPlay
    // left at its default it starts without a call.
    image->Add<TweenAnimation>()->SetSpec({.animation = "Scale",
                                           .to = {0.2f},
                                           .count = 1,
                                           .duration = 1.5f,
                                           .ease = Ease::Linear,
                                           .loops = -1,
                                           .loopType = LoopType::Yoyo,
                                           .relative = true});
    // Cloned before any frame has run, so both swings keep the same time.
    Node* copy = image->Clone();
    Run(0.75);
    EXPECT_FLOAT_EQ(image->LocalScale().x, 1.1f);
    EXPECT_FLOAT_EQ(copy->LocalScale().x, 1.1f);  // its own tween on its own node
    // At 2.25 s the second loop is half done on its way down, which gives 1.1 again.
    Run(1.5);
    EXPECT_FLOAT_EQ(image->LocalScale().x, 1.1f);  // on the way back
    KillTweens(*image);
    // At 3 s the copy is back at 1, while the killed image stays where it stood and does not start
    // anew.
    Run(0.75);
    EXPECT_FLOAT_EQ(copy->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(image->LocalScale().x, 1.1f);
}

TEST_F(TweenAnimationTest, TemplatesCarryTweensWithReadableTimes) {
    // The field "to" may be a list or, as for the punch, a single number.
    const char* json = R"({"name": "IncomeText", "c": [
        {"type": "TweenAnimation", "animation": "LocalMove", "to": [0, 1], "relative": true,
         "duration": 0.5, "delay": 0.25, "ease": "Linear", "autoPlay": false},
        {"type": "TweenAnimation", "animation": "PunchScale", "to": 0.3, "duration": 0.25, "vibrato": 3}]})";
    Node* text = Template::Parse(Json::parse(json), "IncomeText", "t.json", nullptr)->Instantiate();
    const auto anims = text->GetAll<TweenAnimation>();
    // Stops the test here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(anims.size(), 2u);
    EXPECT_FLOAT_EQ(anims[0]->Duration(), 0.5f);
    EXPECT_FLOAT_EQ(anims[0]->Delay(), 0.25f);
    EXPECT_EQ(anims[1]->Spec().vibrato, 3);
    Run(0.25);
    EXPECT_TRUE(anims[1]->GetTween().IsActive());  // plays by itself
    EXPECT_FALSE(anims[0]->GetTween().IsActive());
    for (auto* a : anims) a->Restart();
    // The move spends 0.25 s waiting and 0.25 s on half of its way to 1, so y = 0.5. The punch is
    // over and must leave the scale at exactly one.
    Run(0.5);
    EXPECT_FLOAT_EQ(text->LocalPosition().y, 0.5f);
    EXPECT_EQ(text->LocalScale(), Vec3::One());

    // Each pair is a faulty entry and a piece of text its error must contain, so the wording
    // around that piece may change freely.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"animation": "Wobble"})", "unknown animation \"Wobble\""},
        {R"({"animation": "Scale", "ease": "Springy"})", "unknown ease \"Springy\""},
        {R"({"animation": "Scale", "to": [1, 2, 3, 4, 5]})", "\"to\""},
        {R"({"animation": "Scale", "duration": -1})", "\"duration\""},
        {R"({"animation": "Scale", "loopType": "PingPong"})", "unknown value \"PingPong\""},
        {R"({"animation": "Scale", "speed": 2})", "unknown field \"speed\""},
    };
    for (const auto& [entry, message] : bad) {
        Json node = {{"name", "X"}, {"c", Json::array({Json::parse(entry)})}};
        // Added here so that the table holds only the fields under test.
        node["c"][0]["type"] = "TweenAnimation";
        try {
            // Parsing and instantiating share the try, so the error may come from either step.
            Template::Parse(node, "X", "x.json", nullptr)->Instantiate();
            // Records the failure without leaving the loop, so the remaining entries are still
            // tried.
            ADD_FAILURE() << "no error for " << entry;
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST_F(TweenAnimationTest, UnknownKindIsLoggedAndPlaysNothing) {
    auto sink = std::make_shared<CapturingLogSink>();
    auto previous = SetLogSink(sink);
    Node* node = Node::Create("n");
    auto* anim = node->Add<TweenAnimation>();
    // Nothing is thrown for the unknown name. With autoPlay off, the Restart below is the only
    // attempt to play it, and one error is expected in all.
    anim->SetSpec({.animation = "Wobble", .autoPlay = false});
    anim->Restart();
    SetLogSink(previous);
    EXPECT_FALSE(anim->GetTween().IsActive());
    EXPECT_EQ(sink->Count(LogLevel::Error), 1);
    EXPECT_TRUE(TweenAnimation::HasKind("PunchScale"));
}

}  // namespace
}  // namespace forge::eng
