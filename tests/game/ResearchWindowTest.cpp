// The research window through taps: the main screen's button opens it once its rule fired, the rows offer
// the cheapest locked items with their prices, a tap on a green row buys it, the diamond offer stands in
// for a cheapest item out of reach, and the backdrop closes the window; the money page's tab is labelled
// and stands clear of the title.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/ForgingTableEvents.h"
#include "game/model/ResearchSystem.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/ui/UIMain.h"
#include "platform/engine/ui/Graphic.h"
#include "shops/research/UIResearch.h"
#include "tests/common/NewGameFixture.h"
#include "tests/common/ScreenRect.h"
#include "tests/game/MainScreenFixture.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

// Drives the research window with simulated clicks, then checks both the model (items, wallet,
// forging speed) and the nodes on screen. The first fixture narrows the unlock rules to table 101
// and opens the main screen; its helpers push level and wallet changes into the game and read back
// rows, button faces and red dots. Nothing is checked until Step has let the screen catch up, and
// amounts of money are multiples of the world's multiplier. The last test uses another fixture
// that starts the whole game and measures the layout.
constexpr const char* kResearchMainRoot = "Global/UIRoot/NormalRoot/UI_Main/Panel/";
constexpr const char* kResearchRoot = "Global/UIRoot/NormalRoot/UI_Research/";

// Each test begins with world 1 unlocked, the main screen open and table 101 one level short of
// the research rule.
class ResearchWindowTest : public test::WindowTest {
protected:
    void EditTables(testing::TableFiles& files) override {
        UnlockFeatureConfig rules;
        // Table 101 opens the research button at level 2 and the diamond offer at level 3, so one
        // LevelUp(101) gives the first without the second. The tests rely on that gap.
        rules.ResearchUnlockConditionValue.ConditionValue1 = 101;
        rules.ResearchUnlockConditionValue.ConditionValue2 = 2;
        rules.ResearchAdButtonUnlockConditionValue.ConditionValue1 = 101;
        rules.ResearchAdButtonUnlockConditionValue.ConditionValue2 = 3;
        files[std::string(TbUnlockFeatureConfig::kFileKey)] = testing::SingleRowFile(rules);
    }
    void SetUp() override {
        test::WindowTest::SetUp();
        WorldSystem::UnlockFirst(WorldOf(1));
        main_ = Open<UIMain>();
        ASSERT_NE(main_, nullptr);
        // The first table's unlock window lies over the main screen like every other window.
        UIComponentSystem::HideWindow<UIForgeTableUnlock>(UI());
        // Money in the tests is written as a multiple of this: 100 * m_ is exactly the price of
        // item 1002.
        m_ = WorldSystem::GetMulValue(WorldOf(1));
    }

    // Writes the level straight into the model, so no upgrade price is asked. The event goes out
    // after the change, so its handlers read the new level.
    void LevelUp(int table) {
        ForgingTable* t = Table(table);
        t->level += 1;
        EventSystem::Instance()->Publish(client_.get(), ForgingTableLevelUpgradeEvent{true, t, 1, false});
        Step();
    }
    // The plain assignments bypass the wallet's own functions; adding zero then runs those
    // functions without altering the amounts.
    void SetWallet(double money, double diamond) {
        wallet_->money = money;
        wallet_->diamond = diamond;
        PlayerInfoComponentSystem::AddMoney(wallet_.get(), 0);
        PlayerInfoComponentSystem::AddDiamond(wallet_.get(), 0);
        Step();
    }
    eng::Node* Node(const std::string& path) { return Find(path); }
    // Skips inactive cells, so an index counts shown rows only. The window must be open, and the
    // list must be fetched again after a purchase because the offer moves on.
    std::vector<eng::Node*> Rows() {
        std::vector<eng::Node*> rows;
        for (eng::Node* cell : Node(std::string(kResearchRoot) + "E_Bg/Page/E_LoopVerticalScrollView/Viewport/Content")->Children())
            if (cell->ActiveSelf()) rows.push_back(cell);
        return rows;
    }
    // The sprite's name tells a green button from a grey one. Without an image or sprite the
    // result is empty and matches neither. It also serves the diamond offer, which has the same
    // child path.
    static std::string Face(eng::Node* row) {
        const auto* image = row->Find("E_Panel/E_UpgradeButton")->Get<eng::Image>();
        return image && image->sprite ? image->sprite->Name() : "";
    }
    static std::string Price(eng::Node* row) { return row->Find("E_Panel/E_UpgradeButton/E_UpgradeText")->Get<eng::Text>()->text; }
    UIResearch* Window() { return UIComponentSystem::GetWindow<UIResearch>(UI()); }
    // Looks on page One only and gives null for an id that is not there.
    Research* Item(int id) {
        auto* research = WorldOf(1)->GetComponent<ResearchComponent>();
        for (const Ref<Research>& item : ResearchComponentSystem::GetPage(research, ResearchPageType::One)->researchList)
            if (item->configId == id) return item.get();
        return nullptr;
    }
    // A hidden dot reads as empty, whatever text it still carries.
    std::string MainDot() {
        if (!Shown(main_->View()->E_ResearchRedDotImageImage())) return "";
        return main_->View()->E_ResearchRedDotTextText()->text;
    }
    std::string WindowDot() {
        UIResearchViewComponent* view = Window()->View();
        return Shown(view->E_MoneyRedDotImage()) ? view->E_MoneyRedDotTextText()->text : "";
    }

    UIMain* main_ = nullptr;
    double m_ = 1;
};

TEST_F(ResearchWindowTest, ItsRuleShowsTheMainButtonWhoseDotCountsWhatCanBeBought) {
    SetWallet(400 * m_, 0);
    EXPECT_FALSE(Shown(main_->View()->E_ResearchButtonButton()));
    LevelUp(101);  // level 2: the research rule
    EXPECT_TRUE(Shown(main_->View()->E_ResearchButtonButton()));
    EXPECT_EQ(MainDot(), "3") << "1002, 1001 and 1004 of the offer";
    // Three diamonds are the full price of the offer, yet no dot shows at level 2. The wallet then
    // stays as it is, so the dot that appears at level 3 comes from the level alone.
    SetWallet(0, 3);
    EXPECT_EQ(MainDot(), "");
    LevelUp(101);  // level 3: the diamond offer opens
    EXPECT_EQ(MainDot(), "1") << "the diamond offer of the cheapest item";
}

TEST_F(ResearchWindowTest, ARowBuysItsItemOnceAndTheDiamondOfferStandsInForTheCheapest) {
    LevelUp(101);
    // Enough for 1002 and nothing more: the purchase leaves 0, which turns the next row grey and
    // clears both dots.
    SetWallet(100 * m_, 0);
    driver_->Click(std::string(kResearchMainRoot) + "E_BottomGroup/E_ResearchButton");
    Step(5);
    ASSERT_TRUE(Visible<UIResearch>());
    EXPECT_FALSE(CameraCanMove()) << "no panning behind the window";
    std::vector<eng::Node*> rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(Face(rows[0]), "T_研究_按钮灰色") << "1003 costs diamonds";
    EXPECT_EQ(Face(rows[1]), "T_研究_按钮") << "1002 is affordable";
    EXPECT_EQ(WindowDot(), "1");
    EXPECT_FALSE(Shown(Window()->View()->E_ImageForAdImage())) << "the diamond offer is not open yet";

    // Taken before the purchase as the baseline: 1002 must leave the income alone and raise only
    // the hammer speed.
    const double income = NumericalCalculationComponentSystem::GetIncome(NumericalCalculationComponent::Instance(), Table(101));
    const float speed = NumericalCalculationComponentSystem::GetHammerSpeed(NumericalCalculationComponent::Instance(), Table(101));
    driver_->Click(*rows[0]->Find("E_Panel/E_UpgradeButton"));
    Step(5);
    EXPECT_FALSE(Item(1003)->isUnlock) << "a grey row buys nothing";
    driver_->Click(*rows[1]->Find("E_Panel/E_UpgradeButton"));
    Step(5);
    EXPECT_TRUE(Item(1002)->isUnlock);
    EXPECT_DOUBLE_EQ(wallet_->money, 0);
    EXPECT_DOUBLE_EQ(NumericalCalculationComponentSystem::GetIncome(NumericalCalculationComponent::Instance(), Table(101)), income);
    EXPECT_FLOAT_EQ(NumericalCalculationComponentSystem::GetHammerSpeed(NumericalCalculationComponent::Instance(), Table(101)),
                    speed * 1.25f) << "all forging is faster";
    rows = Rows();
    ASSERT_EQ(rows.size(), 5u) << "the offer moved on to 1006";
    EXPECT_EQ(Face(rows[1]), "T_研究_按钮灰色");
    EXPECT_EQ(WindowDot(), "");
    EXPECT_EQ(MainDot(), "");

    // The diamond offer: open from level 3, grey while the diamonds fall short.
    LevelUp(101);
    // Refreshed by hand, so the checks below do not depend on the window following the level
    // change by itself.
    UIResearchSystem::RefreshItems(Window());
    Step(5);
    eng::Node* offer = Node(std::string(kResearchRoot) + "E_Bg/E_ImageForAd/Item");
    ASSERT_TRUE(offer->ActiveInHierarchy());
    EXPECT_EQ(offer->Find("E_Panel/E_UpgradeButton/E_GemValue")->Get<eng::Text>()->text, "3");
    EXPECT_EQ(Face(offer), "T_研究_按钮灰色");
    driver_->Click(*offer->Find("E_Panel/E_UpgradeButton"));
    Step(5);
    EXPECT_FALSE(Item(1003)->isUnlock);
    // One diamond more than the price, so that 4 - 3 = 1 shows what was charged; a wallet that was
    // simply emptied would show 0.
    SetWallet(0, 4);
    UIResearchSystem::RefreshItems(Window());
    Step(5);
    EXPECT_EQ(Face(offer), "T_研究_按钮");
    driver_->Click(*offer->Find("E_Panel/E_UpgradeButton"));
    Step(5);
    EXPECT_TRUE(Item(1003)->isUnlock);
    EXPECT_DOUBLE_EQ(wallet_->diamond, 1) << "its three diamonds, not its own price";

    // The backdrop beside the panel closes the window.
    driver_->Tap({20.0f, 20.0f});
    Step(3);
    EXPECT_FALSE(Visible<UIResearch>());
    EXPECT_TRUE(CameraCanMove());
}

// A purchase moves the next item under the finger: the second tap of a double tap buys nothing, and a tap a
// moment later buys what the row shows by then.
TEST_F(ResearchWindowTest, TheSecondTapOfADoubleTapBuysNothing) {
    LevelUp(101);
    // Plenty for the following items too, so a tap that buys nothing cannot be explained by the
    // price.
    SetWallet(1e9 * m_, 0);
    driver_->Click(std::string(kResearchMainRoot) + "E_BottomGroup/E_ResearchButton");
    Step(5);
    ASSERT_TRUE(Visible<UIResearch>());
    // Counts in the model, since the list refills after a purchase and its row count would not
    // show one.
    auto unlocked = [&] {
        int count = 0;
        auto* research = WorldOf(1)->GetComponent<ResearchComponent>();
        for (const Ref<Research>& item : ResearchComponentSystem::GetPage(research, ResearchPageType::One)->researchList)
            count += item->isUnlock ? 1 : 0;
        return count;
    };
    const int before = unlocked();
    // The same node is clicked three times: the list puts the next item into this cell.
    eng::Node* button = Rows()[1]->Find("E_Panel/E_UpgradeButton");
    driver_->Click(*button);
    // A single step keeps the second click close behind the first. The third comes ten steps after
    // the second and counts again, so the count goes before + 1, before + 1, before + 2.
    Step(1);
    ASSERT_EQ(unlocked(), before + 1);
    ASSERT_EQ(Face(Rows()[1]), "T_研究_按钮") << "the next item, affordable, under the finger";
    driver_->Click(*button);
    Step(5);
    EXPECT_EQ(unlocked(), before + 1);
    Step(5);
    driver_->Click(*button);
    Step(1);
    EXPECT_EQ(unlocked(), before + 2);
}

// With the game's own texts: the money page's tab says what it is, inside the tab and beside its red dot.
class ResearchWindowInGameTest : public test::NewGameTest {};

TEST_F(ResearchWindowInGameTest, TheMoneyPagesTabSaysWhatItIs) {
    StartGame();
    UIComponent* ui = game_->GetComponent<UIComponent>();
    // Opened directly, without the main screen's button or its unlock rule. The call is not
    // awaited; the steps below give the window time to appear.
    UIComponentSystem::ShowWindow<UIResearch>(ui, nullptr).StartDetached();
    driver_->Step(10);
    UIResearch* window = UIComponentSystem::GetWindow<UIResearch>(ui);
    ASSERT_NE(window, nullptr);
    eng::Node* tab = window->View()->uiTransform->Find("E_Bg/Page/E_MoneyPageButton");
    ASSERT_NE(tab, nullptr);
    eng::Node* label = tab->Find("Label");
    ASSERT_NE(label, nullptr) << "the tab has a label";
    ASSERT_TRUE(label->ActiveInHierarchy());
    EXPECT_EQ(label->Get<eng::Text>()->text, "Coins");
    // Screen y grows upwards here, so bottom is the smaller value. Touching edges still count as
    // inside.
    const test::Rect inTab = test::ScreenRectOf(*tab), text = test::ScreenRectOf(*label);
    EXPECT_TRUE(text.left >= inTab.left && text.right <= inTab.right && text.bottom >= inTab.bottom &&
                text.top <= inTab.top);
    // The dot's box is measured whether or not the dot is showing, so the label has to leave room
    // for it.
    EXPECT_FALSE(text.Overlaps(test::ScreenRectOf(window->View()->E_MoneyRedDotImage()->GetNode())));
    // The window's title stands beside the tab, its box clear of the tab's.
    const test::Rect title = test::ScreenRectOf(window->View()->E_TitleText()->GetNode());
    // The tab lies left of the title, so a tab ending at 300 and a title starting at 290 would be
    // reported as 10.
    EXPECT_FALSE(title.Overlaps(inTab))
        << "the title's box reaches " << inTab.right - title.left << " over the tab";
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace forge
