/*
 * Holds one count on a scene, or nothing for null; needs Scene's full definition.
 */
#include "runtime/events/AEvent.h"

#include "runtime/entity/Scene.h"

namespace forge::detail {

SceneHold::SceneHold(Scene* scene) : scene_(scene) {
    if (scene_) scene_->AddRef();
}

SceneHold::~SceneHold() {
    if (scene_) scene_->Release();
}

}  // namespace forge::detail
