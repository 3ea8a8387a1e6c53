#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ui/RectTransform.h"
#include "tests/common/UiFixture.h"
#include "ui/helper/UnitNotation.h"
#include "ui/widgets/CommonButtons.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

std::vector<std::string>& Clicks() {
    static std::vector<std::string> clicks;
    return clicks;
}

// A window whose back button hides it and then runs the window's own back action.
class TestBackWindow final : public Entity, public IAwake<> {
    FORGE_ENTITY(TestBackWindow, Entity)
};
class TestBackWindowViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(TestBackWindowViewComponent, Entity)
    FORGE_VIEW_WIDGET(ESBackBtn, ESBackBtnViewComponent, ESBackBtn, "ES_BackBtn")
};
FORGE_WINDOW_VIEW(TestBackWindowViewComponent, TestBackWindow);

FORGE_UI_WINDOW_HANDLER(TestBackWindowEventHandler, TestBackWindow, "UI_TestBack")
    void OnInitWindowData(UIWindow* w) override { w->WindowType = UIWindowType::Normal; }
    void OnInitComponent(UIWindow* w) override { w->AddComponent<TestBackWindow>()->AddComponent<TestBackWindowViewComponent>(); }
    void OnRegisterUIEvent(UIWindow* w) override {
        ESBackBtn* back = View(w)->ESBackBtn();
        ESBackBtnSystem::RegisterUIEvent(back);
        ESBackBtnSystem::AddListener(back, [] { Clicks().push_back("own back action"); });
    }
    void OnShowWindow(UIWindow* w, Entity*) override {
        ESBackBtnSystem::ShowWindow(View(w)->ESBackBtn(), w->GetComponent<TestBackWindow>());
    }
    void OnHideWindow(UIWindow*) override { Clicks().push_back("hidden"); }
    void BeforeUnload(UIWindow*) override {}
    static TestBackWindowViewComponent* View(UIWindow* w) {
        return w->GetComponent<TestBackWindow>()->GetComponent<TestBackWindowViewComponent>();
    }
};

class ButtonWidgetTest : public test::UiTest {
protected:
    int LatencyFrames() const override { return 0; }
    void SetUp() override {
        test::UiTest::SetUp();
        Clicks().clear();
        UseL10N({Row("商店/领取", "Claim", "领取")});
        UnitNotation::Install([](double value, int step) { return CsFormat("{0}/{1}u", value, step); });
    }
    void TearDown() override {
        UnitNotation::Install(nullptr);
        test::UiTest::TearDown();
    }
    // A widget of kind W on a fresh instance of its template, placed in the normal layer.
    template <class W, class V>
    W* Make(const std::string& address, eng::Node** root = nullptr) {
        eng::Node* node = Assets().InstantiateNow(address, Find("Global/UIRoot/NormalRoot"));
        if (root) *root = node;
        Ref<W> widget = Client()->AddChild<W>();
        widget->template AddComponent<V>(node);
        return widget.get();
    }
};

TEST_F(ButtonWidgetTest, ListenersAccumulateAndRunInOrderOnOneClick) {
    eng::Node* root = nullptr;
    ESGetButton* get = Make<ESGetButton, ESGetButtonViewComponent>("ES_GetButton", &root);
    ESGetButtonSystem::AddListener(get, [] { Clicks().push_back("first"); });
    ESGetButtonSystem::AddListener(get, [] { Clicks().push_back("second"); });
    Step();
    driver_->Click("Global/UIRoot/NormalRoot/ES_GetButton/E_Btn");
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"first", "second"}));

    ESGetButtonSystem::SetText(get, "Take it");
    EXPECT_EQ(get->View()->E_GetTextLabel()->text, "Take it");
    ESGetButtonSystem::SetActive(get, false);
    EXPECT_FALSE(root->ActiveSelf());
    ESGetButtonSystem::SetActive(get, false);
    ESGetButtonSystem::SetActive(get, true);
    EXPECT_TRUE(root->ActiveSelf());
    ESGetButtonSystem::AddListener(nullptr, [] {});  // no widget: nothing
}

TEST_F(ButtonWidgetTest, PricesPrintAsPlainDigitsOrUnitNotation) {
    ESGemButton2* gem = Make<ESGemButton2, ESGemButton2ViewComponent>("ES_GemButton2");
    ESGemButton2System::SetText(gem, 1500);
    EXPECT_EQ(gem->View()->E_TextLabel()->text, "1500");
    ESMoneyButton2* money = Make<ESMoneyButton2, ESMoneyButton2ViewComponent>("ES_MoneyButton2");
    ESMoneyButton2System::SetText(money, 1500.0);
    EXPECT_EQ(money->View()->E_TextLabel()->text, "1500/1000u") << "unit notation at step 1000";

    ESGetButtonStore* store = Make<ESGetButtonStore, ESGetButtonStoreViewComponent>("ES_GetButtonStore");
    ESGetButtonStoreSystem::SetText(store, "商店/领取");
    EXPECT_EQ(store->View()->E_GetTextLabel()->text, "Claim");
    ESGetButtonStoreSystem::SetText(store, "没有这一行");
    EXPECT_EQ(store->View()->E_GetTextLabel()->text, "") << "a key without a row leaves the label empty";
    ESGetButtonStoreSystem::SetCountText(store, "2/5");
    EXPECT_EQ(store->View()->E_ADCountLabel()->text, "2/5");
}

// The rewarded-ad button carries its "free" mark on the left and the owner's label (the wheel's "<ad> Spin",
// the prop box's count) on the right: the two boxes stand apart, or a long translation of one runs into the
// other. Each text fills its box when it is long, so boxes that merely touch print the two as one word
// ("GratuitTourner"); they keep a blank of the label's size between them.
TEST_F(ButtonWidgetTest, TheAdButtonsLabelAndFreeMarkStandApart) {
    ESAdButton* ad = Make<ESAdButton, ESAdButtonViewComponent>("ES_AdButton");
    Step();
    eng::Node& label = ad->View()->E_TextLabel()->GetNode();
    eng::Node& free = ad->View()->E_FreeTextLabel()->GetNode();
    eng::Node& button = ad->View()->E_BtnButton()->GetNode();
    auto left = [](eng::Node& n) { return eng::WorldRectPoint(n, {0.0f, 0.5f}).x; };
    auto right = [](eng::Node& n) { return eng::WorldRectPoint(n, {1.0f, 0.5f}).x; };
    const float blank = ad->View()->E_TextLabel()->fontSize / 3.0f * (right(button) - left(button)) /
                        std::as_const(button).Rect()->sizeDelta.x;
    EXPECT_GE(left(label) - right(free), blank) << "the free mark and the label read as one word";
    EXPECT_GE(left(free), left(button));
    EXPECT_LE(right(label), right(button)) << "the label leaves the button";
}

TEST_F(ButtonWidgetTest, CompositesShowExactlyOneOfTheMoneyButtonAndItsGreyTwin) {
    ESMoneyButton* pair = Make<ESMoneyButton, ESMoneyButtonViewComponent>("ES_MoneyButton");
    auto shown = [&] {
        return std::make_pair(pair->View()->ESMoneyButton2()->View()->uiTransform->ActiveSelf(),
                              pair->View()->ESMoneyGrayButton2()->View()->uiTransform->ActiveSelf());
    };
    ESMoneyButtonSystem::SetMoneyActive(pair, false);
    EXPECT_EQ(shown(), std::make_pair(false, true));
    ESMoneyButtonSystem::SetMoneyActive(pair, true);
    EXPECT_EQ(shown(), std::make_pair(true, false));
    ESMoneyButtonSystem::SetText(pair, 7.0);
    EXPECT_EQ(pair->View()->ESMoneyGrayButton2()->View()->E_TextLabel()->text, "7/1000u");
    EXPECT_TRUE(ESMoneyButtonSystem::ShowWindowAsync(pair, nullptr).IsCompleted());

    ESADMoneyButton* ad = Make<ESADMoneyButton, ESADMoneyButtonViewComponent>("ES_ADMoneyButton");
    ESADMoneyButtonSystem::SetText(ad, 9.0, false);
    EXPECT_FALSE(ad->View()->ESMoneyButton2()->View()->uiTransform->ActiveSelf());
    EXPECT_TRUE(ad->View()->ESMoneyGrayButton2()->View()->uiTransform->ActiveSelf());
    EXPECT_EQ(ad->View()->ESMoneyButton2()->View()->E_TextLabel()->text, "9/1000u");

    Ref<ESMoneyButton2> child = pair->View()->ESMoneyButton2();
    pair->Dispose();
    EXPECT_TRUE(child->IsDisposed()) << "a composite takes its child widgets along";
}

TEST_F(ButtonWidgetTest, TheBackButtonHidesItsWindowThenRunsTheWindowsOwnAction) {
    Await(UIComponentSystem::ShowWindow<TestBackWindow>(UI()));
    Step();
    driver_->Click("Global/UIRoot/NormalRoot/UI_TestBack/ES_BackBtn/E_BackBtn");
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"hidden", "own back action"}));
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<TestBackWindow>(UI()));
    EXPECT_NE(UIComponentSystem::GetWindow<TestBackWindow>(UI()), nullptr) << "it stays loaded";

    // Without a remembered window the click hides nothing.
    ESBackBtn* loose = Make<ESBackBtn, ESBackBtnViewComponent>("ES_BackBtn");
    ESBackBtnSystem::OnBack(loose);
    ESBackBtnSystem::ShowWindow(loose, Client());
    EXPECT_EQ(loose->windowId, nullptr);
}

}  // namespace
}  // namespace forge
