#pragma once
// The repair shop in the village: its plot, the building with its chests and its repair table, its panel
// ESRepairShop, and the repair cycle once it is bought: one customer at a time brings a weapon to the table,
// the smith strikes it as a forging table strikes an item, and the customer takes it back and leaves; every
// finished repair pays the till.
//
//     RepairShopComponent
//       the repair table (ForgingTable, not saved) with its ForgingTableViewComponent
//       RepairShopComponentView               building, land, chests
//         ESRepairShop (child)                the panel
//         RepairShopProcessViewComponent      the cycle; the customer and the weapon are its children

#include <cstdint>

#include "platform/engine/core/Node.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "shops/model/VillageComponent.h"
#include "shops/racks/RackCustomerViews.h"
#include "shops/village/TavernViews.h"

namespace forge {

class AudioPlayerView;

class ESRepairShopViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESRepairShopViewComponent, Entity)
    FORGE_VILLAGE_PANEL_ELEMENTS_
};

class ESRepairShop final : public Entity, public IAwake<> {
    FORGE_ENTITY(ESRepairShop, Entity)
    Ref<RepairShopComponent> data;
    ESRepairShopViewComponent* View() { return GetComponent<ESRepairShopViewComponent>(); }
};

class RepairShopComponentView final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(RepairShopComponentView, Entity)

    eng::Ref<eng::Node> templateObjTransfrom;  // "修理铺"
    Ref<ESRepairShop> esRepairShop;
    eng::Ref<eng::Node> building;   // "建筑"
    eng::Ref<eng::Node> land;       // "地皮"
    eng::Ref<eng::Node> treasure1;  // "建筑/宝箱/修理铺宝箱_开启"
    eng::Ref<eng::Node> treasure2;  // "建筑/宝箱/修理铺宝箱_未开"
    RepairShopComponent* ModelEntity() const { return GetParent<RepairShopComponent>(); }
};

class RepairShopProcessViewComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(RepairShopProcessViewComponent, Entity)

    Ref<WeaponRackCustomerViewComponent> customerView;
    eng::Ref<eng::Node> startPoint;        // "客人出现位置"
    eng::Ref<eng::Node> repaitTablePoint;  // "客人到修理台位置"
    eng::Ref<eng::Node> exitPoint;         // "客人退出位置"
    // A repair is under way (a second start while one runs does nothing).
    bool isRunning = false;

    // Counted for the run's report and the tests.
    int64_t repairsDone = 0;
    int64_t repairsCut = 0;
};

class RepairShopComponentViewSystem {
public:
    static RepairShopComponentView* Of(Scene* scene);
    static CoTask<> Load(RepairShopComponentView* self, eng::Node* villageNode, AudioPlayerView* audioPlayer);
    static void Refresh(RepairShopComponentView* self);
    static void RefreshUnlock(RepairShopComponentView* self);
    static void RefreshTreasure(RepairShopComponentView* self);
    // Starts the repair cycle (detached); nothing while a repair is under way.
    static void Start(RepairShopComponentView* self);
};

class ESRepairShopSystem {
public:
    static void RegisterUIEvent(ESRepairShop* self);
    static void ShowWindow(ESRepairShop* self, Entity* contextData);
    static void Refresh(ESRepairShop* self);
    static void OnGem(ESRepairShop* self);
    static void OnAd(ESRepairShop* self);
    static void Upgrade(ESRepairShop* self);
    static void OnCollect(ESRepairShop* self);
};

class RepairShopProcessViewComponentSystem {
public:
    static void Load(RepairShopProcessViewComponent* self, eng::Node* buildingNode);
    // One whole repair: the customer walks in with a weapon, the table strikes it, the customer leaves and
    // the next repair starts. A walk cut short or a stopped table ends the chain without payment.
    static CoTask<> MoveToRepairTable(Ref<RepairShopProcessViewComponent> self);
    static CoTask<> MoveToExit(Ref<RepairShopProcessViewComponent> self);
};

}  // namespace forge
