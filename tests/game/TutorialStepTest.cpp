// The tutorial's steps on the fixture game: which event ends which step, and that each step is executed
// once, also where one step passes on at once to the next.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/model/ForgingTableEvents.h"
#include "game/model/ProductionLineEvents.h"
#include "game/ui/UIMain.h"
#include "game/views/ForgingTableViews.h"
#include "live/TutorialView.h"
#include "runtime/events/EventSystem.h"
#include "shops/racks/RackCustomerViews.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

class TutorialStepTest : public test::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        NewGame();
    }
    // The tutorial over these (id, next) steps, from the first, with its view loaded.
    void MakeTutorial(const std::vector<std::pair<int, int>>& chain) {
        std::vector<DocGuide> steps;
        for (auto [id, next] : chain) {
            DocGuide step;
            step.Id = id;
            step.NextId = next;
            step.Desc = "step";
            steps.push_back(step);
        }
        DocGuideConfig first;
        first.GuideFirstId = chain.front().first;
        files_[std::string(TbGuide::kFileKey)] = testing::KeyedFile(steps);
        files_[std::string(TbGuideConfig::kFileKey)] = testing::SingleRowFile(first);
        ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
        scene_->RemoveComponent<GuideComponent>();
        guide_ = scene_->AddComponent<GuideComponent>();
        view_ = guide_->AddComponent<GuideComponentView>();
        GuideComponentViewSystem::Load(view_.get()).StartDetached();
    }
    template <class E>
    void Publish(const E& e) {
        EventSystem::Instance()->Publish(scene_.get(), e);
    }

    Ref<GuideComponent> guide_;
    Ref<GuideComponentView> view_;
};

// Every event the tutorial listens to, offered at every step: only the step that waits for it moves on.
TEST_F(TutorialStepTest, EachStepEndsOnlyOnTheEventItWaitsFor) {
    const std::vector<std::pair<int, int>> chain{{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7},
                                                 {7, 8}, {8, 9}, {9, 10}, {10, 11}, {11, 13}, {13, 0}};
    const struct {
        const char* event;
        std::function<void(TutorialStepTest&)> publish;
        int endsStep;
    } events[] = {
        {"the second line bought", [](auto& t) { t.Publish(SecondProductionLineUnlockEvent{t.Line(1, 2)}); }, 1},
        {"a customer moves", [](auto& t) { t.Publish(CustomerMoveFinishedEvent{}); }, 0},
        {"a customer leaves with an item", [](auto& t) { t.Publish(CustomerLeaveWithItemEvent{}); }, 4},
        {"the sale button", [](auto& t) { t.Publish(SaleButtonClickedEvent{}); }, 6},
        {"a table's upgrades opened", [](auto& t) { t.Publish(OpenForgeUpgradeUIEvent{}); }, 7},
        {"a level bought", [](auto& t) { t.Publish(ForgingTableLevelUpgradeEvent{true, t.Table(101)}); }, 8},
        {"a level refused", [](auto& t) { t.Publish(ForgingTableLevelUpgradeEvent{false, t.Table(101)}); }, 0},
    };
    for (const auto& e : events) {
        for (auto [step, next] : chain) {
            SCOPED_TRACE(std::string(e.event) + " at step " + std::to_string(step));
            MakeTutorial(chain);
            guide_->curId = step;
            e.publish(*this);
            EXPECT_EQ(guide_->curId, step == e.endsStep ? next : step);
        }
    }
}

// Step 12 passes on at once: the step after it is executed once, and the chain's end publishes nothing more.
TEST_F(TutorialStepTest, TheStepAfterThePassingStepRunsOnceAndTheLastStepEndsTheTutorial) {
    MakeTutorial({{10, 12}, {12, 9}, {9, 0}});
    GuideComponentSystem::GuildNext(guide_);
    EXPECT_EQ(guide_->curId, 9);
    EXPECT_EQ(view_->executedSteps, (std::vector<int32_t>{12, 9}));
    GuideComponentSystem::GuildNext(guide_);
    EXPECT_EQ(guide_->curId, 0);
    GuideComponentSystem::Action(guide_);
    EXPECT_EQ(view_->executedSteps, (std::vector<int32_t>{12, 9}));
    EXPECT_TRUE(GuideComponentSystem::IsFinish(guide_));
}

}  // namespace
}  // namespace forge
