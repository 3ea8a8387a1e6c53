// The scripted player's turn with the boosts and the offline earnings: it takes every offer as a player
// who likes a bonus does. The offline window it collects by its ad button (or, when that brought nothing,
// by its close button); an offer window it takes by its ad or diamond button and, when that brought nothing,
// declines once the decline can be tapped; the main screen's two boost buttons it taps whenever they show
// and their boost does not run.

#include "app/play/AutoPlayer.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::app {
namespace {

// How long the player waits for an ad it asked for before trying the window's other button.
constexpr int64_t kBoostAdPatienceFrames = 300;

}  // namespace

bool AutoPlayer::TapBoostButton(const Move& move) {
    eng::Node* button = FindShownButton(move);
    if (!button) return false;
    try {
        driver_.Click(*button);
    } catch (const eng::DriverError&) {
        return false;  // covered or off the screen
    }
    ++taps_;
    return true;
}

bool AutoPlayer::BoostTurn() {
    const int64_t now = driver_.FramesRun();
    // The offline earnings, first of all: the window covers the game.
    if (FindShownButton({"E_CloseButton", "UI_OfflineIncome", ""})) {
        if (now >= boostAdTriedUntil_ && (TapBoostButton({"E_Ad", "UI_OfflineIncome", ""}) ||
                                          TapBoostButton({"E_RemoveAd", "UI_OfflineIncome", ""}))) {
            ++adsAsked_;
            ++offlineAdTaps_;
            boostAdTriedUntil_ = now + kBoostAdPatienceFrames;
            return true;
        }
        if (now < boostAdTriedUntil_) return true;  // the ad is on its way
        if (TapBoostButton({"E_CloseButton", "UI_OfflineIncome", ""})) ++offlineCollects_;
        return true;
    }
    // An offer window of the pacing.
    for (const char* window : {"UI_DoubleIncome", "UI_TransportSpeedUp"}) {
        if (!FindShownButton({"E_Ad", window, ""}) && !FindShownButton({"E_GemButton", window, ""}) &&
            !FindShownButton({"E_NoThanks", window, ""}))
            continue;
        if (now >= boostAdTriedUntil_) {
            if (TapBoostButton({"E_Ad", window, ""})) {
                ++adsAsked_;
                ++boostOffersTaken_;
                boostAdTriedUntil_ = now + kBoostAdPatienceFrames;
                return true;
            }
            if (TapBoostButton({"E_GemButton", window, ""})) {
                ++boostOffersTaken_;
                return true;
            }
        }
        if (now < boostAdTriedUntil_) return true;
        if (TapBoostButton({"E_NoThanks", window, ""})) ++boostOffersDeclined_;
        return true;
    }
    // The main screen's boost buttons, while their boost does not run (its countdown is hidden).
    if (now < boostAdTriedUntil_) return false;
    struct MainBoost {
        const char* button;
        const char* countDown;
    };
    for (const MainBoost& boost : {MainBoost{"E_DoubleIncomeButton", "E_DoubleIncomeCountDown"},
                                   MainBoost{"E_TransportSpeedUpButton", "E_TransportSpeedUpCountDown"}}) {
        eng::Node* button = FindShownButton({boost.button, "UI_Main", ""});
        if (!button) continue;
        const eng::Node* group = button->Parent();
        const eng::Node* countDown = group ? group->Find(boost.countDown) : nullptr;
        if (countDown && countDown->ActiveInHierarchy()) continue;
        if (!TapBoostButton({boost.button, "UI_Main", ""})) continue;
        ++adsAsked_;
        ++boostClaims_;
        boostAdTriedUntil_ = now + kBoostAdPatienceFrames;
        return true;
    }
    return false;
}

}  // namespace forge::app
