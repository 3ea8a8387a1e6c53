/*
 * Gives timers their integer kinds as compile-time constants, in two classes that each pair the
 * values with bounds and an array repeating them. TimerCore keeps a kind unchanged in the timer's
 * record and passes it to EventSystem::Invoke when a once or repeated timer fires. Waits go
 * another way: they carry 0 and complete a task instead of invoking a handler. The arrays feed one
 * constexpr check, run by the assertions at the end, so a listed value that is out of bounds or
 * repeated within its class stops the build.
 */
#pragma once
// The kinds of timer. A timer carries a kind instead of a callback; when it fires, the kind selects the one
// timer handler class declared for it (FORGE_TIMER, runtime/time/ATimer.h), on whichever timer service armed
// it. This is the one list of kinds for the whole game: features add handlers, never kinds of their own.
// Some kinds are reserved and never armed; they have no handler.

#include <array>
#include <cstddef>
#include <cstdint>

namespace forge {

// Kinds of the runtime itself (0..100); nothing arms them.
class TimerCoreInvokeType {
public:
    static constexpr int32_t CoroutineTimeout = 1;

    static constexpr int32_t Min = 0;
    // Inclusive, like the lower bound of the game's kinds, so 100 lies in both ranges, and
    // WaitTimer already holds it. The two lists are checked apart, so keeping 100 out of this
    // class is up to whoever adds a kind.
    static constexpr int32_t Max = 100;
    // The size is written out, so a new kind must raise it too: a second initializer in an array
    // of one does not compile.
    static constexpr std::array<int32_t, 1> All = {CoroutineTimeout};
};

// The game's kinds (100..10000).
class TimerInvokeType {
public:
    // Equal to Min, which the check accepts because its bounds are inclusive. The waits made by
    // TimerCore::Wait do not carry this value; their records are armed with type 0.
    static constexpr int32_t WaitTimer = 100;
    static constexpr int32_t SessionIdleChecker = 101;
    static constexpr int32_t ActorLocationSenderChecker = 102;
    static constexpr int32_t ActorMessageSenderChecker = 103;
    // The jump from 103 to 201 is harmless: the check asks only for values within the bounds and
    // without repeats, not for consecutive ones.
    static constexpr int32_t MoveTimer = 201;
    static constexpr int32_t AITimer = 202;
    static constexpr int32_t SessionAcceptTimeout = 203;
    static constexpr int32_t ForgingHammerOnceTimer = 204;
    static constexpr int32_t ForgingTableRareItemCoolDown = 205;
    static constexpr int32_t ProductionLineUnlockCostTime = 206;
    static constexpr int32_t DoubleIncomeCountDown = 207;
    static constexpr int32_t TransportSpeedUpCountDown = 208;
    static constexpr int32_t CaskMoneyInEnvironmentSpawn = 209;
    static constexpr int32_t ClockInEnvironmentSpawn = 210;
    static constexpr int32_t ClockInEnvironmentCountDown = 211;
    static constexpr int32_t InterstitialUICountDown = 212;
    static constexpr int32_t ChooseItemDoubleIncomeAction = 213;
    static constexpr int32_t ChooseItemDoubleIncomeSpawn = 214;
    static constexpr int32_t ChooseItemReduceTimesAction = 215;
    static constexpr int32_t ChooseItemReduceTimesSpawn = 216;
    static constexpr int32_t AdInterstitialNoActionSpawn = 217;
    static constexpr int32_t SaveFile = 218;
    static constexpr int32_t CaskDiamondInEnvironmentSpawn = 219;
    static constexpr int32_t AdInterstitialLoopSpawn = 220;
    static constexpr int32_t RemoveAllAdsForDaysAction = 221;
    static constexpr int32_t StoreProfitBoostAction = 222;
    static constexpr int32_t DailyZeroReset = 223;
    static constexpr int32_t AdInterstitialLoopSpeedUp = 224;
    static constexpr int32_t DoubleIncomeReappear = 225;
    static constexpr int32_t TransportSpeedUpReappear = 226;
    static constexpr int32_t WorldHideRevenue = 227;
    static constexpr int32_t BattleStageIdle = 228;
    static constexpr int32_t StorePropBoxCD = 229;
    static constexpr int32_t ESGridProgressAdd = 230;
    static constexpr int32_t AdBannerCalling = 231;
    static constexpr int32_t UIADRemoveShowCooldown = 232;
    static constexpr int32_t DailyLoginAction = 233;
    static constexpr int32_t UIDailyForgeBpProgress = 234;
    // The highest value in use. A further kind needs an unused number up to Max, an entry in All
    // and a larger array size; a constant left out of All compiles without being checked.
    static constexpr int32_t DailyForgeAutoForge = 235;

    static constexpr int32_t Min = 100;
    static constexpr int32_t Max = 10000;
    // The size must match the entries. With 40 here and 39 initializers, the last element would be
    // zero-initialized, and 0 is below Min, so the assertion would fail; with 38, the surplus
    // initializer would not compile.
    static constexpr std::array<int32_t, 39> All = {WaitTimer,
                                                    SessionIdleChecker,
                                                    ActorLocationSenderChecker,
                                                    ActorMessageSenderChecker,
                                                    MoveTimer,
                                                    AITimer,
                                                    SessionAcceptTimeout,
                                                    ForgingHammerOnceTimer,
                                                    ForgingTableRareItemCoolDown,
                                                    ProductionLineUnlockCostTime,
                                                    DoubleIncomeCountDown,
                                                    TransportSpeedUpCountDown,
                                                    CaskMoneyInEnvironmentSpawn,
                                                    ClockInEnvironmentSpawn,
                                                    ClockInEnvironmentCountDown,
                                                    InterstitialUICountDown,
                                                    ChooseItemDoubleIncomeAction,
                                                    ChooseItemDoubleIncomeSpawn,
                                                    ChooseItemReduceTimesAction,
                                                    ChooseItemReduceTimesSpawn,
                                                    AdInterstitialNoActionSpawn,
                                                    SaveFile,
                                                    CaskDiamondInEnvironmentSpawn,
                                                    AdInterstitialLoopSpawn,
                                                    RemoveAllAdsForDaysAction,
                                                    StoreProfitBoostAction,
                                                    DailyZeroReset,
                                                    AdInterstitialLoopSpeedUp,
                                                    DoubleIncomeReappear,
                                                    TransportSpeedUpReappear,
                                                    WorldHideRevenue,
                                                    BattleStageIdle,
                                                    StorePropBoxCD,
                                                    ESGridProgressAdd,
                                                    AdBannerCalling,
                                                    UIADRemoveShowCooldown,
                                                    DailyLoginAction,
                                                    UIDailyForgeBpProgress,
                                                    DailyForgeAutoForge};
};

namespace detail {

// True when every kind lies in [min, max] and no two are equal.
template <size_t N>
constexpr bool UniqueKindsWithin(const std::array<int32_t, N>& kinds, int32_t min, int32_t max) {
    // Runs in the compiler when used in a static_assert, so comparing each pair costs nothing at
    // run time. For the 39 game kinds that is at most 39 * 38 / 2 = 741 comparisons.
    for (size_t i = 0; i < N; ++i) {
        // Both ends are allowed: with bounds 100 and 10000, the values 100 and 10000 pass, while
        // 99 and 10001 fail.
        if (kinds[i] < min || kinds[i] > max) return false;
        // Starting after i compares each pair once and keeps an element from being compared with
        // itself. With a single kind this loop has no steps.
        for (size_t j = i + 1; j < N; ++j) {
            if (kinds[i] == kinds[j]) return false;
        }
    }
    return true;
}

}  // namespace detail

// Placed after the class because its static members must be complete before they can be used in a
// constant expression.
static_assert(detail::UniqueKindsWithin(TimerCoreInvokeType::All, TimerCoreInvokeType::Min,
                                        TimerCoreInvokeType::Max));
static_assert(detail::UniqueKindsWithin(TimerInvokeType::All, TimerInvokeType::Min, TimerInvokeType::Max));

}  // namespace forge
