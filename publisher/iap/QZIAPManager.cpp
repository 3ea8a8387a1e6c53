/*
 * Carries purchases between the platform store and the game. InitIAP registers the catalogue and
 * hands the store a set of callbacks; OnInitialized then records the store in controller_, which
 * Purchase and RestorePurchase require before they ask anything of it. A delivered transaction
 * passes through ProcessPurchase, which settles the unit count and whether it is a restore, and
 * then through PurchaseSuccess, which reports it and raises the game's events. The transaction
 * stays open until ConfirmPendingPurchase. checkIAPInit_ and inIniting_ keep a retry from
 * overlapping a start in progress.
 */
#include "publisher/iap/QZIAPManager.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/time/DeviceClock.h"
#include "platform/services/Services.h"
#include "publisher/SDKBundle.h"
#include "publisher/support/QZLog.h"

namespace forge::kit {

namespace {

using IapJson = nlohmann::json;

void Log(const std::string& message) {
    QZLog::Log(QZLog::TAG, QZIAPManager::TAG + message);
}
void LogW(const std::string& message) {
    QZLog::LogW(QZLog::TAG, QZIAPManager::TAG + message);
}
void LogE(const std::string& message) {
    QZLog::LogE(QZLog::TAG, QZIAPManager::TAG + message);
}

// A purchase is at least this old (ms) when the store delivers it again rather than selling it now.
constexpr int64_t kRestoreAgeMs = 86399999;

const char* InitFailureName(int reason) {
    switch (reason) {
        case 0:
            return "PurchasingUnavailable";
        case 1:
            return "NoProductsAvailable";
        case 2:
            return "AppNotKnown";
        default:
            return "Unknown";
    }
}

// Yields 1 to 2147483647 or nothing. The branches may produce zero or a negative number freely,
// because the single test at the end drops both. Booleans, null, arrays and objects match no
// branch and leave n empty.
std::optional<int32_t> PositiveQuantity(const IapJson& value) {
    std::optional<int32_t> n;
    if (value.is_number_integer()) {
        // Its low 32 bits, as the store's own reader takes them.
        const uint64_t bits =
            value.is_number_unsigned() ? value.get<uint64_t>() : static_cast<uint64_t>(value.get<int64_t>());
        // Keeping the low half turns 4294967297 into 1, while 4294967295 becomes -1 and is refused
        // below.
        n = static_cast<int32_t>(static_cast<uint32_t>(bits));
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // Infinity becomes a negative number, which the last test refuses. NaN and fractions such
        // as 2.5 leave n empty; 2.0 gives 2.
        if (std::isinf(d)) {
            n = std::numeric_limits<int32_t>::min();
        } else if (!std::isnan(d) && std::trunc(d) == d) {
            // Out of range it has no 32-bit value: the smallest, as an infinite one.
            n = d >= double(INT32_MIN) && d <= double(INT32_MAX) ? static_cast<int32_t>(d)
                                                                 : std::numeric_limits<int32_t>::min();
        }
    } else if (value.is_string()) {
        std::string text = value.get<std::string>();
        // std::isspace is undefined for negative values other than EOF, so the character is taken
        // as unsigned.
        const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
        while (!text.empty() && space(text.back())) text.pop_back();
        size_t start = 0;
        while (start < text.size() && space(text[start])) ++start;
        text.erase(0, start);
        // std::from_chars accepts neither leading blanks nor a plus sign, so both are removed
        // first: " +3 " is read as 3.
        if (!text.empty() && text[0] == '+') text.erase(0, 1);
        int32_t parsed = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // The whole text must be consumed, so "3x" is refused; a number beyond 32 bits sets ec and
        // is refused too.
        if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) n = parsed;
    }
    if (n && *n > 0) return n;
    return std::nullopt;
}

}  // namespace

std::optional<int32_t> QZIAPManager::TryParsePositiveQuantity(const std::string& jsonValue) {
    // With exceptions turned off, malformed JSON comes back as a discarded value instead of a
    // throw.
    const IapJson value = IapJson::parse(jsonValue, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return PositiveQuantity(value);
}

void QZIAPManager::Init(const std::vector<IAPData>& list) {
    if (IsInitialized()) return;
    InitIAP(list);
}

bool QZIAPManager::IsInitialized() const {
    // The identity test stands before the call, so a pointer to a store that has since been
    // replaced is not dereferenced.
    return controller_ && controller_ == &eng::Purchases() && controller_->IsInitialized();
}

void QZIAPManager::CheckInit() {
    if (checkIAPInit_ || IsInitialized() || inIniting_) return;
    // Set before the start because OnInitialized and OnInitializeFailed read it to tell the second
    // attempt from the first. Reset alone clears it, which limits the retry to one.
    checkIAPInit_ = true;
    InitIAP(iapList_);
}

void QZIAPManager::InitIAP(const std::vector<IAPData>& list) {
    // The first list is kept until Reset. A later call starts the store with that list and ignores
    // its argument, so price texts already taken from the store survive.
    if (!listSet_) {
        iapList_ = list;
        listSet_ = true;
    }
    std::vector<eng::StoreProduct> products;
    products.reserve(iapList_.size());
    for (const IAPData& d : iapList_) {
        // A subscription renews like a product kept for good: the store delivers it again on a restore.
        products.push_back({d.id, d.productType == IAPData::ProductType::Consumable
                                      ? eng::ProductKind::Consumable
                                      : eng::ProductKind::NonConsumable});
    }
    eng::IPurchaseService& store = eng::Purchases();
    // IsInitialized is false from here until OnInitialized sets the pointer again, so a purchase
    // asked for meanwhile fails at once.
    controller_ = nullptr;
    eng::PurchaseNotifications n;
    n.stateChanged = [this] { OnInitialized(); };
    n.pending = [this](const std::string& id) { OnDeferredPurchase(id); };
    n.success = [this](const eng::StoreTransaction& t) { ProcessPurchase(t); };
    n.failed = [this](const std::string& id) { OnPurchaseFailed(id, "PurchaseFailed"); };
    n.restoreResult = [this](bool result) { OnTransactionsRestored(result, ""); };
    // Installed before Init, so a store that answers from within that call already finds its
    // callbacks. inIniting_ is raised ahead of it for the same reason: OnInitialized clears the
    // flag, and setting it afterwards would leave it stuck.
    store.SetNotifications(std::move(n));
    inIniting_ = true;
    store.Init(products);
}

void QZIAPManager::OnInitialized() {
    Log("OnInitialized");
    controller_ = &eng::Purchases();
    for (IAPData& d : iapList_) {
        // Without metadata the catalogue's own price text stays. The loop runs before the events,
        // so their handlers see the new prices.
        if (const std::optional<eng::StoreProductMetadata> meta = controller_->Metadata(d.id))
            d.desc = meta->localizedPriceString;
    }
    PurchaseStateChangeEvent.Raise();
    if (checkIAPInit_) Log("second init success!");
    InitSuccessEvent.Raise();
    inIniting_ = false;
    // Google Play hands over again what was bought elsewhere or left unfinished.
    if (controller_->Platform() == eng::StorePlatform::GooglePlay) controller_->Restore();
}

void QZIAPManager::OnInitializeFailed(int reason, const std::string&) {
    Log("Billing failed to initialize!");
    switch (reason) {
        case 0:
            Log("Billing disabled!");
            break;
        case 1:
            Log("No products available for purchase!");
            break;
        case 2:
            Log("Is your App correctly uploaded on the relevant publisher console?");
            break;
        default:
            break;
    }
    if (checkIAPInit_) LogW(std::string("second init fail :") + InitFailureName(reason));
    // The first argument is the attempt: a failed retry with reason 1 raises (2,
    // "NoProductsAvailable").
    InitFailedEvent.Raise(checkIAPInit_ ? 2 : 1, InitFailureName(reason));
    inIniting_ = false;
}

// The pointer leads into iapList_, so it must not be kept across Reset. An unknown id gives null.
const IAPData* QZIAPManager::GetIAPData(const std::string& productId) const {
    for (const IAPData& d : iapList_)
        if (d.id == productId) return &d;
    return nullptr;
}

void QZIAPManager::Purchase(const std::string& productId) {
    if (!IsInitialized()) {
        Log("Purchase FAIL. Not initialized.");
        // Raised so that a caller waiting for an outcome gets one although the store was not
        // asked.
        PurchaseFailedEvent.Raise(productId);
        return;
    }
    Log("Purchase:" + productId);
    controller_->Purchase(productId);
}

void QZIAPManager::RestorePurchase() {
    if (!IsInitialized()) {
        Log("RestorePurchases FAIL. Not initialized.");
        PurchaseRestoreResultEvent.Raise(false);
        return;
    }
    Log("RestorePurchases started ...");
    controller_->Restore();
}

void QZIAPManager::ConfirmPendingPurchase(const std::string& transactionId) {
    eng::Purchases().Finish(transactionId);
}

// Every path returns Pending, so the result does not tell a delivered purchase from a deferred or
// paused one; the events do.
QZIAPManager::ProcessResult QZIAPManager::ProcessPurchase(const eng::StoreTransaction& purchase) {
    // The store's own count; a store that reports no units still sold one.
    int32_t count = purchase.quantity > 0 ? purchase.quantity : 1;
    bool restore = purchase.restored;
    // The store that delivers it is the installed one.
    const eng::IPurchaseService& store = eng::Purchases();
    const eng::StorePlatform platform = store.Platform();
    // A deferred purchase is announced as pending and goes no further: no reward, no report.
    if (platform == eng::StorePlatform::GooglePlay && store.IsDeferred(purchase)) {
        PurchasePendingEvent.Raise(purchase.productId);
        return ProcessResult::Pending;
    }
    // The receipt is read for what it says (its age, its quantity); nothing here can check that the store
    // signed it.
    if (platform == eng::StorePlatform::GooglePlay && !purchase.receipt.empty()) {
        try {
            // The receipt is nested three deep: Payload is text holding JSON, and its json member
            // is again text holding JSON. A missing member or wrong type throws, and count and
            // restore then stay as the store reported them.
            const IapJson receipt = IapJson::parse(purchase.receipt);
            const IapJson payload = IapJson::parse(receipt.at("Payload").get<std::string>());
            const IapJson info = IapJson::parse(payload.at("json").get<std::string>());
            const int64_t purchaseTime = info.at("purchaseTime").get<int64_t>();
            // Replaces the store's own restored flag. An age of 86400000 ms, one full day, counts
            // as a restore; 86399999 does not.
            restore = eng::DeviceClock().UtcNowMs() - purchaseTime > kRestoreAgeMs;
            if (info.is_object() && info.contains("quantity")) {
                const std::optional<int32_t> quantity = PositiveQuantity(info["quantity"]);
                // A quantity that is present but unusable stops the order before any report or
                // reward, and the transaction stays unfinished. An absent one keeps the store's
                // count.
                if (!quantity) {
                    LogE("Invalid receipt quantity, order paused: " + purchase.productId);
                    return ProcessResult::Pending;
                }
                count = *quantity;
            }
        } catch (const std::exception&) {
            // Not the reader's message: it quotes the receipt, whose purchase token and order id stay out of
            // the log.
            LogE("the receipt of " + purchase.productId + " could not be read");
        }
    }
    // One event per unit, restores included: a count of 3 sends three.
    for (int32_t i = 0; i < count; ++i)
        SDKBundle::TrackCustomEvent("UserPurchase", std::vector<std::string>{purchase.productId});
    PurchaseSuccess(purchase, true, restore, count);
    // Not finished here: the game confirms the transaction once its grant is saved.
    return ProcessResult::Pending;
}

void QZIAPManager::PurchaseSuccess(const eng::StoreTransaction& purchase, bool isSuccess, bool isRestore,
                                   int32_t count) {
    Log("Purchase OK: " + purchase.productId);
    Log("Count: " + std::to_string(count));
    const std::optional<eng::StoreProductMetadata> meta = eng::Purchases().Metadata(purchase.productId);
    const StoreProduct product{purchase.productId, purchase.transactionId,
                               meta ? meta->currency : std::string(),
                               meta ? meta->localizedPrice : std::string()};
    for (const IAPData& entry : iapList_) {
        // The search does not stop at the first match, so an id listed twice raises the reward for
        // both entries.
        if (entry.id != purchase.productId) continue;
        PurchaseRewardUserEvent.Raise(entry, count);
        // A restore still raises the reward event but is not reported as revenue again.
        if (isSuccess && !isRestore && count >= 1) {
            for (int32_t i = 0; i < count; ++i)
                SDKBundle::TrackPurchaseEvent(product, entry.defaultPrice, entry.rewardType,
                                              entry.rewardType);
        }
        SaveKitPrefs(TAG);
    }
    // Raised even when the catalogue lacks the product, so the game still receives the transaction
    // id it has to confirm.
    PurchaseSuccessEvent.Raise(purchase.productId, count, purchase.transactionId);
}

void QZIAPManager::OnPurchaseFailed(const std::string& productId, const std::string& message) {
    LogW(productId + "_" + message);
    PurchaseFailedEvent.Raise(productId);
}

void QZIAPManager::OnDeferredPurchase(const std::string& productId) {
    PurchasePendingEvent.Raise(productId);
}

void QZIAPManager::OnTransactionsRestored(bool result, const std::string&) {
    Log(std::string("Transactions restored.") + (result ? "True" : "False"));
    PurchaseRestoreResultEvent.Raise(result);
}

void QZIAPManager::Reset() {
    InitSuccessEvent.Clear();
    InitFailedEvent.Clear();
    PurchaseStateChangeEvent.Clear();
    PurchasePendingEvent.Clear();
    PurchaseSuccessEvent.Clear();
    PurchaseFailedEvent.Clear();
    PurchaseRewardUserEvent.Clear();
    PurchaseRestoreResultEvent.Clear();
    iapList_.clear();
    // Must fall together with the list; otherwise the next Init would keep the emptied catalogue.
    listSet_ = false;
    controller_ = nullptr;
    checkIAPInit_ = false;
    inIniting_ = false;
}

}  // namespace forge::kit
