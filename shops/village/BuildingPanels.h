#pragma once
// The unlock buttons and the till every village building's panel shows alike: locked, the red dot and one
// of the gem, ad or greyed gem buttons (by whether it can be unlocked and whether ads are removed); open,
// the upgrade button (live or greyed by the red dot), the collect button while there is something to take,
// and the till's money and diamonds.

#include <cstdint>
#include <string>

#include "game/model/NumberUnitConversion.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/widgets/CommonButtons.h"

namespace forge {

struct BuildingPanelState {
    bool unlocked = false;
    bool canUnlock = false;
    bool adsRemoved = false;
    bool upgrade = false;
    int32_t cost = 0;
    bool canCollect = false;
    double money = 0;
    int32_t gem = 0;
};

class BuildingPanels {
public:
    template <class View>
    static void ShowButtonsAndTill(View* view, const BuildingPanelState& s) {
        ViewBehaviourExtension::SetActive(view->E_BluedRedDotImage(), !s.unlocked);
        ESGemButton2System::SetActive(view->ESGemButton2(), !s.unlocked && s.canUnlock);
        ESGemButton2System::SetText(view->ESGemButton2(), s.cost);
        ESAdButtonSystem::SetActive(view->ESAdButton(), !s.unlocked && !s.canUnlock && !s.adsRemoved);
        ESGemGrayButton2System::SetActive(view->ESGemGrayButton2(), !s.unlocked && !s.canUnlock && s.adsRemoved);
        ESGemGrayButton2System::SetText(view->ESGemGrayButton2(), s.cost);
        ESUpgradeButton2System::SetActive(view->ESUpgradeButton2(), s.unlocked && s.upgrade);
        ESUpgradeGrayButton2System::SetActive(view->ESUpgradeGrayButton2(), s.unlocked && !s.upgrade);
        if (eng::Button* collect = view->E_Collect()) ViewBehaviourExtension::SetActiveEx(&collect->GetNode(), s.canCollect);
        if (eng::Text* money = view->E_MoneyText()) money->SetText(NumberUnitConversion::ToUnit(s.money, 1000));
        if (eng::Text* gem = view->E_GemText()) gem->SetText(std::to_string(s.gem));
    }
};

}  // namespace forge
