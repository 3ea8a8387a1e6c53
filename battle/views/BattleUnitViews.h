#pragma once
// The visible side of battle units. A unit's creation waits for its view: the pooled object of its
// TemplatePath under the battlefield's unit node, its animator, its health bar and, for a barrack, its
// spawn points. During the fight the view flashes when hit and follows the unit's rotation; a dying unit
// plays its death clip to the end before it is removed and its object goes back to the pool. A unit without
// a template (or a scene without the asset container) has no view object: its Position reads as the origin,
// it plays nothing and its death wait ends at once.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class BattleUnit;

// A unit's view: a component of its BattleUnit. Not saved.
class BattleUnitView final : public Entity, public IDestroy {
    FORGE_ENTITY(BattleUnitView, Entity)

    // The root of the view object; null until loaded, and for a unit without a template.
    eng::Ref<eng::Node> templateTransform;
    // The template address that was loaded.
    std::string templatePath;
    // The running hit flash.
    std::shared_ptr<CoCancellationToken> takeDamgeToken;
    // Every sprite renderer of the view object, and each one's own material, in the same order.
    std::vector<eng::Ref<eng::SpriteRenderer>> spriteRendererList;
    std::vector<eng::Material*> materialList;
};

class BattleUnitViewSystem {
public:
    // The shader float of the flash and the keyword that switches it on.
    static constexpr const char* HitEffectBlend = "_HitEffectBlend";
    static constexpr const char* HitEnabled = "HITEFFECT_ON";

    static CoTask<> Load(Ref<BattleUnitView> self, eng::Node* parentTransform,
                         std::optional<eng::Vec3> position);
    // Starts the hit flash (a new hit restarts it) and returns at once.
    static void TakeDamage(BattleUnitView* self);
    // The death clip, to its end.
    static CoTask<> Die(Ref<BattleUnitView> self);
    static void SetHitMaterialBlend(BattleUnitView* self, float blend);
    static void EnableHitMaterial(BattleUnitView* self, bool enable);
};

class BattleUnitViewHelper {
public:
    // The unit's Position becomes `targetTrasform`'s transform of its view's local position, so that the
    // unit stands where its view sits inside the target. Nothing without a view object or a target.
    static void TransPosition(eng::Node* targetTrasform, BattleUnit* battleUnit);
    // The depth every view object gets for its height.
    static float GetZByY(float y) { return y * 0.3f; }
};

}  // namespace forge
