#pragma once
// The family of small button widgets that windows and panels place in their layouts: claim, upgrade,
// diamond-price and money-price buttons, the rewarded-ad button and the back button. Each is a sub-widget
// (entity, view, system) bound to a named sub-tree of its owner's layout; they hold no game state. Owners
// keep an active button and its greyed twin side by side and show exactly one of them.
//
//     ESGetButtonSystem::AddListener(view->ESGetButton(), [] { ... });
//     ESMoneyButton2System::SetText(view->ESMoneyButton2(), price);   // unit notation
//
// Every operation does nothing on a missing widget or a missing element.

#include <functional>
#include <string>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/view/ViewBinding.h"
#include "ui/window/UIWindow.h"

namespace forge {

// The button element every clickable member has at "E_Btn".
#define FORGE_BTN_ELEMENTS_                                  \
    FORGE_VIEW_ELEMENT(eng::Button, E_BtnButton, "E_Btn") \
    FORGE_VIEW_ELEMENT(eng::Image, E_BtnImage, "E_Btn")

// A widget entity whose view is Name##ViewComponent.
#define FORGE_BUTTON_WIDGET_(Name)                                                    \
    class Name final : public Entity, public IAwake<> {                               \
        FORGE_ENTITY(Name, Entity)                                                    \
        Name##ViewComponent* View() { return GetComponent<Name##ViewComponent>(); }   \
    };

#define FORGE_WIDGET_VIEW_CLASS_(Name, ...)                                                                     \
    class Name##ViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy { \
        FORGE_ENTITY(Name##ViewComponent, Entity)                                                              \
        __VA_ARGS__                                                                                            \
    };                                                                                                         \
    FORGE_BUTTON_WIDGET_(Name)

FORGE_WIDGET_VIEW_CLASS_(ESAdButton, FORGE_BTN_ELEMENTS_ FORGE_VIEW_ELEMENT(eng::Text, E_TextLabel, "E_Btn/E_Text")
                                         FORGE_VIEW_ELEMENT(eng::Text, E_FreeTextLabel, "E_Btn/E_FreeText")
                                             FORGE_VIEW_ELEMENT(eng::Text, E_ResidualDegreeLabel, "E_Btn/E_ResidualDegree"))
FORGE_WIDGET_VIEW_CLASS_(ESADGrayButtonStore, FORGE_VIEW_ELEMENT(eng::Text, E_ADCountTextLabel, "E_ADCountText"))
FORGE_WIDGET_VIEW_CLASS_(ESGemButton2, FORGE_BTN_ELEMENTS_ FORGE_VIEW_ELEMENT(eng::Text, E_TextLabel, "E_Btn/E_Text"))
FORGE_WIDGET_VIEW_CLASS_(ESGemGrayButton2, FORGE_VIEW_ELEMENT(eng::Text, E_TextLabel, "E_Text"))
FORGE_WIDGET_VIEW_CLASS_(ESGetButton, FORGE_BTN_ELEMENTS_ FORGE_VIEW_ELEMENT(eng::Text, E_GetTextLabel, "E_Btn/E_GetText"))
FORGE_WIDGET_VIEW_CLASS_(ESGetButtonStore, FORGE_BTN_ELEMENTS_ FORGE_VIEW_ELEMENT(eng::Text, E_GetTextLabel, "E_Btn/E_GetText")
                                               FORGE_VIEW_ELEMENT(eng::Text, E_ADCountLabel, "E_Btn/E_ADCount"))
FORGE_WIDGET_VIEW_CLASS_(ESGetGrayButtonStore, FORGE_BTN_ELEMENTS_ FORGE_VIEW_ELEMENT(eng::Text, E_GetTextLabel, "E_Btn/E_GetText")
                                                   FORGE_VIEW_ELEMENT(eng::Text, E_ADCountLabel, "E_Btn/E_ADCount"))
FORGE_WIDGET_VIEW_CLASS_(ESUpgradeButton2, FORGE_BTN_ELEMENTS_ FORGE_VIEW_ELEMENT(eng::Text, E_TextLabel, "E_Btn/E_Text"))
FORGE_WIDGET_VIEW_CLASS_(ESUpgradeGrayButton2, FORGE_BTN_ELEMENTS_ FORGE_VIEW_ELEMENT(eng::Text, E_TextLabel, "E_Btn/E_Text"))
FORGE_WIDGET_VIEW_CLASS_(ESMoneyButton2, FORGE_BTN_ELEMENTS_ FORGE_VIEW_ELEMENT(eng::Text, E_TextLabel, "E_Btn/E_Text"))
FORGE_WIDGET_VIEW_CLASS_(ESMoneyGrayButton2, FORGE_VIEW_ELEMENT(eng::Text, E_TextLabel, "E_Text"))
FORGE_WIDGET_VIEW_CLASS_(ESMoneyButton,
                         FORGE_VIEW_WIDGET(ESMoneyButton2, ESMoneyButton2ViewComponent, ESMoneyButton2, "ES_MoneyButton2")
                             FORGE_VIEW_WIDGET(ESMoneyGrayButton2, ESMoneyGrayButton2ViewComponent, ESMoneyGrayButton2,
                                               "ES_MoneyGrayButton2"))
FORGE_WIDGET_VIEW_CLASS_(ESADMoneyButton,
                         FORGE_VIEW_WIDGET(ESAdButton, ESAdButtonViewComponent, ESAdButton, "ES_AdButton")
                             FORGE_VIEW_WIDGET(ESMoneyButton2, ESMoneyButton2ViewComponent, ESMoneyButton2, "ES_MoneyButton2")
                                 FORGE_VIEW_WIDGET(ESMoneyGrayButton2, ESMoneyGrayButton2ViewComponent,
                                                   ESMoneyGrayButton2, "ES_MoneyGrayButton2"))

class ESBackBtnViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESBackBtnViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_BackBtnButton, "E_BackBtn")
    FORGE_VIEW_ELEMENT(eng::Image, E_BackBtnImage, "E_BackBtn")
};

class ESBackBtn final : public Entity, public IAwake<> {
    FORGE_ENTITY(ESBackBtn, Entity)
    // The window its click hides; none until a show finds one.
    WindowKey windowId = nullptr;
    ESBackBtnViewComponent* View() { return GetComponent<ESBackBtnViewComponent>(); }
};

#undef FORGE_WIDGET_VIEW_CLASS_
#undef FORGE_BUTTON_WIDGET_
#undef FORGE_BTN_ELEMENTS_

// What every member shares: the empty register and show steps and the show/hide switch of its root.
template <class W>
class ButtonWidgetSystem {
public:
    static void RegisterUIEvent(W*) {}
    static void ShowWindow(W*, Entity*) {}
    // Shows or hides the widget's root (nothing when the state is already that).
    static void SetActive(W* self, bool b) {
        if (auto* view = ViewOf(self)) ViewBehaviourExtension::SetActiveEx(view->uiTransform.Get(), b);
    }

protected:
    static auto* ViewOf(W* self) { return self && !self->IsDisposed() ? self->View() : nullptr; }
    static void SetLabel(eng::Text* label, std::string text) {
        if (label) label->SetText(std::move(text));
    }
};

// The members with a button at "E_Btn": click listeners accumulate and run in the order added.
template <class W>
class ClickableWidgetSystem : public ButtonWidgetSystem<W> {
public:
    static void AddListener(W* self, std::function<void()> action) {
        auto* view = ButtonWidgetSystem<W>::ViewOf(self);
        eng::Button* button = view ? view->E_BtnButton() : nullptr;
        if (button) button->onClick.AddListener(std::move(action));
    }
};

class ESAdButtonSystem : public ClickableWidgetSystem<ESAdButton> {
public:
    static void SetText(ESAdButton* self, const std::string& v);
};
class ESADGrayButtonStoreSystem : public ButtonWidgetSystem<ESADGrayButtonStore> {
public:
    static void SetText(ESADGrayButtonStore* self, const std::string& v);
};
class ESGemButton2System : public ClickableWidgetSystem<ESGemButton2> {
public:
    // The whole number in plain digits (no grouping, no unit).
    static void SetText(ESGemButton2* self, int value);
};
class ESGemGrayButton2System : public ButtonWidgetSystem<ESGemGrayButton2> {
public:
    static void SetText(ESGemGrayButton2* self, int value);
};
class ESGetButtonSystem : public ClickableWidgetSystem<ESGetButton> {
public:
    static void SetText(ESGetButton* self, const std::string& v);
};
class ESGetButtonStoreSystem : public ClickableWidgetSystem<ESGetButtonStore> {
public:
    // `v` is a localisation key.
    static void SetText(ESGetButtonStore* self, const std::string& v);
    static void SetCountText(ESGetButtonStore* self, const std::string& v);
};
class ESGetGrayButtonStoreSystem : public ButtonWidgetSystem<ESGetGrayButtonStore> {
public:
    static void SetText(ESGetGrayButtonStore* self, const std::string& v);
    static void SetCountText(ESGetGrayButtonStore* self, const std::string& v);
};
class ESUpgradeButton2System : public ClickableWidgetSystem<ESUpgradeButton2> {};
class ESUpgradeGrayButton2System : public ClickableWidgetSystem<ESUpgradeGrayButton2> {};
class ESMoneyButton2System : public ClickableWidgetSystem<ESMoneyButton2> {
public:
    // The amount in unit notation at step 1000.
    static void SetText(ESMoneyButton2* self, double value);
};
class ESMoneyGrayButton2System : public ButtonWidgetSystem<ESMoneyGrayButton2> {
public:
    static void SetText(ESMoneyGrayButton2* self, double value);
};

class ESMoneyButtonSystem : public ButtonWidgetSystem<ESMoneyButton> {
public:
    static CoTask<> ShowWindowAsync(ESMoneyButton* self, Entity* contextData);
    static void AddListener(ESMoneyButton* self, std::function<void()> action);
    // Shows the money button when the money suffices, else its greyed twin.
    static void SetMoneyActive(ESMoneyButton* self, bool moneyEnough);
    // The same price on both.
    static void SetText(ESMoneyButton* self, double value);
};

class ESADMoneyButtonSystem : public ButtonWidgetSystem<ESADMoneyButton> {
public:
    static CoTask<> ShowWindowAsync(ESADMoneyButton* self, Entity* contextData);
    static void AddListenerAd(ESADMoneyButton* self, std::function<void()> action);
    static void AddListener(ESADMoneyButton* self, std::function<void()> action);
    static void SetMoneyActive(ESADMoneyButton* self, bool moneyEnough);
    // Shows the money button when `active`, else the greyed one, and writes `value` on the money button.
    static void SetText(ESADMoneyButton* self, double value, bool active);
};

class ESBackBtnSystem : public ButtonWidgetSystem<ESBackBtn> {
public:
    // Adds OnBack to the back button's click listeners.
    static void RegisterUIEvent(ESBackBtn* self);
    // Remembers the window of `contextData` (the window's logic component) when there is one.
    static void ShowWindow(ESBackBtn* self, Entity* contextData);
    static void AddListener(ESBackBtn* self, std::function<void()> action);
    // Hides the remembered window (it stays loaded); nothing without one.
    static void OnBack(ESBackBtn* self);
};

}  // namespace forge
