#pragma once
// What the lucky and the redouble wheel windows do alike: find the scene's wheels, bind a button to a
// window that may be gone when it is pressed, set a sprite once it has loaded and play the closing tween.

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
