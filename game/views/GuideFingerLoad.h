#pragma once
// The guide finger of a window or a row: an instance of the finger template under the owner's guide group,
// held as the owner's `guideObj` and bound as its `esGuideFinger`.

#include <string>
#include <utility>

#include "game/views/ViewServices.h"
#include "platform/engine/core/Node.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/widgets/ESGuideFinger.h"

namespace forge {

class GuideFingerLoad {
public:
    // Instantiates `address` under `parent` for `owner` and keeps it there. False when nothing was kept: the
    // load gave nothing, the owner went meanwhile, or a second load that finished first keeps its finger
    // (this instance is released).
    template <class Owner>
    static CoTask<bool> Into(Ref<Owner> owner, std::string address, eng::Node* parent) {
        CoTask<eng::Ref<eng::Node>> load = ViewServices::Instantiate(owner, std::move(address), parent);
        eng::Ref<eng::Node> finger = co_await load;
        if (!finger) co_return false;
        if (owner->IsDisposed() || owner->esGuideFinger) {
            ViewServices::ReleaseInstance(owner.get(), finger);
            co_return false;
        }
        owner->guideObj = finger;
        owner->esGuideFinger = ESGuideFingerSystem::AddTo(owner.get(), finger.Get());
        co_return true;
    }
};

}  // namespace forge
