#pragma once
// A unit's first action: the strike of its main skill.

#include "runtime/tasks/CoTask.h"

namespace forge {

class BattleUnit;

// stand-in: no skill casts yet, so a soldier walks up to its target and stands there; replaced by the
// skills.
class BattleSkillHelper {
public:
    static bool CanCastFirstAction(BattleUnit*) { return false; }
    static CoTask<> CastFirstAction(BattleUnit*) { co_return; }
};

}  // namespace forge
