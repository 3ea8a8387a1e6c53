#include "store/model/AdViewComponent.h"

#include "runtime/entity/Scene.h"
#include "store/model/AdComponent.h"

namespace forge {

AdViewComponent* AdViewComponentSystem::Of(Scene* scene) {
    auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
    return ads ? ads->GetComponent<AdViewComponent>() : nullptr;
}

bool AdViewComponentSystem::ShowRewarded(AdViewComponent* self, const std::string&, std::function<void()> success,
                                         std::function<void()>, bool grantAtOnceWhenRemoved) {
    auto* ads = self ? self->GetParent<AdComponent>() : nullptr;
    if (ads && ads->isRemoveAll && grantAtOnceWhenRemoved && success) success();
    return true;
}

}  // namespace forge
