// The tutorial's talking panel over the main screen, in both of its places: low for most steps, raised for
// the steps about the customers and the sale at the bottom of the world.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/ui/UIMain.h"
#include "live/TutorialView.h"
#include "live/model/TutorialComponent.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/game/MainScreenFixture.h"

namespace forge {
namespace {

class TutorialPanelTest : public test::WindowTest {
protected:
    void EditTables(testing::TableFiles& files) override {
        DocGuide step;
        step.Id = 1;
        step.Desc = "step";
        step.Icon = "T_Guide_Slime";
        DocGuideConfig first;
        first.GuideFirstId = 1;
        files[std::string(TbGuide::kFileKey)] = testing::KeyedFile(std::vector<DocGuide>{step});
        files[std::string(TbGuideConfig::kFileKey)] = testing::SingleRowFile(first);
    }
    // Left, bottom, right, top of what `element` draws.
    static std::array<float, 4> Box(eng::Behaviour* element) {
        const auto c = eng::GetWorldCorners(element->GetNode());
        return {c[0].x, c[0].y, c[2].x, c[2].y};
    }
    static bool Apart(const std::array<float, 4>& a, const std::array<float, 4>& b) {
        return a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];
    }
};

TEST_F(TutorialPanelTest, NeitherPlaceOfThePanelHidesTheSaleButtonOrTheCurrencyFigures) {
    UIMain* main = Open<UIMain>();
    ASSERT_NE(main, nullptr);
    flags_->hasGetSaleMoney = true;
    UIMainSystem::RefreshSaleButton(main);
    ASSERT_TRUE(Shown(main->View()->E_SaleButtonButton()));
    ESCurrencyViewComponent* bar = main->View()->ESCurrency()->View();
    client_->AddComponent<GuideComponent>()->curId = 1;
    UIGuide* window = Open<UIGuide>();
    ASSERT_NE(window, nullptr);
    ESGuideInfoViewComponent* panel = window->View()->ES_GuideInfo()->View();

    for (bool raised : {false, true}) {
        SCOPED_TRACE(raised ? "raised" : "low");
        Await(UIGuideSystem::Load(window, false, false, raised));
        Step(20);  // the pop-in has ended
        ASSERT_TRUE(Shown(panel->E_BgImage()));
        const auto bubble = Box(panel->E_BgImage());
        EXPECT_TRUE(Apart(bubble, Box(main->View()->E_SaleButtonButton()))) << "over the sale button";
        EXPECT_TRUE(Apart(bubble, Box(bar->E_MoneyText()))) << "over the money";
        EXPECT_TRUE(Apart(bubble, Box(bar->E_DiamondText()))) << "over the diamonds";
        EXPECT_GE(bubble[1], 0.0f);
        EXPECT_LE(bubble[3], static_cast<float>(eng::Screen().height) + 0.5f) << "past the top of the screen";
    }
}

}  // namespace
}  // namespace forge
