/*
 * Checks the language list from two sides: how the window itself behaves, and how texts elsewhere
 * follow a pick. The first fixture supplies one text row of its own and shows the window in SetUp,
 * so its tests begin with the list open. The second loads the game's table and opens the list
 * through Pick each time. Both bind a player component's language field through a static call on
 * PlayerSettingsHelper, so each TearDown empties that lookup instead of leaving it set for the
 * next test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/UiFixture.h"
#include "ui/settings/PlayerSettings.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UISwitchLanguage.h"

namespace forge {
namespace {

// Stands for the player's settings, which keep the choice.
class TestPlayerLanguage final : public Entity, public IAwake<> {
    FORGE_ENTITY(TestPlayerLanguage, Entity)
    LanguageType languageType = LanguageType::English;
};

// The button of the i-th row of the language list.
std::string LanguageRowPath(int i) {
    // Rows count from 1, so 9 gives a path ending in ES_SwitchLanguageItem9/E_Btn.
    return "Global/UIRoot/PopupRoot/UI_SwitchLanguage/Image/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem" +
           std::to_string(i) + "/E_Btn";
}

class SwitchLanguageTest : public test::UiTest {
protected:
    void SetUp() override {
        test::UiTest::SetUp();
        player_ = Client()->AddComponent<TestPlayerLanguage>();
        PlayerSettingsHelper::BindLanguage<TestPlayerLanguage>(&TestPlayerLanguage::languageType);
        DocL10N title = Row("语言切换界面/标题", "Language", "语言");
        title.JA = "言語";
        UseL10N({title});
        ConfigComponent::Instance()->CurrentLanguageType = LanguageType::English;
        // Comes last, so that the binding, the text row and English are in place when the window
        // first shows its mark and title. No frame is run here; the tests that click call Step
        // first.
        Await(UIComponentSystem::ShowWindow<UISwitchLanguage>(UI()));
    }
    void TearDown() override {
        PlayerSettingsHelper::SetLanguageLookup({});
        test::UiTest::TearDown();
    }
    // Also used after a pick, when the window is hidden: GetWindow still finds it, because hiding
    // does not remove it.
    UISwitchLanguageViewComponent* View() { return UIComponentSystem::GetWindow<UISwitchLanguage>(UI())->View(); }
    // Collects every marked row instead of stopping at the first, so a mark left behind on the old
    // language shows up as a second entry.
    std::vector<int> MarkedRows() {
        std::vector<int> marked;
        for (int i = 1; i <= 15; ++i)
            if (View()->Row(i)->View()->E_SelectImage()->GetNode().ActiveSelf()) marked.push_back(i);
        return marked;
    }

    Ref<TestPlayerLanguage> player_;
};

TEST_F(SwitchLanguageTest, OpensOnThePopUpLayerWithTheCurrentLanguageMarkedAndThaiShown) {
    EXPECT_EQ(UIComponentSystem::GetWindow(UI(), &UISwitchLanguage::StaticType())->UITransform()->Parent(),
              Find("Global/UIRoot/PopupRoot"));
    EXPECT_EQ(MarkedRows(), std::vector<int>{2});
    // A row's number equals the value of its language: 1 is ChineseSimplified, 2 English and 9
    // Japanese. The row numbers clicked and those expected from MarkedRows rest on this.
    for (int i = 1; i <= 15; ++i) EXPECT_EQ(static_cast<int>(View()->Row(i)->LanguageType), i);
    EXPECT_TRUE(View()->Row(13)->View()->uiTransform->ActiveSelf()) << "the layout hides the Thai row; the show reveals it";
    EXPECT_EQ(View()->E_TitleLabel()->text, "Language");
}

TEST_F(SwitchLanguageTest, PickingARowKeepsTheChoiceSwitchesEveryTextAndHidesTheList) {
    Step();
    driver_->Click(LanguageRowPath(9));
    EXPECT_EQ(player_->languageType, LanguageType::Japanese) << "the choice goes to the player's settings";
    EXPECT_EQ(ConfigComponent::Instance()->CurrentLanguageType, LanguageType::Japanese);
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UISwitchLanguage>(UI()));
    EXPECT_EQ(View()->E_TitleLabel()->text, "言語") << "bound texts of the hidden window switch too";

    Await(UIComponentSystem::ShowWindow<UISwitchLanguage>(UI()));
    EXPECT_EQ(MarkedRows(), std::vector<int>{9});

    // The row of the language in use does the same; registering again keeps one listener per row.
    ESSwitchLanguageItemSystem::RegisterUIEvent(View()->Row(9));
    EXPECT_EQ(View()->Row(9)->View()->E_BtnButton()->onClick.ListenerCount(), 1);
    // Only the player's field goes back to English; ConfigComponent stays Japanese. Seeing
    // Japanese in the field again therefore proves that the click wrote it, even though the
    // language in use did not change.
    player_->languageType = LanguageType::English;
    Step();
    driver_->Click(LanguageRowPath(9));
    EXPECT_EQ(player_->languageType, LanguageType::Japanese);
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UISwitchLanguage>(UI()));
}

TEST_F(SwitchLanguageTest, TheCloseButtonOnlyHidesTheList) {
    Step();
    driver_->Click("Global/UIRoot/PopupRoot/UI_SwitchLanguage/Image/E_CloseBtn");
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UISwitchLanguage>(UI()));
    EXPECT_EQ(player_->languageType, LanguageType::English);
    EXPECT_EQ(ConfigComponent::Instance()->CurrentLanguageType, LanguageType::English);
}

// The game's own layouts and table: the texts authored in a layout follow the language picked in the list.
class SwitchLanguageGameTextsTest : public test::UiTest {
protected:
    int LatencyFrames() const override { return 0; }
    std::vector<std::filesystem::path> ExtraCatalogs() const override { return {FORGE_TABLE_CATALOG}; }
    void SetUp() override {
        test::UiTest::SetUp();
        Client()->AddComponent<TestPlayerLanguage>();
        PlayerSettingsHelper::BindLanguage<TestPlayerLanguage>(&TestPlayerLanguage::languageType);
        CoTask<> load = ConfigComponentSystem::Load(ConfigComponent::Instance());
        ASSERT_TRUE(load.IsCompleted());
        load.GetResult();
        ConfigComponent::Instance()->CurrentLanguageType = LanguageType::English;
    }
    void TearDown() override {
        PlayerSettingsHelper::SetLanguageLookup({});
        test::UiTest::TearDown();
    }
    // A pick hides the list, so each call shows it anew. The step after the click means callers
    // look at the texts one frame later.
    void Pick(int row) {
        Await(UIComponentSystem::ShowWindow<UISwitchLanguage>(UI()));
        Step();
        driver_->Click(LanguageRowPath(row));
        Step();
    }
};

TEST_F(SwitchLanguageGameTextsTest, TheMainScreenAndAWorldFollowThePickedLanguageHiddenTextsToo) {
    eng::Node* main = Assets().InstantiateNow("UI_Main");
    eng::Node* world = Assets().InstantiateNow("World_1");
    Step();
    // The sale button waits hidden until there is something to sell.
    eng::Node* sale = main->Find("Panel/E_BottomGroup/E_SaleButton");
    // If the button were active from the start, the Chinese check would no longer cover a text
    // that was hidden during the switch.
    ASSERT_FALSE(sale->ActiveSelf());
    struct Shown {
        eng::Node* root;
        const char* path;
        const char* english;
        const char* chinese;
    };
    const std::vector<Shown> texts = {
        {main, "Panel/E_BottomGroup/E_SaleButton/E_SaleText", "SELL", "出售"},
        {main, "Panel/E_SettingButton/Label", "Set", "设置"},
        {world, "ES_UpdateFactory/3DCanvas/Panel/E_Title", "World reset", "世界重置"},
    };
    const auto expectTexts = [&](bool chinese, const char* when) {
        for (const Shown& t : texts)
            EXPECT_EQ(t.root->Find(t.path)->Get<eng::Text>()->text, chinese ? t.chinese : t.english) << t.path << ", " << when;
    };
    expectTexts(false, "as the game starts in English");

    Pick(1);
    ASSERT_EQ(ConfigComponent::Instance()->CurrentLanguageType, LanguageType::ChineseSimplified);
    // Activated after the pick and checked without a step, so a text that caught up only a frame
    // later would fail.
    sale->SetActive(true);
    expectTexts(true, "after picking Chinese (the sale button shown only since)");

    // The sale button is active by now, so this pick covers the same text while it is shown.
    Pick(2);
    ASSERT_EQ(ConfigComponent::Instance()->CurrentLanguageType, LanguageType::English);
    expectTexts(false, "after picking English again");
}

}  // namespace
}  // namespace forge
