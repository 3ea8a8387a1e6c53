// The tutorial's talking panel over the main screen, in both of its places: low for most steps, raised for
// the steps about the customers and the sale at the bottom of the world; and over a window that opens while
// it talks.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/UIMain.h"
#include "live/TutorialView.h"
#include "live/UILogin7Day.h"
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
    static std::array<float, 4> Box(eng::Node& element) {
        const auto c = eng::GetWorldCorners(element);
        return {c[0].x, c[0].y, c[2].x, c[2].y};
    }
    static bool Apart(const std::array<float, 4>& a, const std::array<float, 4>& b) {
        return a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];
    }
};

TEST_F(TutorialPanelTest, NeitherPlaceOfThePanelHidesTheSaleButtonOrTheTopRows) {
    UIMain* main = Open<UIMain>();
    ASSERT_NE(main, nullptr);
    flags_->hasGetSaleMoney = true;
    UIMainSystem::RefreshSaleButton(main);
    ASSERT_TRUE(Shown(main->View()->E_SaleButtonButton()));
    UIMainViewComponent* screen = main->View();
    ESCurrencyViewComponent* bar = screen->ESCurrency()->View();
    // Wherever each of these shows when it shows.
    const std::vector<std::pair<const char*, eng::Node*>> uncovered = {
        {"the sale button", &screen->E_SaleButtonButton()->GetNode()},
        {"the money", bar->E_MoneyText()->GetNode().Parent()},
        {"the diamonds", bar->E_DiamondBg()},
        {"the hammer coins", bar->E_ForgeCoinBg()},
        {"the settings button", &screen->E_SettingButtonButton()->GetNode()},
        {"the no-ads button", &screen->E_NoAdButtonButton()->GetNode()},
        {"the quest", screen->ES_TaskRoot()},
    };
    client_->AddComponent<GuideComponent>()->curId = 1;
    UIGuide* window = Open<UIGuide>();
    ASSERT_NE(window, nullptr);
    ESGuideInfoViewComponent* panel = window->View()->ES_GuideInfo()->View();

    for (bool raised : {false, true}) {
        SCOPED_TRACE(raised ? "raised" : "low");
        Await(UIGuideSystem::Load(window, false, false, raised));
        Step(20);  // the pop-in has ended
        for (eng::Image* part : {panel->E_SlimeImage(), panel->E_BgImage()}) {
            ASSERT_TRUE(Shown(part));
            const std::string name = part->GetNode().Name();
            const auto box = Box(part->GetNode());
            for (const auto& [what, element] : uncovered)
                EXPECT_TRUE(Apart(box, Box(*element))) << name << " over " << what;
            EXPECT_GE(box[1], 0.0f) << name << " below the bottom of the screen";
            EXPECT_LE(box[3], static_cast<float>(eng::Screen().height) + 0.5f)
                << name << " past the top of the screen";
        }
    }
}

// The seven-day window opens over a new game while the first step's panel still talks, low on the screen: its
// claim and close buttons stay in sight beside the panel.
TEST_F(TutorialPanelTest, TheLowPanelLeavesTheSevenDayWindowsButtonsInSight) {
    client_->AddComponent<GuideComponent>()->curId = 1;
    UILogin7Day* days = Open<UILogin7Day>();
    ASSERT_NE(days, nullptr);
    UIGuide* window = Open<UIGuide>();
    ASSERT_NE(window, nullptr);
    Await(UIGuideSystem::Load(window, false, false, false));
    Step(20);  // both have popped in
    ESGuideInfoViewComponent* panel = window->View()->ES_GuideInfo()->View();
    const std::vector<std::pair<const char*, eng::Node*>> uncovered = {
        {"the claim button", &days->View()->ESGetButton()->View()->E_BtnButton()->GetNode()},
        {"the claimed day's button", &days->View()->ESGetButtonGray()->View()->E_BtnButton()->GetNode()},
        {"the close button", &days->View()->E_CloseButtonButton()->GetNode()},
    };
    for (eng::Image* part : {panel->E_SlimeImage(), panel->E_BgImage()}) {
        ASSERT_TRUE(Shown(part));
        for (const auto& [what, element] : uncovered)
            EXPECT_TRUE(Apart(Box(part->GetNode()), Box(*element)))
                << part->GetNode().Name() << " over " << what;
    }
    const auto box = Box(*days->View()->uiTransform->Find("Panel"));
    EXPECT_LE(box[3], static_cast<float>(eng::Screen().height)) << "the window past the top of the screen";
}

}  // namespace
}  // namespace forge
