#pragma once
// The unlock buttons and the till every village building's panel shows alike: locked, the red dot and one
// of the gem, ad or greyed gem buttons (by whether it can be unlocked and whether ads are removed); open,
// the upgrade button (live or greyed by the red dot), the collect button while there is something to take,
// and the till's money and diamonds. Also what their panels do alike: take the building they show, bind the
// buttons, unlock by an ad and fly the collected till to the village window's counters.

#include <cstdint>
#include <string>
#include <type_traits>

#include "game/model/NumberUnitConversion.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "shops/village/VillageEffects.h"
#include "store/model/AdComponent.h"
#include "store/model/AdViewComponent.h"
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

    // The buttons and the till of `panel`'s view as the building's `System` reads `building` now.
    template <class System, class View, class Building>
    static void ShowFor(Entity* panel, View* view, Building* building) {
        const bool unlocked = building->isUnlock;
        const bool canUnlock = System::CanUnlock(building);
        const bool adsRemoved = AdsRemoved(panel);
        const bool upgrade = System::HasRedDot(building);
        const int32_t cost = System::GetUnlockCost(building);
        ShowButtonsAndTill(view, BuildingPanelState{unlocked, canUnlock, adsRemoved, upgrade, cost,
                                                    unlocked && System::CanCollect(building), building->money,
                                                    building->gem});
    }

    // Ads are bought off on the panel's scene.
    static bool AdsRemoved(Entity* panel) {
        Scene* scene = SceneHelper::DomainScene(panel);
        auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
        return ads && ads->isRemoveAll;
    }

    // The panel takes the building it shows (a context of another kind is ignored) and `System` refreshes it.
    template <class Building, class System, class Panel>
    static void ShowWindow(Panel* self, Entity* contextData) {
        if (auto* building = dynamic_cast<Building*>(contextData)) {
            self->data = building;
            System::Refresh(self);
        }
    }

    // The buttons every panel has, each bound to the panel while it lives: gem and ad unlock, both upgrade
    // buttons, collect.
    template <class System, class Panel, class View>
    static void RegisterButtons(Panel* self, View* view) {
        ESGemButton2System::AddListener(view->ESGemButton2(), WhileAlive(self, System::OnGem));
        ESAdButtonSystem::AddListener(view->ESAdButton(), WhileAlive(self, System::OnAd));
        ESUpgradeButton2System::AddListener(view->ESUpgradeButton2(), WhileAlive(self, System::Upgrade));
        ESUpgradeGrayButton2System::AddListener(view->ESUpgradeGrayButton2(),
                                                WhileAlive(self, System::Upgrade));
        if (eng::Button* collect = view->E_Collect())
            collect->onClick.AddListener(WhileAlive(self, System::OnCollect));
    }

    // A rewarded ad whose reward is `grant` on the panel's building, then `after` (may be null) on the panel
    // when it still exists.
    template <class Panel, class Building>
    static void UnlockByAd(Panel* self, const char* placement, void (*grant)(Building*),
                           void (*after)(std::type_identity_t<Panel>*)) {
        Building* building = self->data.get();
        if (!building) return;
        const int64_t buildingId = building->InstanceId();
        const int64_t panelId = self->InstanceId();
        AdViewComponentSystem::ShowRewarded(
            AdViewComponentSystem::Of(SceneHelper::DomainScene(self)), placement,
            [buildingId, panelId, grant, after] {
                if (auto* live = FindLive<Building>(buildingId)) grant(live);
                if (auto* panel = FindLive<Panel>(panelId); panel && after) after(panel);
            },
            nullptr, true);
    }

    // The collected till flies from the panel's money (diamond) image to the village window's counters.
    template <class View>
    static void FlyTill(Entity* panel, View* view, bool money, bool gem) {
        if (money && view && view->E_MoneyImage())
            VillageEffects::FlyMoneyToCounter(panel, &view->E_MoneyImage()->GetNode());
        if (gem && view && view->E_GemImage())
            VillageEffects::FlyGemToCounter(panel, &view->E_GemImage()->GetNode());
    }
};

}  // namespace forge
