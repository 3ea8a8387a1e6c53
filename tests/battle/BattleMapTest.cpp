// The battle map through the game's start-up and this build's content: entering battle mode shows the
// current chapter's map with a mark per stage and a castle over each completed stage, and the map window's
// buttons lead into the chapter or back to the world. Chapter 1 has five stages (1 to 5) on five points.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleProgress.h"
#include "battle/model/BattleStageIdle.h"
#include "battle/ui/UIGetProps.h"
#include "battle/views/BattleFieldViews.h"
#include "battle/views/BattleMapViews.h"
#include "battle/views/ESMapCastle.h"
#include "game/model/BattleFieldSystem.h"
#include "game/model/NumberUnitConversion.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/SaveComponent.h"
#include "game/save/SaveComponentSystem.h"
#include "game/ui/UIMain.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/Analytics.h"
#include "tests/common/NewGameFixture.h"
#include "ui/camera/CameraComponent.h"
#include "ui/l10n/L10NEvent.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

// Ends in a slash so that a button's path can be appended directly.
constexpr const char* kMapRoot = "Global/UIRoot/NormalRoot/UI_Map/";

// Plays the started game through its windows and swaps the analytics service for a recorder during
// each test. The helpers reach views through the model objects that carry them, so most of them
// need the map to have been shown first.
class BattleMapTest : public test::NewGameTest {
protected:
    // The recorder goes in after the game has started, so events sent during start-up are not
    // counted. The service it replaces is kept for TearDown.
    void SetUp() override {
        NewGameTest::SetUp();
        StartGame();
        field_ = game_->GetComponent<BattleFieldComponent>();
        analytics_ = std::make_shared<eng::RecordingAnalytics>();
        previous_ = eng::SetAnalytics(analytics_);
    }
    // The former service is put back before the game is taken down, so the recorder does not
    // outlast its test as the active service.
    void TearDown() override {
        eng::SetAnalytics(previous_);
        NewGameTest::TearDown();
    }

    // Steps the game until the task ends, 200 steps at most. GetResult comes after the check, as
    // it needs a completed task.
    void Run(CoTask<> task) {
        ASSERT_TRUE(driver_->RunUntil([&] { return task.IsCompleted(); }, 200));
        task.GetResult();
    }
    // Battle mode entered from the main screen: the map is shown.
    void EnterBattle() { Run(BattleFieldComponentSystem::Enter(field_)); }
    // The map entered again, as a cleared chapter does.
    void ShowMapAgain() { Run(BattleMapHelper::EnterMap(game_)); }

    BattleChapter* ChapterOf(int id) { return BattleChapterHelper::Get(game_, id); }
    BattleStage* StageOf(int chapter, int id) {
        return BattleStageComponentSystem::Get(ChapterOf(chapter)->GetComponent<BattleStageComponent>(), id);
    }
    BattleMapChapterView* MapOf(int chapter) {
        return ChapterOf(chapter)->GetComponent<BattleMapChapterView>();
    }
    // The mark is a component on the stage itself, not something looked up in the map's node tree.
    BattleStageMapView* MarkOf(int chapter, int stage) {
        return StageOf(chapter, stage)->GetComponent<BattleStageMapView>();
    }
    // Needs a stage whose mark exists. The result is null for a stage that earns no idle income.
    ESMapCastle* CastleOf(int chapter, int stage) { return MarkOf(chapter, stage)->esMapCastle.get(); }
    // A missing node counts as not shown, and a node that is active itself is still not shown when
    // one of its parents is inactive.
    static bool Shown(eng::Node* node) { return node && node->ActiveInHierarchy(); }
    static bool Shown(eng::Behaviour* b) { return b && Shown(&b->GetNode()); }

    UIComponent* Windows() { return game_->GetComponent<UIComponent>(); }
    bool MapShown() { return UIComponentSystem::IsWindowInVisible<UIMap>(Windows()); }
    // Returns the view of the map window's start panel; it does not enter anything. The map window
    // must exist.
    ESMapChapterEnterViewComponent* Enter() {
        return UIMapSystem::Of(game_)->View()->ES_MapChapterEnter()->View();
    }
    std::string StartText() { return Enter()->E_StartTextText()->text; }
    // The finger is found by name, and a panel without one reads as not shown because Shown
    // accepts null.
    bool FingerShown() { return Shown(Enter()->uiTransform->Find("ES_GuideFinger")); }
    // The start pressed and the entry played out, the stage banner's two seconds on screen included (a
    // press while the entry runs is ignored).
    void PressStart() {
        driver_->Click(std::string(kMapRoot) + "ES_MapChapterEnter/E_StartButton");
        driver_->Step(200);
    }
    void PressBack() {
        driver_->Click(std::string(kMapRoot) + "ES_MapBackBtn/E_BackBtn");
        driver_->Step(30);
    }
    // Counts exact name matches among all events recorded since SetUp, so tests compare running
    // totals: a second press of the back button makes 2, not another 1.
    int Sent(const std::string& name) const {
        int count = 0;
        for (const auto& e : analytics_->Sent()) count += e.name == name ? 1 : 0;
        return count;
    }
    // Every stage of the chapter completed (stages first..last).
    void CompleteChapter(int chapter, int first, int last) {
        // Both ends are included. Chapter 1 holds stages 1 to 5 and chapter 2 stages 6 to 10, so
        // the stage ids run on across chapters. The chapter is checked only after its stages are
        // complete, since it depends on them.
        for (int id = first; id <= last; ++id) BattleStageSystem::Complete(StageOf(chapter, id));
        BattleChapterSystem::CheckComplete(ChapterOf(chapter));
        ASSERT_TRUE(ChapterOf(chapter)->isComplete);
    }
    // ... while it is played, and left as a player leaves it: the completions offer the reward over the
    // battlefield, and closing the reward window hands the cleared chapter back to the map.
    void ClearChapter(int chapter, int first, int last) {
        // The chapter must be in play, or no reward window opens to be closed. What sets this
        // apart from CompleteChapter is the end: the chapter is no longer in battle, which lets
        // the map move on to the next one.
        CompleteChapter(chapter, first, last);
        ASSERT_TRUE(driver_->RunUntil(
            [&] { return UIComponentSystem::IsWindowInVisible<UIGetProps>(Windows()); }, 20));
        driver_->Click("Global/UIRoot/NormalRoot/UI_GetProps/Panel/E_BackBtn/E_BackBtn");
        ASSERT_TRUE(driver_->RunUntil([&] { return MapShown(); }, 200));
        EXPECT_FALSE(ChapterOf(chapter)->isInBattle);
        EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UIGetProps>(Windows()));
    }
    // The error lines logged, without their stack.
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> out;
        // When a message has no line break, find returns npos and substr keeps the whole text.
        for (const std::string& e : Errors()) out.push_back(e.substr(0, e.find('\n')));
        return out;
    }

    // Belongs to the running game, so a test that starts the game a second time has to fetch it
    // again.
    Ref<BattleFieldComponent> field_;
    std::shared_ptr<eng::RecordingAnalytics> analytics_;
    std::shared_ptr<eng::IAnalytics> previous_;
};

TEST_F(BattleMapTest, TheMapShowsAMarkOnEachPointInStageOrderAndMovesTheCameraOverIt) {
    auto* cameras = game_->GetComponent<CameraComponent>();
    // Read before battle mode is entered, because entering moves the camera and the test needs the
    // depth it had before.
    const float z = cameras->mainCamera->GetNode().Position().z;
    EnterBattle();
    EXPECT_TRUE(MapShown());
    BattleMapChapterView* map = MapOf(1);
    // Asserted rather than expected, because the pointers are used further down and a null would
    // end the whole run.
    ASSERT_TRUE(map && map->hasLoaded && !map->isLoading);
    ASSERT_TRUE(map->templateTransform && map->pointsTransform && map->enterChapterTransform &&
                map->animator);
    EXPECT_EQ(map->templateTransform->Parent(),
              BattleFieldComponentViewSystem::Of(game_)->templateObjTransform.Get());
    ASSERT_EQ(map->childList.size(), 5u);
    // The list and the points count from 0, the stage ids from 1: stage 1 sits on point 0 and
    // stage 5 on point 4.
    for (int i = 0; i < 5; ++i) {
        BattleStageMapView* mark = map->childList[i].get();
        EXPECT_EQ(mark, MarkOf(1, i + 1));
        // The dictionary, keyed by stage id, and the ordered list must hold the same mark objects.
        EXPECT_EQ(map->childDict.Find(i + 1)->get(), mark);
        ASSERT_TRUE(mark->templateTransform && mark->animator);
        EXPECT_EQ(mark->templateTransform->Parent(), map->pointsTransform->GetChild(i));
        EXPECT_TRUE(mark->animator->GetBool("NotComplete"));
        EXPECT_FALSE(mark->animator->GetBool("Complete"));
        ASSERT_TRUE(mark->esMapCastle) << "every stage of this build earns idle income";
        EXPECT_FALSE(Shown(mark->esMapCastle->View()->uiTransform.Get()))
            << "not before the stage is complete";
    }
    const eng::Vec3 root = map->templateTransform->Position();
    const eng::Vec3 camera = cameras->mainCamera->GetNode().Position();
    EXPECT_EQ(camera, (eng::Vec3{root.x, root.y, z})) << "over the map, its own z kept";
    EXPECT_EQ(map->animator->CurrentState(), "enter");
    // The second number is the stage's place within its chapter, not its id: stage 6, the first of
    // chapter 2, reads "2-1" in the later tests.
    EXPECT_EQ(StartText(), "1-1");
    EXPECT_TRUE(FingerShown());
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(BattleMapTest, ShownAgainTheMapOnlyRefreshesItsMarks) {
    EnterBattle();
    // The node's address is kept so that the second showing can be compared with it: an equal
    // address and a single child on the point mean that the mark was reused.
    eng::Node* mark = MarkOf(1, 1)->templateTransform.Get();
    BattleStageSystem::Complete(StageOf(1, 1));
    ShowMapAgain();
    EXPECT_EQ(MarkOf(1, 1)->templateTransform.Get(), mark) << "nothing is made again";
    EXPECT_EQ(MapOf(1)->pointsTransform->GetChild(0)->ChildCount(), 1);
    EXPECT_TRUE(MarkOf(1, 1)->animator->GetBool("Complete"));
    EXPECT_TRUE(MarkOf(1, 1)->animator->GetBool("NotComplete")) << "the flags are only ever set";
    EXPECT_TRUE(Shown(CastleOf(1, 1)->View()->uiTransform.Get()))
        << "a stage completed meanwhile shows its castle";
    EXPECT_FALSE(Shown(CastleOf(1, 2)->View()->uiTransform.Get()));
}

TEST_F(BattleMapTest, AStageBeyondThePointsIsLoggedAndAStageWithoutIncomeHasNoCastle) {
    // Chapter 1 gains a sixth stage before its map is first shown; stage 2's income row is gone.
    auto* stages = ChapterOf(1)->GetComponent<BattleStageComponent>();
    // The stage is created under the component and also entered in its dictionary by hand. Both
    // must happen before EnterBattle, because the first showing is what makes the marks.
    stages->dict.Set(6, Ref<BattleStage>(BattleStageFactory::Create(stages, 6)));
    StageOf(1, 2)->GetComponent<BattleIdleComponent>()->configId = 999;
    EnterBattle();
    ASSERT_EQ(MapOf(1)->childList.size(), 6u);
    EXPECT_TRUE(MarkOf(1, 5)->templateTransform);
    // The sixth stage still gets a mark object, which is why the list above has six entries, but
    // the mark has no node on the map. The map must finish loading all the same.
    EXPECT_FALSE(MarkOf(1, 6)->templateTransform) << "no point left for it";
    // The line says that stage 6 found no matching point on the chapter map. The whole list is
    // compared, so stage 2's lack of an income row must not log anything.
    EXPECT_EQ(ErrorLines(), (std::vector<std::string>{"关卡6 在章节地图上没有找到对应点位"}));
    EXPECT_TRUE(MarkOf(1, 2)->templateTransform);
    EXPECT_FALSE(MarkOf(1, 2)->esMapCastle);
    EXPECT_TRUE(MapOf(1)->hasLoaded);
}

TEST_F(BattleMapTest, StartEntersTheChapterAndTheFirstStartEndsTheFingerOnce) {
    EnterBattle();
    BattleChapter* chapter = ChapterOf(1);
    // An id of 0 means that no barrack stands yet; entering the chapter gives it a real one.
    EXPECT_EQ(chapter->playerBarrackId, 0);
    PressStart();
    EXPECT_FALSE(MapShown());
    EXPECT_GT(chapter->playerBarrackId, 0) << "the chapter was entered: its barrack stands";
    EXPECT_GT(StageOf(1, 1)->stageBarrackId, 0);
    // The flag sits on the map rather than on the chapter, in line with the finger and the event
    // below, which come once per map.
    EXPECT_TRUE(BattleMapHelper::GetCurrent(game_)->hasEnterChapter);
    EXPECT_FALSE(FingerShown());
    EXPECT_EQ(Sent("KDV_Ad_Reward_203"), 1);

    // The second round repeats the same showing and press, so a count that stays at 1 proves that
    // the event is tied to the first start and not to each press.
    ShowMapAgain();
    EXPECT_FALSE(FingerShown());
    PressStart();
    EXPECT_EQ(Sent("KDV_Ad_Reward_203"), 1) << "once per map";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Goes in and out twice because leaving must work, and send its event, each time, unlike the event
// of the first start.
TEST_F(BattleMapTest, BackLeavesBattleModeEveryTime) {
    EnterBattle();
    ASSERT_FALSE(UIComponentSystem::IsWindowInVisible<UIMain>(Windows()));
    PressBack();
    EXPECT_FALSE(MapShown());
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible<UIMain>(Windows()));
    EXPECT_EQ(Sent("KDV_Ad_Reward_204"), 1);
    EnterBattle();
    EXPECT_TRUE(MapShown());
    PressBack();
    EXPECT_EQ(Sent("KDV_Ad_Reward_204"), 2);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Completes the chapter without ClearChapter, so no reward window is closed and isInBattle stays
// set. That flag keeps the start button on the map and chapter 1 current, although all five of its
// stages are complete.
TEST_F(BattleMapTest, ACompleteChapterStillInBattleKeepsItsStart) {
    // Its last stage complete, the reward not paid yet (the game was closed): the start leads back into it.
    CompleteChapter(1, 1, 5);
    ASSERT_TRUE(ChapterOf(1)->isInBattle);
    EnterBattle();
    EXPECT_TRUE(Shown(Enter()->uiTransform.Get()));
    PressStart();
    EXPECT_EQ(BattleChapterHelper::GetCurrent(game_), ChapterOf(1));
}

// Plays both chapters of this build's campaign to their end. Each round has to go through the
// start button, since ClearChapter needs a chapter in play, and the map is shown again after each
// to read what the start now offers.
TEST_F(BattleMapTest, AClearedChapterLeadsIntoTheNextAndTheLastHidesTheStart) {
    EnterBattle();
    PressStart();
    ClearChapter(1, 1, 5);
    ShowMapAgain();
    ASSERT_TRUE(Shown(Enter()->uiTransform.Get())) << "the campaign goes on with chapter 2";
    EXPECT_EQ(StartText(), "2-1");
    PressStart();
    BattleChapter* second = BattleChapterHelper::GetCurrent(game_);
    ASSERT_EQ(second, ChapterOf(2));
    EXPECT_TRUE(second->isInBattle);
    EXPECT_GT(second->playerBarrackId, 0);
    // Stage 6 is the first stage of chapter 2, so its barrack must already stand when the chapter
    // is entered.
    EXPECT_GT(StageOf(2, 6)->stageBarrackId, 0);
    EXPECT_FALSE(MapShown());

    ShowMapAgain();
    EXPECT_TRUE(MapOf(2) && MapOf(2)->hasLoaded) << "the map now shows chapter 2";
    EXPECT_EQ(StartText(), "2-1");
    PressStart();
    ClearChapter(2, 6, 10);
    ShowMapAgain();
    EXPECT_FALSE(Shown(Enter()->uiTransform.Get())) << "no chapter is left to play";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The reward window pays as it opens; the game is closed (and saved) before the window is.
TEST_F(BattleMapTest, AGameClosedOverTheLastRewardGoesOnWithTheNextChapter) {
    // Stages 1 to 4 won and paid, the play moved on to stage 5; then stage 5 is won.
    auto* stages = ChapterOf(1)->GetComponent<BattleStageComponent>();
    // The three calls keep this order for each stage: complete it, take its reward, then move the
    // play on. After stage 4 the current stage is therefore 5, the one left to be won in play.
    for (int id = 1; id <= 4; ++id) {
        BattleStageSystem::Complete(StageOf(1, id));
        ASSERT_TRUE(BattleStageSystem::ReceiveReward(StageOf(1, id)));
        BattleStageComponentSystem::SetTmpToCurrent(stages);
    }
    EnterBattle();
    PressStart();
    // With the chapter in play, completing its last stage is enough to complete the chapter; no
    // separate check is called here.
    BattleStageSystem::Complete(StageOf(1, 5));
    ASSERT_TRUE(ChapterOf(1)->isComplete);
    ASSERT_TRUE(
        driver_->RunUntil([&] { return UIComponentSystem::IsWindowInVisible<UIGetProps>(Windows()); }, 20));
    // This must hold before the save below, or the file would contain a reward that is still to be
    // paid and the test would cover another case.
    ASSERT_TRUE(StageOf(1, 5)->hasReveicedReward);
    SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(game_), 1);
    // The base class's methods are called by name to close and reopen the game, which leaves the
    // recorder and previous_ as they are. TearDown at the end of the test then still restores the
    // right service.
    NewGameTest::TearDown();
    NewGameTest::SetUp();
    StartGame();
    // The old component went with the closed game, and EnterBattle works on field_, so it is
    // fetched from the new game first.
    field_ = game_->GetComponent<BattleFieldComponent>();

    EnterBattle();
    ASSERT_TRUE(Shown(Enter()->uiTransform.Get()));
    EXPECT_EQ(StartText(), "2-1") << "chapter 1 was left";
    PressStart();
    ASSERT_EQ(BattleChapterHelper::GetCurrent(game_), ChapterOf(2));
    EXPECT_GT(StageOf(2, 6)->stageBarrackId, 0) << "its first stage is fought";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Follows one castle through its states: offered for occupation, filling, ready to collect, and
// filling again. At each state the visible buttons, the texts in two languages and the wallet are
// checked against the idle component behind it.
TEST_F(BattleMapTest, ACastleIsOccupiedFillsAndPaysItsIncome) {
    // Completed before the map is shown, so the castle is visible from the first showing on.
    BattleStageSystem::Complete(StageOf(1, 1));
    EnterBattle();
    ESMapCastle* castle = CastleOf(1, 1);
    ESMapCastleViewComponent* view = castle->View();
    auto* idle = StageOf(1, 1)->GetComponent<BattleIdleComponent>();
    EXPECT_EQ(view->E_OccupyTextText()->text, "Occupy");
    EXPECT_TRUE(Shown(view->E_OccupyButtonButton()));
    EXPECT_FALSE(Shown(view->EG_PanelRectTransform()));
    // The castles stay on the map through a language switch, so their words follow the switch.
    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, LanguageType::German);
    EXPECT_EQ(view->E_OccupyTextText()->text, "Erobern");
    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, LanguageType::English);
    EXPECT_EQ(view->E_OccupyTextText()->text, "Occupy");

    // The castle's buttons are invoked directly instead of being clicked by path through the
    // driver.
    view->E_OccupyButtonButton()->onClick.Invoke();
    EXPECT_TRUE(idle->isActivate);
    EXPECT_FALSE(Shown(view->E_OccupyButtonButton()));
    EXPECT_TRUE(Shown(view->EG_PanelRectTransform()));
    EXPECT_FALSE(Shown(view->E_CollectCastleIncomeBtnButton()));
    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, LanguageType::German);
    EXPECT_EQ(view->E_CastleIncomeTextText()->text, "Burgeinnahmen");
    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, LanguageType::English);
    // Gives the progress bar a step before its speed and maximum are read.
    driver_->Step(1);
    EXPECT_FLOAT_EQ(view->ES_Progress()->speed, 1.0f);
    EXPECT_FLOAT_EQ(view->ES_Progress()->max, 3600.0f);

    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(castle);
    const double money = wallet->money;
    const double diamond = wallet->diamond;
    // Calls the collecting method itself, since the collect button is still hidden; the method
    // must refuse on its own.
    ESMapCastleSystem::OnReceive(castle);
    EXPECT_EQ(wallet->money, money) << "nothing is paid before the cycle is full";

    // The cycle runs full, as its last tick leaves it.
    BattleChapterIdleComponentSystem::StopTimer(idle);
    idle->restTime = idle->duration;
    BattleChapterIdleComponentSystem::SetReveice(idle);
    // The model is ready at once, but the castle can be collected from only after its bar has run
    // to the end, hence the long wait.
    ASSERT_TRUE(driver_->RunUntil([&] { return castle->canReceive; }, 2000)) << "the bar reaches its end";
    EXPECT_TRUE(Shown(view->E_CollectCastleIncomeBtnButton()));
    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, LanguageType::German);
    EXPECT_EQ(view->E_CollectTextText()->text, "Einsammeln");
    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, LanguageType::English);
    // Read from the model before collecting, and passed through the same number formatting that
    // the label is expected to use.
    const double income = BattleChapterIdleComponentSystem::GetMoneyRewardValue(idle);
    EXPECT_EQ(view->E_MoneyTextText()->text, NumberUnitConversion::ToUnit(income, 1000));
    EXPECT_EQ(view->E_GemTextText()->text, "5");

    view->E_CollectCastleIncomeBtnButton()->onClick.Invoke();
    // The money only has to grow, while the diamonds must rise by exactly the 5 shown on the
    // castle.
    EXPECT_GT(wallet->money, money);
    EXPECT_EQ(wallet->diamond, diamond + 5);
    EXPECT_FALSE(castle->canReceive);
    EXPECT_FALSE(Shown(view->E_CollectCastleIncomeBtnButton()));
    EXPECT_FLOAT_EQ(view->ES_Progress()->current, 0.0f) << "the bar starts again with the model's cycle";
    // Lets the new cycle run for a while, so that an error it logs is caught by the last check.
    driver_->Step(60);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace forge
