// A started game as the player meets it: the settings reached from the main screen, its boost buttons, and
// the one-shot particles that start-up makes room for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boosts/model/DoubleIncomeComponent.h"
#include "config/ConfigComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/SaveComponent.h"
#include "game/save/SaveComponentSystem.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/ui/UIMain.h"
#include "live/model/UnlockFeatureComponent.h"
#include "platform/engine/anim/Animator.h"
#include "store/AdInterstitial.h"
#include "store/model/AdComponent.h"
#include "tests/common/NewGameFixture.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/camera/CameraTouchMove.h"
#include "ui/effects/VfxHelper.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UISetting.h"
#include "ui/windows/UISwitchLanguage.h"

namespace forge {
namespace {

// Node paths from the scene root. The first two end in a slash and take a child's name; the
// language row ends without one, because the row's number is appended directly, as in "9/E_Btn".
const std::string kMainPanel = "Global/UIRoot/NormalRoot/UI_Main/Panel/";
const std::string kSetting = "Global/UIRoot/PopupRoot/UI_Setting/Image/";
const std::string kLanguageRow = "Global/UIRoot/PopupRoot/UI_SwitchLanguage/Image/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem";

// Starts the whole game for each test and drives it by clicks and frames, so the tests check what
// a tap causes and not just the systems behind it.
class InPlayTest : public test::NewGameTest {
protected:
    void SetUp() override {
        test::NewGameTest::SetUp();
        StartGame();
    }
    // Ends the running game and starts it again, with the save written before as the carrier of
    // state. Pointers taken earlier, such as components or windows, belong to the ended game and
    // must be fetched anew.
    void Restart() {
        TearDown();
        test::NewGameTest::SetUp();
        StartGame();
    }
    UIComponent* UI() { return game_->GetComponent<UIComponent>(); }
    PlayerInfoComponent* Player() { return PlayerInfoComponentSystem::Get(game_); }
    // A tap as the player makes it, then the frames for what it opens to show.
    void Tap(const std::string& path) {
        driver_->Click(path);
        driver_->Step(5);
    }
    template <class W>
    bool Visible() {
        return UIComponentSystem::IsWindowInVisible<W>(UI());
    }
};

TEST_F(InPlayTest, TheSettingsButtonOpensTheSettingsWhoseChoicesTakeEffectAndReachTheSave) {
    // A new game may open with this window up, so it is answered first if it shows.
    if (Visible<UIForgeTableUnlock>()) Tap("Global/UIRoot/NormalRoot/UI_ForgeTableUnlock/E_Bg/Image/E_YesButton");
    Tap(kMainPanel + "E_SettingButton");
    ASSERT_TRUE(Visible<UISetting>());
    CameraTouchMove* pan = CameraHelper::TouchMove(game_);
    ASSERT_NE(pan, nullptr);
    EXPECT_FALSE(pan->CanMove()) << "the world stands still under the settings";

    // Each tap flips a toggle, so the expected "off" below relies on all three being on in a new
    // game.
    for (const char* toggle : {"E_MusicSettingToggle", "E_SoundSettingToggle", "E_VibrationSettingToggle"})
        Tap(kSetting + "EG_Switch/" + toggle);
    EXPECT_FALSE(Player()->musicOn);
    EXPECT_FALSE(Player()->soundOn);
    EXPECT_FALSE(Player()->vibrationOn);
    AudioViewComponent* audio = game_->GetComponent<AudioViewComponent>();
    EXPECT_FALSE(audio->bgmAudioSrc->IsPlaying()) << "the music stops";

    Tap(kSetting + "Buttom/E_LanguageBtn");
    ASSERT_TRUE(Visible<UISwitchLanguage>());
    Tap(kLanguageRow + "9/E_Btn");
    EXPECT_FALSE(Visible<UISwitchLanguage>());
    EXPECT_TRUE(Visible<UISetting>()) << "the settings stay open under the list";
    // The choice is checked twice: in the player's record, which goes into the save, and in the
    // configuration, which holds the language in use.
    EXPECT_EQ(Player()->languageType, LanguageType::Japanese);
    EXPECT_EQ(ConfigComponent::Instance()->CurrentLanguageType, LanguageType::Japanese);

    Tap(kSetting + "E_CloseBtn");
    EXPECT_FALSE(Visible<UISetting>());
    EXPECT_TRUE(pan->CanMove());

    // Saved explicitly to slot 1, so the restart does not depend on when the game would next save
    // by itself.
    SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(game_), 1);
    Restart();
    EXPECT_FALSE(Player()->musicOn);
    EXPECT_FALSE(Player()->soundOn);
    EXPECT_FALSE(Player()->vibrationOn);
    EXPECT_EQ(Player()->languageType, LanguageType::Japanese);
    EXPECT_EQ(ConfigComponent::Instance()->CurrentLanguageType, LanguageType::Japanese) << "applied at start-up";
    EXPECT_FALSE(game_->GetComponent<AudioViewComponent>()->bgmAudioSrc->IsPlaying()) << "no music after the restart";
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// With ads bought off, the two boost buttons of the main screen grant at once, each with the upgrade sound.
TEST_F(InPlayTest, TheMainScreenBoostButtonsSoundWhenTheirBoostTakesEffect) {
    if (Visible<UIForgeTableUnlock>())
        Tap("Global/UIRoot/NormalRoot/UI_ForgeTableUnlock/E_Bg/Image/E_YesButton");
    UnlockFeatureComponent* flags = UnlockFeatureComponentSystem::Flags(game_);
    // The fields are set directly, without playing up to the unlocks; the buttons learn of it
    // through the refresh calls in the loop.
    flags->isDoubleIncomeUnlock = flags->isTransportSpeedUpUnlock = true;
    auto* doubleIncome = game_->GetComponent<DoubleIncomeComponent>();
    auto* speedUp = game_->GetComponent<TransportSpeedUpComponent>();
    // dailyTimes counts the claims left, so 1 leaves each boost exactly the claim its tap uses.
    doubleIncome->dailyTimes = speedUp->dailyTimes = 1;
    AdComponentSystem::RemoveAllAds(game_->GetComponent<AdComponent>());
    struct Case {
        const char* button;
        // Points at the live field, so the value is read after the tap and not copied when the
        // table is built.
        const float* restTime;
    };
    const Case cases[] = {
        {"RightGroup/E_DoubleIncomeButton", &doubleIncome->restTime},
        {"RightGroup/E_TransportSpeedUpButton", &speedUp->restTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The refreshes must come before the tap, because writing the flags and counts above does
        // not itself update the buttons.
        UIMain* main = UIComponentSystem::GetWindow(UI(), &UIMain::StaticType())->GetComponent<UIMain>();
        UIMainSystem::RefreshDoubleIncome(main);
        UIMainSystem::RefreshSpeedUp(main);
        // Cleared last before the tap, so sounds from start-up or from the previous case do not
        // count.
        driver_->Sounds().entries.clear();
        Tap(kMainPanel + c.button);
        EXPECT_GT(*c.restTime, 0.0f);
        // Compares the whole list: a second clip, such as a separate click sound, would fail as
        // surely as a missing one.
        EXPECT_EQ(driver_->Sounds().PlayedClips(), std::vector<std::string>{kSoundUpgrade});
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(InPlayTest, AOneShotParticlePlaysUnderTheEffectNodeUntilItsDurationHasPassed) {
    auto* vfx = game_->GetComponent<VfxComponent>();
    ASSERT_NE(vfx, nullptr) << "start-up adds the parent of loose particle effects";
    eng::Node* node = vfx->templateTransform.Get();
    ASSERT_NE(node, nullptr);

    // The coroutine is kept in a variable so that its completion can be asked for while the frames
    // run.
    CoTask<> play = VfxHelper::PlayParticle(game_, kTreasureMoneyVfx, {1.0f, 2.0f, 0.0f});
    // These 3 frames must be enough for the effect to appear but not to finish. Together with the
    // 55 below, 58 frames have to cover its full duration.
    driver_->Step(3);
    // Exactly one child also shows that the node was empty before, so child 0 is the effect just
    // played.
    ASSERT_EQ(node->ChildCount(), 1);
    eng::Node* effect = node->GetChild(0);
    auto* particle = effect->GetInChildren<eng::ParticleEffect>(true);
    ASSERT_NE(particle, nullptr);
    EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_EQ(particle->PlayCount(), 1);
    EXPECT_EQ(effect->Position().x, 1.0f);
    EXPECT_EQ(effect->Position().y, 2.0f);
    EXPECT_FALSE(play.IsCompleted());

    // The template plays for one second; then the effect goes back to its pool.
    driver_->Step(55);
    EXPECT_TRUE(play.IsCompleted());
    // Zero children means that the effect has left this node, so the effect and particle pointers
    // should not be used from here on.
    EXPECT_EQ(node->ChildCount(), 0);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace forge
