#pragma once
// The platform store that sells the game's products for real money. The game registers its catalogue with
// `Init`, asks for a purchase or a restore, and hears the outcome through five single-slot notifications,
// all delivered from `Pump` (once a frame), never inside the call that asked; the exceptions are a purchase
// or a restore asked for before the store is ready, which fail at once, as the platform stores do.
//
// Every successful purchase is a transaction with an id and a quantity. It stays unfinished until the game
// calls `Finish` with its id; an unfinished transaction is delivered again at the next start (`Init`), and a
// restore delivers once more the transaction of each non-consumable the account owns.
//
// SimulatedStore stands in for a real store behind the same interface: it initialises after a delay, and
// each purchase takes its scripted outcome (success with a quantity, failure, cancel, deferred then settled,
// no answer) or, when it asks the player, waits for `Answer` (the desktop's confirmation sheet). Its account
// (owned non-consumables, unfinished transactions, deferred purchases) lives in a file of the data folder
// when one is given, so a game killed between a grant and its finish meets its transaction again at the next
// start. A deferred purchase ("ask later") is settled later, as a parent's approval settles one: by
// SettleDeferred, or, when the store asks the player, on the sheet, which asks again for each one at the next
// start (bought then, it is charged and delivered like any purchase; cancelled, it fails; put off again, it
// waits on; one of a product the store no longer sells fails without a sheet).

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace forge::eng {

class FileStore;

enum class ProductKind { Consumable = 0, NonConsumable = 1 };

struct StoreProduct {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
};

struct StoreTransaction {
    std::string transactionId;
    std::string productId;
    int32_t quantity = 1;
    // The store's receipt as it hands it over ("" when it gives none, as the simulated store does). The game
    // has no key or server to check a receipt's signature with: it is read, never trusted as proof of
    // payment.
    std::string receipt;
    // Delivered again by a restore: a payment made earlier, not a new one.
    bool restored = false;
};

// What the store says of a product it sells, once it has initialised.
struct StoreProductMetadata {
    std::string localizedPriceString;  // as the store shows it ("$1.99")
    std::string localizedPrice;        // an exact decimal ("1.99")
    std::string currency;              // ISO code ("USD")
};

// The store a build talks to; the receipts and the restore on start differ by platform.
enum class StorePlatform { Other, GooglePlay, AppStore };

struct PurchaseNotifications {
    std::function<void(const std::string& productId)> pending;
    std::function<void()> stateChanged;
    std::function<void(const StoreTransaction& transaction)> success;
    std::function<void(const std::string& productId)> failed;
    std::function<void(bool)> restoreResult;
};

class IPurchaseService {
public:
    virtual ~IPurchaseService() = default;
    // Replaces every notification (single slots: a second call does not add a second listener).
    virtual void SetNotifications(PurchaseNotifications notifications) = 0;
    // Registers the products and starts initialisation; does nothing once initialisation has begun.
    virtual void Init(const std::vector<StoreProduct>& products) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Purchase(const std::string& productId) = 0;
    virtual void Restore() = 0;
    // The game has recorded the transaction: the store forgets it (it is not delivered again at a start).
    virtual void Finish(const std::string& transactionId) = 0;
    // Delivers what has come due.
    virtual void Pump() = 0;
    // The store's data of a registered product, once initialised; none when it has none.
    virtual std::optional<StoreProductMetadata> Metadata(const std::string& productId) const = 0;
    virtual StorePlatform Platform() const { return StorePlatform::Other; }
    // Google Play: the transaction awaits its payment (a deferred purchase delivered before it was paid).
    virtual bool IsDeferred(const StoreTransaction&) const { return false; }
};

enum class PurchaseOutcome {
    Success,   // paid: a transaction of `quantity` units
    Fail,      // the store refused (payment declined)
    Cancel,    // the player cancelled the store's sheet
    Deferred,  // pending (a parent must approve); settled later by SettleDeferred or the next start's sheet
    NoAnswer,  // the store never answers
};

struct PurchaseScript {
    PurchaseOutcome outcome = PurchaseOutcome::Success;
    int32_t quantity = 1;
};

struct SimulatedStoreConfig {
    int64_t initMs = 500;
    // Every answer follows its question by this much.
    int64_t latencyMs = 300;
    // False: initialisation fails (stateChanged never comes; purchases keep failing at once).
    bool initSucceeds = true;
    // True: a purchase without a script waits for the player's Answer (the confirmation sheet).
    bool askPlayer = false;
    // Where the account is kept; none: in memory only.
    std::shared_ptr<FileStore> files;
    // The store's data of the products it prices; a product without an entry has none (the game keeps its own
    // price text).
    std::map<std::string, StoreProductMetadata> metadata;
};

class SimulatedStore final : public IPurchaseService {
public:
    using Clock = std::function<int64_t()>;
    static constexpr const char* kAccountFile = "Store/SimulatedAccount.txt";
    // The most units one transaction of the account file may hold.
    static constexpr int32_t kMaxQuantity = 1000;

    // `clock` in milliseconds; the device clock when empty. The account is read from the file at once; one
    // that cannot be read, or is damaged, throws FileStoreError and is left as it is.
    explicit SimulatedStore(SimulatedStoreConfig config = {}, Clock clock = {});

    void SetNotifications(PurchaseNotifications notifications) override;
    void Init(const std::vector<StoreProduct>& products) override;
    bool IsInitialized() const override { return initialized_; }
    void Purchase(const std::string& productId) override;
    void Restore() override;
    void Finish(const std::string& transactionId) override;
    void Pump() override;
    std::optional<StoreProductMetadata> Metadata(const std::string& productId) const override;

    // The next purchases take these outcomes in order; once used up, success of one unit (or, when the store
    // asks the player, the sheet).
    void ScriptPurchases(std::vector<PurchaseScript> scripts);
    // The next restore answers false.
    void ScriptRestoreFailure() { restoreFails_ = true; }
    // Settles the oldest deferred purchase: a transaction of one unit, or a failure.
    bool SettleDeferred(bool approve);
    // The purchases deferred and not yet settled, oldest first (the one the sheet asks about again included).
    std::vector<std::string> Deferred() const;
    // Delivers a transaction again (a platform that repeats itself); false when the id is unknown.
    bool InjectDuplicate(const std::string& transactionId);

    // The purchase waiting on the player's answer (the sheet shows it), if any.
    std::optional<std::string> Asking() const { return asking_; }
    // The sheet asks again about a purchase deferred earlier (at an earlier start).
    bool AskingAgain() const { return asking_ && askingDeferred_; }
    enum class Answer { Buy, Cancel, Defer };
    void AnswerSheet(Answer answer);

    // What the account owns and owes.
    const std::vector<StoreTransaction>& Unfinished() const { return unfinished_; }
    const std::vector<std::string>& Finished() const { return finished_; }
    int64_t SuccessesDelivered() const { return successesDelivered_; }
    int64_t PurchasesAsked() const { return purchasesAsked_; }
    const SimulatedStoreConfig& Config() const { return config_; }

private:
    struct Owned {
        std::string productId;
        std::string transactionId;
    };
    struct Due {
        int64_t atMs;
        uint64_t order;
        std::function<void()> action;
    };

    int64_t Now() const;
    void Later(std::function<void()> action, int64_t afterMs);
    const StoreProduct* Find(const std::string& productId) const;
    void Settle(const std::string& productId, PurchaseScript script);
    // A deferred purchase approved (charged and delivered, unless the product is gone from the catalogue or
    // is a non-consumable the account owns by now) or declined; the account forgets it either way.
    void SettleOne(const std::string& productId, bool approve);
    // The sheet asks again about the next purchase deferred at an earlier start, when it is free; one of a
    // product the store no longer sells fails instead.
    void AskNextDeferred();
    // Writes the account; a write that fails is logged (`what` says what it was for) and left to the next.
    void SaveAccountOrWarn(const std::string& what);
    // Charges the account: a new unfinished transaction (and ownership of a non-consumable), kept on disk
    // before the success is delivered; none (the purchase fails) when the account cannot be written.
    std::optional<StoreTransaction> Charge(const std::string& productId, int32_t quantity);
    void Deliver(const StoreTransaction& transaction);
    void LoadAccount();
    std::string FreeTag(int64_t from) const;
    // `flushFolder` false: the write may be lost to a power cut, for one that only settles what the account
    // owes (see FileWriteOptions).
    void SaveAccount(bool flushFolder = true);

    SimulatedStoreConfig config_;
    Clock clock_;
    PurchaseNotifications notify_;
    std::vector<StoreProduct> products_;
    bool initStarted_ = false;
    bool initialized_ = false;
    std::deque<PurchaseScript> scripts_;
    bool restoreFails_ = false;
    std::deque<std::string> deferred_;
    // How many of the oldest deferred purchases the sheet is still to ask about again in this run.
    size_t reaskLeft_ = 0;
    std::optional<std::string> asking_;
    bool askingDeferred_ = false;  // asking_ is a deferred purchase asked about again
    std::vector<Due> due_;
    uint64_t order_ = 0;

    int64_t nextTransaction_ = 1;
    // Names this account in its transaction ids ("sim-<tag>-<n>"), so that an account made again (its file
    // lost, a save carried to another machine) never repeats an id that a save's ledger already holds.
    std::string accountTag_;
    std::vector<Owned> owned_;
    std::vector<StoreTransaction> unfinished_;
    std::vector<StoreTransaction> delivered_;
    std::vector<std::string> finished_;
    int64_t successesDelivered_ = 0;
    int64_t purchasesAsked_ = 0;
};

}  // namespace forge::eng
