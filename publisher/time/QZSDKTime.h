#pragma once
// The install's lifetime as the kit measures it: the first-open date and instant, the whole minutes of game
// time played, the active (foreground, focused) play seconds and the day counter, all kept in the platform
// preferences. Living days are whole UTC days from the first-open date to today.

#include <cstdint>
#include <string>

#include "publisher/support/Singleton.h"

namespace forge::kit {

class QZSDKTime : public Singleton<QZSDKTime> {
public:
    static constexpr int MINUTES = 60;
    static constexpr int TIME_LIMIT = 300;
    static constexpr int MAX_TIME = 49;
    static constexpr double ACTIVE_TIME_SAVE_INTERVAL_SECONDS = 300.0;
    static constexpr double ACTIVE_PLAY_FLUSH_BOUNDARY_SECONDS[] = {600, 1200, 1800, 2700, 3600, 7200, 10800};
    // .NET-style ticks (100 ns since 0001-01-01) of the Unix epoch.
    static constexpr int64_t kEpochTicks = 621355968000000000LL;

    // The start of the install's clock: reads the counters, and on the first launch stores today as the
    // first-open date and sends the minute events for minute 0.
    void Start();
    // One frame: `gameSeconds` of game time count towards the minutes, `unscaledSeconds` towards the active
    // play seconds (not while paused or out of focus).
    void Tick(float gameSeconds, double unscaledSeconds);
    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focused);
    void OnApplicationQuit() { SaveActivePlaySeconds(); }

    int LivingDays();
    // Unix milliseconds of the first open.
    int64_t PreciseFirstOpenUtcMs();
    double ActivePlaySeconds();
    int CountDayKey() const { return countDayKey_; }
    int CountMinutes() const { return countMinutes_; }
    // Unix days (UTC) of the first-open date.
    int64_t FirstTimeDays();

    void Reset();

private:
    friend Singleton<QZSDKTime>;
    QZSDKTime() = default;
    void LoadFirstTime();
    void LoadPrecise();
    void SendMinuteEvents();
    void UpdateDayCounter();
    void SaveActivePlaySeconds();

    bool firstTimeLoaded_ = false;
    int64_t firstTimeDays_ = 0;
    bool preciseLoaded_ = false;
    int64_t preciseFirstOpenMs_ = 0;
    double activePlaySeconds_ = 0.0;
    double sinceSave_ = 0.0;
    bool dirty_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool skipNextFrame_ = false;
    int countMinutes_ = -1;
    int count10Minutes_ = -1;
    int countDayKey_ = 0;
    float countTime_ = 0.0f;
};

// Unix days (UTC) of the date text "yyyy-MM-dd" the kit stores, or -1 when it is no such date.
int64_t ParseKitDate(const std::string& text);
std::string FormatKitDate(int64_t unixDays);

}  // namespace forge::kit
