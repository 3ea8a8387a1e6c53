// Battle mode in the scene through the game's start-up: the battlefield is loaded once, entering and
// leaving battle mode switch camera drag, main screen and sound, and a chapter's object and its stage's are
// loaded once under the battlefield.

#include <gtest/gtest.h>

#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleProgress.h"
#include "battle/views/BattleBloodBarViewComponent.h"
#include "battle/views/BattleFieldViews.h"
#include "battle/views/BattleStageView.h"
#include "game/model/BattleFieldSystem.h"
#include "game/ui/UIMain.h"
#include "platform/engine/core/World.h"
#include "tests/common/NewGameFixture.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/camera/CameraTouchMove.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

// Drives battle mode through a started game and compares the scene before, during and after it.
// SetUp starts the game and keeps the field and its view, which the tests share, and Run steps the
// driver until a loading task ends, so that the checks after it see a finished scene. MainShown,
// WorldMuted and DragOn read the state that entering switches and leaving restores. The second
// test enters the field first, since it expects the objects of the chapter and the stage under the
// field's own.
class BattleFieldViewTest : public test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        StartGame();
        field_ = game_->GetComponent<BattleFieldComponent>();
        view_ = field_->GetComponent<BattleFieldComponentView>();
        ASSERT_TRUE(view_);
    }

    // A failed ASSERT returns from this helper alone, so GetResult is not reached on an unfinished
    // task, but the calling test goes on with its next line.
    void Run(CoTask<> task) {
        ASSERT_TRUE(driver_->RunUntil([&] { return task.IsCompleted(); }, 100));
        task.GetResult();
    }

    // The root objects of the scene with that name.
    static int CountRoots(const char* name) {
        int count = 0;
        for (eng::Node* root : eng::World::Current().Roots()) count += root->Name() == name ? 1 : 0;
        return count;
    }

    bool MainShown() {
        return UIComponentSystem::IsWindowInVisible<UIMain>(game_->GetComponent<UIComponent>());
    }
    // The world's view and the battlefield's view each have an AudioPlayerView of their own; this
    // reads the world's, which is muted while the battlefield's plays.
    bool WorldMuted() {
        auto* view = worlds_->currentWorld->GetComponent<WorldViewComponent>();
        return view->GetComponent<AudioPlayerView>()->isMute;
    }
    bool DragOn() { return CameraHelper::TouchMove(game_)->Enabled(); }

    BattleFieldComponent* field_ = nullptr;
    Ref<BattleFieldComponentView> view_;
};

TEST_F(BattleFieldViewTest, EnteringLoadsTheFieldOnceAndLeavingGivesTheWorldBack) {
    // Holds because the battlefield is a root object: a second load would show here as a count of
    // 2.
    EXPECT_EQ(CountRoots("战场"), 0) << "nothing of battle mode is loaded before it is entered";
    ASSERT_TRUE(MainShown() && !WorldMuted() && DragOn());

    Run(BattleFieldComponentSystem::Enter(field_));
    ASSERT_TRUE(view_->hasLoaded);
    eng::Node* root = view_->templateObjTransform.Get();
    eng::Node* units = view_->unitTrasnfrom.Get();
    ASSERT_TRUE(root && units);
    EXPECT_EQ(units->Parent(), root);
    EXPECT_EQ(units->Name(), "单位节点");
    EXPECT_EQ(units->Position(), (eng::Vec3{-1000, 0, 0}));
    auto* battleSound = view_->GetComponent<AudioPlayerView>();
    ASSERT_TRUE(battleSound);
    EXPECT_FALSE(battleSound->isMute);
    EXPECT_FALSE(MainShown());
    EXPECT_TRUE(WorldMuted());
    EXPECT_FALSE(DragOn());

    // Hide gives back no task to wait for, so the driver is stepped before the restored state is
    // read.
    BattleFieldComponentViewSystem::Hide(view_);
    driver_->Step(30);
    EXPECT_TRUE(MainShown());
    EXPECT_FALSE(WorldMuted());
    EXPECT_TRUE(DragOn());
    EXPECT_TRUE(battleSound->isMute);
    EXPECT_EQ(view_->templateObjTransform.Get(), root) << "the battlefield stays loaded";

    Run(BattleFieldComponentSystem::Enter(field_));
    // The same node as on the first entry, so the field was shown again and not built anew.
    EXPECT_EQ(view_->templateObjTransform.Get(), root);
    EXPECT_EQ(CountRoots("战场"), 1);
    EXPECT_FALSE(MainShown());
    EXPECT_TRUE(WorldMuted() && !DragOn() && !battleSound->isMute);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(BattleFieldViewTest, AChapterIsLoadedOnceUnderTheFieldAndItsLookFollowsTheStageUpOnly) {
    Run(BattleFieldComponentSystem::Enter(field_));
    Ref<BattleChapter> chapter = BattleChapterHelper::GetCurrent(game_);
    ASSERT_TRUE(chapter);
    Run(BattleChapterHelper::EnterChapter(chapter));
    auto* view = chapter->GetComponent<BattleChapterView>();
    ASSERT_TRUE(view && view->hasLoaded);
    eng::Node* root = view->templateObjTransform.Get();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Parent(), view_->templateObjTransform.Get());
    ASSERT_TRUE(view->viewTransform && view->startPoint && view->endPoint);
    EXPECT_EQ(view->startPoint->Name(), "起点");
    EXPECT_EQ(view->endPoint->Name(), "终点");
    EXPECT_NE(chapter->GetComponent<BattleBloodBarViewComponent>(), nullptr);
    // The entry goes on into the current stage, whose object loads under the field as well.
    Ref<BattleStage> stage = BattleStageHelper::GetCurrent(game_);
    // The guard keeps a missing stage a plain test failure at the next ASSERT instead of a null
    // access here.
    auto* stageView = stage ? stage->GetComponent<BattleStageView>() : nullptr;
    ASSERT_TRUE(stageView && stageView->hasLoaded);
    ASSERT_TRUE(stageView->templateObjTransform);
    EXPECT_EQ(stageView->templateObjTransform->Parent(), view_->templateObjTransform.Get());

    // The pointers taken after the first entry are the reference: a reload would replace the view
    // or its node, or add a fifth child under the field.
    Run(BattleChapterHelper::EnterChapter(chapter));
    EXPECT_EQ(chapter->GetComponent<BattleChapterView>(), view) << "a second entry reuses the view";
    EXPECT_EQ(view->templateObjTransform.Get(), root);
    EXPECT_EQ(stage->GetComponent<BattleStageView>(), stageView);
    EXPECT_EQ(view_->templateObjTransform->ChildCount(), 4)
        << "the unit node, the chapter's map, one chapter and one stage";

    // The look is placed relative to this stored position, not to where it stands now. With (7, 3,
    // 2) only the 3 is added, to y; the 7 and the 2 leave x and z as they were.
    const eng::Vec3 origin = view->originViewTransformPosition;
    BattleChapterViewSystem::SetViewPosition(view, 7, 3, 2);
    EXPECT_EQ(view->viewTransform->Position(), (eng::Vec3{origin.x, origin.y + 3, origin.z}));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(BattleFieldViewTest, WithoutAPlayerBarrackSettingItsPositionStillMovesTheLook) {
    Ref<BattleChapter> chapter = BattleChapterHelper::GetCurrent(game_);
    Ref<BattleChapterView> view = chapter->AddOrGetComponent<BattleChapterView>();
    // Shows the view directly, without EnterChapter, so that the chapter still has no player
    // barrack; the ASSERT below confirms that precondition.
    Run(BattleChapterViewSystem::Show(view, nullptr));
    ASSERT_EQ(BattleChapterSystem::GetPlayerBarrack(chapter.get()), nullptr);
    const eng::Vec3 origin = view->originViewTransformPosition;
    // With no barrack to move, the call must not stop early: y still rises by 12, while -5 and 1
    // have no effect on the look.
    BattleChapterViewSystem::SetPlayerBarrackPosition(view, -5, 12, 1);
    EXPECT_EQ(view->viewTransform->Position(), (eng::Vec3{origin.x, origin.y + 12, origin.z}));
}

}  // namespace
}  // namespace forge
