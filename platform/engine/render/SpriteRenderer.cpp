/*
 * Registers the sprite renderer with its template reader and gives a renderer its own material on
 * demand. Until GetMaterial is called, changes to the shared material show in every renderer
 * holding it.
 */
#include "platform/engine/render/SpriteRenderer.h"

#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"

namespace forge::eng {
namespace {

void ReadSpriteRenderer(SpriteRenderer& r, FieldReader& f) {
    f.ReadAsset("sprite", r.sprite);
    f.Read("color", r.color);
    f.Read("flipX", r.flipX);
    f.Read("flipY", r.flipY);
    f.Read("order", r.sortingOrder);
    std::shared_ptr<Material> m;
    // Without a "material" field the renderer keeps the material it has.
    if (ReadMaterial(f, "material", m)) r.SetSharedMaterial(std::move(m));
}

}  // namespace

FORGE_REGISTER_BEHAVIOUR(SpriteRenderer, "SpriteRenderer", &ReadSpriteRenderer);

Material& SpriteRenderer::GetMaterial() {
    if (!ownsMaterial_) {
        // Copies before handing out a mutable reference, so that edits do not reach other
        // renderers; later calls return the same copy until SetSharedMaterial clears the flag.
        sharedMaterial_ = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial_;
}

}  // namespace forge::eng
