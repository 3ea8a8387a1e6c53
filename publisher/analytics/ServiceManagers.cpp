/*
 * Passes the game's events, purchases and paid ad impressions on to the analytics, attribution and
 * mediation services behind the engine's service ports. Most managers here work alike: until their
 * service is up, events and purchases wait in bounded queues, and once it is up the ready flag is
 * set and the queues are replayed. Ad revenue notices are not queued; the handlers drop those that
 * come before the service is ready or carry no known revenue. Small ad revenues are summed in
 * tallies written to the preferences, and crossing a threshold turns a tally into an event. The
 * outcome of FirebaseMgr's start also decides how game analytics is brought up, so that start must
 * report failure as well as success.
 */
#include "publisher/analytics/ServiceManagers.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/engine/time/DeviceClock.h"
#include "platform/services/Services.h"
#include "publisher/SDKBundle.h"
#include "publisher/ab/ABManager.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/settings/QZPrefKeys.h"
#include "publisher/support/QZLog.h"
#include "publisher/time/QZLtvTracker.h"
#include "publisher/time/QZSDKTime.h"

namespace forge::kit {
namespace {

// Shared by FirebaseMgr and FBMgr for the line that marks their start; their other messages go
// under their own tags.
constexpr const char* kMgrBundleTag = "QZSDKBundle";
constexpr const char* kFirebaseTag = "FirebaseMgr";
constexpr const char* kFBTag = "FBMgr";
constexpr const char* kAFTag = "AppsFlyerMgr";
constexpr const char* kSingularTag = "[Singular]";
constexpr const char* kMaxTag = "MaxEventTracker";
constexpr const char* kTikTokTag = "[TikTokIaaSdk]";

eng::IKitServicePort& Port(eng::KitService service) {
    return eng::KitServicePort(service);
}

// Common to the Firebase and Facebook impression events. The revenue goes out as it stands, so
// callers check HasKnownRevenue first; otherwise the "not known" default would be reported as
// "-1".
ServiceParams AdParams(const AdInfo& info) {
    return {
        {"ad_platform", "AppLovin"},  {"ad_source", info.networkName},        {"ad_unit_name", info.adUnitId},
        {"ad_format", info.adFormat}, {"value", InvariantText(info.revenue)}, {"currency", "USD"}};
}

// Appends while there is room and otherwise drops the new item, so the oldest entries survive.
// True means only that the item is queued, not that a service took it; the Log and Track methods
// hand this result on to their callers.
template <class List, class Item>
bool StoreBounded(List& list, Item item, const char* tag, const std::string& name) {
    if (list.size() >= kMaxStored) {
        QZLog::LogW(tag, "stored events full (" + std::to_string(kMaxStored) + "), dropped " + name);
        return false;
    }
    list.push_back(std::move(item));
    return true;
}

}  // namespace

// ---- App analytics ----

void FirebaseMgr::Reset() {
    // Clears the state held in memory only. Tallies and pending revenue events in the preferences
    // stay, and Init and LoadPendingRevenueEvents read them back.
    isInit_ = false;
    dependencyResult_.reset();
    dependencySubscribers_.clear();
    storedEvents_.clear();
    purchaseDatas_.clear();
    // Each row gives an amount, the event to send and the preference key of its tally. The rows
    // count independently, so one impression is added to all five.
    thresholds_ = {{0.01, "Total_Ads_Revenue_001", QZPrefKeys::kAdRevenue001},
                   {0.02, "Total_Ads_Revenue_002", QZPrefKeys::kAdRevenue002},
                   {0.03, "Total_Ads_Revenue_003", QZPrefKeys::kAdRevenue003},
                   {0.05, "Total_Ads_Revenue_005", QZPrefKeys::kAdRevenue005},
                   {0.1, "Total_Ads_Revenue_01", QZPrefKeys::kAdRevenue01}};
    // Each row gives the seconds required, the event and the preference key. These rows are
    // measured in active play time (600 is ten minutes, 10800 three hours), while the two below
    // run from the first open (86400 is 24 hours).
    playTimeWindows_ = {{600, "QZ_Ad_Play10M", QZPrefKeys::kAdPlay10mRevenue},
                        {1200, "QZ_Ad_Play20M", QZPrefKeys::kAdPlay20mRevenue},
                        {1800, "QZ_Ad_Play30M", QZPrefKeys::kAdPlay30mRevenue},
                        {2700, "QZ_Ad_Play45M", QZPrefKeys::kAdPlay45mRevenue},
                        {3600, "QZ_Ad_Play1H", QZPrefKeys::kAdPlay1hRevenue},
                        {7200, "QZ_Ad_Play2H", QZPrefKeys::kAdPlay2hRevenue},
                        {10800, "QZ_Ad_Play3H", QZPrefKeys::kAdPlay3hRevenue}};
    afterFirstOpenWindows_ = {{86400, "QZ_Ad_After24H_001", QZPrefKeys::kAdAfter24hRevenue},
                              {172800, "QZ_Ad_After48H_001", QZPrefKeys::kAdAfter48hRevenue}};
    // The list and its loaded flag are cleared together. Loading appends to the list, so clearing
    // the flag alone would put the saved entries in twice.
    pendingRevenue_.clear();
    pendingRevenueLoaded_ = false;
    isFlushingRevenue_ = false;
    flushRevenueRequested_ = false;
}

void FirebaseMgr::Init() {
    // Must come before the dependency check, which sets the ready flag. From then on
    // OnAdRevenuePaid writes the tallies back, and a tally starting at zero would overwrite the
    // saved one.
    for (auto& threshold : thresholds_)
        threshold.AccumulatedRevenue = eng::Prefs().GetFloat(threshold.PrefsKey, 0.0f);
    // The service's dependency check answers at once on this platform.
    OnDependencyCheck(Port(eng::KitService::AppAnalytics).Start());
}

// Once the result is known, the callback runs at once, inside this call; before that it is kept
// for OnDependencyCheck. An empty callback is turned away because calling an empty std::function
// throws.
void FirebaseMgr::SubscribeToDependencyCheck(std::function<void(bool)> callback) {
    if (!callback) return;
    if (dependencyResult_) {
        callback(*dependencyResult_);
        return;
    }
    dependencySubscribers_.push_back(std::move(callback));
}

void FirebaseMgr::OnDependencyCheck(bool ok) {
    // The result is stored before the subscribers run, so one that subscribes again from its
    // callback is answered directly. Moving the list out first also keeps the loop valid if the
    // member changes meanwhile. On a first successful start the ready flag is still false here, so
    // events logged by a subscriber are queued and go out with the replay below.
    dependencyResult_ = ok;
    auto subscribers = std::move(dependencySubscribers_);
    dependencySubscribers_.clear();
    for (auto& subscriber : subscribers) subscriber(ok);
    if (!ok) {
        QZLog::LogE(kFirebaseTag, "Could not resolve all Firebase dependencies: the service did not start");
        QZLog::LogW(kFirebaseTag, "Firebase初始化失败，执行降级处理");
        // Game analytics has to start even when this service does not. The local configuration
        // keeps the build number it has; otherwise the app version is set first, because
        // instantiating follows directly. The AB system is not started on this path.
        if (SDKBundle::IsLocalBuildConfigEnabled()) {
            QZLog::Log(kFirebaseTag, "LocalAB模式降级处理：保留已设置的分组版本号，直接初始化GA");
            AnalyticsManager::InstantiateGameAnalytics();
        } else {
            QZLog::Log(kFirebaseTag, "使用默认版本号: " + eng::App().version);
            AnalyticsManager::SetGABuildNumber(eng::App().version);
            AnalyticsManager::InstantiateGameAnalytics();
        }
        return;
    }
    QZLog::Log(kMgrBundleTag, "Initializing Firebase");
    // Set before the flush below, since FlushPendingRevenueEvents returns at once while the flag
    // is false. The replay itself uses SendPurchase and SendEvent, which do not look at the flag.
    isInit_ = true;
    // A moved-from container is valid but its content is unspecified, so the member is cleared
    // explicitly before new purchases can be added to it.
    auto purchases = std::move(purchaseDatas_);
    purchaseDatas_.clear();
    for (const auto& purchase : purchases) SendPurchase(purchase);
    auto stored = std::move(storedEvents_);
    storedEvents_.clear();
    // Plain events, then those with maps, then those with typed parameters, each in arrival order.
    for (int pass = 0; pass < 3; ++pass)
        for (const auto& event : stored) {
            // Three passes over the same list give the order. If typed A, plain B, mapped C and
            // plain D arrive in turn, they are sent as B, D, C, A.
            const int kind = event.typed ? 2 : event.map ? 1 : 0;
            if (kind != pass) continue;
            // A typed event keeps all its parameters in one service call. A typed event with no
            // parameters is passed on as nullopt, because SendEvent makes one call per map entry
            // and would send nothing for an empty map.
            if (event.typed && event.map && !event.map->empty())
                Port(eng::KitService::AppAnalytics).Event(event.name, *event.map);
            else
                SendEvent(event.name, event.typed ? std::nullopt : event.map);
        }
    QZMilestoneTracker::FlushPendingFirebase();
    // Also picks up revenue events saved by an earlier run that the service had not yet accepted.
    FlushPendingRevenueEvents();
    StartGameAnalytics();
}

void FirebaseMgr::StartGameAnalytics() {
    // Picks the source of the build number, with the local configuration taking precedence over
    // the remote one. In each case game analytics is instantiated last, after the number or the AB
    // group has been dealt with.
    if (SDKBundle::IsLocalBuildConfigEnabled()) {
        QZLog::Log(kFirebaseTag, "LocalAB模式，版本号已设置，直接初始化GA");
        AnalyticsManager::InstantiateGameAnalytics();
    } else if (SDKBundle::IsRemoteBuildConfigEnabled()) {
        QZLog::Log(kFirebaseTag, "RemoteConfig已启用，开始初始化AB系统");
        // Instantiation waits for the AB system's answer so that it follows the group assignment.
        // It sits outside the success test, so a failed AB start still brings game analytics up.
        ABManager::Instance().Initialize([](bool success) {
            if (success)
                QZLog::Log(kFirebaseTag,
                           "AB系统初始化成功 - 分组: " + ABManager::Instance().GetCurrentGroup());
            else
                QZLog::LogW(kFirebaseTag, "AB系统初始化失败");
            AnalyticsManager::InstantiateGameAnalytics();
        });
    } else {
        QZLog::Log(kFirebaseTag, "远程未启用，使用默认版本号初始化GA");
        QZLog::Log(kFirebaseTag, "使用默认版本号: " + eng::App().version);
        AnalyticsManager::SetGABuildNumber(eng::App().version);
        AnalyticsManager::InstantiateGameAnalytics();
    }
}

bool FirebaseMgr::Log_Event(const std::string& name, const std::string& parameter,
                            const std::optional<std::string>& value) {
    // A value needs a parameter name to go under, so a value without one is refused. A parameter
    // name without a value is accepted, and the event then goes out with no parameters.
    if (name.empty()) return false;
    if (value && parameter.empty()) {
        QZLog::LogW(kFirebaseTag,
                    "Log_Event 调用参数不完整：eventName=" + name + " 传了 obj 但 param 为空，事件未上传");
        return false;
    }
    if (value) return TrackEvent(name, ServiceParams{{parameter, *value}});
    return TrackEvent(name, std::nullopt);
}

bool FirebaseMgr::Log_Event(const std::string& name, const ServiceParams& parameters) {
    if (name.empty()) return false;
    // The typed mark makes the replay send these parameters together, as the direct call below
    // does. Without it the event would be split into one call per parameter by SendEvent.
    if (!isInit_) return StoreBounded(storedEvents_, StoredEvent{name, parameters, true}, kFirebaseTag, name);
    if (parameters.empty()) return TrackEvent(name, std::nullopt);
    if (Port(eng::KitService::AppAnalytics).Event(name, parameters)) return true;
    QZLog::LogE(kFirebaseTag, "LogEvent failed: " + name);
    return false;
}

bool FirebaseMgr::TrackEvent(const std::string& name, const std::optional<ServiceParams>& map) {
    // True can mean either queued or accepted by the service, depending on whether the service has
    // started.
    if (!isInit_) return StoreBounded(storedEvents_, StoredEvent{name, map, false}, kFirebaseTag, name);
    return SendEvent(name, map);
}

// Sends one event per map entry: a map with a=1 and b=2 produces two events of the same name with
// one parameter each. A missing map gives a single event without parameters, while an empty map
// sends nothing and returns true.
bool FirebaseMgr::SendEvent(const std::string& name, const std::optional<ServiceParams>& map) {
    bool ok = true;
    if (map) {
        // The service call stands left of the && so that it runs even after an earlier entry
        // failed. With the operands swapped, the first refusal would stop the remaining entries.
        for (const auto& entry : *map) ok = Port(eng::KitService::AppAnalytics).Event(name, {entry}) && ok;
    } else {
        ok = Port(eng::KitService::AppAnalytics).Event(name, {});
    }
    if (!ok) QZLog::LogE(kFirebaseTag, "LogEvent failed: " + name);
    return ok;
}

void FirebaseMgr::Log_Purchase(const StoreProduct& product, float defaultPrice) {
    // The amounts are worked out now, so a queued purchase needs no later lookup. The value is 80
    // percent of the store price in the store's currency: "1.99" gives about 1.592. The default
    // price is scaled by PRICE_MUL and later reported in USD.
    PurchaseData data{product.transactionId, product.currency, InvariantText(PriceValue(product) * 0.8),
                      defaultPrice * SDKBundle::PRICE_MUL};
    if (!isInit_) {
        StoreBounded(purchaseDatas_, std::move(data), kFirebaseTag, "purchase");
        return;
    }
    SendPurchase(data);
}

// One purchase becomes two events: "purchase" in the store's currency and "Total_Revenue" in USD
// from the default price. The second is sent even if the first was refused, and the result is true
// only when both were taken. A refused event is logged but not queued again.
bool FirebaseMgr::SendPurchase(const PurchaseData& data) {
    // The transaction goes under the purchase's own transaction parameter.
    const bool purchase = Port(eng::KitService::AppAnalytics)
                              .Event("purchase", {{"transaction_id", data.TransactionId},
                                                  {"affiliation", "Google Store"},
                                                  {"currency", data.Currency},
                                                  {"value", data.Value},
                                                  {"tax", ""},
                                                  {"shipping", ""},
                                                  {"coupon", ""}});
    const bool total =
        Port(eng::KitService::AppAnalytics)
            .Event("Total_Revenue", {{"value", InvariantText(data.DefaultPrice)}, {"currency", "USD"}});
    if (!purchase || !total) QZLog::LogE(kFirebaseTag, "LogEvent failed: purchase");
    return purchase && total;
}

void FirebaseMgr::SetUserProperty(const std::string& name, const std::optional<std::string>& value) {
    // Properties are not queued like events: one set before the service is ready is dropped
    // without a message. A missing value is passed on to the service as it is.
    if (!isInit_ || name.empty()) return;
    if (!Port(eng::KitService::AppAnalytics).SetUserProperty(name, value))
        QZLog::LogE(kFirebaseTag, "SetUserProperty 失败: " + name + ", the service refused it");
}

void FirebaseMgr::OnAdRevenuePaid(AdKind kind, const AdInfo& info) {
    // A notice without a known revenue would spoil every stored tally it touched.
    if (!isInit_ || !HasKnownRevenue(info)) return;
    auto& port = Port(eng::KitService::AppAnalytics);
    const ServiceParams params = AdParams(info);
    const int days = QZSDKTime::Instance().LivingDays();
    // Both ends of the range count as inside. Outside it, only the revenue event is sent and only
    // the windows counted from the first open advance; "ad_impression", the play-time windows and
    // the threshold tallies are left out.
    if (days < 0 || days > FBMgr::AD_REVENUE_MAX_LIVING_DAYS) {
        port.Event("Ad_Impression_Revenue", params);
        RunRevenueWindows(info.revenue, false);
        SaveKitPrefs(kFirebaseTag);
        return;
    }
    port.Event("ad_impression", params);
    port.Event("Ad_Impression_Revenue", params);
    // Banner revenue counts towards the windows since first open but not towards the play-time
    // windows.
    RunRevenueWindows(info.revenue, kind != AdKind::Banner);
    for (auto& threshold : thresholds_) {
        // Take two impressions of 0.02. The first fires the 0.01 and 0.02 rows and leaves 0.02 in
        // the others; the second brings the 0.03 row to 0.04, which fires with the whole 0.04 and
        // restarts from zero. No remainder above the threshold is carried over.
        const double total = threshold.AccumulatedRevenue + info.revenue;
        if (total >= threshold.Threshold) {
            threshold.AccumulatedRevenue = 0.0;
            eng::Prefs().SetFloat(threshold.PrefsKey, 0.0f);
            // Loading has to come before the append and the save. SavePendingRevenueEvents writes
            // the list as it is in memory, so saving without loading would overwrite entries left
            // by an earlier run.
            LoadPendingRevenueEvents();
            // Bounded like the other queues: a service that refuses everything must not grow it for ever.
            if (StoreBounded(pendingRevenue_, PendingRevenueEvent{threshold.EventName, total}, kFirebaseTag,
                             threshold.EventName))
                SavePendingRevenueEvents();
            // The event was saved just before this attempt, so if the service refuses it or the
            // app stops, it is still there for a later flush.
            FlushPendingRevenueEvents();
            // Sent directly and not through the pending list, so a refusal here is not retried.
            port.Event("Total_Revenue", {{"value", InvariantText(total)}, {"currency", "USD"}});
        } else {
            threshold.AccumulatedRevenue = total;
            eng::Prefs().SetFloat(threshold.PrefsKey, static_cast<float>(total));
        }
    }
    SaveKitPrefs(kFirebaseTag);
}

void FirebaseMgr::RunRevenueWindows(double revenue, bool withPlayTime) {
    // Adds the revenue to the windows and sends those that are due. It only writes the values into
    // the preferences; both callers finish with SaveKitPrefs, and a new caller must do so too.
    auto& time = QZSDKTime::Instance();
    // Milliseconds turned into seconds. If the device clock stands before the first open, the
    // result is negative; no window is then due and the revenue keeps adding up.
    const double sinceFirstOpen =
        static_cast<double>(eng::DeviceClock().UtcNowMs() - time.PreciseFirstOpenUtcMs()) / 1000.0;
    const auto run = [&](std::vector<FilteredAdRevenueEvent>& windows, double elapsed) {
        for (auto& window : windows) {
            const double total = window.AccumulatedRevenue + revenue;
            bool sent = false;
            // Revenue counts before the window opens, but is sent only once enough time has passed
            // and the total reaches 0.01. With the 600-second row, 0.004 at 300 seconds is held;
            // another 0.007 at 700 seconds sends about 0.011.
            if (elapsed >= window.RequiredSeconds && total >= 0.01) {
                sent = Port(eng::KitService::AppAnalytics)
                           .Event(window.EventName, {{"ad_platform", "AppLovin"},
                                                     {"value", InvariantText(total)},
                                                     {"currency", "USD"}});
                if (!sent)
                    QZLog::LogE(kFirebaseTag, std::string("Filtered Firebase ad revenue event failed: ") +
                                                  window.EventName);
            }
            // A refused or not yet due total is kept, so the next impression tries again with the
            // larger sum.
            window.AccumulatedRevenue = sent ? 0.0 : total;
            eng::Prefs().SetFloat(window.PrefsKey, static_cast<float>(window.AccumulatedRevenue));
        }
    };
    run(afterFirstOpenWindows_, sinceFirstOpen);
    if (withPlayTime) run(playTimeWindows_, time.ActivePlaySeconds());
}

const std::vector<FirebaseMgr::PendingRevenueEvent>& FirebaseMgr::PendingRevenueEvents() {
    // Loads on first use, so the caller also sees entries saved by an earlier run and not just
    // those added in this one.
    LoadPendingRevenueEvents();
    return pendingRevenue_;
}

void FirebaseMgr::LoadPendingRevenueEvents() {
    if (pendingRevenueLoaded_) return;
    // Set before reading, so an empty or damaged text is not parsed again on each call. Reset
    // clears it.
    pendingRevenueLoaded_ = true;
    const std::string text = eng::Prefs().GetString(QZPrefKeys::kPendingRevenueEvents, "");
    if (text.empty()) return;
    bool upgraded = false;
    try {
        for (const auto& item : nlohmann::json::parse(text)) {
            PendingRevenueEvent event;
            // The name is required: at() throws when it is absent, and the handler below then
            // drops the whole queue. The other fields fall back to defaults when absent.
            event.EventName = item.at("EventName").get<std::string>();
            event.TotalRevenue = item.value("TotalRevenue", 0.0);
            event.SchemaVersion = item.value("SchemaVersion", 0);
            event.RequiredPlatforms = item.value("RequiredPlatforms", 0);
            event.FirebaseSent = item.value("FirebaseSent", false);
            // Raises older entries to version 3; an entry without a version reads as 0 and is
            // included. Setting RequiredPlatforms to 1 matters because FlushPendingRevenueEvents
            // removes entries without that bit, so an older entry with 0 would be erased unsent.
            if (event.SchemaVersion <= 2) {
                event.SchemaVersion = 3;
                event.RequiredPlatforms = 1;
                upgraded = true;
            }
            pendingRevenue_.push_back(std::move(event));
        }
    } catch (const std::exception& e) {
        // Dropped, as a damaged queue of the lifetime value's tracker is.
        pendingRevenue_.clear();
        // Without this the same damaged text would be read again, and fail again, on the next
        // load.
        eng::Prefs().DeleteKey(QZPrefKeys::kPendingRevenueEvents);
        QZLog::LogW(kFirebaseTag, std::string("Load pending revenue events failed: ") + e.what());
        return;
    }
    if (upgraded) SavePendingRevenueEvents();
}

void FirebaseMgr::SavePendingRevenueEvents() {
    // An empty list is stored as no key at all, which the loader reads as an empty text and treats
    // as nothing pending.
    if (pendingRevenue_.empty()) {
        eng::Prefs().DeleteKey(QZPrefKeys::kPendingRevenueEvents);
    } else {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& event : pendingRevenue_)
            list.push_back({{"EventName", event.EventName},
                            {"TotalRevenue", event.TotalRevenue},
                            {"SchemaVersion", event.SchemaVersion},
                            {"RequiredPlatforms", event.RequiredPlatforms},
                            {"FirebaseSent", event.FirebaseSent}});
        eng::Prefs().SetString(QZPrefKeys::kPendingRevenueEvents, list.dump());
    }
    SaveKitPrefs(kFirebaseTag);
}

void FirebaseMgr::FlushPendingRevenueEvents() {
    // A call that arrives while a flush is running must not walk or erase from the same list. It
    // only leaves a request, and the outer loop answers it with another pass.
    if (isFlushingRevenue_) {
        flushRevenueRequested_ = true;
        return;
    }
    if (!isInit_) return;
    LoadPendingRevenueEvents();
    isFlushingRevenue_ = true;
    // A further pass runs only if a nested call asked for one. The limit of four keeps a service
    // that triggers a new flush on every event from holding the loop for ever.
    for (int pass = 0; pass < 4; ++pass) {
        flushRevenueRequested_ = false;
        bool changed = false;
        for (auto& event : pendingRevenue_) {
            // Entries already sent or without platform bit 1 are not sent again; the erase below
            // removes them. An entry the service refuses stays unsent and waits for a later flush.
            if (event.FirebaseSent || !(event.RequiredPlatforms & 1)) continue;
            event.FirebaseSent = Port(eng::KitService::AppAnalytics)
                                     .Event(event.EventName, {{"ad_platform", "AppLovin"},
                                                              {"value", InvariantText(event.TotalRevenue)},
                                                              {"currency", "USD"}});
            changed = changed || event.FirebaseSent;
        }
        const auto before = pendingRevenue_.size();
        std::erase_if(pendingRevenue_,
                      [](const auto& e) { return e.FirebaseSent || !(e.RequiredPlatforms & 1); });
        // The size is compared as well because entries can be removed without any send in this
        // pass, for example ones loaded as already sent. Those removals must be saved too.
        if (changed || before != pendingRevenue_.size()) SavePendingRevenueEvents();
        if (!flushRevenueRequested_) break;
    }
    isFlushingRevenue_ = false;
}

// ---- Social app events ----

void FBMgr::Reset() {
    isInit_ = false;
    initializationRequested_ = false;
    storedEvents_.clear();
    storedComplexEvents_.clear();
    storedPurchases_.clear();
}

void FBMgr::Init() {
    // Set before the attempt so that OnApplicationResume can repeat a failed start. Resuming
    // before Init was ever called does nothing.
    initializationRequested_ = true;
    TryInit();
}

void FBMgr::OnApplicationResume() {
    if (initializationRequested_ && !isInit_) TryInit();
}

void FBMgr::TryInit() {
    if (isInit_) return;
    if (!Port(eng::KitService::SocialEvents).Start()) {
        QZLog::LogE(kFBTag, "Failed to initialize the Facebook SDK");
        return;
    }
    Complete();
}

void FBMgr::Complete() {
    // Must precede the replay: TrackEvent looks at this flag and would otherwise put each event
    // straight back into the queue.
    isInit_ = true;
    initializationRequested_ = false;
    // Advertiser tracking follows the player's choice, never a blanket yes.
    AnalyticsManager::InitFBAdvertiserTracking(AnalyticsManager::IsAdvertiserTrackingAllowed());
    // Purchases go first, then plain events, then events with maps. Order is kept within each list
    // but not between them.
    auto purchases = std::move(storedPurchases_);
    auto events = std::move(storedEvents_);
    auto complex = std::move(storedComplexEvents_);
    storedPurchases_.clear();
    storedEvents_.clear();
    storedComplexEvents_.clear();
    for (const auto& purchase : purchases) SendPurchase(purchase);
    for (const auto& name : events) TrackEvent(name, std::nullopt);
    for (const auto& [name, map] : complex) TrackEvent(name, map);
    QZMilestoneTracker::FlushPendingFB();
    QZLtvTracker::FlushPending();
    QZLog::Log(kMgrBundleTag, "Initializing Facebook");
}

bool FBMgr::LogEvent(const std::string& name, const std::string& parameter,
                     const std::optional<std::string>& value) {
    // The same rule as in FirebaseMgr: a value without a parameter name is refused, while a name
    // without a value still gives a plain event.
    if (value && parameter.empty()) {
        QZLog::LogW(kFBTag,
                    "LogEvent 调用参数不完整：eventName=" + name + " 传了 obj 但 param 为空，事件未上传");
        return false;
    }
    if (name.empty()) return false;
    if (value) return TrackEvent(name, ServiceParams{{parameter, *value}});
    return TrackEvent(name, std::nullopt);
}

bool FBMgr::LogEvent(const std::string& name, const std::optional<ServiceParams>& map) {
    if (name.empty()) return false;
    return TrackEvent(name, map);
}

// The whole map travels in one service call, unlike FirebaseMgr's SendEvent. A missing map and an
// empty one reach the service alike, but before the start they wait in different lists and so are
// replayed at different points.
bool FBMgr::TrackEvent(const std::string& name, const std::optional<ServiceParams>& map) {
    if (!isInit_) {
        if (map) return StoreBounded(storedComplexEvents_, std::make_pair(name, *map), kFBTag, name);
        return StoreBounded(storedEvents_, name, kFBTag, name);
    }
    if (Port(eng::KitService::SocialEvents).Event(name, map.value_or(ServiceParams{}))) return true;
    QZLog::LogE(kFBTag, "LogAppEvent failed: " + name);
    return false;
}

bool FBMgr::LogPurchase(float amount, const std::string& currency, const std::optional<ServiceParams>& map) {
    // The app id and currency are checked before queueing, so a purchase that cannot be reported
    // is refused to the caller at once and takes no place in the queue.
    if (SDKBundle::GetFacebookID().empty()) {
        QZLog::LogE(kFBTag, "LogPurchase failed: Facebook App ID is not configured");
        return false;
    }
    if (currency.empty()) {
        QZLog::LogE(kFBTag, "LogPurchase failed: currency is empty");
        return false;
    }
    StoredPurchase purchase{amount, currency, map};
    if (!isInit_) return StoreBounded(storedPurchases_, std::move(purchase), kFBTag, "purchase");
    return SendPurchase(purchase);
}

bool FBMgr::SendPurchase(const StoredPurchase& purchase) {
    if (Port(eng::KitService::SocialEvents)
            .Purchase(purchase.Currency, purchase.Amount, purchase.Parameters.value_or(ServiceParams{})))
        return true;
    QZLog::LogE(kFBTag, "LogPurchase failed: the service refused it");
    return false;
}

void FBMgr::OnAdRevenuePaid(AdKind, const AdInfo& info) {
    if (!isInit_ || !HasKnownRevenue(info)) return;
    const int days = QZSDKTime::Instance().LivingDays();
    // Outside the range the impression is ignored altogether: no event is sent and the purchase
    // tally does not grow.
    if (days < 0 || days > AD_REVENUE_MAX_LIVING_DAYS) return;
    TrackEvent("AdImpression", AdParams(info));
    // Compared exactly with the impression's country code; an unlisted or empty code takes the
    // global threshold.
    static const std::map<std::string, double> kCountryThresholds = {
        {"US", 0.05}, {"GB", 0.03}, {"DE", 0.03}, {"BR", 0.02}, {"FR", 0.02}};
    const auto it = kCountryThresholds.find(info.countryCode);
    const double threshold = it == kCountryThresholds.end() ? GLOBAL_PURCHASE_THRESHOLD : it->second;
    // One tally serves all countries, and the current impression's country sets the threshold.
    // With 0.03 saved, a US impression of 0.025 gives 0.055, which passes 0.05: a USD purchase of
    // about 0.055 is reported and the tally returns to zero.
    const double total = eng::Prefs().GetFloat(QZPrefKeys::kPurchaseAccumRevenue, 0.0f) + info.revenue;
    const bool sent = total >= threshold && Port(eng::KitService::SocialEvents).Purchase("USD", total, {});
    // Reset only when the service took the purchase. After a refusal the full total is kept and
    // the next impression that reaches its threshold tries again.
    eng::Prefs().SetFloat(QZPrefKeys::kPurchaseAccumRevenue, sent ? 0.0f : static_cast<float>(total));
    SaveKitPrefs(kFBTag);
}

// ---- First attribution ----

void AppsFlyerMgr::Reset() {
    isInit_ = false;
    stored_.clear();
}

void AppsFlyerMgr::Init() {
    if (isInit_) return;
    // The two early exits below leave the stored events untouched, so a later successful Init can
    // still send them.
    if (SDKBundle::GetAppsFlyerDevKey().empty()) {
        QZLog::LogW(kAFTag, "AppsFlyer Dev Key is empty, skip initialization.");
        return;
    }
    if (!Port(eng::KitService::AppsFlyer).Start()) {
        QZLog::LogE(kAFTag, "Init failed: the service did not start");
        return;
    }
    isInit_ = true;
    QZLog::Log(kAFTag, "Initializing AppsFlyer SDK");
    auto stored = std::move(stored_);
    stored_.clear();
    // Send does not check the ready flag, and it applies the event limits now, so a stored event
    // may still be held back here.
    for (const auto& [name, map] : stored) Send(name, map);
    QZMilestoneTracker::FlushPending();
    QZLtvTracker::FlushPending();
}

bool AppsFlyerMgr::LogEvent(const std::string& name, const std::optional<ServiceParams>& map) {
    if (name.empty()) return false;
    if (!isInit_) return StoreBounded(stored_, std::make_pair(name, map), kAFTag, name);
    return Send(name, map);
}

bool AppsFlyerMgr::Send(const std::string& name, const std::optional<ServiceParams>& map) {
    // These two events are capped at kLimitedEventMax per installation's preferences, with the
    // count kept under the event's name so that it holds across restarts. An event past the cap
    // returns false without a message.
    const bool limited = name == "ad_Total_Reward_Showed" || name == "ad_Total_Interstitial_Showed";
    const std::string countKey = std::string(QZPrefKeys::kAttributionEventCountPrefix) + name;
    if (limited && eng::Prefs().GetInt(countKey, 0) > kLimitedEventMax - 1) return false;
    ServiceParams params;
    if (map)
        for (const auto& [key, value] : *map)
            if (!key.empty()) params.emplace_back(key, value);
    if (!Port(eng::KitService::AppsFlyer).Event(name, params)) {
        QZLog::LogE(kAFTag, "sendEvent failed: " + name);
        return false;
    }
    if (limited) {
        // Counted only after the service accepted the event, so a refused one does not use up the
        // limit.
        eng::Prefs().SetInt(countKey, eng::Prefs().GetInt(countKey, 0) + 1);
        SaveKitPrefs(kAFTag);
    }
    return true;
}

bool AppsFlyerMgr::InAppPurchase(const StoreProduct& product, const std::optional<ServiceParams>& map, bool) {
    // The caller's parameters come first and the purchase fields are appended, replacing nothing;
    // a key the caller also used appears twice. Everything is built before the ready check, so a
    // stored purchase is complete. A price of "1.99" gives an af_revenue of about 1.592, that is
    // 80 percent.
    ServiceParams params = map.value_or(ServiceParams{});
    params.insert(params.end(), {{"af_content_id", product.id},
                                 {"af_receipt_id", product.transactionId},
                                 {"af_currency", product.currency},
                                 {"af_price", InvariantText(PriceValue(product))},
                                 {"af_quantity", "1"},
                                 {"af_revenue", InvariantText(PriceValue(product) * 0.8)}});
    if (!isInit_)
        return StoreBounded(stored_, std::make_pair(std::string("af_purchase"), std::optional(params)),
                            kAFTag, "af_purchase");
    if (Port(eng::KitService::AppsFlyer).Event("af_purchase", params)) return true;
    QZLog::LogE(kAFTag, "InAppPurchase failed: the service refused it");
    return false;
}

void AppsFlyerMgr::OnAdRevenuePaid(AdKind, const AdInfo& info) {
    if (!isInit_ || !HasKnownRevenue(info)) return;
    ServiceParams params{{"monetization_network", info.networkName.empty() ? "AppLovin" : info.networkName},
                         {"mediation_network", "ApplovinMax"},
                         {"currency", "USD"},
                         {"revenue", InvariantText(info.revenue)},
                         {"ad_unit", info.adUnitId},
                         {"ad_type", info.adFormat},
                         {"placement", info.placement},
                         {"ad_unit_id", info.adUnitId},
                         {"revenue_precision", info.revenuePrecision}};
    // The country is added only when known, so the service does not get an empty value.
    if (!info.countryCode.empty()) params.emplace_back("country", info.countryCode);
    if (!Port(eng::KitService::AppsFlyer).AdRevenue(params))
        QZLog::LogE(kAFTag, "AdRevenue failed: the service refused it");
}

// ---- Second attribution ----

void SingularMgr::Reset() {
    isInit_ = false;
    stored_.clear();
}

void SingularMgr::Init() {
    if (isInit_) return;
    // The service takes its keys from the settings directly; they never pass through a log or a port record.
    if (!Port(eng::KitService::Singular).Start()) {
        QZLog::LogE(kSingularTag, "Init failed: the service did not start");
        return;
    }
    // Set before the stored events are replayed, so that the version is already in place when they
    // go out.
    Port(eng::KitService::Singular).SetUserProperty("app version", eng::App().version);
    isInit_ = true;
    QZLog::Log(kSingularTag, "Initializing SingularSDK");
    auto stored = std::move(stored_);
    stored_.clear();
    for (const auto& item : stored) Send(item);
}

void SingularMgr::LogEvent(const std::string& name, const std::optional<ServiceParams>& map) {
    // The empty product marks this as an ordinary event; Send tells events and purchases apart by
    // that field alone.
    Stored item{name, map, std::nullopt};
    if (!isInit_) {
        StoreBounded(stored_, std::move(item), kSingularTag, name);
        return;
    }
    Send(item);
}

void SingularMgr::InAppPurchase(const StoreProduct& product, const std::optional<ServiceParams>& map, bool) {
    // Sharing one queue with the events keeps purchases and events in the order they arrived when
    // Init replays them.
    Stored item{"purchase", map, product};
    if (!isInit_) {
        StoreBounded(stored_, std::move(item), kSingularTag, "purchase");
        return;
    }
    Send(item);
}

// With a product the item goes out as a purchase at the full store price, not the 80 percent used
// elsewhere, and the caller's map follows the two product fields. Without one it is sent as an
// event under its name.
void SingularMgr::Send(const Stored& item) {
    auto& port = Port(eng::KitService::Singular);
    if (item.product) {
        ServiceParams params{{"product_id", item.product->id},
                             {"transaction_id", item.product->transactionId}};
        if (item.map) params.insert(params.end(), item.map->begin(), item.map->end());
        if (!port.Purchase(item.product->currency, PriceValue(*item.product), params))
            QZLog::LogE(kSingularTag, "InAppPurchase failed: " + item.product->id);
        return;
    }
    if (!port.Event(item.name, item.map.value_or(ServiceParams{})))
        QZLog::LogE(kSingularTag, "LogEvent failed: " + item.name + ", the service refused it");
}

void SingularMgr::OnAdRevenuePaid(AdKind, const AdInfo& info) {
    if (!isInit_ || !HasKnownRevenue(info)) return;
    Port(eng::KitService::Singular)
        .AdRevenue({{"ad_platform", "AppLovin"},
                    {"currency", "USD"},
                    {"revenue", InvariantText(info.revenue)},
                    {"ad_unit_id", info.adUnitId},
                    {"network_name", info.networkName},
                    {"placement", info.placement}});
}

// ---- Ad-mediation tracker ----

void MaxEventTracker::Reset() {
    isMaxInitialized_ = false;
    storedSimpleEvents_.clear();
    storedDataEvents_.clear();
}

void MaxEventTracker::Send(const std::string& name, const std::optional<ServiceParams>& map) {
    Port(eng::KitService::MediationTracker).Event(name, map.value_or(ServiceParams{}));
}

void MaxEventTracker::TrackEvent(const std::string& name, const std::optional<ServiceParams>& map) {
    if (isMaxInitialized_) {
        Send(name, map);
        QZLog::Log(kMaxTag, "发送事件: " + name);
        return;
    }
    // Items with and without parameters wait in separate lists, so OnMaxSdkInitialized can replay
    // each kind on its own.
    QZLog::Log(kMaxTag, "Max 未初始化，缓存事件: " + name);
    if (map)
        StoreBounded(storedDataEvents_, std::make_pair(name, *map), kMaxTag, name);
    else
        StoreBounded(storedSimpleEvents_, name, kMaxTag, name);
}

void MaxEventTracker::TrackLevelStart(int level) {
    TrackEvent("level_start", ServiceParams{{"value", std::to_string(level)}});
}

void MaxEventTracker::TrackLevelComplete(int level) {
    TrackEvent("level_complete", ServiceParams{{"value", std::to_string(level)}});
}

void MaxEventTracker::OnMaxSdkInitialized() {
    // A repeated notice stops here; otherwise "app_open" would be sent again each time.
    if (isMaxInitialized_) return;
    isMaxInitialized_ = true;
    QZLog::Log(kMaxTag, "Max SDK 已初始化，开始发送缓存事件");
    auto simple = std::move(storedSimpleEvents_);
    auto data = std::move(storedDataEvents_);
    storedSimpleEvents_.clear();
    storedDataEvents_.clear();
    // Plain events go before those with parameters, whatever their arrival order, and "app_open"
    // follows after both.
    for (const auto& name : simple) {
        Send(name, std::nullopt);
        QZLog::Log(kMaxTag, "发送缓存事件: " + name);
    }
    for (const auto& [name, map] : data) {
        Send(name, map);
        QZLog::Log(kMaxTag, "发送缓存事件: " + name);
    }
    Send("app_open", std::nullopt);
}

// ---- Video-platform ad revenue ----

void TikTokIaaSdkMgr::Init() {
    // Does nothing when already started or switched off in the settings. Incomplete credentials or
    // a failed start leave the flag false, so Init may be called again.
    if (isInit_ || !SDKBundle::EnableAndroidTikTokIaaSdk()) return;
    if (SDKBundle::GetAndroidTikTokAppSecret().empty() || SDKBundle::GetAndroidTikTokAppId().empty() ||
        SDKBundle::GetAndroidTikTokTTAppId().empty()) {
        QZLog::LogW(kTikTokTag, "Init skipped: App Secret, App ID or TikTok App ID is empty.");
        return;
    }
    if (!Port(eng::KitService::VideoAdRevenue).Start()) {
        QZLog::LogE(kTikTokTag, "Init failed: the service did not start");
        return;
    }
    isInit_ = true;
    QZLog::Log(kTikTokTag, "Init requested.");
}

void TikTokIaaSdkMgr::TrackMaxAdRevenue(const AdInfo& info) {
    // There is no queue here: impressions that arrive before a successful Init are not reported
    // later.
    if (!isInit_ || !HasKnownRevenue(info)) return;
    ServiceParams params{{"revenue", InvariantText(info.revenue)},
                         {"network_name", info.networkName},
                         {"ad_unit_id", info.adUnitId},
                         {"ad_format", info.adFormat},
                         {"placement", info.placement},
                         {"network_placement", info.networkPlacement},
                         {"device_ad_mediation_platform", "applovin_max_sdk"},
                         {"revenue_precision", info.revenuePrecision}};
    if (!info.countryCode.empty()) params.emplace_back("country_code", info.countryCode);
    if (!Port(eng::KitService::VideoAdRevenue).AdRevenue(params))
        QZLog::LogE(kTikTokTag, "TrackAdRevenue failed: the service refused it");
}

void ResetKitAnalytics() {
    // Each part is reset through its own Reset. Those defined above clear only memory, so saved
    // tallies and pending events outlive this call, and the services must be initialised again
    // before events are sent.
    AnalyticsManager::Reset();
    FirebaseMgr::Instance().Reset();
    FBMgr::Instance().Reset();
    AppsFlyerMgr::Instance().Reset();
    SingularMgr::Instance().Reset();
    MaxEventTracker::Reset();
    TikTokIaaSdkMgr::Instance().Reset();
    QZLtvTracker::Reset();
    QZMilestoneTracker::Reset();
    QZSDKTime::Instance().Reset();
    ABManager::Instance().Reset();
}

}  // namespace forge::kit
