#pragma once
// Fly-to-counter effects and one-shot particles. Every effect fetches a pooled view object by address,
// activates it, animates it with tweens, waits on the unscaled game clock (which stands still while game
// time is paused) and hands the object back to its pool. Effects only show: the caller grants the currency.
//
//     co_await VfxHelper::DoFlyMoney(scene, coinImage, currencyBar->moneyIcon);   // 6 to 9 coins fly
//     VfxHelper::PlayDiamond(scene, diamondIcon, 5);                             // detached flights
//
// A fetch that gives no object ends an effect silently; a fetch that fails fails its task.

#include <optional>
#include <string>

#include "platform/engine/core/Node.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"

namespace forge {

class Scene;

FORGE_USED_ADDRESS(kFlyCoinImage, "金币图");
FORGE_USED_ADDRESS(kFlyDiamondImage, "钻石图");
FORGE_USED_ADDRESS(kFlyDiamondWithAmount, "钻石图带数量");
FORGE_USED_ADDRESS(kFly3DCoin, "金币");
FORGE_USED_ADDRESS(kFly3DDiamond, "钻石");
FORGE_USED_ADDRESS(kTreasureMoneyVfx, "宝箱装钱特效");

// The client scene's parent of loose particle effects: an object "特效节点" made when the component is added.
class VfxComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(VfxComponent, Entity)

    eng::Ref<eng::Node> templateTransform;
};

class VfxHelper {
public:
    // A one-shot particle effect at a world position under the scene's VfxComponent, recycled when its
    // configured duration has passed; nothing without a VfxComponent.
    static CoTask<> PlayParticle(Scene* scene, std::string path, eng::Vec3 position);

    // One interface image from `start` to `end` (world positions) under `parent`: a wide burst, then the
    // flight. Recycled 0.5 s after it reached the end.
    static CoTask<> FlyACurrency(Scene* scene, std::string path, eng::Node* parent, eng::Vec3 start, eng::Vec3 end);
    // The same with a short burst.
    static CoTask<> FlyAObj(Scene* scene, std::string path, eng::Node* parent, eng::Vec3 start, eng::Vec3 end);
    // A three-dimensional object with a short burst; recycled the moment its flight ends.
    static CoTask<> FlyA3DMoney(Scene* scene, std::string path, eng::Node* parent, eng::Vec3 start, eng::Vec3 end);

    // 6 to 9 FlyAObj flights on the Normal layer from `startObj` (a world or interface object) to the
    // counter `target`; completes when the last has been recycled.
    static CoTask<> DoFlyObj(Scene* scene, std::string path, eng::Node* startObj, eng::Node* target);
    // DoFlyObj with coins or diamonds; nothing when the target is absent.
    static CoTask<> DoFlyMoney(Scene* scene, eng::Node* startObj, eng::Node* target);
    static CoTask<> DoFlyGem(Scene* scene, eng::Node* startObj, eng::Node* target);

    // `count` detached FlyACurrency flights on the Other layer to `target`, from where the interface sees
    // the world origin; none for a count below 1.
    static void PlayVfx(Scene* scene, const std::string& path, eng::Node* target, int count);
    // PlayVfx with coins (diamonds) and the matching sound.
    static void PlayMoney(Scene* scene, eng::Node* target, int count);
    static void PlayDiamond(Scene* scene, eng::Node* target, int count);

    // A particle template under `parent` (keeping its own placement there) for 1200 ms; fire and forget.
    static void PlayGetMoneyTreasureVfx(Scene* scene, std::string path, eng::Node* parent);
};

class UIUtil {
public:
    // One diamond with its amount written on it flies from `start` to `end` on the Normal layer, with the
    // diamond sound.
    static CoTask<> FlyADiamond(Scene* scene, eng::Vec3 start, eng::Vec3 end, int amount);
    // Where `worldObj` shows, carried onto the plane of the interface rectangle `rect`: the world point on
    // that plane under the object's screen point; none without the cameras or when the plane is edge-on.
    static std::optional<eng::Vec3> WorldObjToUIPosition(Scene* scene, eng::Node* rect, eng::Node* worldObj);

    // The screen point of an object: through its canvas for interface objects, else through the main camera.
    static std::optional<eng::Vec2> ScreenPointOf(Scene* scene, eng::Node* obj);
};

}  // namespace forge
