// The village in a whole game on the fixed clock: the main screen's village button takes the player (the
// camera, the windows and the sounds) to the village, the weapon shop is bought for diamonds, carts bring
// weapons to its rack and customers buy them in the order they were laid down, the till goes into the
// wallet, and the back button restores the world. The loops' timing and bookkeeping are checked on the
// same clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "game/model/FeatureComponent.h"
#include "game/model/GameTables.h"
#include "game/model/VillageSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/ui/UIMain.h"
#include "game/views/WorldViews.h"
#include "platform/engine/camera/Camera.h"
#include "platform/services/Services.h"
#include "platform/services/ads/AdService.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Scene.h"
#include "shops/village/VillageViews.h"
#include "shops/village/WeaponShopViews.h"
#include "store/AdWindows.h"
#include "tests/common/TempFolder.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

// Each test gets its own session with seed 5, played at 50 frames to the second. The raw pointers
// below lead into that session's objects, so they are filled in SetUp and hold only until TearDown
// resets `session_`.
class VillageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file store is set before the session opens, so start-up already works on this test's
        // own temporary folder.
        eng::SetFiles(std::make_shared<eng::FileStore>(folder_.Path()));
        app::Options options;
        options.headless = true;
        options.seed = 5;
        options.autoplay = Autoplay();
        std::string problem;
        session_ = app::HeadlessSession::Open(options, problem);
        ASSERT_NE(session_, nullptr) << problem;
        ASSERT_TRUE(session_->StartUp(50 * 60, problem)) << problem;
        game_ = ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent::Instance, 1);
        ASSERT_NE(game_, nullptr);
        // The first table's unlock window covers the main screen at the start of a new game.
        if (auto* window = UIComponentSystem::GetWindow<UIForgeTableUnlock>(Ui());
            window && UIComponentSystem::IsWindowInVisible<UIForgeTableUnlock>(Ui()))
            Driver().Click(window->View()->E_YesButtonButton()->GetNode());
        village_ = VillageComponentSystem::Of(game_);
        ASSERT_NE(village_, nullptr);
        shop_ = village_->GetComponent<WeaponShopComponent>();
        ASSERT_NE(shop_, nullptr);
        process_ = shop_->GetComponent<WeaponShopComponentView>()->GetComponent<WeaponShopComponentProcessView>();
        ASSERT_NE(process_, nullptr);
    }
    // SetUp reads this while filling the options. gtest calls SetUp on the finished object, so a
    // derived fixture's override takes effect; a call from the constructor would always see false.
    virtual bool Autoplay() const { return false; }
    void TearDown() override {
        // The session goes first, so that whatever it does while closing still finds the file
        // store in place.
        session_.reset();
        eng::SetFiles(nullptr);
    }

    // The village's gate and the shop's open, as the tables' levels would open them.
    void OpenGates() {
        // Sets the flags directly, then refreshes both views, so the button and the panel show the
        // change at once, with no frame run in between. Either view may be absent, and is then
        // passed over.
        village_->GetComponent<FeatureComponent>()->unlock = true;
        shop_->GetComponent<FeatureComponent>()->unlock = true;
        if (UIMain* main = UIMainSystem::Of(game_)) UIMainSystem::RefreshVillage(main);
        if (auto* view = WeaponShopComponentViewSystem::Of(game_)) WeaponShopComponentViewSystem::Refresh(view);
    }
    void Play(double seconds) {
        // The end is a frame number, not a count of steps: 60 seconds asked for at frame 500 run
        // until frame 3500.
        const int64_t last = Driver().FramesRun() + static_cast<int64_t>(std::lround(seconds * 50));
        while (Driver().FramesRun() < last) session_->Step();
    }
    // Frames until `done` holds, at most `seconds`; true when it came.
    template <class F>
    bool PlayUntil(F done, double seconds) {
        // `done` is asked before each step, so a condition that already holds costs no frame.
        const int64_t last = Driver().FramesRun() + static_cast<int64_t>(std::lround(seconds * 50));
        while (!done() && Driver().FramesRun() < last) session_->Step();
        // Asked once more after the loop, so a condition met in the very last frame still counts.
        // On success `done` therefore runs twice with no step between, and a predicate with side
        // effects must bear that.
        return done();
    }
    eng::HeadlessDriver& Driver() { return session_->Driver(); }
    UIComponent* Ui() { return game_->GetComponent<UIComponent>(); }
    // Looked up anew at each call, and null while there is no main screen.
    UIMainViewComponent* Main() {
        UIMain* main = UIMainSystem::Of(game_);
        return main ? main->View() : nullptr;
    }
    ESWeaponShopViewComponent* Panel() {
        return shop_->GetComponent<WeaponShopComponentView>()->esWeaponShop->View();
    }
    eng::Camera* Camera() { return game_->GetComponent<CameraComponent>()->mainCamera.Get(); }
    AudioPlayerView* WorldSound() {
        World* world = game_->GetComponent<WorldComponent>()->currentWorld.get();
        return world->GetComponent<WorldViewComponent>()->GetComponent<AudioPlayerView>();
    }
    AudioPlayerView* VillageSound() { return village_->GetComponent<VillageComponentView>()->GetComponent<AudioPlayerView>(); }
    // A null widget, view or transform reads as not shown. The check takes in the parents as well:
    // a widget that is switched on inside a hidden panel is not shown.
    template <class W>
    static bool Shown(W* widget) {
        return widget && widget->View() && widget->View()->uiTransform && widget->View()->uiTransform->ActiveInHierarchy();
    }
    static const DocWeaponShopConfig& Row() { return GameTables().TbWeaponShopConfig.Row(); }
    // Customers who have reached the counter, with or without a weapon to buy; those still walking
    // in are not counted yet.
    int64_t Arrived() const { return process_->customersServed + process_->customersWithoutItem; }

    eng::testing::TempFolder folder_;
    std::unique_ptr<app::HeadlessSession> session_;
    Scene* game_ = nullptr;
    VillageComponent* village_ = nullptr;
    WeaponShopComponent* shop_ = nullptr;
    WeaponShopComponentProcessView* process_ = nullptr;
};

// The steps build on each other: the visit needs the open gate, the purchase needs the diamonds
// added after the ad was refused, and the till needs customers served after the purchase.
TEST_F(VillageTest, TheVillageOpensFromTheMainScreenItsShopEarnsAndTheWorldComesBack) {
    ASSERT_FALSE(Main()->E_VillageButtonButton()->GetNode().ActiveInHierarchy()) << "hidden while the gate is closed";
    OpenGates();
    eng::Button* villageButton = Main()->E_VillageButtonButton();
    ASSERT_TRUE(villageButton->GetNode().ActiveInHierarchy());
    // Copied before the click, since the same camera node is moved to the village and must later
    // be back at this x.
    const eng::Vec3 worldCamera = Camera()->GetNode().Position();
    ASSERT_FALSE(WorldSound()->isMute);

    Driver().Click(villageButton->GetNode());
    ASSERT_TRUE(PlayUntil([&] { return UIComponentSystem::IsWindowInVisible<UIVillage>(Ui()); }, 2));
    EXPECT_TRUE(village_->isShow);
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UIMain>(Ui()));
    EXPECT_NEAR(Camera()->GetNode().Position().x, -100.0f, 0.01f) << "the camera is over the village";
    EXPECT_TRUE(WorldSound()->isMute);
    EXPECT_FALSE(VillageSound()->isMute);

    // Too few diamonds: the free offer stands where the price would. With no ad loaded, a tap on it says so
    // and unlocks nothing.
    EXPECT_FALSE(Shown(Panel()->ESGemButton2()));
    EXPECT_TRUE(Shown(Panel()->ESAdButton()));
    eng::SimulatedAdConfig noAds;
    // 2^50 milliseconds is some 35,000 years, so no ad finishes loading within the run. The 64-bit
    // one is needed because a plain int cannot be shifted by 50.
    noAds.loadMs = int64_t{1} << 50;
    // SetAds hands back the network it replaces; it is kept so that the rest of the test runs on
    // the session's own again.
    const auto previousAds = eng::SetAds(std::make_shared<eng::SimulatedAdNetwork>(noAds));
    Driver().Click(Panel()->ESAdButton()->View()->E_BtnButton()->GetNode());
    EXPECT_TRUE(PlayUntil([&] { return UIComponentSystem::IsWindowInVisible<UIAdNotReady>(Ui()); }, 2))
        << "the not-ready note shows";
    EXPECT_FALSE(shop_->isUnlock) << "a tap on the ad that is not there unlocks nothing";
    eng::SetAds(previousAds);
    // Adds exactly the price. The zero checked after the purchase thus shows both that the wallet
    // was empty before and that the whole price was taken.
    PlayerInfoComponentSystem::AddDiamond(PlayerInfoComponentSystem::Get(village_), Row().UnlockCost);
    ASSERT_TRUE(Shown(Panel()->ESGemButton2())) << "the price shows once it is affordable";
    Driver().Click(Panel()->ESGemButton2()->View()->E_BtnButton()->GetNode());
    ASSERT_TRUE(shop_->isUnlock);
    EXPECT_EQ(PlayerInfoComponentSystem::Get(village_)->diamond, 0);
    EXPECT_TRUE(process_->isStart);

    // Carts bring weapons of the worlds, customers buy them.
    ASSERT_TRUE(PlayUntil([&] { return process_->customersServed >= 3; }, 120));
    EXPECT_GT(process_->itemsDelivered, 0);
    // Nothing has been collected yet, so the till holds one IncomeBase for each customer served:
    // three sales make three times IncomeBase. Customers who found no weapon add nothing.
    EXPECT_DOUBLE_EQ(shop_->money, static_cast<double>(process_->customersServed) * Row().IncomeBase);
    for (const RackPointInfo& point : process_->rackItemInfoList) {
        // A free point on the rack has no item.
        if (!point.item) continue;
        const auto& ids = Row().ItemIdList;
        EXPECT_NE(std::find(ids.begin(), ids.end(), point.item->configId), ids.end());
        EXPECT_NE(GameTables().TbForgingItem.GetOrDefault(point.item->configId), nullptr) << "a weapon of the worlds";
    }

    eng::Button* collect = Panel()->E_Collect();
    ASSERT_TRUE(collect->GetNode().ActiveSelf());
    // Wallet and till are both read before the click, because the click empties the till.
    const double money = PlayerInfoComponentSystem::Get(village_)->money;
    const double till = shop_->money;
    Driver().Click(collect->GetNode());
    EXPECT_EQ(shop_->money, 0);
    // The wallet receives the till rounded to a whole number. In the default rounding mode halves
    // go to the even neighbour: 2.5 adds 2 and 3.5 adds 4.
    EXPECT_EQ(PlayerInfoComponentSystem::Get(village_)->money, money + std::nearbyint(till));
    EXPECT_FALSE(collect->GetNode().ActiveSelf());

    Driver().Click(UIVillageSystem::Of(game_)->View()->E_ToMainButton()->GetNode());
    ASSERT_TRUE(PlayUntil([&] { return UIComponentSystem::IsWindowInVisible<UIMain>(Ui()); }, 2));
    EXPECT_FALSE(village_->isShow);
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UIVillage>(Ui()));
    EXPECT_NEAR(Camera()->GetNode().Position().x, worldCamera.x, 0.01f) << "the camera is back on the world";
    EXPECT_FALSE(WorldSound()->isMute);
    EXPECT_TRUE(VillageSound()->isMute);
    // The shop works on while the village is away.
    const int64_t served = process_->customersServed;
    Play(60);
    EXPECT_GT(process_->customersServed, served);
    // Goes through the whole log at the end, so an error logged at any stage above fails the test.
    for (const auto& entry : Driver().Log().entries) EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
}

TEST_F(VillageTest, CustomersComeAfterTheStartDelayThenAtEveryIntervalAndTheFirstFindsNothing) {
    OpenGates();
    WeaponShopComponentSystem::DoUnlock(shop_);
    // The second unlock is deliberate: it must not start a second loop of customers.
    WeaponShopComponentSystem::DoUnlock(shop_);
    const int64_t start = Driver().FramesRun();
    std::vector<int64_t> arrivals;
    int64_t seen = 0;
    const int64_t created = static_cast<int64_t>(process_->customerViewList.size());
    ASSERT_EQ(created, 0);
    int64_t made = 0;
    // The limit of 3000 frames, one minute, ends the loop if customers stop coming.
    while (arrivals.size() < 4 && Driver().FramesRun() < start + 60 * 50) {
        const size_t before = process_->customerViewList.size();
        session_->Step();
        const size_t after = process_->customerViewList.size();
        if (after > before) {
            // Counts customers, while `arrivals` counts frames in which some came. Two loops
            // running in step would give four arrivals but eight customers.
            made += static_cast<int64_t>(after - before);
            arrivals.push_back(Driver().FramesRun() - start);
        }
        if (Arrived() > seen) seen = Arrived();
    }
    ASSERT_EQ(arrivals.size(), 4u);
    EXPECT_EQ(made, 4) << "one customer at a time, even after two unlocks";
    // Table times are in seconds and become frames here: a wait of 2 seconds would be frame 100,
    // and the tolerance of 2 would accept 98 to 102.
    const int64_t first = std::lround(Row().CustomerStartWaitTime * 50);
    const int64_t gap = std::lround(WeaponShopComponentSystem::GetCustomerSpawnInterval(shop_) * 50);
    EXPECT_NEAR(arrivals[0], first, 2);
    for (size_t i = 1; i < arrivals.size(); ++i) EXPECT_NEAR(arrivals[i] - arrivals[i - 1], gap, 2) << i;
    // The first customer reached the counter before any cart: no weapon, no money.
    EXPECT_GE(process_->customersWithoutItem, 1);
}

TEST_F(VillageTest, TheRackSellsInTheOrderItWasFilledAndReusesFreedPointsInTurn) {
    auto item = [&](int id) {
        Ref<ForgingTableItem> made = process_->AddChild<ForgingTableItem>(int32_t{id});
        return made;
    };
    using P = WeaponShopComponentProcessViewSystem;
    // The shop is still locked and no frame is run in this test, so no cart or customer touches
    // the rack between the calls.
    const int32_t n = static_cast<int32_t>(process_->rackItemInfoList.size());
    ASSERT_EQ(n, Row().ShopRackMaxItemCount);
    std::vector<Ref<ForgingTableItem>> laid;
    for (int32_t i = 0; i < n; ++i) {
        laid.push_back(item(1));
        ASSERT_TRUE(P::Place(process_, laid.back().get()));
    }
    EXPECT_FALSE(P::Place(process_, item(1).get())) << "a full rack takes nothing";
    // Points 0 and 1 are freed in that order and wait in the empty list as 0, 1.
    EXPECT_EQ(P::TakeOldest(process_).get(), laid[0].get());
    EXPECT_EQ(P::TakeOldest(process_).get(), laid[1].get());
    Ref<ForgingTableItem> late = item(2);
    ASSERT_TRUE(P::Place(process_, late.get()));
    EXPECT_EQ(process_->rackPointNotEmptyIndexList.back(), 0) << "the point freed first is filled first";
    // `late` now lies on point 0 but is last in the filled list. The sale goes by that list and
    // not by the point's number, so items 2 to n - 1 come out before it.
    for (int32_t i = 2; i < n; ++i) EXPECT_EQ(P::TakeOldest(process_).get(), laid[static_cast<size_t>(i)].get());
    EXPECT_EQ(P::TakeOldest(process_).get(), late.get()) << "laid down last, sold last";
    EXPECT_EQ(P::TakeOldest(process_), nullptr);
    // Taking an item moves its point from the filled list to the empty one, so an empty rack has
    // all n points there.
    EXPECT_EQ(process_->rackPointEmptyIndexList.size(), static_cast<size_t>(n));
}

TEST_F(VillageTest, AFullRackSendsTheCartAwayLoaded) {
    using P = WeaponShopComponentProcessViewSystem;
    const int32_t n = static_cast<int32_t>(process_->rackItemInfoList.size());
    for (int32_t i = 0; i < n; ++i) ASSERT_TRUE(P::Place(process_, process_->AddChild<ForgingTableItem>(int32_t{1}).get()));
    // Only the delivery loop runs: a customer would free a point.
    OpenGates();
    // DoUnlock would bring customers too, so the two flags are set by hand and the delivery loop
    // is started alone.
    shop_->isUnlock = true;
    process_->isStart = true;
    P::StartDeliverLoop(Ref<WeaponShopComponentProcessView>(process_)).StartDetached();
    // Either outcome ends the wait, so a cart that does unload fails on the counts below instead
    // of running out the time.
    ASSERT_TRUE(PlayUntil([&] { return process_->itemsCarriedAway > 0 || process_->itemsDelivered > 0; }, 40));
    EXPECT_EQ(P::FilledCount(process_), n);
    EXPECT_EQ(process_->itemsDelivered, 0);
    // With no free point the whole load goes back, not just a part of it.
    EXPECT_EQ(process_->itemsCarriedAway, Row().DeliveryMaxItemCount);
    ASSERT_TRUE(PlayUntil([&] { return process_->deliverViewList.empty(); }, 20)) << "the cart leaves and is disposed";
}

TEST_F(VillageTest, CartsWithoutWeaponsComeAndGoEmpty) {
    // This run's tables send carts that carry nothing (the loaded row is this session's own).
    const_cast<DocWeaponShopConfig&>(Row()).DeliveryMaxItemCount = 0;
    // The row is changed before the delivery loop starts, so the first cart already goes by it.
    OpenGates();
    shop_->isUnlock = true;
    process_->isStart = true;
    WeaponShopComponentProcessViewSystem::StartDeliverLoop(Ref<WeaponShopComponentProcessView>(process_)).StartDetached();
    // The list is empty before the first cart too, so the wait for it to empty means something
    // only after a cart has been seen.
    ASSERT_TRUE(PlayUntil([&] { return !process_->deliverViewList.empty(); }, 30)) << "a cart comes";
    ASSERT_TRUE(PlayUntil([&] { return process_->deliverViewList.empty(); }, 30)) << "and goes";
    EXPECT_EQ(process_->itemsDelivered, 0);
    EXPECT_EQ(process_->itemsCarriedAway, 0);
    EXPECT_EQ(WeaponShopComponentProcessViewSystem::FilledCount(process_), 0);
}

TEST_F(VillageTest, TheListsStayBoundedOverTenThousandCustomers) {
    OpenGates();
    WeaponShopComponentSystem::DoUnlock(shop_);
    Ref<WeaponShopComponentProcessView> keep = process_;
    size_t longest = 0;
    for (int i = 0; i < 10000; ++i) {
        // One extra customer a frame, besides those the shop's own loop sends: 10000 of them take
        // 200 seconds.
        WeaponShopComponentProcessViewSystem::OneCusomterProcess(keep).StartDetached();
        session_->Step();
        longest = std::max(longest, process_->customerViewList.size());
    }
    // One customer may remain, since the shop's own loop goes on sending them.
    ASSERT_TRUE(PlayUntil([&] { return process_->customerViewList.size() <= 1; }, 60));
    // At least, not exactly: the loop's own customers are counted as well.
    EXPECT_GE(Arrived(), 10000);
    // A walk through the shop takes seconds, so a few hundred are under way at most.
    EXPECT_LT(longest, 1000u);
    EXPECT_LE(process_->deliverViewList.size(), 2u);
    // Each rack point is in one of the two lists, so their sizes add up to the rack's size however
    // many sales were made.
    EXPECT_EQ(static_cast<int64_t>(process_->rackPointNotEmptyIndexList.size() + process_->rackPointEmptyIndexList.size()),
              Row().ShopRackMaxItemCount);
}

// The same fixture with the scripted player on; these tests only set the stage and step the clock,
// and make no village clicks themselves.
class VillageAutoplayTest : public VillageTest {
protected:
    bool Autoplay() const override { return true; }
};

// The scripted player goes when the blue dot calls, buys the shop, comes back for the till now and then,
// and always returns to the forge; the run's report counts it.
TEST_F(VillageAutoplayTest, TheScriptedPlayerBuysTheShopCollectsItsTillAndReturns) {
    OpenGates();
    PlayerInfoComponentSystem::AddDiamond(PlayerInfoComponentSystem::Get(village_), Row().UnlockCost);
    ASSERT_TRUE(PlayUntil([&] { return shop_->isUnlock; }, 30)) << "the blue dot calls and the price is tapped";
    EXPECT_TRUE(village_->isShow);
    ASSERT_TRUE(PlayUntil([&] { return !village_->isShow; }, 30)) << "a short look, then back to the forge";
    // The scripted player's interval between visits is in frames. Two intervals are allowed for
    // the first collection, divided by 50 because PlayUntil takes seconds.
    const double frames = static_cast<double>(app::AutoPlayer::kVillageEveryFrames);
    ASSERT_TRUE(PlayUntil([&] { return session_->Report().weaponShopCollections > 0; }, 2 * frames / 50));
    // The collection is counted while the player is still in the village, so the return is waited
    // for before the report is taken.
    ASSERT_TRUE(PlayUntil([&] { return !village_->isShow; }, 30));
    const app::RunReport report = session_->Report();
    // One visit bought the shop and a later one emptied the till.
    EXPECT_GE(report.villageVisits, 2);
    EXPECT_EQ(report.windowsOpened.at("UIVillage"), report.villageVisits);
    EXPECT_EQ(report.errorsLogged, 0);
    const std::string json = report.ToJson();
    EXPECT_NE(json.find("\"villageVisits\": " + std::to_string(report.villageVisits)), std::string::npos) << json;
    EXPECT_NE(json.find("\"weaponShopCollections\": " + std::to_string(report.weaponShopCollections)), std::string::npos);
}

// Short of diamonds, the scripted player buys the shop for an ad, as its panel offers then.
TEST_F(VillageAutoplayTest, TheScriptedPlayerBuysTheShopForAnAdWhenDiamondsFallShort) {
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(village_);
    // Emptied before the gates open, so the price is out of reach when the player first sees the
    // panel.
    wallet->diamond = 0;
    OpenGates();
    // Diamonds may come in meanwhile (the daily forge's pass pays some), but none go out.
    double before = wallet->diamond;
    bool paid = false;
    ASSERT_TRUE(PlayUntil(
        [&] {
            // Compares with the frame before, not with the start, so income cannot hide a payment:
            // 0, 5, 5 leaves `paid` false, while 5 then 3 sets it, and it stays set.
            paid = paid || wallet->diamond < before;
            before = wallet->diamond;
            return shop_->isUnlock;
        },
        600))
        << "the shop is never bought";
    EXPECT_FALSE(paid) << "for no diamonds";
    EXPECT_LT(wallet->diamond, Row().UnlockCost) << "as the wallet never held its price";
    const app::RunReport report = session_->Report();
    // The tap on the offer and the ad watched to its reward are counted separately; the purchase
    // needs both.
    EXPECT_GE(report.villageBuildingAdTaps, 1) << "by the shop's ad offer";
    EXPECT_GE(report.rewardedAdsWatched, 1);
}

}  // namespace
}  // namespace forge
