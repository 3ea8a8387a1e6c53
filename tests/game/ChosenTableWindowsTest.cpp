// The chosen-table offer windows through taps on the headless engine: the first claim by its ad with the
// chosen tables' pictures, the diamond offer with ads bought off (its grey twin when diamonds fall short),
// the extension offer, and the delayed decline that starts a new cycle.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "boosts/ChosenTableWindows.h"
#include "boosts/OfferWindowParts.h"
#include "boosts/model/BoostOfferEvents.h"
#include "boosts/model/ChooseItemComponents.h"
#include "game/model/FeatureComponent.h"
#include "game/ui/UIMain.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/services/Services.h"
#include "runtime/events/EventSystem.h"
#include "store/AdInterstitial.h"
#include "store/model/AdInterstitialComponents.h"
#include "tests/game/OfferWindowFixture.h"

namespace forge {
namespace {

// The count lasts for the whole test run and is never reset, so a test has to compare readings
// taken before and after its step instead of expecting an absolute value.
int& StoreOpenings() {
    static int n = 0;
    return n;
}

// Counts each OpenInGameStoreEvent published on a client scene. The body awaits nothing, so
// co_return is what makes it a coroutine.
FORGE_EVENT(OpenInGameStoreEventChosenWindowsTestCount, SceneType::Client, OpenInGameStoreEvent) {
    ++StoreOpenings();
    co_return;
}

// Both roots end in a slash because the tests combine them with element paths relative to the
// window's background, such as "Image/E_TimeText".
constexpr const char* kCrazyRoot = "Global/UIRoot/NormalRoot/UI_CrazyForging/Panel/Bg/";
constexpr const char* kReduceRoot = "Global/UIRoot/NormalRoot/UI_ReduceTimes/Panel/Bg/";

// Fixture for both chosen-table offers, with world 1 holding two bought tables and an ad loaded.
// Two bought tables against three picture slots lets a test see filled and empty slots in one
// window.
class ChosenTableWindowsTest : public test::OfferWindowTest {
protected:
    // Each assignment replaces whatever the map held under that table's key, so a test here sees
    // only the rows written below for the items and texts.
    void EditTables(testing::TableFiles& files) override {
        UniversalConfig u = test::GameUniversalConfig();
        // The first claim and the extension get different lengths on purpose. 120 seconds shows as
        // "2m" and pays 120000 in actionRestTime, while 60 seconds shows as "1m" and pays 60000,
        // so every check can tell which of the two was used.
        u.ChooseItemDoubleIncomeActionAdRewardValue = 120;
        u.ChooseItemDoubleIncomeActionContinuanceAdRewardValue = 60;
        u.ChooseItemDoubleIncomeGemCost = 10;
        u.ChooseItemDoubleIncomeMulValue = 2;
        u.ChooseItemReduceTimesActionAdRewardValue = 120;
        u.ChooseItemReduceTimesActionContinuanceAdRewardValue = 60;
        u.ChooseItemReduceTimesGemCost = 10;
        // This is the stroke count the reduce-times test expects at its end: 1, where the same
        // table takes 5 while only crazy forging runs.
        u.ChooseItemReduceTimesMulValue = 1;
        files[std::string(TbUniversalConfig::kFileKey)] = testing::SingleRowFile(u);
        // Items with pictures, so that the window's slots load them.
        std::vector<DocForgingItem> items;
        for (int id : {10, 11, 12, 13, 14, 20, 21, 22}) {
            DocForgingItem item;
            item.Id = id;
            // Even ids get the diamond picture and odd ids the money one: 10 is
            // T_Turntable_Diamond, 11 is T_Turntable_Money.
            item.TemplatePath = id % 2 ? "T_Turntable_Money" : "T_Turntable_Diamond";
            items.push_back(item);
        }
        files[std::string(TbForgingItem::kFileKey)] = testing::KeyedFile(items);
        // The two texts nest: 60 seconds fills the length row as "1 minutes", and that fills the
        // description as "Keep it up for 1 minutes".
        files[std::string(TbL10N::kFileKey)] = testing::KeyedFile(std::vector<DocL10N>{
            Row("疯狂锻造加时界面/描述", "Keep it up for {0}"), Row(kLengthMinutesKey, "{0} minutes")});
    }
    // The base set-up has to run first, since everything after it works on the world it provides.
    void SetUp() override {
        OfferWindowTest::SetUp();
        // Tables 101 and 102 of world 1 are bought.
        WorldSystem::UnlockFirst(WorldOf(1));
        auto* tables = Table(101)->GetParent<ForgingTableComponent>();
        ForgingTableComponentSystem::AddUnlockChild(tables, 102);
        // These refer to the boosts the world has now. A test that removes and re-adds the world's
        // components must fetch them again before reading them.
        crazy_ = WorldOf(1)->GetComponent<ChooseItemDoubleIncomeComponent>();
        reduce_ = WorldOf(1)->GetComponent<ChooseItemReduceTimesComponent>();
        LoadFirstAds();
    }
    // Follows the slot's path, for slot 1 "Image/E_ImageBg1/E_Image1", and answers false for a
    // missing node, a node without an image and an image without a sprite alike. A false result
    // therefore does not prove that the slot exists.
    bool HasPicture(const char* root, int slot) {
        eng::Node* n = At(root, "Image/E_ImageBg" + std::to_string(slot) + "/E_Image" + std::to_string(slot));
        auto* image = n ? n->Get<eng::Image>() : nullptr;
        return image && image->sprite;
    }

    Ref<ChooseItemDoubleIncomeComponent> crazy_;
    Ref<ChooseItemReduceTimesComponent> reduce_;
};

TEST_F(ChosenTableWindowsTest, AFirstClaimChoosesTheTablesShowsTheirPicturesAndPaysByItsAd) {
    Open<UICrazyForging>(WorldOf(1));
    EXPECT_TRUE(ShownAt(kCrazyRoot, "E_Ad"));
    EXPECT_FALSE(ShownAt(kCrazyRoot, "E_GemButton"));
    EXPECT_FALSE(ShownAt(kCrazyRoot, "E_GemGrayButton"));
    EXPECT_TRUE(ShownAt(kCrazyRoot, "E_Desc"));
    EXPECT_FALSE(ShownAt(kCrazyRoot, "E_DescContinuance"));
    EXPECT_EQ(TextAt(kCrazyRoot, "Image/E_TimeText"), "2m");
    EXPECT_FALSE(CameraCanMove());
    // Two tables are bought: both are chosen, and the third slot stays empty.
    ASSERT_EQ(crazy_->selectedItemInfos.size(), 2u);
    EXPECT_TRUE(HasPicture(kCrazyRoot, 1));
    EXPECT_TRUE(HasPicture(kCrazyRoot, 2));
    EXPECT_FALSE(HasPicture(kCrazyRoot, 3));
    EXPECT_FALSE(Tappable(kCrazyRoot, "E_NoThanks")) << "the decline waits";

    // The tap only starts the ad. The claim is paid and the window closed once ThroughAnAd has
    // carried the ad to its end, so the checks come after both.
    Tap(kCrazyRoot, "E_Ad");
    ThroughAnAd();
    EXPECT_FLOAT_EQ(crazy_->actionRestTime, 120000);
    EXPECT_FALSE(Visible<UICrazyForging>());
    EXPECT_TRUE(CameraCanMove());
    EXPECT_FALSE(HasPicture(kCrazyRoot, 1)) << "the pictures are released at the close";
    EXPECT_EQ(NumericalCalculationComponentSystem::GetIncomeHammerCount(Numerical(), Table(101)), 5)
        << "crazy forging leaves the strokes alone";
}

TEST_F(ChosenTableWindowsTest, WithAdsBoughtOffTheOfferIsForTheExtensionSecondsForDiamonds) {
    // The flag is set directly because no window is open yet. The test that changes the ad state
    // under an open offer goes through AdComponentSystem instead.
    ads_->isRemoveAll = true;
    struct Case {
        const char* root;
        bool reduce;
    };
    // Crazy forging goes first and reduce times second, so the stroke count read after the loop is
    // taken with both boosts claimed.
    for (const Case& c : {Case{kCrazyRoot, false}, Case{kReduceRoot, true}}) {
        SCOPED_TRACE(c.root);
        // One diamond below the price of 10, the nearest amount that must still give the grey
        // button.
        wallet_->diamond = 9;
        // Both branches are cast to void so that the conditional compiles whatever each Open
        // returns.
        c.reduce ? static_cast<void>(Open<UIReduceTimes>(WorldOf(1)))
                 : static_cast<void>(Open<UICrazyForging>(WorldOf(1)));
        EXPECT_FALSE(ShownAt(c.root, "E_Ad"));
        EXPECT_FALSE(ShownAt(c.root, "E_GemButton"));
        ASSERT_TRUE(ShownAt(c.root, "E_GemGrayButton")) << "diamonds fall short";
        EXPECT_EQ(TextAt(c.root, "E_GemGrayButton/E_GemGrayValue"), "<sprite name=T_货币钻石> 10");
        EXPECT_EQ(TextAt(c.root, "Image/E_TimeText"), "1m")
            << "a diamond claim gives the extension's seconds";
        if (c.reduce) {
            Tap(c.root, "E_GemGrayButton");  // wired, does nothing
            EXPECT_TRUE(Visible<UIReduceTimes>());
            UIReduceTimesSystem::OnClose(UIComponentSystem::GetWindow<UIReduceTimes>(UI()));
        } else {
            UICrazyForgingSystem::OnClose(UIComponentSystem::GetWindow<UICrazyForging>(UI()));
        }

        // Exactly the price, the boundary at which the live button has to replace the grey one.
        // The claim then leaves 0.
        wallet_->diamond = 10;
        c.reduce ? static_cast<void>(Open<UIReduceTimes>(WorldOf(1)))
                 : static_cast<void>(Open<UICrazyForging>(WorldOf(1)));
        ASSERT_TRUE(ShownAt(c.root, "E_GemButton"));
        EXPECT_EQ(TextAt(c.root, "E_GemButton/E_GemValue"), "<sprite name=T_货币钻石> 10");
        Tap(c.root, "E_GemButton");
        EXPECT_DOUBLE_EQ(wallet_->diamond, 0) << "exactly the price";
        const float rest = c.reduce ? reduce_->actionRestTime : crazy_->actionRestTime;
        EXPECT_FLOAT_EQ(rest, 60000);
        EXPECT_EQ(c.reduce ? reduce_->dailyTimes : crazy_->dailyTimes, c.reduce ? 1 : 0)
            << "only the reduce-times diamond claim is counted";
    }
    EXPECT_FALSE(Visible<UICrazyForging>());
    EXPECT_FALSE(Visible<UIReduceTimes>());
    EXPECT_EQ(NumericalCalculationComponentSystem::GetIncomeHammerCount(Numerical(), Table(101)), 1)
        << "the reduce-times tables forge in the configured strokes";
}

// Ads bought off, or a timed removal running out, while an offer is open: its claim's length and its buttons
// follow at once, and a tap pays as the shown button says.
TEST_F(ChosenTableWindowsTest, AnOpenOfferFollowsTheAdState) {
    struct Case {
        const char* root;
        bool reduce;
        bool removedBefore;
    };
    // State carries over between the cases. The second case of each boost starts with the period
    // and the stage left by the first one's diamond claim, which is why the stage and the
    // remaining time are read in the loop and not assumed.
    for (const Case& c : {Case{kCrazyRoot, false, false}, Case{kCrazyRoot, false, true},
                          Case{kReduceRoot, true, false}, Case{kReduceRoot, true, true}}) {
        SCOPED_TRACE(std::string(c.root) + (c.removedBefore ? " ads back on" : " ads bought off"));
        ads_->isRemoveAll = c.removedBefore;
        wallet_->diamond = 10;
        c.reduce ? static_cast<void>(Open<UIReduceTimes>(WorldOf(1)))
                 : static_cast<void>(Open<UICrazyForging>(WorldOf(1)));
        ASSERT_EQ(ShownAt(c.root, "E_Ad"), !c.removedBefore);
        if (c.removedBefore) {
            AdComponentSystem::EnableAllAds(ads_.get());
        } else {
            AdComponentSystem::RemoveAllAds(ads_.get());
        }
        // Read after the ad state flips but before the tap, because a claim can move the boost to
        // another stage and the payment must be judged by the stage it was offered in.
        const bool extension = c.reduce ? reduce_->isContinuance : crazy_->isContinuance;
        const bool byAd = c.removedBefore;
        EXPECT_EQ(ShownAt(c.root, "E_Ad"), byAd);
        EXPECT_EQ(ShownAt(c.root, "E_GemButton"), !byAd);
        EXPECT_FALSE(ShownAt(c.root, "E_GemGrayButton"));
        EXPECT_EQ(TextAt(c.root, "Image/E_TimeText"), byAd && !extension ? "2m" : "1m");
        if (byAd) LoadFirstAds();  // the next ad has loaded since the last one played
        const float before = c.reduce ? reduce_->actionRestTime : crazy_->actionRestTime;
        Tap(c.root, byAd ? "E_Ad" : "E_GemButton");
        if (byAd) ThroughAnAd();
        const float after = c.reduce ? reduce_->actionRestTime : crazy_->actionRestTime;
        // The payment is measured as a difference, since a period from an earlier case may still
        // be running. The tolerance of 1000 covers time that passes between the two readings.
        EXPECT_NEAR(after - before, byAd && !extension ? 120000 : 60000, 1000);
        EXPECT_DOUBLE_EQ(wallet_->diamond, byAd ? 10 : 0);
        EXPECT_FALSE(c.reduce ? Visible<UIReduceTimes>() : Visible<UICrazyForging>());
    }
}

TEST_F(ChosenTableWindowsTest, ADiamondClaimPastTheDaysLimitTakesNothingAndOpensNoStore) {
    ads_->isRemoveAll = true;
    struct Case {
        double diamonds;
        int storeOpenings;
        const char* what;
    };
    for (const Case& c : {Case{10, 0, "diamonds enough, the day's claims used"}, Case{9, 1, "diamonds short as well"}}) {
        SCOPED_TRACE(c.what);
        wallet_->diamond = c.diamonds;
        // Set anew in each case, so both begin with the day's claims used up. The two cases then
        // differ only in the wallet: 10 diamonds cover the price and open no store, 9 fall short
        // and open it once.
        reduce_->dailyTimes = ChooseItemReduceTimesComponent::DailyMaxTimes;
        const float restBefore = reduce_->actionRestTime;
        const int openingsBefore = StoreOpenings();
        Open<UIReduceTimes>(WorldOf(1));
        // The diamond button as drawn when the window opened; the wallet may have dropped since.
        UIReduceTimesSystem::OnGem(UIComponentSystem::GetWindow<UIReduceTimes>(UI()));
        // Gives the claim and a possible store event time to run before their effects are counted.
        Step(2);
        EXPECT_DOUBLE_EQ(wallet_->diamond, c.diamonds) << "nothing taken";
        EXPECT_FLOAT_EQ(reduce_->actionRestTime, restBefore);
        EXPECT_EQ(StoreOpenings() - openingsBefore, c.storeOpenings);
        // The window may or may not still be open here. Closing it only if visible lets the next
        // case start with a fresh showing.
        if (Visible<UIReduceTimes>()) UIReduceTimesSystem::OnClose(UIComponentSystem::GetWindow<UIReduceTimes>(UI()));
    }
}

TEST_F(ChosenTableWindowsTest, TheExtensionOfferKeepsTheTablesAndItsDeclineStartsANewCycle) {
    // Chooses the tables ahead of the window, so that opening it in the extension stage has an
    // earlier choice to keep.
    ChooseItemDoubleIncomeComponentSystem::ChooseItems(crazy_.get());
    // A copy, so later comparisons hold against the original choice even if the component's own
    // list is changed or emptied.
    const std::vector<EntityInfo> chosen = crazy_->selectedItemInfos;
    crazy_->isContinuance = true;
    Open<UICrazyForging>(WorldOf(1));
    EXPECT_TRUE(ShownAt(kCrazyRoot, "E_DescContinuance"));
    EXPECT_FALSE(ShownAt(kCrazyRoot, "E_Desc"));
    EXPECT_EQ(TextAt(kCrazyRoot, "E_DescContinuance"), "Keep it up for 1 minutes")
        << "the extension's duration in words";
    EXPECT_EQ(TextAt(kCrazyRoot, "Image/E_TimeText"), "1m");
    EXPECT_EQ(crazy_->selectedItemInfos, chosen);
    Tap(kCrazyRoot, "E_Ad");
    ThroughAnAd();
    EXPECT_FLOAT_EQ(crazy_->actionRestTime, 60000) << "the extension's seconds";
    EXPECT_TRUE(crazy_->isContinuance);

    // A decline while the period runs leaves it running; in the extension stage it starts a new cycle.
    Open<UICrazyForging>(WorldOf(1));
    // Brackets the delay of the decline button: still not tappable after 100 steps, tappable after
    // 30 more.
    Step(100);
    EXPECT_FALSE(Tappable(kCrazyRoot, "E_NoThanks"));
    Step(30);
    ASSERT_TRUE(Tappable(kCrazyRoot, "E_NoThanks"));
    Tap(kCrazyRoot, "E_NoThanks");
    // The decline is counted even though the running period, the stage's tables and their choice
    // stay as they were.
    EXPECT_EQ(counter_->currentCount, 1);
    EXPECT_FALSE(Visible<UICrazyForging>());
    EXPECT_TRUE(ChooseItemDoubleIncomeComponentSystem::HasActionRestTime(crazy_.get()));
    EXPECT_EQ(crazy_->selectedItemInfos, chosen);

    // Ends the period by hand while isContinuance stays true. That is the state in which a decline
    // resets the cycle: the stage is cleared and the chosen tables are dropped.
    crazy_->actionRestTime = 0;
    ChooseItemDoubleIncomeComponentSystem::StopActionTimer(crazy_.get());
    Open<UICrazyForging>(WorldOf(1));
    // The same 130 steps that were enough above for the decline to become tappable.
    Step(130);
    Tap(kCrazyRoot, "E_NoThanks");
    EXPECT_FALSE(crazy_->isContinuance);
    EXPECT_TRUE(crazy_->selectedItemInfos.empty());
}

// The show sequence loads pictures before it sets the buttons: until then none of an earlier showing may be
// tapped, neither its revealed decline nor its claim buttons.
TEST_F(ChosenTableWindowsTest, ANewShowingOffersNothingOfTheLastOneWhileItsPicturesLoad) {
    struct Case {
        const char* root;
        bool reduce;
        bool adsRemoved;
    };
    for (const Case& c : {Case{kCrazyRoot, false, false}, Case{kReduceRoot, true, false},
                          Case{kCrazyRoot, false, true}, Case{kReduceRoot, true, true}}) {
        SCOPED_TRACE(std::string(c.root) + (c.adsRemoved ? " ads bought off" : " with ads"));
        ads_->isRemoveAll = c.adsRemoved;
        wallet_->diamond = 10;
        // Awaits ShowWindow directly and takes no step afterwards, so the checks catch the window
        // while its pictures are still loading.
        auto show = [&] {
            if (c.reduce) {
                Await(UIComponentSystem::ShowWindow<UIReduceTimes>(UI(), WorldOf(1)));
            } else {
                Await(UIComponentSystem::ShowWindow<UICrazyForging>(UI(), WorldOf(1)));
            }
        };
        show();
        // Longer than the decline's delay, so the first showing really leaves a revealed button
        // behind for the second one to hide.
        Step(140);
        if (!c.adsRemoved) {
            ASSERT_TRUE(Tappable(c.root, "E_NoThanks"));
        }
        if (c.reduce) {
            UIReduceTimesSystem::OnClose(UIComponentSystem::GetWindow<UIReduceTimes>(UI()));
        } else {
            UICrazyForgingSystem::OnClose(UIComponentSystem::GetWindow<UICrazyForging>(UI()));
        }

        show();
        for (const char* button : {"E_NoThanks", "E_Ad", "E_GemButton", "E_GemGrayButton"})
            EXPECT_FALSE(Tappable(c.root, button)) << button;
        // Taps only if the button is wrongly live. The checks below then show what such a tap
        // would do: count a decline or close the window.
        if (Tappable(c.root, "E_NoThanks")) Tap(c.root, "E_NoThanks");
        EXPECT_EQ(counter_->currentCount, 0) << "no decline counted";
        EXPECT_TRUE(c.reduce ? Visible<UIReduceTimes>() : Visible<UICrazyForging>());
        Step(3);
        EXPECT_EQ(ShownAt(c.root, "E_Ad"), !c.adsRemoved) << "the buttons come with the pictures";
        EXPECT_EQ(ShownAt(c.root, "E_GemButton"), c.adsRemoved);
        if (c.reduce) {
            UIReduceTimesSystem::OnClose(UIComponentSystem::GetWindow<UIReduceTimes>(UI()));
        } else {
            UICrazyForgingSystem::OnClose(UIComponentSystem::GetWindow<UICrazyForging>(UI()));
        }
    }
}

TEST_F(ChosenTableWindowsTest, AnOfferWhoseBoostGoesWhileItsPicturesLoadCloses) {
    for (bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce times" : "crazy forging");
        WorldSystem::UnlockFirst(WorldOf(1));  // a table to choose, so that its picture loads
        if (reduce) {
            Await(UIComponentSystem::ShowWindow<UIReduceTimes>(UI(), WorldOf(1)));
        } else {
            Await(UIComponentSystem::ShowWindow<UICrazyForging>(UI(), WorldOf(1)));
        }
        // The world is reset meanwhile: its boosts are made anew.
        WorldSystem::RemoveComponents(WorldOf(1));
        // The world has boosts again, but they are not the ones the window began loading with, so
        // a window that merely looked for some boost on the world would stay open.
        WorldSystem::AddComponents(WorldOf(1));
        Step(3);
        EXPECT_FALSE(reduce ? Visible<UIReduceTimes>() : Visible<UICrazyForging>());
        // The camera is held while an offer is open, so it must be freed on this early close too,
        // not only on a claim or a decline.
        EXPECT_TRUE(CameraCanMove());
    }
}

TEST_F(ChosenTableWindowsTest, NothingShownInEitherOfferLiesOverAnother) {
    // The elements read together, from the title down to the decline button (the turning glow behind the
    // big picture is backdrop); whichever of a pair the show sequence leaves hidden is skipped.
    const std::vector<std::string> parts{
        "TitleBg",          "E_Desc",           "E_DescContinuance", "Image/E_TimeText",
        "Image/E_ImageBg1", "Image/E_ImageBg2", "Image/E_ImageBg3",  "E_Ad",
        "E_GemButton",      "E_GemGrayButton",  "E_NoThanks"};
    // Reduces an element to left, bottom, right and top, taken from two opposite corners. The node
    // is dereferenced unchecked, so callers test ShownAt first.
    auto box = [&](const char* root, const std::string& path) {
        const auto c = eng::GetWorldCorners(*At(root, path));
        return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    auto check = [&](const char* root) {
        for (size_t i = 0; i < parts.size(); ++i) {
            if (!ShownAt(root, parts[i])) continue;
            // Starting at i + 1 compares each pair once and never an element with itself.
            for (size_t j = i + 1; j < parts.size(); ++j) {
                if (!ShownAt(root, parts[j])) continue;
                const auto a = box(root, parts[i]), b = box(root, parts[j]);
                // Two boxes are apart when one ends before the other begins on either axis.
                // Touching edges pass: a top at 100 against a bottom at 100 is no overlap.
                const bool apart = a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];
                EXPECT_TRUE(apart) << root << ": " << parts[i] << " and " << parts[j] << " overlap";
            }
        }
    };
    // Both stages are needed because E_Desc and E_DescContinuance are shown in turn, and one pass
    // would leave the other text unchecked.
    for (bool extension : {false, true}) {
        SCOPED_TRACE(extension ? "extension offer" : "first claim");
        crazy_->isContinuance = extension;
        reduce_->isContinuance = extension;
        Open<UICrazyForging>(WorldOf(1));
        check(kCrazyRoot);
        // Opened while crazy forging is still up. That does not disturb the check, which compares
        // elements under one root only.
        Open<UIReduceTimes>(WorldOf(1));
        check(kReduceRoot);
        UIComponentSystem::HideWindow<UICrazyForging>(UI());
        UIComponentSystem::HideWindow<UIReduceTimes>(UI());
    }
}

TEST_F(ChosenTableWindowsTest, TheOfferPacingOpensAChosenTableOfferWithItsWorldOnlyOnceItsGateIsOpen) {
    // Publishes the request on the client scene and waits for its handlers. The request is a named
    // local, so it outlives the awaited publish, and the steps after it let the window finish
    // showing.
    auto ask = [&](BoostOfferWindow window) {
        OpenBoostOfferEvent request{window, Ref<Entity>(WorldOf(1))};
        CoTask<> asked = EventSystem::Instance()->PublishAsync(client_.get(), request);
        Await(std::move(asked));
        Step(3);
    };
    // With the gate closed the request must have no effect at all: no window, and no tables chosen
    // behind the scenes either.
    crazy_->GetComponent<FeatureComponent>()->unlock = false;
    ask(BoostOfferWindow::CrazyForging);
    EXPECT_FALSE(Visible<UICrazyForging>());
    EXPECT_FALSE(crazy_->hasChoseItems);

    crazy_->GetComponent<FeatureComponent>()->unlock = true;
    ask(BoostOfferWindow::CrazyForging);
    ASSERT_TRUE(Visible<UICrazyForging>());
    EXPECT_EQ(UIComponentSystem::GetWindow<UICrazyForging>(UI())->world.get(), WorldOf(1));
    EXPECT_EQ(crazy_->selectedItemInfos.size(), 2u);
    ask(BoostOfferWindow::ReduceTimes);
    EXPECT_TRUE(Visible<UIReduceTimes>());
    // Both boosts choose from the same two bought tables, so a table taken by crazy forging
    // remains open to reduce times.
    EXPECT_EQ(reduce_->selectedItemInfos.size(), 2u);
}

}  // namespace
}  // namespace forge
