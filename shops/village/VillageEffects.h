#pragma once
// The coin effects the three village buildings share: a sale or payout flies a coin (or a diamond) from
// where it was earned into the building's open chest, which then bounces and sparkles; a collect flies the
// till from the panel to the village window's counters. They only show: the model has already moved the
// money.

#include <string>

#include "platform/engine/core/Node.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class Entity;
class Scene;

class VillageEffects {
public:
    // One 3D coin (`path`: "金币" or "钻石") from `from` to the open chest; then the chest's tween animation
    // restarts and its sparkle "宝箱装钱特效" plays under the chest's parent. Nothing without a chest.
    static CoTask<> FlyToChest(Scene* scene, std::string path, eng::Node* from, eng::Node* chest);
    // Restarts the chest's authored tween animations.
    static void BounceChest(eng::Node* chest);
    // Coins (diamonds) from the panel's image to the money (diamond) counter of the village window, when
    // that window is open; detached.
    static void FlyMoneyToCounter(Entity* panel, eng::Node* image);
    static void FlyGemToCounter(Entity* panel, eng::Node* image);
};

}  // namespace forge
