// The village's repair shop and tavern in a whole game on the fixed clock: bought by taps along their chain
// (repair shop, two fences, tavern), at work (repairs on the table, customers seated and leaving one per
// stay), collected by taps, and still bought after a restart. The cycles' rules are checked on the same
// clock, with this session's own copy of the tables changed where a case needs it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "game/model/BuildingResearchSystem.h"
#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableComponent.h"
#include "game/model/ForgingTableProducingComponent.h"
#include "game/model/GameTables.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/VillageSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/ui/UIMain.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/services/Services.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Scene.h"
#include "runtime/time/TimeScaleComponent.h"
#include "shops/research/UIBuildingResearch.h"
#include "shops/village/RepairShopViews.h"
#include "shops/village/TavernViews.h"
#include "shops/village/VillageViews.h"
#include "shops/village/WeaponShopViews.h"
#include "store/AdInterstitial.h"
#include "store/model/AdComponent.h"
#include "tests/common/ScreenRect.h"
#include "tests/common/TempFolder.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

class VillageBuildingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SetFiles(std::make_shared<eng::FileStore>(folder_.Path()));
        ASSERT_NO_FATAL_FAILURE(Open());
    }
    void TearDown() override {
        session_.reset();
        eng::SetFiles(nullptr);
    }
    void Open() {
        app::Options options;
        options.headless = true;
        options.seed = 7;
        options.autoplay = autoplay_;
        std::string problem;
        session_ = app::HeadlessSession::Open(options, problem);
        ASSERT_NE(session_, nullptr) << problem;
        ASSERT_TRUE(session_->StartUp(50 * 60, problem)) << problem;
        game_ = ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent::Instance, 1);
        ASSERT_NE(game_, nullptr);
        if (auto* window = UIComponentSystem::GetWindow<UIForgeTableUnlock>(Ui());
            window && UIComponentSystem::IsWindowInVisible<UIForgeTableUnlock>(Ui()))
            Driver().Click(window->View()->E_YesButtonButton()->GetNode());
        village_ = VillageComponentSystem::Of(game_);
        ASSERT_NE(village_, nullptr);
        repair_ = village_->GetComponent<RepairShopComponent>();
        tavern_ = village_->GetComponent<TavernComponent>();
        ASSERT_NE(RepairView(), nullptr);
        ASSERT_NE(TavernView(), nullptr);
    }
    void OpenVillageGate() {
        village_->GetComponent<FeatureComponent>()->unlock = true;
        if (UIMain* main = UIMainSystem::Of(game_)) UIMainSystem::RefreshVillage(main);
    }
    void GoToVillage() {
        Driver().Click(UIMainSystem::Of(game_)->View()->E_VillageButtonButton()->GetNode());
        ASSERT_TRUE(PlayUntil([&] { return UIComponentSystem::IsWindowInVisible<UIVillage>(Ui()); }, 2));
    }
    void Play(double seconds) {
        const int64_t last = Driver().FramesRun() + static_cast<int64_t>(std::lround(seconds * 50));
        while (Driver().FramesRun() < last) session_->Step();
    }
    template <class F>
    bool PlayUntil(F done, double seconds) {
        const int64_t last = Driver().FramesRun() + static_cast<int64_t>(std::lround(seconds * 50));
        while (!done() && Driver().FramesRun() < last) session_->Step();
        return done();
    }
    void Diamonds(double amount) { PlayerInfoComponentSystem::SetDiamond(PlayerInfoComponentSystem::Get(village_), amount); }
    double Diamonds() { return PlayerInfoComponentSystem::Get(village_)->diamond; }
    eng::HeadlessDriver& Driver() { return session_->Driver(); }
    UIComponent* Ui() { return game_->GetComponent<UIComponent>(); }
    RepairShopComponentView* RepairView() { return repair_->GetComponent<RepairShopComponentView>(); }
    TavernComponentView* TavernView() { return tavern_->GetComponent<TavernComponentView>(); }
    ESRepairShopViewComponent* RepairPanel() { return RepairView()->esRepairShop->View(); }
    ESTavernViewComponent* TavernPanel() { return TavernView()->esTavern->View(); }
    RepairShopProcessViewComponent* Repairs() { return RepairView()->GetComponent<RepairShopProcessViewComponent>(); }
    TavernComponentProcessView* Guests() { return TavernView()->GetComponent<TavernComponentProcessView>(); }
    ForgingTableProducingComponent* Table() {
        return RepairShopComponentSystem::RepairTable(repair_)->GetComponent<ForgingTableProducingComponent>();
    }
    template <class W>
    static bool Shown(W* widget) {
        return widget && widget->View() && widget->View()->uiTransform && widget->View()->uiTransform->ActiveInHierarchy();
    }
    template <class W>
    void Tap(W* widget) {
        ASSERT_TRUE(Shown(widget));
        Driver().Click(widget->View()->E_BtnButton()->GetNode());
    }
    static DocTavernConfig& TavernRow() { return const_cast<DocTavernConfig&>(GameTables().TbTavernConfig.Row()); }
    static DocRepairShopConfig& RepairRow() { return const_cast<DocRepairShopConfig&>(GameTables().TbRepairShopConfig.Row()); }
    // The tavern bought without its chain (the cases of its cycle).
    void BuyTavern() {
        repair_->isUnlock = tavern_->isFirstFenceUnlock = tavern_->isSecondFenceUnlock = true;
        TavernComponentSystem::DoUnlock(tavern_);
        ASSERT_TRUE(tavern_->isUnlock);
    }
    double IncomePerSecond() { return NumericalCalculationComponentSystem::GetTotalIncomeInSecond(Numerical()); }

    eng::testing::TempFolder folder_;
    std::unique_ptr<app::HeadlessSession> session_;
    bool autoplay_ = false;
    Scene* game_ = nullptr;
    VillageComponent* village_ = nullptr;
    RepairShopComponent* repair_ = nullptr;
    TavernComponent* tavern_ = nullptr;
};

TEST_F(VillageBuildingsTest, TheChainIsBoughtByTapsBothBuildingsPayAndARestartKeepsThem) {
    OpenVillageGate();
    const double chain = RepairRow().RepairShopUnlockGemCost + TavernRow().FirstFenceUnlockCost +
                         TavernRow().SecondFenceUnlockCost + TavernRow().UnlockCost;
    Diamonds(chain);
    ASSERT_NO_FATAL_FAILURE(GoToVillage());
    EXPECT_FALSE(TavernPanel()->EG_FirstFenceUnlocked()->ActiveInHierarchy()) << "no fence before the repair shop";
    EXPECT_FALSE(TavernView()->firstFence->ActiveSelf());
    ASSERT_NO_FATAL_FAILURE(Tap(RepairPanel()->ESGemButton2()));
    ASSERT_TRUE(repair_->isUnlock);
    EXPECT_TRUE(RepairView()->building->ActiveSelf());
    EXPECT_FALSE(RepairView()->land->ActiveSelf());
    // The first fence comes out of its smoke a second later.
    ASSERT_TRUE(PlayUntil([&] { return TavernView()->firstFence->ActiveSelf(); }, 2));
    ASSERT_NO_FATAL_FAILURE(Tap(TavernPanel()->ESFirstFenceGemButton2()));
    EXPECT_TRUE(tavern_->isFirstFenceUnlock);
    EXPECT_FALSE(TavernView()->firstFence->ActiveSelf());
    ASSERT_TRUE(PlayUntil([&] { return Shown(TavernPanel()->ESSecondFenceGemButton2()); }, 2));
    EXPECT_TRUE(TavernView()->secondFence->ActiveSelf());
    ASSERT_NO_FATAL_FAILURE(Tap(TavernPanel()->ESSecondFenceGemButton2()));
    ASSERT_TRUE(PlayUntil([&] { return Shown(TavernPanel()->ESGemButton2()); }, 2)) << "the tavern's price after the last fence";
    ASSERT_NO_FATAL_FAILURE(Tap(TavernPanel()->ESGemButton2()));
    ASSERT_TRUE(tavern_->isUnlock);
    EXPECT_EQ(Diamonds(), 0) << "the chain cost what its prices said";

    // Both work: repairs pay the shop, a departure pays the tavern from the forge's income per second.
    const double perSecond = IncomePerSecond();
    ASSERT_GT(perSecond, 0);
    ASSERT_TRUE(PlayUntil([&] { return Repairs()->repairsDone >= 2 && Guests()->departures >= 1; }, 90));
    EXPECT_DOUBLE_EQ(repair_->money, static_cast<double>(Repairs()->repairsDone) * RepairRow().RepairIncomeBase);
    EXPECT_NEAR(tavern_->money, static_cast<double>(Guests()->departures) * perSecond * TavernRow().IncomeMul, 1e-6);
    EXPECT_EQ(Table()->CurrentItem, nullptr) << "the table let go of the weapon it repaired";

    const double wallet = PlayerInfoComponentSystem::Get(village_)->money;
    const double tills = std::nearbyint(repair_->money) + std::nearbyint(tavern_->money);
    Driver().Click(RepairPanel()->E_Collect()->GetNode());
    Driver().Click(TavernPanel()->E_Collect()->GetNode());
    EXPECT_EQ(repair_->money, 0);
    EXPECT_EQ(tavern_->money, 0);
    EXPECT_NEAR(PlayerInfoComponentSystem::Get(village_)->money, wallet + tills, 2.0);
    EXPECT_FALSE(RepairPanel()->E_Collect()->GetNode().ActiveSelf());
    for (const auto& entry : Driver().Log().entries) EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;

    // A restart: both still bought and at work, the fences gone, one repair table.
    session_.reset();
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(repair_->isUnlock);
    EXPECT_TRUE(tavern_->isUnlock && tavern_->isFirstFenceUnlock && tavern_->isSecondFenceUnlock);
    EXPECT_EQ(tavern_->customereCount, 0) << "the tavern starts empty";
    int tables = 0;
    for (auto& [id, child] : repair_->Children()) tables += dynamic_cast<ForgingTable*>(child.get()) ? 1 : 0;
    EXPECT_EQ(tables, 1);
    EXPECT_FALSE(TavernView()->firstFence->ActiveSelf());
    EXPECT_FALSE(TavernView()->secondFence->ActiveSelf());
    ASSERT_TRUE(PlayUntil([&] { return Repairs()->repairsDone >= 1 && Guests()->arrivals >= 1; }, 60));
}

// One step of each building's upgrade line bought by taps: the panel's upgrade button opens the building's
// window, the first row's live button buys its step, the row is redrawn in place with the line's next step,
// the backdrop closes the window; a window shows live, grey and maxed rows; a restart keeps every step.
TEST_F(VillageBuildingsTest, OneUpgradeOfEachBuildingIsBoughtByTapsAndARestartKeepsIt) {
    OpenVillageGate();
    BuyTavern();
    auto* shop = village_->GetComponent<WeaponShopComponent>();
    shop->GetComponent<FeatureComponent>()->unlock = true;
    tavern_->GetComponent<FeatureComponent>()->unlock = true;
    WeaponShopComponentSystem::DoUnlock(shop);
    const double seats = TavernComponentSystem::GetMaxCustomer(tavern_);
    Diamonds(60);
    ASSERT_NO_FATAL_FAILURE(GoToVillage());

    const auto buyFirstRow = [&](auto* panel, auto* window, auto rows, const char* nextCost) {
        SCOPED_TRACE(nextCost);
        ASSERT_TRUE(PlayUntil([&] { return Shown(panel->ESUpgradeButton2()); }, 2)) << "an affordable upgrade shows";
        Tap(panel->ESUpgradeButton2());
        using W = std::remove_pointer_t<decltype(window)>;
        ASSERT_TRUE(PlayUntil([&] { return UIComponentSystem::IsWindowInVisible<W>(Ui()); }, 2));
        window = UIComponentSystem::GetWindow<W>(Ui());
        // The window's currency row lies exactly over the village's, not as a second row below it.
        const auto bar = [](ESCurrency* c) { return eng::GetWorldCorners(*c->View()->uiTransform); };
        const auto own = bar(window->View()->ESCurrency());
        const auto village = bar(UIVillageSystem::Of(game_)->View()->ESCurrency());
        for (int corner : {0, 2}) {
            EXPECT_NEAR(own[corner].x, village[corner].x, 0.5f) << "corner " << corner;
            EXPECT_NEAR(own[corner].y, village[corner].y, 0.5f) << "corner " << corner;
        }
        const auto row = [&] { return ScrollViewHelper::ItemAt(rows(window), 0); };
        ASSERT_TRUE(PlayUntil([&] { return row() && row()->E_UpgradeButtonButton()->GetNode().ActiveInHierarchy(); }, 2));
        EXPECT_EQ(row()->E_GemValueText()->text, "20");
        const double before = Diamonds();
        Driver().Click(row()->E_UpgradeButtonButton()->GetNode());
        EXPECT_EQ(Diamonds(), before - 20);
        ASSERT_TRUE(PlayUntil([&] { return row() && row()->E_GemGrayValueText()->text == nextCost; }, 2))
            << "the row shows the line's next step";
        EXPECT_EQ(row()->E_UpgradeButtonButton()->GetNode().ActiveSelf(), Diamonds() >= 40);
        Driver().Tap({static_cast<float>(eng::Screen().width) * 0.05f, static_cast<float>(eng::Screen().height) * 0.04f});
        EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<W>(Ui()));
    };
    auto* shopPanel = WeaponShopComponentViewSystem::Of(game_)->esWeaponShop->View();
    ASSERT_NO_FATAL_FAILURE(buyFirstRow(shopPanel, static_cast<UIWeaponShopResearch*>(nullptr),
                                        [](UIWeaponShopResearch* w) -> auto& { return w->scrollItems; }, "40"));
    ASSERT_NO_FATAL_FAILURE(buyFirstRow(TavernPanel(), static_cast<UITavernResearch*>(nullptr),
                                        [](UITavernResearch* w) -> auto& { return w->scrollItems; }, "40"));
    ASSERT_NO_FATAL_FAILURE(buyFirstRow(RepairPanel(), static_cast<UIRepairShopResearch*>(nullptr),
                                        [](UIRepairShopResearch* w) -> auto& { return w->scrollItemRepairShopResearchInfos; }, "40"));
    EXPECT_EQ(Diamonds(), 0);

    // The three kinds of row in one window: the customers' line complete (its last row shows the maxed
    // mark), 20 diamonds for the deliveries' first step (live) but not the income's next (grey).
    auto* tree = WeaponShopComponentSystem::Research(shop);
    for (int id : {111, 112, 113}) WeaponShopResearchComponentSystem::GetChild(tree, id)->isUpgrade = true;
    WeaponShopResearchComponentSystem::PopulateToUpgradeList(tree);
    Diamonds(20);
    ASSERT_TRUE(PlayUntil([&] { return Shown(shopPanel->ESUpgradeButton2()); }, 2));
    Tap(shopPanel->ESUpgradeButton2());
    ASSERT_TRUE(PlayUntil([&] { return UIComponentSystem::IsWindowInVisible<UIWeaponShopResearch>(Ui()); }, 2));
    auto* shopWindow = UIComponentSystem::GetWindow<UIWeaponShopResearch>(Ui());
    const auto rowAt = [&](int i) { return ScrollViewHelper::ItemAt(shopWindow->scrollItems, i); };
    const auto state = [&](int i) {
        auto* r = rowAt(i);
        if (!r) return std::string("none");
        if (r->E_MaxTextText()->GetNode().ActiveSelf()) return std::string("max");
        if (r->E_UpgradeButtonButton()->GetNode().ActiveSelf()) return "live " + r->E_GemValueText()->text;
        if (r->E_UpgradeGrayButtonImage()->GetNode().ActiveSelf()) return "grey " + r->E_GemGrayValueText()->text;
        return std::string("blank");
    };
    ASSERT_TRUE(PlayUntil([&] { return state(2) != "blank" && state(2) != "none"; }, 2));
    EXPECT_EQ((std::vector<std::string>{state(0), state(1), state(2)}), (std::vector<std::string>{"grey 40", "max", "live 20"}));
    Driver().Tap({static_cast<float>(eng::Screen().width) * 0.05f, static_cast<float>(eng::Screen().height) * 0.04f});
    for (const auto& entry : Driver().Log().entries) EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;

    const auto bought = [&] {
        return std::vector<bool>{
            WeaponShopResearchComponentSystem::GetChild(WeaponShopComponentSystem::Research(village_->GetComponent<WeaponShopComponent>()), 101)->isUpgrade,
            TavernResearchComponentSystem::GetChild(TavernComponentSystem::Research(tavern_), 101)->isUpgrade,
            RepairShopResearchComponentSystem::GetChild(RepairShopComponentSystem::Research(repair_), 101)->isUpgrade};
    };
    EXPECT_EQ(bought(), (std::vector<bool>{true, true, true}));
    session_.reset();
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(bought(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(TavernComponentSystem::GetMaxCustomer(tavern_), seats) << "the tavern's first line is its wines";
    EXPECT_FLOAT_EQ(WeaponShopComponentSystem::GetCustomerSpawnInterval(village_->GetComponent<WeaponShopComponent>()),
              GameTables().TbWeaponShopConfig.CustomerSpawnIntervalBase() * (1.0f - 0.3f));
}

// A purchase that leaves exactly the price of its line's next step: back on the panel the upgrade button is
// the coloured one, though the line's bought step was the only one affordable when the diamonds changed.
TEST_F(VillageBuildingsTest, AfterAPurchaseThePanelOffersTheLinesNextStepAtOnce) {
    OpenVillageGate();
    BuyTavern();
    auto* shop = village_->GetComponent<WeaponShopComponent>();
    shop->GetComponent<FeatureComponent>()->unlock = true;
    WeaponShopComponentSystem::DoUnlock(shop);
    // Only the first line is left to buy in every tree.
    const auto finishOtherLines = [](auto* tree) {
        using Tree = std::remove_pointer_t<decltype(tree)>;
        for (int id : {111, 112, 113, 121, 122, 123})
            BuildingResearchTree<Tree>::GetChild(tree, id)->isUpgrade = true;
        BuildingResearchTree<Tree>::PopulateToUpgradeList(tree);
    };
    finishOtherLines(WeaponShopComponentSystem::Research(shop));
    finishOtherLines(TavernComponentSystem::Research(tavern_));
    finishOtherLines(RepairShopComponentSystem::Research(repair_));
    ASSERT_NO_FATAL_FAILURE(GoToVillage());

    const auto buyFirstStep = [&](const char* name, auto* panel, auto* window, auto rows) {
        using W = std::remove_pointer_t<decltype(window)>;
        SCOPED_TRACE(name);
        Diamonds(60);  // 20 for the first step, 40 left for the second
        ASSERT_TRUE(PlayUntil([&] { return Shown(panel->ESUpgradeButton2()); }, 2));
        Tap(panel->ESUpgradeButton2());
        ASSERT_TRUE(PlayUntil([&] { return UIComponentSystem::IsWindowInVisible<W>(Ui()); }, 2));
        window = UIComponentSystem::GetWindow<W>(Ui());
        const auto row = [&] { return ScrollViewHelper::ItemAt(rows(window), 0); };
        ASSERT_TRUE(PlayUntil(
            [&] { return row() && row()->E_UpgradeButtonButton()->GetNode().ActiveInHierarchy(); }, 2));
        Driver().Click(row()->E_UpgradeButtonButton()->GetNode());
        ASSERT_EQ(Diamonds(), 40);
        Driver().Tap({static_cast<float>(eng::Screen().width) * 0.05f,
                      static_cast<float>(eng::Screen().height) * 0.04f});
        ASSERT_FALSE(UIComponentSystem::IsWindowInVisible<W>(Ui()));
        EXPECT_TRUE(Shown(panel->ESUpgradeButton2())) << "the line's next step costs the 40 diamonds left";
        EXPECT_FALSE(Shown(panel->ESUpgradeGrayButton2()));
    };
    ASSERT_NO_FATAL_FAILURE(buyFirstStep(
        "weapon shop", WeaponShopComponentViewSystem::Of(game_)->esWeaponShop->View(),
        static_cast<UIWeaponShopResearch*>(nullptr),
        [](UIWeaponShopResearch * w) -> auto& { return w->scrollItems; }));
    ASSERT_NO_FATAL_FAILURE(buyFirstStep(
        "tavern", TavernPanel(), static_cast<UITavernResearch*>(nullptr),
        [](UITavernResearch * w) -> auto& { return w->scrollItems; }));
    ASSERT_NO_FATAL_FAILURE(buyFirstStep(
        "repair shop", RepairPanel(), static_cast<UIRepairShopResearch*>(nullptr),
        [](UIRepairShopResearch * w) -> auto& { return w->scrollItemRepairShopResearchInfos; }));
}

// Seats: a whole limit admits that many, a fractional one the next whole number; one customer leaves per
// stay period however many sit, and the seat a departure frees brings the next customer at once.
TEST_F(VillageBuildingsTest, SeatsStaysAndFreedSeats) {
    struct Case {
        float seats;
        int admitted;
        const char* text;
    };
    for (const Case& c : {Case{3, 3, "3 / 3"}, Case{3.5f, 4, "4 / 3.5"}}) {
        SCOPED_TRACE(c.text);
        TavernRow().CustomerStartWaitTime = 0;
        TavernRow().CustomerSpawnIntervalBase = 1.9f;  // one second
        TavernRow().CustomerSpeed = 100;
        TavernRow().CustomerStayTime = 5;
        TavernRow().MaxCustomer = c.seats;
        if (!tavern_->isUnlock) {
            ASSERT_NO_FATAL_FAILURE(BuyTavern());
        } else {
            // The second case: a fresh cycle in an empty tavern.
            TavernView()->RemoveComponent<TavernComponentProcessView>();
            tavern_->customereCount = 0;
            Ref<TavernComponentProcessView> cycle = TavernView()->AddComponent<TavernComponentProcessView>();
            TavernComponentProcessViewSystem::Load(cycle, TavernView()->building.Get());
            TavernComponentProcessViewSystem::Start(cycle);
        }
        ASSERT_TRUE(PlayUntil([&] { return tavern_->customereCount == c.admitted; }, 4.5));
        EXPECT_EQ(TavernView()->CustomereCountText->text, c.text);
        Play(1.1);
        EXPECT_FALSE(Guests()->isStart) << "every seat taken: the arrivals stop after their interval";
        EXPECT_EQ(Guests()->departures, 0);
        ASSERT_TRUE(PlayUntil([&] { return Guests()->departures == 1; }, 5));
        // The freed seat: the next customer sets off in the same frame.
        EXPECT_EQ(Guests()->generateCustomereCount, c.admitted);
        Play(4.8);
        EXPECT_EQ(Guests()->departures, 1) << "one per stay period";
        Play(0.4);
        EXPECT_EQ(Guests()->departures, 2);
    }
}

// A stay of no time sends one customer away on every frame someone sits, and the bar never shows NaN.
TEST_F(VillageBuildingsTest, AStayOfNoTimeEmptiesOneSeatAFrame) {
    TavernRow().CustomerStartWaitTime = 0;
    TavernRow().CustomerSpeed = 100;
    TavernRow().CustomerStayTime = 0;
    ASSERT_NO_FATAL_FAILURE(BuyTavern());
    ASSERT_TRUE(PlayUntil([&] { return Guests()->departures >= 2; }, 20));
    const float fill = TavernView()->progressBarImage->FillAmount();
    EXPECT_TRUE(std::isfinite(fill));
    EXPECT_GE(fill, 0.0f);
    EXPECT_LE(tavern_->customereCount, 1);
}

// An ad's pause stops the game clocks (the arrivals and the walks) but not the stay clock, which runs on the
// real frame time.
TEST_F(VillageBuildingsTest, AnAdPauseStopsTheArrivalsButNotTheStayClock) {
    TavernRow().CustomerStartWaitTime = 0;
    TavernRow().CustomerSpawnIntervalBase = 1;
    TavernRow().CustomerSpeed = 100;
    TavernRow().CustomerStayTime = 60;
    ASSERT_NO_FATAL_FAILURE(BuyTavern());
    ASSERT_TRUE(PlayUntil([&] { return tavern_->customereCount == 1; }, 2));
    TimeScaleComponent* time = game_->GetComponent<TimeScaleComponent>();
    ASSERT_NE(time, nullptr);
    TimeScaleComponentSystem::Pause(time);
    const int64_t arrivals = Guests()->arrivals;
    const int32_t started = Guests()->generateCustomereCount;
    const float stayed = Guests()->CustomerStayTime;
    Play(3);
    EXPECT_EQ(Guests()->arrivals, arrivals);
    EXPECT_EQ(Guests()->generateCustomereCount, started) << "no arrival starts while the game stands still";
    EXPECT_NEAR(Guests()->CustomerStayTime - stayed, 3.0f, 0.05f);
    TimeScaleComponentSystem::Restart(time);
    ASSERT_TRUE(PlayUntil([&] { return Guests()->arrivals > arrivals; }, 3)) << "and they go on after it";
}

// The tavern's panel over the chain's steps, ads on and off and diamonds short or enough: exactly one way
// to buy the step at hand shows, and nothing of a step that is not reachable.
TEST_F(VillageBuildingsTest, ThePanelShowsOnlyTheStepAtHandAndOneWayToBuyIt) {
    enum Step { kRepairShop, kFirstFence, kSecondFence, kTavern };
    struct Case {
        Step step;
        bool adsOff;
        bool enough;
    };
    OpenVillageGate();
    auto* ads = game_->GetComponent<AdComponent>();
    ESTavernViewComponent* p = TavernPanel();
    for (Step step : {kRepairShop, kFirstFence, kSecondFence, kTavern}) {
        for (bool adsOff : {false, true}) {
            for (bool enough : {false, true}) {
                SCOPED_TRACE(std::to_string(step) + (adsOff ? " ads off" : " ads on") + (enough ? " enough" : " short"));
                repair_->isUnlock = step > kRepairShop;
                tavern_->isFirstFenceUnlock = step > kFirstFence;
                tavern_->isSecondFenceUnlock = step > kSecondFence;
                ads->isRemoveAll = adsOff;
                Diamonds(enough ? 1000 : 0);
                ESTavernSystem::Refresh(TavernView()->esTavern.get());
                const auto ways = [&](ESGemButton2* gem, ESGemGrayButton2* grey, ESAdButton* ad, bool atHand) {
                    EXPECT_EQ(Shown(gem), atHand && enough);
                    EXPECT_EQ(Shown(grey), atHand && !enough && adsOff);
                    EXPECT_EQ(Shown(ad), atHand && !enough && !adsOff);
                };
                EXPECT_EQ(p->EG_FirstFenceUnlocked()->ActiveInHierarchy(), step >= kFirstFence);
                EXPECT_EQ(p->EG_SecondFenceUnlocked()->ActiveInHierarchy(), step >= kSecondFence);
                EXPECT_EQ(p->EG_FeatureUnlocked()->ActiveInHierarchy(), step >= kTavern);
                if (step >= kFirstFence)
                    ways(p->ESFirstFenceGemButton2(), p->ESFirstFenceGemGrayButton2(), p->ESFirstFenceAdButton(), step == kFirstFence);
                if (step >= kSecondFence)
                    ways(p->ESSecondFenceGemButton2(), p->ESSecondFenceGemGrayButton2(), p->ESSecondFenceAdButton(),
                         step == kSecondFence);
                if (step >= kTavern) ways(p->ESGemButton2(), p->ESGemGrayButton2(), p->ESAdButton(), true);
                // The village's blue dot agrees: it calls only for the step at hand when it is affordable.
                EXPECT_EQ(VillageComponentSystem::HasBlueDot(village_), enough) << "the repair shop or a step of the chain";
            }
        }
    }
}

// As the village opens, its currency bar, settings and back buttons lie clear of every part of the three
// buildings' panels that can show: their buttons, badges, dots and the tavern's guest count.
TEST_F(VillageBuildingsTest, TheVillagesOwnButtonsLieClearOfTheBuildingsPanels) {
    OpenVillageGate();
    ASSERT_NO_FATAL_FAILURE(GoToVillage());
    Play(1);
    UIVillage* window = UIComponentSystem::GetWindow<UIVillage>(Ui());
    ASSERT_NE(window, nullptr);
    eng::Node* panel = window->View()->uiTransform->Find("Panel");
    ASSERT_NE(panel, nullptr);
    std::vector<std::pair<std::string, test::Rect>> above;
    for (const char* name : {"ES_Currency", "E_SettingButton", "E_ToMainButton"})
        above.emplace_back(name, test::ScreenRectOf(*panel->Find(name)));

    int parts = 0;
    std::function<void(eng::Node&, bool)> check = [&](eng::Node& n, bool inCanvas) {
        inCanvas = inCanvas || n.Get<eng::Canvas>();
        if (inCanvas && n.Get<eng::Graphic>()) {
            ++parts;
            const test::Rect part = test::ScreenRectOf(n);
            for (const auto& [name, element] : above)
                EXPECT_FALSE(part.Overlaps(element))
                    << n.Parent()->Name() << "/" << n.Name() << " under " << name;
        }
        for (eng::Node* child : n.Children()) check(*child, inCanvas);
    };
    eng::Node* village = TavernView()->templateObjTransfrom->Parent();
    ASSERT_NE(village, nullptr);
    check(*village, false);
    EXPECT_GT(parts, 30) << "the three panels were looked at";
}

// Each blue dot marks the step it calls for: at every step of the chain, and on the weapon shop, the dot
// that shows stands at the corner of its own unlock button, not by another building or up at the village's
// own buttons.
TEST_F(VillageBuildingsTest, EachBlueDotStandsAtItsOwnUnlockButton) {
    OpenVillageGate();
    village_->GetComponent<WeaponShopComponent>()->GetComponent<FeatureComponent>()->unlock = true;
    Diamonds(0);
    ASSERT_NO_FATAL_FAILURE(GoToVillage());
    WeaponShopComponentView* shopView = WeaponShopComponentViewSystem::Of(game_);
    ESWeaponShopViewComponent* shop = shopView->esWeaponShop->View();
    ESTavernViewComponent* t = TavernPanel();
    // The pixels between two rectangles of the screen; 0 where they touch or overlap.
    const auto gap = [](const test::Rect& a, const test::Rect& b) {
        return std::max({0.0f, a.left - b.right, b.left - a.right, a.bottom - b.top, b.bottom - a.top});
    };
    struct Mark {
        const char* name;
        eng::Image* dot;
        ESAdButton* button;  // with no diamonds and ads on, the way to buy is the ad
    };
    const Mark chain[] = {{"repair shop", RepairPanel()->E_BluedRedDotImage(), RepairPanel()->ESAdButton()},
                          {"first fence", t->E_FirstFenceBluedRedDotImage(), t->ESFirstFenceAdButton()},
                          {"second fence", t->E_SecondFenceBluedRedDotImage(), t->ESSecondFenceAdButton()},
                          {"tavern", t->E_BluedRedDotImage(), t->ESAdButton()}};
    for (int step = 0; step < 4; ++step) {
        repair_->isUnlock = step > 0;
        tavern_->isFirstFenceUnlock = step > 1;
        tavern_->isSecondFenceUnlock = step > 2;
        RepairShopComponentViewSystem::Refresh(RepairView());
        TavernComponentViewSystem::Refresh(TavernView());
        WeaponShopComponentViewSystem::Refresh(shopView);
        for (const Mark& m :
             {chain[step], Mark{"weapon shop", shop->E_BluedRedDotImage(), shop->ESAdButton()}}) {
            SCOPED_TRACE(m.name);
            ASSERT_TRUE(m.dot->GetNode().ActiveInHierarchy());
            ASSERT_TRUE(Shown(m.button));
            EXPECT_LE(
                gap(test::ScreenRectOf(m.dot->GetNode()), test::ScreenRectOf(*m.button->View()->uiTransform)),
                2.0f);
        }
    }
}

// Ads bought off, or a timed removal running out, with the panels on screen: the way to buy the step at hand
// follows at once, so that no ad button is left to unlock a building free while ads are off.
TEST_F(VillageBuildingsTest, ThePanelsWayToBuyFollowsTheAdState) {
    OpenVillageGate();
    auto* ads = game_->GetComponent<AdComponent>();
    ads->isRemoveAll = false;
    Diamonds(0);
    ESRepairShopViewComponent* r = RepairPanel();
    ESTavernViewComponent* t = TavernPanel();
    for (bool repairBought : {false, true}) {
        SCOPED_TRACE(repairBought ? "the tavern's first fence" : "the repair shop");
        repair_->isUnlock = repairBought;
        RepairShopComponentViewSystem::Refresh(RepairView());
        TavernComponentViewSystem::Refresh(TavernView());
        ESAdButton* ad = repairBought ? t->ESFirstFenceAdButton() : r->ESAdButton();
        ESGemGrayButton2* grey = repairBought ? t->ESFirstFenceGemGrayButton2() : r->ESGemGrayButton2();
        ASSERT_TRUE(Shown(ad));
        AdComponentSystem::RemoveAllAds(ads);
        EXPECT_FALSE(Shown(ad)) << "ads bought off";
        EXPECT_TRUE(Shown(grey));
        AdComponentSystem::EnableAllAds(ads);
        EXPECT_TRUE(Shown(ad)) << "ads back on";
        EXPECT_FALSE(Shown(grey));
    }
}

// A repair: the strokes follow a speed change from the next stroke on; a shop torn down mid-repair pays
// nothing and leaves the weapon to nobody.
TEST_F(VillageBuildingsTest, RepairsFollowTheSpeedAndATornDownShopPaysNothing) {
    RepairRow().RepairSpeedBase = 1;  // a second a stroke
    OpenVillageGate();
    // (the tables are the session's own: set after it opened)
    RepairShopComponentSystem::DoUnlock(repair_);
    ASSERT_TRUE(PlayUntil([&] { return Table()->CurrentHammerCount == 1; }, 30)) << "the first stroke of the first repair";
    const int32_t strokes = GameTables().TbForgingTable.Get(RepairRow().RepairTableId).HammerCount;
    RepairRow().RepairSpeedBase = 10;
    RepairShopComponentSystem::RefreshForgeTableSpeed(repair_);
    const int64_t from = Driver().FramesRun();
    ASSERT_TRUE(PlayUntil([&] { return Repairs()->repairsDone == 1; }, 10));
    const double seconds = static_cast<double>(Driver().FramesRun() - from) / 50;
    EXPECT_NEAR(seconds, 1.0 + 0.1 * (strokes - 1), 0.15) << "the waiting stroke kept its second, the rest were short";

    ASSERT_TRUE(PlayUntil([&] { return Table()->CurrentItem && Table()->CurrentHammerCount == 1; }, 30))
        << "the second repair under way";
    Ref<ForgingTableItem> item = Table()->CurrentItem;
    ASSERT_TRUE(item);
    const double till = repair_->money;
    RepairView()->RemoveComponent<RepairShopProcessViewComponent>();
    Play(5);
    EXPECT_EQ(repair_->money, till);
    EXPECT_TRUE(item->IsDisposed());
    EXPECT_EQ(Table()->CurrentItem, nullptr);
    for (const auto& entry : Driver().Log().entries) EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
}

class VillageBuildingsAutoplayTest : public VillageBuildingsTest {
protected:
    void SetUp() override {
        autoplay_ = true;
        VillageBuildingsTest::SetUp();
    }
};

// With the diamonds for the whole chain, the scripted player buys it step by step on its visits, collects
// both tills, and the run's report counts the payouts and collections.
TEST_F(VillageBuildingsAutoplayTest, TheScriptedPlayerBuysTheChainAndCollectsBothTills) {
    OpenVillageGate();
    Diamonds(RepairRow().RepairShopUnlockGemCost + TavernRow().FirstFenceUnlockCost + TavernRow().SecondFenceUnlockCost +
             TavernRow().UnlockCost);
    ASSERT_TRUE(PlayUntil([&] { return tavern_->isUnlock; }, 120)) << "the blue dot calls until the chain is bought";
    EXPECT_TRUE(repair_->isUnlock);
    ASSERT_TRUE(PlayUntil(
        [&] {
            const app::RunReport r = session_->Report();
            return r.repairShopCollections > 0 && r.tavernCollections > 0;
        },
        600));
    const app::RunReport report = session_->Report();
    EXPECT_GT(report.repairShopPayouts, 0);
    EXPECT_GT(report.tavernPayouts, 0);
    EXPECT_EQ(report.errorsLogged, 0);
    const std::string json = report.ToJson();
    EXPECT_NE(json.find("\"tavernPayouts\": " + std::to_string(report.tavernPayouts)), std::string::npos) << json;
}

}  // namespace
}  // namespace forge
