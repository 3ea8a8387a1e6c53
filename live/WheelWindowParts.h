#pragma once
// What the lucky and the redouble wheel windows do alike: find the scene's wheels, bind a button to a
// window that may be gone when it is pressed, admit a spin, blink the highlight of a drawn slot, set a
// sprite once it has loaded and play the closing tween.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "game/views/ViewServices.h"
#include "live/model/WheelComponent.h"
#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/ui/Graphic.h"
#include "runtime/entity/Entity.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/tasks/CoTask.h"
#include "store/model/AdViewComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/time/GameTimeWait.h"

namespace forge {

class WheelWindowParts {
public:
    // The wheels of the scene `e` lives in, or null.
    static TurntableComponent* WheelsOf(Entity* e) {
        Scene* scene = e ? SceneHelper::DomainScene(e) : nullptr;
        return scene ? scene->GetComponent<TurntableComponent>() : nullptr;
    }

    // A listener that runs `action` on the window while it is still alive.
    template <class Window, class F>
    static auto Bound(Window* self, F action) {
        const int64_t id = self->InstanceId();
        return [id, action] {
            if (auto* window = FindLive<Window>(id)) action(window);
        };
    }

    // A tap on the spin button: nothing while the window spins or is locked or the wheels refuse
    // (`admission` says, from the wheels); else `System::StartTurn` on the window found again, at once when
    // the spin is free, after the rewarded ad `placement` when it takes one.
    template <class System, class Window, class Admission>
    static void AdmitSpin(Window* self, Admission admission, const char* placement) {
        TurntableComponent* wheels = self->turntable();
        if (!wheels || self->isRunning || self->isLocking) return;
        const int64_t id = self->InstanceId();
        auto start = [id] {
            if (auto* window = FindLive<Window>(id)) System::StartTurn(window).StartDetached();
        };
        switch (admission(wheels)) {
            case TurntableAdmission::Free:
                start();
                return;
            case TurntableAdmission::Refused:
                return;
            case TurntableAdmission::Ad:
                AdViewComponentSystem::ShowRewarded(AdViewComponentSystem::Of(SceneHelper::DomainScene(self)),
                                                    placement, start, nullptr, true);
                return;
        }
    }

    // Blinks the window's highlight once a flicker interval until the style's flicker count has shown (the
    // count goes on from the window's curFlickerCount); false when the window went meanwhile.
    template <class Window>
    static CoTask<bool> BlinkHighlight(Ref<Window> self) {
        const int64_t interval = GameTimeWait::Milliseconds(self->turntableStyleConfig.flickerIntervalTime);
        while (self->curFlickerCount / 2 < self->turntableStyleConfig.flickerCount) {
            CoTask<> waited = GameTimeWait::Unscaled(self.get(), interval);
            co_await waited;
            if (self->IsDisposed()) co_return false;
            if (auto* view = self->View()) {
                if (eng::Image* light = view->E_HightLightImage())
                    ViewBehaviourExtension::SetActiveEx(&light->GetNode(), !light->GetNode().ActiveSelf());
            }
            ++self->curFlickerCount;
        }
        co_return true;
    }

    // Loads the sprite at `address` and puts it on `image` unless the owner or the image is gone by then.
    static CoTask<> SetSprite(Ref<Entity> owner, eng::Ref<eng::Image> image, std::string address) {
        std::shared_ptr<eng::Sprite> sprite = co_await ViewServices::LoadSprite(owner, owner->InstanceId(), std::move(address));
        if (!sprite || owner->IsDisposed()) co_return;
        if (eng::Image* target = image.Get()) target->sprite = std::move(sprite);
    }

    // Hides the backdrop, scales the body down to 0 over `time` seconds and completes when that time is up.
    // The caller checks that its window is still alive afterwards.
    static CoTask<> PlayCloseTween(Entity* owner, eng::Image* bg, eng::Node* body, float time) {
        if (bg) ViewBehaviourExtension::SetActiveEx(&bg->GetNode(), false);
        if (body) eng::TweenScale(*body, 0.0f, time);
        CoTask<> waited = GameTimeWait::Unscaled(owner, GameTimeWait::Milliseconds(time));
        co_await waited;
    }
};

}  // namespace forge
