/*
 * Shows a brief notice when an ad is not ready and passes two interface events on to the rating
 * and analytics calls. The notice needs no input: showing it starts a detached coroutine that
 * unfolds the text background, holds it, folds it up and hides the window.
 */
#include "store/AdWindows.h"

#include "platform/engine/tween/NodeTweens.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventSystem.h"
#include "store/model/ADSdkWrapper.h"
#include "store/model/AdComponent.h"
#include "store/model/AdViewComponent.h"
#include "ui/reward/RewardEvents.h"
#include "ui/time/GameTimeWait.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UISetting.h"

namespace forge {

FORGE_WINDOW_VIEW(UIAdNotReadyViewComponent, UIAdNotReady);
FORGE_UI_PLAIN_WINDOW_HANDLER(UIAdNotReadyEventHandler, UIAdNotReady, "UI_AdNotReady", UIAdNotReadyViewComponent,
                              UIAdNotReadySystem, Other);

void UIAdNotReadySystem::ShowWindow(UIAdNotReady* self, Entity*) { ShowAndHide(self).StartDetached(); }

CoTask<> UIAdNotReadySystem::ShowAndHide(UIAdNotReady* self) {
    // The window can be disposed during a wait, so the view is fetched again afterwards and not
    // kept across it.
    Ref<UIAdNotReady> keep = self;
    if (UIAdNotReadyViewComponent* view = keep->View(); view && view->E_TextBg()) {
        eng::Node& bg = *view->E_TextBg();
        // Full size is set first because From() makes the current scale the end of the tween, and
        // an earlier showing folded the height to 0.
        bg.SetLocalScale({1, 1, 1});
        eng::TweenScale(bg, eng::Vec3{1, 0, 1}, 0.2f).From();
    }
    // The first wait covers the 0.2 s unfolding and the second is the reading time; with the fold
    // the notice lasts 1400 ms.
    co_await GameTimeWait::Unscaled(keep.get(), 200);
    co_await GameTimeWait::Unscaled(keep.get(), 1000);
    if (keep->IsDisposed()) co_return;
    if (UIAdNotReadyViewComponent* view = keep->View(); view && view->E_TextBg())
        eng::TweenScale(*view->E_TextBg(), eng::Vec3{1, 0, 1}, 0.2f);
    // Lets the fold finish, which hiding the window now would cut off.
    co_await GameTimeWait::Unscaled(keep.get(), 200);
    if (keep->IsDisposed()) co_return;
    if (UIComponent* ui = UIComponentSystem::Of(keep.get())) UIComponentSystem::HideWindow<UIAdNotReady>(ui);
}

// The rating window's confirm: the platform's own rating dialog.
FORGE_EVENT(ShowRateEventAdViewShowRate, SceneType::Client, ShowRateEvent) {
    AdViewComponentSystem::ShowRate(AdViewComponentSystem::Of(scene));
    co_return;
}

// The analytics events the interface sends, such as taking a reward in the reward window.
FORGE_EVENT(CustomAnalyticsEventTrack, SceneType::Client, CustomAnalyticsEvent) {
    ADSdkWrapper::TrackCustomEvent(a.eventName);
    co_return;
}

FORGE_EVENT(AdNotReadyEventShowToast, SceneType::Client, AdNotReadyEvent) {
    if (UIComponent* ui = scene ? scene->GetComponent<UIComponent>() : nullptr)
        UIComponentSystem::ShowWindow<UIAdNotReady>(ui).StartDetached();
    co_return;
}

}  // namespace forge
