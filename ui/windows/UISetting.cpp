/*
 * Connects the controls of the settings and rating windows to the player's settings, the audio,
 * the camera and the scene's events. RegisterUIEvent attaches the listeners, and ShowWindow brings
 * the switches in line with the saved values. Opening the settings locks panning and OnClose
 * releases it, so the two must stay paired. Restoring purchases and opening the rating dialog are
 * only requested here, by publishing events for other code to answer.
 */
#include "ui/windows/UISetting.h"

#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/ScenePublish.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/settings/PlayerSettings.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UISwitchLanguage.h"

namespace forge {

FORGE_WINDOW_VIEW(UISettingViewComponent, UISetting);
FORGE_WINDOW_VIEW(UIRateViewComponent, UIRate);

FORGE_UI_PLAIN_WINDOW_HANDLER(UISettingEventHandler, UISetting, "UI_Setting", UISettingViewComponent, UISettingSystem,
                              PopUp);
FORGE_UI_PLAIN_WINDOW_HANDLER(UIRateEventHandler, UIRate, "UI_Rate", UIRateViewComponent, UIRateSystem, Normal);

namespace {

// A listener that finds its window again by id, so that it does nothing once the window is gone.
template <class Window, class... A>
auto Bound(Window* self, void (*action)(Window*, A...)) {
    // Only the id is captured, so a listener that outlives its window holds no dangling pointer.
    // The lookup is repeated at each call; a toggle passes its bool through A, a button passes
    // nothing.
    const int64_t id = self->InstanceId();
    return [id, action](A... a) {
        if (auto* window = FindLive<Window>(id)) action(window, a...);
    };
}

void AddClick(eng::Button* button, std::function<void()> action) {
    // A control that the layout lacks is skipped, and the others still get their listeners.
    if (button) button->onClick.AddListener(std::move(action));
}

void AddChange(eng::Toggle* toggle, std::function<void(bool)> action) {
    if (toggle) toggle->onValueChanged.AddListener(std::move(action));
}

void ShowAs(eng::Toggle* toggle, bool on) {
    // A notifying set could run OnMusic from ShowWindow, which would write the setting again and
    // start or stop the music.
    if (toggle) toggle->SetIsOnWithoutNotify(on);
}

}  // namespace

void UISettingSystem::RegisterUIEvent(UISetting* self) {
    UISettingViewComponent* view = self ? self->View() : nullptr;
    // The view component must be in place before this runs; without it no control gets a listener.
    if (!view) return;
    AddChange(view->E_MusicSettingToggle(), Bound(self, &OnMusic));
    AddChange(view->E_SoundSettingToggle(), Bound(self, &OnSound));
    AddChange(view->E_VibrationSettingToggle(), Bound(self, &OnVibration));
    AddClick(view->E_CloseBtnButton(), Bound(self, &OnClose));
    AddClick(view->E_LanguageBtnButton(), Bound(self, &OnLanguage));
    AddClick(view->E_RestorePurchaseButtonButton(), Bound(self, &OnRestorePurchase));
}

void UISettingSystem::ShowWindow(UISetting* self, Entity*) {
    // Comes before the view check, so panning is locked even when there is no view to fill.
    CameraHelper::SetCanMove(self, false);
    UISettingViewComponent* view = self->View();
    if (!view) return;
    ShowAs(view->E_MusicSettingToggle(), PlayerSettingsHelper::MusicOn(self));
    ShowAs(view->E_SoundSettingToggle(), PlayerSettingsHelper::SoundOn(self));
    ShowAs(view->E_VibrationSettingToggle(), PlayerSettingsHelper::VibrationOn(self));
    ViewBehaviourExtension::SetActive(view->E_RestorePurchaseButtonButton(), true);
}

void UISettingSystem::OnMusic(UISetting* self, bool on) {
    // Written first, so the choice is kept even when there is no audio component to act on it.
    PlayerSettingsHelper::SetMusicOn(self, on);
    AudioViewComponent* audio = AudioViewComponentSystem::Of(self);
    if (!audio) return;
    if (on) {
        // Detached, so the toggle's callback does not wait for the music task.
        AudioViewComponentSystem::PlayBgm(audio).StartDetached();
    } else {
        AudioViewComponentSystem::StopBgm(audio);
    }
}

void UISettingSystem::OnSound(UISetting* self, bool on) { PlayerSettingsHelper::SetSoundOn(self, on); }

void UISettingSystem::OnVibration(UISetting* self, bool on) { PlayerSettingsHelper::SetVibrationOn(self, on); }

void UISettingSystem::OnLanguage(UISetting* self) {
    if (UIComponent* ui = UIComponentSystem::Of(self)) UIComponentSystem::ShowWindow<UISwitchLanguage>(ui).StartDetached();
}

void UISettingSystem::OnClose(UISetting* self) {
    // The reference keeps the object valid across the hide, so that IsDisposed can still be asked
    // afterwards; a window disposed by then is not used to reach the camera.
    Ref<UISetting> keep = self;
    if (UIComponent* ui = UIComponentSystem::Of(self)) UIComponentSystem::HideWindow<UISetting>(ui);
    if (!keep->IsDisposed()) CameraHelper::SetCanMove(keep.get(), true);
}

void UISettingSystem::OnRestorePurchase(UISetting* self) { PublishInScene(self, RestorePurchaseEvent{}); }

void UIRateSystem::RegisterUIEvent(UIRate* self) {
    UIRateViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    AddClick(view->E_YesButtonButton(), Bound(self, &OnYes));
    AddClick(view->E_NoButtonButton(), Bound(self, &OnNo));
}

void UIRateSystem::OnYes(UIRate* self) {
    Ref<UIRate> keep = self;
    // Stored before the event goes out, so the answer is kept whatever the event's handlers do,
    // even if one of them disposes the window and the close is skipped.
    PlayerSettingsHelper::SetHasRate(self, true);
    PublishInScene(self, ShowRateEvent{});
    if (!keep->IsDisposed()) OnClose(keep.get());
}

void UIRateSystem::OnNo(UIRate* self) {
    // The same value as for yes: the setting records that the question was answered, not which
    // answer was given.
    PlayerSettingsHelper::SetHasRate(self, true);
    OnClose(self);
}

void UIRateSystem::OnClose(UIRate* self) {
    if (UIComponent* ui = UIComponentSystem::Of(self)) UIComponentSystem::HideWindow<UIRate>(ui);
}

}  // namespace forge
