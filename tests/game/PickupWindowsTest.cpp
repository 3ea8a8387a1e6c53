// The cask window and the clock window through taps on the headless engine: every exit pays once and takes
// the cask out of the world, a second success of a showing pays nothing, and the clock window offers the
// boost, its extension once the boost ran out, and a decline that starts the next clock cycle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "boosts/OfferWindowParts.h"
#include "boosts/PickupWindows.h"
#include "game/ui/UIMain.h"
#include "game/views/WorldViews.h"
#include "platform/services/Services.h"
#include "runtime/events/EventSystem.h"
#include "store/AdInterstitial.h"
#include "store/model/AdInterstitialComponents.h"
#include "store/model/AdNames.h"
#include "tests/game/OfferWindowFixture.h"

namespace forge {
namespace {

// Both prefixes end in a slash, so a test appends just the element's own path, which may be
// nested: "E_Ad" is the button, "E_Ad/Layout/E_AdImage" the ad mark inside it.
constexpr const char* kCaskRoot = "Global/UIRoot/NormalRoot/UI_CaskMoney/Panel/Bg/";
constexpr const char* kClockRoot = "Global/UIRoot/NormalRoot/UI_ClockInEnvironment/Panel/Bg/";

// Lives outside the fixture because the event handler below is no member of it. It therefore
// outlasts a single test, and SetUp and each cask case put it back to 0 before counting.
int pickupWindowsSlimes = 0;
FORGE_EVENT(GoldenSlimeFoundEventPickupWindowsTest, SceneType::Client, GoldenSlimeFoundEvent) {
    ++pickupWindowsSlimes;
    co_return;
}

// The looped cases of a test share one game, wallet, decline counter and ad log. Each case must
// therefore reset what it relies on, or take a reading first and compare the difference.
class PickupWindowsTest : public test::OfferWindowTest {
protected:
    // Replaces the universal config and the text table with values that tell the payouts apart: 3
    // or 10 times the income, 5 or 15 diamonds, 60, 90 or 120 seconds of boost. A payout taken
    // from the wrong field then shows up as a wrong number.
    void EditTables(testing::TableFiles& files) override {
        UniversalConfig u = test::GameUniversalConfig();
        u.CaskMoneyInEnvironmentSpawnDuration = 10;
        u.CaskMoneyInEnvironmentMaxCount = 2;
        // Equal bounds leave the random draw one result, so the base money reward is exactly 3
        // times the income and can be compared without a range.
        u.CaskMoneyInEnvironmentRewardMulRange = {3.0f, 3.0f};
        u.CaskMoneyInEnvironmentAdRewardMulValue = 10;
        u.CaskDiamondInEnvironmentRewardValue = 5;
        // Multiplies the base reward above instead of replacing it: 5 x 3 gives the 15 diamonds
        // expected after an ad.
        u.CaskDiamondInEnvironmentAdRewardMulValue = 3;
        u.ClockInEnvironmentSpawnDuration = 30;
        u.ClockInEnvironmentMaxCount = 1;
        u.ClockInEnvironmentMulValue = 0.5f;
        // The three clock lengths are in seconds, while actionRestTime counts milliseconds: 60
        // here is expected there as 60000.
        u.ClockInEnvironmentRewardValue = 60;
        u.ClockInEnvironmentAdRewardValue = 90;
        u.ClockInEnvironmentContinuanceAdRewardValue = 120;
        files[std::string(TbUniversalConfig::kFileKey)] = testing::SingleRowFile(u);
        // The extension's text is put together from two rows: the length, such as "{0} minutes"
        // filled with 2, goes into the {0} of "Extend the effect by {0}".
        files[std::string(TbL10N::kFileKey)] = testing::KeyedFile(std::vector<DocL10N>{
            Row(kClockClaimTitleKey, "Golden Hourglass"),
            Row(kClockContinuanceTitleKey, "Legendary Hourglass"),
            Row(kClockContinuanceDescKey, "Extend the effect by {0}", "效果延长{0}"),
            Row(kLengthDaysKey, "{0} days", "{0}天"), Row(kLengthHoursKey, "{0} hours", "{0}小时"),
            Row(kLengthMinutesKey, "{0} minutes", "{0}分钟"),
            Row(kLengthSecondsKey, "{0} seconds", "{0}秒")});
    }
    // The base set-up comes first because WorldOf(1) needs a running game. Unlocking the first
    // line gives the world an income, without which every money reward would be 0 and the payout
    // checks would prove nothing.
    void SetUp() override {
        OfferWindowTest::SetUp();
        WorldSystem::UnlockFirst(WorldOf(1));
        pickupWindowsSlimes = 0;
        LoadFirstAds();
    }

    CaskCurrencyInEnvironmentInfo* Kind(CaskCurrencyType kind) {
        return CaskCurrencyInEnvironmentComponentSystem::GetInfo(WorldOf(1)->GetComponent<CaskCurrencyInEnvironmentComponent>(), kind);
    }
    ClockInEnvironmentComponent* Clocks() { return WorldOf(1)->GetComponent<ClockInEnvironmentComponent>(); }
    // A cask of the kind floating on `point`, with the view a tap would give its window.
    CaskCurrencyInEnvironmentViewComponent* FloatingCask(CaskCurrencyType kind, int32_t point) {
        // Calls the end of the spawn wait directly, so no time has to pass, and takes the newest
        // cask from the back of the list. Callers fill the free point list first: removing a point
        // that is not in it does nothing, and the later check that the claim returns the point
        // would not hold.
        CaskCurrencyInEnvironmentInfo* info = Kind(kind);
        CaskCurrencyInEnvironmentInfoSystem::SpawnFinish(info);
        Ref<CaskCurrencyInEnvironment> cask = info->caskCurrencyInEnvironments.back();
        cask->pointIndex = point;
        CaskCurrencyInEnvironmentInfoSystem::RemoveCacheIndex(info, point);
        return cask->AddComponent<CaskCurrencyInEnvironmentViewComponent>();
    }
    // Income per second of world 1, worked out afresh on each call. The tests use it as the unit
    // of the money rewards, so when it is read matters once a table's level changes.
    double Income() {
        return NumericalCalculationComponentSystem::GetTotalIncomeInSecondPerWorld(NumericalCalculationComponent::Instance(), WorldOf(1));
    }
    // Runs past the decline's reveal, then through a rewarded ad.
    void PastTheReveal() { Step(130); }
    // Counts the log entries that equal "reward " plus the placement exactly. The log grows
    // through the whole test, so a check inside a loop has to subtract an earlier count.
    int64_t RewardCalls(const std::string& placement) {
        return std::count(network_->Calls().begin(), network_->Calls().end(), "reward " + placement);
    }

};

TEST_F(PickupWindowsTest, EveryExitOfTheCaskWindowPaysOnceAndTakesTheCaskOutOfTheWorld) {
    const double income = Income();
    ASSERT_GT(income, 0);
    struct Case {
        const char* name;
        CaskCurrencyType kind;
        bool first, adsOff;
        const char* offer;  // the one claim button shown
        const char* button;
        double money, diamond;
        bool declined;
    };
    // Taking the free first cask and declining both pay the base reward; the ad button and the
    // remove-ad button pay the bigger one. The remove-ad row gets its 10 times without an ad,
    // which the ad counts after the loop confirm.
    const std::vector<Case> cases = {
        {"first money cask, free", CaskCurrencyType::Money, true, false, "E_FirstTime", "E_FirstTime", income * 3, 0, false},
        {"money cask by ad", CaskCurrencyType::Money, false, false, "E_Ad", "E_Ad", income * 10, 0, false},
        {"money cask declined", CaskCurrencyType::Money, false, false, "E_Ad", "E_NoThanks", income * 3, 0, true},
        {"money cask, ads bought off", CaskCurrencyType::Money, false, true, "E_RemoveAd", "E_RemoveAd", income * 10, 0, false},
        {"first diamond cask, free", CaskCurrencyType::Diamond, true, false, "E_FirstTime", "E_FirstTime", 0, 5, false},
        {"diamond cask by ad", CaskCurrencyType::Diamond, false, false, "E_Ad", "E_Ad", 0, 15, false},
        {"diamond cask declined", CaskCurrencyType::Diamond, false, false, "E_Ad", "E_NoThanks", 0, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaskCurrencyInEnvironmentInfo* info = Kind(c.kind);
        info->isFirstTime = c.first;
        ads_->isRemoveAll = c.adsOff;
        // Refilled before the cask is placed, since the previous case left the points in another
        // order and the check after the claim compares the order too.
        info->cacheSpawnPointIndexList = {0, 1, 2, 3};
        CaskCurrencyInEnvironmentViewComponent* view = FloatingCask(c.kind, 2);
        // Held in a Ref because the claim disposes the cask, and the test still asks it for
        // IsDisposed afterwards.
        Ref<CaskCurrencyInEnvironment> cask = view->GetParent<CaskCurrencyInEnvironment>();
        wallet_->money = 0;
        wallet_->diamond = 0;
        // The counter runs on from case to case, so only its rise during this case is checked.
        const int declines = counter_->currentCount;
        pickupWindowsSlimes = 0;

        UICaskMoney* window = Open<UICaskMoney>(view);
        ASSERT_TRUE(Visible<UICaskMoney>());
        EXPECT_FALSE(CameraCanMove());
        // Only this showing's offer shows; the decline waits (and never comes on a free cask or without ads).
        for (const char* button : {"E_FirstTime", "E_Ad", "E_RemoveAd"})
            EXPECT_EQ(ShownAt(kCaskRoot, button), std::string(button) == c.offer) << button;
        EXPECT_FALSE(Tappable(kCaskRoot, "E_NoThanks"));
        PastTheReveal();
        EXPECT_EQ(Tappable(kCaskRoot, "E_NoThanks"), !c.first && !c.adsOff);
        EXPECT_FALSE(cask->IsDisposed()) << "the cask floats while its window is open";

        Tap(kCaskRoot, c.button);
        if (std::string(c.button) == "E_Ad") ThroughAnAd();
        // The wallet is credited in whole money, so the expected value is rounded the same way: a
        // reward of 7.5 would be expected as 8.
        EXPECT_DOUBLE_EQ(wallet_->money, std::nearbyint(c.money));
        EXPECT_DOUBLE_EQ(wallet_->diamond, c.diamond);
        EXPECT_EQ(pickupWindowsSlimes, 1);
        EXPECT_EQ(counter_->currentCount - declines, c.declined ? 1 : 0);
        EXPECT_FALSE(Visible<UICaskMoney>());
        EXPECT_TRUE(CameraCanMove());
        EXPECT_TRUE(cask->IsDisposed());
        // Traced for point 2: the list starts as 0, 1, 2, 3, floating the cask leaves 0, 1, 3, and
        // the claim appends 2 at the end.
        EXPECT_EQ(info->cacheSpawnPointIndexList, (std::vector<int32_t>{0, 1, 3, 2})) << "the point is free again, once";
        // Only the two first-cask rows start with this flag set, so they are the ones that show a
        // claim clearing it; in the other rows it has to stay false.
        EXPECT_FALSE(info->isFirstTime) << "any claim leaves a kind's first cask behind";

        // A second success of the same showing (a late answer, another button) pays and frees nothing.
        UICaskMoneySystem::OnGetRemoveAdReward(window);
        // The window is hidden by now and its buttons can't be tapped, so the handlers are called
        // directly on the showing that has already paid.
        UICaskMoneySystem::OnFirsetGet(window);
        UICaskMoneySystem::OnNoThanks(window);
        EXPECT_FALSE(UICaskMoneySystem::OnGetReward(window));
        EXPECT_DOUBLE_EQ(wallet_->money, std::nearbyint(c.money));
        EXPECT_DOUBLE_EQ(wallet_->diamond, c.diamond);
        // A fifth entry would mean that point 2 was freed twice, and two later casks could then be
        // given the same point.
        EXPECT_EQ(info->cacheSpawnPointIndexList.size(), 4u);
        EXPECT_EQ(pickupWindowsSlimes, 1);
    }
    // Of the four money rows only one goes through an ad, and of the three diamond rows likewise
    // one. Free claims, declines and the remove-ad button must add no call.
    EXPECT_EQ(RewardCalls(AdType::Bucket_gold_reward), 1);
    EXPECT_EQ(RewardCalls(AdType::Bucket_diamond_reward), 1);
}

TEST_F(PickupWindowsTest, AnAdSuccessPaysOnlyTheShowingThatAskedAndACaskGoneMeanwhilePaysNothing) {
    Kind(CaskCurrencyType::Money)->isFirstTime = false;
    Kind(CaskCurrencyType::Money)->cacheSpawnPointIndexList = {0, 1, 2, 3};
    // Both casks float at once, on points 0 and 1, so the window can be moved from one to the
    // other without a new spawn.
    CaskCurrencyInEnvironmentViewComponent* first = FloatingCask(CaskCurrencyType::Money, 0);
    CaskCurrencyInEnvironmentViewComponent* second = FloatingCask(CaskCurrencyType::Money, 1);
    Ref<CaskCurrencyInEnvironment> secondCask = second->GetParent<CaskCurrencyInEnvironment>();
    wallet_->money = 0;

    // The ad asked for the first cask is closed early: nothing is paid and the window stays.
    Open<UICaskMoney>(first);
    // Scripts a single outcome, for the first ad only. The second ad runs unscripted, as in the
    // other tests, where it ends in success.
    network_->ScriptRewarded({{eng::AdOutcome::CloseEarly, 1000}});
    Tap(kCaskRoot, "E_Ad");
    ThroughAnAd();
    EXPECT_EQ(wallet_->money, 0);
    EXPECT_TRUE(Visible<UICaskMoney>());
    // Declined instead: the base reward, then the window shows the second cask; its ad pays once.
    PastTheReveal();
    Tap(kCaskRoot, "E_NoThanks");
    // Taken as the reference for the rest of the test: whatever happens to the second cask, the
    // wallet must stay at this amount.
    const double base = wallet_->money;
    EXPECT_GT(base, 0);
    Open<UICaskMoney>(second);
    Tap(kCaskRoot, "E_Ad");
    // The cask leaves the world while its ad plays (a world reset): the success finds nothing to pay.
    CaskCurrencyInEnvironmentInfoSystem::RemoveOne(Kind(CaskCurrencyType::Money), secondCask.get());
    // The order of tap, removal and ad end is the point here. The cask must still exist when the
    // ad is asked for and be gone when the success arrives.
    ThroughAnAd();
    EXPECT_EQ(wallet_->money, base);
    EXPECT_TRUE(Visible<UICaskMoney>()) << "the window stays, as for an ad that reported no success";
    PastTheReveal();
    Tap(kCaskRoot, "E_NoThanks");
    EXPECT_FALSE(Visible<UICaskMoney>()) << "its decline still closes it";
    EXPECT_EQ(wallet_->money, base);
}

// The world's income moves on while the window is open and its ad plays: the ad button pays what it showed.
TEST_F(PickupWindowsTest, TheBiggerRewardPaysWhatItsButtonShowed) {
    Kind(CaskCurrencyType::Money)->isFirstTime = false;
    Kind(CaskCurrencyType::Money)->cacheSpawnPointIndexList = {0, 1, 2, 3};
    CaskCurrencyInEnvironmentViewComponent* view = FloatingCask(CaskCurrencyType::Money, 0);
    wallet_->money = 0;
    // Read before the window opens, so it is the amount the button offers: the income of that
    // moment times the ad multiplier of 10.
    const double shown = Income() * 10;
    ASSERT_GT(shown, 0);
    Open<UICaskMoney>(view);
    PastTheReveal();
    Tap(kCaskRoot, "E_Ad");
    auto* lines = WorldOf(1)->GetComponent<ProductionLineComponent>();
    // Any unlocked table of the world will do, as each adds to the income; the first one of the
    // first unlocked line is taken.
    ForgingTable* table = lines->childWithConfigIdDictIsUnlock.begin()->second->GetComponent<ForgingTableComponent>()
                              ->childWithConfigIdDictIsUnlock.begin()->second;
    table->level += 5;
    // Makes sure the level change really raised the income. Otherwise a reward worked out again
    // after the ad would equal the shown one, and the test could not tell them apart.
    ASSERT_GT(Income() * 10, shown);
    ThroughAnAd();
    EXPECT_DOUBLE_EQ(wallet_->money, std::nearbyint(shown));
    EXPECT_FALSE(Visible<UICaskMoney>());
}

// Ads bought off, or a timed removal running out, while a later cask or clock is offered: the offer follows
// at once, and a tap pays as the shown button says (the remove-ad button never pays the bigger reward without
// the ad that is due again), with the decline there exactly while ads are on.
TEST_F(PickupWindowsTest, AnOpenOfferFollowsTheAdState) {
    const double income = Income();
    struct Case {
        const char* what;
        bool adsOffBefore;
        const char* shownAfter;
        const char* hiddenAfter;
    };
    for (const Case& c : std::vector<Case>{{"cask, ads back on", true, "E_Ad", "E_RemoveAd"},
                                           {"cask, ads bought off", false, "E_RemoveAd", "E_Ad"}}) {
        SCOPED_TRACE(c.what);
        CaskCurrencyInEnvironmentInfo* info = Kind(CaskCurrencyType::Money);
        info->isFirstTime = false;
        info->cacheSpawnPointIndexList = {0, 1, 2, 3};
        // The state before the showing is written straight to the field. The change under the open
        // window goes through AdComponentSystem instead, since that is the step the window has to
        // follow.
        ads_->isRemoveAll = c.adsOffBefore;
        CaskCurrencyInEnvironmentViewComponent* view = FloatingCask(CaskCurrencyType::Money, 2);
        wallet_->money = 0;
        const int64_t ads = RewardCalls(AdType::Bucket_gold_reward);
        Open<UICaskMoney>(view);
        // The button that must be gone after the switch is the one offered before it, so this
        // proves that the switch changes something.
        ASSERT_TRUE(ShownAt(kCaskRoot, c.hiddenAfter));
        if (c.adsOffBefore) {
            AdComponentSystem::EnableAllAds(ads_.get());
        } else {
            AdComponentSystem::RemoveAllAds(ads_.get());
        }
        EXPECT_TRUE(ShownAt(kCaskRoot, c.shownAfter));
        EXPECT_FALSE(ShownAt(kCaskRoot, c.hiddenAfter));
        EXPECT_EQ(ShownAt(kCaskRoot, "E_Ad/Layout/E_AdImage"), c.adsOffBefore);
        PastTheReveal();
        EXPECT_EQ(Tappable(kCaskRoot, "E_NoThanks"), c.adsOffBefore) << "a decline exactly while ads are on";
        Tap(kCaskRoot, c.shownAfter);
        if (c.adsOffBefore) ThroughAnAd();
        // Both rows end with the same 10 times the income. What separates them is the ad count
        // below: one call with ads on again, none with ads bought off.
        EXPECT_DOUBLE_EQ(wallet_->money, std::nearbyint(income * 10));
        EXPECT_EQ(RewardCalls(AdType::Bucket_gold_reward) - ads, c.adsOffBefore ? 1 : 0);
        EXPECT_FALSE(Visible<UICaskMoney>());
    }

    // A later clock offered with ads bought off has neither the ad mark nor a decline; with ads on again its
    // button asks for an ad, shows the mark, and the window can be declined.
    SCOPED_TRACE("clock, ads back on");
    ads_->isRemoveAll = true;
    Ref<ClockInEnvironmentComponent> clocks = Clocks();
    // With both flags off this is neither the free first claim nor the extension, but the plain
    // later offer, whose button stays E_Ad whether ads are on or off.
    clocks->isFirstTime = false;
    clocks->isContinuance = false;
    Open<UIClockInEnvironment>(clocks.get());
    ASSERT_TRUE(ShownAt(kClockRoot, "E_Ad"));
    EXPECT_FALSE(ShownAt(kClockRoot, "E_Ad/Layout/E_AdImage"));
    EXPECT_FALSE(ShownAt(kClockRoot, "E_NoThanks"));
    AdComponentSystem::EnableAllAds(ads_.get());
    EXPECT_TRUE(ShownAt(kClockRoot, "E_Ad/Layout/E_AdImage"));
    PastTheReveal();
    ASSERT_TRUE(Tappable(kClockRoot, "E_NoThanks"));
    Tap(kClockRoot, "E_NoThanks");
    EXPECT_FALSE(Visible<UIClockInEnvironment>());
    EXPECT_NE(clocks->spawnTimerId, 0) << "the decline starts the next cycle";
}

TEST_F(PickupWindowsTest, TheClockWindowOffersTheBoostItsExtensionAndADeclineThatStartsTheNextCycle) {
    struct Case {
        const char* name;
        bool first, continuance;
        const char* button;
        // What must be left of the boost after the tap: the configured seconds times 1000 for a
        // claim, 0 for a decline.
        float restMs;
        const char* time;
        bool nextCycle;
    };
    const std::vector<Case> cases = {
        {"first clock, free", true, false, "E_FirstTime", 60000, "1m", false},
        {"later clock by ad", false, false, "E_Ad", 90000, "1m", false},
        {"later clock declined", false, false, "E_NoThanks", 0, "1m", true},
        {"extension by ad", false, true, "E_Ad", 120000, "2m", false},
        {"extension declined", false, true, "E_NoThanks", 0, "2m", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ClockInEnvironmentComponent> clocks = Clocks();
        // All rows use the same component, so a count-down or wait left by the row before must
        // stop first. The remaining time is cleared as well because a claim adds to it: after the
        // first row's 60000, the second would end at 150000 instead of 90000.
        ClockInEnvironmentComponentSystem::StopActionTimer(clocks.get());
        ClockInEnvironmentComponentSystem::StopSpawnTimer(clocks.get());
        clocks->actionRestTime = 0;
        clocks->isFirstTime = c.first;
        clocks->isContinuance = c.continuance;
        const int declines = counter_->currentCount;

        Open<UIClockInEnvironment>(clocks.get());
        ASSERT_TRUE(Visible<UIClockInEnvironment>());
        EXPECT_EQ(ShownAt(kClockRoot, "E_FirstTime"), c.first);
        EXPECT_EQ(ShownAt(kClockRoot, "E_Ad"), !c.first);
        EXPECT_EQ(ShownAt(kClockRoot, "E_DescContinuance"), c.continuance);
        EXPECT_EQ(ShownAt(kClockRoot, "E_Desc"), !c.continuance);
        EXPECT_EQ(TextAt(kClockRoot, "Image/E_TimeText"), c.time);
        EXPECT_EQ(TextAt(kClockRoot, "TitleBg/E_Title"), c.continuance ? "Legendary Hourglass" : "Golden Hourglass");
        if (c.continuance) {
            EXPECT_EQ(TextAt(kClockRoot, "E_DescContinuance"), "Extend the effect by 2 minutes");
        }
        PastTheReveal();
        EXPECT_EQ(Tappable(kClockRoot, "E_NoThanks"), !c.first) << "no decline on a free claim";

        Tap(kClockRoot, c.button);
        if (std::string(c.button) == "E_Ad") ThroughAnAd();
        EXPECT_FALSE(Visible<UIClockInEnvironment>());
        EXPECT_TRUE(CameraCanMove());
        // The ad's seconds went on while it played: the count-down stands still during the pause.
        EXPECT_FLOAT_EQ(clocks->actionRestTime, c.restMs);
        EXPECT_FALSE(clocks->isFirstTime);
        // The wait for the next clock starts on a decline only. After a claim the boost is
        // running, and no new clock may be on its way yet.
        EXPECT_EQ(clocks->spawnTimerId != 0, c.nextCycle);
        if (c.nextCycle) {
            EXPECT_FALSE(clocks->isContinuance);
        }
        EXPECT_EQ(counter_->currentCount - declines, c.nextCycle ? 1 : 0);
    }
    // The plain offer and the extension ask for different placements, and each has exactly one row
    // that goes through its ad.
    EXPECT_EQ(RewardCalls(AdType::Clock_time_reward), 1);
    EXPECT_EQ(RewardCalls(AdType::Clock_time_extension_reward), 1);
}

TEST_F(PickupWindowsTest, TheExtensionsLengthIsWordedInThePlayersLanguage) {
    const std::pair<LanguageType, const char*> cases[] = {
        {LanguageType::English, "Extend the effect by 2 minutes"},
        {LanguageType::ChineseSimplified, "效果延长2分钟"},
    };
    for (const auto& [language, desc] : cases) {
        SCOPED_TRACE(desc);
        // Set before the window opens, as the text is checked right after opening, with no refresh
        // in between.
        ConfigComponent::Instance()->CurrentLanguageType = language;
        Ref<ClockInEnvironmentComponent> clocks = Clocks();
        // Both flags are set on each pass because the decline that ends the pass clears
        // isContinuance, and the next showing would then offer a plain clock.
        clocks->isFirstTime = false;
        clocks->isContinuance = true;
        Open<UIClockInEnvironment>(clocks.get());
        EXPECT_EQ(TextAt(kClockRoot, "E_DescContinuance"), desc);
        PastTheReveal();
        Tap(kClockRoot, "E_NoThanks");
        ASSERT_FALSE(Visible<UIClockInEnvironment>());
    }
    ConfigComponent::Instance()->CurrentLanguageType = LanguageType::English;
}

TEST_F(PickupWindowsTest, TheFirstEndOfABoostOffersTheExtensionOverTheMainScreenOnly) {
    // The offer that opens by itself needs more than the clock's data: the world's view, the main
    // screen and, further down, the clock's own view component are put in place before the boost
    // runs out.
    WorldOf(1)->AddComponent<WorldViewComponent>();
    Open<UIMain>();
    ASSERT_TRUE(Visible<UIMain>());
    Ref<ClockInEnvironmentComponent> clocks = Clocks();
    clocks->AddComponent<ClockInEnvironmentComponentViewComponent>();
    clocks->isFirstTime = false;
    // Starts a short boost without a claim. When it runs out, isContinuance is set, and that is
    // what brings up the extension.
    ClockInEnvironmentComponentSystem::AddActionRestTime(clocks.get(), 2);
    Step(110);
    ASSERT_TRUE(clocks->isContinuance);
    ASSERT_TRUE(Visible<UIClockInEnvironment>()) << "the offer opens by itself";
    EXPECT_TRUE(ShownAt(kClockRoot, "E_DescContinuance"));
    PastTheReveal();
    Tap(kClockRoot, "E_NoThanks");
    // The decline clears the stage, so the second boost below can run out and reach it anew.
    EXPECT_FALSE(clocks->isContinuance);

    // Over another window the offer waits; the main screen's next showing asks again.
    ClockInEnvironmentComponentSystem::AddActionRestTime(clocks.get(), 2);
    UIComponentSystem::HideWindow<UIMain>(UI());
    Step(110);
    // The flag carries the waiting offer: it stays set while no window shows, and opening the main
    // screen brings the offer up from it.
    ASSERT_TRUE(clocks->isContinuance);
    EXPECT_FALSE(Visible<UIClockInEnvironment>());
    Open<UIMain>();
    EXPECT_TRUE(Visible<UIClockInEnvironment>());
}

}  // namespace
}  // namespace forge
