#pragma once
// The pop-up list of the fifteen languages, opened from the settings window. Row i stands for language i;
// the row of the current language carries a selection mark. Tapping a row keeps the choice in the
// player's settings, switches every bound text at once and hides the list.

#include "config/LanguageType.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class ESSwitchLanguageItemViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESSwitchLanguageItemViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_BtnButton, "E_Btn")
    FORGE_VIEW_ELEMENT(eng::Image, E_BtnImage, "E_Btn")
    FORGE_VIEW_ELEMENT(eng::Image, E_SelectImage, "E_Btn/E_Select")
    FORGE_VIEW_ELEMENT(eng::Text, E_TextLabel, "E_Btn/E_Text")
};

class ESSwitchLanguageItem final : public Entity, public IAwake<> {
    FORGE_ENTITY(ESSwitchLanguageItem, Entity)
    forge::LanguageType LanguageType = LanguageType::English;
    ESSwitchLanguageItemViewComponent* View() { return GetComponent<ESSwitchLanguageItemViewComponent>(); }
};

#define FORGE_LANGUAGE_ROW_(i)                                                                     \
    FORGE_VIEW_WIDGET(ESSwitchLanguageItem, ESSwitchLanguageItemViewComponent, ESSwitchLanguageItem##i, \
                      "Image/E_ScrollView/Viewport/EG_Content/ES_SwitchLanguageItem" #i)

class UISwitchLanguageViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UISwitchLanguageViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BGImage, "E_BG")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleLabel, "Image/Image/E_Title")
    FORGE_VIEW_ELEMENT(eng::Button, E_CloseBtnButton, "Image/E_CloseBtn")
    FORGE_VIEW_ELEMENT(eng::Image, E_CloseBtnImage, "Image/E_CloseBtn")
    FORGE_VIEW_ELEMENT(eng::ScrollRect, E_ScrollViewScrollRect, "Image/E_ScrollView")
    FORGE_VIEW_ELEMENT(eng::Image, E_ScrollViewImage, "Image/E_ScrollView")
    FORGE_VIEW_ELEMENT(eng::Node, EG_ContentRectTransform, "Image/E_ScrollView/Viewport/EG_Content")
    FORGE_LANGUAGE_ROW_(1)
    FORGE_LANGUAGE_ROW_(2)
    FORGE_LANGUAGE_ROW_(3)
    FORGE_LANGUAGE_ROW_(4)
    FORGE_LANGUAGE_ROW_(5)
    FORGE_LANGUAGE_ROW_(6)
    FORGE_LANGUAGE_ROW_(7)
    FORGE_LANGUAGE_ROW_(8)
    FORGE_LANGUAGE_ROW_(9)
    FORGE_LANGUAGE_ROW_(10)
    FORGE_LANGUAGE_ROW_(11)
    FORGE_LANGUAGE_ROW_(12)
    FORGE_LANGUAGE_ROW_(13)
    FORGE_LANGUAGE_ROW_(14)
    FORGE_LANGUAGE_ROW_(15)

    // Row i (1 to 15), or none outside that range or when the layout lacks it.
    ESSwitchLanguageItem* Row(int i);
};

#undef FORGE_LANGUAGE_ROW_

class UISwitchLanguage final : public Entity, public IAwake<> {
    FORGE_ENTITY(UISwitchLanguage, Entity)
    UISwitchLanguageViewComponent* View() { return GetComponent<UISwitchLanguageViewComponent>(); }
};

class UISwitchLanguageSystem {
public:
    static void RegisterUIEvent(UISwitchLanguage* self);
    // Binds row i to language i and marks the current one.
    static void ShowWindow(UISwitchLanguage* self, Entity* contextData);
    static void Refresh(UISwitchLanguage* self);
    // Hides the list; it stays loaded.
    static void OnClose(UISwitchLanguage* self);
};

class ESSwitchLanguageItemSystem {
public:
    // Replaces the row button's click listeners with the pick.
    static void RegisterUIEvent(ESSwitchLanguageItem* self);
    static void ShowWindow(ESSwitchLanguageItem*, Entity*) {}
    // Stores the row's language and marks it when it is the current one; the Thai row is always made
    // visible.
    static void ShowWindow(ESSwitchLanguageItem* self, LanguageType languageType);
    static void Refresh(ESSwitchLanguageItem* self);
    // The pick: keeps the choice, switches the texts, hides the list (also for the language in use).
    static void OnClick(ESSwitchLanguageItem* self);
};

}  // namespace forge
