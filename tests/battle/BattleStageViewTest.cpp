// The stage object, its double gate and the gate's button, through the game's start-up: the gate is
// offered after enough deaths, opens for free the first time and for an ad after, copies the soldiers
// that walk through it, and the stage moves on with the camera.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/model/BattleDamage.h"
#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleProgress.h"
#include "battle/model/BattleSpawn.h"
#include "battle/model/GameStatComponent.h"
#include "battle/views/BattleFieldViews.h"
#include "battle/views/BattleStageView.h"
#include "battle/views/BattleStageViewHelper.h"
#include "battle/views/ESDoubleGateADBtn.h"
#include "config/ConfigComponent.h"
#include "game/model/BattleFieldSystem.h"
#include "game/views/ViewServices.h"
#include "platform/engine/core/World.h"
#include "platform/services/Services.h"
#include "platform/services/ads/AdService.h"
#include "platform/services/analytics/Analytics.h"
#include "runtime/events/EventSystem.h"
#include "store/model/AdComponent.h"
#include "store/model/AdNames.h"
#include "store/model/AdViewComponent.h"
#include "tests/common/NewGameFixture.h"
#include "ui/camera/CameraComponent.h"
#include "ui/pool/ViewObjectComponent.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

// Stand-ins for the stage banner, the battlefield window and the stage-reward window: each records its
// showings (the reward window its stage).
std::vector<std::string>& Shows() {
    // One list for all the test windows, which lasts from test to test, so UseTestWindows empties
    // it first.
    static std::vector<std::string> shows;
    return shows;
}
// Makes an empty window component and its handler. The handler macro opens a body that the lone
// closing brace at the end closes. A showing is recorded by class name, followed by the stage's
// configId if the context is a BattleStage: "TestStageRewardWindow 11" for stage 11, or plain
// "TestStageBanner" without one.
#define TEST_STAGE_WINDOW(Name)                                                                       \
    class Name final : public Entity, public IAwake<> {                                               \
        FORGE_ENTITY(Name, Entity)                                                                    \
    };                                                                                                \
    FORGE_UI_WINDOW_HANDLER(Name##EventHandler, Name, "ES_GetButton")                                 \
    void OnInitWindowData(UIWindow* w) override {                                                     \
        w->WindowType = UIWindowType::Normal;                                                         \
    }                                                                                                 \
    void OnInitComponent(UIWindow* w) override {                                                      \
        w->AddComponent<Name>();                                                                      \
    }                                                                                                 \
    void OnRegisterUIEvent(UIWindow*) override {}                                                     \
    void OnShowWindow(UIWindow*, Entity* context) override {                                          \
        auto* stage = Entity::Cast<BattleStage>(context);                                             \
        Shows().push_back(std::string(#Name) + (stage ? " " + std::to_string(stage->configId) : "")); \
    }                                                                                                 \
    void OnHideWindow(UIWindow*) override {}                                                          \
    void BeforeUnload(UIWindow*) override {}                                                          \
    }                                                                                                 \
    ;
// These class names must match the strings in UseTestWindows, since windows are looked up by class
// name.
TEST_STAGE_WINDOW(TestStageBanner)
TEST_STAGE_WINDOW(TestBattlefieldWindow)
TEST_STAGE_WINDOW(TestStageRewardWindow)
#undef TEST_STAGE_WINDOW

class BattleStageViewTest : public test::NewGameTest {
protected:
    // Brings the game to a running chapter: the battlefield is entered first, then its current
    // chapter, whose player barrack must then exist. Soldier and Spawner depend on that barrack. A
    // failed assertion made directly in this method keeps the test body from running.
    void SetUp() override {
        NewGameTest::SetUp();
        StartGame();
        field_ = game_->GetComponent<BattleFieldComponent>();
        stats_ = game_->GetComponent<GameStatComponent>();
        Run(BattleFieldComponentSystem::Enter(field_));
        chapter_ = BattleChapterHelper::GetCurrent(game_);
        ASSERT_TRUE(chapter_);
        Run(BattleChapterHelper::EnterChapter(chapter_));
        ASSERT_TRUE(BattleChapterSystem::GetPlayerBarrack(chapter_.get()));
        // Entering made the current stage's view; each test makes its own once it has set the stage up.
        if (BattleStage* stage = BattleStageHelper::GetCurrent(game_)) stage->RemoveComponent<BattleStageView>();
    }
    // The ad service and the three window names are global, so they are put back for the next
    // test, whether or not this one changed them.
    void TearDown() override {
        NewGameTest::TearDown();
        eng::SetAds(nullptr);
        BattleStageViewHelper::stageWindow = "UIStage";
        BattleStageViewHelper::battlefieldWindow = "UIBattlefield";
        BattleStageViewHelper::getPropsWindow = "UIGetProps";
    }
    // Call this before the step that shows windows. It points the helper at the recording windows,
    // and TearDown restores the names.
    void UseTestWindows() {
        Shows().clear();
        BattleStageViewHelper::stageWindow = "TestStageBanner";
        BattleStageViewHelper::battlefieldWindow = "TestBattlefieldWindow";
        BattleStageViewHelper::getPropsWindow = "TestStageRewardWindow";
    }

    // The windows a new game opens over the screen (the first table's offer) leave the field to the taps.
    void HideWindows() {
        auto* ui = game_->GetComponent<UIComponent>();
        // The keys are copied first, so hiding a window may change the dictionary without
        // disturbing the loop over it.
        std::vector<WindowKey> shown;
        for (auto& [key, window] : ui->visibleWindowsDic) shown.push_back(key);
        for (WindowKey key : shown) UIComponentSystem::HideWindow(ui, key);
    }
    // Steps the game until the task ends, up to a limit of 200. The assertion returns from Run
    // alone: after a timeout the caller carries on with the failure recorded.
    void Run(CoTask<> task) {
        ASSERT_TRUE(driver_->RunUntil([&] { return task.IsCompleted(); }, 200));
        task.GetResult();
    }
    // Stage objects are parented to this node; it exists once the battlefield's own view has
    // loaded.
    eng::Node* Root() { return field_->GetComponent<BattleFieldComponentView>()->templateObjTransform.Get(); }

    // The view of a stage shown under the battlefield, as entering the stage makes it.
    Ref<BattleStageView> ShowStage(BattleStage* stage) {
        // An existing view is reused, so calling this twice for a stage tests a repeated Show
        // rather than building a second view.
        Ref<BattleStageView> view = stage->GetComponent<BattleStageView>();
        if (!view) view = stage->AddComponent<BattleStageView>();
        Run(BattleStageViewSystem::Show(view, Root()));
        return view;
    }
    Ref<BattleStageView> ShowCurrentStage() { return ShowStage(BattleStageHelper::GetCurrent(game_)); }
    // Goes through the model: from the view to its stage, to the stage's gate, to that gate's
    // view. The pointer is good as long as the stage view lives, so fetch it again after the view
    // is remade.
    static BattleDoubleGateView* GateOf(BattleStageView* view) {
        return view->Model()->GetComponent<BattleDoubleGate>()->GetComponent<BattleDoubleGateView>();
    }
    // The button is taken from pillar1, though one press opens both pillars.
    static ESDoubleGateADBtnViewComponent* ButtonOf(BattleStageView* view) {
        return GateOf(view)->pillar1->adBtn->View();
    }
    // A missing element counts as not shown, so EXPECT_FALSE(Shown(...)) also passes on null.
    // Where existence matters, it has to be asserted separately.
    static bool Shown(eng::Behaviour* element) { return element && element->GetNode().ActiveInHierarchy(); }
    static bool Shown(eng::Node* node) { return node && node->ActiveInHierarchy(); }

    // A soldier of the player set out from the barrack, its AI stopped, with a view object of its own at
    // `at`.
    Ref<BattleUnit> Soldier(eng::Vec3 at) {
        // Returns an empty Ref if no unit was made. EXPECT is used because ASSERT cannot stand in
        // a function that returns a value. The AI stop reaches all the units of the spawner, not
        // just the new one, so positions set by a test stay put.
        UnitInfo info;
        info.configId = 101;
        CoTask<Ref<BattleUnit>> made = BattleSpawnHelper::CreateUnitFromPlayerBarrack(game_, info);
        EXPECT_TRUE(driver_->RunUntil([&] { return made.IsCompleted(); }, 50));
        Ref<BattleUnit> unit = made.GetResult();
        if (!unit) return unit;
        BattleSpawnComponentSystem::StopAllUnitsAI(Spawner());
        GiveView(unit.get(), at);
        return unit;
    }
    void GiveView(BattleUnit* unit, eng::Vec3 at) {
        // Creates the view object if there is none, else moves the present one. That lets a test
        // walk the same unit in and out of the gate by calling this again.
        auto* obj = unit->GetComponent<ViewObjectComponent>();
        if (!obj) obj = unit->AddComponent<ViewObjectComponent>();
        if (!obj->Trans) {
            eng::Node* node = eng::World::Current().CreateNode("test soldier");
            obj->Trans = node;
            obj->ViewObject = node;
        }
        obj->Trans->SetPosition(at);
    }
    // Looked up through chapter_ on each call, so it follows when a test moves on to another
    // chapter or its barrack changes.
    BattleSpawnComponent* Spawner() {
        return BattleChapterSystem::GetPlayerBarrack(chapter_.get())->GetComponent<BattleSpawnComponent>();
    }
    // `count` of the player's soldiers died before; the next death of one is announced.
    void DeathsBefore(int64_t count) { stats_->deadPlayerUnitCount = count; }
    // Publishing the event is what raises deadPlayerUnitCount by one and refreshes the gate. The
    // soldier itself is not disposed.
    void OneMoreDeath() {
        Ref<BattleUnit> dead = Soldier({});
        Run(EventSystem::Instance()->PublishAsync(game_, BattleUnitDeadEvent{dead}));
    }
    // The death count from which the gate is offered. It is read from the tables, so the tests
    // hold if the configured number changes.
    int64_t Offered() { return CampaignTables().TbBattleFieldConfig.DoubleGateDeadUnitCount(); }
    static const Tables& CampaignTables() { return *ConfigComponent::Instance()->tables; }

    BattleFieldComponent* field_ = nullptr;
    GameStatComponent* stats_ = nullptr;
    Ref<BattleChapter> chapter_;
};

}  // namespace

// Follows the stage object from loading to disposal: a repeated show, the completion marker, then
// the removal of all that the view made.
TEST_F(BattleStageViewTest, TheStageObjectLoadsOnceWithItsMarkerAndAClosedGate) {
    Ref<BattleStageView> view = ShowCurrentStage();
    ASSERT_TRUE(view->hasLoaded);
    eng::Node* obj = view->templateObjTransform.Get();
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->Parent(), Root());
    ASSERT_TRUE(view->completeTransform);
    EXPECT_FALSE(Shown(view->completeTransform.Get())) << "the stage is not complete";
    Run(BattleStageViewSystem::Show(view, Root()));
    EXPECT_EQ(view->templateObjTransform.Get(), obj) << "a second show loads nothing";

    BattleDoubleGateView* gate = GateOf(view.get());
    ASSERT_TRUE(gate && gate->pillar1 && gate->pillar1->adBtn);
    EXPECT_FALSE(Shown(gate->templateObjTransform.Get())) << "no soldier died yet";
    EXPECT_FALSE(Shown(gate->gateCollider.Get()));
    EXPECT_TRUE(gate->pillar1->beforeTransform && gate->pillar1->afterTransform);

    // The flag is set straight on the model, so the view has to be told through RefreshComplete.
    view->Model()->isComplete = true;
    BattleStageViewSystem::RefreshComplete(view.get());
    EXPECT_TRUE(Shown(view->completeTransform.Get()));

    // Disposing the view takes the stage object, the gate view and the button's object along.
    eng::Ref<eng::Node> stageObj = view->templateObjTransform;
    // The button's object and the gate model are fetched before the removal, because the gate view
    // they are reached through goes with it. The model belongs to the stage and stays.
    eng::Ref<eng::Node> button = gate->pillar1->adBtnObj;
    BattleDoubleGate* model = gate->Model();
    view->Model()->RemoveComponent<BattleStageView>();
    EXPECT_FALSE(stageObj && stageObj->IsAlive());
    EXPECT_FALSE(model->GetComponent<BattleDoubleGateView>());
    EXPECT_FALSE(button && button->IsAlive()) << "the button stands on the canvas, outside the stage object";
}

// The gate and its button have separate conditions: the gate needs the deaths, the button also
// needs isFirstSetOut to be false.
TEST_F(BattleStageViewTest, TheGateIsOfferedFromTheConfiguredDeathAndItsButtonAfterTheFirstSetOut) {
    Ref<BattleStageView> view = ShowCurrentStage();
    BattleDoubleGateView* gate = GateOf(view.get());
    // Starts two short, to test both sides of the limit. With a configured count of 10, the count
    // goes from 8 to 9 and the gate stays hidden, then to 10 and it appears.
    DeathsBefore(Offered() - 2);
    OneMoreDeath();
    EXPECT_EQ(stats_->deadPlayerUnitCount, Offered() - 1);
    EXPECT_FALSE(Shown(gate->templateObjTransform.Get()));
    EXPECT_FALSE(Shown(ButtonOf(view.get())->uiTransform.Get()));

    // Still true although OneMoreDeath has made a soldier: spawning through the helper does not
    // count as the player's first set-out.
    ASSERT_TRUE(field_->isFirstSetOut);
    OneMoreDeath();
    EXPECT_TRUE(Shown(gate->templateObjTransform.Get()))
        << "the death that reaches the count offers the gate";
    EXPECT_FALSE(Shown(ButtonOf(view.get())->uiTransform.Get())) << "no soldier was ever set out";

    field_->isFirstSetOut = false;
    // Writing the flag publishes nothing, so the view is refreshed by hand.
    BattleDoubleGateViewHelper::RefreshCurrentGateView(game_);
    ESDoubleGateADBtnViewComponent* button = ButtonOf(view.get());
    EXPECT_TRUE(Shown(button->uiTransform.Get()));
    EXPECT_FALSE(Shown(button->E_DoubleGateADBtnButton())) << "the first opening is free";
    EXPECT_TRUE(Shown(button->E_DoubleGateGetBtnButton()));
    EXPECT_TRUE(Shown(button->uiTransform->FindDeep("ES_GuideFinger")));
}

// Covers the free first opening, then the button offered by a gate built after it, with ads on and
// with ads bought off.
TEST_F(BattleStageViewTest, TheFreeButtonOpensBothPillarsOnceAndTheNextGateWantsAnAd) {
    // This flag and the death count are set before the view is made, so the gate and its button
    // are already offered when it is built.
    field_->isFirstSetOut = false;
    DeathsBefore(Offered());
    Ref<BattleStageView> view = ShowCurrentStage();
    BattleStageViewHelper::SetCamera(game_);
    // The click below goes through the screen, so windows lying over the field have to be out of
    // the way.
    HideWindows();
    BattleDoubleGateView* gate = GateOf(view.get());
    BattleDoubleGate* model = gate->Model();
    ESDoubleGateADBtnViewComponent* button = ButtonOf(view.get());
    int callbacks = 0;
    ESDoubleGateADBtnSystem::AddListenser(gate->pillar1->adBtn.get(), [&] { ++callbacks; });

    auto analytics = std::make_shared<eng::RecordingAnalytics>();
    // The recorder is in place for the click alone, so the count below belongs to this opening.
    // The previous service is put back at once.
    std::shared_ptr<eng::IAnalytics> previous = eng::SetAnalytics(analytics);
    driver_->Click(button->E_DoubleGateGetBtnButton()->GetNode());
    eng::SetAnalytics(previous);
    EXPECT_TRUE(model->pillar1->isOpen && model->pillar2->isOpen);
    EXPECT_EQ(callbacks, 1);
    int gateEvents = 0;
    // Other events may be sent as well, so this counts by name instead of checking the size of the
    // list.
    for (const auto& sent : analytics->Sent()) gateEvents += sent.name == CustomEventType::BattleFieldDoubleGate ? 1 : 0;
    EXPECT_EQ(gateEvents, 1);
    // With the guide complete, the free first opening is used up: the loop below finds the ad
    // button in its place.
    EXPECT_TRUE(field_->isDoubleGateGuideComplete);
    EXPECT_TRUE(Shown(gate->gateCollider.Get())) << "the open gate shows its beam";
    EXPECT_FALSE(Shown(gate->pillar1->beforeTransform.Get()));
    EXPECT_TRUE(Shown(gate->pillar1->afterTransform.Get()));
    EXPECT_FALSE(Shown(button->uiTransform.Get())) << "an open gate offers nothing";
    EXPECT_FALSE(Shown(button->uiTransform->FindDeep("ES_GuideFinger")));
    EXPECT_TRUE(gate->updateToken) << "the open gate watches for soldiers";

    // Called directly, because the button is hidden by now and cannot be clicked.
    ESDoubleGateADBtnSystem::OnOpen(gate->pillar1->adBtn.get());
    EXPECT_EQ(callbacks, 2) << "an opening of an open gate still runs the callbacks";

    // The gate of a stage view made after the intro: the ad, or the free button once ads are bought off.
    struct Case {
        bool adsRemoved;
        bool ad;
    };
    // The order matters: the last case leaves ads bought off and its view in place, and the click
    // after the loop uses both.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.adsRemoved ? "ads bought off" : "ads on");
        game_->GetComponent<AdComponent>()->isRemoveAll = c.adsRemoved;
        view->Model()->RemoveComponent<BattleStageView>();
        // The open state lives in the model and outlives the view. Without this reset the new view
        // would find an open gate and offer no button.
        for (BattleGatePillar* pillar : {model->pillar1.get(), model->pillar2.get()}) pillar->isOpen = false;
        view = ShowCurrentStage();
        ESDoubleGateADBtnViewComponent* next = ButtonOf(view.get());
        EXPECT_TRUE(Shown(next->uiTransform.Get()));
        EXPECT_EQ(Shown(next->E_DoubleGateADBtnButton()), c.ad);
        EXPECT_EQ(Shown(next->E_DoubleGateGetBtnButton()), !c.ad);
        EXPECT_FALSE(Shown(next->uiTransform->FindDeep("ES_GuideFinger")));
    }
    driver_->Click(ButtonOf(view.get())->E_DoubleGateGetBtnButton()->GetNode());
    EXPECT_TRUE(BattleDoubleGateSystem::IsOpen(model)) << "with ads bought off the free button opens at once";
}

// Plays ads on a simulated network: one closed early, one watched to the end, and one whose stage
// view is removed while it plays.
TEST_F(BattleStageViewTest, AWatchedAdOpensTheGateAndAnUnwatchedOneLeavesItClosed) {
    auto* ads = game_->GetComponent<AdComponent>();
    // The component is removed before the network is swapped and added again after it, so the new
    // one starts out with the simulated network.
    ads->RemoveComponent<AdViewComponent>();
    auto network = std::make_shared<eng::SimulatedAdNetwork>();
    eng::SetAds(network);
    ads->AddComponent<AdViewComponent>();
    // Steps are 20 ms long. A load time of 1000 ms gives 50 steps, plus 2 to spare.
    driver_->Step(static_cast<int>(network->Config().loadMs / 20) + 2);

    field_->isFirstSetOut = false;
    // Marks the free opening as used, so the button offered is the ad's.
    field_->isDoubleGateGuideComplete = true;
    DeathsBefore(Offered());
    Ref<BattleStageView> view = ShowCurrentStage();
    BattleStageViewHelper::SetCamera(game_);
    HideWindows();
    BattleDoubleGate* model = GateOf(view.get())->Model();
    // Long enough for a full ad plus two seconds: 30000 ms would give 32000 / 20 = 1600 steps.
    const int adSteps = static_cast<int>((network->Config().rewardedMs + 2000) / 20);

    // One outcome is scripted, for the first click; the second click plays an ad that is watched
    // through.
    network->ScriptRewarded({{eng::AdOutcome::CloseEarly, 3000}});
    driver_->Click(ButtonOf(view.get())->E_DoubleGateADBtnButton()->GetNode());
    driver_->Step(adSteps);
    EXPECT_FALSE(model->pillar1->isOpen || model->pillar2->isOpen);
    // The button has to stay, so that the player can try again.
    EXPECT_TRUE(Shown(ButtonOf(view.get())->E_DoubleGateADBtnButton()));

    driver_->Click(ButtonOf(view.get())->E_DoubleGateADBtnButton()->GetNode());
    ASSERT_TRUE(network->Calls().size() >= 2);
    // Checked before any step is taken: the click itself asks the network for the ad.
    EXPECT_EQ(network->Calls().back(), std::string("reward ") + AdType::BattleGatePillarReward);
    driver_->Step(adSteps);
    EXPECT_TRUE(model->pillar1->isOpen && model->pillar2->isOpen);
    EXPECT_FALSE(Shown(ButtonOf(view.get())->uiTransform.Get()));

    // The stage moves on while the ad plays: the watched ad still opens the gate.
    for (BattleGatePillar* pillar : {model->pillar1.get(), model->pillar2.get()}) pillar->isOpen = false;
    view->Model()->RemoveComponent<BattleStageView>();
    view = ShowCurrentStage();
    driver_->Step(static_cast<int>(network->Config().loadMs / 20) + 20);  // the next ad loads
    // Taken after the load and right before the click, so the difference counts what the click
    // asked for.
    const size_t asked = network->Calls().size();
    driver_->Click(ButtonOf(view.get())->E_DoubleGateADBtnButton()->GetNode());
    // The view and its button are gone before the ad ends, so the reward has to reach the gate
    // through the model.
    view->Model()->RemoveComponent<BattleStageView>();
    driver_->Step(adSteps);
    EXPECT_EQ(network->Calls().size(), asked + 1);
    EXPECT_TRUE(BattleDoubleGateSystem::IsOpen(model));
}

// Walks one soldier through by setting its position, with the AI stopped, so that the moments of
// entering and leaving are exact.
TEST_F(BattleStageViewTest, AnOpenGateCopiesEachSoldierOncePerCrossingAndNeverACopy) {
    field_->isFirstSetOut = false;
    DeathsBefore(Offered());
    Ref<BattleStageView> view = ShowCurrentStage();
    BattleDoubleGateView* gate = GateOf(view.get());
    const eng::Vec3 inside = gate->gateCollider->Position();
    // Four units below the collider's centre, which must lie outside its area for the first check
    // to mean anything.
    const eng::Vec3 outside = inside + eng::Vec3{0, -4, 0};
    Ref<BattleUnit> soldier = Soldier(outside);
    ASSERT_TRUE(soldier);
    // A rare bonus of 5 on the configured attack, and wounded.
    const DocBattleUnit& row = CampaignTables().TbBattleUnit.Get(101);
    // Attack and hp are moved off their configured values to show what the copy gets: the
    // configured value plus the soldier's current one. With a configured attack of 10 the soldier
    // has 15 and the copy 25; with 100 hp the soldier has 80 and the copy 180.
    soldier->unitProperty.attack = row.Atk + 5;
    soldier->GetComponent<BattleHpComponent>()->currentHp = row.Hp - 20;
    // Opening changes the model; the refresh after it makes the view start its watch, which
    // updateToken stands for.
    BattleDoubleGateSystem::OpenAll(gate->Model());
    BattleDoubleGateViewHelper::RefreshCurrentGateView(game_);
    ASSERT_TRUE(gate->updateToken);

    // Returns the id list by value, so each call is a fresh snapshot.
    auto list = [&] { return Spawner()->battleUnitIdList; };
    driver_->Step(30);
    EXPECT_EQ(list().size(), 1u) << "outside the area nothing is copied";

    GiveView(soldier.get(), inside);
    driver_->Step(30);
    ASSERT_EQ(list().size(), 2u);
    Ref<BattleUnit> copy = BattleUnitHelper::Get(game_, list().back());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->GetComponent<BattleDoubleGateToken>());
    EXPECT_EQ(copy->configId, 101);
    // The copy appears at x - 1 and the same height, so it does not stand on the soldier.
    EXPECT_FLOAT_EQ(BattleUnitSystem::Position(copy.get()).x, inside.x - 1) << "one step behind";
    EXPECT_FLOAT_EQ(BattleUnitSystem::Position(copy.get()).y, inside.y);
    EXPECT_EQ(copy->unitProperty.attack, row.Atk + row.Atk + 5);
    EXPECT_EQ(copy->GetComponent<BattleHpComponent>()->currentHp, row.Hp + row.Hp - 20);
    // The copy was spawned after the first stop and has an AI of its own, which could walk it away
    // from the gate.
    BattleSpawnComponentSystem::StopAllUnitsAI(Spawner());

    // Soldier and copy now both stand inside: one was copied on this crossing, the other carries a
    // BattleDoubleGateToken, so the count must not rise.
    GiveView(copy.get(), inside);
    driver_->Step(60);
    EXPECT_EQ(list().size(), 2u) << "staying inside copies once; a copy is never copied";

    // Leaving is what ends the crossing. The watch needs some steps outside to notice it before
    // the soldier returns.
    GiveView(soldier.get(), outside);
    driver_->Step(30);
    GiveView(soldier.get(), inside);
    driver_->Step(30);
    EXPECT_EQ(list().size(), 3u) << "coming back is a new crossing";
}

// On both stage layouts (the first chapter's, and the second's that stage 2-1 opens with) the gate stands
// between the two barracks: a soldier of any kind that walks on the enemy barrack goes through it.
TEST_F(BattleStageViewTest, ASoldierWalkingOnTheEnemyBarrackCrossesTheOpenGate) {
    DeathsBefore(Offered());
    for (const char* layout : {"BattleStage_1", "BattleStage_2"}) {
        SCOPED_TRACE(layout);
        // The second layout needs the second chapter. chapter_ is replaced as well, because
        // Spawner finds the barrack through it.
        if (std::string_view(layout) == "BattleStage_2") {
            // The first chapter cleared and left: the second becomes the map's current chapter.
            chapter_->isComplete = true;
            BattleChapterComponentSystem::ToNext(chapter_->GetParent<BattleChapterComponent>());
            chapter_ = BattleChapterHelper::GetCurrent(game_);
            ASSERT_TRUE(chapter_);
            Run(BattleChapterHelper::EnterChapter(chapter_));
        }
        BattleStage* stage = BattleStageHelper::GetCurrent(game_);
        ASSERT_TRUE(stage);
        // Ties the loop to the tables: if the configuration gives this stage another layout, the
        // test stops instead of walking the wrong one twice.
        ASSERT_EQ(BattleStageSystem::DocData(stage).TemplatePath, layout);
        for (int32_t kind : {101, 106, 111, 115}) {
            SCOPED_TRACE(kind);
            // Made for the first kind and reused for the others; the view is removed after the
            // inner loop.
            Ref<BattleStageView> view = ShowStage(stage);
            BattleStageViewHelper::SetCamera(game_);
            BattleDoubleGateSystem::OpenAll(GateOf(view.get())->Model());
            BattleDoubleGateViewHelper::RefreshCurrentGateView(game_);
            UnitInfo info;
            info.configId = kind;
            // Spawned without Soldier(), which would stop the AI and place the unit by hand. This
            // one has to walk by itself.
            CoTask<Ref<BattleUnit>> made = BattleSpawnHelper::CreateUnitFromPlayerBarrack(game_, info);
            ASSERT_TRUE(driver_->RunUntil([&] { return made.IsCompleted(); }, 50));
            ASSERT_TRUE(made.GetResult());
            const auto copied = [&] {
                // A unit with the token is a copy, so finding one proves the crossing. An id may
                // no longer lead to a unit, hence the null check.
                for (int64_t id : Spawner()->battleUnitIdList) {
                    BattleUnit* unit = BattleUnitHelper::Get(game_, id);
                    if (unit && unit->GetComponent<BattleDoubleGateToken>()) return true;
                }
                return false;
            };
            EXPECT_TRUE(driver_->RunUntil(copied, 1500)) << "the soldier never went through the gate";
            // The field cleared for the next soldier.
            BattleSpawnComponentSystem::StopAllUnitsAI(Spawner());
            // Loops over a copy of the list, since disposing a unit may change the original.
            for (int64_t id : std::vector<int64_t>(Spawner()->battleUnitIdList))
                if (Ref<BattleUnit> unit = BattleUnitHelper::Get(game_, id)) unit->Dispose();
            // A copy left from this kind would satisfy the check for the next one at once.
            Spawner()->battleUnitIdList.clear();
        }
        // Its gate stops watching with it.
        stage->RemoveComponent<BattleStageView>();
    }
}

// Removes the barrack under a running watch, which must then end by itself.
TEST_F(BattleStageViewTest, TheWatchEndsWhenTheChapterHasNoPlayerBarrack) {
    DeathsBefore(Offered());
    Ref<BattleStageView> view = ShowCurrentStage();
    BattleDoubleGateView* gate = GateOf(view.get());
    BattleDoubleGateSystem::OpenAll(gate->Model());
    BattleDoubleGateViewHelper::RefreshCurrentGateView(game_);
    ASSERT_TRUE(gate->updateToken);
    BattleUnitHelper::Remove(game_, chapter_->playerBarrackId);
    driver_->Step(30);
    EXPECT_TRUE(gate->updateToken->IsDispose());
    // The gate is still open and the ended token is still held; a refresh must not replace it with
    // a new one.
    BattleDoubleGateViewHelper::RefreshCurrentGateView(game_);
    EXPECT_TRUE(gate->updateToken->IsDispose()) << "an ended watch does not start again";
}

// Uses two stage views at different heights, so the camera's travel and the clean-up of the old
// stage can be seen separately.
TEST_F(BattleStageViewTest, MovingOnTravelsTheCameraAndLeavesTheOldStageBehind) {
    BattleStage* first = BattleStageHelper::GetCurrent(game_);
    Ref<BattleStageView> old = ShowStage(first);
    BattleStageViewHelper::SetCamera(game_);
    Ref<BattleUnit> soldier = Soldier({});
    BattleStage* next = BattleStageHelper::Get(game_, BattleStageSystem::DocData(first).NextId);
    ASSERT_TRUE(next);
    // The next stage's object stands elsewhere; its view is made when the stage is entered.
    Ref<BattleStageView> nextView = ShowStage(next);
    // Moved 20 units up, to give the camera a distance to travel and a final height to compare.
    nextView->templateObjTransform->SetPosition({0, 20, 0});
    first->isComplete = true;
    first->hasReveicedReward = true;
    // Makes the next stage current before the camera starts, as the reward would. MoveToStage then
    // has to bring the view after the model.
    BattleStageComponentSystem::ToNext(chapter_->GetComponent<BattleStageComponent>());

    // Kept as a task instead of passed to Run, so the state can be checked midway.
    CoTask<> moving = BattleStageViewHelper::MoveToStage(game_);
    const int64_t duration = CampaignTables().TbBattleFieldConfig.NextStageMoveDuration();
    // Stops five steps before the end: a duration of 1000 ms gives 50 - 5 = 45 steps. The old
    // soldier must still be there at that point.
    driver_->Step(static_cast<int>(duration / 20) - 5);
    EXPECT_FALSE(moving.IsCompleted()) << "the camera is still on its way";
    EXPECT_EQ(BattleStageHelper::GetCurrent(game_), next);
    EXPECT_FALSE(soldier->IsDisposed());
    // The five steps left and some slack for the clean-up after the travel.
    ASSERT_TRUE(driver_->RunUntil([&] { return moving.IsCompleted(); }, 20));
    moving.GetResult();
    eng::Camera* camera = ViewServices::MainCamera(field_);
    ASSERT_TRUE(camera);
    EXPECT_FLOAT_EQ(camera->GetNode().Position().y, 20);
    EXPECT_TRUE(soldier->IsDisposed()) << "the soldiers left of the old stage are removed";
    EXPECT_FALSE(first->GetComponent<BattleStageView>()) << "the old stage's view is gone";
    EXPECT_TRUE(next->GetComponent<BattleStageView>());
}

// Enters a complete but unpaid stage twice. The order of the windows is part of the check, since
// the reward must not cover the banner.
TEST_F(BattleStageViewTest, EnteringAStageThatWaitsForItsRewardOpensTheRewardAfterTheBanner) {
    UseTestWindows();
    Ref<BattleStageView> view = ShowCurrentStage();
    BattleStage* stage = view->Model();
    stage->isComplete = true;
    CoTask<> entering = BattleStageViewHelper::EnterFromMap(game_);
    driver_->Step(30);
    ASSERT_TRUE(entering.IsCompleted());
    entering.GetResult();
    // Of the three, the reward window is the one shown with the stage as its context, so its entry
    // carries the id.
    EXPECT_EQ(Shows(),
              (std::vector<std::string>{"TestStageBanner", "TestBattlefieldWindow",
                                        "TestStageRewardWindow " + std::to_string(stage->configId)}));
    EXPECT_TRUE(view->hasShowUI);

    // Entered again: no second banner, and the battlefield window is up already.
    Shows().clear();
    // hasShowUI holds back the banner this time. The reward window, still open, is not shown again
    // either.
    Run(BattleStageViewHelper::EnterFromMap(game_));
    driver_->Step(5);
    EXPECT_TRUE(Shows().empty());
}

// The first case meets all the conditions and each of the others breaks one of them: complete,
// unpaid, in battle, battlefield window visible.
TEST_F(BattleStageViewTest, TheRewardWindowWaitsForABattleOnScreenAndAnUnpaidCompleteStage) {
    UseTestWindows();
    Ref<BattleStageView> view = ShowCurrentStage();
    BattleStage* stage = view->Model();
    // Runs the opening sequence once, so its windows are already behind the cases below.
    Run(BattleStageViewHelper::AfterStageShowComplete(game_));
    Shows().clear();
    struct Case {
        const char* name;
        bool inBattle, complete, paid, fieldShown, opens;
    };
    auto* ui = game_->GetComponent<UIComponent>();
    WindowKey field = BattleStageViewHelper::WindowOf("TestBattlefieldWindow");
    WindowKey reward = BattleStageViewHelper::WindowOf("TestStageRewardWindow");
    for (const Case& c :
         {Case{"waiting", true, true, false, true, true}, Case{"fighting", true, false, false, true, false},
          Case{"paid", true, true, true, true, false}, Case{"left", false, true, false, true, false},
          Case{"battlefield hidden", true, true, false, false, false}}) {
        SCOPED_TRACE(c.name);
        Shows().clear();
        // A reward window left open by an earlier case could hide the result of this one.
        UIComponentSystem::HideWindow(ui, reward);
        chapter_->isInBattle = c.inBattle;
        stage->isComplete = c.complete;
        stage->hasReveicedReward = c.paid;
        if (c.fieldShown)
            Run(UIComponentSystem::ShowWindow(ui, field));
        else
            UIComponentSystem::HideWindow(ui, field);
        // Cleared a second time, because showing the battlefield window above may have recorded an
        // entry of its own.
        Shows().clear();
        Run(BattleStageViewHelper::CheckOpenCompleteUI(game_));
        EXPECT_EQ(Shows().size(), c.opens ? 1u : 0u);
    }
}

// With unknown window names both sequences must still run to their end.
TEST_F(BattleStageViewTest, WindowsNotBuiltAreLeftOut) {
    Ref<BattleStageView> view = ShowCurrentStage();
    view->Model()->isComplete = true;
    // Names of classes that do not exist stand for windows not built.
    BattleStageViewHelper::stageWindow = "UnbuiltStageBanner";
    BattleStageViewHelper::battlefieldWindow = "UnbuiltBattlefieldWindow";
    BattleStageViewHelper::getPropsWindow = "UnbuiltStageRewardWindow";
    // An unknown class name gives an empty key, which is how the helper can tell that there is
    // nothing to show.
    ASSERT_FALSE(BattleStageViewHelper::WindowOf(BattleStageViewHelper::battlefieldWindow));
    // The checks are inside Run: both tasks have to complete within its limit, although none of
    // their windows can open.
    Run(BattleStageViewHelper::AfterStageShowComplete(game_));
    Run(BattleStageViewHelper::CheckOpenCompleteUI(game_));
}

}  // namespace forge
