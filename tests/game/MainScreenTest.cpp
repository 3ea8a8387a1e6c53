// The main screen: the road from the first table to the first collected sale, and which elements show for
// which state of the models.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boosts/model/WorldBoostComponents.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/TimeFormat.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/ui/UIMain.h"
#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventSystem.h"
#include "store/AdInterstitial.h"
#include "tests/common/ScreenRect.h"
#include "tests/game/MainScreenFixture.h"
#include "ui/effects/VfxHelper.h"
#include "ui/pool/ViewPoolObject.h"
#include "ui/reward/RewardEvents.h"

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
    static int Frames(int ms) { return ms / 20; }
    // The main screen's own bar, as the player sees it.
    ESCurrencyViewComponent* Bar() {
        ESCurrency* bar = View()->ESCurrency();
        return bar ? bar->View() : nullptr;
    }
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
    EXPECT_EQ(Bar()->E_MoneyText()->text, NumberUnitConversion::ToUnit(before + sale, 1000));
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

TEST_F(MainScreenTest, ItsCurrencyBarShowsTheWalletAtEveryShowAndFollowsEachBalance) {
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Bar()->uiTransform.Get(), driver_->GetWorld().Find(std::string(kMainRoot) + "ES_Currency"));
    EXPECT_EQ(Bar()->E_MoneyText()->text, NumberUnitConversion::ToUnit(wallet_->money, 1000));
    // Set behind the wallet's back: only the next show brings it.
    wallet_->money = 12345;
    UIComponentSystem::HideWindow<UIMain>(UI());
    Open<UIMain>();
    EXPECT_EQ(Bar()->E_MoneyText()->text, "12.3K");
    PlayerInfoComponentSystem::AddMoney(wallet_, 2.5e9 - 12345);
    EXPECT_EQ(Bar()->E_MoneyText()->text, "2.5B");

    // The first diamonds and hammer coins open their cells in this bar at once.
    struct Case {
        const char* what;
        void (*add)(PlayerInfoComponent*, double);
        eng::Node* (ESCurrencyViewComponent::*cell)();
        eng::Text* (ESCurrencyViewComponent::*text)();
    };
    const Case cases[] = {
        {"diamonds", PlayerInfoComponentSystem::AddDiamond, &ESCurrencyViewComponent::E_DiamondBg,
         &ESCurrencyViewComponent::E_DiamondText},
        {"hammer coins", PlayerInfoComponentSystem::AddHammerCoin, &ESCurrencyViewComponent::E_ForgeCoinBg,
         &ESCurrencyViewComponent::E_ForgeText},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE((Bar()->*c.cell)()->ActiveInHierarchy()) << c.what;
        c.add(wallet_.get(), 1500);
        EXPECT_TRUE((Bar()->*c.cell)()->ActiveInHierarchy()) << c.what;
        EXPECT_EQ((Bar()->*c.text)()->text, "1.5K") << c.what;
    }
}

TEST_F(MainScreenTest, GainedCurrencyFliesToTheIconsOfItsBar) {
    eng::Node* other = UI()->OtherRoot.Get();
    auto piecesNamed = [](eng::Node* root, const char* name) {
        std::vector<eng::Node*> found;
        for (eng::Node* child : root->Children())
            if (child->Name() == name && child->ActiveSelf()) found.push_back(child);
        return found;
    };
    // The reward window's announcement.
    EventSystem::Instance()->Publish(client_.get(), CurrencyFlyEvent{CurrencyFlyKind::Money, 3});
    Step(2);
    const std::vector<eng::Node*> coins = piecesNamed(other, "金币图");
    ASSERT_EQ(coins.size(), 3u);
    Step(Frames(800 + 700) + 2);
    for (eng::Node* coin : coins)
        EXPECT_NEAR((coin->Position() - Bar()->E_MoneyIcon()->GetNode().Position()).Length(), 0.0f, 0.01f);

    // A progress reward's diamonds leave from the marker just reached for the bar's diamond icon.
    flags_->isWorldProgressUnlock = true;
    UIMainSystem::RefreshWorldProgress(main_);
    Step();
    const eng::Vec3 marker = View()->E_Reward1ImageImage()->GetNode().Position();
    const eng::Vec3 icon = Bar()->E_DiamondIcon()->GetNode().Position();
    WorldProgressComponentSystem::Add(WorldOf(1)->GetComponent<WorldProgressComponent>());
    Step(2);
    std::vector<eng::Node*> diamonds;
    for (auto* piece : UI()->NormalRoot->GetAllInChildren<ViewPoolObject>(false))
        if (piece->Key == kFlyDiamondWithAmount) diamonds.push_back(&piece->GetNode());
    ASSERT_EQ(diamonds.size(), 1u);
    EXPECT_NEAR((diamonds[0]->Position() - marker).Length(), 0.0f, 0.01f);
    EXPECT_EQ(diamonds[0]->GetInChildren<eng::Text>(true)->text, "5");
    const float from = (marker - icon).Length();
    Step(Frames(350 + 400) - 2);
    EXPECT_LT((diamonds[0]->Position() - icon).Length(), from * 0.75f) << "it heads for the icon";
    EXPECT_EQ(driver_->Log().Count(eng::LogLevel::Error), 0);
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

// Ads bought off while the main screen is up, and back again when a timed removal runs out: its ad buttons
// change at once, not at its next showing.
TEST_F(MainScreenTest, BuyingAdsOffAndTheirReturnRedrawTheAdButtonsAtOnce) {
    flags_->isNoAdUnlock = flags_->isDoubleIncomeUnlock = flags_->isTransportSpeedUpUnlock = true;
    auto* doubleIncome = client_->GetComponent<DoubleIncomeComponent>();
    auto* speedUp = client_->GetComponent<TransportSpeedUpComponent>();
    doubleIncome->dailyTimes = speedUp->dailyTimes = 0;
    UIMainSystem::ShowWindow(main_, nullptr);
    ASSERT_TRUE(Shown(View()->E_NoAdButtonButton()));
    ASSERT_TRUE(Shown(View()->E_DoubleIncomeAdImageImage()));

    AdComponentSystem::RemoveAllAds(ads_.get());
    EXPECT_FALSE(Shown(View()->E_NoAdButtonButton()));
    // No free claim is left today: the two boosts offer nothing while ads are off.
    EXPECT_FALSE(Shown(View()->E_DoubleIncomeButtonButton()));
    EXPECT_FALSE(Shown(View()->E_TransportSpeedUpButtonButton()));

    AdComponentSystem::EnableAllAds(ads_.get());
    EXPECT_TRUE(Shown(View()->E_NoAdButtonButton()));
    for (eng::Behaviour* adIcon : std::vector<eng::Behaviour*>{
             View()->E_DoubleIncomeButtonButton(), View()->E_DoubleIncomeAdImageImage(),
             View()->E_TransportSpeedUpButtonButton(), View()->E_TransportSpeedUpAdImageImage()})
        EXPECT_TRUE(Shown(adIcon)) << adIcon->GetNode().Name();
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
    // Buttons with nothing behind them stay hidden: closed gates, no spins left, nothing floating in the world.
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

// The village button's red and blue dots sit in its right-hand corners: one on the middle of the button would
// cover the end of its label ("Villa", "Деревн").
TEST_F(MainScreenTest, TheVillageButtonsDotsLeaveTheLineOfItsLabel) {
    eng::Node& button = View()->E_VillageButtonButton()->GetNode();
    eng::Node* label = button.Find("Label");
    ASSERT_NE(label, nullptr);
    const auto* text = label->Get<eng::Text>();
    ASSERT_NE(text, nullptr);
    const float mid = eng::WorldRectPoint(*label, {0.5f, 0.5f}).y;
    const float half = 0.5f * text->fontSize * (eng::WorldRectPoint(*label, {0.5f, 1.0f}).y - mid) /
                       (0.5f * eng::GetRect(*label).height);
    for (eng::Image* dot : {View()->E_VillageRedDotImageImage(), View()->E_VillageBlueDotImageImage()}) {
        ASSERT_NE(dot, nullptr);
        const float bottom = eng::WorldRectPoint(dot->GetNode(), {0.5f, 0.0f}).y;
        const float top = eng::WorldRectPoint(dot->GetNode(), {0.5f, 1.0f}).y;
        EXPECT_TRUE(bottom >= mid + half || top <= mid - half)
            << dot->GetNode().Name() << " lies on the label's line";
    }
}

// The buttons and countdowns down both sides, the buttons in the top corners and the quest under the bar's
// left end stand beside or under the currency bar, never on it, whether or not they show at the moment; and
// the quest, which hangs over the left-hand column, stands above its buttons.
TEST_F(MainScreenTest, TheSideAndCornerButtonsClearTheCurrencyBar) {
    eng::Node* panel = main_->View()->uiTransform->Find("Panel");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(Bar(), nullptr);
    const test::Rect bar = test::ScreenRectOf(*Bar()->uiTransform);
    ASSERT_GT(bar.top - bar.bottom, 0.0f);
    eng::Node* quest = panel->Find("ES_Task");
    ASSERT_NE(quest, nullptr);
    std::vector<eng::Node*> elements{panel->Find("E_SettingButton"), panel->Find("E_NoAdButton"), quest};
    for (const char* group : {"LeftGroup", "RightGroup"}) {
        ASSERT_NE(panel->Find(group), nullptr) << group;
        for (eng::Node* n : panel->Find(group)->Children()) elements.push_back(n);
    }
    for (eng::Node* n : elements) {
        ASSERT_NE(n, nullptr);
        EXPECT_FALSE(test::ScreenRectOf(*n).Overlaps(bar)) << n->Name() << " on the currency bar";
    }
    const test::Rect questRect = test::ScreenRectOf(*quest);
    for (eng::Node* n : panel->Find("LeftGroup")->Children())
        EXPECT_FALSE(test::ScreenRectOf(*n).Overlaps(questRect)) << n->Name() << " under the quest";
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
    // The text follows the time left from frame to frame, within a second and across one, and takes its
    // time back when something else wrote over it.
    auto* boost = client_->GetComponent<DoubleIncomeComponent>();
    struct Frame {
        float restMs;
        bool overwritten;
    };
    for (Frame f : std::vector<Frame>{{124600, false}, {124400, false}, {124400, true}, {59999.6f, false}, {125000, false}}) {
        boost->restTime = f.restMs;
        if (f.overwritten) View()->E_DoubleIncomeCountDownTextText()->text = "stale";
        Step();
        EXPECT_EQ(View()->E_DoubleIncomeCountDownTextText()->text, TimeFormat::MinuteSecondFormat(f.restMs / 1000.0f))
            << f.restMs << (f.overwritten ? " overwritten" : "");
    }
    // Past the hour (ads stack a boost) the hours come first, also past a day.
    const struct {
        float restMs;
        const char* text;
    } clocks[] = {
        {3599999.0f, "59:59"}, {3600000.0f, "01:00:00"}, {3789000.0f, "01:03:09"}, {90061000.0f, "25:01:01"}};
    for (const auto& c : clocks) {
        boost->restTime = c.restMs;
        Step();
        EXPECT_EQ(View()->E_DoubleIncomeCountDownTextText()->text, c.text) << c.restMs;
    }
    // A count-down that ends hides its element, and one that starts again shows it again.
    boost->restTime = 0;
    Step();
    EXPECT_FALSE(Shown(View()->E_DoubleIncomeCountDownImage()));
    Step();
    EXPECT_FALSE(Shown(View()->E_DoubleIncomeCountDownImage()));
    boost->restTime = 3000;
    Step();
    EXPECT_TRUE(Shown(View()->E_DoubleIncomeCountDownImage()));
    EXPECT_EQ(View()->E_DoubleIncomeCountDownTextText()->text, TimeFormat::MinuteSecondFormat(3.0f));
}

TEST_F(MainScreenTest, TheCountdownsReadTheBoostsThatAreThereNow) {
    // A boost put in anew on the scene, and the boosts of a world switched to, are the ones shown.
    client_->GetComponent<DoubleIncomeComponent>()->restTime = 125000;
    WorldOf(1)->GetComponent<ChooseItemDoubleIncomeComponent>()->actionRestTime = 90000;
    Step();
    ASSERT_EQ(View()->E_DoubleIncomeCountDownTextText()->text, TimeFormat::MinuteSecondFormat(125.0f));
    ASSERT_EQ(View()->E_CrazyForgingCountDownTextText()->text, TimeFormat::MinuteSecondFormat(90.0f));
    client_->RemoveComponent<DoubleIncomeComponent>();
    client_->AddComponent<DoubleIncomeComponent>()->restTime = 7000;
    WorldComponentSystem::UnlockWorld(worlds_.get(), 2);
    WorldOf(2)->GetComponent<ChooseItemDoubleIncomeComponent>()->actionRestTime = 30000;
    worlds_->currentWorld = WorldOf(2);
    Step();
    EXPECT_EQ(View()->E_DoubleIncomeCountDownTextText()->text, TimeFormat::MinuteSecondFormat(7.0f));
    EXPECT_EQ(View()->E_CrazyForgingCountDownTextText()->text, TimeFormat::MinuteSecondFormat(30.0f));
    // A boost gone from the scene leaves its count-down hidden.
    client_->RemoveComponent<DoubleIncomeComponent>();
    Step();
    EXPECT_FALSE(Shown(View()->E_DoubleIncomeCountDownImage()));
}

// The main screen holds on to nothing a count-down read: a boost removed while no world is shown is freed
// as soon as its last outside holder lets go.
TEST_F(MainScreenTest, TheCountdownsKeepNoRemovedBoostAlive) {
    Step();
    Ref<Entity> boost(WorldOf(1)->GetComponent<ChooseItemDoubleIncomeComponent>());
    ASSERT_TRUE(boost);
    worlds_->currentWorld = nullptr;
    Step();
    WorldOf(1)->RemoveComponent<ChooseItemDoubleIncomeComponent>();
    Step();
    ASSERT_TRUE(boost->IsDisposed());
    EXPECT_EQ(boost->RefCount(), 1u) << "only this test still holds the removed boost";
}

class MainScreenRateTest : public MainScreenTest {
protected:
    void EditTables(testing::TableFiles& files) override {
        files[std::string(TbL10N::kFileKey)] =
            testing::KeyedFile(std::vector<DocL10N>{Row(kIncomePerSecondKey, "{0}/s", "每秒{0}")});
    }
};

// A boost that changes what the world earns redraws the income per second as it starts and as it ends, not
// at the next finished item.
TEST_F(MainScreenRateTest, BoostsThatChangeTheIncomeRedrawItsRateAtTheirStartAndEnd) {
    WorldSystem::UnlockFirst(WorldOf(1));
    Step(3);
    driver_->Click("Global/UIRoot/NormalRoot/UI_ForgeTableUnlock/E_Bg/Image/E_YesButton");
    eng::Text* rate = View()->E_TotalIncomePerSecondTextText();
    auto shownRate = [&] {
        UIMainSystem::RefreshPerSecondTotalIncome(main_);
        return rate->text;
    };
    const std::string base = shownRate();
    struct Case {
        const char* what;
        std::function<void()> start, stop;
    };
    auto* doubleIncome = client_->GetComponent<DoubleIncomeComponent>();
    auto* clock = WorldOf(1)->GetComponent<ClockInEnvironmentComponent>();
    const std::vector<Case> cases = {
        {"double income", [&] { DoubleIncomeComponentSystem::AddRestTime(doubleIncome, 60); },
         [&] {
             doubleIncome->restTime = 0;
             DoubleIncomeComponentSystem::StopActionTimer(doubleIncome);
         }},
        {"clock", [&] { ClockInEnvironmentComponentSystem::AddActionRestTime(clock, 60); },
         [&] {
             clock->actionRestTime = 0;
             ClockInEnvironmentComponentSystem::FinishActionTimer(clock);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.start();
        const std::string boosted = rate->text;
        EXPECT_EQ(boosted, shownRate());
        EXPECT_NE(boosted, base);
        c.stop();
        EXPECT_EQ(rate->text, base);
    }
}

// A refresh with the total unchanged leaves the rate as written, but still writes it again when what it
// would show differs: another language, or a text that no longer says it.
TEST_F(MainScreenRateTest, AnUnchangedRateIsWrittenAgainWhenItsTextWouldDiffer) {
    WorldSystem::UnlockFirst(WorldOf(1));
    Step(3);
    eng::Text* rate = View()->E_TotalIncomePerSecondTextText();
    ConfigComponent* config = ConfigComponent::Instance();
    config->CurrentLanguageType = LanguageType::English;
    UIMainSystem::RefreshPerSecondTotalIncome(main_);
    const std::string english = rate->text;
    ASSERT_TRUE(english.ends_with("/s")) << english;

    config->CurrentLanguageType = LanguageType::ChineseSimplified;
    UIMainSystem::RefreshPerSecondTotalIncome(main_);
    EXPECT_TRUE(rate->text.starts_with("每秒")) << rate->text;

    config->CurrentLanguageType = LanguageType::English;
    UIMainSystem::RefreshPerSecondTotalIncome(main_);
    EXPECT_EQ(rate->text, english);
    rate->text = "stale";
    UIMainSystem::RefreshPerSecondTotalIncome(main_);
    EXPECT_EQ(rate->text, english);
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

// The next world is still locked, so the next-world button glows and pulses; each show of the screen (back
// from the village, after a world reset) runs the guide again, which stops the running one first.
TEST_F(MainScreenTest, TheNextWorldGuideKeepsItsGlowAndOnePulseOverRepeatedShows) {
    eng::Button* button = View()->E_NextWorldButtonButton();
    ASSERT_NE(button, nullptr);
    auto spriteName = [&] {
        eng::Image* image = View()->E_NextWorldButtonImage();
        return image && image->sprite ? image->sprite->Name() : std::string();
    };
    Step(3);
    ASSERT_TRUE(main_->isShowNextWorldGuide);
    ASSERT_EQ(spriteName(), "T_世界更换按钮发光");
    for (int show = 1; show <= 3; ++show) {
        UIMainSystem::ShowWindow(main_, nullptr);
        Step(3);
        EXPECT_TRUE(main_->isShowNextWorldGuide) << "show " << show;
        EXPECT_EQ(spriteName(), "T_世界更换按钮发光") << "show " << show;
        EXPECT_EQ(eng::Tweens().Count(eng::TweenTargetOf(button->GetNode()), true), 1) << "show " << show;
        EXPECT_EQ(eng::Tweens().Count(eng::TweenTargetOf(button->GetNode())), 1) << "show " << show;
    }
}

// A guide whose glow is still loading is out of date once the next world has been opened up: the button ends
// at rest, without the glow arriving late.
TEST_F(MainScreenTest, TheNextWorldGuideStillLoadingGivesWayToALaterRefreshThatWantsNone) {
    Step(3);
    ASSERT_TRUE(main_->isShowNextWorldGuide);
    // The glow no longer loaded, so that the next show waits for it.
    AddressableContainerComponent* assets = ClientAssets();
    AddressableContainerComponentSystem::Release(assets, main_->GetParent<UIWindow>()->Id,
                                                 "T_世界更换按钮发光");
    UIMainSystem::ShowNextWorldGuide(main_);
    WorldComponentSystem::UnlockWorld(worlds_.get(), 2);
    ProductionLineSystem::DoUnlock(
        ProductionLineComponentSystem::GetFirst(WorldOf(2)->GetComponent<ProductionLineComponent>()));
    UIMainSystem::ShowNextWorldGuide(main_);
    Step(3);
    eng::Button* button = View()->E_NextWorldButtonButton();
    eng::Image* image = View()->E_NextWorldButtonImage();
    EXPECT_FALSE(main_->isShowNextWorldGuide);
    ASSERT_TRUE(image && image->sprite);
    EXPECT_EQ(image->sprite->Name(), "T_世界更换按钮");
    EXPECT_EQ(eng::Tweens().Count(eng::TweenTargetOf(button->GetNode()), true), 0);
}

}  // namespace
}  // namespace forge
