// The chosen-table boosts in a whole game: once a boost's gate opens its offer comes to the main screen; the
// player opens it and takes it by taps, and three forging tables show the mark and the effect: crazy
// forging's tables earn its factor more until the period ends, reduce-times' tables forge with the blue
// hammer in the configured strokes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "boosts/ChosenTableWindows.h"
#include "boosts/model/ChooseItemComponents.h"
#include "config/ConfigComponent.h"
#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/views/ForgingTableProducingViews.h"
#include "live/TutorialView.h"
#include "live/model/TutorialComponent.h"
#include "platform/services/Services.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Scene.h"
#include "tests/e2e/GameSessionFixture.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

// Plays two boosts one after the other in one running game: first the one that multiplies income,
// then the one that cuts hammer strokes. SetUp gets the session past the tutorial and keeps the
// current world, from which the test reaches the components it reads or changes. Each half opens a
// boost's gate, waits for its button, takes the offer by clicks and then checks both the boost's
// numbers and the table views. Order matters: incomes are read before the ad is clicked, and the
// second half starts from the tables and windows the first half leaves behind.
class ChosenTableBoostsInWorldTest : public test::GameSessionTest {
protected:
    void SetUp() override {
        OpenGame(11);
        // A fatal assertion in a helper returns only from that helper, so SetUp has to check for
        // it and stop before it touches the session.
        if (HasFatalFailure()) return;
        // Not the tutorial's test.
        FinishTutorial();
        // A borrowed pointer: the component's currentWorld holds the world, so world_ is good only
        // as long as that world stays current.
        world_ = game_->GetComponent<WorldComponent>()->currentWorld.get();
        ASSERT_NE(world_, nullptr);
    }
    // Null means either that no node has this path or that the node or one of its parents is
    // inactive. The path is looked up afresh on each call, so a polling condition notices windows
    // that are created or removed while it waits.
    eng::Node* Shown(const std::string& path) {
        eng::Node* n = Driver().GetWorld().Find(path);
        return n && n->ActiveInHierarchy() ? n : nullptr;
    }

    World* world_ = nullptr;
};

TEST_F(ChosenTableBoostsInWorldTest, AnOfferTakenByTapsMarksThreeTablesThatEarnTheFactorMore) {
    // Four tables of the first line are bought, so that three of them can be chosen.
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(world_);
    wallet->money = 1e12;
    ProductionLine* line = nullptr;
    // There is no break; the null check makes the first entry in iteration order stick.
    for (auto& [id, unlocked] :
         world_->GetComponent<ProductionLineComponent>()->childWithConfigIdDictIsUnlock)
        if (!line) line = unlocked.get();
    ASSERT_NE(line, nullptr);
    auto* tables = line->GetComponent<ForgingTableComponent>();
    // At least one table must already be open: 1 + 3 gives the 4 asserted below. The fourth
    // matters because three get chosen and one must be left over for comparison.
    UnlockNextTables(tables, 3);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GE(tables->childWithConfigIdDictIsUnlock.Count(), 4);
    Driver().Step(100);

    // The gate opens as a table's level would open it; the offer shows after its spawn countdown.
    auto* boost = world_->GetComponent<ChooseItemDoubleIncomeComponent>();
    boost->GetComponent<FeatureComponent>()->unlock = true;
    ChooseItemDoubleIncomeComponentSystem::StartNewOne(boost);
    const std::string button = "Global/UIRoot/NormalRoot/UI_Main/Panel/RightGroup/E_CrazyForgingButton";
    const int32_t spawn = ChooseItemDoubleIncomeComponentSystem::GetSpawnDuration(boost);
    // The limit follows the configured countdown, with 5 seconds to spare: a countdown of 30 gives
    // up after 35.
    ASSERT_TRUE(PlayUntil([&] { return Shown(button) != nullptr; }, spawn + 5)) << "the offer button shows";
    Driver().Click(button);
    const std::string root = "Global/UIRoot/NormalRoot/UI_CrazyForging/Panel/Bg/";
    ASSERT_TRUE(PlayUntil([&] { return Shown(root + "E_Ad") != nullptr; }, 5)) << "the offer window opens";
    EXPECT_EQ(Shown(button), nullptr) << "the button goes when the offer opens";
    ASSERT_EQ(boost->selectedItemInfos.size(), 3u);
    std::vector<ForgingTable*> chosen;
    std::vector<double> before;
    // The baseline is taken while the offer is open but not yet paid. chosen and before are filled
    // in step, so index i means the same table in both.
    for (const EntityInfo& info : boost->selectedItemInfos) {
        ForgingTable* table = ChooseItemDoubleIncomeComponentSystem::GetForgingTableFromInfo(boost, info);
        ASSERT_NE(table, nullptr);
        chosen.push_back(table);
        before.push_back(NumericalCalculationComponentSystem::GetIncome(Numerical(), table));
    }
    // Keeps a table the boost did not choose, as a control: its income and view must stay as they
    // were.
    ForgingTable* other = nullptr;
    for (auto& [id, table] : tables->childWithConfigIdDictIsUnlock)
        if (std::find(chosen.begin(), chosen.end(), table.get()) == chosen.end()) other = table.get();
    ASSERT_NE(other, nullptr);
    const double otherBefore = NumericalCalculationComponentSystem::GetIncome(Numerical(), other);

    Driver().Click(root + "E_Ad");
    ASSERT_TRUE(
        PlayUntil([&] { return ChooseItemDoubleIncomeComponentSystem::HasActionRestTime(boost); }, 60))
        << "the ad pays the boost";
    ASSERT_TRUE(PlayUntil([&] { return Shown(root + "E_Ad") == nullptr; }, 5)) << "the window closes";
    Driver().Step(20);
    const int32_t factor =
        ConfigComponent::Instance()->tables->TbUniversalConfig.ChooseItemDoubleIncomeMulValue();
    // A table that earned 50 must earn 150 under a factor of 3. The comparison allows only
    // rounding error, so anything else that changes income between the two readings, such as a
    // level gained, would fail it.
    for (size_t i = 0; i < chosen.size(); ++i) {
        SCOPED_TRACE("table " + std::to_string(chosen[i]->configId));
        auto* view = ForgingTableProducingViewComponentSystem::Of(chosen[i]);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->crazyForgingVfxObject) << "the table shows the crazy-forging effect";
        EXPECT_DOUBLE_EQ(NumericalCalculationComponentSystem::GetIncome(Numerical(), chosen[i]),
                         before[i] * factor);
    }
    EXPECT_FALSE(ForgingTableProducingViewComponentSystem::Of(other)->crazyForgingVfxObject);
    EXPECT_DOUBLE_EQ(NumericalCalculationComponentSystem::GetIncome(Numerical(), other), otherBefore);

    // The first end takes the marks off and offers the extension by itself over the main screen.
    const double seconds = boost->actionRestTime / 1000.0;
    ASSERT_TRUE(PlayUntil([&] { return boost->isContinuance; }, seconds + 5));
    Driver().Step(5);
    for (ForgingTable* table : chosen)
        EXPECT_FALSE(ForgingTableProducingViewComponentSystem::Of(table)->crazyForgingVfxObject);
    EXPECT_TRUE(PlayUntil([&] { return Shown(root + "E_DescContinuance") != nullptr; }, 5))
        << "the extension offer";

    // Reduce-times the same way: its three tables forge with the blue hammer in the configured strokes.
    auto* reduce = world_->GetComponent<ChooseItemReduceTimesComponent>();
    reduce->GetComponent<FeatureComponent>()->unlock = true;
    ChooseItemReduceTimesComponentSystem::StartNewOne(reduce);
    auto* ui = game_->GetComponent<UIComponent>();
    // The extension offer was checked with a non-fatal EXPECT, so the window may not be there;
    // hence the condition. When it is open it is closed here, before the main screen's next button
    // is clicked.
    if (UIComponentSystem::IsWindowInVisible<UICrazyForging>(ui))
        UICrazyForgingSystem::OnClose(UIComponentSystem::GetWindow<UICrazyForging>(ui));
    const std::string reduceButton = "Global/UIRoot/NormalRoot/UI_Main/Panel/RightGroup/E_ReduceCountButton";
    ASSERT_TRUE(PlayUntil([&] { return Shown(reduceButton) != nullptr; },
                          ChooseItemReduceTimesComponentSystem::GetSpawnDuration(reduce) + 5))
        << "the countdown runs its full length after the ad watched above, not later by the ad's length";
    Driver().Click(reduceButton);
    const std::string reduceRoot = "Global/UIRoot/NormalRoot/UI_ReduceTimes/Panel/Bg/";
    ASSERT_TRUE(PlayUntil([&] { return Shown(reduceRoot + "E_Ad") != nullptr; }, 5));
    Driver().Click(reduceRoot + "E_Ad");
    ASSERT_TRUE(
        PlayUntil([&] { return ChooseItemReduceTimesComponentSystem::HasActionRestTime(reduce); }, 60));
    Driver().Step(20);
    const int32_t strokes =
        ConfigComponent::Instance()->tables->TbUniversalConfig.ChooseItemReduceTimesMulValue();
    // No baseline is needed in this half, because the stroke count is checked against the
    // configuration and not against an earlier reading.
    ASSERT_EQ(reduce->selectedItemInfos.size(), 3u);
    for (const EntityInfo& info : reduce->selectedItemInfos) {
        ForgingTable* table = ChooseItemReduceTimesComponentSystem::GetForgingTableFromInfo(reduce, info);
        ASSERT_NE(table, nullptr);
        SCOPED_TRACE("table " + std::to_string(table->configId));
        auto* view = ForgingTableProducingViewComponentSystem::Of(table);
        // A missing view or hammer node gives a null renderer, so the assertion below reports it
        // instead of the test crashing.
        auto* hammer =
            view && view->hammerTransform ? view->hammerTransform.Get()->Get<eng::SpriteRenderer>() : nullptr;
        ASSERT_TRUE(hammer && hammer->sprite);
        EXPECT_EQ(hammer->sprite->Name(), "T_蓝色锻造锤");
        // The expected count never falls below one stroke: a configured 0 expects 1, while 4
        // expects 4.
        EXPECT_EQ(NumericalCalculationComponentSystem::GetIncomeHammerCount(Numerical(), table),
                  std::max(strokes, 1));
    }
}

}  // namespace
}  // namespace forge
