/*
 * Fills the list of language rows and applies the player's pick. The window's system walks rows 1
 * to 15 and hands each to the row system, which ignores the null that Row gives for an absent one.
 * The row number doubles as the LanguageType value, so the layout's numbering and the enum must
 * agree. The selection mark is worked out from the configured language at each refresh.
 */
#include "ui/windows/UISwitchLanguage.h"

#include "config/ConfigComponent.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "ui/settings/PlayerSettings.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/l10n/L10NEvent.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WINDOW_VIEW(UISwitchLanguageViewComponent, UISwitchLanguage);
FORGE_WIDGET_VIEW(ESSwitchLanguageItemViewComponent);
FORGE_TEMPLATE_VIEW(ESSwitchLanguageItemViewComponent, "ES_SwitchLanguageItem");

FORGE_UI_PLAIN_WINDOW_HANDLER(UISwitchLanguageEventHandler, UISwitchLanguage, "UI_SwitchLanguage",
                              UISwitchLanguageViewComponent, UISwitchLanguageSystem, PopUp);

namespace {

// Goes together with the cases in Row: a larger count only yields null rows, a smaller one leaves
// the last rows without listeners or language.
constexpr int kRows = 15;

LanguageType CurrentLanguage() {
    ConfigComponent* config = ConfigComponent::Instance();
    // Without a config the result is 0, which equals none of the values 1 to 15 that ShowWindow
    // gives the rows, so no row is marked.
    return config ? config->CurrentLanguageType : LanguageType(0);
}

}  // namespace

// The row accessors are separate methods with the number in their names, so a loop index has to be
// mapped by hand. Row(0) and Row(16) both give null.
ESSwitchLanguageItem* UISwitchLanguageViewComponent::Row(int i) {
    switch (i) {
        case 1: return ESSwitchLanguageItem1();
        case 2: return ESSwitchLanguageItem2();
        case 3: return ESSwitchLanguageItem3();
        case 4: return ESSwitchLanguageItem4();
        case 5: return ESSwitchLanguageItem5();
        case 6: return ESSwitchLanguageItem6();
        case 7: return ESSwitchLanguageItem7();
        case 8: return ESSwitchLanguageItem8();
        case 9: return ESSwitchLanguageItem9();
        case 10: return ESSwitchLanguageItem10();
        case 11: return ESSwitchLanguageItem11();
        case 12: return ESSwitchLanguageItem12();
        case 13: return ESSwitchLanguageItem13();
        case 14: return ESSwitchLanguageItem14();
        case 15: return ESSwitchLanguageItem15();
        default: return nullptr;
    }
}

void UISwitchLanguageSystem::RegisterUIEvent(UISwitchLanguage* self) {
    UISwitchLanguageViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    for (int i = 1; i <= kRows; ++i) ESSwitchLanguageItemSystem::RegisterUIEvent(view->Row(i));
    if (eng::Button* close = view->E_CloseBtnButton()) {
        close->onClick.AddListener(WhileAlive(self, [](UISwitchLanguage* window) { OnClose(window); }));
    }
}

void UISwitchLanguageSystem::ShowWindow(UISwitchLanguage* self, Entity*) {
    UISwitchLanguageViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    // Row 3 gets LanguageType(3), and so on. Repeating this at each show also moves the mark if
    // the language changed while the list was hidden.
    for (int i = 1; i <= kRows; ++i) ESSwitchLanguageItemSystem::ShowWindow(view->Row(i), LanguageType(i));
}

// Updates the marks only. ShowWindow must have run before, since until then each row still holds
// the default English.
void UISwitchLanguageSystem::Refresh(UISwitchLanguage* self) {
    UISwitchLanguageViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    for (int i = 1; i <= kRows; ++i) ESSwitchLanguageItemSystem::Refresh(view->Row(i));
}

void UISwitchLanguageSystem::OnClose(UISwitchLanguage* self) {
    if (UIComponent* ui = UIComponentSystem::Of(self)) UIComponentSystem::HideWindow<UISwitchLanguage>(ui);
}

void ESSwitchLanguageItemSystem::RegisterUIEvent(ESSwitchLanguageItem* self) {
    ESSwitchLanguageItemViewComponent* view = self ? self->View() : nullptr;
    eng::Button* button = view ? view->E_BtnButton() : nullptr;
    if (!button) return;
    // Clearing first means that registering twice still leaves one pick per tap; it also removes
    // listeners that other code added to this button.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(WhileAlive(self, [](ESSwitchLanguageItem* row) { OnClick(row); }));
}

void ESSwitchLanguageItemSystem::ShowWindow(ESSwitchLanguageItem* self, LanguageType languageType) {
    if (!self) return;
    // Must precede Refresh, which compares this field with the current language.
    self->LanguageType = languageType;
    Refresh(self);
    if (languageType == LanguageType::Thai) {
        if (ESSwitchLanguageItemViewComponent* view = self->View())
            ViewBehaviourExtension::SetActiveEx(view->uiTransform.Get(), true);
    }
}

void ESSwitchLanguageItemSystem::Refresh(ESSwitchLanguageItem* self) {
    ESSwitchLanguageItemViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    // Set both ways, so an old mark is cleared: with language 4 current, row 4 is switched on and
    // the rest off.
    ViewBehaviourExtension::SetActive(view->E_SelectImage(), CurrentLanguage() == self->LanguageType);
}

void ESSwitchLanguageItemSystem::OnClick(ESSwitchLanguageItem* self) {
    // Keeps the row valid through the language switch, after which it may have been disposed and
    // is checked before use.
    Ref<ESSwitchLanguageItem> keep = self;
    const LanguageType chosen = self->LanguageType;
    // A plain write of the player's setting: the next save keeps it.
    PlayerSettingsHelper::SetLanguageType(self, chosen);
    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, chosen);
    if (keep->IsDisposed()) return;
    // The row holds no pointer to its window, so it hides the list by type through the UI
    // component.
    if (UIComponent* ui = UIComponentSystem::Of(keep.get())) UIComponentSystem::HideWindow<UISwitchLanguage>(ui);
}

}  // namespace forge
