#pragma once
// The game's one door to store purchases (eng::Purchases()). Init builds the fixed catalogue of twenty
// products, registers it with the store and turns the store's notifications into events on the client scene,
// delivered from the frame pump (IAPPumpComponent, added by Init):
//
//   pending(id)             -> IAPPurchasePendingEvent
//   state changed           -> IAPRefreshPurchViewEvent
//   success(transaction)    -> IAPTransactionEvent; the store's grant (store/StorePurchases.cpp) grants it
//                              exactly once and then publishes IAPPurchaseSuccessEvent or, for a product no
//                              store row owns, IAPPurchaseFailEvent
//   failed(id)              -> IAPPurchaseFailEvent
//   restore result(bool)    -> IAPPurchaseRestoreResultEvent
//
// A purchase button asks its entitlement first where it has one, then calls Purchase with the product id.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/entity/Entity.h"

namespace forge {

class Scene;

struct IAPData {
    enum class ProductType { Consumable = 0, NonConsumable = 1 };
    std::string id;
    ProductType productType = ProductType::Consumable;
    float defaultPrice = 0;
    // "$" and the price.
    std::string desc;
    std::string rewardType;
    int32_t rewardNum = 0;
    std::string iconStr;
};

// The store reports the purchase as pending (deferred).
struct IAPPurchasePendingEvent {
    std::string id;
};
// The store delivered a paid transaction (new, delivered again at a start, or restored); not yet granted.
struct IAPTransactionEvent {
    std::string transactionId;
    std::string id;
    int32_t quantity = 1;
};
// A transaction was granted (its quantity of the product), recorded and saved.
struct IAPPurchaseSuccessEvent {
    std::string id;
    int32_t quantity = 1;
};
// The purchase failed, was cancelled, or bought a product that no store row owns.
struct IAPPurchaseFailEvent {
    std::string id;
};
struct IAPPurchaseRestoreResultEvent {
    bool result = false;
};
// The store's product data changed (it finished initialising).
struct IAPRefreshPurchViewEvent {};

// Pumps the store's notifications once a frame; added to the client scene by IAPWrapper::Init, not saved.
class IAPPumpComponent final : public Entity, public IUpdate {
    FORGE_ENTITY(IAPPumpComponent, Entity)
};

class IAPWrapper {
public:
    // Builds the catalogue, sets the store's notifications (replacing earlier ones) to publish on `scene`,
    // and starts the store (which does nothing when it has started already).
    static void Init(Scene* scene);
    // Empties the catalogue and fills it with the twenty products, in order.
    static void AddIAPData();
    // The outcome comes later as an event; before the store is ready, IAPPurchaseFailEvent at once.
    static void Purchase(const std::string& id);
    // The owned non-consumables come again as transactions, then IAPPurchaseRestoreResultEvent; false at once
    // before the store is ready.
    static void RestorePurchase();
    // Tells the store that the transaction is recorded in the save.
    static void Finish(const std::string& transactionId);
    static const IAPData* GetIAPData(const std::string& id);
    static const std::vector<IAPData>& GetDataList();
};

}  // namespace forge
