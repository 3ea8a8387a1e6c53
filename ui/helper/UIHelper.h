#pragma once
// Loading a sprite into an image for an owner.

#include <cstdint>
#include <string>

#include "platform/engine/ui/Graphic.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class Scene;

class UIHelper {
public:
    // Makes the image fully transparent; with a path, loads the sprite through the scene's asset container
    // under `ownerId` (who releases it), then shows it opaque white. An empty path loads nothing and leaves
    // the image invisible. The image may go while the sprite loads; nothing is touched then.
    static CoTask<> LoadSprite(eng::Image* image, Scene* scene, int64_t ownerId, std::string path);
};

}  // namespace forge
