// The scripted player's turn with the boosts and the offline earnings: it takes the offers as a player who
// likes a bonus does. The offline window it collects by its ad button (or, when that brought nothing, by its
// close button); an offer window it takes by its ad or diamond button and, when that brought nothing,
// declines once the decline can be tapped; a rare item's free switch it takes and a paid one it declines.
// It takes a boost only while none runs: an offer window five minutes after its last claim, a main-screen
// button that shows ten minutes after it; an offer it may not take it declines. A rare item's badge on its
// cart it taps to see the offer.

#include "app/play/AutoPlayer.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::app {
namespace {

// How long the player waits for an ad it asked for before trying the window's other button.
constexpr int64_t kBoostAdPatienceFrames = 300;
// A player takes a boost now and then, not again the moment one ends, and none while a boost runs: an
// offer window five minutes after the last claim, the main screen's buttons ten minutes after it.
constexpr int64_t kBoostOfferAfterFrames = 15000;
constexpr int64_t kBoostClaimAfterFrames = 30000;

}  // namespace

bool AutoPlayer::BoostRunsOnScreen(std::string_view countDown) const {
    // The countdowns sit beside the boost buttons, so either button finds them, whichever has shown: the
    // speed-up opens some minutes before double income. The first live one in the order buttons woke, as the
    // lists of names keep them.
    for (const char* name : {"E_DoubleIncomeButton", "E_TransportSpeedUpButton"})
        for (eng::Button* b : ButtonsNamed(name)) {
            const eng::Node& n = b->GetNode();
            if (!b->IsAlive() || n.Name() != name || !n.Parent()) continue;
            const eng::Node* shown = n.Parent()->Find(countDown);
            return shown && shown->ActiveInHierarchy();
        }
    return false;
}

bool AutoPlayer::TapBoostButton(const Sought& move) {
    eng::Node* button = FindShownButton(move);
    if (!button) return false;
    if (!driver_.TryClick(*button)) return false;  // covered or off the screen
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
        if (boostLastTap_ == BoostTap::Ad || boostLastTap_ == BoostTap::Plain) {
            ++boostOffersTaken_;
            lastBoostClaimFrame_ = driver_.FramesRun();
            boostClaimedOnce_ = true;
        }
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
        if (BoostRunsOnScreen(boostCountDownAwaited_)) {
            ++boostClaims_;
            lastBoostClaimFrame_ = now;
            boostClaimedOnce_ = true;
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
    // A rare item's offer (its info button met a tap): the free switch is taken, a paid one declined.
    if (FindShownButton({"E_GetButton", "UI_RareItem", ""}) || FindShownButton({"E_NoThanks", "UI_RareItem", ""}) ||
        FindShownButton({"E_GemGrayButton", "UI_RareItem", ""}) || FindShownButton({"E_GemButton", "UI_RareItem", ""})) {
        if (TapBoostButton({"E_GetButton", "UI_RareItem", ""})) {
            ++rareSwitches_;
        } else if (TapBoostButton({"E_NoThanks", "UI_RareItem", ""})) {
            ++rareDeclines_;
            rareRestUntil_ = now + kRareRestFrames;
        }
        return true;  // the decline shows after a moment
    }
    // An offer window of the pacing: taken when a boost may be taken, else declined.
    for (const char* window : {"UI_DoubleIncome", "UI_TransportSpeedUp"}) {
        if (!FindShownButton({"E_Ad", window, ""}) && !FindShownButton({"E_GemButton", window, ""}) &&
            !FindShownButton({"E_NoThanks", window, ""}))
            continue;
        if (boostWindow_ != window)
            boostWindowTakes_ = (!boostClaimedOnce_ || now >= lastBoostClaimFrame_ + kBoostOfferAfterFrames) &&
                                !BoostRunsOnScreen("E_DoubleIncomeCountDown") &&
                                !BoostRunsOnScreen("E_TransportSpeedUpCountDown");
        boostWindow_ = window;
        if (boostWindowTakes_ && now >= boostAdTriedUntil_) {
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
        if (boostWindowTakes_ && now < boostAdTriedUntil_) return true;
        if (TapBoostButton({"E_NoThanks", window, ""})) boostLastTap_ = BoostTap::Decline;
        return true;
    }
    // The main screen's boost buttons, while their boost does not run (its countdown is hidden).
    if (now < boostAdTriedUntil_ || (boostClaimedOnce_ && now < lastBoostClaimFrame_ + kBoostClaimAfterFrames))
        return false;
    struct MainBoost {
        const char* button;
        const char* countDown;
    };
    if (BoostRunsOnScreen("E_DoubleIncomeCountDown") || BoostRunsOnScreen("E_TransportSpeedUpCountDown")) return false;
    for (const MainBoost& boost : {MainBoost{"E_DoubleIncomeButton", "E_DoubleIncomeCountDown"},
                                   MainBoost{"E_TransportSpeedUpButton", "E_TransportSpeedUpCountDown"}}) {
        if (!TapBoostButton({boost.button, "UI_Main", ""})) continue;
        ++adsAsked_;
        boostCountDownAwaited_ = boost.countDown;
        boostAdTriedUntil_ = now + kBoostAdPatienceFrames;
        return true;
    }
    return false;
}

bool AutoPlayer::RareItemTurn() {
    if (driver_.FramesRun() < rareRestUntil_) return false;
    // The badge rides on the cart's own canvas; one covered or out of sight leaves the next one its turn.
    for (eng::Button* b : ButtonsNamed("RareButton")) {
        eng::Node& n = b->GetNode();
        if (!b->IsAlive() || n.Name() != "RareButton" || n.Get<eng::Button>() != b || !n.ActiveInHierarchy())
            continue;
        if (!driver_.TryClick(n)) continue;
        ++taps_;
        ++rareBadgeTaps_;
        return true;
    }
    return false;
}

}  // namespace forge::app
