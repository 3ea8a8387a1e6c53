// The kit's purchase manager over a store the test drives by hand: the catalogue it registers, what each
// store answer becomes (for the game and for the analytics services), the receipt's age and quantity, and
// that the store forgets a purchase only when the game confirms it.

#include <nlohmann/json.hpp>

#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/iap/QZIAPManager.h"
#include "tests/publisher/KitFixture.h"

namespace forge::kit {
namespace {

using eng::KitService;

// A store that answers only when the test says so.
class HandStore final : public eng::IPurchaseService {
public:
    // Keeps the manager's callbacks, through which a test plays the store by calling
    // notify.success, notify.failed and the others directly.
    void SetNotifications(eng::PurchaseNotifications n) override { notify = std::move(n); }
    // Only stores the list. The store stays unready until a test calls Ready, so the time between
    // the two can be tested.
    void Init(const std::vector<eng::StoreProduct>& list) override { products = list; }
    bool IsInitialized() const override { return initialized; }
    // Records the request and gives no answer, so a purchase stays open until the test sends one.
    void Purchase(const std::string& id) override { asked.push_back(id); }
    void Restore() override { ++restores; }
    void Finish(const std::string& transactionId) override { finished.push_back(transactionId); }
    void Pump() override {}
    // Has a price text for gems_small alone, and only once ready. That leaves no_ads as the
    // product for which the store has nothing to offer.
    std::optional<eng::StoreProductMetadata> Metadata(const std::string& id) const override {
        if (!initialized || id != "gems_small") return std::nullopt;
        return eng::StoreProductMetadata{"1,99 €", "1.99", "EUR"};
    }
    eng::StorePlatform Platform() const override { return platform; }
    // Awaiting payment is decided by the transaction id alone, so a test can defer one purchase
    // while its receipt is in perfect order.
    bool IsDeferred(const eng::StoreTransaction& t) const override { return t.transactionId == deferredId; }

    void Ready() {
        // Set before the notice goes out, since Metadata gives nothing while the flag is false and
        // the manager takes its price texts at this point.
        initialized = true;
        notify.stateChanged();
    }

    eng::PurchaseNotifications notify;
    std::vector<eng::StoreProduct> products;
    bool initialized = false;
    eng::StorePlatform platform = eng::StorePlatform::Other;
    std::string deferredId;
    std::vector<std::string> asked, finished;
    int restores = 0;
};

// A Google Play receipt: the purchase record, as text, inside the payload's text.
std::string PlayReceipt(int64_t purchaseTimeMs, const std::optional<nlohmann::json>& quantity) {
    nlohmann::json record = {
        {"orderId", "GPA.1"}, {"productId", "gems_small"}, {"purchaseTime", purchaseTimeMs}};
    // Without a quantity the key is left out altogether, which is a different case from a null
    // value.
    if (quantity) record["quantity"] = *quantity;
    // The record is text within text, so a reader must parse three times: the receipt, its
    // Payload, and the json entry inside that.
    const nlohmann::json payload = {{"json", record.dump()}, {"signature", "sig"}};
    return nlohmann::json{{"Store", "GooglePlay"}, {"Payload", payload.dump()}}.dump();
}

// Puts a HandStore in place of the real one and writes every event of the manager into heard_ as a
// line of text. Comparing that one list checks which events came, with what values and in what
// order.
class IAPManagerTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // SetPurchases returns the store it replaces, which is kept so that TearDown can put it
        // back for other tests.
        previousStore_ = eng::SetPurchases(store_);
        QZIAPManager::Instance().Reset();
        auto& m = QZIAPManager::Instance();
        // The handlers hold this, so none of them may be called once the fixture is gone. TearDown
        // resets the manager while the fixture is still alive.
        m.PurchaseSuccessEvent.Subscribe([this](const std::string& id, int32_t n, const std::string& t) {
            heard_.push_back("success " + id + " x" + std::to_string(n) + " " + t);
        });
        m.PurchaseFailedEvent.Subscribe([this](const std::string& id) { heard_.push_back("failed " + id); });
        m.PurchasePendingEvent.Subscribe(
            [this](const std::string& id) { heard_.push_back("pending " + id); });
        m.PurchaseRestoreResultEvent.Subscribe(
            [this](bool ok) { heard_.push_back(std::string("restored ") + (ok ? "true" : "false")); });
        m.PurchaseStateChangeEvent.Subscribe([this] { heard_.push_back("changed"); });
        m.InitSuccessEvent.Subscribe([this] { heard_.push_back("init ok"); });
        m.PurchaseRewardUserEvent.Subscribe([this](const IAPData& d, int32_t n) {
            heard_.push_back("reward " + d.rewardType + " x" + std::to_string(n));
        });
        // The analytics service starts here, so that what the manager sends to it can be counted.
        AnalyticsManager::Initialize();
    }
    void TearDown() override {
        QZIAPManager::Instance().Reset();
        eng::SetPurchases(previousStore_);
        KitFixture::TearDown();
    }

    // Getting ready raises "changed" and "init ok". They are cleared here so that each test
    // compares only what it caused itself.
    void StartStore() {
        QZIAPManager::Instance().Init(kCatalogue);
        store_->Ready();
        heard_.clear();
    }
    // The "UserPurchase" events and the purchase reports the game analytics service received.
    std::pair<int, int> Sent() const {
        int events = 0, purchases = 0;
        for (const auto& call : ports_[static_cast<size_t>(KitService::GameAnalytics)]->Calls()) {
            // Each comparison adds 0 or 1. The event carries the product in its name, so only
            // gems_small counts here, while the purchase reports count for every product.
            events += call.kind == "event" && call.name == "UserPurchase:gems_small";
            purchases += call.kind == "purchase";
        }
        return {events, purchases};
    }

    const std::vector<IAPData> kCatalogue = {
        {"gems_small", IAPData::ProductType::Consumable, 1.99f, "$1.99", "Diamond", 50, "d1"},
        {"no_ads", IAPData::ProductType::NonConsumable, 4.99f, "$4.99", "NoAds", 1, "ads"},
    };
    std::shared_ptr<HandStore> store_ = std::make_shared<HandStore>();
    std::vector<std::string> heard_;

private:
    std::shared_ptr<eng::IPurchaseService> previousStore_;
};

TEST_F(IAPManagerTest, TheFirstCatalogueIsRegisteredAndTakesTheStoresPriceText) {
    auto& m = QZIAPManager::Instance();
    m.Init(kCatalogue);
    // An ASSERT, because the next lines index into the list.
    ASSERT_EQ(store_->products.size(), 2u);
    EXPECT_EQ(store_->products[1].id, "no_ads");
    EXPECT_EQ(store_->products[1].kind, eng::ProductKind::NonConsumable);
    m.Init({{"other", IAPData::ProductType::Consumable, 1, "", "", 1, ""}});
    EXPECT_EQ(m.IAPList().size(), 2u) << "a later list never replaces the first";
    // Until the store is ready, the catalogue's own text is shown.
    EXPECT_EQ(m.GetIAPData("gems_small")->desc, "$1.99");
    EXPECT_EQ(m.GetIAPData("other"), nullptr);

    store_->Ready();
    // The general state change is heard before the successful start.
    EXPECT_EQ(heard_, (std::vector<std::string>{"changed", "init ok"}));
    EXPECT_EQ(m.GetIAPData("gems_small")->desc, "1,99 €");
    EXPECT_EQ(m.GetIAPData("no_ads")->desc, "$4.99") << "a product the store gives no text for keeps its own";
    EXPECT_EQ(store_->restores, 0) << "only Google Play restores at its start";
}

// The catalogue is registered but Ready has not been called. Both calls get their failure from the
// manager itself, and the store is never asked.
TEST_F(IAPManagerTest, BeforeTheStoreIsReadyAPurchaseOrRestoreFailsAtOnce) {
    auto& m = QZIAPManager::Instance();
    m.Init(kCatalogue);
    m.Purchase("gems_small");
    m.RestorePurchase();
    EXPECT_EQ(heard_, (std::vector<std::string>{"failed gems_small", "restored false"}));
    EXPECT_TRUE(store_->asked.empty());
    EXPECT_EQ(store_->restores, 0);
}

TEST_F(IAPManagerTest, EachStoreAnswerReachesTheGame) {
    StartStore();
    auto& m = QZIAPManager::Instance();
    m.Purchase("gems_small");
    EXPECT_EQ(store_->asked, std::vector<std::string>{"gems_small"});
    store_->notify.failed("gems_small");  // refused or cancelled: the store says the same
    store_->notify.pending("no_ads");
    m.RestorePurchase();
    EXPECT_EQ(store_->restores, 1);
    store_->notify.restoreResult(true);
    // Purchase and RestorePurchase add nothing to the list themselves; all three entries come from
    // the store's answers.
    EXPECT_EQ(heard_, (std::vector<std::string>{"failed gems_small", "pending no_ads", "restored true"}));
    // A failure, a pending purchase and a restore result send no purchase event or report to game
    // analytics.
    EXPECT_EQ(Sent(), std::make_pair(0, 0));
}

// The game gets one reward and one success carrying the count, while analytics gets a separate
// event and report for every unit. Three units thus give one "x3" and the pair (3, 3).
TEST_F(IAPManagerTest, APurchaseOfNUnitsIsReportedNTimesAndFinishedOnlyWhenTheGameConfirms) {
    StartStore();
    store_->notify.success({"t-1", "gems_small", 3, "", false});
    EXPECT_EQ(heard_, (std::vector<std::string>{"reward Diamond x3", "success gems_small x3 t-1"}));
    EXPECT_EQ(Sent(), std::make_pair(3, 3));
    const auto& last = ports_[static_cast<size_t>(KitService::GameAnalytics)]->Calls().back();
    EXPECT_EQ(last.kind, "purchase");
    EXPECT_TRUE(store_->finished.empty()) << "the store must keep it until the grant is saved";
    // The confirmation names the transaction, and only then may the store forget it.
    QZIAPManager::Instance().ConfirmPendingPurchase("t-1");
    EXPECT_EQ(store_->finished, std::vector<std::string>{"t-1"});

    // Delivered again before the game confirmed it: passed on again (the game's ledger tells a repeat).
    heard_.clear();
    store_->notify.success({"t-2", "gems_small", 1, "", false});
    store_->notify.success({"t-2", "gems_small", 1, "", false});
    EXPECT_EQ(heard_.back(), "success gems_small x1 t-2");
    EXPECT_EQ(std::count(heard_.begin(), heard_.end(), "success gems_small x1 t-2"), 2);
}

TEST_F(IAPManagerTest, RestoredAndUnknownPurchasesReachTheGameWithoutAPurchaseReport) {
    StartStore();
    // The last field marks a restored purchase. It is granted and its event sent, but no purchase
    // is reported, hence (1, 0).
    store_->notify.success({"t-1", "gems_small", 1, "", true});
    // A product outside the catalogue has no reward data, so the game hears only the success.
    store_->notify.success({"t-2", "sold_elsewhere", 1, "", false});
    EXPECT_EQ(heard_, (std::vector<std::string>{"reward Diamond x1", "success gems_small x1 t-1",
                                                "success sold_elsewhere x1 t-2"}));
    EXPECT_EQ(Sent(), std::make_pair(1, 0));
}

TEST_F(IAPManagerTest, AGooglePlayReceiptGivesTheAgeAndTheQuantity) {
    // Set before the store starts, because the restore is triggered during that start.
    store_->platform = eng::StorePlatform::GooglePlay;
    StartStore();
    EXPECT_EQ(store_->restores, 1) << "Google Play hands over unfinished purchases at its start";
    const int64_t hour = 3600000;
    // The last member holds the events first and the purchase reports second, in the same order as
    // Sent.
    struct Case {
        const char* what;
        int64_t ageMs;
        std::optional<nlohmann::json> quantity;
        std::string heard;  // "" = pending, not passed on
        std::pair<int, int> sent;
    };
    // Age and quantity act separately. At 25 hours the purchase is still granted and its event
    // sent, but not reported again, giving (1, 0). A quantity that is present but unusable stops
    // everything, while a missing one leaves the store's count of 1.
    const Case cases[] = {
        {"new, no quantity", hour, std::nullopt, "success gems_small x1 t", {1, 1}},
        {"a day old: delivered again", 25 * hour, std::nullopt, "success gems_small x1 t", {1, 0}},
        {"quantity 3", hour, 3, "success gems_small x3 t", {3, 3}},
        {"quantity as text", hour, "2", "success gems_small x2 t", {2, 2}},
        {"quantity as a whole float", hour, 2.0, "success gems_small x2 t", {2, 2}},
        {"quantity text 0", hour, "0", "", {0, 0}},
        {"quantity text 2.5", hour, "2.5", "", {0, 0}},
        {"quantity -1", hour, -1, "", {0, 0}},
        {"quantity true", hour, true, "", {0, 0}},
    };
    for (const Case& c : cases) {
        heard_.clear();
        ports_[static_cast<size_t>(KitService::GameAnalytics)]->Clear();
        // The notice always says one unit, so "x3" can only have come from the receipt.
        const auto result = QZIAPManager::Instance().ProcessPurchase(
            {"t", "gems_small", 1, PlayReceipt(kNow - c.ageMs, c.quantity), false});
        // The result is Pending for good and bad receipts alike, as the store must hold both. What
        // was heard and sent is what tells them apart.
        EXPECT_EQ(result, QZIAPManager::ProcessResult::Pending) << c.what;
        EXPECT_EQ(heard_.empty() ? "" : heard_.back(), c.heard) << c.what;
        EXPECT_EQ(Sent(), c.sent) << c.what;
    }
    EXPECT_TRUE(LogMentions("[QZ_IAP]Invalid receipt quantity, order paused: gems_small"));

    // A receipt that cannot be read: the purchase goes on as the store counted it, and the log says so
    // without quoting the receipt.
    heard_.clear();
    // The record breaks off in the middle of a text, so the outer layers parse and only the
    // innermost fails. The token in it is a marker that the log is searched for afterwards.
    const nlohmann::json cut = {{"json", "{\"purchaseToken\": \"tok-7f3a9c"}};
    QZIAPManager::Instance().ProcessPurchase(
        {"t", "gems_small", 2, nlohmann::json{{"Payload", cut.dump()}}.dump(), false});
    // The 2 is the store's own count from the notice, used because the receipt gave none.
    EXPECT_EQ(heard_.back(), "success gems_small x2 t");
    EXPECT_TRUE(LogMentions("[QZ_IAP]the receipt of gems_small could not be read"));
    EXPECT_FALSE(LogMentions("tok-7f3a9c"));
    // Awaiting its payment: pending, not granted.
    heard_.clear();
    store_->deferredId = "t-d";
    // The receipt is new and its quantity valid, so the deferral alone keeps back the reward and
    // the success.
    store_->notify.success({"t-d", "gems_small", 1, PlayReceipt(kNow, 1), false});
    EXPECT_EQ(heard_, std::vector<std::string>{"pending gems_small"});
}

// The input is the JSON text of the value, so quoted entries are strings and the others numbers,
// null or a list.
TEST_F(IAPManagerTest, OnlyPositiveWholeQuantitiesParse) {
    // Numbers and strings differ when too large. 4294967299 is 2^32 + 3 and leaves 3, and
    // 4294967296 leaves 0, which is not positive. The string 99999999999 is refused outright,
    // although its low 32 bits would give the positive 1215752191. Strings may have spaces around
    // them and a plus sign.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"3", 3},
        {"\" 7 \"", 7},
        {"\"+4\"", 4},
        {"4294967299", 3},  // low 32 bits
        {"2.0", 2},
        {"0", std::nullopt},
        {"2.5", std::nullopt},
        {"\"2.5\"", std::nullopt},
        {"1e400", std::nullopt},
        {"4294967296", std::nullopt},
        {"\"99999999999\"", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(QZIAPManager::TryParsePositiveQuantity(text), expected) << text;
}

}  // namespace
}  // namespace forge::kit
