/*
 * Collects game-analytics events and either sends them to the service port or keeps them until
 * that service has started. The public Track methods for game analytics build an id or a
 * CachedGAEvent and then branch on isGAInitialized_: when set, a Send method turns it into port
 * parameters, otherwise Cache queues it. InstantiateGameAnalytics starts the service, sets that
 * flag and drains the queue through the same Send methods, so a kept event leaves in the same form
 * as a direct one. Calls for the social, app-analytics and attribution services skip the queue and
 * go straight to their managers.
 */
#include "publisher/analytics/AnalyticsManager.h"

#include "publisher/SDKBundle.h"
#include "publisher/analytics/ServiceManagers.h"
#include "publisher/support/QZLog.h"
#include "publisher/time/QZLtvTracker.h"

namespace forge::kit {
namespace {

constexpr const char* kHubBundleTag = "QZSDKBundle";

eng::IKitServicePort& GAPort() {
    return eng::KitServicePort(eng::KitService::GameAnalytics);
}

// Any type but the first two gives "Fail", so it is meant for progression types only. The words go
// into log lines; SendProgression writes its own lower-case ones for the service.
const char* StatusName(GAEventType type) {
    switch (type) {
        case GAEventType::ProgressionStart:
            return "Start";
        case GAEventType::ProgressionComplete:
            return "Complete";
        default:
            return "Fail";
    }
}

}  // namespace

// Game analytics is not started here: its events go on being queued until InstantiateGameAnalytics
// succeeds.
void AnalyticsManager::Initialize() {
    QZLog::Log(kHubBundleTag, "Initializing FirebaseMgr");
    FirebaseMgr::Instance().Init();
    QZLog::Log(kHubBundleTag, "Initializing Facebook");
    FBMgr::Instance().Init();
    QZLog::Log(kHubBundleTag, "Initializing Singular");
    SingularMgr::Instance().Init();
    QZLog::Log(kHubBundleTag, "Initializing attribution SDKs");
    AttributionDispatcher::Init();
    QZLtvTracker::Init();
}

void AnalyticsManager::OnApplicationResume() {
    FBMgr::Instance().OnApplicationResume();
}

void AnalyticsManager::InstantiateGameAnalytics() {
    SDKBundle::BeforeGameAnalyticsInitialize();
    if (gaBuildHeld_) {
        gaBuildHeld_ = false;
        GAPort().SetUserProperty("build", gaBuild_);
    }
    // A failed start leaves the flag unset and the queue untouched, so events go on being kept and
    // a later call can still send them.
    if (!GAPort().Start()) {
        QZLog::LogE(TAG, "GameAnalytics初始化失败: the service did not start");
        return;
    }
    // Must be set before the flushes below: DispatchUserValueEventToGA refuses while it is false,
    // and an event tracked during a flush would go back into the queue.
    isGAInitialized_ = true;
    QZLog::Log(TAG, "Initializing GameAnalytics");
    SendCachedEvents();
    QZMilestoneTracker::FlushPendingGA();
    QZLtvTracker::FlushPending();
}

void AnalyticsManager::SetGABuildNumber(const std::string& build) {
    QZLog::Log(TAG, "SetGABuildNumber: " + build);
    gaBuild_ = build;
    // The local A/B build is drawn at start-up, before the player's consent is known: the service hears of
    // it only when it starts, just before its start.
    if (!isGAInitialized_) {
        // Only a flag is needed, as gaBuild_ holds the latest value: after calls with "a" and then
        // "b", the service hears just "b" at its start.
        gaBuildHeld_ = true;
        return;
    }
    GAPort().SetUserProperty("build", build);
}

// A full queue turns away the newest event and keeps the oldest. With 500 held, the 501st is
// dropped with a warning and the 502nd silently; the warning flag is cleared only by Reset.
void AnalyticsManager::Cache(CachedGAEvent event, const std::string& logLine) {
    if (cachedGAEvents_.size() >= kMaxCachedGAEvents) {
        if (!cacheFullWarned_)
            QZLog::LogW(TAG,
                        "GA未初始化，缓存已满 (" + std::to_string(kMaxCachedGAEvents) + ")，后续事件被丢弃");
        cacheFullWarned_ = true;
        return;
    }
    QZLog::Log(TAG, logLine);
    cachedGAEvents_.push_back(std::move(event));
}

bool AnalyticsManager::SendDesign(const std::string& id, std::optional<float> value) {
    ServiceParams params;
    // Without a value the parameter is left out, not sent as zero. The float overload writes the
    // shortest text that reads back as the same float, so 0.1f gives "0.1" and not the longer
    // digits of its double.
    if (value) params.emplace_back("value", InvariantText(*value));
    return GAPort().Event(id, params);
}

bool AnalyticsManager::SendProgression(const CachedGAEvent& event) {
    ServiceParams params{{"status", event.EventType == GAEventType::ProgressionStart      ? "start"
                                    : event.EventType == GAEventType::ProgressionComplete ? "complete"
                                                                                          : "fail"},
                         {"progression01", event.Progression01},
                         {"progression02", event.Progression02},
                         {"progression03", event.Progression03}};
    // Custom fields are appended after the fixed ones and nothing is merged here: a custom
    // "status" would stand as a second entry beside the first.
    if (event.CustomFields)
        params.insert(params.end(), event.CustomFields->begin(), event.CustomFields->end());
    params.emplace_back("merge_fields", event.MergeFields ? "True" : "False");
    return GAPort().Event("progression", params);
}

bool AnalyticsManager::SendBusiness(const CachedGAEvent& event) {
    return GAPort().Purchase(
        event.Currency, event.Amount,
        {{"item_type", event.ItemType}, {"item_id", event.ItemId}, {"cart_type", event.CartType}});
}

void AnalyticsManager::TrackCustomEvent(const std::string& name, const std::vector<std::string>& values) {
    std::string id = name;
    // Empty values leave no gap, so later ones move up: "shop" with "a", "", "b" gives "shop:a:b".
    for (const auto& value : values)
        if (!value.empty()) id += ":" + value;
    if (isGAInitialized_) {
        SendDesign(id);
        return;
    }
    CachedGAEvent event;
    event.EventType = GAEventType::Design;
    event.EventName = id;
    Cache(std::move(event), "GA未初始化，缓存 Design 事件: " + id);
}

void AnalyticsManager::TrackCustomEvent(const std::string& name, const std::optional<ServiceParams>& map) {
    if (!map) {
        // Naming the vector type picks the other overload, which sends the bare name. A map that
        // is present but empty does not come here: it runs the loop below zero times and sends
        // nothing.
        TrackCustomEvent(name, std::vector<std::string>{});
        return;
    }
    for (const auto& [key, value] : *map) {
        // Unlike the list overload, an empty value is not left out: "shop", "item" and "" give
        // "shop:item:".
        const std::string id = name + ":" + key + ":" + value;
        if (isGAInitialized_) {
            SendDesign(id);
            continue;
        }
        CachedGAEvent event;
        event.EventType = GAEventType::Design;
        event.EventName = id;
        // Each entry takes its own place in the queue: with 499 events held, a map of three
        // entries keeps the first and drops the other two.
        Cache(std::move(event), "GA未初始化，缓存 Design 事件: " + id);
    }
}

void AnalyticsManager::TrackGameStarted(int level, const std::string& p2, const std::string& p3,
                                        const std::optional<ServiceParams>& fields, bool merge) {
    CachedGAEvent event;
    event.EventType = GAEventType::ProgressionStart;
    event.Progression01 = std::to_string(level);
    event.Progression02 = p2;
    event.Progression03 = p3;
    event.CustomFields = fields;
    event.MergeFields = merge;
    if (isGAInitialized_) {
        QZLog::Log(TAG, "Sending event Start " + event.Progression01 + " to GameAnalytics");
        SendProgression(event);
        return;
    }
    // Built before the call because Cache takes the event by value: the order in which arguments
    // are evaluated is not fixed, so the move could empty Progression01 before the text was read.
    const std::string line = "GA未初始化，缓存 Start 事件: " + event.Progression01;
    Cache(std::move(event), line);
}

void AnalyticsManager::TrackGameFinished(bool complete, int level, const std::string& p2,
                                         const std::string& p3, const std::optional<ServiceParams>& fields,
                                         bool merge) {
    CachedGAEvent event;
    // Both outcomes share this path and differ only in the type, from which the log word here and
    // the status in SendProgression are derived.
    event.EventType = complete ? GAEventType::ProgressionComplete : GAEventType::ProgressionFail;
    event.Progression01 = std::to_string(level);
    event.Progression02 = p2;
    event.Progression03 = p3;
    event.CustomFields = fields;
    event.MergeFields = merge;
    const std::string status = StatusName(event.EventType);
    if (isGAInitialized_) {
        QZLog::Log(TAG, "Sending event " + status + " " + event.Progression01 + " to GameAnalytics");
        SendProgression(event);
        return;
    }
    const std::string line = "GA未初始化，缓存 " + status + " 事件: " + event.Progression01;
    Cache(std::move(event), line);
}

void AnalyticsManager::TrackPurchaseEvent(const std::string& currency, int32_t amountCents,
                                          const std::string& itemType, const std::string& itemId,
                                          const std::string& cartType) {
    // An empty item type is only logged; the event is still sent or queued with it.
    if (itemType.empty()) QZLog::LogE(TAG, "内购商品类型配置错误，检查IAPData");
    CachedGAEvent event;
    event.EventType = GAEventType::Business;
    event.Currency = currency;
    event.Amount = amountCents;
    event.ItemType = itemType;
    event.ItemId = itemId;
    event.CartType = cartType;
    const std::string what = currency + " " + std::to_string(amountCents) + " " + itemType + " " + itemId;
    if (isGAInitialized_) {
        QZLog::Log(TAG, "Sending purchase event " + what + " to GameAnalytics");
        SendBusiness(event);
        return;
    }
    Cache(std::move(event), "GA未初始化，缓存 Business 事件: " + what);
}

void AnalyticsManager::SendCachedEvents() {
    QZLog::Log(TAG, "开始上传 " + std::to_string(cachedGAEvents_.size()) + " 个缓存的 GA 事件");
    // Taken out first: an event sent from here (a milestone, say) goes straight to the service.
    auto events = std::move(cachedGAEvents_);
    // A moved-from deque is valid but its content is unspecified; clearing it makes sure no event
    // is left to be sent twice.
    cachedGAEvents_.clear();
    for (const auto& event : events) {
        switch (event.EventType) {
            case GAEventType::ProgressionStart:
            case GAEventType::ProgressionComplete:
            case GAEventType::ProgressionFail:
                QZLog::Log(TAG, std::string("上传缓存的 Progression 事件: ") + StatusName(event.EventType) +
                                    " " + event.Progression01);
                SendProgression(event);
                break;
            case GAEventType::Design:
                QZLog::Log(TAG, "上传缓存的 Design 事件: " + event.EventName);
                SendDesign(event.EventName);
                break;
            case GAEventType::DesignWithValue:
                // The 0 fills in for a missing value in the log only; SendDesign gets the optional
                // itself, so a missing value stays missing.
                QZLog::Log(TAG, "上传缓存的 Design 事件 (带值): " + event.EventName + " = " +
                                    InvariantText(event.EventValue.value_or(0.0f)));
                SendDesign(event.EventName, event.EventValue);
                break;
            case GAEventType::Business:
                QZLog::Log(TAG, "上传缓存的 Business 事件: " + event.ItemId);
                SendBusiness(event);
                break;
        }
    }
    QZLog::Log(TAG, "所有缓存的 GA 事件已上传完成");
}

// Never queues, unlike the Track methods: false tells the caller that the event was not sent,
// either because the service has not started or because it refused the event. A value of "5" is
// sent as "user_value_achieved:5".
bool AnalyticsManager::DispatchUserValueEventToGA(const std::string& value) {
    if (!isGAInitialized_) return false;
    const std::string id = "user_value_achieved:" + value;
    if (!SendDesign(id)) {
        QZLog::LogE(TAG, "NewDesignEvent failed: the service refused " + id);
        return false;
    }
    QZLog::Log(TAG, "Sending user value event " + id + " to GameAnalytics");
    return true;
}

bool AnalyticsManager::TrackFaceBookCustomEvent(const std::string& name,
                                                const std::optional<ServiceParams>& map) {
    return FBMgr::Instance().LogEvent(name, map);
}

bool AnalyticsManager::TrackFaceBookCustomEvent(const std::string& name, const std::string& parameter,
                                                const std::optional<std::string>& value) {
    return FBMgr::Instance().LogEvent(name, parameter, value);
}

bool AnalyticsManager::TrackFaceBookPurchaseEvent(float amount, const std::string& currency,
                                                  const std::optional<ServiceParams>& map) {
    return FBMgr::Instance().LogPurchase(amount, currency, map);
}

bool AnalyticsManager::TrackFireBaseCustomEvent(const std::string& name, const std::string& parameter,
                                                const std::optional<std::string>& value) {
    return FirebaseMgr::Instance().Log_Event(name, parameter, value);
}

// Returns nothing, so unlike the Facebook and Firebase calls above, the caller cannot learn
// whether the event was taken.
void AnalyticsManager::TrackSingularCustomEvent(const std::string& name,
                                                const std::optional<ServiceParams>& map) {
    SingularMgr::Instance().LogEvent(name, map);
}

void AnalyticsManager::TrackAppsFlyerCustomEvent(const std::string& name,
                                                 const std::optional<ServiceParams>& map) {
    AttributionDispatcher::LogEvent(name, map);
}

void AnalyticsManager::TrackAttributionPurchaseEvent(const StoreProduct& product,
                                                     const std::optional<ServiceParams>& map, bool flag) {
    AttributionDispatcher::InAppPurchase(product, map, flag);
}

void AnalyticsManager::InitFBAdvertiserTracking(bool allowed) {
    // The choice is not kept for later: a call made before the social manager is ready does
    // nothing and has to be repeated. The value comes from the argument alone; trackingAllowed_ is
    // not read here.
    if (!FBMgr::Instance().IsReady()) return;
    QZLog::Log(kHubBundleTag, "Initializing FBAdvertiserTracking");
    eng::KitServicePort(eng::KitService::SocialEvents)
        .SetUserProperty("advertiser_tracking", std::string(allowed ? "True" : "False"));
}

// Clears this class's own state only; the service port and the other managers are not stopped or
// told. Events tracked afterwards are queued again until the next InstantiateGameAnalytics.
void AnalyticsManager::Reset() {
    isGAInitialized_ = false;
    trackingAllowed_ = false;
    cacheFullWarned_ = false;
    gaBuild_.clear();
    gaBuildHeld_ = false;
    cachedGAEvents_.clear();
}

}  // namespace forge::kit
