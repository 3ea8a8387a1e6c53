#pragma once
// Battle props the player owns, kept on the battle field in counts: a saved component of
// BattleFieldComponent with one child per owned prop, each with its count.
//
//     BattleFieldComponent
//       BattlePropComponent {hasUsePropGuideComplete, showFingerTimes}
//         BattleProp {configId}                TbBattleProp row
//           BattlePropCountComponent {count, max}
//
// Rewards grant them (BattlePropHelper::Get); the battle uses them (BattlePropHelper::Use), each by the
// handler class its row's Type names (BP_Shield, BP_Explosion, BP_FireBall in BattlePropHandlers.cpp). A
// prop exists while its count is above zero.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "runtime/core/Type.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class BattleUnit;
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

// A prop was used (published before its count drops); `data` is the prop.
struct UsePropEvent {
    BattleProp* data = nullptr;
};

// The marker of the prop handler classes; subclasses inherit it.
class BattlePropHandlerAttribute final : public BaseAttribute {};

class ABattlePropHandler : public TypedObject {
public:
    static const AttributeList& ForgeClassAttributes() {
        return SharedAttributeList<BattlePropHandlerAttribute>();
    }
    // What the prop does for the unit that uses it; started, not awaited. Reads the row before its first
    // wait.
    virtual CoTask<> Use(BattleProp* battleProp, Ref<BattleUnit> userUnit) = 0;
};

// The prop handlers by class name, one instance each (a component of the client scene, added at start-up).
class BattlePropDispatcher final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(BattlePropDispatcher, Entity)

    static BattlePropDispatcher* Instance;
    std::map<std::string, const TypeInfo*> typeDict;
    std::map<std::string, std::unique_ptr<TypedObject>> handlers;
};

class BattlePropDispatcherSystem {
public:
    // The handler of that class name, or none.
    static ABattlePropHandler* GetHandler(BattlePropDispatcher* self, const std::string& typeName);
    static const TypeInfo* Get(BattlePropDispatcher* self, const std::string& typeName);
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
    // Uses one owned prop for `userUnit` (the player's barrack): the analytics event, the handler started,
    // the props hint ended, UsePropEvent, then one fewer (the last one removes the prop). Nothing for a prop
    // not owned; one that names no handler is logged and kept.
    static void Use(Scene* scene, int32_t configId, Ref<BattleUnit> userUnit);
};

}  // namespace forge
