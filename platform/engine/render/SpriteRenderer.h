#pragma once
// A sprite drawn in the world: the picture, a tint, a draw order and a material.

#include <memory>

#include "platform/engine/assets/Asset.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/render/Material.h"

namespace forge::eng {

class SpriteRenderer : public Behaviour {
public:
    SpriteRenderer() = default;
    // A copy shares the original's material until it asks for its own.
    SpriteRenderer(const SpriteRenderer& o)
        : Behaviour(o), sprite(o.sprite), color(o.color), flipX(o.flipX), flipY(o.flipY), sortingOrder(o.sortingOrder),
          sharedMaterial_(o.sharedMaterial_) {}

    std::shared_ptr<Sprite> sprite;  // null: nothing drawn
    Color color;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    // The material shared with other renderers (null: the default).
    const std::shared_ptr<Material>& SharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        sharedMaterial_ = std::move(m);
        ownsMaterial_ = false;
    }
    // This renderer's own copy, made from the shared one on first use.
    Material& GetMaterial();

private:
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
};

}  // namespace forge::eng
