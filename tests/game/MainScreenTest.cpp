// The main screen: the road from the first table to the first collected sale, and which elements show for
// which state of the models.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boosts/WorldBoostComponents.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/TimeFormat.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/ui/UIMain.h"
#include "runtime/events/AEvent.h"
#include "tests/game/MainScreenFixture.h"

namespace forge {
namespace {

int& SaleClicks() {
    static int clicks = 0;
    return clicks;
}

// Stands for the tutorial, which advances on the sale button.
FORGE_EVENT(SaleButtonClickedEventTestRecord, SceneType::Client, SaleButtonClickedEvent) {
    ++SaleClicks();
    co_return;
}

constexpr const char* kMainRoot = "Global/UIRoot/NormalRoot/UI_Main/Panel/";

class MainScreenTest : public test::WindowTest {
protected:
    void SetUp() override {
        test::WindowTest::SetUp();
        SaleClicks() = 0;
        main_ = Open<UIMain>();
        ASSERT_NE(main_, nullptr);
    }
    UIMainViewComponent* View() { return main_->View(); }
    // Sells the item the table is forging now.
    void SellFrom(ForgingTable* table) {
        auto* producing = table->GetComponent<ForgingTableProducingComponent>();
        ASSERT_TRUE(producing->CurrentItem);
        ForgingTableItemSystem::OnSale(producing->CurrentItem.get());
    }

    UIMain* main_ = nullptr;
};

TEST_F(MainScreenTest, TheFirstSaleShowsTheSaleButtonAndATapMovesTheMoneyToTheWallet) {
    WorldSystem::UnlockFirst(WorldOf(1));
    Step(3);
    driver_->Click("Global/UIRoot/NormalRoot/UI_ForgeTableUnlock/E_Bg/Image/E_YesButton");
    EXPECT_FALSE(Shown(View()->E_SaleButtonButton())) << "no sale yet";

    SellFrom(Table(101));
    const double sale = WorldOf(1)->saleMoney;
    ASSERT_GT(sale, 0);
    EXPECT_TRUE(flags_->hasGetSaleMoney);
    EXPECT_TRUE(Shown(View()->E_SaleButtonButton()));
    EXPECT_EQ(View()->E_SaleMoneyTextText()->text, NumberUnitConversion::ToUnit(sale, 1000));

    const double before = wallet_->money;
    Step();
    driver_->Click(std::string(kMainRoot) + "E_BottomGroup/E_SaleButton");
    EXPECT_EQ(wallet_->money, before + sale);
    EXPECT_EQ(WorldOf(1)->saleMoney, 0);
    EXPECT_EQ(View()->E_SaleMoneyTextText()->text, NumberUnitConversion::ToUnit(0, 1000));
    EXPECT_FALSE(wallet_->isFirstCanGetMoney);
    EXPECT_EQ(SaleClicks(), 1);

    // Nothing to collect: only the event.
    Step();
    driver_->Click(std::string(kMainRoot) + "E_BottomGroup/E_SaleButton");
    EXPECT_EQ(wallet_->money, before + sale);
    EXPECT_EQ(SaleClicks(), 2);
}

TEST_F(MainScreenTest, TheAdBoostButtonsFollowTheirFlagTheAdStateAndTheirFreeClaims) {
    struct Case {
        bool unlocked, adsRemoved;
        int32_t dailyTimes;
        bool reappearWaits;
        bool button, adIcon, times;
    };
    const Case cases[] = {
        {false, false, 3, false, false, false, false},
        {true, false, 3, false, true, true, false},
        {true, false, 3, true, false, true, false},
        {true, true, 2, false, true, false, true},
        {true, true, 0, false, false, false, false},
        {true, true, 2, true, false, false, true},
    };
    auto* doubleIncome = client_->GetComponent<DoubleIncomeComponent>();
    auto* speedUp = client_->GetComponent<TransportSpeedUpComponent>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "unlocked " << c.unlocked << ", removed " << c.adsRemoved << ", claims "
                                        << c.dailyTimes << ", waits " << c.reappearWaits);
        flags_->isDoubleIncomeUnlock = flags_->isTransportSpeedUpUnlock = c.unlocked;
        ads_->isRemoveAll = c.adsRemoved;
        doubleIncome->dailyTimes = speedUp->dailyTimes = c.dailyTimes;
        doubleIncome->reappearTimerId = speedUp->reappearTimerId = c.reappearWaits ? 7 : 0;
        UIMainSystem::RefreshDoubleIncome(main_);
        UIMainSystem::RefreshSpeedUp(main_);
        EXPECT_EQ(Shown(View()->E_DoubleIncomeButtonButton()), c.button);
        EXPECT_EQ(Shown(View()->E_TransportSpeedUpButtonButton()), c.button);
        if (c.button) {
            EXPECT_EQ(Shown(View()->E_DoubleIncomeAdImageImage()), c.adIcon);
            EXPECT_EQ(Shown(View()->E_DoubleIncomeTimesText()), c.times);
            EXPECT_EQ(Shown(View()->E_TransportSpeedUpAdImageImage()), c.adIcon);
        }
        EXPECT_EQ(View()->E_DoubleIncomeTimesText()->text, std::to_string(c.dailyTimes));
    }
}

TEST_F(MainScreenTest, FlagGatedElementsShowExactlyWithTheirState) {
    struct Case {
        const char* what;
        std::function<void(bool)> set;
        std::function<eng::Behaviour*(UIMainViewComponent*)> element;
    };
    const Case cases[] = {
        {"sale button", [this](bool on) { flags_->hasGetSaleMoney = on; },
         [](UIMainViewComponent* v) -> eng::Behaviour* { return v->E_SaleButtonButton(); }},
        {"research button", [this](bool on) { flags_->isResearchUnlock = on; },
         [](UIMainViewComponent* v) -> eng::Behaviour* { return v->E_ResearchButtonButton(); }},
        {"store button", [this](bool on) { flags_->isInGameStoreUnlock = on; },
         [](UIMainViewComponent* v) -> eng::Behaviour* { return v->E_StoreButtonButton(); }},
        {"remove-ads button", [this](bool on) { flags_->isNoAdUnlock = on; },
         [](UIMainViewComponent* v) -> eng::Behaviour* { return v->E_NoAdButtonButton(); }},
        {"progress bar", [this](bool on) { flags_->isWorldProgressUnlock = on; },
         [](UIMainViewComponent* v) -> eng::Behaviour* { return v->E_WorldProgressBgImageImage(); }},
        {"crazy forging offer",
         [this](bool on) { WorldOf(1)->GetComponent<ChooseItemDoubleIncomeComponent>()->isSpawn = on; },
         [](UIMainViewComponent* v) -> eng::Behaviour* { return v->E_CrazyForgingButtonButton(); }},
        {"profit boost countdown",
         [this](bool on) {
             client_->GetComponent<InGameStoreComponent>()->GetComponent<ProfitBoostComponent>()->actionRestTime = on ? 90000 : 0;
         },
         [](UIMainViewComponent* v) -> eng::Behaviour* { return v->E_ProfitBoostCountDownButtonButton(); }},
    };
    for (const Case& c : cases) {
        for (bool on : {true, false}) {
            c.set(on);
            Await(UIComponentSystem::ShowWindow<UIMain>(UI()));
            UIMainSystem::ShowWindow(main_, nullptr);
            EXPECT_EQ(Shown(c.element(View())), on) << c.what << (on ? " on" : " off");
        }
    }
    // Features not built yet show as locked.
    for (eng::Behaviour* locked : std::vector<eng::Behaviour*>{
             View()->E_VillageButtonButton(), View()->E_BattlefieldButtonButton(), View()->E_LuckyTurntableButtonButton(),
             View()->E_DailyForgeBtnButton(), View()->E_CaskMoneyButtonButton(), View()->E_ClockButtonButton()})
        EXPECT_FALSE(Shown(locked)) << locked->GetNode().Name();
    // With ads removed the remove-ads button goes whatever its flag.
    flags_->isNoAdUnlock = true;
    ads_->isRemoveAll = true;
    UIMainSystem::RefreshNoAd(main_);
    EXPECT_FALSE(Shown(View()->E_NoAdButtonButton()));
}

TEST_F(MainScreenTest, TheCountdownsShowTheTimeLeftOfRunningBoostsEachFrame) {
    Step();
    EXPECT_FALSE(Shown(View()->E_DoubleIncomeCountDownImage()));
    EXPECT_FALSE(Shown(View()->E_TransportSpeedUpCountDownImage()));
    client_->GetComponent<DoubleIncomeComponent>()->restTime = 125000;
    Step();
    EXPECT_TRUE(Shown(View()->E_DoubleIncomeCountDownImage()));
    EXPECT_EQ(View()->E_DoubleIncomeCountDownTextText()->text, TimeFormat::MinuteSecondFormat(125.0f));
    EXPECT_FALSE(Shown(View()->E_TransportSpeedUpCountDownImage()));
}

TEST_F(MainScreenTest, TheSwitchButtonsShowOnlyWhenASwitchIsPossible) {
    UIMainSystem::RefreshSwitchWorldButton(main_);
    EXPECT_FALSE(Shown(View()->E_PreWorldButtonButton()));
    EXPECT_FALSE(Shown(View()->E_NextWorldButtonButton()));
    auto* progress = WorldOf(1)->GetComponent<WorldProgressComponent>();
    progress->currentProgress = WorldSystem::GetDocData(WorldOf(1)).NextWorldProgress;
    WorldComponentSystem::UnlockWorld(worlds_.get(), 2);
    flags_->isWorldProgressUnlock = true;
    UIMainSystem::ShowWindow(main_, nullptr);
    ASSERT_TRUE(Shown(View()->E_NextWorldButtonButton()));
    Step();
    driver_->Click(std::string(kMainRoot) + "E_BottomGroup/E_WorldProgressBgImage/E_NextWorldButton");
    EXPECT_EQ(worlds_->currentWorld.get(), WorldOf(2));
    EXPECT_TRUE(Shown(View()->E_PreWorldButtonButton()));
    EXPECT_TRUE(Table(301)->isUnlock) << "the next world starts with its first table";
    Step(3);  // the next-world guide's sprite loads end
}

}  // namespace
}  // namespace forge
