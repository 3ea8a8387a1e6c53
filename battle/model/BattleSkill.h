#pragma once
// Skills and their actions. A unit's main skill is a TbBattleSkill row whose actions each name a handler
// class, registered by class name with the scene's BattleSkillComponentDispatcher. The AI casts the first
// action when it can:
//
//     if (BattleSkillHelper::CanCastFirstAction(unit)) co_await BattleSkillHelper::CastFirstAction(unit);
//
// A new action is a class declared with FORGE_BATTLE_ACTION, with Check and Execute.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "battle/model/BattleUnit.h"
#include "config/records/BattleRecords.h"
#include "runtime/core/Type.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/entity/Object.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

// Marks the action handlers; every subclass of ABattleAction carries it.
class BattleActionAttribute final : public BaseAttribute {};

// One action's behaviour; it keeps nothing between calls. Each action of each skill has its own instance
// from the object pool, given back when the skill goes.
class ABattleAction : public Object {
    FORGE_TYPE_MEMBERS_(ABattleAction,
                        (::forge::MakeTypeInfo<ABattleAction, Object>(
                            "ABattleAction", ::forge::MakeAttributeList(BattleActionAttribute()), 0, true)))

    // 0 when the action can be cast now; the handlers answer -1 when it cannot.
    virtual int32_t Check(BattleSkill* skill, const DocBattleAction& docAction, BattleUnit* castUnit) = 0;
    virtual CoTask<> Execute(Ref<BattleSkill> skill, DocBattleAction docAction,
                             std::shared_ptr<CoCancellationToken> cancellationToken,
                             Ref<BattleUnit> castUnit) = 0;
};

// The action handler classes by class name (a component of the client scene, not saved).
class BattleSkillComponentDispatcher final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(BattleSkillComponentDispatcher, Entity)

    static BattleSkillComponentDispatcher* Instance;
    CsDictionary<std::string, const TypeInfo*> typeDict;
};

class BattleSkillComponentDispatcherSystem {
public:
    // The handler class of that name, or none.
    static const TypeInfo* Get(BattleSkillComponentDispatcher* self, const std::string& name);
};

class BattleSkillSystem {
public:
    // The TbBattleSkill row; fails for an absent row.
    static const DocBattleSkill& DocData(const BattleSkill* self);
    // The index-th action and its handler; none for an index past the actions (the handler alone is none
    // when none is stored).
    static std::pair<const DocBattleAction*, ABattleAction*> GetAction(BattleSkill* self, size_t index);
    static bool CanCastAction(BattleSkill* self, BattleUnit* castUnit, size_t index);
    // Ends the action that runs and carries out the index-th one; at once for no handler.
    static CoTask<> CastAction(Ref<BattleSkill> self, Ref<BattleUnit> castUnit, size_t index);
    static void Cancel(BattleSkill* self);
};

class BattleSkillHelper {
public:
    // The first action of the unit's main skill can be cast (false without a main skill).
    static bool CanCastFirstAction(BattleUnit* castUnit);
    static CoTask<> CastFirstAction(Ref<BattleUnit> castUnit);
};

}  // namespace forge

// Opens the declaration of an action handler class; the body follows, closed with `};`.
#define FORGE_BATTLE_ACTION(Name) FORGE_CLASS(Name, (), ::forge::ABattleAction)
