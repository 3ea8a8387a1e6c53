// The two windows of a forging table's life: the confirmation that sets a bought table to work, and the
// medal reset at its maximum level.

#include <gtest/gtest.h>

#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIReset.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/services/Services.h"
#include "store/AdInterstitial.h"
#include "tests/game/MainScreenFixture.h"

namespace forge {
namespace {

// Both roots end in a slash, so a test appends only the rest of a node's path. The unlock root
// already reaches the parent of `E_YesButton`, while the reset root stops at the panel, so its
// buttons are given as `Bg/...`.
constexpr const char* kUnlockRoot = "Global/UIRoot/NormalRoot/UI_ForgeTableUnlock/E_Bg/Image/";
constexpr const char* kResetRoot = "Global/UIRoot/NormalRoot/UI_Reset/E_Panel/";

// Runs both windows against a small set of tables written here. The tests change table, wallet and
// ad state directly, then act as the player does, by clicking nodes or tapping the screen, and
// read the result from the widgets and the model. The expectations on portraits, medal texts and
// the missing preview depend on the rows in `EditTables`, so a change there must be checked
// against each test.
class TableWindowsTest : public test::WindowTest {
protected:
    // Each assignment replaces the whole file under its key, so these rows are the only ones the
    // tables hold.
    void EditTables(testing::TableFiles& files) override {
        std::vector<DocForgingTable> rows;
        for (int id : {101, 102, 201, 301, 302}) {
            // Integer division takes the leading digit of the id: 301 and 302 give 3 and so get 2
            // and 3, while 201 gives 2 and gets 1 and 2.
            DocForgingTable r = test::TableRow(id, id / 100 == 3 ? 2 : 1, id / 100 == 3 ? 3 : id / 100, 0, 0, 1, 10, 5);
            // The links are set on both sides, 101 with 102 and 301 with 302. Table 201 has no
            // neighbour.
            if (id == 101) r.NextId = 102;
            if (id == 102) r.PreId = 101;
            if (id == 301) r.NextId = 302;
            if (id == 302) r.PreId = 301;
            if (id == 201) r.Floor = 2;
            // Table 102 alone has no portrait path, which the test of a table without portrait
            // relies on.
            r.UIUnlockAvatarPath = id == 102 ? "" : "T_ForgingTable_Avatar_Dagger";
            rows.push_back(r);
        }
        files[std::string(TbForgingTable::kFileKey)] = testing::KeyedFile(rows);
        std::vector<DocResetQualityTable> medals;
        // The window previews the medal after the current one, so medal 0 reads row 1 and medal 2
        // finds no row.
        for (int id : {1, 2}) {  // no row for medal 3
            DocResetQualityTable m;
            m.Id = id;
            m.TemplatePath = "T_Medal_" + std::to_string(id);
            medals.push_back(m);
        }
        files[std::string(TbResetQualityTable::kFileKey)] = testing::KeyedFile(medals);
        files[std::string(TbL10N::kFileKey)] = testing::KeyedFile(std::vector<DocL10N>{
            Row("锻造台重置界面/等级", "Medal {0}"), Row("锻造台重置界面/描述", "Income x{0}%")});
    }

    // A table counts as working when its producing component holds a current item. The component
    // is used without a check, so the table must already have one.
    static bool Forging(ForgingTable* table) {
        return static_cast<bool>(table->GetComponent<ForgingTableProducingComponent>()->CurrentItem);
    }
    // The window is used without a check, so it must have been loaded. Hiding it does not remove
    // it: the tests still read it after it has closed.
    UIForgeTableUnlockViewComponent* UnlockView() { return UIComponentSystem::GetWindow<UIForgeTableUnlock>(UI())->View(); }
    UIResetViewComponent* ResetView() { return UIComponentSystem::GetWindow<UIReset>(UI())->View(); }

    // Table 101 bought and confirmed, at its maximum level.
    ForgingTable* MaxedTable() {
        // The purchase brings up the unlock window, and the steps give it time to appear before
        // the click. Without the click the table would stay idle and the window would still be
        // open.
        WorldSystem::UnlockFirst(WorldOf(1));
        Step(3);
        driver_->Click(std::string(kUnlockRoot) + "E_YesButton");
        ForgingTable* table = Table(101);
        // The level is set directly, so no level-up is paid for and no star pays diamonds. The
        // wallet keeps what the test gave it.
        table->level = ForgingTableSystem::DocData(table).MaxLevel;
        return table;
    }
    // Which of the four pay buttons show.
    std::string PayButtons() {
        // Each shown button adds its word and a space, so comparing with "ad " also proves that
        // the other three are hidden.
        std::string shown;
        if (Shown(ResetView()->E_FirstGetButtonButton())) shown += "first ";
        if (Shown(ResetView()->E_AdButtonButton())) shown += "ad ";
        if (Shown(ResetView()->E_GemButtonButton())) shown += "gem ";
        if (Shown(ResetView()->E_GemGrayButtonButton())) shown += "grey ";
        return shown;
    }
};

TEST_F(TableWindowsTest, ABoughtTableForgesOnlyOnceConfirmed) {
    WorldSystem::UnlockFirst(WorldOf(1));
    Step(3);
    ASSERT_TRUE(Visible<UIForgeTableUnlock>());
    ForgingTable* table = Table(101);
    EXPECT_TRUE(table->isUnlock);
    EXPECT_FALSE(Forging(table)) << "a bought table waits for the confirmation";
    EXPECT_EQ(UnlockView()->E_AvatarImageImage()->sprite->Name(), "T_ForgingTable_Avatar_Dagger");
    EXPECT_FALSE(CameraCanMove());

    driver_->Click(std::string(kUnlockRoot) + "E_YesButton");
    EXPECT_TRUE(Forging(table));
    EXPECT_FALSE(Visible<UIForgeTableUnlock>());
    EXPECT_TRUE(CameraCanMove());
    // The window lets go of its table on closing, so the next one bought can take its place.
    EXPECT_EQ(UIComponentSystem::GetWindow<UIForgeTableUnlock>(UI())->forgingTable, nullptr);
}

TEST_F(TableWindowsTest, ATableWithoutPortraitLeavesThePortraitAndThePanningAlone) {
    ForgingTable* first = MaxedTable();
    // This is the portrait left from table 101. Table 102 has no path to load, so the same sprite
    // must still be there afterwards.
    const auto portrait = UnlockView()->E_AvatarImageImage()->sprite;
    wallet_->money = 1e9;
    ForgingTable* second = Table(102);
    ASSERT_TRUE(ForgingTableSystem::Unlock(second));
    Step(3);
    ASSERT_TRUE(Visible<UIForgeTableUnlock>());
    EXPECT_EQ(UnlockView()->E_AvatarImageImage()->sprite, portrait);
    EXPECT_TRUE(CameraCanMove());
    driver_->Click(std::string(kUnlockRoot) + "E_YesButton");
    EXPECT_TRUE(Forging(second));
    EXPECT_TRUE(Forging(first));
}

TEST_F(TableWindowsTest, ATableBoughtWhileTheWindowShowsAnotherStartsAtOnce) {
    wallet_->money = 1e9;
    WorldSystem::UnlockFirst(WorldOf(1));
    Step(3);
    ForgingTable* shown = Table(101);
    ForgingTable* later = Table(102);
    ASSERT_TRUE(ForgingTableSystem::Unlock(later));
    Step(3);
    EXPECT_TRUE(Forging(later)) << "the window holds only the table it shows";
    EXPECT_FALSE(Forging(shown));
    // The later purchase must not displace table 101, or the click below would confirm the wrong
    // table and leave 101 idle.
    EXPECT_EQ(UIComponentSystem::GetWindow<UIForgeTableUnlock>(UI())->forgingTable.get(), shown);
    driver_->Click(std::string(kUnlockRoot) + "E_YesButton");
    EXPECT_TRUE(Forging(shown));
}

TEST_F(TableWindowsTest, TheFirstResetIsFreeThenAnAdOrDiamonds) {
    ForgingTable* table = MaxedTable();
    // A balance above zero makes a wrongly charged first reset visible.
    wallet_->diamond = 5;
    UIReset* window = Open<UIReset>(table);
    ASSERT_TRUE(Visible<UIReset>());
    EXPECT_EQ(ResetView()->E_CenterImageImage()->sprite->Name(), "T_Medal_1");
    EXPECT_EQ(ResetView()->E_ResetTextText()->text, "Medal 0") << "the medal before the reset";
    // The income shown is for the medal after the reset: 100% at medal 0, 200% at medal 1.
    EXPECT_EQ(ResetView()->E_DescTextText()->text, "Income x100%");
    EXPECT_EQ(PayButtons(), "first ");
    EXPECT_FALSE(CameraCanMove());

    driver_->Click(std::string(kResetRoot) + "Bg/E_FirstGetButton");
    EXPECT_EQ(table->level, 1);
    EXPECT_EQ(table->medal, 1);
    EXPECT_EQ(wallet_->diamond, 5) << "the first reset is free";
    EXPECT_FALSE(Visible<UIReset>());
    EXPECT_TRUE(CameraCanMove());
    EXPECT_EQ(window->forgingTable, nullptr);

    // Ads on: the next reset is offered for an ad, which is never ready yet, so nothing changes.
    table->level = ForgingTableSystem::DocData(table).MaxLevel;
    Open<UIReset>(table);
    EXPECT_EQ(PayButtons(), "ad ");
    EXPECT_EQ(ResetView()->E_DescTextText()->text, "Income x200%");
    driver_->Click(std::string(kResetRoot) + "Bg/E_AdButton");
    EXPECT_EQ(table->medal, 1);
    EXPECT_TRUE(Visible<UIReset>()) << "the window stays open while no ad is ready";

    // Ads removed: diamonds, greyed while they do not suffice; buying some switches the button at once.
    ads_->isRemoveAll = true;
    wallet_->diamond = 0;
    // Setting the flag directly does not refresh the open window. Adding zero diamonds does, and
    // leaves the balance at 0.
    PlayerInfoComponentSystem::AddDiamond(wallet_.get(), 0);
    EXPECT_EQ(PayButtons(), "grey ");
    const int cost = ForgingTableSystem::GetResetCost(table);
    EXPECT_EQ(ResetView()->E_GemGrayValueText()->text, "<sprite name=T_货币钻石> " + std::to_string(cost));
    // Exactly the cost is the smallest balance that turns the grey button into the paying one, and
    // paying it leaves 0.
    PlayerInfoComponentSystem::AddDiamond(wallet_.get(), cost);
    EXPECT_EQ(PayButtons(), "gem ");
    driver_->Click(std::string(kResetRoot) + "Bg/E_GemButton");
    EXPECT_EQ(table->medal, 2);
    EXPECT_EQ(wallet_->diamond, 0);
    EXPECT_FALSE(Visible<UIReset>());
}

// Ads bought off, or a timed removal running out, while the window is open: the buttons follow at once, and
// a tap pays as the shown button says.
TEST_F(TableWindowsTest, TheButtonsFollowTheAdStateWhileTheWindowIsOpen) {
    struct Case {
        const char* what;
        bool removedBefore;
        const char* shownBefore;
        const char* shownAfter;
        const char* tap;
        int32_t medalAfterTap;  // the ad is never ready here: an ad tap resets nothing
        bool paysDiamonds;
    };
    // In the first round the window opens on the ad button, the removal switches it to diamonds,
    // and the tap raises the medal from 1 to 2 and empties the wallet. The second round goes the
    // other way, and its ad tap leaves medal and balance alone.
    for (const Case& c : std::vector<Case>{
             {"ads bought off", false, "ad ", "gem ", "Bg/E_GemButton", 2, true},
             {"ads back on", true, "gem ", "ad ", "Bg/E_AdButton", 1, false},
         }) {
        SCOPED_TRACE(c.what);
        ForgingTable* table = Table(101);
        // Only the first round has to buy and confirm the table; in the second it is already
        // unlocked.
        if (!table->isUnlock) table = MaxedTable();
        table->level = ForgingTableSystem::DocData(table).MaxLevel;
        // The first round ends at medal 2 and level 1, so level and medal are set again. With the
        // first reset still unused, the free button would show instead of the two under test.
        table->medal = 1;
        table->isFirstReset = false;
        ads_->isRemoveAll = c.removedBefore;
        const int cost = ForgingTableSystem::GetResetCost(table);
        // With exactly the cost in the wallet the diamond button is never grey, and a payment
        // shows as a balance of 0.
        wallet_->diamond = cost;
        Open<UIReset>(table);
        ASSERT_EQ(PayButtons(), c.shownBefore);
        // The change goes through the ad system rather than the flag, because this is what the
        // open window has to follow.
        if (c.removedBefore) {
            AdComponentSystem::EnableAllAds(ads_.get());
        } else {
            AdComponentSystem::RemoveAllAds(ads_.get());
        }
        EXPECT_EQ(PayButtons(), c.shownAfter);
        driver_->Click(std::string(kResetRoot) + c.tap);
        EXPECT_EQ(table->medal, c.medalAfterTap);
        EXPECT_EQ(wallet_->diamond, c.paysDiamonds ? 0 : cost);
        // The ad tap leaves the window open, so it is closed here whichever button was tapped.
        UIComponentSystem::HideWindow<UIReset>(UI());
        Step(2);
    }
}

TEST_F(TableWindowsTest, AWatchedAdPaysTheResetOnceAndClosesTheWindow) {
    ForgingTable* table = MaxedTable();
    // The medal is still 0, but with the free reset marked as used the window asks for an ad.
    table->isFirstReset = false;
    int watched = 0;
    const int subscription = eng::Ads().Subscribe(eng::AdNotice::RewardClosed, [&watched] { ++watched; });
    Step(150);  // the network loads its first ad
    Open<UIReset>(table);
    ASSERT_EQ(PayButtons(), "ad ");
    driver_->Click(std::string(kResetRoot) + "Bg/E_AdButton");
    // Waits for the ad's closing notice, not for the reset, since the reward comes only after it.
    driver_->RunUntil([&] { return watched > 0; }, 3000);
    Step(20);  // the reward follows the close
    EXPECT_EQ(table->medal, 1);
    EXPECT_EQ(table->level, 1);
    EXPECT_FALSE(Visible<UIReset>());
    // A long further run would bring out a second reward from the same ad, which would raise the
    // medal to 2.
    Step(3000);
    EXPECT_EQ(table->medal, 1) << "once";
    eng::Ads().Unsubscribe(subscription);
}

TEST_F(TableWindowsTest, TheResetWindowShowsTheWalletInItsOwnBar) {
    ForgingTable* table = MaxedTable();
    // The main screen must be open too, as its bar is the one compared with below.
    UIMain* main = Open<UIMain>();
    wallet_->money = 1500;
    Open<UIReset>(table);
    ESCurrency* bar = ResetView()->ESCurrency();
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar, main->View()->ESCurrency());
    EXPECT_EQ(bar->View()->uiTransform.Get(),
              driver_->GetWorld().Find(std::string(kResetRoot) + "ES_Currency"));
    // It lies over the main screen's bar, so the player sees one bar, not a second one above the first.
    const auto own = eng::GetWorldCorners(*bar->View()->uiTransform);
    const auto under = eng::GetWorldCorners(*main->View()->ESCurrency()->View()->uiTransform);
    // Corners 0 and 2 lie diagonally opposite, so together they compare both position and size, to
    // within half a unit.
    for (int corner : {0, 2}) {
        EXPECT_NEAR(own[corner].x, under[corner].x, 0.5f) << "corner " << corner;
        EXPECT_NEAR(own[corner].y, under[corner].y, 0.5f) << "corner " << corner;
    }
    EXPECT_EQ(bar->View()->E_MoneyText()->text, "1.5K");
    EXPECT_FALSE(bar->View()->E_DiamondBg()->ActiveInHierarchy());
    // Diamonds that arrive while the window is open show in its bar at once.
    PlayerInfoComponentSystem::AddDiamond(wallet_.get(), 40);
    EXPECT_TRUE(bar->View()->E_DiamondBg()->ActiveInHierarchy());
    // The text shows the whole balance, so "40" also confirms that the wallet held no diamonds
    // before.
    EXPECT_EQ(bar->View()->E_DiamondText()->text, "40");
}

TEST_F(TableWindowsTest, ThePanelClosesTheWindowAndLeavesTheTable) {
    ForgingTable* table = MaxedTable();
    Open<UIReset>(table);
    driver_->Tap({40, 40});  // the dimmed panel, beside the card
    EXPECT_FALSE(Visible<UIReset>());
    // The free reset is on offer here, so a tap that reached its button would have raised the
    // medal to 1.
    EXPECT_EQ(table->medal, 0);
    EXPECT_TRUE(CameraCanMove());
}

TEST_F(TableWindowsTest, AMedalWithoutItsPreviewRowStillOpensAClosableWindow) {
    ForgingTable* table = MaxedTable();
    // Medal 2 asks for the preview of medal 3, for which there is no row.
    table->medal = 2;
    table->isFirstReset = false;
    ads_->isRemoveAll = true;
    // Clears earlier messages, so an error found below comes from opening this window.
    ClearLog();
    Open<UIReset>(table);
    // The panel takes the closing tap, so it must show even though the preview could not be
    // filled.
    EXPECT_TRUE(Shown(ResetView()->E_PanelImage())) << "the window must not leave the game without a way out";
    EXPECT_EQ(PayButtons(), "grey ");
    EXPECT_FALSE(Errors().empty());
    driver_->Tap({40, 40});  // the dimmed panel, beside the card
    EXPECT_FALSE(Visible<UIReset>());
    EXPECT_TRUE(CameraCanMove());
}

}  // namespace
}  // namespace forge
