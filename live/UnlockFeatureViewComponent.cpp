/*
 * Carries changes of the unlock flags to the main window. The sale handler sets its flag on the
 * scene's component and then has the button refreshed, while the two refresh methods only read
 * state and redraw. Each reaches the window through MainWindowOf, and nothing is drawn when it
 * finds none.
 */
#include "live/UnlockFeatureViewComponent.h"

#include "game/model/ForgingTableEvents.h"
#include "game/ui/UIMain.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/window/UIComponent.h"

namespace forge {

namespace {

UIMain* MainWindowOf(Entity* e) {
    Scene* scene = e ? SceneHelper::DomainScene(e) : nullptr;
    auto* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
    return ui ? UIComponentSystem::GetWindow<UIMain>(ui) : nullptr;
}

}  // namespace

// The first sale ever opens the main screen's sale button; later sales change nothing.
FORGE_EVENT(AddSaleMoneyFromIncomeEventFeatureUnlock, SceneType::Client, AddSaleMoneyFromIncomeEvent) {
    UnlockFeatureComponent* flags = UnlockFeatureViewComponentSystem::Flags(scene);
    if (flags && !flags->hasGetSaleMoney) {
        // Set before the window is looked up, so the first sale counts even when no main window is
        // there to refresh.
        flags->hasGetSaleMoney = true;
        if (UIMain* main = MainWindowOf(flags)) UIMainSystem::RefreshSaleButton(main);
    }
    co_return;
}

void UnlockFeatureViewComponentSystem::RefreshUIMainResearch(UnlockFeatureViewComponent* self) {
    UnlockFeatureComponent* flags = self ? self->Flags() : nullptr;
    // Null flags give a null window here, so the check below also guards the read of
    // flags->isResearchUnlock.
    UIMain* main = MainWindowOf(flags);
    if (!main || !main->View()) return;
    ViewBehaviourExtension::SetActive(main->View()->E_ResearchButtonButton(), flags->isResearchUnlock);
}

void UnlockFeatureViewComponentSystem::RefreshUIMainDoubleIncome(UnlockFeatureViewComponent* self) {
    if (UIMain* main = MainWindowOf(self)) UIMainSystem::RefreshDoubleIncome(main);
}

}  // namespace forge
