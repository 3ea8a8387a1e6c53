/*
 * Turns a unit's motions into parameters of its view's animator and tells how long a motion's clip
 * lasts. Awake fills two dictionaries, motion name to clip name and clip name to seconds, which
 * GetAnimTime looks up one after the other. The play methods go through SetTrigger and SetFloat,
 * and PlayDie also waits out the clip length.
 */
#include "battle/model/BattleAnimation.h"

#include "config/ConfigComponent.h"
#include "runtime/core/Exception.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/ScaleTimerComponent.h"
#include "runtime/time/TimeScaleComponent.h"

namespace forge {

// The five literals that awake uses as keys must match the names returned here, since GetAnimTime
// searches animNameDict by this result.
const char* MotionName(MotionType type) {
    switch (type) {
        case MotionType::None:
            return "None";
        case MotionType::Spawn:
            return "Spawn";
        case MotionType::Idle:
            return "Idle";
        case MotionType::Run:
            return "Run";
        case MotionType::Attack:
            return "Attack";
        case MotionType::Skill1:
            return "Skill1";
        case MotionType::Skill2:
            return "Skill2";
        case MotionType::Skill3:
            return "Skill3";
        case MotionType::Hurt:
            return "Hurt";
        case MotionType::Die:
            return "Die";
        case MotionType::Win:
            return "Win";
        case MotionType::Exit:
            return "Exit";
    }
    return "None";
}

namespace {

// The animator id of a motion, hashed (and so remembered by name) on its first use, as the name overloads
// would on every call: a walking unit sets its run speed every frame.
int32_t MotionId(MotionType type) {
    // Exit is 11, so there are 12 slots; Exit has to stay the highest value for the table to cover
    // every motion.
    constexpr int32_t kCount = static_cast<int32_t>(MotionType::Exit) + 1;
    static int32_t ids[kCount];
    static bool known[kCount];
    const auto i = static_cast<int32_t>(type);
    // A value outside the enum must not index the arrays; it is hashed as "None" on each call
    // instead.
    if (i < 0 || i >= kCount) return eng::Animator::StringToHash(MotionName(type));
    // A separate flag marks a filled slot, because a hash of 0 could not be told from an empty
    // one.
    if (!known[i]) {
        ids[i] = eng::Animator::StringToHash(MotionName(type));
        known[i] = true;
    }
    return ids[i];
}

}  // namespace

FORGE_AWAKE_SYSTEM(BattleAnimationComponentAwakeSystem, BattleAnimationComponent, eng::Animator* animator,
                   int32_t animationId) {
    self->animator = animator;
    if (!animator) return;
    ConfigComponent* config = ConfigComponent::Instance();
    const DocBattleAnimation* row =
        config && config->tables ? config->tables->TbBattleAnimation.GetOrDefault(animationId) : nullptr;
    // Without a row the triggers still work, as they use motion names and not clip names; only the
    // lengths become 0. Motions not set here, such as Hurt or Skill1, have length 0 in any case.
    if (row) {
        self->animNameDict.Set("Spawn", row->Spawn);
        self->animNameDict.Set("Idle", row->Idle);
        self->animNameDict.Set("Run", row->Run);
        self->animNameDict.Set("Attack", row->Attack);
        self->animNameDict.Set("Die", row->Die);
    }
    for (const eng::Animator::Clip& clip : animator->clips) self->animationClips.Set(clip.name, clip.length);
}

void BattleAnimationComponentSystem::SetTrigger(BattleAnimationComponent* self, MotionType motionType) {
    if (eng::Animator* animator = self->animator.Get()) animator->SetTrigger(MotionId(motionType));
}

void BattleAnimationComponentSystem::SetFloat(BattleAnimationComponent* self, MotionType motionType,
                                              float v) {
    if (eng::Animator* animator = self->animator.Get()) animator->SetFloat(MotionId(motionType), v);
}

// "Run" is reset because it would otherwise keep the speed of the last PlayRun.
void BattleAnimationComponentSystem::PlayIdle(BattleAnimationComponent* self) {
    SetTrigger(self, MotionType::Idle);
    SetFloat(self, MotionType::Run, 0);
}

void BattleAnimationComponentSystem::PlayRun(BattleAnimationComponent* self, float v) {
    SetFloat(self, MotionType::Run, v);
}

void BattleAnimationComponentSystem::PlayAttack(BattleAnimationComponent* self) {
    SetTrigger(self, MotionType::Attack);
}

float BattleAnimationComponentSystem::GetAnimTime(BattleAnimationComponent* self, MotionType motionType) {
    if (!self->animator) return 0;
    const std::string* clip = self->animNameDict.Find(MotionName(motionType));
    if (!clip) return 0;
    const float* length = self->animationClips.Find(*clip);
    return length ? *length : 0;
}

CoTask<> BattleAnimationComponentSystem::PlayDie(Ref<BattleAnimationComponent> self) {
    SetTrigger(self, MotionType::Die);
    // Seconds become whole milliseconds, truncated: a clip of 1.25 gives 1250, one of 0.0005 gives
    // 0 and no wait.
    const auto ms = static_cast<int64_t>(GetAnimTime(self, MotionType::Die) * 1000);
    TimeScaleComponent* time = TimeScaleComponent::Instance.get();
    // The trigger is already set by now, so returning here skips only the wait.
    if (ms <= 0 || !time || time->IsDisposed()) co_return;
    co_await time->ScaleTimerComponent->WaitAsync(ms);
}

}  // namespace forge
