#pragma once
// The treasure chest beside a world's racks. Every sale's coin lands in it; it counts the coins (sales, not
// money), shows one of four fill stages, plays its coin animation and a short effect. Collecting the sale
// money on the main screen empties it and flies 6 to 9 coins to the money counter. View state: the count
// starts at 0 whenever the world view is built.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/anim/Animator.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"

namespace forge {

class Scene;
class World;
class WeaponRackPointViewComponent;

FORGE_USED_ADDRESS(kChestVfxTemplate, "宝箱装钱特效");
FORGE_USED_ADDRESS(kFlyCoinTemplate, "金币图");

inline constexpr const char* kTreasureChestName = "宝箱";
inline constexpr const char* kTreasureChestAnimation = "宝箱获得金币动画";

// A component of the world's view.
class TreasureChestViewComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(TreasureChestViewComponent, Entity)

    eng::Ref<eng::Node> templateObjTransform;
    // The fill stages: children 0 to 3 of the chest's "前景".
    eng::Ref<eng::Node> progress0;
    eng::Ref<eng::Node> progress1;
    eng::Ref<eng::Node> progress2;
    eng::Ref<eng::Node> progress3;
    // Coins received since the last collection.
    int32_t moneyCount = 0;
    // The latest chest effect.
    std::shared_ptr<CoCancellationToken> cancellationToken1;
    // Every chest effect still playing, so that the chest going cuts all of them short.
    std::vector<std::shared_ptr<CoCancellationToken>> runningVfx;
    eng::Ref<eng::Animator> animator;
    int32_t animationHash = 0;
    // Effects playing now, never below 0, at most maxVfxCount.
    int32_t currentVfxCount = 0;
    int32_t maxVfxCount = 4;
};

class TreasureChestViewComponentSystem {
public:
    // Binds "宝箱" of the environment and its stages; the count starts at 0 and the stages stay as the
    // template has them until the first coin or collection.
    static CoTask<> Load(TreasureChestViewComponent* self, eng::Node* environmentNode);
    // One more coin: counts, refreshes the stage, animates and plays an effect unless four already play.
    static void AddCount(TreasureChestViewComponent* self);
    static void Refresh(TreasureChestViewComponent* self);
    static void PlayAnimation(TreasureChestViewComponent* self);
    // One chest effect (detached).
    static CoTask<> PlayVfx(Ref<TreasureChestViewComponent> self);

    // The chest beside the racks of a point's world, or none.
    static TreasureChestViewComponent* OfRackPoint(WeaponRackPointViewComponent* point);
    // The chest of a world's view, or none.
    static TreasureChestViewComponent* OfWorld(World* world);
};

// The collection of a world's sale money: the chest of the shown world empties and coins fly to the money
// counter of the main screen.
class SaleMoneyRefreshEventTreasureChestFlyMoney {
public:
    static CoTask<> DoFlyMoney(Scene* scene);
    static CoTask<> FlyAMoney(Scene* scene, eng::Node* parentNode, eng::Vec3 start, eng::Vec3 end);
};

}  // namespace forge
