// The daily forging event in a whole game on the fixed clock, by taps only: the main screen's button opens
// the daily forge once the event's gate is open, strikes on the forge bed fill the first item until its row
// shows the reward, a tap on the row pays it (and the pass gains its experience), the hammer window takes
// the coins, and the close button goes back to the main screen.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "game/model/FeatureComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/ui/UIMain.h"
#include "live/DailyForgeSystem.h"
#include "live/DailyForgeWindows.h"
#include "live/model/UnlockFeatureComponent.h"
#include "platform/services/Services.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Scene.h"
#include "tests/e2e/GameSessionFixture.h"
#include "ui/l10n/L10NEvent.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

class DailyForgeGameTest : public test::GameSessionTest {
protected:
    void SetUp() override {
        OpenGame(5);
        if (HasFatalFailure()) return;
        DismissUnlockWindow();
        forge_ = DailyForgingComponentSystem::Of(game_);
        ASSERT_NE(forge_, nullptr);
    }

    UIMainViewComponent* Main() { return UIMainSystem::Of(game_)->View(); }
    UIDailyForge* Window() { return UIDailyForgeSystem::Of(game_); }
    PlayerInfoComponent* Wallet() { return PlayerInfoComponentSystem::Get(game_); }
    static bool Shown(eng::Node* node) { return node && node->ActiveInHierarchy(); }

    DailyForgingComponent* forge_ = nullptr;
};

TEST_F(DailyForgeGameTest, TheDailyForgeOpensByTapStrikesFillTheFirstItemAndItsRowPaysOnce) {
    eng::Button* open = Main()->E_DailyForgeBtnButton();
    ASSERT_FALSE(Shown(&open->GetNode())) << "hidden while the gate is closed";
    forge_->GetComponent<FeatureComponent>()->unlock = true;
    UIMainSystem::RefreshDailyForgingBtn(UIMainSystem::Of(game_));
    ASSERT_TRUE(Shown(&open->GetNode()));

    Driver().Click(open->GetNode());
    ASSERT_TRUE(PlayUntil([&] { return UIComponentSystem::IsWindowInVisible<UIDailyForge>(Ui()); }, 2));
    UIDailyForge* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->esForgeRewardItems.size(), forge_->childDict.Count());
    ESForgeRewardItem* first = window->esForgeRewardItems.front().get();
    ASSERT_EQ(first->data->configId, 1);
    EXPECT_FALSE(Shown(first->View()->EG_Unlock())) << "the item shows until it is forged";
    EXPECT_TRUE(forge_->isFirstDailyForging);

    // Strike until the first row shows its reward; a tap during a wind-up is refused.
    eng::Node& bed = window->View()->E_ForegeBedButton()->GetNode();
    int taps = 0;
    while (!Shown(first->View()->EG_Unlock()) && taps < 400) {
        Driver().Click(bed);
        ++taps;
        PlayUntil([&] { return !window->isForge; }, 1);
    }
    ASSERT_TRUE(Shown(first->View()->EG_Unlock()));
    EXPECT_FALSE(forge_->isFirstDailyForging) << "a strike under the first-visit pointer ends the first visit";
    const DocDailyForging& row = DailyForgingModel::DocData(first->data.get());
    const float strike = ForgingHammerComponentSystem::GetOnceProgress(forge_->GetComponent<ForgingHammerComponent>());
    EXPECT_EQ(taps, static_cast<int>(std::ceil(row.Progress / strike)));
    EXPECT_EQ(forge_->currentId, row.NextId) << "the bed moved on to the next item";
    EXPECT_FLOAT_EQ(window->data->currentProgress, 0);

    const double coins = Wallet()->hammerCoin;
    Driver().Click(first->View()->E_BgButton()->GetNode());
    EXPECT_TRUE(first->data->hasCollect);
    EXPECT_TRUE(Shown(first->View()->EG_AlreadyGained()));
    EXPECT_EQ(Wallet()->hammerCoin, coins + 5);
    Driver().Click(first->View()->E_BgButton()->GetNode());
    EXPECT_EQ(Wallet()->hammerCoin, coins + 5) << "a second tap pays nothing";
    auto* pass = forge_->GetComponent<DailyForgingBattlePassComponent>();
    EXPECT_FLOAT_EQ(DailyForgingModel::GetBpProgress(pass).first, 1);

    // Held hammer coins show the hammer button; enough of them buy a level in its window.
    ESHummerUpggradeBtn* hammerButton = window->View()->ESHummerUpggradeBtn();
    ASSERT_TRUE(Shown(hammerButton->View()->uiTransform.Get()));
    EXPECT_FALSE(Shown(&hammerButton->View()->E_RedDotImage()->GetNode()));
    PlayerInfoComponentSystem::AddHammerCoin(Wallet(), 15);
    UIDailyForgeSystem::Refresh(window);
    EXPECT_TRUE(Shown(&hammerButton->View()->E_RedDotImage()->GetNode()));
    Driver().Click(hammerButton->View()->E_ButtonButton()->GetNode());
    ASSERT_TRUE(PlayUntil([&] { return UIComponentSystem::IsWindowInVisible<UIHummerUpgrade>(Ui()); }, 2));
    auto* hammerWindow = UIComponentSystem::GetWindow<UIHummerUpgrade>(Ui());
    // Each value line stands under its own label ("Per strike", "Per automatic blow") and both share one
    // wording, so that wording names no kind of blow: the automatic line never reads "per strike".
    const eng::Text* strikeLabel =
        hammerWindow->View()->uiTransform->Find("E_Bg/E_PerForing")->Get<eng::Text>();
    ASSERT_NE(strikeLabel, nullptr);
    for (int language = 1; language <= 15; ++language) {
        SCOPED_TRACE(language);
        L10NEventSystem::ChangeLanguage(L10NEvent::Instance, static_cast<LanguageType>(language));
        UIHummerUpgradeSystem::Refresh(hammerWindow);
        // Without its first letter, which a label writes as a capital and a sentence may not.
        const std::string label = strikeLabel->text;
        size_t first = 1;
        while (first < label.size() && (static_cast<unsigned char>(label[first]) & 0xC0) == 0x80) ++first;
        ASSERT_LT(first, label.size());
        const std::string automatic = hammerWindow->View()->E_PerAutoForingNumText()->text;
        EXPECT_FALSE(automatic.empty());
        EXPECT_EQ(automatic.find(label.substr(first)), std::string::npos) << automatic << " under " << label;
    }
    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, LanguageType::English);
    Driver().Click(hammerWindow->View()->E_ForgeCoinBtnButton()->GetNode());
    EXPECT_EQ(forge_->GetComponent<ForgingHammerComponent>()->level, 2);
    EXPECT_EQ(Wallet()->hammerCoin, coins + 20 - 20);
    Driver().Click(hammerWindow->View()->E_CloseBtnButton()->GetNode());

    Driver().Click(window->View()->E_CloseBtnButton()->GetNode());
    ASSERT_TRUE(PlayUntil([&] { return !UIComponentSystem::IsWindowInVisible<UIDailyForge>(Ui()); }, 2));
    for (const auto& entry : Driver().Log().entries) EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
}

// The scripted player's visit, once the chain has come far enough to offer the automatic forge: it opens
// the offer from the forge and takes a run for an ad.
class DailyForgeAutoplayTest : public test::GameSessionTest {};

TEST_F(DailyForgeAutoplayTest, TheScriptedPlayerTakesARunOfTheAutomaticForge) {
    OpenGame(5, true);
    ASSERT_FALSE(HasFatalFailure());
    FinishTutorial();
    DailyForgingComponent* forge = DailyForgingComponentSystem::Of(game_);
    ASSERT_NE(forge, nullptr);
    forge->GetComponent<FeatureComponent>()->unlock = true;
    forge->canShowAutoForge = true;
    UIMainSystem::RefreshDailyForgingBtn(UIMainSystem::Of(game_));
    ASSERT_TRUE(PlayUntil([&] { return forge->actionRestTime > 0; }, 300)) << "no run is taken";
    EXPECT_TRUE(PlayUntil([&] { return session_->Report().autoForgeRunsTaken == 1; }, 10));
    app::RunReport report = session_->Report();
    EXPECT_EQ(report.autoForgeOffersOpened, 1);
    EXPECT_EQ(report.windowsOpened["UIAutoForge"], 1) << "from the daily forge's button";
    EXPECT_NE(forge->actionTimerId, 0) << "the automatic forge strikes";
}

}  // namespace
}  // namespace forge
