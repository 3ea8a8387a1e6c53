#pragma once
// Every key the kit keeps in the platform preferences, apart from the save file. A name ending in "_" is a
// prefix: the owner adds the event, tier, service or channel it counts for.

namespace forge::kit::QZPrefKeys {

// The facade: the build suffix of the A/B test, the app version seen last, the version the local A/B test
// last chose for (text).
inline constexpr const char* kBuildSuffix = "QZSDKBundle_BuildSuffix";
inline constexpr const char* kAppVersion = "QZSDKBundle_AppVersion";
inline constexpr const char* kLocalABLastVersion = "QZSDKBundle_LocalABLastVersion";

// The ad manager: counters (int); first open and ads removed (int 1 true, -1 false); the behaviour profile
// (JSON text).
inline constexpr const char* kPlayerAdCount = "PLAYER_AD_COUNT";
inline constexpr const char* kPlayerInterstitialAdCount = "PLAYER_INTERSTITIAL_AD_COUNT";
inline constexpr const char* kAdIsFirstOpen = "AD_IS_FIRST_OPEN";
inline constexpr const char* kRemoveNoKey = "REMOVE_NO_KEY";
inline constexpr const char* kAdBehaviorProfile = "SDKBundle_AD_BEHAVIOR_PROFILE";

// Kit time: the first launch's date (text), the minute, ten-minute and day counters (int), the active play
// seconds (round-trip double as text), the precise first open (64-bit ticks as text).
inline constexpr const char* kFirstTime = "QZSDK_FIRST_TIME_KEY";
inline constexpr const char* kCountMinute = "QZSDK_COUNT_MINUTE_KEY";
inline constexpr const char* kCountTenMinute = "COUNT_TEN_MINUTE_KEY";
inline constexpr const char* kCountDay = "QZSDK_COUNT_DAY_KEY";
inline constexpr const char* kActivePlaySeconds = "QZSDK_ACTIVE_PLAY_SECONDS";
inline constexpr const char* kPreciseFirstOpenUtcTicks = "QZSDK_PRECISE_FIRST_OPEN_UTC_TICKS";

// A/B assignment and remote configuration (text).
inline constexpr const char* kABGroup = "AB_GROUP";
inline constexpr const char* kABParamsJson = "AB_PARAMS_JSON";
inline constexpr const char* kABCustomDeviceId = "AB_CUSTOM_DEVICE_ID";
inline constexpr const char* kABTestOverrideGroup = "AB_TEST_OVERRIDE_GROUP";
inline constexpr const char* kABTestOverrideParams = "AB_TEST_OVERRIDE_PARAMS";
inline constexpr const char* kABTestOverrideFirstVersion = "AB_TEST_OVERRIDE_FIRST_VERSION";

// The analytics hub: ad revenue summed per threshold and per time window, revenue events not yet
// delivered (JSON text), purchase revenue summed, counts of the limited attribution events.
inline constexpr const char* kAdRevenue001 = "AD_REVENUE_001";
inline constexpr const char* kAdRevenue002 = "AD_REVENUE_002";
inline constexpr const char* kAdRevenue003 = "AD_REVENUE_003";
inline constexpr const char* kAdRevenue005 = "AD_REVENUE_005";
inline constexpr const char* kAdRevenue01 = "AD_REVENUE_01";
inline constexpr const char* kAdPlay10mRevenue = "QZ_AD_PLAY_10M_REVENUE";
inline constexpr const char* kAdPlay20mRevenue = "QZ_AD_PLAY_20M_REVENUE";
inline constexpr const char* kAdPlay30mRevenue = "QZ_AD_PLAY_30M_REVENUE";
inline constexpr const char* kAdPlay45mRevenue = "QZ_AD_PLAY_45M_REVENUE";
inline constexpr const char* kAdPlay1hRevenue = "QZ_AD_PLAY_1H_REVENUE";
inline constexpr const char* kAdPlay2hRevenue = "QZ_AD_PLAY_2H_REVENUE";
inline constexpr const char* kAdPlay3hRevenue = "QZ_AD_PLAY_3H_REVENUE";
inline constexpr const char* kAdAfter24hRevenue = "QZ_AD_AFTER_24H_REVENUE";
inline constexpr const char* kAdAfter48hRevenue = "QZ_AD_AFTER_48H_REVENUE";
inline constexpr const char* kPendingRevenueEvents = "QZ_GRT_PENDING_REVENUE_EVENTS";
inline constexpr const char* kPurchaseAccumRevenue = "QZ_FB_PURCHASE_ACCUM_REVENUE";
inline constexpr const char* kAttributionEventCountPrefix = "QZ_AF_EVENT_COUNT_";

// Revenue tiers and milestones: the lifetime ad revenue, tier events not yet sent, each tier's done flag;
// each milestone's sent flag and each service's pending queue.
inline constexpr const char* kLtvTotalAdRevenue = "QZ_LTV_TOTAL_AD_REVENUE";
inline constexpr const char* kLtvPendingEvents = "QZ_LTV_PENDING_EVENTS";
inline constexpr const char* kLtvDonePrefix = "QZ_LTV_DONE_";
inline constexpr const char* kMilestoneSentPrefix = "QZ_MILESTONE_SENT_";
inline constexpr const char* kMilestonePendingPrefix = "QZ_MILESTONE_PENDING_";

}  // namespace forge::kit::QZPrefKeys
