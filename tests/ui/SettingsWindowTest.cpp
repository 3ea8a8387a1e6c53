/*
 * Clicks through the settings, language and rating windows by node path and checks what arrives in
 * the player's settings, the audio, the vibration and the camera. The settings live on
 * TestSettingsPlayer, whose fields are bound to PlayerSettingsHelper, so a test can read a click's
 * effect there or change a field without the window. AddClientComponents makes the bindings and
 * adds the view components, while SetUp loads the tables and the world and finds the camera's
 * CameraTouchMove. The rating dialog is replaced by a counter that the event handler and the tests
 * share.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/UiFixture.h"
#include "runtime/events/AEvent.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/camera/CameraTouchMove.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/settings/PlayerSettings.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UISetting.h"
#include "ui/windows/UISwitchLanguage.h"

namespace forge {
namespace {

// The static lives as long as the process, so a count from one test would carry into the next; the
// reference lets SetUp and the rating test set it back to zero.
int& RateAsked() {
    static int asked = 0;
    return asked;
}

// Stands for the ads layer's rating dialog.
FORGE_EVENT(ShowRateEventSettingsTestRecord, SceneType::Client, ShowRateEvent) {
    ++RateAsked();
    co_return;
}

// The player's saved settings, as the player state one level up keeps them.
class TestSettingsPlayer final : public Entity, public IAwake<> {
    FORGE_ENTITY(TestSettingsPlayer, Entity)
    bool musicOn = true;
    bool soundOn = false;
    bool vibrationOn = true;
    bool hasRate = false;
    LanguageType languageType = LanguageType::English;
};

constexpr const char* kSetting = "Global/UIRoot/PopupRoot/UI_Setting/Image";
constexpr const char* kRate = "Global/UIRoot/NormalRoot/UI_Rate/Bg";

class SettingsWindowTest : public test::UiTest {
protected:
    // SetUp checks the table load and the scene's status straight after starting them, with no
    // frame in between, so loading must not take any frames here.
    int LatencyFrames() const override { return 0; }
    std::vector<std::filesystem::path> ExtraCatalogs() const override { return {FORGE_TABLE_CATALOG}; }
    void AddClientComponents() override {
        test::UiTest::AddClientComponents();
        player_ = Client()->AddComponent<TestSettingsPlayer>();
        // All four members are bools, so two swapped arguments would still compile and quietly tie
        // a switch to the wrong setting.
        PlayerSettingsHelper::Bind<TestSettingsPlayer>(&TestSettingsPlayer::musicOn, &TestSettingsPlayer::soundOn,
                                                       &TestSettingsPlayer::vibrationOn, &TestSettingsPlayer::hasRate);
        PlayerSettingsHelper::BindLanguage<TestSettingsPlayer>(&TestSettingsPlayer::languageType);
        vibration_ = Client()->AddComponent<VibrationViewComponent>();
        audio_ = Client()->AddComponent<AudioViewComponent>();
    }
    void SetUp() override {
        test::UiTest::SetUp();
        RateAsked() = 0;
        CoTask<> load = ConfigComponentSystem::Load(ConfigComponent::Instance());
        ASSERT_TRUE(load.IsCompleted());
        load.GetResult();
        ConfigComponent::Instance()->CurrentLanguageType = LanguageType::English;
        eng::AssetHandle world = Assets().LoadScene("Test_World", eng::SceneLoadMode::Additive);
        ASSERT_EQ(world.Status(), eng::AssetStatus::Succeeded) << world.Error();
        Step();
        move_ = Client()->AddComponent<CameraComponent>()->mainCamera->GetNode().Get<CameraTouchMove>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use move_
        // without a null check.
        ASSERT_NE(move_, nullptr);
    }
    void TearDown() override {
        PlayerSettingsHelper::SetLookup({});
        PlayerSettingsHelper::SetLanguageLookup({});
        test::UiTest::TearDown();
    }
    void Click(const std::string& path) {
        driver_->Click(path);
        Step();
    }
    eng::Toggle* Switch(const char* name) {
        return Find(std::string(kSetting) + "/EG_Switch/" + name)->Get<eng::Toggle>();
    }

    TestSettingsPlayer* player_ = nullptr;
    AudioViewComponent* audio_ = nullptr;
    VibrationViewComponent* vibration_ = nullptr;
    CameraTouchMove* move_ = nullptr;
};

TEST_F(SettingsWindowTest, TheSwitchesShowTheSavedSettingsAndTheirChangesReachAudioAndVibration) {
    Await(UIComponentSystem::ShowWindow<UISetting>(UI()));
    Step();
    EXPECT_TRUE(Switch("E_MusicSettingToggle")->IsOn());
    EXPECT_FALSE(Switch("E_SoundSettingToggle")->IsOn());
    EXPECT_TRUE(Switch("E_VibrationSettingToggle")->IsOn());
    EXPECT_TRUE(Find(std::string(kSetting) + "/Buttom/E_RestorePurchaseButton")->ActiveSelf())
        << "restoring purchases is offered";
    EXPECT_FALSE(move_->CanMove()) << "the world stands still under the settings";

    // Drops whatever was recorded while opening. The music then goes from on to off to on, and the
    // list must hold exactly one BGM_Main, so switching off plays nothing and the clicks add no
    // sound of their own.
    driver_->Sounds().entries.clear();
    Click(std::string(kSetting) + "/EG_Switch/E_MusicSettingToggle");
    EXPECT_FALSE(player_->musicOn);
    Click(std::string(kSetting) + "/EG_Switch/E_MusicSettingToggle");
    EXPECT_TRUE(player_->musicOn);
    EXPECT_EQ(driver_->Sounds().PlayedClips(), std::vector<std::string>{"BGM_Main"}) << "switching music on plays it";
    Click(std::string(kSetting) + "/EG_Switch/E_MusicSettingToggle");
    EXPECT_FALSE(audio_->bgmAudioSrc->IsPlaying());

    Click(std::string(kSetting) + "/EG_Switch/E_SoundSettingToggle");
    EXPECT_TRUE(player_->soundOn);
    Click(std::string(kSetting) + "/EG_Switch/E_VibrationSettingToggle");
    EXPECT_FALSE(player_->vibrationOn);
    // Asks for a vibration directly. The pulse list is not cleared in this test, so the check also
    // fails if an earlier click had pulsed.
    VibrationComponentSystem::Play(vibration_);
    EXPECT_TRUE(driver_->HapticPulses().pulses.empty()) << "vibration switched off";

    Click(std::string(kSetting) + "/E_CloseBtn");
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UISetting>(UI()));
    EXPECT_TRUE(move_->CanMove());

    // Showing again reads the settings as they are now.
    player_->vibrationOn = true;
    Await(UIComponentSystem::ShowWindow<UISetting>(UI()));
    // Vibration was clicked off and then set on in the field alone, so the toggle is right only if
    // showing reads the field again; sound is still on from its click.
    EXPECT_TRUE(Switch("E_VibrationSettingToggle")->IsOn());
    EXPECT_TRUE(Switch("E_SoundSettingToggle")->IsOn());
}

TEST_F(SettingsWindowTest, PickingALanguageFromTheSettingsHidesOnlyTheList) {
    Await(UIComponentSystem::ShowWindow<UISetting>(UI()));
    Step();
    Click(std::string(kSetting) + "/Buttom/E_LanguageBtn");
    ASSERT_TRUE(UIComponentSystem::IsWindowInVisible<UISwitchLanguage>(UI()));
    Click("Global/UIRoot/PopupRoot/UI_SwitchLanguage/Image/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem1/E_Btn");
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UISwitchLanguage>(UI()));
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible<UISetting>(UI()));
    EXPECT_EQ(player_->languageType, LanguageType::ChineseSimplified);
    EXPECT_EQ(Find(std::string(kSetting) + "/Image/E_Title")->Get<eng::Text>()->text, "设置")
        << "the open window's texts are already in the new language";
    // The list is gone but the settings window is still open, so the camera stays held.
    EXPECT_FALSE(move_->CanMove());
}

TEST_F(SettingsWindowTest, BothAnswersOfTheRatingQuestionMarkItAnsweredButOnlyYesAsksForTheDialog) {
    struct Case {
        const char* button;
        int asked;
    };
    for (const Case& c : {Case{"E_NoButton", 0}, Case{"E_YesButton", 1}}) {
        // Both answers set hasRate, so without this reset the Yes case could pass on what the No
        // case left. With the counter at zero as well, No must leave it at 0 and Yes must raise it
        // to 1.
        player_->hasRate = false;
        RateAsked() = 0;
        Await(UIComponentSystem::ShowWindow<UIRate>(UI()));
        Step();
        Click(std::string(kRate) + "/" + c.button);
        EXPECT_TRUE(player_->hasRate) << c.button;
        EXPECT_EQ(RateAsked(), c.asked) << c.button;
        EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UIRate>(UI())) << c.button;
    }
}

}  // namespace
}  // namespace forge
