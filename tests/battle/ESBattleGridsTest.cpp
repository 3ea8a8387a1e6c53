// The war-grid bar on its own template, taken from the scene's widget cache as a window would hold it: which
// cells show in the warehouse's and the battlefield's forms, the three ways to unlock, the finger, the card's
// tap and its weapon, and the fill bar with its "+1" as delivered weapons complete soldiers.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/model/BattleWareHouseHelper.h"
#include "battle/views/ESBattleGrids.h"
#include "game/model/BattleGridSystem.h"
#include "game/model/FeatureComponent.h"
#include "platform/services/Services.h"
#include "platform/services/ads/AdService.h"
#include "store/model/AdViewComponent.h"
#include "tests/battle/BattleWindowFixture.h"
#include "ui/view/ESCacheComponent.h"

namespace forge {
namespace {

class ESBattleGridsTest : public test::BattleWindowTest {
protected:
    void SetUp() override {
        BattleWindowTest::SetUp();
        BuyTable(101);
        auto* cache = client_->GetComponent<ESCacheComponent>();
        bar_ = Await(ESCacheComponentSystem::Create<ESBattleGrids, ESBattleGridsViewComponent>(
            cache, "ES_BattleGrids", UI()->NormalRoot.Get()));
        ASSERT_TRUE(bar_);
        ESBattleGridsSystem::RegisterUIEvent(bar_.get());
        ASSERT_EQ(bar_->esWarGridList.size(), 5u);
    }

    BattleGridComponent* Grids() { return field_->GetComponent<BattleGridComponent>(); }
    void ShowInWareHouse() {
        ESBattleGridsSystem::ShowWindow(bar_.get(), Grids());
        ESBattleGridsHelper::RefreshInWareHouse(bar_.get());
    }
    eng::Node* Cell(int i) {
        return bar_->View()->uiTransform->Find("ES_WareHouse_WarGrid" + std::to_string(i));
    }
    eng::Node* At(int i, const std::string& path) { return Cell(i)->Find(path); }
    bool ShownAt(int i, const std::string& path = "") {
        eng::Node* n = path.empty() ? Cell(i) : At(i, path);
        return n && n->ActiveInHierarchy();
    }
    std::string TextOf(int i, const std::string& path) {
        eng::Node* n = At(i, path);
        auto* t = n ? n->Get<eng::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    void TapAt(int i, const std::string& path) { driver_->Click(*At(i, path)); }
    // Which of the lock panel's four buttons show: ad, free, money, grey money.
    std::vector<bool> LockButtons(int i) {
        return {ShownAt(i, "EG_Lock/ES_AdButtonBattleField"), ShownAt(i, "EG_Lock/E_GetBtn"),
                ShownAt(i, "EG_Lock/ES_MoneyButton2BattleField"),
                ShownAt(i, "EG_Lock/ES_MoneyGrayButton2BattleField")};
    }
    void OpenGate(int grid) { Grid(grid)->GetComponent<FeatureComponent>()->unlock = true; }

    Ref<ESBattleGrids> bar_;
};

TEST_F(ESBattleGridsTest, ACellShowsOnceItsGateAndThePrecedingGridAreOpen) {
    ShowInWareHouse();
    EXPECT_EQ(ESBattleGridsSystem::Get(bar_.get(), 4), bar_->esWarGridList[3].get());
    EXPECT_EQ(ESBattleGridsSystem::Get(bar_.get(), 5), nullptr);
    // Grid 1 is free from the start; grid 2's gate is shut, and grids 3 and 4 wait for the one before.
    EXPECT_TRUE(ShownAt(1));
    EXPECT_TRUE(ShownAt(1, "EG_Unlock"));
    EXPECT_FALSE(ShownAt(1, "EG_Lock"));
    EXPECT_FALSE(ShownAt(2));
    EXPECT_FALSE(ShownAt(3));
    EXPECT_FALSE(ShownAt(4));

    OpenGate(2);
    ESBattleGridsHelper::RefreshInWareHouse(bar_.get());
    ASSERT_TRUE(ShownAt(2, "EG_Lock"));
    EXPECT_FALSE(ShownAt(2, "EG_Unlock"));
    EXPECT_EQ(LockButtons(2), (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(ShownAt(2, "ES_GuideFinger"));
    EXPECT_FALSE(ShownAt(3));

    TapAt(2, "EG_Lock/E_GetBtn");
    EXPECT_TRUE(Grid(2)->isUnlock);
    EXPECT_TRUE(ShownAt(2, "EG_Unlock"));
    EXPECT_FALSE(ShownAt(2, "EG_Lock"));
    EXPECT_FALSE(ShownAt(2, "ES_GuideFinger"));
    // The next refresh shows grid 3's price.
    ESBattleGridsHelper::RefreshInWareHouse(bar_.get());
    EXPECT_TRUE(ShownAt(3, "EG_Lock"));
}

TEST_F(ESBattleGridsTest, AMoneyGridOffersItsPriceOnlyWhenTheWalletHoldsItAtTheRefresh) {
    OpenGate(2);
    Grid(2)->isUnlock = true;
    wallet_->money = 4999;
    ShowInWareHouse();
    EXPECT_EQ(LockButtons(3), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(TextOf(3, "EG_Lock/ES_MoneyGrayButton2BattleField/E_Text"), "5K");
    EXPECT_EQ(TextOf(3, "EG_Lock/ES_MoneyButton2BattleField/E_Btn/E_Text"), "5K");
    // No finger: the player can neither pay nor take it for free.
    EXPECT_FALSE(ShownAt(3, "ES_GuideFinger"));

    wallet_->money = 5000;
    EXPECT_EQ(LockButtons(3), (std::vector<bool>{false, false, false, true}));  // not before the refresh
    ESBattleGridsHelper::RefreshInWareHouse(bar_.get(), 3);
    EXPECT_EQ(LockButtons(3), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(ShownAt(3, "ES_GuideFinger"));

    TapAt(3, "EG_Lock/ES_MoneyButton2BattleField/E_Btn");
    EXPECT_TRUE(Grid(3)->isUnlock);
    EXPECT_DOUBLE_EQ(wallet_->money, 0);
    EXPECT_TRUE(ShownAt(3, "EG_Unlock"));
    EXPECT_TRUE(Grids()->hasManualDoUnlock);
}

TEST_F(ESBattleGridsTest, AnAdGridUnlocksOnceTheAdIsWatchedOrForFreeWithAdsBoughtOff) {
    // The ad view listens to the network installed when it is added.
    auto network = std::make_shared<eng::SimulatedAdNetwork>();
    eng::SetAds(network);
    ads_->RemoveComponent<AdViewComponent>();
    ads_->AddComponent<AdViewComponent>();
    OpenGate(2);
    Grid(2)->isUnlock = true;
    Grid(3)->isUnlock = true;
    ShowInWareHouse();
    EXPECT_EQ(LockButtons(4), (std::vector<bool>{true, false, false, false}));
    // No ad is loaded yet: the tap shows none and the grid stays locked.
    TapAt(4, "EG_Lock/ES_AdButtonBattleField/E_Btn");
    Step(3);
    EXPECT_FALSE(Grid(4)->isUnlock);
    EXPECT_TRUE(ShownAt(4, "EG_Lock"));

    Step(static_cast<int>(network->Config().loadMs / 20) + 2);
    TapAt(4, "EG_Lock/ES_AdButtonBattleField/E_Btn");
    Step(static_cast<int>(network->Config().rewardedMs / 20) + 20);
    EXPECT_TRUE(Grid(4)->isUnlock);
    EXPECT_TRUE(ShownAt(4, "EG_Unlock"));
    EXPECT_TRUE(Grids()->hasManualDoUnlock);
    eng::SetAds(nullptr);
}

TEST_F(ESBattleGridsTest, AnAdGridIsFreeOnceAdsAreBoughtOff) {
    OpenGate(2);
    Grid(2)->isUnlock = true;
    Grid(3)->isUnlock = true;
    ads_->isRemoveAll = true;
    ShowInWareHouse();
    EXPECT_EQ(LockButtons(4), (std::vector<bool>{false, true, false, false}));
    TapAt(4, "EG_Lock/E_GetBtn");
    EXPECT_TRUE(Grid(4)->isUnlock);
    EXPECT_TRUE(ShownAt(4, "EG_Unlock"));
}

TEST_F(ESBattleGridsTest, TheCardShowsTheWeaponAndATapReportsItsGrid) {
    ShowInWareHouse();
    // An empty card cannot be tapped: its tap area is hidden.
    EXPECT_FALSE(ShownAt(1, "EG_Unlock/ES_Grid/E_Bg"));
    EXPECT_TRUE(ShownAt(1, "EG_Unlock/ES_Grid/E_NotEquipBg"));
    EXPECT_EQ(TextOf(1, "EG_Unlock/E_QuantityBg/E_Quantity"), "");

    BattleWareHouseHelper::SelectItemToEmpty(client_.get(), 101);
    ESBattleGridsHelper::RefreshInWareHouse(bar_.get(), 1);
    Step(5);
    for (auto& e : Errors()) ADD_FAILURE() << e;
    EXPECT_TRUE(ShownAt(1, "EG_Unlock/ES_Grid/E_Bg"));
    EXPECT_FALSE(ShownAt(1, "EG_Unlock/ES_Grid/E_NotEquipBg"));
    EXPECT_TRUE(ShownAt(1, "EG_Unlock/ES_Grid/E_Bg/E_BoostBg/E_Weapon"));
    EXPECT_EQ(TextOf(1, "EG_Unlock/ES_Grid/E_Bg/E_BoostBg/E_Boost"), "10");
    EXPECT_EQ(TextOf(1, "EG_Unlock/E_QuantityBg/E_Quantity"), "0/10");
    // The warehouse's form: no count, no fill bar.
    EXPECT_FALSE(ShownAt(1, "EG_Unlock/E_QuantityBg"));
    EXPECT_FALSE(ShownAt(1, "EG_Unlock/ES_Progress"));

    std::vector<BattleGrid*> tapped;
    ESWarGridSystem::RegisterGridUIEvent(bar_->esWarGridList[0].get(),
                                         [&](BattleGrid* grid) { tapped.push_back(grid); });
    At(1, "ES_GuideFinger")->SetActive(true);
    bar_->esWarGridList[0]->View()->ES_GuideFinger()->isShow = true;
    TapAt(1, "EG_Unlock/ES_Grid/E_Bg");
    EXPECT_EQ(tapped, std::vector<BattleGrid*>{Grid(1)});
    EXPECT_FALSE(ShownAt(1, "ES_GuideFinger"));

    // Taken out: the card empties and lets its sprites go.
    BattleWareHouseHelper::UnSelectItem(client_.get(), 101);
    ESBattleGridsHelper::RefreshInWareHouse(bar_.get(), 1);
    EXPECT_FALSE(ShownAt(1, "EG_Unlock/ES_Grid/E_Bg"));
    EXPECT_TRUE(bar_->esWarGridList[0]->View()->ES_Grid()->spritePath.empty());
}

TEST_F(ESBattleGridsTest, TheBattlefieldShowsOnlyCellsWithAWeapon) {
    ESBattleGridsSystem::ShowWindow(bar_.get(), Grids());
    ESBattleGridsHelper::RefreshInBattleField(bar_.get());
    EXPECT_FALSE(ShownAt(1));
    EXPECT_EQ(ESBattleGridsSystem::GetNotEmpty(bar_.get()), nullptr);

    BattleWareHouseHelper::SelectItemToEmpty(client_.get(), 101);
    ESBattleGridsHelper::RefreshInBattleField(bar_.get(), 1);
    EXPECT_TRUE(ShownAt(1));
    EXPECT_TRUE(ShownAt(1, "EG_Unlock/E_QuantityBg"));
    EXPECT_TRUE(ShownAt(1, "EG_Unlock/ES_Progress"));
    EXPECT_TRUE(ShownAt(1, "EG_Unlock/ES_Grid/E_Bg/E_BoostBg"));
    EXPECT_EQ(ESBattleGridsSystem::GetNotEmpty(bar_.get()), bar_->esWarGridList[0].get());
}

TEST_F(ESBattleGridsTest, EachCompletedSoldierFillsTheBarOnceAndRaisesAPlusOne) {
    BattleWareHouseHelper::SelectItemToEmpty(client_.get(), 101);  // 3 weapons a soldier, 10 at most
    ESBattleGridsSystem::ShowWindow(bar_.get(), Grids());
    ESBattleGridsHelper::RefreshInBattleField(bar_.get());
    ESWarGrid* cell = bar_->esWarGridList[0].get();
    ESProgress* bar = cell->View()->ES_Progress();
    auto* cache = client_->GetComponent<ESCacheComponent>();
    // Two soldiers and 1 of 3 towards the third: full, full, then a third.
    ESWarGridSystem::AddProgressInfo(cell, {{3, 3}, {3, 3}, {1, 3}});
    std::set<int64_t> popups;
    std::vector<std::string> texts;
    for (int frame = 0; frame < 250; ++frame) {
        Step();
        for (auto& [id, child] : cache->childDict) {
            auto* popup = dynamic_cast<ESWeaponAddCount*>(child.get());
            if (!popup || !popups.insert(id).second) continue;
            texts.push_back(popup->View()->E_CountText()->text);
            // It rises from the cell's count.
            EXPECT_EQ(popup->View()->uiTransform->Parent(), At(1, "EG_Unlock/E_QuantityBg"));
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"+1", "+1"}));
    EXPECT_NEAR(bar->current, 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(bar->max, 3.0f);
    EXPECT_FALSE(ESProgressSystem::HasTimer(bar));
    // The popups went back to the cache once they had played.
    for (int64_t id : popups) EXPECT_EQ(cache->childDict.Find(id), nullptr);

    // A grid that loses its weapon starts its bar again from 0.
    BattleWareHouseHelper::UnSelectItem(client_.get(), 101);
    ESWarGridSystem::Refresh(cell);
    Step(20);
    EXPECT_EQ(bar->current, 0.0f);
}

}  // namespace
}  // namespace forge
