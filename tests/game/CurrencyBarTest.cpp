// The currency bar against the wallet: short numbers, the cells that wait for their currency, and the fly
// pieces that always go back to their pool.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/save/PlayerInfoComponentSystem.h"
#include "game/ui/ESCurrency.h"
#include "live/model/UnlockFeatureComponent.h"
#include "platform/engine/assets/AssetSystem.h"
#include "tests/common/NewGameFixture.h"
#include "ui/view/UIFindHelper.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

class CurrencyBarTest : public test::NewGameTest {
protected:
    void SetUp() override {
        test::NewGameTest::SetUp();
        StartGame();
        if (HasFatalFailure()) return;
        eng::Node* normal = game_->GetComponent<UIComponent>()->NormalRoot.Get();
        root_ = driver_->Assets().InstantiateNow("ES_Currency", normal);
        ASSERT_NE(root_, nullptr);
        bar_ = game_->AddChild<ESCurrency>();
        bar_->AddComponent<ESCurrencyViewComponent>(root_);
        ESCurrencySystem::RegisterUIEvent(bar_);
        wallet_ = PlayerInfoComponentSystem::Get(game_);
        // The bar's layout places its cells on the next frame.
        driver_->Step(1);
    }

    std::string Money() { return bar_->View()->E_MoneyText()->text; }

    eng::Node* root_ = nullptr;
    Ref<ESCurrency> bar_;
    PlayerInfoComponent* wallet_ = nullptr;
};

TEST_F(CurrencyBarTest, TheMoneyCellFollowsTheWalletInShortNumbers) {
    struct Case {
        double money;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{{0, "0"}, {1000, "1000"}, {1500, "1.5K"}, {123456, "123K"}, {2.5e9, "2.5B"}}) {
        PlayerInfoComponentSystem::AddMoney(wallet_, c.money - wallet_->money);
        ESCurrencySystem::ShowWindow(bar_);
        EXPECT_EQ(Money(), c.shown) << c.money;
    }
    // The store buttons are never offered from the bar.
    EXPECT_FALSE(bar_->View()->E_MoneyInGameStoreButton()->GetNode().ActiveSelf());
}

TEST_F(CurrencyBarTest, DiamondAndHammerCoinCellsWaitForTheirCurrency) {
    ESCurrencySystem::Refresh(bar_);
    EXPECT_FALSE(bar_->View()->E_DiamondBg()->ActiveSelf());
    EXPECT_FALSE(bar_->View()->E_ForgeCoinBg()->ActiveSelf());
    // The first diamonds open the diamond cell for good; the hammer-coin cell still waits.
    PlayerInfoComponentSystem::AddDiamond(wallet_, 25);
    ESCurrencySystem::Refresh(bar_);
    EXPECT_TRUE(game_->GetComponent<UnlockFeatureComponent>()->isCurrencyDiamondUnlock);
    EXPECT_TRUE(bar_->View()->E_DiamondBg()->ActiveSelf());
    EXPECT_EQ(bar_->View()->E_DiamondText()->text, "25");
    EXPECT_FALSE(bar_->View()->E_ForgeCoinBg()->ActiveSelf());
}

TEST_F(CurrencyBarTest, FlyPiecesReachTheIconAndGoBackToTheirPool) {
    eng::Node* other = game_->GetComponent<UIComponent>()->OtherRoot.Get();
    const int before = other->ChildCount();
    ESCurrencySystem::PlayMoney(bar_, {0, 0, 0}, 3);
    driver_->Step(5);
    std::vector<eng::Node*> pieces;
    for (eng::Node* child : other->Children())
        if (child->Name() == "金币图" && child->ActiveSelf()) pieces.push_back(child);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(other->ChildCount(), before + 3);
    // 0.8 s of burst and rest, 0.7 s of flight: the pieces sit on the icon, and 0.5 s later they are gone.
    driver_->Step(80);
    const eng::Vec3 icon = bar_->View()->E_MoneyIcon()->GetNode().Position();
    for (eng::Node* piece : pieces) EXPECT_NEAR((piece->Position() - icon).Length(), 0.0f, 0.01f);
    driver_->Step(30);
    for (eng::Node* piece : pieces) EXPECT_FALSE(piece->ActiveSelf());
    // Nothing flies with no pieces asked for.
    ESCurrencySystem::PlayDiamond(bar_, 0);
    driver_->Step(2);
    EXPECT_EQ(other->ChildCount(), before);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace forge
