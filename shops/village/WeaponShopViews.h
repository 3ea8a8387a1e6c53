#pragma once
// The weapon shop in the village: its building (the plot until it is unlocked), the two chests of its till,
// its world-space panel ESWeaponShop, and the two loops that run once it is unlocked: a delivery cart
// brings random weapons to the shop's rack, and customers walk to the counter, take the weapon that has lain
// there longest and pay the shop's till.
//
//     WeaponShopComponent
//       WeaponShopComponentView                   building, land, chests
//         ESWeaponShop (child)                    the panel
//         WeaponShopComponentProcessView          the loops; customers, carts and weapons are its children

#include <cstdint>
#include <memory>
#include <vector>

#include "game/model/ForgingTableProducingComponent.h"
#include "game/views/MineCarViews.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "shops/model/VillageComponent.h"
#include "shops/racks/RackCustomerViews.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/CommonButtons.h"

namespace forge {

class AudioPlayerView;

class ESWeaponShopViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESWeaponShopViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Node, EG_FeatureUnlocked, "EG_FeatureUnlocked")
    FORGE_VIEW_ELEMENT(eng::Image, E_BluedRedDotImage, "EG_FeatureUnlocked/E_BluedRedDotImage")
    FORGE_VIEW_WIDGET(ESGemButton2, ESGemButton2ViewComponent, ESGemButton2, "EG_FeatureUnlocked/ES_GemButton2")
    FORGE_VIEW_WIDGET(ESGemGrayButton2, ESGemGrayButton2ViewComponent, ESGemGrayButton2, "EG_FeatureUnlocked/ES_GemGrayButton2")
    FORGE_VIEW_WIDGET(ESAdButton, ESAdButtonViewComponent, ESAdButton, "EG_FeatureUnlocked/ES_AdButton")
    FORGE_VIEW_WIDGET(ESUpgradeButton2, ESUpgradeButton2ViewComponent, ESUpgradeButton2, "EG_FeatureUnlocked/ES_UpgradeButton2")
    FORGE_VIEW_WIDGET(ESUpgradeGrayButton2, ESUpgradeGrayButton2ViewComponent, ESUpgradeGrayButton2,
                      "EG_FeatureUnlocked/ES_UpgradeGrayButton2")
    FORGE_VIEW_ELEMENT(eng::Button, E_Collect, "EG_FeatureUnlocked/E_Collect")
    FORGE_VIEW_ELEMENT(eng::Text, E_MoneyText, "EG_FeatureUnlocked/E_Collect/E_MoneyText")
    FORGE_VIEW_ELEMENT(eng::Image, E_MoneyImage, "EG_FeatureUnlocked/E_Collect/E_MoneyImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_GemText, "EG_FeatureUnlocked/E_Collect/E_GemText")
    FORGE_VIEW_ELEMENT(eng::Image, E_GemImage, "EG_FeatureUnlocked/E_Collect/E_GemImage")
};

// The shop's panel: a child of its building view.
class ESWeaponShop final : public Entity, public IAwake<> {
    FORGE_ENTITY(ESWeaponShop, Entity)
    Ref<WeaponShopComponent> data;
    ESWeaponShopViewComponent* View() { return GetComponent<ESWeaponShopViewComponent>(); }
};

class WeaponShopComponentView final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(WeaponShopComponentView, Entity)

    // "武器店" in the village object.
    eng::Ref<eng::Node> templateObjTransfrom;
    Ref<ESWeaponShop> esWeaponShop;
    eng::Ref<eng::Node> building;   // "建筑"
    eng::Ref<eng::Node> land;       // "地皮"
    eng::Ref<eng::Node> treasure1;  // "建筑/宝箱/修理铺宝箱_开启": the open chest
    eng::Ref<eng::Node> treasure2;  // "建筑/宝箱/修理铺宝箱_未开": the closed chest
    WeaponShopComponent* ModelEntity() const { return GetParent<WeaponShopComponent>(); }
};

// One point of the shop's rack.
struct RackPointInfo {
    int32_t index = 0;
    eng::Ref<eng::Node> trans;
    Ref<ForgingTableItem> item;
};

class WeaponShopComponentProcessView final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(WeaponShopComponentProcessView, Entity)

    bool isStart = false;
    std::shared_ptr<CoCancellationToken> customerStopToken;
    std::shared_ptr<CoCancellationToken> deliverStopToken;
    // The customers and carts under way; each leaves the list when it is disposed.
    std::vector<Ref<WeaponRackCustomerViewComponent>> customerViewList;
    eng::Ref<eng::Node> customerStartPoint, customerMidPoint, customerBuyPoint, customerExitPoint;
    std::vector<Ref<MineCarViewComponent>> deliverViewList;
    eng::Ref<eng::Node> deliverStartPoint, deliverStopPoint, deliverExitPoint;
    eng::Ref<eng::Node> shopRackPointTrans;
    // Filled points in the order they were filled, and empty points in the order they were freed.
    std::vector<int32_t> rackPointNotEmptyIndexList;
    std::vector<int32_t> rackPointEmptyIndexList;
    std::vector<RackPointInfo> rackItemInfoList;

    // Counted for the run's report and the tests.
    int64_t customersServed = 0;
    int64_t customersWithoutItem = 0;
    int64_t itemsDelivered = 0;
    int64_t itemsCarriedAway = 0;
};

class WeaponShopComponentViewSystem {
public:
    static WeaponShopComponentView* Of(Scene* scene);
    static CoTask<> Load(WeaponShopComponentView* self, eng::Node* villageNode, AudioPlayerView* audioPlayer);
    static void Refresh(WeaponShopComponentView* self);
    static void RefreshUnlock(WeaponShopComponentView* self);
    static void RefreshTreasure(WeaponShopComponentView* self);
    // Starts the loops (detached); a second start while they run does nothing.
    static void Start(WeaponShopComponentView* self);
};

class ESWeaponShopSystem {
public:
    static void RegisterUIEvent(ESWeaponShop* self);
    static void ShowWindow(ESWeaponShop* self, Entity* contextData);
    static void Refresh(ESWeaponShop* self);
    static void OnGem(ESWeaponShop* self);
    static void OnAd(ESWeaponShop* self);
    static void Upgrade(ESWeaponShop* self);
    static void OnCollect(ESWeaponShop* self);
};

class WeaponShopComponentProcessViewSystem {
public:
    // Finds the points under the building node and builds the rack, all points empty.
    static void Load(WeaponShopComponentProcessView* self, eng::Node* buildingNode);
    // Both loops start after their start delays; does nothing while they run.
    static CoTask<> Start(WeaponShopComponentProcessView* self);
    static void Stop(WeaponShopComponentProcessView* self);

    static CoTask<> StartCustomerLoop(Ref<WeaponShopComponentProcessView> self);
    static CoTask<> CustomerLoop(Ref<WeaponShopComponentProcessView> self);
    static CoTask<> OneCusomterProcess(Ref<WeaponShopComponentProcessView> self);
    static CoTask<> StartDeliverLoop(Ref<WeaponShopComponentProcessView> self);
    static CoTask<> DeliverLoop(Ref<WeaponShopComponentProcessView> self);
    static CoTask<> OneDeliverProcess(Ref<WeaponShopComponentProcessView> self);

    // Rack bookkeeping, between two waits: the weapon that has lain longest leaves the rack (none when it is
    // empty); a weapon goes onto the point freed longest ago (false when the rack is full).
    static Ref<ForgingTableItem> TakeOldest(WeaponShopComponentProcessView* self);
    static bool Place(WeaponShopComponentProcessView* self, ForgingTableItem* item);
    static int32_t FilledCount(const WeaponShopComponentProcessView* self) {
        return static_cast<int32_t>(self->rackPointNotEmptyIndexList.size());
    }
};

}  // namespace forge
