// The scripted player's turn with the chosen-table boosts: it takes their offer windows by the ad (or by the
// diamonds when ads are bought off), declines one when the ad brought nothing, and opens an offer from the
// main screen's button when it shows.

#include "app/play/AutoPlayer.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::app {
namespace {

// How long the player waits for an ad it asked for before declining the offer.
constexpr int64_t kChosenAdPatienceFrames = 300;

}  // namespace

bool AutoPlayer::ChosenBoostWindowShows(std::string_view window) const {
    return FindShownButton({"E_Ad", window, ""}) || FindShownButton({"E_GemButton", window, ""}) ||
           FindShownButton({"E_GemGrayButton", window, ""}) || FindShownButton({"E_NoThanks", window, ""});
}

bool AutoPlayer::ChosenBoostTurn() {
    const int64_t now = driver_.FramesRun();
    // A window tapped in counts once it has closed, by the last tap made in it.
    if (!chosenWindow_.empty() && !ChosenBoostWindowShows(chosenWindow_)) {
        if (chosenLastTap_ == BoostTap::Ad) ++chosenOffersTaken_;
        if (chosenLastTap_ == BoostTap::Decline) ++chosenOffersDeclined_;
        chosenWindow_.clear();
        chosenLastTap_ = BoostTap::None;
    }
    for (const char* window : {"UI_CrazyForging", "UI_ReduceTimes"}) {
        if (!ChosenBoostWindowShows(window)) continue;
        if (chosenWindow_ != window) chosenLastTap_ = BoostTap::None;
        chosenWindow_ = window;
        if (chosenLastTap_ == BoostTap::None) {
            if (TapBoostButton({"E_Ad", window, ""})) {
                ++adsAsked_;
                chosenLastTap_ = BoostTap::Ad;
                chosenAdTriedUntil_ = now + kChosenAdPatienceFrames;
                return true;
            }
            if (TapBoostButton({"E_GemButton", window, ""})) {
                chosenLastTap_ = BoostTap::Ad;
                chosenAdTriedUntil_ = now + kChosenAdPatienceFrames;
                return true;
            }
        }
        if (chosenLastTap_ == BoostTap::Ad && now < chosenAdTriedUntil_) return true;  // the ad is on its way
        // Nothing came of it (or diamonds fall short): the decline, once it takes taps.
        if (TapBoostButton({"E_NoThanks", window, ""})) chosenLastTap_ = BoostTap::Decline;
        return true;
    }
    for (const char* button : {"E_CrazyForgingButton", "E_ReduceCountButton"}) {
        if (!TapBoostButton({button, "UI_Main", ""})) continue;
        ++chosenOffersOpened_;
        return true;
    }
    return false;
}

}  // namespace forge::app
