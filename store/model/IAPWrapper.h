#pragma once
// The game's one door to store purchases, through the publisher kit's purchase manager (kit::QZIAPManager),
// which stands over the platform store (eng::Purchases()). Init builds the fixed catalogue of twenty
// products, hands it to the kit and turns the kit's notifications into events on the client scene, delivered
// from the store's frame pump (IAPPumpComponent, added by Init):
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

#include "publisher/iap/QZIAPManager.h"
#include "runtime/entity/Entity.h"

namespace forge {

class Scene;

// One product of the catalogue; its desc is "$" and the price until the store gives its own price text.
using IAPData = kit::IAPData;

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
    // Builds the catalogue, subscribes to the kit's notifications (in place of earlier ones) to publish on
    // `scene`, and starts the kit's store (which does nothing when it has started already).
    static void Init(Scene* scene);
    // Empties the catalogue and fills it with the twenty products, in order.
    static void AddIAPData();
    // The outcome comes later as an event; before the store is ready, IAPPurchaseFailEvent at once.
    static void Purchase(const std::string& id);
    // The owned non-consumables come again as transactions, then IAPPurchaseRestoreResultEvent; false at once
    // before the store is ready.
    static void RestorePurchase();
    // Tells the store, through the kit, that the transaction is recorded in the save.
    static void Finish(const std::string& transactionId);
    static const IAPData* GetIAPData(const std::string& id);
    static const std::vector<IAPData>& GetDataList();
};

}  // namespace forge
