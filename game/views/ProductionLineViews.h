#pragma once
// The floors of a world: one view object per production line, laid out at a fixed spacing under the world's
// floor anchor. A floor shows its tables and conveyor when its line is unlocked, the countdown panel while
// the line waits out its building time, or a lock sign with the price; a locked floor stays hidden unless
// it is the next line to buy.

#include <cstdint>

#include "game/model/ProductionLineComponent.h"
#include "ui/widgets/ESGuideFinger.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"
#include "ui/view/ViewBinding.h"

namespace forge {



FORGE_USED_ADDRESS(kProductionLineTemplate, "生产线模板");
FORGE_USED_ADDRESS(kProductionLineCostTimeTemplate, "生产线等待时间解锁信息");

// The list view of a world's floors: a component of the world's ProductionLineComponent.
class ProductionLineComponentViewComponent final : public Entity {
    FORGE_ENTITY(ProductionLineComponentViewComponent, Entity)
};

// One floor: a component of its ProductionLine.
class ProductionLineViewComponent final : public Entity, public IDestroy {
    FORGE_ENTITY(ProductionLineViewComponent, Entity)

    // An instance of "生产线模板".
    eng::Ref<eng::Node> templateObjTransform;
    // "锻造台起始位置": parent of the tables; on only while the line is unlocked.
    eng::Ref<eng::Node> forgingTableStartPoint;
    // "解锁信息位置": parent of the lock sign.
    eng::Ref<eng::Node> unLockInfoTransform;
    // "运输传送带位置": parent of the conveyor.
    eng::Ref<eng::Node> transportConveyorPoint;
    // The tutorial finger (line 2 only).
    eng::Ref<eng::Node> guideFingerObj;
    Ref<ESGuideFinger> esGuideFinger;

    ProductionLine* ModelEntity() const { return GetParent<ProductionLine>(); }
};

// The countdown panel of a floor whose line waits out its building time: a component of the floor view.
class ProductionLineCostTimeViewComponent final : public Entity, public IDestroy, public IUpdate {
    FORGE_ENTITY(ProductionLineCostTimeViewComponent, Entity)

    eng::Ref<eng::Node> templateObjTransform;
    bool isShow = false;
    Ref<Entity> esProductionLineUnlockInfo;

    ProductionLine* ModelEntity() const;
};

// The panel's widget; its view finds the elements under the panel object.
class ESProductionLineUnlockInfo final : public Entity {
    FORGE_ENTITY(ESProductionLineUnlockInfo, Entity)
};

class ESProductionLineUnlockInfoViewComponent final : public Entity,
                                                      public ViewBinding,
                                                      public IAwake<eng::Node*>,
                                                      public IDestroy {
    FORGE_ENTITY(ESProductionLineUnlockInfoViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Text, E_RestTime, "E_RestTime")
    FORGE_VIEW_ELEMENT(eng::Button, E_AdBtn, "Layout/E_AdBtn")
    FORGE_VIEW_ELEMENT(eng::Button, E_GemBtn, "Layout/E_GemBtn")
    FORGE_VIEW_ELEMENT(eng::Text, E_GemValue, "Layout/E_GemBtn/E_GemValue")
};

class ProductionLineComponentViewComponentSystem {
public:
    // Builds every floor under `anchor`, the n-th n x ProductionLineSpacing away.
    static CoTask<> Load(ProductionLineComponentViewComponent* self, eng::Node* anchor);
    static CoTask<> LoadChildView(ProductionLineComponentViewComponent* self, eng::Node* anchor, ProductionLine* line,
                                  eng::Vec3 offset);
    static void Show(ProductionLineComponentViewComponent* self);
    static void ShowNextToUnlockChild(ProductionLineComponentViewComponent* self);
    static void Refresh(ProductionLineComponentViewComponent* self);
    // Starts (stops) the tables of every unlocked floor.
    static void Start(ProductionLineComponentViewComponent* self);
    static void Stop(ProductionLineComponentViewComponent* self);
};

class ProductionLineViewComponentSystem {
public:
    static CoTask<> Load(ProductionLineViewComponent* self, eng::Node* parent, eng::Vec3 offset);
    static CoTask<> LoadUnlockInfo(ProductionLineViewComponent* self);
    static CoTask<> LoadLockInfo(ProductionLineViewComponent* self);
    static CoTask<> LoadGuideFinger(ProductionLineViewComponent* self);
    static void Show(ProductionLineViewComponent* self);
    static void Hide(ProductionLineViewComponent* self);
    static void ShowUnlockInfo(ProductionLineViewComponent* self);
    static void ShowLockInfo(ProductionLineViewComponent* self);
    static void ShowCostTimeInfo(ProductionLineViewComponent* self);
    static void HideLockInfo(ProductionLineViewComponent* self);
    static void HideUnlockInfo(ProductionLineViewComponent* self);
    static void RefreshView(ProductionLineViewComponent* self);
    static void RefreshLockInfo(ProductionLineViewComponent* self);
    static void RefreshGuideFinger(ProductionLineViewComponent* self);
    // The lock sign's button.
    static void Unlock(ProductionLineViewComponent* self);

    // The floor view of a line, or null.
    static ProductionLineViewComponent* Of(ProductionLine* line);
};

class ProductionLineCostTimeViewComponentSystem {
public:
    static CoTask<> Load(ProductionLineCostTimeViewComponent* self, eng::Node* floorObj);
    static void Show(ProductionLineCostTimeViewComponent* self);
    static void Hide(ProductionLineCostTimeViewComponent* self);
    static CoTask<> RefreshButton(ProductionLineCostTimeViewComponent* self);
    static void OnAd(ProductionLineCostTimeViewComponent* self);
    static void OnGem(ProductionLineCostTimeViewComponent* self);
    // The per-frame display of the time left and the falling diamond price.
    static void Tick(ProductionLineCostTimeViewComponent* self);
};

}  // namespace forge
