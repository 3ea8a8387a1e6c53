#pragma once
// The kit's in-app purchase manager, over the platform store (eng::Purchases()). The game hands it its
// catalogue once, subscribes to its notifications and asks it to buy or restore. The manager registers the
// products, takes the store's price text into the catalogue, reports each purchase the store delivers to the
// analytics services and passes it on to the game with its transaction and unit count.
//
// The store is told a purchase is finished only when the game says so (ConfirmPendingPurchase), after it has
// recorded and saved the grant: a game killed before that meets the purchase again at the next start.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/purchase/PurchaseService.h"
#include "publisher/support/KitEvent.h"
#include "publisher/support/Singleton.h"

namespace forge::kit {

struct IAPData {
    enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
    std::string id;
    ProductType productType = ProductType::Consumable;
    // In the game's reference currency.
    float defaultPrice = 0;
    // The price text shown; the store's own once it has initialised.
    std::string desc;
    std::string rewardType;
    int32_t rewardNum = 0;
    std::string iconStr;
};

class QZIAPManager final : public Singleton<QZIAPManager> {
public:
    static constexpr const char* TAG = "[QZ_IAP]";

    enum class ProcessResult { Complete, Pending };

    KitEvent<> InitSuccessEvent;
    KitEvent<int, std::string> InitFailedEvent;
    KitEvent<> PurchaseStateChangeEvent;
    KitEvent<std::string> PurchasePendingEvent;
    // Product id, units, and the store's transaction, which the game confirms once it has saved the grant.
    KitEvent<std::string, int32_t, std::string> PurchaseSuccessEvent;
    KitEvent<std::string> PurchaseFailedEvent;
    KitEvent<IAPData, int32_t> PurchaseRewardUserEvent;
    KitEvent<bool> PurchaseRestoreResultEvent;

    // Does nothing once the installed store has initialised for the kit.
    void Init(const std::vector<IAPData>& list);
    bool IsInitialized() const;
    // Starts the store once more (once only) after a failed start.
    void CheckInit();
    const IAPData* GetIAPData(const std::string& productId) const;
    const std::vector<IAPData>& IAPList() const { return iapList_; }
    void Purchase(const std::string& productId);
    void RestorePurchase();
    // The game has recorded the transaction: the store may forget it.
    void ConfirmPendingPurchase(const std::string& transactionId);

    // The store's side (public for the store's callbacks and the tests).
    void OnInitialized();
    void OnInitializeFailed(int reason, const std::string& message);
    ProcessResult ProcessPurchase(const eng::StoreTransaction& purchase);
    void OnPurchaseFailed(const std::string& productId, const std::string& message);
    void OnDeferredPurchase(const std::string& productId);
    void OnTransactionsRestored(bool result, const std::string& message);

    // A JSON integer (its low 32 bits), a whole floating number or a text of a 32-bit integer, above 0.
    static std::optional<int32_t> TryParsePositiveQuantity(const std::string& jsonValue);

    // Forgets the catalogue, the store and every subscriber (a new process, in tests).
    void Reset();

private:
    friend class Singleton<QZIAPManager>;
    friend std::default_delete<QZIAPManager>;
    QZIAPManager() = default;

    void InitIAP(const std::vector<IAPData>& list);
    void PurchaseSuccess(const eng::StoreTransaction& purchase, bool isSuccess, bool isRestore,
                         int32_t count);

    std::vector<IAPData> iapList_;
    bool listSet_ = false;
    // The store that initialised for the kit; a store installed in its place starts again.
    eng::IPurchaseService* controller_ = nullptr;
    bool checkIAPInit_ = false;
    bool inIniting_ = false;
};

}  // namespace forge::kit
