#pragma once
// The animated fill bar that windows and widgets embed as a sub-widget. It keeps a displayed value that eases
// toward a target every frame on game time and shows it as the fill of one image. It can also play queued
// steps in which the bar fills up, wraps to empty and fills again, telling its owner each time it wrapped:
// the owner's frame-timer handler (of the kind given to Init) calls Run once per frame while a step plays.
//
//     ESProgressSystem::Init(bar, 0, 10, TimerInvokeType::ESGridProgressAdd, cell);
//     ESProgressSystem::AddProgressInfo(bar, {{10, 10}, {4, 10}});   // one full bar, then 4 of 10
//     FORGE_TIMER(ESGridProgressAddTimer, TimerInvokeType::ESGridProgressAdd, BattleGrid) {
//         bool isMax = false;
//         ESProgressSystem::Run(bar, isMax);
//         if (isMax) ...;                                             // the bar just wrapped
//     }
//
// A second, independent path sets the fill directly with a short tween (SetFillAmount).

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/ProgressAddInfo.h"

namespace forge {

class ESProgressViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESProgressViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BarImage, "ProgressBarBg/E_Bar")
};

class ESProgress final : public Entity, public IAwake<>, public IUpdate, public IDestroy {
    FORGE_ENTITY(ESProgress, Entity)

    bool isUpdate = false;  // the per-frame step runs once Init has set it
    float speed = 15.0f;    // easing rate per second of game time
    float current = 0.0f;
    float target = 0.0f;
    float max = 0.0f;
    std::deque<ProgressAddInfo> progressAddInfos;
    int64_t addTimerId = 0;
    int32_t timeInvokeType = 0;
    Ref<Entity> entity;  // what the owner's frame-timer handler receives

    ESProgressViewComponent* View() { return GetComponent<ESProgressViewComponent>(); }
};

class ESProgressSystem {
public:
    // Shows current / max at once and starts the per-frame step.
    static void Init(ESProgress* self, float current, float max, int32_t timeInvokeType, Entity* entity);
    static void SetTarget(ESProgress* self, float target, float max);
    static void AddProgressInfo(ESProgress* self, const std::vector<ProgressAddInfo>& infos);
    // One frame of the playing step; `isMax` tells that the bar just wrapped.
    static void Run(ESProgress* self, bool& isMax);
    // One easing step, then the fill.
    static void RefreshBar(ESProgress* self);
    static void ResetCurrent(ESProgress* self);
    // Reached within 0.01 (one-sided: a target below the value counts as reached).
    static bool IsTarget(ESProgress* self);
    static bool IsMax(ESProgress* self);
    static float GetPercentage(ESProgress* self) { return self->current / self->max; }
    static bool HasTimer(ESProgress* self) { return self->addTimerId > 0; }
    static void StartTimer(ESProgress* self);
    static void StopTimer(ESProgress* self);
    // Sets the fill without touching the values: a rise with `anim` tweens for 0.5 s and completes after
    // 500 ms of unscaled game time; anything else jumps at once.
    static CoTask<> SetFillAmount(ESProgress* self, float v, bool anim);
    static void SetActive(ESProgress* self, bool active);
    static void RegisterUIEvent(ESProgress*) {}
    static void ShowWindow(ESProgress*, Entity*) {}

    // The per-frame step.
    static void Update(ESProgress* self);
};

}  // namespace forge
