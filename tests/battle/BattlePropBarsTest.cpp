// The battlefield window's props bar and effect-time bar, on bare roots of their own (the window that holds
// them is not built), driven by gains, taps and the game clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/model/BattlePropHelper.h"
#include "battle/model/StatusEffect.h"
#include "battle/ui/ESPropTimeInfoGroup.h"
#include "battle/ui/ESPropsGroup.h"
#include "runtime/time/TimeScaleComponent.h"
#include "tests/battle/BattleWindowFixture.h"

namespace forge {
namespace {

class PropsBarTest : public test::BattleWindowTest {
protected:
    void SetUp() override {
        BattleWindowTest::SetUp();
        Await(BattleChapterHelper::EnterChapter(Chapter(1)), 50);
        barrack_ = BattleChapterSystem::GetPlayerBarrack(Chapter(1));
        ASSERT_TRUE(barrack_);
        bar_ = client_->AddChild<ESPropsGroup>();
        bar_->AddComponent<ESPropsGroupViewComponent>(WidgetRoot("ES_PropsGroup"));
    }
    BattlePropComponent* Store() { return field_->GetComponent<BattlePropComponent>(); }
    // Props granted, and the bar told, as the battlefield window's gain handler does.
    void Gain(int id, int count) {
        BattlePropHelper::Get(client_.get(), id, count);
        ESPropsGroupSystem::OnGet(bar_, BattlePropComponentSystem::Get(Store(), id)).StartDetached();
        Step(3);
    }
    ESBattlefieldProps* Button(int id) {
        auto it = bar_->childDict.find(id);
        return it == bar_->childDict.end() ? nullptr : it->second.get();
    }
    std::string Count(int id) { return Button(id)->View()->E_PropsNumText()->text; }
    bool Tip(int id) { return Shown(Button(id)->View()->EG_UseItemGuideRectTransform()); }
    bool Finger(int id) { return Button(id)->View()->ES_GuideFinger()->isShow; }
    void Tap(int id) { Button(id)->View()->E_PropsBtnButton()->onClick.Invoke(); }
    // The bar's buttons on screen, in order.
    int ButtonsShown() {
        int shown = 0;
        for (eng::Node* b : bar_->View()->EG_GroupRectTransform()->Children())
            shown += b->ActiveSelf() ? 1 : 0;
        return shown;
    }

    Ref<BattleUnit> barrack_;
    Ref<ESPropsGroup> bar_;
};

TEST_F(PropsBarTest, AButtonPerPropIdShowsItsIconCountAndTheFirstOnesTip) {
    BattlePropHelper::Get(client_.get(), 1, 2);
    ESPropsGroupSystem::ShowWindow(bar_.get(), nullptr);
    Step(3);
    ASSERT_NE(Button(1), nullptr);
    EXPECT_EQ(Count(1), "2");
    eng::Image* icon = Button(1)->View()->E_PropsImgImage();
    EXPECT_EQ(icon->sprite->Name(), "T_Prop_Shield");
    EXPECT_EQ(icon->color.a, 1.0f);
    EXPECT_TRUE(Tip(1));
    EXPECT_TRUE(Finger(1));
    EXPECT_EQ(Store()->showFingerTimes, 1);

    // More of the same id only recount; a new id adds a button without a tip; a refresh adds nothing.
    Gain(1, 1);
    Gain(2, 1);
    ESPropsGroupSystem::Refresh(bar_.get());
    Step(3);
    EXPECT_EQ(bar_->childDict.size(), 2u);
    EXPECT_EQ(ButtonsShown(), 2);
    EXPECT_EQ(Count(1), "3");
    EXPECT_EQ(Count(2), "1");
    EXPECT_FALSE(Tip(2));
    EXPECT_FALSE(Finger(2));
    EXPECT_TRUE(Tip(1));
    EXPECT_EQ(Store()->showFingerTimes, 1);

    // Two requests for a new id at once give one button.
    BattlePropHelper::Get(client_.get(), 3, 1);
    BattleProp* third = BattlePropComponentSystem::Get(Store(), 3);
    ESPropsGroupSystem::OnGet(bar_, third).StartDetached();
    ESPropsGroupSystem::OnGet(bar_, third).StartDetached();
    Step(3);
    EXPECT_EQ(bar_->childDict.size(), 3u);
    EXPECT_EQ(ButtonsShown(), 3);
}

TEST_F(PropsBarTest, ATapUsesOnePropOnTheBarrackAndTheLastOneTakesTheButton) {
    Gain(1, 2);
    Gain(2, 1);
    ASSERT_TRUE(Tip(1));
    // The second kind's last prop: its button goes back to the pool, the first button keeps its tip.
    Tap(2);
    EXPECT_EQ(Button(2), nullptr);
    EXPECT_EQ(ButtonsShown(), 1);
    EXPECT_EQ(BattlePropComponentSystem::Count(Store(), 2), 0);
    EXPECT_TRUE(Store()->hasUsePropGuideComplete);
    EXPECT_TRUE(Tip(1));
    auto* effects = barrack_->GetComponent<StatusEffectComponent>();
    ASSERT_NE(effects, nullptr);
    EXPECT_NE(StatusEffectComponentSystem::Get(effects, 4), nullptr)
        << "the prop acted on the player's barrack";

    // One of two: the count drops and the tip goes for good.
    Tap(1);
    EXPECT_EQ(Count(1), "1");
    EXPECT_FALSE(Tip(1));
    EXPECT_FALSE(Finger(1));
    EXPECT_NE(StatusEffectComponentSystem::Get(effects, 3), nullptr);

    // A prop spent by another way: a tap uses nothing more and takes its button.
    Gain(3, 1);
    BattlePropComponentSystem::Remove(Store(), BattlePropComponentSystem::Get(Store(), 3));
    Tap(3);
    EXPECT_EQ(Button(3), nullptr);
    EXPECT_EQ(ButtonsShown(), 1);

    // A bar made again later (a new battlefield view) shows no tip.
    Gain(2, 1);
    Ref<ESPropsGroup> again = client_->AddChild<ESPropsGroup>();
    again->AddComponent<ESPropsGroupViewComponent>(WidgetRoot("ES_PropsGroup2"));
    ESPropsGroupSystem::ShowWindow(again.get(), nullptr);
    Step(3);
    ASSERT_EQ(again->childDict.size(), 2u);
    for (auto& [id, button] : again->childDict)
        EXPECT_FALSE(Shown(button->View()->EG_UseItemGuideRectTransform())) << id;
}

TEST_F(PropsBarTest, TheTipIsShownOnceEverAlsoWithoutATap) {
    Gain(1, 1);
    ASSERT_TRUE(Tip(1));
    // The window's view goes before any tap; the count was saved, so the next bar shows no tip.
    bar_->Dispose();
    bar_ = client_->AddChild<ESPropsGroup>();
    bar_->AddComponent<ESPropsGroupViewComponent>(WidgetRoot("ES_PropsGroup2"));
    ESPropsGroupSystem::ShowWindow(bar_.get(), nullptr);
    Step(3);
    EXPECT_FALSE(Tip(1));
    EXPECT_EQ(Store()->showFingerTimes, 1);
}

class EffectTimeBarTest : public test::BattleWindowTest {
protected:
    void SetUp() override {
        BattleWindowTest::SetUp();
        Await(BattleChapterHelper::EnterChapter(Chapter(1)), 50);
        barrack_ = BattleChapterSystem::GetPlayerBarrack(Chapter(1));
        ASSERT_TRUE(barrack_);
        bar_ = client_->AddChild<ESPropTimeInfoGroup>();
        bar_->AddComponent<ESPropTimeInfoGroupViewComponent>(WidgetRoot("ES_PropTimeInfoGroup"));
    }
    // An effect on the barrack with `rest` ms left, its row asked for as a timer start asks.
    StatusEffect* Effect(int id, int64_t rest) {
        StatusEffect* effect = StatusEffectFactory::CreateStatusEffect(barrack_.get(), id);
        effect->GetComponent<StatusEffectTimerComponent>()->restTime = rest;
        ESPropTimeInfoGroupSystem::OnGet(bar_, effect).StartDetached();
        return effect;
    }
    ESPropsTimeInfo* Row(int id) {
        auto it = bar_->childDict.find(id);
        return it == bar_->childDict.end() ? nullptr : it->second.get();
    }
    eng::Text* Time(int id) { return Row(id)->View()->E_PropsTimeInfoText(); }
    int RowsShown() {
        int shown = 0;
        for (eng::Node* r : bar_->View()->EG_GroupRectTransform()->Children())
            shown += r->ActiveSelf() ? 1 : 0;
        return shown;
    }

    Ref<BattleUnit> barrack_;
    Ref<ESPropTimeInfoGroup> bar_;
};

TEST_F(EffectTimeBarTest, TheRowCountsDownOnGameTimeAsMinutesAndSeconds) {
    StatusEffect* effect = Effect(3, 65000);
    ESPropTimeInfoGroupSystem::OnGet(bar_, effect).StartDetached();  // a second start event
    Step(3);
    ASSERT_NE(Row(3), nullptr);
    EXPECT_EQ(RowsShown(), 1);
    EXPECT_EQ(Row(3)->View()->E_PropsImgImage()->sprite->Name(), "T_Effect_Shield");
    EXPECT_TRUE(Shown(Time(3)));
    EXPECT_EQ(Time(3)->text, "01:05");

    // Refreshed once a second of game time, not every frame.
    effect->GetComponent<StatusEffectTimerComponent>()->restTime = 64000;
    RunMs(500);
    EXPECT_EQ(Time(3)->text, "01:05");
    RunMs(600);
    EXPECT_EQ(Time(3)->text, "01:04");

    // Game time standing still holds the text.
    TimeScaleComponentSystem::Pause(client_->GetComponent<TimeScaleComponent>());
    effect->GetComponent<StatusEffectTimerComponent>()->restTime = 3723000;
    RunMs(2000);
    EXPECT_EQ(Time(3)->text, "01:04");
    TimeScaleComponentSystem::Restart(client_->GetComponent<TimeScaleComponent>());
    RunMs(1000);
    EXPECT_EQ(Time(3)->text, "02:03") << "the hours are dropped";
}

TEST_F(EffectTimeBarTest, ARowGoesAtTheTickAfterItsEffectAndAStartAgainMakesANewOne) {
    StatusEffect* timed = Effect(3, 5000);
    StatusEffect* shield = Effect(1, 0);
    Step(3);
    ASSERT_NE(Row(1), nullptr);
    EXPECT_EQ(RowsShown(), 2);
    EXPECT_FALSE(Shown(Time(1))) << "an effect without time left shows no time";
    EXPECT_EQ(Row(1)->View()->E_PropsImgImage()->color.a, 1.0f);

    Ref<ESPropsTimeInfo> old = Row(3);
    StatusEffectHelper::RemoveStatusEffect(timed);
    StatusEffectHelper::RemoveStatusEffect(shield);
    RunMs(1100);
    EXPECT_TRUE(bar_->childDict.empty());
    EXPECT_EQ(RowsShown(), 0);
    EXPECT_TRUE(old->IsDisposed());

    Effect(3, 2000);
    Step(3);
    ASSERT_NE(Row(3), nullptr);
    EXPECT_NE(Row(3), old.get());
    EXPECT_EQ(Time(3)->text, "00:02");
    EXPECT_EQ(RowsShown(), 1);
}

// A shield broken by a hit and put up again at once (a second tap on the prop): the new effect starts before
// the old row has seen its effect go, and must still get a row that counts down.
TEST_F(EffectTimeBarTest, AnEffectStartedAgainBeforeTheOldRowsTickStillShowsItsTime) {
    StatusEffect* first = Effect(3, 5000);
    Step(3);
    ASSERT_NE(Row(3), nullptr);
    StatusEffectHelper::RemoveStatusEffect(first);
    Effect(3, 4000);
    RunMs(1100);
    ASSERT_NE(Row(3), nullptr) << "the running effect has no row";
    EXPECT_EQ(RowsShown(), 1);
    EXPECT_TRUE(Shown(Time(3)));
    EXPECT_EQ(Time(3)->text, "00:04");
}

}  // namespace
}  // namespace forge
