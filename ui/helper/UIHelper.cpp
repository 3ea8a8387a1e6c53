/*
 * Hides an image while its sprite loads and reveals it afterwards, holding it by handle across the
 * wait.
 */
#include "ui/helper/UIHelper.h"

#include "runtime/entity/Scene.h"
#include "ui/assets/AddressableContainerComponent.h"

namespace forge {

CoTask<> UIHelper::LoadSprite(eng::Image* image, Scene* scene, int64_t ownerId, std::string path) {
    if (!image) co_return;
    eng::Ref<eng::Image> target = image;
    // Hidden before the load starts, so the previous sprite doesn't show meanwhile; the white set
    // at the end leaves the new sprite's colours untinted.
    image->color = eng::Color{0.0f, 0.0f, 0.0f, 0.0f};
    if (path.empty()) co_return;
    AddressableContainerComponent* container = AddressableContainerComponentSystem::RequireOfScene(scene);
    std::shared_ptr<eng::Sprite> sprite =
        co_await AddressableContainerComponentSystem::LoadAssetAsync<eng::Sprite>(container, ownerId, std::move(path));
    eng::Image* still = target.Get();
    if (!still) co_return;
    still->sprite = std::move(sprite);
    still->color = eng::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace forge
