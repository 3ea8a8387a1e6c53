#pragma once
// Battle props the player owns, kept on the battle field in counts: a saved component of
// BattleFieldComponent with one child per owned prop, each with its count.
//
//     BattleFieldComponent
//       BattlePropComponent {hasUsePropGuideComplete, showFingerTimes}
//         BattleProp {configId}                TbBattleProp row
//           BattlePropCountComponent {count, max}
//
// Rewards grant them (BattlePropHelper::Get); the battle uses them. A prop exists while its count is above
// zero.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>

#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class Scene;

class BattlePropCountComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(BattlePropCountComponent, Entity)

    int32_t count = 0;
    // Nothing sets it, so it stays 0.
    int32_t max = 0;
    FORGE_FIELDS(count, max)
};

class BattleProp final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(BattleProp, Entity)

    // Row of TbBattleProp.
    int32_t configId = 0;
    FORGE_FIELDS(configId)
};

class BattlePropComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(BattlePropComponent, Entity)

    // A prop was used once (ends the props hint).
    bool hasUsePropGuideComplete = false;
    // How often the props bar has shown its hint finger.
    int32_t showFingerTimes = 0;
    // Not saved: the owned props by configId, rebuilt from the children on load.
    std::map<int32_t, BattleProp*> childMap;
    FORGE_FIELDS(hasUsePropGuideComplete, showFingerTimes)
};

// Props were granted; `data` is the prop that gained them.
struct GetBattlePropEvent {
    BattleProp* data = nullptr;
};

class BattlePropCountComponentSystem {
public:
    // count += v, held at the ends of its range (a save edited by hand may hold the top already); true when
    // count reaches max.
    static bool Add(BattlePropCountComponent* self, int32_t v) {
        self->count = Held(int64_t{self->count} + v);
        return self->count >= self->max;
    }
    // count -= v, held the same way; true when none is left.
    static bool Reduce(BattlePropCountComponent* self, int32_t v) {
        self->count = Held(int64_t{self->count} - v);
        return self->count <= 0;
    }
    static bool IsMax(const BattlePropCountComponent* self) { return self->count >= self->max; }
    static bool IsEmpty(const BattlePropCountComponent* self) { return self->count <= 0; }

private:
    static int32_t Held(int64_t count) {
        return static_cast<int32_t>(std::clamp<int64_t>(count, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    }
};

class BattlePropFactory {
public:
    // A new child prop with its counter at 0.
    static BattleProp* CreateProp(BattlePropComponent* component, int32_t configId);
};

class BattlePropComponentSystem {
public:
    // Grants `count` props of row `configId`: an id without a TbBattleProp row throws and grants nothing.
    // Publishes GetBattlePropEvent.
    static void Add(BattlePropComponent* self, int32_t configId, int32_t count);
    // The owned prop, or none.
    static BattleProp* Get(BattlePropComponent* self, int32_t configId);
    // How many of the prop are owned (0 when none).
    static int32_t Count(BattlePropComponent* self, int32_t configId);
    // Drops the prop and disposes it.
    static void Remove(BattlePropComponent* self, BattleProp* prop);
    // Rebuilds childMap from the children (after a load).
    static void Index(BattlePropComponent* self);
};

class BattlePropHelper {
public:
    // The battle field's prop store; none before start-up made the battle field.
    static BattlePropComponent* Of(Scene* scene);
    // Grants `count` props of id `id` to the battle field's prop store.
    static void Get(Scene* scene, int32_t id, int32_t count);
};

}  // namespace forge
