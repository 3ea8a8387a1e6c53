// The main screen's way into battle mode, through the game's start-up and this build's content: the battle
// button with its finger, red dot and one-off unlock tip, and the tap that enters the map.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleProgress.h"
#include "battle/views/BattleMapViews.h"
#include "battle/views/ESMapCastle.h"
#include "game/model/BattleGridSystem.h"
#include "game/model/FeatureComponent.h"
#include "game/ui/UIMain.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/Analytics.h"
#include "runtime/events/EventSystem.h"
#include "store/model/AdNames.h"
#include "tests/common/NewGameFixture.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

const std::string kMain = "Global/UIRoot/NormalRoot/UI_Main/";
const std::string kButton = kMain + "Panel/E_BottomGroup/E_BattlefieldButton";
const std::string kFinger = kButton + "/ES_GuideFingerBattleField";
const std::string kRedDot = kButton + "/E_BattlefieldRedDot";
const std::string kTip = kMain + "Panel/E_BattleFieldUnlockTipBtn";

class MainScreenBattleButtonTest : public test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        StartGame();
        // The first table's window, which a new game opens over the main screen.
        driver_->Click("Global/UIRoot/NormalRoot/UI_ForgeTableUnlock/E_Bg/Image/E_YesButton");
        driver_->Step(30);
        field_ = game_->GetComponent<BattleFieldComponent>();
        ASSERT_TRUE(field_);
        analytics_ = std::make_shared<eng::RecordingAnalytics>();
        previous_ = eng::SetAnalytics(analytics_);
    }
    void TearDown() override {
        eng::SetAnalytics(previous_);
        NewGameTest::TearDown();
    }
    UIComponent* Windows() { return game_->GetComponent<UIComponent>(); }
    UIMain* Main() { return UIComponentSystem::GetWindow<UIMain>(Windows()); }
    bool Shown(const std::string& path) {
        eng::Node* n = driver_->GetWorld().Find(path);
        return n && n->ActiveInHierarchy();
    }
    // The gate opened as a table's level-up opens it, and the screen refreshed as the check does.
    void OpenGate() {
        field_->GetComponent<FeatureComponent>()->unlock = true;
        UIMainSystem::RefreshBattleField(Main());
    }
    int Sent(const char* name) const {
        int n = 0;
        for (const auto& e : analytics_->Sent()) n += e.name == name;
        return n;
    }
    void TapButton() {
        driver_->Click(kButton);
        driver_->Step(60);
    }
    bool MapShown() { return UIComponentSystem::IsWindowInVisible<UIMap>(Windows()); }

    Ref<BattleFieldComponent> field_;
    std::shared_ptr<eng::RecordingAnalytics> analytics_;
    std::shared_ptr<eng::IAnalytics> previous_;
};

TEST_F(MainScreenBattleButtonTest, TheButtonItsFingerAndTheOneOffTipFollowTheGate) {
    ASSERT_TRUE(Main());
    UIMainSystem::RefreshBattleField(Main());
    EXPECT_FALSE(Shown(kButton));
    EXPECT_FALSE(Shown(kTip));
    EXPECT_FALSE(field_->hasOpenGuideTipShow) << "a closed gate spends no tip";

    OpenGate();
    EXPECT_TRUE(Shown(kButton));
    EXPECT_TRUE(Shown(kFinger));
    EXPECT_TRUE(Shown(kTip));
    EXPECT_TRUE(field_->hasOpenGuideTipShow);
    // The tip lasts until the next refresh, its own tap included, and never comes back in this save.
    driver_->Click(kTip);
    driver_->Step();
    EXPECT_FALSE(Shown(kTip));
    UIMainSystem::ShowWindow(Main(), nullptr);
    EXPECT_FALSE(Shown(kTip));
    EXPECT_TRUE(Shown(kFinger));
}

TEST_F(MainScreenBattleButtonTest, TheRedDotShowsAWonStageWhoseRewardWaits) {
    OpenGate();
    ASSERT_FALSE(BattleGridHelper::IsGridsMax(game_)) << "a new game's grids have room";
    EXPECT_FALSE(Shown(kRedDot));
    BattleChapter* chapter = BattleChapterHelper::GetCurrent(game_);
    BattleStage* stage = BattleStageHelper::GetCurrent(game_);
    ASSERT_TRUE(chapter && stage);

    // Won outside battle: the event refreshes the button only once the chapter is in battle.
    chapter->isInBattle = false;
    stage->isComplete = true;
    EventSystem::Instance()->Publish(game_, BattleStageCompleteEvent{stage});
    EXPECT_FALSE(Shown(kRedDot));
    chapter->isInBattle = true;
    EventSystem::Instance()->Publish(game_, BattleStageCompleteEvent{stage});
    EXPECT_TRUE(Shown(kRedDot));
    stage->isComplete = false;
    EventSystem::Instance()->Publish(game_, BattleStageReceiveRewardEvent{stage});
    EXPECT_FALSE(Shown(kRedDot));
}

TEST_F(MainScreenBattleButtonTest, ATapEntersTheMapAndTheFirstEndsTheFinger) {
    OpenGate();
    TapButton();
    EXPECT_TRUE(MapShown());
    EXPECT_TRUE(field_->isOpenGuideComplete);
    EXPECT_EQ(Sent(CustomEventType::BattleFieldEnter), 1);

    // Back on the main screen the finger stays away, and a second visit is not tracked again.
    driver_->Click("Global/UIRoot/NormalRoot/UI_Map/ES_MapBackBtn/E_BackBtn");
    driver_->Step(60);
    ASSERT_FALSE(MapShown());
    EXPECT_TRUE(Shown(kButton));
    EXPECT_FALSE(Shown(kFinger));
    TapButton();
    EXPECT_TRUE(MapShown());
    EXPECT_EQ(Sent(CustomEventType::BattleFieldEnter), 1);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace forge
