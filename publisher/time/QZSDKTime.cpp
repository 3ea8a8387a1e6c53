/*
 * Keeps the install's first day, its minute counters and its active play time, and stores them in
 * the preferences. Start reads the counters, or sets them up on a first run, and Tick then adds
 * each frame: game seconds drive the minute counter and its events, unscaled seconds the active
 * play time. The precise values load on first use, whichever call needs them first, and are
 * estimated from the date and minute keys when absent. Days are UTC days counted from 1970.
 */
#include "publisher/time/QZSDKTime.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/engine/time/DeviceClock.h"
#include "platform/services/Services.h"
#include "publisher/SDKBundle.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/analytics/ServiceManagers.h"
#include "publisher/settings/QZPrefKeys.h"
#include "publisher/time/QZLtvTracker.h"

namespace forge::kit {
namespace {

constexpr const char* kTimeTag = "QZSDKTime";
constexpr int64_t kMsPerDay = 86400000;

// Rounds down where plain division rounds toward zero: -1 ms divided by a day gives -1 and not 0,
// so an instant just before 1970 falls on the day before.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int64_t NowMs() {
    return eng::DeviceClock().UtcNowMs();
}
int64_t TodayDays() {
    return FloorDiv(NowMs(), kMsPerDay);
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is taken to begin in March, which puts the leap day last. 1970-01-01 becomes year
    // 1969 with day 306 of that year, 135080 days into era 4; 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, unsigned& month, unsigned& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March as 0, so 10 and 11 are January and February, which belong to the next
    // civil year.
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

}  // namespace

int64_t ParseKitDate(const std::string& text) {
    int y = 0;
    unsigned m = 0, d = 0;
    char tail = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3) return -1;
    if (m < 1 || m > 12 || d < 1 || d > 31) return -1;
    // The round trip refuses days a month does not have: 2023-02-30 comes back as 2023-03-02 and
    // gives -1. Dates before 1970 give negative numbers, which the callers here treat like no
    // date.
    const int64_t days = DaysFromCivil(y, m, d);
    int cy = 0;
    unsigned cm = 0, cd = 0;
    CivilFromDays(days, cy, cm, cd);
    return (cy == y && cm == m && cd == d) ? days : -1;
}

std::string FormatKitDate(int64_t unixDays) {
    int y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(unixDays, y, m, d);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", y, m, d);
    return buffer;
}

void QZSDKTime::Reset() {
    firstTimeLoaded_ = false;
    firstTimeDays_ = 0;
    preciseLoaded_ = false;
    preciseFirstOpenMs_ = 0;
    activePlaySeconds_ = 0.0;
    sinceSave_ = 0.0;
    dirty_ = false;
    paused_ = false;
    focused_ = true;
    skipNextFrame_ = false;
    countMinutes_ = -1;
    count10Minutes_ = -1;
    countDayKey_ = 0;
    countTime_ = 0.0f;
}

void QZSDKTime::LoadFirstTime() {
    if (firstTimeLoaded_) return;
    firstTimeLoaded_ = true;
    const int64_t stored = ParseKitDate(eng::Prefs().GetString(QZPrefKeys::kFirstTime, ""));
    // Without a usable date today stands in, in memory only: the first-run branch of Start is what
    // writes the key.
    firstTimeDays_ = stored >= 0 ? stored : TodayDays();
}

int64_t QZSDKTime::FirstTimeDays() {
    LoadFirstTime();
    return firstTimeDays_;
}

int QZSDKTime::LivingDays() {
    // Counts changes of the UTC date, not spans of 24 hours: after a first open at 23:50 UTC it is
    // 1 ten minutes later. It is negative when the clock is set back before the first day.
    return static_cast<int>(TodayDays() - FirstTimeDays());
}

void QZSDKTime::Start() {
    LoadPrecise();
    auto& prefs = eng::Prefs();
    countDayKey_ = prefs.GetInt(QZPrefKeys::kCountDay, 0);
    countMinutes_ = prefs.GetInt(QZPrefKeys::kCountMinute, -1);
    count10Minutes_ = prefs.GetInt(QZPrefKeys::kCountTenMinute, -1);
    // Any stored count, even 0, marks an install that has started before. Otherwise today becomes
    // the first day, replacing one that LivingDays may have loaded earlier.
    if (countMinutes_ >= 0) {
        LoadFirstTime();
    } else {
        firstTimeLoaded_ = true;
        firstTimeDays_ = TodayDays();
        prefs.SetString(QZPrefKeys::kFirstTime, FormatKitDate(firstTimeDays_));
        countMinutes_ = 0;
        prefs.SetInt(QZPrefKeys::kCountMinute, 0);
        SendMinuteEvents();
    }
    UpdateDayCounter();
    SaveKitPrefs(kTimeTag);
}

void QZSDKTime::UpdateDayCounter() {
    // The counter follows the living days as they grow, so anything counting by it moves on day by day.
    const int days = LivingDays();
    // Moves forward only, so a clock set back does not lower the stored day.
    if (days > countDayKey_) {
        countDayKey_ = days;
        eng::Prefs().SetInt(QZPrefKeys::kCountDay, days);
    }
}

void QZSDKTime::SendMinuteEvents() {
    SDKBundle::TrackCustomEvent("minutes_thousand", std::vector<int32_t>{countMinutes_});
    if (countDayKey_ <= 0 && countMinutes_ <= MAX_TIME)
        SDKBundle::TrackCustomEvent("minutes", std::vector<int32_t>{countMinutes_});
}

void QZSDKTime::Tick(float gameSeconds, double unscaledSeconds) {
    countTime_ += gameSeconds;
    if (countTime_ >= MINUTES) {
        // Set to 0 and not reduced by MINUTES: one Tick counts one minute at most, however long
        // the frame.
        countTime_ = 0.0f;
        auto& prefs = eng::Prefs();
        countMinutes_ = std::max(countMinutes_, 0) + 1;
        prefs.SetInt(QZPrefKeys::kCountMinute, countMinutes_);
        QZMilestoneTracker::OnActiveMinutes(countMinutes_);
        if (countMinutes_ % 10 == 0) {
            count10Minutes_ = std::max(count10Minutes_, 0) + 1;
            prefs.SetInt(QZPrefKeys::kCountTenMinute, count10Minutes_);
            SingularMgr::Instance().LogEvent("minutes_10");
        }
        if (countMinutes_ < TIME_LIMIT) {
            // Sent before the day counter moves on, so a minute that ends just after midnight
            // still counts for the day before.
            SendMinuteEvents();
            UpdateDayCounter();
        }
    }
    // Pause and focus hold back the active play time only; the minute counter above has already
    // taken its game seconds.
    if (paused_ || !focused_) return;
    // The first frame after a return can carry the whole absence in its unscaled time, so it is
    // left out.
    if (skipNextFrame_) {
        skipNextFrame_ = false;
        return;
    }
    // A NaN or infinite step would spoil the running sum for good.
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds <= 0) return;
    LoadPrecise();
    const double before = activePlaySeconds_;
    activePlaySeconds_ += unscaledSeconds;
    sinceSave_ += unscaledSeconds;
    dirty_ = true;
    bool crossed = false;
    // A boundary belongs to the step that reaches it: with one at 60, going from 59.9 to 60 saves
    // and going on from 60 does not.
    for (const double boundary : ACTIVE_PLAY_FLUSH_BOUNDARY_SECONDS)
        crossed = crossed || (before < boundary && boundary <= activePlaySeconds_);
    if (crossed || sinceSave_ >= ACTIVE_TIME_SAVE_INTERVAL_SECONDS) SaveActivePlaySeconds();
}

void QZSDKTime::OnApplicationPause(bool paused) {
    if (paused) SaveActivePlaySeconds();
    if (paused_ && !paused) skipNextFrame_ = true;
    paused_ = paused;
}

void QZSDKTime::OnApplicationFocus(bool focused) {
    if (!focused) SaveActivePlaySeconds();
    if (!focused_ && focused) skipNextFrame_ = true;
    focused_ = focused;
}

void QZSDKTime::SaveActivePlaySeconds() {
    // Before the load the sum is still 0, and writing it would replace the stored total.
    if (!preciseLoaded_ || !dirty_) return;
    eng::Prefs().SetString(QZPrefKeys::kActivePlaySeconds, InvariantText(activePlaySeconds_));
    sinceSave_ = 0.0;
    SaveKitPrefs(kTimeTag);
    dirty_ = false;
}

void QZSDKTime::LoadPrecise() {
    if (preciseLoaded_) return;
    preciseLoaded_ = true;
    auto& prefs = eng::Prefs();
    const int64_t now = NowMs();
    bool store = false;
    const std::string ticksText = prefs.GetString(QZPrefKeys::kPreciseFirstOpenUtcTicks, "");
    int64_t ticks = 0;
    const auto [end, ec] = std::from_chars(ticksText.data(), ticksText.data() + ticksText.size(), ticks);
    constexpr int64_t kMaxTicks = 3155378975999999999LL;  // the last instant of year 9999
    // The number must fill the whole text: a value followed by stray characters counts as missing.
    if (!ticksText.empty() && ec == std::errc() && end == ticksText.data() + ticksText.size() && ticks >= 0 &&
        ticks <= kMaxTicks) {
        // 10000 ticks make a millisecond.
        preciseFirstOpenMs_ = FloorDiv(ticks - kEpochTicks, 10000);
    } else {
        // An install from before the instant was kept: the day after its first-open date, at the latest now.
        const int64_t first = ParseKitDate(prefs.GetString(QZPrefKeys::kFirstTime, ""));
        // A first date of day 100 read on day 105 gives the start of day 101. Read on day 100
        // itself it gives now, as day 101 has not begun.
        preciseFirstOpenMs_ =
            (first >= 0 && first < TodayDays()) ? std::min((first + 1) * kMsPerDay, now) : now;
        prefs.SetString(QZPrefKeys::kPreciseFirstOpenUtcTicks,
                        std::to_string(preciseFirstOpenMs_ * 10000 + kEpochTicks));
        store = true;
    }
    const std::string secondsText = prefs.GetString(QZPrefKeys::kActivePlaySeconds, "");
    double seconds = 0.0;
    const auto [send, sec] =
        std::from_chars(secondsText.data(), secondsText.data() + secondsText.size(), seconds);
    if (!secondsText.empty() && sec == std::errc() && send == secondsText.data() + secondsText.size() &&
        std::isfinite(seconds) && seconds >= 0) {
        activePlaySeconds_ = seconds;
    } else {
        // The minute counter stands in for a missing or unusable value: 12 minutes give 720
        // seconds, and no count (-1) gives 0.
        activePlaySeconds_ = std::max(0, prefs.GetInt(QZPrefKeys::kCountMinute, -1)) * 60.0;
        prefs.SetString(QZPrefKeys::kActivePlaySeconds, InvariantText(activePlaySeconds_));
        store = true;
    }
    if (store) SaveKitPrefs(kTimeTag);
}

int64_t QZSDKTime::PreciseFirstOpenUtcMs() {
    LoadPrecise();
    return preciseFirstOpenMs_;
}

double QZSDKTime::ActivePlaySeconds() {
    LoadPrecise();
    return activePlaySeconds_;
}

}  // namespace forge::kit
