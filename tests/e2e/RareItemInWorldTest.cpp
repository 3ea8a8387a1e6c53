// A rare item in a whole game: its info button rides on the cart along the line, past the other tables, and
// a tap on it opens the offer wherever the cart is.

#include <gtest/gtest.h>

#include <string>

#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "boosts/UIRareItem.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ForgingTableProducingComponent.h"
#include "game/model/GameTables.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "live/TutorialView.h"
#include "live/model/TutorialComponent.h"
#include "platform/engine/core/World.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Scene.h"
#include "tests/e2e/GameSessionFixture.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

class RareItemInWorldTest : public test::GameSessionTest {};

eng::Node* FindShown(eng::Node* node, const std::string& name) {
    if (!node || !node->ActiveInHierarchy()) return nullptr;
    if (node->Name() == name) return node;
    for (eng::Node* child : node->Children())
        if (eng::Node* found = FindShown(child, name)) return found;
    return nullptr;
}

TEST_F(RareItemInWorldTest, TheInfoButtonCanBeTappedAllAlongTheLineAndOpensTheOffer) {
    OpenGame(5);
    ASSERT_FALSE(HasFatalFailure());
    DismissUnlockWindow();
    FinishTutorial();
    World* world = game_->GetComponent<WorldComponent>()->currentWorld.get();
    ASSERT_NE(world, nullptr);
    ProductionLine* line = nullptr;
    for (auto& [id, unlocked] : world->GetComponent<ProductionLineComponent>()->childWithConfigIdDictIsUnlock)
        if (!line) line = unlocked.get();
    ASSERT_NE(line, nullptr);
    auto* tables = line->GetComponent<ForgingTableComponent>();
    ForgingTable* first = nullptr;
    for (auto& [id, table] : tables->childWithConfigIdDictIsUnlock)
        if (!first) first = table.get();
    ASSERT_NE(first, nullptr);
    // The whole line is bought, so that the first table's carts pass under the other three.
    PlayerInfoComponentSystem::Get(world)->money = 1e12;
    UnlockNextTables(tables, 3);
    ASSERT_FALSE(HasFatalFailure());
    Driver().Step(100);

    // The first table's next item turns out rare; its button shows once the item is on its cart.
    auto* producing = first->GetComponent<ForgingTableProducingComponent>();
    eng::Node* button = nullptr;
    for (int frame = 0; frame < 50 * 60 && !button; ++frame) {
        if (producing->CurrentItem && !producing->CurrentItem->GetComponent<ForgingTableItemRareComponent>())
            producing->CurrentItem->AddComponent<ForgingTableItemRareComponent>()->itemPriceMulAdd = 0.15f;
        Driver().Step(1);
        for (eng::Node* root : Driver().GetWorld().Roots())
            if (!button) button = FindShown(root, "RareButton");
    }
    ASSERT_NE(button, nullptr) << "a rare item shows its info button";

    // Along the whole way nothing (a table's own button above all) takes the tap meant for it. A rare cart
    // rides more than 14 s on belts of speed 2, and the faster the belts the sooner it is at the racks.
    const int alongFrames =
        static_cast<int>(50 * 14 * 2 / UniversalConfigTable().TransportConveyorBaseSpeed());
    int frames = 0, coveredFrames = 0;
    for (; frames < alongFrames && button->ActiveInHierarchy(); ++frames) {
        if (!Driver().ClickPoint(*button)) ++coveredFrames;
        Driver().Step(1);
    }
    EXPECT_EQ(coveredFrames, 0) << "of " << frames << " frames";
    ASSERT_TRUE(button->ActiveInHierarchy()) << "the cart is still on its way";
    Driver().Click(*button);
    ASSERT_TRUE(PlayUntil([&] { return UIComponentSystem::IsWindowInVisible<UIRareItem>(Ui()); }, 2))
        << "the tap opens the offer";
}

// The scripted player sees the badge of a rare item on its cart, taps it and takes the table's free switch.
TEST_F(RareItemInWorldTest, TheScriptedPlayerTapsTheBadgeAndTakesTheFreeSwitch) {
    OpenGame(5, true);
    ASSERT_FALSE(HasFatalFailure());
    FinishTutorial();
    ForgingTable* table = ForgingTableHelper::Get(game_, 1);
    ASSERT_TRUE(table && table->isUnlock);
    ASSERT_TRUE(table->isFirstRareItemModify);
    const float priceMul = table->itemPriceMul;
    // The item on the table turns out rare; the next ones are plain again.
    auto* producing = table->GetComponent<ForgingTableProducingComponent>();
    ASSERT_NE(producing, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return producing->CurrentItem; }, 30)) << "the table forges";
    const Ref<ForgingTableItem> rare = producing->CurrentItem;
    rare->AddComponent<ForgingTableItemRareComponent>()->itemPriceMulAdd = 0.15f;
    ASSERT_TRUE(PlayUntil([&] { return producing->CurrentItem != rare; }, 60)) << "the rare item is forged";
    EXPECT_TRUE(PlayUntil([&] { return !table->isFirstRareItemModify; }, 60)) << "the free switch is taken";
    EXPECT_FLOAT_EQ(table->itemPriceMul, priceMul + 0.15f);
    app::RunReport report = session_->Report();
    EXPECT_EQ(report.rareItemBadgeTaps, 1);
    EXPECT_EQ(report.rareItemSwitches, 1);
    EXPECT_EQ(report.windowsOpened["UIRareItem"], 1) << "through the badge's offer";
}

}  // namespace
}  // namespace forge
