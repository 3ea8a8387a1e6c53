// The upgrade panel of a world after a new game's start-up, driven by taps and holds: what it shows for its
// table, buying by tap and by holding the button, the reset and "MAX" states, following the wallet, and
// what a world reset leaves of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/model/NumberUnitConversion.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIReset.h"
#include "platform/services/Services.h"
#include "game/views/ForgingTableUpgradeInfoViewComponent.h"
#include "platform/engine/input/Fingers.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/common/NewGameFixture.h"
#include "ui/camera/CameraComponent.h"
#include "ui/camera/CameraTouchMove.h"
#include "ui/effects/VfxHelper.h"
#include "ui/helper/UIButton.h"
#include "ui/pool/ViewPoolObject.h"
#include "ui/view/UIFindHelper.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UISetting.h"

namespace forge {
namespace {

constexpr const char* kUnlockYes = "Global/UIRoot/NormalRoot/UI_ForgeTableUnlock/E_Bg/Image/E_YesButton";
constexpr const char* kResetFree = "Global/UIRoot/NormalRoot/UI_Reset/E_Panel/Bg/E_FirstGetButton";
constexpr const char* kResetAd = "Global/UIRoot/NormalRoot/UI_Reset/E_Panel/Bg/E_AdButton";

std::string SpriteOf(const eng::Image* image) {
    return image && image->sprite ? image->sprite->Name() : "";
}

bool Shown(const eng::Behaviour* element) {
    return element && element->GetNode().ActiveInHierarchy();
}

// The sprite of a table's upgrade dot while the dot is shown, else "".
std::string DotOf(const ForgingTableViewComponent* view) {
    const eng::Node* dot = view->upgradeRedDotTransform.Get();
    const eng::SpriteRenderer* picture = view->upgradeRedDotSpriteRender.Get();
    if (!dot || !dot->ActiveSelf() || !picture || !picture->sprite) return "";
    return picture->sprite->Name();
}

class UpgradePanelTest : public test::NewGameTest {
protected:
    // A new game with its first table confirmed, and the wallet emptied.
    void Begin() {
        StartGame();
        // The tables come on screen one by one after the start-up.
        ASSERT_TRUE(driver_->RunUntil(
            [&] {
                ForgingTableViewComponent* view = TableView(1);
                return view && view->threeDCanvasTransform &&
                       view->threeDCanvasTransform->ActiveInHierarchy();
            },
            200));
        if (UIComponentSystem::IsWindowInVisible<UIForgeTableUnlock>(UI())) driver_->Click(kUnlockYes);
        driver_->Step(2);
        wallet_ = PlayerInfoComponentSystem::Get(game_);
        SetMoney(0);
    }
    UIComponent* UI() { return game_->GetComponent<UIComponent>(); }
    ForgingTable* Table(int id) { return ForgingTableHelper::Get(game_, id); }
    ForgingTableUpgradeInfoViewComponent* Panel(int world = 1) {
        return WorldViewComponentSystem::UpgradePanelOf(WorldOf(world));
    }
    // Sets the wallet through the wallet's own change, which tells the views.
    void SetMoney(double money) { PlayerInfoComponentSystem::AddMoney(wallet_, money - wallet_->money); }

    // Taps the open-upgrade button of a table, then lets the button sprites load.
    void TapTable(int id) {
        eng::Node* button =
            UIFindHelper::FindDeepChild(TableView(id)->templateObjTransform.Get(), "打开升级界面按钮");
        ASSERT_NE(button, nullptr);
        driver_->Click(*button);
        driver_->Step(2);
    }
    static eng::Vec2 CentreOf(eng::Node& node) {
        eng::Canvas* canvas = node.GetInParent<eng::Canvas>();
        return eng::WorldToScreenPoint(canvas->EventCamera(), eng::WorldRectPoint(node, {0.5f, 0.5f}));
    }
    // A click refuses a button that something covers: the panel's buttons are reachable where they stand.
    void TapUpgrade() {
        driver_->Click(Panel()->upgradeButton->GetNode());
        driver_->Step(2);
    }
    // Puts the finger on the upgrade button and keeps it there for `ms`, then lifts it when `release`.
    void HoldUpgrade(int ms, bool release = true) {
        centre_ = CentreOf(Panel()->upgradeButton->GetNode());
        eng::Fingers().Down(0, centre_);
        driver_->Step(ms / 20);
        if (release) Release();
    }
    void Release() {
        eng::Fingers().Up(0, centre_);
        driver_->Step(2);
    }
    // What the next `levels` levels of a table cost together.
    static double PriceOf(ForgingTable* table, int levels) {
        const int32_t level = table->level;
        double total = 0;
        for (int i = 0; i < levels; ++i, ++table->level)
            total += ForgingTableSystem::GetLevelUpgradeCost(table);
        table->level = level;
        return total;
    }
    int StarsEarned() {
        int n = 0;
        for (ForgingTableStarImage& star : Panel()->forgingTableStarImageList)
            n += star._img1->ActiveSelf() ? 1 : 0;
        return n;
    }
    int UpgradeSounds() {
        int n = 0;
        for (const std::string& clip : driver_->Sounds().PlayedClips()) n += clip == kSoundUpgrade ? 1 : 0;
        return n;
    }

    PlayerInfoComponent* wallet_ = nullptr;
    eng::Vec2 centre_;
};

TEST_F(UpgradePanelTest, OpeningItShowsTheLevelStarsTimeIncomeAndPriceInsideTheScreen) {
    Begin();
    ForgingTable* table = Table(1);
    table->level = 17;
    ASSERT_FALSE(Panel()->isShow);
    ASSERT_FALSE(Panel()->templateObjTransform->ActiveSelf()) << "the panel is built closed";
    TapTable(1);

    ForgingTableUpgradeInfoViewComponent* panel = Panel();
    ASSERT_TRUE(panel->isShow);
    EXPECT_EQ(panel->modelEntity.get(), table);
    EXPECT_NE(panel->levelText->text.find("17"), std::string::npos) << panel->levelText->text;
    EXPECT_EQ(panel->forgingTableStarImageList.size(), 10u);
    EXPECT_EQ(StarsEarned(), 1);
    EXPECT_FLOAT_EQ(panel->levelProgressImage->FillAmount(), 0.7f);
    EXPECT_TRUE(Shown(panel->levelProgressEndImage.Get()));
    // The time of one item, cut (not rounded) to a tenth of a second.
    const float seconds = NumericalCalculationComponentSystem::GetProductingAItemTime(
        NumericalCalculationComponent::Instance(), table);
    const std::string time = panel->getIncomeTimeText->text;
    ASSERT_EQ(time.back(), 's') << time;
    EXPECT_DOUBLE_EQ(std::stod(time), std::floor(static_cast<double>(seconds) * 10.0) / 10.0) << time;
    const double income =
        NumericalCalculationComponentSystem::GetIncome(NumericalCalculationComponent::Instance(), table);
    EXPECT_EQ(panel->getIncomeText->text, NumberUnitConversion::ToUnit(income, 1000));
    EXPECT_EQ(panel->upgradeCostText->text,
              NumberUnitConversion::ToUnit(ForgingTableSystem::GetLevelUpgradeCost(table), 1000));
    EXPECT_TRUE(Shown(panel->upgradeButton.Get()));
    EXPECT_FALSE(Shown(panel->resetButton.Get()));
    EXPECT_EQ(SpriteOf(panel->upgradeButtonImage.Get()), kUpgradeGreySprite) << "no money";

    // The first table stands near the side of the world: the panel is still whole on the screen.
    eng::Node* bg = UIFindHelper::FindDeepChild(panel->templateObjTransform.Get(), "3DCanvas/Bg");
    eng::Canvas* canvas = bg->GetInParent<eng::Canvas>();
    for (const eng::Vec3& corner : eng::GetWorldCorners(*bg)) {
        const eng::Vec2 at = eng::WorldToScreenPoint(canvas->EventCamera(), corner);
        EXPECT_GE(at.x, 0.0f);
        EXPECT_LE(at.x, 1080.0f);
        EXPECT_GE(at.y, 0.0f);
        EXPECT_LE(at.y, 1920.0f);
    }

    // Bought up to the next star: the texts move on with the level, and the star's diamonds fly to the
    // main screen's bar.
    SetMoney(PriceOf(table, 3));
    const double diamonds = wallet_->diamond;
    for (int i = 0; i < 3; ++i) TapUpgrade();
    EXPECT_EQ(table->level, 20);
    EXPECT_EQ(StarsEarned(), 2);
    ASSERT_GT(wallet_->diamond, diamonds);
    std::vector<eng::Node*> flying;
    for (auto* piece : UI()->NormalRoot->GetAllInChildren<ViewPoolObject>(false))
        if (piece->Key == kFlyDiamondWithAmount) flying.push_back(&piece->GetNode());
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->GetInChildren<eng::Text>(true)->text,
              std::to_string(static_cast<int>(wallet_->diamond - diamonds)));
    ESCurrency* bar = UIMainSystem::Of(game_)->View()->ESCurrency();
    EXPECT_EQ(bar->View()->E_DiamondText()->text, NumberUnitConversion::ToUnit(wallet_->diamond, 1000));
    EXPECT_FLOAT_EQ(panel->levelProgressImage->FillAmount(), 0.0f);
    EXPECT_NE(panel->levelText->text.find("20"), std::string::npos) << panel->levelText->text;
    EXPECT_EQ(panel->upgradeCostText->text,
              NumberUnitConversion::ToUnit(ForgingTableSystem::GetLevelUpgradeCost(table), 1000));
    EXPECT_NE(panel->getIncomeText->text, NumberUnitConversion::ToUnit(income, 1000))
        << "a higher level earns more";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The time of one item is worked out in single precision, so a time of 1.6 s can come out a hair under it.
// The panel cuts the time to a tenth, never to the tenth under it.
TEST_F(UpgradePanelTest, TheTimeOfAnItemIsCutToATenthNeverShownATenthShort) {
    Begin();
    TapTable(1);
    ForgingTableUpgradeInfoViewComponent* panel = Panel();
    ASSERT_TRUE(panel->isShow);
    ForgingTable* table = Table(1);
    // Speed-ups (as research gives them) bring out times that a float keeps a hair under their tenth.
    int checked = 0;
    for (int step = 0; step <= 40; ++step) {
        const float speedMul = 1.0f + 0.05f * static_cast<float>(step);
        table->forgingSpeedMul = speedMul;
        for (int32_t level = 1;; ++level) {
            table->level = level;
            ForgingTableUpgradeInfoViewComponentSystem::RefreshView(panel);
            const double exact = NumericalCalculationComponentSystem::GetProductingAItemTime(
                NumericalCalculationComponent::Instance(), table);
            const std::string time = panel->getIncomeTimeText->text;
            ASSERT_EQ(time.back(), 's') << time;
            const double shown = std::stod(time);
            // Cut, never rounded up beyond a float's own error, and never a whole tenth short.
            const double slack = exact * 1e-6;
            EXPECT_LE(shown, exact + slack) << "level " << level << " x" << speedMul << ": " << time;
            EXPECT_LT(exact - shown, 0.1 - slack)
                << "level " << level << " x" << speedMul << ": " << time << " for " << exact;
            ++checked;
            if (ForgingTableSystem::IsMaxLevel(table)) break;
        }
    }
    EXPECT_GE(checked, 4000);
}

TEST_F(UpgradePanelTest, ATapBuysOneLevelWhenAffordableAndIsRefusedWithoutChangingTheMoneyWhenNot) {
    Begin();
    ForgingTable* table = Table(1);
    TapTable(1);
    const double price = PriceOf(table, 1);
    SetMoney(price - 1);
    const int opened = UpgradeSounds();
    TapUpgrade();
    EXPECT_EQ(table->level, 1);
    EXPECT_EQ(wallet_->money, price - 1);
    EXPECT_EQ(UpgradeSounds(), opened) << "a refused tap plays nothing";

    SetMoney(price + 5);
    TapUpgrade();
    EXPECT_EQ(table->level, 2);
    EXPECT_EQ(wallet_->money, 5);
    EXPECT_EQ(UpgradeSounds(), opened + 1);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(UpgradePanelTest, HoldingTheButtonBuysAsManyLevelsAsTheMoneyAllowsAndStopsThere) {
    Begin();
    ForgingTable* table = Table(1);
    const int32_t maxLevel = ForgingTableSystem::DocData(table).MaxLevel;
    struct Case {
        const char* what;
        int32_t from;
        int affordable;  // levels the money pays for; the money falls just short of one more
        int32_t to;
    };
    for (const Case& c :
         std::vector<Case>{{"money for three levels", 1, 3, 4},
                           {"money for one level", 30, 1, 31},
                           {"money for more than the table has left", maxLevel - 2, 5, maxLevel}}) {
        SCOPED_TRACE(c.what);
        table->level = c.from;
        const double cost = PriceOf(table, std::min(c.affordable, maxLevel - c.from));
        const double money =
            c.from + c.affordable < maxLevel ? PriceOf(table, c.affordable + 1) - 1 : 2 * cost;
        SetMoney(money);
        if (!Panel()->isShow) TapTable(1);
        HoldUpgrade(2000, false);
        EXPECT_EQ(table->level, c.to);
        EXPECT_EQ(wallet_->money, money - cost) << "every level bought was paid, and nothing more";
        EXPECT_GE(wallet_->money, 0);
        EXPECT_FALSE(Panel()->UpgradePress()->IsLongPress())
            << "the hold ended with the last affordable level";
        Release();
        EXPECT_EQ(table->level, c.to) << "the release buys nothing more";
        EXPECT_EQ(wallet_->money, money - cost);
    }
    // At the maximum level the reset button stands in the upgrade button's place.
    EXPECT_FALSE(Shown(Panel()->upgradeButton.Get()));
    EXPECT_TRUE(Shown(Panel()->resetButton.Get()));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(UpgradePanelTest, TheButtonFollowsTheWalletAndALateSpriteNeverOverridesANewerOne) {
    Begin();
    ForgingTable* table = Table(1);
    const double price = PriceOf(table, 1);
    SetMoney(price);
    TapTable(1);
    ForgingTableUpgradeInfoViewComponent* panel = Panel();
    EXPECT_EQ(SpriteOf(panel->upgradeButtonImage.Get()), kUpgradeAffordableSprite);
    // In one frame the money drops (the grey sprite starts loading) and comes back (the green one is
    // loaded and goes on at once): the grey sprite arriving later must not win.
    SetMoney(price - 1);
    SetMoney(price);
    driver_->Step(3);
    EXPECT_EQ(SpriteOf(panel->upgradeButtonImage.Get()), kUpgradeAffordableSprite);
    EXPECT_EQ(DotOf(TableView(1)), kUpgradeRedDot) << "the table's dot follows the wallet as well";
    SetMoney(price - 1);
    driver_->Step(3);
    EXPECT_EQ(SpriteOf(panel->upgradeButtonImage.Get()), kUpgradeGreySprite);
    EXPECT_EQ(DotOf(TableView(1)), "");
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Every unlocked table of the world refreshes the panel on a wallet change: each change shows the table as
// it is then (a level set behind the panel's back included), and asks for the button sprite once per table.
TEST_F(UpgradePanelTest, EachWalletChangeShowsTheTableAsItIsNow) {
    Begin();
    SetMoney(1e12);
    ASSERT_TRUE(ForgingTableSystem::Unlock(Table(2)));
    driver_->Step(5);
    if (UIComponentSystem::IsWindowInVisible<UIForgeTableUnlock>(UI())) driver_->Click(kUnlockYes);
    driver_->Step(2);
    ForgingTable* table = Table(1);
    TapTable(1);
    ForgingTableUpgradeInfoViewComponent* panel = Panel();
    ASSERT_TRUE(panel->isShow);
    for (int level : {30, 31}) {
        table->level = level;
        const uint64_t asked = panel->refreshCount;
        SetMoney(PriceOf(table, 1) - 1);
        driver_->Step(3);
        EXPECT_EQ(panel->refreshCount - asked, 2u) << "one refresh per unlocked table";
        EXPECT_NE(panel->levelText->text.find(std::to_string(level)), std::string::npos) << panel->levelText->text;
        EXPECT_EQ(panel->upgradeCostText->text,
                  NumberUnitConversion::ToUnit(ForgingTableSystem::GetLevelUpgradeCost(table), 1000));
        EXPECT_EQ(SpriteOf(panel->upgradeButtonImage.Get()), kUpgradeGreySprite);
        SetMoney(PriceOf(table, 1));
        driver_->Step(3);
        EXPECT_EQ(SpriteOf(panel->upgradeButtonImage.Get()), kUpgradeAffordableSprite);
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(UpgradePanelTest, TheSecondResetIsPaidByAWatchedAdOnce) {
    Begin();
    ForgingTable* table = Table(1);
    const DocForgingTable& row = ForgingTableSystem::DocData(table);
    int closed = 0;
    const int subscription = eng::Ads().Subscribe(eng::AdNotice::RewardClosed, [&closed] { ++closed; });
    driver_->Step(150);  // the network loads its first ad
    for (int reset = 0; reset < 2; ++reset) {
        table->level = row.MaxLevel;
        TapTable(1);
        driver_->Click(Panel()->resetButton->GetNode());
        driver_->Step(3);
        ASSERT_TRUE(UIComponentSystem::IsWindowInVisible<UIReset>(UI()));
        if (reset == 0) {
            driver_->Click(kResetFree);
            driver_->Step(3);
            continue;
        }
        driver_->Click(kResetAd);
        ASSERT_TRUE(driver_->RunUntil([&] { return closed > 0; }, 50 * 60));
        EXPECT_EQ(table->medal, 1) << "the reward comes after the ad";
        driver_->Step(20);
    }
    EXPECT_EQ(table->medal, 2);
    EXPECT_EQ(table->level, 1);
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UIReset>(UI()));
    driver_->Step(50 * 60);
    EXPECT_EQ(table->medal, 2) << "paid once";
    EXPECT_EQ(closed, 1);
    eng::Ads().Unsubscribe(subscription);
}

TEST_F(UpgradePanelTest, AtTheMaximumLevelTheResetButtonOpensTheMedalWindowUntilEveryResetIsUsed) {
    Begin();
    ForgingTable* table = Table(1);
    const DocForgingTable& row = ForgingTableSystem::DocData(table);
    table->level = row.MaxLevel;
    TapTable(1);
    ForgingTableUpgradeInfoViewComponent* panel = Panel();
    EXPECT_TRUE(Shown(panel->resetButton.Get()));
    EXPECT_FALSE(Shown(panel->upgradeButton.Get()));
    EXPECT_FALSE(panel->resetButtonText->text.empty());
    EXPECT_NE(panel->resetButtonText->text, "MAX");
    EXPECT_EQ(SpriteOf(panel->resetButtonImage.Get()), kUpgradeResetSprite);
    EXPECT_FLOAT_EQ(panel->levelProgressImage->FillAmount(), 1.0f);
    EXPECT_FALSE(Shown(panel->levelProgressEndImage.Get()));
    // A due reset shows the blue dot, whatever the wallet holds: once its sprite has loaded, and again
    // when the loaded sprite answers at once.
    SetMoney(1);
    driver_->Step(2);
    EXPECT_EQ(DotOf(TableView(1)), kUpgradeBlueDot);
    SetMoney(0);
    EXPECT_EQ(DotOf(TableView(1)), kUpgradeBlueDot);

    driver_->Click(panel->resetButton->GetNode());
    driver_->Step(3);
    ASSERT_TRUE(UIComponentSystem::IsWindowInVisible<UIReset>(UI()));
    driver_->Click(kResetFree);
    driver_->Step(3);
    EXPECT_EQ(table->level, 1);
    EXPECT_EQ(table->medal, 1);
    // A tap on the screen's interface closes the world's panel; opened again, it shows the new level.
    EXPECT_FALSE(panel->isShow);
    TapTable(1);
    EXPECT_TRUE(Shown(panel->upgradeButton.Get())) << "after the reset the table levels up again";
    EXPECT_FALSE(Shown(panel->resetButton.Get()));

    // Every reset used: a grey "MAX" that opens nothing.
    table->medal = row.MaxReset;
    table->level = row.MaxLevel;
    ForgingTableUpgradeInfoViewComponentSystem::RefreshView(panel);
    driver_->Step(3);
    EXPECT_EQ(panel->resetButtonText->text, "MAX");
    EXPECT_EQ(SpriteOf(panel->resetButtonImage.Get()), kUpgradeGreySprite);
    const int sounds = UpgradeSounds();
    driver_->Click(panel->resetButton->GetNode());
    driver_->Step(3);
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UIReset>(UI()));
    EXPECT_EQ(UpgradeSounds(), sounds + 1) << "only the sound";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(UpgradePanelTest, ItMovesToTheTappedTableClosesOnATapElsewhereAndGoesWithItsWorld) {
    Begin();
    SetMoney(1e30);
    ASSERT_TRUE(ForgingTableSystem::Unlock(Table(2)));
    driver_->Step(3);
    driver_->Click(kUnlockYes);
    ASSERT_TRUE(
        driver_->RunUntil([&] { return TableView(2)->threeDCanvasTransform->ActiveInHierarchy(); }, 100));

    TapTable(1);
    ForgingTableUpgradeInfoViewComponent* panel = Panel();
    ASSERT_EQ(panel->modelEntity.get(), Table(1));
    const float firstX = panel->templateObjTransform->Position().x;
    TapTable(2);
    EXPECT_TRUE(panel->isShow);
    EXPECT_EQ(panel->modelEntity.get(), Table(2)) << "a tap on another table's button shows that table";
    EXPECT_GT(panel->templateObjTransform->Position().x, firstX);
    driver_->Tap(CentreOf(panel->levelText->GetNode()));
    EXPECT_TRUE(panel->isShow) << "a tap on the panel itself keeps it open";
    driver_->Tap({900.0f, 500.0f});
    EXPECT_FALSE(panel->isShow);
    EXPECT_FALSE(panel->templateObjTransform->ActiveSelf());
    EXPECT_EQ(panel->modelEntity.get(), nullptr);

    // A world reset takes the open panel with the world's views; the rebuilt world has its own, closed.
    TapTable(1);
    ASSERT_TRUE(panel->isShow);
    World* world = WorldOf(1);
    UnlockEverything(world);
    driver_->Step(10);
    ASSERT_TRUE(WorldSystem::CanReset(world));
    Ref<ForgingTableUpgradeInfoViewComponent> old = panel;
    eng::Ref<eng::Node> oldObject = panel->templateObjTransform;
    WorldViewComponentSystem::ResetPanelOf(world)
        ->GetComponent<ESUpdateFactoryViewComponent>()
        ->E_UnlockBtn()
        ->onClick.Invoke();
    ASSERT_TRUE(driver_->RunUntil(
        [&] { return Panel() && Panel() != old.get() && Panel()->templateObjTransform; }, 600));
    driver_->Step(120);
    EXPECT_TRUE(old->IsDisposed());
    EXPECT_EQ(oldObject.Get(), nullptr) << "the old panel's object went with it";
    ForgingTableUpgradeInfoViewComponent* rebuilt = Panel();
    EXPECT_FALSE(rebuilt->isShow);
    EXPECT_FALSE(rebuilt->templateObjTransform->ActiveSelf());
    if (UIComponentSystem::IsWindowInVisible<UIForgeTableUnlock>(UI())) driver_->Click(kUnlockYes);
    ASSERT_TRUE(driver_->RunUntil(
        [&] { return TableView(1) && TableView(1)->threeDCanvasTransform->ActiveInHierarchy(); }, 200));
    TapTable(1);
    EXPECT_TRUE(rebuilt->isShow);
    EXPECT_EQ(rebuilt->modelEntity.get(), Table(1));
    EXPECT_EQ(Table(1)->level, 1);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(UpgradePanelTest, OpenOverTheMainScreenItTakesTheTapsOfItsWholeAreaAndWindowsStillCoverIt) {
    Begin();
    TapTable(1);
    ForgingTableUpgradeInfoViewComponent* panel = Panel();
    ASSERT_TRUE(panel->isShow);
    // Wherever the table stands, the panel may come over a button of the main screen: here its middle
    // lies on the settings button.
    eng::Node* bg = UIFindHelper::FindDeepChild(panel->templateObjTransform.Get(), "3DCanvas/Bg");
    eng::Node& settings = UIMainSystem::Of(game_)->View()->E_SettingButtonButton()->GetNode();
    eng::Camera* camera = bg->GetInParent<eng::Canvas>()->EventCamera();
    const eng::Vec3 target = camera->ScreenPointToRay(CentreOf(settings)).origin;
    const eng::Vec3 middle = eng::WorldRectPoint(*bg, {0.5f, 0.5f});
    eng::Node& object = *panel->templateObjTransform;
    object.SetPosition(object.Position() + eng::Vec3{target.x - middle.x, target.y - middle.y, 0.0f});
    driver_->Step(1);

    int overMainScreen = 0;
    for (float fx = 0.05f; fx < 1.0f; fx += 0.1f) {
        for (float fy = 0.05f; fy < 1.0f; fy += 0.1f) {
            const eng::Vec2 at = eng::WorldToScreenPoint(camera, eng::WorldRectPoint(*bg, {fx, fy}));
            for (const eng::GraphicEntry& e : eng::CollectGraphicsInDrawOrder())
                if (e.graphic->GetNode().IsChildOf(UIMainSystem::Of(game_)->View()->uiTransform.Get()) &&
                    eng::GraphicHitPoint(e, at)) {
                    ++overMainScreen;
                    break;
                }
            const std::optional<eng::GraphicHit> hit = eng::TopmostGraphicHit(at);
            ASSERT_TRUE(hit);
            EXPECT_TRUE(hit->entry.graphic->GetNode().IsChildOf(bg))
                << fx << "," << fy << ": " << hit->entry.graphic->GetNode().Name();
        }
    }
    EXPECT_GT(overMainScreen, 0) << "the main screen lies under part of the panel";
    driver_->Tap(CentreOf(settings));
    EXPECT_TRUE(panel->isShow) << "the tap went to the panel";
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UISetting>(UI()));

    // A window opened meanwhile lies over the panel.
    UIComponentSystem::ShowWindow<UISetting>(UI()).StartDetached();
    driver_->Step(5);
    ASSERT_TRUE(UIComponentSystem::IsWindowInVisible<UISetting>(UI()));
    const std::optional<eng::GraphicHit> hit = eng::TopmostGraphicHit(CentreOf(*bg));
    ASSERT_TRUE(hit);
    EXPECT_FALSE(hit->entry.graphic->GetNode().IsChildOf(bg));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A table high on the screen (an upper floor) has more panel above it than the screen has room for under the
// currency bar: the panel comes down over its table, its level line clear of the bar, its button in reach.
TEST_F(UpgradePanelTest, OpenedHighOnTheScreenItComesDownClearOfTheCurrencyBar) {
    Begin();
    eng::Camera* camera = game_->GetComponent<CameraComponent>()->mainCamera.Get();
    ASSERT_NE(camera, nullptr);
    const eng::Vec3 from = camera->GetNode().Position();
    const eng::Vec3 to{from.x, TableView(1)->templateObjTransform->Position().y - 6.5f, from.z};
    CameraHelper::TouchMove(game_)->SetCameraTargetPos(to);
    camera->GetNode().SetPosition(to);
    driver_->Step(1);
    TapTable(1);
    ForgingTableUpgradeInfoViewComponent* panel = Panel();
    ASSERT_TRUE(panel->isShow);

    // Screen heights (from the bottom): the bar's lower edge, and the tops of the panel and its level line.
    auto top = [](eng::Node& node) {
        const eng::Camera* seen = node.GetInParent<eng::Canvas>()->EventCamera();
        float y = -INFINITY;
        for (const eng::Vec3& corner : eng::GetWorldCorners(node))
            y = std::max(y, eng::WorldToScreenPoint(seen, corner).y);
        return y;
    };
    eng::Node& bar = *UIMainSystem::Of(game_)->View()->ESCurrency()->View()->uiTransform;
    float barBottom = INFINITY;
    const eng::Camera* barCamera = bar.GetInParent<eng::Canvas>()->EventCamera();
    for (const eng::Vec3& corner : eng::GetWorldCorners(bar))
        barBottom = std::min(barBottom, eng::WorldToScreenPoint(barCamera, corner).y);
    ASSERT_LT(barBottom, 1920.0f);
    eng::Node* bg = UIFindHelper::FindDeepChild(panel->templateObjTransform.Get(), "3DCanvas/Bg");
    EXPECT_LE(top(*bg), barBottom);
    EXPECT_LE(top(panel->levelText->GetNode()), barBottom);
    EXPECT_GT(top(*bg), barBottom - 200.0f) << "no further down than it must";

    SetMoney(PriceOf(Table(1), 1));
    TapUpgrade();
    EXPECT_EQ(Table(1)->level, 2);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(UpgradePanelTest, NearTheTopOfTheScreenItOpensUnderTheCurrencyBarAndWindowsCoverBoth) {
    Begin();
    TapTable(1);
    ForgingTableUpgradeInfoViewComponent* panel = Panel();
    ASSERT_TRUE(panel->isShow);
    // The table stands high on the screen: the panel's middle comes onto the money figure.
    eng::Node* bg = UIFindHelper::FindDeepChild(panel->templateObjTransform.Get(), "3DCanvas/Bg");
    ESCurrencyViewComponent* money = UIMainSystem::Of(game_)->View()->ESCurrency()->View();
    eng::Camera* camera = bg->GetInParent<eng::Canvas>()->EventCamera();
    const eng::Vec3 target = camera->ScreenPointToRay(CentreOf(money->E_MoneyText()->GetNode())).origin;
    const eng::Vec3 middle = eng::WorldRectPoint(*bg, {0.5f, 0.5f});
    eng::Node& object = *panel->templateObjTransform;
    object.SetPosition(object.Position() + eng::Vec3{target.x - middle.x, target.y - middle.y, 0.0f});
    driver_->Step(1);

    // The first and the last place in the drawing of the graphics below `node` (later ones lie on top).
    auto drawn = [](const eng::Node* node) {
        std::pair<int, int> places{-1, -1};
        int i = 0;
        for (const eng::GraphicEntry& e : eng::CollectGraphicsInDrawOrder()) {
            if (e.graphic->GetNode().IsChildOf(node)) {
                if (places.first < 0) places.first = i;
                places.second = i;
            }
            ++i;
        }
        return places;
    };
    eng::Node* bar = money->E_MoneyText()->GetNode().Parent()->Parent();
    ASSERT_EQ(bar->Name(), "ES_Currency");
    const auto [barFirst, barLast] = drawn(bar);
    ASSERT_GE(barFirst, 0);
    EXPECT_GT(barFirst, drawn(bg).second) << "the balance lies under the panel";

    // A window opened meanwhile lies over the bar as over the panel.
    UIComponentSystem::ShowWindow<UISetting>(UI()).StartDetached();
    driver_->Step(5);
    ASSERT_TRUE(UIComponentSystem::IsWindowInVisible<UISetting>(UI()));
    const auto [windowFirst, windowLast] =
        drawn(UIComponentSystem::GetWindow(UI(), &UISetting::StaticType())->UITransform());
    EXPECT_GT(windowFirst, drawn(bar).second) << "the balance lies over the settings window";
    EXPECT_GT(windowFirst, drawn(bg).second) << "the panel lies over the settings window";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace forge
