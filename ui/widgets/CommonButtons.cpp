/*
 * Registers the views of the small button widgets and implements the operations their owners call.
 * A call goes from the widget through ViewOf, which gives null for a missing or disposed widget,
 * to a label or button element of its view. The composite money widgets own no price label and
 * forward to the systems of their sub-widgets, which repeat the same checks. The back button
 * differs in holding state: a show stores the window key that a later click uses.
 */
#include "ui/widgets/CommonButtons.h"

#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "ui/helper/UnitNotation.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WIDGET_VIEW(ESAdButtonViewComponent);
FORGE_WIDGET_VIEW(ESADGrayButtonStoreViewComponent);
FORGE_WIDGET_VIEW(ESGemButton2ViewComponent);
FORGE_WIDGET_VIEW(ESGemGrayButton2ViewComponent);
FORGE_WIDGET_VIEW(ESGetButtonViewComponent);
FORGE_WIDGET_VIEW(ESGetButtonStoreViewComponent);
FORGE_WIDGET_VIEW(ESGetGrayButtonStoreViewComponent);
FORGE_WIDGET_VIEW(ESUpgradeButton2ViewComponent);
FORGE_WIDGET_VIEW(ESUpgradeGrayButton2ViewComponent);
FORGE_WIDGET_VIEW(ESMoneyButton2ViewComponent);
FORGE_WIDGET_VIEW(ESMoneyGrayButton2ViewComponent);
FORGE_WIDGET_VIEW(ESMoneyButtonViewComponent);
FORGE_WIDGET_VIEW(ESADMoneyButtonViewComponent);
FORGE_WIDGET_VIEW(ESBackBtnViewComponent);

// Each widget's own layout, which owners nest where they place the widget.
FORGE_TEMPLATE_VIEW(ESAdButtonViewComponent, "ES_AdButton");
FORGE_TEMPLATE_VIEW(ESADGrayButtonStoreViewComponent, "ES_ADGrayButtonStore");
FORGE_TEMPLATE_VIEW(ESGemButton2ViewComponent, "ES_GemButton2");
FORGE_TEMPLATE_VIEW(ESGemGrayButton2ViewComponent, "ES_GemGrayButton2");
FORGE_TEMPLATE_VIEW(ESGetButtonViewComponent, "ES_GetButton");
FORGE_TEMPLATE_VIEW(ESGetButtonStoreViewComponent, "ES_GetButtonStore");
FORGE_TEMPLATE_VIEW(ESGetGrayButtonStoreViewComponent, "ES_GetGrayButtonStore");
FORGE_TEMPLATE_VIEW(ESUpgradeButton2ViewComponent, "ES_UpgradeButton2");
FORGE_TEMPLATE_VIEW(ESUpgradeGrayButton2ViewComponent, "ES_UpgradeGrayButton2");
FORGE_TEMPLATE_VIEW(ESMoneyButton2ViewComponent, "ES_MoneyButton2");
FORGE_TEMPLATE_VIEW(ESMoneyGrayButton2ViewComponent, "ES_MoneyGrayButton2");
FORGE_TEMPLATE_VIEW(ESMoneyButtonViewComponent, "ES_MoneyButton");
FORGE_TEMPLATE_VIEW(ESADMoneyButtonViewComponent, "ES_ADMoneyButton");
FORGE_TEMPLATE_VIEW(ESBackBtnViewComponent, "ES_BackBtn");

namespace {

// Shared by the money button and its greyed twin, so that one amount reads the same on both.
std::string Money(double value) { return UnitNotation::ToUnit(value, 1000); }

// Exactly one of a money button and its greyed twin shows.
template <class View>
void ShowMoneyOrGrey(View* view, bool money) {
    ESMoneyButton2System::SetActive(view->ESMoneyButton2(), money);
    ESMoneyGrayButton2System::SetActive(view->ESMoneyGrayButton2(), !money);
}

}  // namespace

void ESAdButtonSystem::SetText(ESAdButton* self, const std::string& v) {
    if (auto* view = ViewOf(self)) SetLabel(view->E_TextLabel(), v);
}

void ESADGrayButtonStoreSystem::SetText(ESADGrayButtonStore* self, const std::string& v) {
    if (auto* view = ViewOf(self)) SetLabel(view->E_ADCountTextLabel(), v);
}

// Takes the number itself and not a text: 12500 is shown as "12500", whereas the money buttons
// pass their amount through UnitNotation.
void ESGemButton2System::SetText(ESGemButton2* self, int value) {
    if (auto* view = ViewOf(self)) SetLabel(view->E_TextLabel(), std::to_string(value));
}

void ESGemGrayButton2System::SetText(ESGemGrayButton2* self, int value) {
    if (auto* view = ViewOf(self)) SetLabel(view->E_TextLabel(), std::to_string(value));
}

void ESGetButtonSystem::SetText(ESGetButton* self, const std::string& v) {
    if (auto* view = ViewOf(self)) SetLabel(view->E_GetTextLabel(), v);
}

// The main label goes through the localisation helper, so callers pass a key here. SetCountText
// below writes its text as given, so a count must arrive already formatted.
void ESGetButtonStoreSystem::SetText(ESGetButtonStore* self, const std::string& v) {
    if (auto* view = ViewOf(self)) TextFieldHelper::SetTextL10N(view->E_GetTextLabel(), v);
}

void ESGetButtonStoreSystem::SetCountText(ESGetButtonStore* self, const std::string& v) {
    if (auto* view = ViewOf(self)) SetLabel(view->E_ADCountLabel(), v);
}

void ESGetGrayButtonStoreSystem::SetText(ESGetGrayButtonStore* self, const std::string& v) {
    if (auto* view = ViewOf(self)) TextFieldHelper::SetTextL10N(view->E_GetTextLabel(), v);
}

void ESGetGrayButtonStoreSystem::SetCountText(ESGetGrayButtonStore* self, const std::string& v) {
    if (auto* view = ViewOf(self)) SetLabel(view->E_ADCountLabel(), v);
}

void ESMoneyButton2System::SetText(ESMoneyButton2* self, double value) {
    if (auto* view = ViewOf(self)) SetLabel(view->E_TextLabel(), Money(value));
}

void ESMoneyGrayButton2System::SetText(ESMoneyGrayButton2* self, double value) {
    if (auto* view = ViewOf(self)) SetLabel(view->E_TextLabel(), Money(value));
}

// Has nothing to wait for and completes at once; callers can await it like the show step of any
// other widget.
CoTask<> ESMoneyButtonSystem::ShowWindowAsync(ESMoneyButton*, Entity*) { co_return; }

// Only the money button gets the listener. The greyed twin's view declares no button element, so
// there is nothing on it to attach a click to.
void ESMoneyButtonSystem::AddListener(ESMoneyButton* self, std::function<void()> action) {
    if (auto* view = ViewOf(self)) ESMoneyButton2System::AddListener(view->ESMoneyButton2(), std::move(action));
}

void ESMoneyButtonSystem::SetMoneyActive(ESMoneyButton* self, bool moneyEnough) {
    if (auto* view = ViewOf(self)) ShowMoneyOrGrey(view, moneyEnough);
}

// Writes the price on both twins, so a later SetMoneyActive can swap them without setting the text
// again.
void ESMoneyButtonSystem::SetText(ESMoneyButton* self, double value) {
    auto* view = ViewOf(self);
    if (!view) return;
    ESMoneyButton2System::SetText(view->ESMoneyButton2(), value);
    ESMoneyGrayButton2System::SetText(view->ESMoneyGrayButton2(), value);
}

CoTask<> ESADMoneyButtonSystem::ShowWindowAsync(ESADMoneyButton*, Entity*) { co_return; }

// The ad button and the money button keep separate listeners: this one reaches only the ad button,
// AddListener below only the money button.
void ESADMoneyButtonSystem::AddListenerAd(ESADMoneyButton* self, std::function<void()> action) {
    if (auto* view = ViewOf(self)) ESAdButtonSystem::AddListener(view->ESAdButton(), std::move(action));
}

void ESADMoneyButtonSystem::AddListener(ESADMoneyButton* self, std::function<void()> action) {
    if (auto* view = ViewOf(self)) ESMoneyButton2System::AddListener(view->ESMoneyButton2(), std::move(action));
}

void ESADMoneyButtonSystem::SetMoneyActive(ESADMoneyButton* self, bool moneyEnough) {
    if (auto* view = ViewOf(self)) ShowMoneyOrGrey(view, moneyEnough);
}

// Switches the twins and sets the price in one call. The greyed twin's label is left as it was,
// unlike in ESMoneyButtonSystem::SetText. With active false the price still goes to the hidden
// money button and is there when that button shows again.
void ESADMoneyButtonSystem::SetText(ESADMoneyButton* self, double value, bool active) {
    auto* view = ViewOf(self);
    if (!view) return;
    ShowMoneyOrGrey(view, active);
    ESMoneyButton2System::SetText(view->ESMoneyButton2(), value);
}

// OnBack reads windowId at the time of the click, so this may run before ShowWindow has stored a
// window. Listeners accumulate, so call it once per widget; a second call would run OnBack twice
// for each click.
void ESBackBtnSystem::RegisterUIEvent(ESBackBtn* self) {
    auto* view = ViewOf(self);
    eng::Button* button = view ? view->E_BackBtnButton() : nullptr;
    if (!button) return;
    // The button may outlive the widget: the click finds the widget again by its instance id.
    button->onClick.AddListener(WhileAlive(self, [](ESBackBtn* back) { OnBack(back); }));
}

// The window is the parent of the logic component passed in, not the component itself. When the
// parent is not a UIWindow, the key from an earlier show is kept.
void ESBackBtnSystem::ShowWindow(ESBackBtn* self, Entity* contextData) {
    if (!self || !contextData) return;
    if (auto* window = dynamic_cast<UIWindow*>(contextData->Parent())) self->windowId = window->WindowId;
}

// Adds to the same click event as RegisterUIEvent, so the action runs in addition to the hiding of
// the window and does not replace it.
void ESBackBtnSystem::AddListener(ESBackBtn* self, std::function<void()> action) {
    auto* view = ViewOf(self);
    eng::Button* button = view ? view->E_BackBtnButton() : nullptr;
    if (button) button->onClick.AddListener(std::move(action));
}

// The window is hidden through the UIComponent of the scene this widget belongs to. Without a
// stored key, a scene or that component, the click does nothing.
void ESBackBtnSystem::OnBack(ESBackBtn* self) {
    if (!self || !self->windowId) return;
    Scene* scene = SceneHelper::DomainScene(self);
    UIComponent* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
    if (ui) UIComponentSystem::HideWindow(ui, self->windowId);
}

}  // namespace forge
