// The tutorial and the quest chain in a whole game on the fixed clock: the scripted player plays a new game
// through the tutorial by taps to its end and claims the first quests from the main screen's quest panel,
// whose text carries the quest's arguments; a game closed mid-tutorial starts again at its step. Both panels
// follow a language switch.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/QuestSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponent.h"
#include "game/ui/UIMain.h"
#include "game/views/ForgingTableUpgradeInfoViewComponent.h"
#include "game/views/ForgingTableViews.h"
#include "game/views/ProductionLineViews.h"
#include "game/views/WorldViews.h"
#include "live/TutorialView.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/services/Services.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "tests/common/ScreenRect.h"
#include "tests/common/TempFolder.h"
#include "ui/camera/CameraComponent.h"
#include "ui/l10n/L10NEvent.h"
#include "ui/widgets/ESGuideFinger.h"
#include "ui/widgets/UIUnlockButtonTemplate.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

// What the game announced while a test watched.
struct LiveWatch {
    bool on = false;
    std::vector<int32_t> steps;
    std::vector<int32_t> claimed;
};
LiveWatch g_live;

FORGE_EVENT(GuideExecuteEventTutorialQuestWatch, SceneType::Client, GuideExecuteEvent) {
    if (g_live.on && (g_live.steps.empty() || g_live.steps.back() != a.stepId)) g_live.steps.push_back(a.stepId);
    co_return;
}

FORGE_EVENT(QuestGetRewardEventTutorialQuestWatch, SceneType::Client, QuestGetRewardEvent) {
    if (g_live.on && a.data) g_live.claimed.push_back(a.data->configId);
    co_return;
}

class TutorialQuestTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SetFiles(std::make_shared<eng::FileStore>(folder_.Path()));
        g_live = LiveWatch{};
    }
    void TearDown() override {
        g_live.on = false;
        session_.reset();
        eng::SetFiles(nullptr);
    }

    void Open(bool autoplay) {
        app::Options options;
        options.headless = true;
        options.autoplay = autoplay;
        options.seed = 3;
        std::string problem;
        session_ = app::HeadlessSession::Open(options, problem);
        ASSERT_NE(session_, nullptr) << problem;
        g_live.on = true;
        ASSERT_TRUE(session_->StartUp(50 * 60, problem)) << problem;
        game_ = ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent::Instance, 1);
        ASSERT_NE(game_, nullptr);
    }
    // Frames until `done` holds or `seconds` of game time have passed; whether it held.
    template <class F>
    bool PlayUntil(double seconds, F done) {
        const int64_t last = session_->Driver().FramesRun() + static_cast<int64_t>(seconds * 50);
        while (!done()) {
            if (session_->Driver().FramesRun() >= last) return false;
            session_->Step(last);
        }
        return true;
    }
    GuideComponent* Guide() { return game_->GetComponent<GuideComponent>(); }
    UIGuide* Panel() {
        auto* ui = game_->GetComponent<UIComponent>();
        return ui && UIComponentSystem::IsWindowInVisible<UIGuide>(ui) ? UIComponentSystem::GetWindow<UIGuide>(ui) : nullptr;
    }
    ESGuideInfoViewComponent* PanelView() {
        UIGuide* panel = Panel();
        ESGuideInfo* info = panel && panel->View() ? panel->View()->ES_GuideInfo() : nullptr;
        return info ? info->View() : nullptr;
    }
    // The view of the current world's first forging table, the one the tutorial points at.
    ForgingTableViewComponent* FirstTableView() {
        auto* worlds = game_->GetComponent<WorldComponent>();
        World* world = worlds ? worlds->currentWorld.get() : nullptr;
        auto* lines = world ? world->GetComponent<ProductionLineComponent>() : nullptr;
        ProductionLine* line = lines ? ProductionLineComponentSystem::GetFirst(lines) : nullptr;
        auto* tables = line ? line->GetComponent<ForgingTableComponent>() : nullptr;
        ForgingTable* table = tables ? ForgingTableComponentSystem::GetFirst(tables) : nullptr;
        return table ? ForgingTableViewComponentSystem::Of(table) : nullptr;
    }
    std::string QuestText() {
        UIMain* main = UIMainSystem::Of(game_);
        ESTask* task = main && main->View() ? main->View()->ESTask() : nullptr;
        eng::Text* text = task && task->View() ? task->View()->E_TextText() : nullptr;
        return text ? text->text : "";
    }

    eng::testing::TempFolder folder_;
    std::unique_ptr<app::HeadlessSession> session_;
    Scene* game_ = nullptr;
};

TEST_F(TutorialQuestTest, ANewGameIsGuidedToTheTutorialsEndByTapsThenClaimsItsQuestsInOrder) {
    Open(true);
    ASSERT_NE(Guide(), nullptr);
    EXPECT_EQ(Guide()->curId, 1) << "a new game starts with the tutorial";
    ASSERT_TRUE(PlayUntil(900, [&] { return Guide()->curId == 0; })) << "the tutorial stopped at step " << Guide()->curId;
    EXPECT_EQ(g_live.steps, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12})) << "each step shown once, in order";
    const app::RunReport atEnd = session_->Report();
    EXPECT_EQ(atEnd.autoplayTutorialTaps, 5) << "the arrow steps 2, 3, 5, 9 and 10 ended by taps";
    EXPECT_EQ(atEnd.tutorialSteps, 11);
    EXPECT_TRUE(atEnd.tutorialFinished);
    EXPECT_EQ(Panel(), nullptr) << "the panel went with the last step";

    QuestComponent* quests = QuestComponentSystem::Of(game_);
    // Claimed along the way, as each quest was done.
    ASSERT_TRUE(PlayUntil(600, [&] { return g_live.claimed.size() >= 3; }));
    EXPECT_EQ(std::vector<int32_t>(g_live.claimed.begin(), g_live.claimed.begin() + 3), (std::vector<int32_t>{1, 2, 3}));
    for (int id : {1, 2, 3}) EXPECT_TRUE(QuestComponentSystem::Get(quests, id)->isGetReward) << id;
    EXPECT_EQ(session_->Report().autoplayQuestClaims, static_cast<int64_t>(g_live.claimed.size())) << "by the claim button";

    // The play-time quest shows minutes with one decimal: 90 of 300 seconds.
    ASSERT_TRUE(PlayUntil(1500, [&] {
        Quest* quest = QuestHelper::GetCurQuest(game_);
        return quest && QuestQuery::DocData(quest)->Type == QuestType::GameTime && quest->progress >= 90;
    }));
    EXPECT_EQ(QuestHelper::GetCurQuest(game_)->progress, 90);
    EXPECT_EQ(QuestText(), "Play for 1.5/5.0 minutes");
    // The panel stays on screen through a language switch, so its text follows the switch with its arguments.
    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, LanguageType::German);
    EXPECT_EQ(QuestText(), "1.5/5.0 Minuten spielen");
    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, LanguageType::English);
    const app::RunReport last = session_->Report();
    EXPECT_EQ(last.errorsLogged, 0);
    EXPECT_GE(last.questsClaimed, 6);
}

// The step that asks for a tap on the first forging table says it with a finger over the table alone. The
// customers' steps before it left the camera at the bottom of its range, where that table stands under the
// main screen's left-hand column: the finger stays clear of those buttons, so that it points at the table
// and not at the button over it.
TEST_F(TutorialQuestTest, TheFingerOnTheFirstTableStandsClearOfTheMainScreensButtons) {
    Open(true);
    ESGuideFinger* finger = nullptr;
    ASSERT_TRUE(PlayUntil(900,
                          [&] {
                              ForgingTableViewComponent* view = FirstTableView();
                              finger = view ? view->esGuideFinger.get() : nullptr;
                              return Guide()->curId == 7 && finger && finger->isShow;
                          }))
        << "the tutorial stopped at step " << Guide()->curId;
    CameraHelper::MoveToBottom(game_, 0.0f);
    session_->Driver().Step(5);
    ESGuideFingerViewComponent* fingerView = finger->GetComponent<ESGuideFingerViewComponent>();
    ASSERT_NE(fingerView, nullptr);
    eng::Node* image = fingerView->uiTransform.Get();
    ASSERT_NE(image, nullptr);
    if (eng::Node* inner = image->Find("3DCanvas/ES_GuideFinger")) image = inner;
    ASSERT_TRUE(image->ActiveInHierarchy());
    const test::Rect pointer = test::ScreenRectOf(*image);

    UIMain* main = UIMainSystem::Of(game_);
    ASSERT_TRUE(main && main->View() && main->View()->uiTransform);
    // Every button shown down either side; a wrapper without a button of its own draws nothing.
    std::vector<eng::Node*> shown;
    std::function<void(eng::Node*)> collect = [&](eng::Node* n) {
        if (!n->ActiveInHierarchy()) return;
        if (n->Get<eng::Button>()) shown.push_back(n);
        for (eng::Node* child : n->Children()) collect(child);
    };
    for (const char* group : {"Panel/LeftGroup", "Panel/RightGroup"}) {
        eng::Node* column = main->View()->uiTransform->Find(group);
        ASSERT_NE(column, nullptr) << group;
        collect(column);
    }
    for (eng::Node* button : shown)
        EXPECT_FALSE(pointer.Overlaps(test::ScreenRectOf(*button))) << "the finger under " << button->Name();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](eng::Node* n) {
        return n->Name() == "E_DailyForgeBtn";
    })) << "the daily forging button shows by then";
}

// The first step's finger at the second line's unlock button, once that line can be bought, and the
// upgrade step's finger at the upgrade panel's button both show at the size of a finger beside their
// button, in the sign's or panel's own pixels.
TEST_F(TutorialQuestTest, TheFingersAtTheLinesAndTheUpgradeButtonsShowBesideThem) {
    Open(true);
    World* world = game_->GetComponent<WorldComponent>()->currentWorld.get();
    ASSERT_NE(world, nullptr);
    ProductionLine* second =
        ProductionLineComponentSystem::GetChildFromDict(world->GetComponent<ProductionLineComponent>(), 2);
    ASSERT_NE(second, nullptr);
    struct Case {
        const char* step;
        std::function<std::pair<ESGuideFinger*, eng::Node*>()> fingerAndButton;
    };
    const std::vector<Case> cases = {
        {"the second line's unlock button",
         [&]() -> std::pair<ESGuideFinger*, eng::Node*> {
             ProductionLineViewComponent* view = ProductionLineViewComponentSystem::Of(second);
             auto* sign = view ? view->GetComponent<UIUnlockButtonTemplate>() : nullptr;
             if (!sign || !sign->UnlockBtn()) return {nullptr, nullptr};
             return {view->esGuideFinger.get(), &sign->UnlockBtn()->GetNode()};
         }},
        {"the upgrade panel's button",
         [&]() -> std::pair<ESGuideFinger*, eng::Node*> {
             auto* panel = WorldViewComponentSystem::UpgradePanelOf(world);
             if (!panel || !panel->upgradeButton.Get()) return {nullptr, nullptr};
             return {panel->esGuideFinger.get(), &panel->upgradeButton.Get()->GetNode()};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_TRUE(PlayUntil(900,
                              [&] {
                                  ESGuideFinger* finger = c.fingerAndButton().first;
                                  return finger && finger->isShow;
                              }))
            << "no finger by step " << Guide()->curId;
        auto [finger, button] = c.fingerAndButton();
        eng::Node* image =
            finger->GetComponent<ESGuideFingerViewComponent>()->uiTransform->Find("3DCanvas/ES_GuideFinger");
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->ActiveInHierarchy()) << "the finger shows";
        const test::Rect pointer = test::ScreenRectOf(*image), target = test::ScreenRectOf(*button);
        EXPECT_GE(pointer.right - pointer.left, 40.0f) << "as large as a finger";
        EXPECT_TRUE(pointer.Overlaps(target)) << "at its button";
        EXPECT_GT(pointer.right, target.right) << "beside the label, at the button's right end";
    }
}

TEST_F(TutorialQuestTest, AGameClosedMidTutorialStartsAgainAtItsStep) {
    Open(true);
    ASSERT_TRUE(PlayUntil(900, [&] { return Guide()->curId == 3 && PanelView(); }));
    session_.reset();  // the quit saves

    g_live = LiveWatch{};
    Open(false);
    EXPECT_EQ(Guide()->curId, 3);
    ASSERT_TRUE(PlayUntil(5, [&] { return PanelView() && PanelView()->E_LittleArrowImage()->GetNode().ActiveSelf(); }));
    EXPECT_EQ(g_live.steps, (std::vector<int32_t>{3}));
    EXPECT_EQ(PanelView()->E_DescText()->text, "Carts carry the weapons to the racks.");
    // The panel stays over the main screen while the settings switch the language: its text follows.
    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, LanguageType::Japanese);
    EXPECT_EQ(PanelView()->E_DescText()->text, "トロッコが武器を武器棚まで運ぶよ。");
    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, LanguageType::English);
    session_->Driver().Click(PanelView()->E_ButtonButton()->GetNode());
    EXPECT_EQ(Guide()->curId, 4) << "the arrow goes on from there";
    EXPECT_EQ(Panel(), nullptr);
}

}  // namespace
}  // namespace forge
