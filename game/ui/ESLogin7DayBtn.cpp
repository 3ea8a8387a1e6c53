/*
 * Drives the login button widget through its view component, which each function looks up again on
 * every call. A null or disposed widget, or one without a view, makes the call a no-op, so the
 * main window can pass on its widget pointer unchecked. The dot is only as current as the last
 * Refresh.
 */
#include "game/ui/ESLogin7DayBtn.h"

#include <memory>

#include "live/model/LoginComponent.h"
#include "runtime/entity/Scene.h"
#include "ui/helper/ViewBehaviourExtension.h"

namespace forge {

FORGE_WIDGET_VIEW(ESLogin7DayBtnViewComponent);

void ESLogin7DayBtnSystem::Refresh(ESLogin7DayBtn* self) {
    ESLogin7DayBtnViewComponent* view = self && !self->IsDisposed() ? self->View() : nullptr;
    if (!view) return;
    Scene* scene = SceneHelper::DomainScene(self);
    auto* chain = scene ? scene->GetComponent<DailyLoginComponent>() : nullptr;
    // Without a scene or a login component the dot is switched off, not left as it was.
    ViewBehaviourExtension::SetActive(view->E_RedDotImage(), chain && DailyLoginComponentSystem::HasRedDot(chain));
}

void ESLogin7DayBtnSystem::AddListener(ESLogin7DayBtn* self, std::function<CoTask<>()> action) {
    ESLogin7DayBtnViewComponent* view = self && !self->IsDisposed() ? self->View() : nullptr;
    eng::Button* button = view ? view->E_Login7DayButtonButton() : nullptr;
    if (!button) return;
    // Without this, a second call would leave both actions starting on one tap.
    button->onClick.RemoveAllListeners();
    // Copies of the listener share this one action instead of copying what it captured.
    auto shared = std::make_shared<std::function<CoTask<>()>>(std::move(action));
    button->onClick.AddListener([shared] { (*shared)().StartDetached(); });
}

void ESLogin7DayBtnSystem::SetActive(ESLogin7DayBtn* self, bool on) {
    ESLogin7DayBtnViewComponent* view = self && !self->IsDisposed() ? self->View() : nullptr;
    if (view) ViewBehaviourExtension::SetActiveEx(view->uiTransform.Get(), on);
}

}  // namespace forge
