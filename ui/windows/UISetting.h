#pragma once
// The settings window: music, sound and vibration switches over the player's settings, the language list,
// the restore of purchases (RestorePurchaseEvent, which the store answers) and a close button; the world
// cannot be panned while it is open. The rating window asks once whether the player wants to rate the game;
// both answers mark the question as answered.
//
//     UIComponentSystem::ShowWindow<UISetting>(ui).StartDetached();   // the main screen's settings button

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"

namespace forge {

// Published on the client scene for the ads layer, which opens the platform's rating dialog.
struct ShowRateEvent {};
// The restore button: published on the client scene for the store, which asks the platform store to
// deliver the owned products again.
struct RestorePurchaseEvent {};

class UISettingViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UISettingViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BGImage, "E_BG")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleLabel, "Image/Image/E_Title")
    FORGE_VIEW_ELEMENT(eng::Toggle, E_MusicSettingToggle, "Image/EG_Switch/E_MusicSettingToggle")
    FORGE_VIEW_ELEMENT(eng::Toggle, E_SoundSettingToggle, "Image/EG_Switch/E_SoundSettingToggle")
    FORGE_VIEW_ELEMENT(eng::Toggle, E_VibrationSettingToggle, "Image/EG_Switch/E_VibrationSettingToggle")
    FORGE_VIEW_ELEMENT(eng::Button, E_CloseBtnButton, "Image/E_CloseBtn")
    FORGE_VIEW_ELEMENT(eng::Image, E_CloseBtnImage, "Image/E_CloseBtn")
    FORGE_VIEW_ELEMENT(eng::Button, E_RestorePurchaseButtonButton, "Image/Buttom/E_RestorePurchaseButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_RestorePurchaseButtonImage, "Image/Buttom/E_RestorePurchaseButton")
    FORGE_VIEW_ELEMENT(eng::Button, E_LanguageBtnButton, "Image/Buttom/E_LanguageBtn")
    FORGE_VIEW_ELEMENT(eng::Image, E_LanguageBtnImage, "Image/Buttom/E_LanguageBtn")
};

class UISetting final : public Entity, public IAwake<> {
    FORGE_ENTITY(UISetting, Entity)
    UISettingViewComponent* View() { return GetComponent<UISettingViewComponent>(); }
};

class UISettingSystem {
public:
    static void RegisterUIEvent(UISetting* self);
    // Locks panning, sets the switches as saved (without notifying) and shows the restore button.
    static void ShowWindow(UISetting* self, Entity* contextData);
    static void OnMusic(UISetting* self, bool on);
    static void OnSound(UISetting* self, bool on);
    static void OnVibration(UISetting* self, bool on);
    // The language list on top; this window stays open.
    static void OnLanguage(UISetting* self);
    // Hides the window, then lets the world pan again.
    static void OnClose(UISetting* self);
    static void OnRestorePurchase(UISetting* self);
};

class UIRateViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIRateViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleLabel, "Bg/E_Title")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescTextLabel, "Bg/E_DescText")
    FORGE_VIEW_ELEMENT(eng::Button, E_YesButtonButton, "Bg/E_YesButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_YesLabel, "Bg/E_YesButton/E_Yes")
    FORGE_VIEW_ELEMENT(eng::Button, E_NoButtonButton, "Bg/E_NoButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_NoLabel, "Bg/E_NoButton/E_No")
};

class UIRate final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIRate, Entity)
    UIRateViewComponent* View() { return GetComponent<UIRateViewComponent>(); }
};

class UIRateSystem {
public:
    static void RegisterUIEvent(UIRate* self);
    static void ShowWindow(UIRate*, Entity*) {}
    // Marks the question answered, asks for the rating dialog, closes.
    static void OnYes(UIRate* self);
    // Marks the question answered, closes.
    static void OnNo(UIRate* self);
    static void OnClose(UIRate* self);
};

}  // namespace forge
