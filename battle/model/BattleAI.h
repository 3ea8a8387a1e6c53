#pragma once
// The battle AI. A unit's TbBattleAI row lists its nodes in order; each node names its handler class, and
// once a second of unscaled game time the unit runs the first node whose handler's Check passes (0), unless
// that node runs already. The handlers are registered by class name with the scene's
// BattleAIComponentDispatcher; a new handler is a class declared with FORGE_BATTLE_AI_HANDLER:
//
//     FORGE_BATTLE_AI_HANDLER(BAI_StageBarrackIdle)
//         int32_t Check(BattleAIComponent* ai, const DocBattleAIConfig& node) override;
//         CoTask<> Execute(ai, node, token) override;
//     };

#include <cstdint>
#include <memory>
#include <string>

#include "battle/model/BattleUnit.h"
#include "config/records/BattleRecords.h"
#include "runtime/core/Type.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/entity/Object.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

// Marks the AI node handlers; every subclass of ABattleAIHandler carries it.
class BattleAIHandlerAttribute final : public BaseAttribute {};

// One AI node's behaviour. Instances come from the object pool, one per node of a unit, and go back to it
// when the unit's AI is destroyed.
class ABattleAIHandler : public Object {
    FORGE_TYPE_MEMBERS_(ABattleAIHandler,
                        (::forge::MakeTypeInfo<ABattleAIHandler, Object>(
                            "ABattleAIHandler", ::forge::MakeAttributeList(BattleAIHandlerAttribute()), 0,
                            true)))

    // 0 when the node may run; the handlers answer -1 when it may not.
    virtual int32_t Check(BattleAIComponent* aiComponent, const DocBattleAIConfig& aiConfig) = 0;
    virtual CoTask<> Execute(Ref<BattleAIComponent> aiComponent, DocBattleAIConfig aiConfig,
                             std::shared_ptr<CoCancellationToken> cancellationToken) = 0;
    // Clears what the handler keeps before it goes back to the pool.
    virtual void Dispose() {}
};

// The AI handler classes by class name (a component of the client scene, not saved).
class BattleAIComponentDispatcher final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(BattleAIComponentDispatcher, Entity)

    static BattleAIComponentDispatcher* Instance;
    CsDictionary<std::string, const TypeInfo*> typeDict;
};

class BattleAIComponentDispatcherSystem {
public:
    // The handler class of that name, or none.
    static const TypeInfo* Get(BattleAIComponentDispatcher* self, const std::string& typeName);
};

// The loops the handlers share; each ends when its token is cancelled.
class BAIHelper {
public:
    // Marches along y towards the enemy barrack until an enemy is detected.
    static CoTask<> MoveToEnemyBarrack(Ref<BattleAIComponent> aiComponent,
                                       std::shared_ptr<CoCancellationToken> token);
    // Walks back to the guard point until an enemy is detected.
    static CoTask<> GuardBarrack(Ref<BattleAIComponent> aiComponent,
                                 std::shared_ptr<CoCancellationToken> token);
    // Strikes the first target whenever the first action can be cast, else walks up to it; ends when no
    // target is left.
    static CoTask<> MoveAndAttack(Ref<BattleAIComponent> aiComponent, int64_t attackInterval,
                                  std::shared_ptr<CoCancellationToken> token);
};

}  // namespace forge

// Opens the declaration of an AI node handler class; the body follows, closed with `};`.
#define FORGE_BATTLE_AI_HANDLER(Name) FORGE_CLASS(Name, (), ::forge::ABattleAIHandler)
