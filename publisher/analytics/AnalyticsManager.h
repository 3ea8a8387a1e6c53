#pragma once
// The kit's analytics hub. It owns the game-analytics side (design, progression and business events, kept
// until the service has started and then sent in arrival order) and passes everything else to the
// managers of the other services.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/kit/KitServices.h"
#include "publisher/analytics/KitTypes.h"

namespace forge::kit {

using eng::ServiceParams;

enum class GAEventType : int {
    ProgressionStart = 0,
    ProgressionComplete = 1,
    ProgressionFail = 2,
    Design = 3,
    DesignWithValue = 4,
    Business = 5,
};

struct CachedGAEvent {
    GAEventType EventType = GAEventType::Design;
    std::string Progression01, Progression02, Progression03;
    std::optional<ServiceParams> CustomFields;
    bool MergeFields = false;
    std::string EventName;
    std::optional<float> EventValue;
    std::string Currency;
    int32_t Amount = 0;
    std::string ItemType, ItemId, CartType;
};

class AnalyticsManager {
public:
    static constexpr const char* TAG = "QuorvexAnalytics";
    // Events kept before the game-analytics service starts; later ones are dropped (with one warning) so a
    // service that never starts cannot grow the list without end.
    static constexpr size_t kMaxCachedGAEvents = 500;

    // Starts the app-analytics, social, second and first attribution managers and the value tiers.
    static void Initialize();
    static void OnApplicationResume();
    // Starts the game-analytics service and sends what was kept.
    static void InstantiateGameAnalytics();
    static bool IsGAInitialized() { return isGAInitialized_; }
    // Given to the service at once once it has started; before, kept for its start.
    static void SetGABuildNumber(const std::string& build);
    static const std::string& GABuildNumber() { return gaBuild_; }

    // One design event "name:v1:v2..." (empty values left out).
    static void TrackCustomEvent(const std::string& name, const std::vector<std::string>& values);
    // No map: one design event with the bare name; otherwise one "name:key:value" per entry.
    static void TrackCustomEvent(const std::string& name, const std::optional<ServiceParams>& map);
    static void TrackGameStarted(int level, const std::string& p2 = {}, const std::string& p3 = {},
                                 const std::optional<ServiceParams>& fields = {}, bool merge = false);
    static void TrackGameFinished(bool complete, int level, const std::string& p2 = {},
                                  const std::string& p3 = {}, const std::optional<ServiceParams>& fields = {},
                                  bool merge = false);
    static void TrackPurchaseEvent(const std::string& currency, int32_t amountCents,
                                   const std::string& itemType, const std::string& itemId,
                                   const std::string& cartType);
    static bool IsGAReadyForUserValueEvent() { return isGAInitialized_; }
    // The design event "user_value_achieved:<value>"; false when it could not be sent now.
    static bool DispatchUserValueEventToGA(const std::string& value);

    static bool TrackFaceBookCustomEvent(const std::string& name, const std::optional<ServiceParams>& map);
    static bool TrackFaceBookCustomEvent(const std::string& name, const std::string& parameter,
                                         const std::optional<std::string>& value);
    static bool TrackFaceBookPurchaseEvent(float amount, const std::string& currency,
                                           const std::optional<ServiceParams>& map);
    static bool TrackFireBaseCustomEvent(const std::string& name, const std::string& parameter = {},
                                         const std::optional<std::string>& value = {});
    static void TrackSingularCustomEvent(const std::string& name,
                                         const std::optional<ServiceParams>& map = {});
    static void TrackAppsFlyerCustomEvent(const std::string& name,
                                          const std::optional<ServiceParams>& map = {});
    static void TrackAttributionPurchaseEvent(const StoreProduct& product,
                                              const std::optional<ServiceParams>& map, bool flag);

    // Whether the player allowed advertiser tracking; off until the consent step says otherwise. The social
    // service is told this value, never a blanket yes.
    static void SetAdvertiserTrackingAllowed(bool allowed) { trackingAllowed_ = allowed; }
    static bool IsAdvertiserTrackingAllowed() { return trackingAllowed_; }
    static void InitFBAdvertiserTracking(bool allowed);

    static const std::deque<CachedGAEvent>& CachedEvents() { return cachedGAEvents_; }
    // Back to a fresh process: nothing started, nothing kept (tests).
    static void Reset();

private:
    static void Cache(CachedGAEvent event, const std::string& logLine);
    static bool SendDesign(const std::string& id, std::optional<float> value = {});
    static bool SendProgression(const CachedGAEvent& event);
    static bool SendBusiness(const CachedGAEvent& event);
    static void SendCachedEvents();

    static inline bool isGAInitialized_ = false;
    static inline bool trackingAllowed_ = false;
    static inline bool cacheFullWarned_ = false;
    static inline std::string gaBuild_;
    static inline bool gaBuildHeld_ = false;  // set before the service started: given to it at its start
    static inline std::deque<CachedGAEvent> cachedGAEvents_;
};

}  // namespace forge::kit
