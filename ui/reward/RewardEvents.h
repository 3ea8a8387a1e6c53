#pragma once
// What the reward windows ask of the subsystems above the interface, as events on the client scene.

#include <cstdint>
#include <string>

namespace forge {

// A custom analytics event with no parameters, sent through the publisher's services.
struct CustomAnalyticsEvent {
    std::string eventName;
};

// The analytics name of taking a reward in the reward window: the ad reward format ("KDV" and
// "_Ad_Reward") and "_107".
inline constexpr const char* kClickGetRewardBtn = "KDV_Ad_Reward_107";

enum class CurrencyFlyKind : int32_t { Money, Diamond, HammerCoin };

// The main screen's currency bar flies `count` icons of a currency to its counter, with its sound; nothing
// when the main screen is not loaded.
struct CurrencyFlyEvent {
    CurrencyFlyKind kind = CurrencyFlyKind::Money;
    int32_t count = 0;
};

}  // namespace forge
