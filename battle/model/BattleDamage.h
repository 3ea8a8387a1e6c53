#pragma once
// Blows, hit points and death. Every blow of the battle goes through HitDamage: the attacker names a
// damage, a hit circle and the Ids it aims at; the defenders' effects may change each result first, then hit
// points fall, every hit is announced and a unit left without hit points dies. The death of a stage's
// barrack completes the stage.
//
//     BattleHelper::HitDamage(attacker, {DamageType::NormalDamage, atk}, {position, 1.5f}, targetIds);
//
// The blows themselves are BattleHelper's (battle/model/BattleTarget.h); the bodies are in BattleDamage.cpp.

#include <cstdint>
#include <vector>

#include "battle/model/BattleUnit.h"
#include "runtime/core/Ref.h"

namespace forge {

class Scene;

enum class DamageType : int32_t {
    None = 0,
    NormalDamage = 1,
    // `damage` percent of the defender's maxHp.
    PercentageDamage = 2,
};

struct DamageInfo {
    DamageType damageType = DamageType::None;
    int32_t damage = 0;
};

struct AttackResult {
    Ref<BattleUnit> attacker;
    // None when the target was gone.
    Ref<BattleUnit> defender;
    DamageInfo damageInfo;
    int32_t finalDamage = 0;
    bool isHit = false;
};

// Published for every hit that lands, a hit of 0 included.
struct BattleUnitTakeDamageEvent {
    Ref<BattleUnit> data;
    AttackResult attackResult;
};

// Published once per death, awaited before the unit is removed.
struct BattleUnitDeadEvent {
    Ref<BattleUnit> data;
};

}  // namespace forge
