#pragma once
// Health bars in the battle's 3D canvas. A unit whose row names a bar gets one, a child of its chapter's
// BattleBloodBarViewComponent keyed by the unit's Id. The enemy barrack's bar is always shown with its hit
// points as a number; the others stay hidden and show for a while after each hit. The bar eases quickly to
// the new hit points and a white trail follows more slowly; at 0, or when the stage is won, it fades out and
// its object goes back to the pool.

#include <cstdint>
#include <memory>

#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/BloodBarSettings.h"

namespace forge {

class BattleUnit;

class ESBarracksBloodBarViewComponent final : public Entity,
                                              public ViewBinding,
                                              public IAwake<eng::Node*>,
                                              public IDestroy {
    FORGE_ENTITY(ESBarracksBloodBarViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::CanvasGroup, E_GroupCanvasGroup, "E_Group")
    FORGE_VIEW_ELEMENT(eng::Image, E_BarracksBloodBarBgImage, "E_Group/E_BarracksBloodBarBg")
    FORGE_VIEW_ELEMENT(eng::Image, E_BarracksBloodBarwhiteLineImage,
                       "E_Group/E_BarracksBloodBarBg/E_BarracksBloodBarwhiteLine")
    FORGE_VIEW_ELEMENT(eng::Image, E_BarracksBloodBarImage,
                       "E_Group/E_BarracksBloodBarBg/E_BarracksBloodBarwhiteLine/E_BarracksBloodBar")
    FORGE_VIEW_ELEMENT(eng::Text, E_HpTextLabel, "E_Group/E_BarracksBloodBarBg/E_HpText")
};

// One unit's bar (its Id is the unit's). Not saved.
class ESBarracksBloodBar final : public Entity, public ILateUpdate, public IDestroy {
    FORGE_ENTITY(ESBarracksBloodBar, Entity)

    eng::Ref<BloodBarSettings> bloodBar;
    // SetCurrent has run; the frame step waits for it.
    bool isSet = false;
    float current = 0;
    float currentWhite = 0;
    float target = 0;
    float max = 0;
    std::shared_ptr<CoCancellationToken> showToken;
    std::shared_ptr<CoCancellationToken> hitHpCancelToken;
    bool isAlwaysShow = false;
    bool isShowHp = false;
    bool isRemoving = false;

    ESBarracksBloodBarViewComponent* View() { return GetComponent<ESBarracksBloodBarViewComponent>(); }
};

// The container of a chapter's bars: a component of BattleChapter, made by its chapter view.
class BattleBloodBarViewComponent final : public Entity {
    FORGE_ENTITY(BattleBloodBarViewComponent, Entity)
};

class ESBarracksBloodBarSystem {
public:
    static void ShowWindow(ESBarracksBloodBar* self);
    static void SetCurrent(ESBarracksBloodBar* self, float current, float max);
    static void SetTarget(ESBarracksBloodBar* self, float target, float max);
    static void RefreshHp(ESBarracksBloodBar* self);
    static void Refresh(ESBarracksBloodBar* self);
    static float GetPer(ESBarracksBloodBar* self) { return self->current / self->max; }
    static float GetWhitePer(ESBarracksBloodBar* self) { return self->currentWhite / self->max; }
    static void ShowHit(ESBarracksBloodBar* self);
    // A hidden bar shows until showDuration after the last hit.
    static void ShowHitActive(ESBarracksBloodBar* self);
    // Punches the number, once per 200 ms.
    static void ShowHitHpText(ESBarracksBloodBar* self);
    // Fades the bar out and gives its object back to the pool (once).
    static CoTask<> OnRemove(Ref<ESBarracksBloodBar> self);
};

class BattleBloodBarViewComponentSystem {
public:
    // The unit's bar, when its row names one.
    static CoTask<> Create(Ref<BattleBloodBarViewComponent> self, Ref<BattleUnit> battleUnit);
    // The bar of the unit of that Id, or null.
    static ESBarracksBloodBar* Get(BattleBloodBarViewComponent* self, int64_t id);
};

}  // namespace forge
