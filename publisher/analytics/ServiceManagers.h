#pragma once
// The managers of the kit's outside services other than game analytics. Each starts its service, keeps
// what arrives before the service is ready (at most kMaxStored of each kind, the newest dropped beyond
// that) and sends it, in arrival order per kind, once the service is ready.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/kit/KitServices.h"
#include "publisher/analytics/KitTypes.h"
#include "publisher/support/Singleton.h"

namespace forge::kit {

using eng::ServiceParams;

inline constexpr size_t kMaxStored = 200;

// App analytics: named events with parameters, purchases, ad impressions and revenue thresholds, user
// properties. Its dependency check decides when game analytics may start.
class FirebaseMgr : public Singleton<FirebaseMgr> {
public:
    struct AdRevenueThreshold {
        double Threshold;
        const char* EventName;
        const char* PrefsKey;
        double AccumulatedRevenue = 0.0;
    };

    void Init();
    bool IsInit() const { return isInit_; }
    bool Log_Event(const std::string& name, const std::string& parameter = {},
                   const std::optional<std::string>& value = {});
    // An event with typed parameters (already written as text).
    bool Log_Event(const std::string& name, const ServiceParams& parameters);
    bool TrackEvent(const std::string& name, const std::optional<ServiceParams>& map);
    void Log_Purchase(const StoreProduct& product, float defaultPrice);
    void SetUserProperty(const std::string& name, const std::optional<std::string>& value);
    // Called at once when the check has already finished.
    void SubscribeToDependencyCheck(std::function<void(bool)> callback);
    // A paid ad impression of rewarded, interstitial or banner kind.
    void OnAdRevenuePaid(AdKind kind, const AdInfo& info);
    // A revenue window: revenue summed until `RequiredSeconds` have passed (since the first open, or of
    // active play), then sent once it is at least 0.01.
    struct FilteredAdRevenueEvent {
        double RequiredSeconds;
        const char* EventName;
        const char* PrefsKey;
        double AccumulatedRevenue = 0.0;
    };
    // A revenue event not yet delivered; kept in the preferences until it is (at most kMaxStored).
    struct PendingRevenueEvent {
        std::string EventName;
        double TotalRevenue = 0.0;
        int SchemaVersion = 3;
        int RequiredPlatforms = 1;
        bool FirebaseSent = false;
    };
    const std::vector<AdRevenueThreshold>& Thresholds() const { return thresholds_; }
    const std::vector<PendingRevenueEvent>& PendingRevenueEvents();
    void FlushPendingRevenueEvents();
    void Reset();

private:
    friend Singleton<FirebaseMgr>;
    FirebaseMgr() { Reset(); }
    struct StoredEvent {
        std::string name;
        std::optional<ServiceParams> map;
        bool typed = false;
    };
    struct PurchaseData {
        std::string TransactionId, Currency, Value;
        float DefaultPrice = 0.0f;
    };
    void OnDependencyCheck(bool ok);
    void StartGameAnalytics();
    bool SendPurchase(const PurchaseData& data);
    bool SendEvent(const std::string& name, const std::optional<ServiceParams>& map);

    bool isInit_ = false;
    std::optional<bool> dependencyResult_;
    std::vector<std::function<void(bool)>> dependencySubscribers_;
    std::vector<StoredEvent> storedEvents_;
    std::vector<PurchaseData> purchaseDatas_;
    void RunRevenueWindows(double revenue, bool withPlayTime);
    void LoadPendingRevenueEvents();
    void SavePendingRevenueEvents();
    std::vector<AdRevenueThreshold> thresholds_;
    std::vector<FilteredAdRevenueEvent> playTimeWindows_;
    std::vector<FilteredAdRevenueEvent> afterFirstOpenWindows_;
    std::vector<PendingRevenueEvent> pendingRevenue_;
    bool pendingRevenueLoaded_ = false;
    bool isFlushingRevenue_ = false;
    bool flushRevenueRequested_ = false;
};

// Social app events: events, purchases, ad impressions.
class FBMgr : public Singleton<FBMgr> {
public:
    static constexpr int AD_REVENUE_MAX_LIVING_DAYS = 31;
    static constexpr double GLOBAL_PURCHASE_THRESHOLD = 0.01;

    void Init();
    void OnApplicationResume();
    bool IsReady() const { return isInit_; }
    bool LogEvent(const std::string& name, const std::string& parameter = {},
                  const std::optional<std::string>& value = {});
    bool LogEvent(const std::string& name, const std::optional<ServiceParams>& map);
    bool TrackEvent(const std::string& name, const std::optional<ServiceParams>& map);
    bool LogPurchase(float amount, const std::string& currency, const std::optional<ServiceParams>& map);
    void OnAdRevenuePaid(AdKind kind, const AdInfo& info);
    void Reset();

private:
    friend Singleton<FBMgr>;
    FBMgr() = default;
    struct StoredPurchase {
        float Amount;
        std::string Currency;
        std::optional<ServiceParams> Parameters;
    };
    void TryInit();
    void Complete();
    bool SendPurchase(const StoredPurchase& purchase);

    bool isInit_ = false;
    bool initializationRequested_ = false;
    std::vector<std::string> storedEvents_;
    std::vector<std::pair<std::string, ServiceParams>> storedComplexEvents_;
    std::vector<StoredPurchase> storedPurchases_;
};

// The first attribution service: events (two of them limited per install), purchases, ad revenue.
class AppsFlyerMgr : public Singleton<AppsFlyerMgr> {
public:
    static constexpr int kLimitedEventMax = 50;
    void Init();
    bool IsInit() const { return isInit_; }
    bool LogEvent(const std::string& name, const std::optional<ServiceParams>& map = {});
    bool InAppPurchase(const StoreProduct& product, const std::optional<ServiceParams>& map, bool flag);
    void OnAdRevenuePaid(AdKind kind, const AdInfo& info);
    void Reset();

private:
    friend Singleton<AppsFlyerMgr>;
    AppsFlyerMgr() = default;
    bool Send(const std::string& name, const std::optional<ServiceParams>& map);
    bool isInit_ = false;
    // Events before the service has started (none may reach it earlier).
    std::vector<std::pair<std::string, std::optional<ServiceParams>>> stored_;
};

// The one door to the first attribution service.
class AttributionDispatcher {
public:
    static void Init() { AppsFlyerMgr::Instance().Init(); }
    static bool LogEvent(const std::string& name, const std::optional<ServiceParams>& map = {}) {
        return AppsFlyerMgr::Instance().LogEvent(name, map);
    }
    static bool InAppPurchase(const StoreProduct& product, const std::optional<ServiceParams>& map,
                              bool flag) {
        return AppsFlyerMgr::Instance().InAppPurchase(product, map, flag);
    }
};

// The second attribution service: events, purchases, ad revenue.
class SingularMgr : public Singleton<SingularMgr> {
public:
    void Init();
    bool IsInit() const { return isInit_; }
    void LogEvent(const std::string& name, const std::optional<ServiceParams>& map = {});
    void InAppPurchase(const StoreProduct& product, const std::optional<ServiceParams>& map, bool flag);
    void OnAdRevenuePaid(AdKind kind, const AdInfo& info);
    void Reset();

private:
    friend Singleton<SingularMgr>;
    SingularMgr() = default;
    struct Stored {
        std::string name;
        std::optional<ServiceParams> map;
        std::optional<StoreProduct> product;
    };
    void Send(const Stored& item);
    bool isInit_ = false;
    // What arrives before the service has started (none may reach it earlier).
    std::vector<Stored> stored_;
};

// The ad mediation's own event tracker.
class MaxEventTracker {
public:
    static void TrackEvent(const std::string& name, const std::optional<ServiceParams>& map = {});
    static void TrackLevelStart(int level);
    static void TrackLevelComplete(int level);
    static void TrackTutorialComplete() { TrackEvent("tutorial_complete"); }
    static void TrackEnergyDepleted() { TrackEvent("energy_depleted"); }
    static void TrackUseProp() { TrackEvent("use_prop"); }
    static void TrackAdView() { TrackEvent("ad_view"); }
    static void TrackAdClicked() { TrackEvent("ad_clicked"); }
    static void OnMaxSdkInitialized();
    static bool IsMaxInitialized() { return isMaxInitialized_; }
    static void Reset();

private:
    static void Send(const std::string& name, const std::optional<ServiceParams>& map);
    static inline bool isMaxInitialized_ = false;
    static inline std::vector<std::string> storedSimpleEvents_;
    static inline std::vector<std::pair<std::string, ServiceParams>> storedDataEvents_;
};

// The video platform's ad-revenue service.
class TikTokIaaSdkMgr : public Singleton<TikTokIaaSdkMgr> {
public:
    void Init();
    bool IsInit() const { return isInit_; }
    void TrackMaxAdRevenue(const AdInfo& info);
    void Reset() { isInit_ = false; }

private:
    friend Singleton<TikTokIaaSdkMgr>;
    TikTokIaaSdkMgr() = default;
    bool isInit_ = false;
};

// Every manager and the hub back to a fresh process (tests).
void ResetKitAnalytics();

}  // namespace forge::kit
