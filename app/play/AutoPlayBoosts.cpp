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

void AutoPlayer::CountClosedBoostWindow() {
    if (boostWindow_.empty()) return;
    const char* button = boostWindow_ == "UI_OfflineIncome" ? "E_CloseButton" : "E_Ad";
    // Still open (any of its buttons shows): nothing to count yet.
    if (FindShownButton({button, boostWindow_, ""}) || FindShownButton({"E_GemButton", boostWindow_, ""}) ||
        FindShownButton({"E_NoThanks", boostWindow_, ""}) || FindShownButton({"E_RemoveAd", boostWindow_, ""}))
        return;
    if (boostWindow_ == "UI_OfflineIncome") {
        if (boostLastTap_ == BoostTap::Ad) ++offlineAdClaims_;
        if (boostLastTap_ == BoostTap::Plain) ++offlineCollects_;
    } else {
        if (boostLastTap_ == BoostTap::Ad || boostLastTap_ == BoostTap::Plain) ++boostOffersTaken_;
        if (boostLastTap_ == BoostTap::Decline) ++boostOffersDeclined_;
    }
    boostWindow_.clear();
    boostLastTap_ = BoostTap::None;
}

bool AutoPlayer::BoostTurn() {
    const int64_t now = driver_.FramesRun();
    CountClosedBoostWindow();
    // A main-screen claim counts once its boost's countdown shows.
    if (!boostCountDownAwaited_.empty()) {
        const eng::Node* countDown = nullptr;
        for (eng::Button* b : eng::Button::Awoken()) {
            if (b->IsAlive() && b->GetNode().Name() == "E_DoubleIncomeButton" && b->GetNode().Parent()) {
                countDown = b->GetNode().Parent()->Find(boostCountDownAwaited_);
                break;
            }
        }
        if (countDown && countDown->ActiveInHierarchy()) {
            ++boostClaims_;
            boostCountDownAwaited_.clear();
        } else if (now >= boostAdTriedUntil_) {
            boostCountDownAwaited_.clear();
        }
    }
    // The offline earnings, first of all: the window covers the game.
    if (FindShownButton({"E_CloseButton", "UI_OfflineIncome", ""})) {
        boostWindow_ = "UI_OfflineIncome";
        if (now >= boostAdTriedUntil_ && (TapBoostButton({"E_Ad", "UI_OfflineIncome", ""}) ||
                                          TapBoostButton({"E_RemoveAd", "UI_OfflineIncome", ""}))) {
            ++adsAsked_;
            boostLastTap_ = BoostTap::Ad;
            boostAdTriedUntil_ = now + kBoostAdPatienceFrames;
            return true;
        }
        if (now < boostAdTriedUntil_) return true;  // the ad is on its way
        if (TapBoostButton({"E_CloseButton", "UI_OfflineIncome", ""})) boostLastTap_ = BoostTap::Plain;
        return true;
    }
    // An offer window of the pacing.
    for (const char* window : {"UI_DoubleIncome", "UI_TransportSpeedUp"}) {
        if (!FindShownButton({"E_Ad", window, ""}) && !FindShownButton({"E_GemButton", window, ""}) &&
            !FindShownButton({"E_NoThanks", window, ""}))
            continue;
        boostWindow_ = window;
        if (now >= boostAdTriedUntil_) {
            if (TapBoostButton({"E_Ad", window, ""})) {
                ++adsAsked_;
                boostLastTap_ = BoostTap::Ad;
                boostAdTriedUntil_ = now + kBoostAdPatienceFrames;
                return true;
            }
            if (TapBoostButton({"E_GemButton", window, ""})) {
                boostLastTap_ = BoostTap::Plain;
                return true;
            }
        }
        if (now < boostAdTriedUntil_) return true;
        if (TapBoostButton({"E_NoThanks", window, ""})) boostLastTap_ = BoostTap::Decline;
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
        boostCountDownAwaited_ = boost.countDown;
        boostAdTriedUntil_ = now + kBoostAdPatienceFrames;
        return true;
    }
    return false;
}

}  // namespace forge::app
