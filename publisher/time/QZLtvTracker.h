#pragma once
// Value tiers: the install's lifetime ad revenue, and the tier events it earns within its first days, each
// delivered once to every service it is meant for (kept in the preferences until then, over restarts).

#include <string>
#include <vector>

#include "publisher/analytics/KitTypes.h"

namespace forge::kit {

class QZLtvTracker {
public:
    static constexpr const char* TAG = "[QZLtv]";
    struct Tier {
        const char* EventName;
        double Threshold;  // compared as the decimal it is: a total of exactly 0.15 reaches 0.15
        int MaxLivingDays;
    };
    static constexpr Tier TIERS[] = {
        {"qz_ltv_1d_5", 0.05, 1},  {"qz_ltv_1d_10", 0.10, 1}, {"qz_ltv_1d_15", 0.15, 1},
        {"qz_ltv_1d_20", 0.20, 1}, {"qz_ltv_1d_30", 0.30, 1}, {"qz_ltv_1d_40", 0.40, 1},
        {"qz_ltv_1d_50", 0.50, 1}, {"qz_ltv_1d_60", 0.60, 1}, {"qz_ltv_2d_15", 0.15, 2},
    };
    enum Platform : int { kSocial = 1, kAttribution = 2, kGameAnalytics = 4 };
    struct PendingLtvEvent {
        std::string EventName;
        double TotalLtv = 0.0;
        int SchemaVersion = 1;
        int RequiredPlatforms = 0;
        bool FacebookSent = false, AppsFlyerSent = false, GameAnalyticsSent = false;
    };

    static void Init() {}
    // One paid ad impression.
    static void OnPaidEvent(const AdInfo& info);
    // Tries every pending tier event on the services that are ready.
    static void FlushPending();
    static const std::vector<PendingLtvEvent>& Pending();
    static void Reset();

private:
    static void LoadPending();
    static void SavePending();
    static void CheckTiers(double total);
    static inline std::vector<PendingLtvEvent> s_pending;
    static inline bool s_pendingLoaded = false;
    static inline bool s_isFlushing = false;
    static inline bool s_flushRequested = false;
};

// Level and play-time milestones within day windows, each sent once per service and install.
class QZMilestoneTracker {
public:
    static constexpr const char* TAG = "[QZMilestone]";
    static constexpr int D90_MAX_LIVING_DAYS = 89;

    static void OnLevelPass(int level);
    static void OnActiveMinutes(int minutes);
    static void FlushPending() { FlushChannel(0); }  // first attribution
    static void FlushPendingFB() { FlushChannel(1); }
    static void FlushPendingFirebase() { FlushChannel(2); }
    static void FlushPendingGA() { FlushChannel(3); }
    // Every name the tables can produce.
    static const std::vector<std::string>& AllEventNames();
    static void Reset();

private:
    static void Send(const std::string& name);
    static void FlushChannel(int channel);
};

}  // namespace forge::kit
