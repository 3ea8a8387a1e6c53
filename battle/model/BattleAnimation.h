#pragma once
// The motions of a unit's view: the triggers "Idle", "Attack" and "Die" and the float "Run" of the view
// object's animator, and the lengths of the clips the unit's TbBattleAnimation row names. A unit without a
// view object, or whose view has no animator, plays nothing and every clip lasts 0.

#include <cstdint>
#include <string>

#include "platform/engine/anim/Animator.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

// A value's name is the key of animNameDict and the animator parameter it drives.
enum class MotionType : int32_t {
    None = 0,
    Spawn = 1,
    Idle = 2,
    Run = 3,
    Attack = 4,
    Skill1 = 5,
    Skill2 = 6,
    Skill3 = 7,
    Hurt = 8,
    Die = 9,
    Win = 10,
    Exit = 11,
};

const char* MotionName(MotionType type);

// A component of BattleUnit, added by the unit's view once its object is there. Not saved.
class BattleAnimationComponent final : public Entity, public IAwake<eng::Animator*, int32_t> {
    FORGE_ENTITY(BattleAnimationComponent, Entity)

    // Motion name -> clip name, from the TbBattleAnimation row.
    CsDictionary<std::string, std::string> animNameDict;
    // Clip name -> length in seconds, from the animator's clips.
    CsDictionary<std::string, float> animationClips;
    // The first animator of the view object, or null.
    eng::Ref<eng::Animator> animator;
};

class BattleAnimationComponentSystem {
public:
    // Trigger "Idle", then "Run" = 0.
    static void PlayIdle(BattleAnimationComponent* self);
    static void PlayRun(BattleAnimationComponent* self, float v);
    static void PlayAttack(BattleAnimationComponent* self);
    // Trigger "Die", then the death clip's length on the scaled clock.
    static CoTask<> PlayDie(Ref<BattleAnimationComponent> self);
    static void SetTrigger(BattleAnimationComponent* self, MotionType motionType);
    static void SetFloat(BattleAnimationComponent* self, MotionType motionType, float v);
    // Seconds of the motion's clip; 0 without an animator, a name or such a clip.
    static float GetAnimTime(BattleAnimationComponent* self, MotionType motionType);
};

}  // namespace forge
