// The scripted player's daily login and wheels: it claims the day's login reward when the seven-day window
// shows (or opens it by the main screen's button while its red dot shows), closes the reward pop-up, and
// spins the lucky wheel as long as the wheel's counter shows spins left, watching an ad when the spin asks
// for one; the redouble wheel it spins once whenever it is offered. It waits while a disc turns, and counts
// a spin when it sees the disc turn after its tap.

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/play/AutoPlayer.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::app {

namespace {

float DiscAngle(eng::Node* disc) { return disc ? disc->LocalEulerAngles().z : 0.0f; }

// A wheel's spin button that an ad pays for shows the ad mark before its label.
bool AsksForAnAd(eng::Node* button) {
    if (!button) return false;
    for (const eng::Text* label : button->GetAllInChildren<eng::Text>(false))
        if (label->text.starts_with("<sprite=0>")) return true;
    return false;
}

}  // namespace

eng::Node* AutoPlayer::ShownWindowRoot(const char* window) const {
    // A shown window is found by its close button (a walk of the live buttons, not of the whole scene).
    eng::Node* up = FindShownButton({"E_CloseButton", window, ""});
    while (up && up->Name() != window) up = up->Parent();
    return up;
}

bool AutoPlayer::TapWheelOrLogin(const Sought& move) {
    eng::Node* button = FindShownButton(move);
    if (!button) return false;
    if (!driver_.TryClick(*button)) return false;
    ++taps_;
    return true;
}

bool AutoPlayer::WorldTurnDueWithin(int64_t frames) {
    const int64_t stayed = driver_.FramesRun() - lastWorldTurn_ + frames;
    if (lastWorldTurn_ > 0 && stayed < kStayInWorldFrames) return false;
    if (WorldButton(nextWorldButton_, "E_NextWorldButton")) return true;
    return stayed >= kLookBackFrames && WorldButton(preWorldButton_, "E_PreWorldButton");
}

bool AutoPlayer::WheelSpinTurn(const char* window, const char* discName, bool lucky) {
    eng::Node* root = ShownWindowRoot(window);
    if (!root) return false;
    if (wheelWindow_ != window) {
        // Another window came up (the redouble over the lucky wheel, or the wheel opened again).
        wheelWindow_ = window;
        wheelDiscAngle_ = DiscAngle(root->Find(std::string("EG_TurntableWindow/EG_Turntable/") + discName));
        wheelSpinAsked_ = false;
        wheelSpun_ = false;
        wheelWaits_ = -kWheelOpenLooks;
        wheelTapsInShowing_ = 0;
        return true;
    }
    if (wheelWaits_ < 0) {
        ++wheelWaits_;  // the window scales open
        return true;
    }
    const float angle = DiscAngle(root->Find(std::string("EG_TurntableWindow/EG_Turntable/") + discName));
    const bool turning = std::abs(angle - wheelDiscAngle_) > 0.01f;
    wheelDiscAngle_ = angle;
    if (turning) {
        if (wheelSpinAsked_) {
            wheelSpinAsked_ = false;
            wheelSpun_ = true;
            ++(lucky ? luckySpins_ : redoubleSpins_);
        }
        wheelWaits_ = 0;
        return true;
    }
    // After a spin the highlight blinks and the prize is paid: a while before the next tap. The redouble
    // wheel takes one spin and then closes by itself.
    if (wheelSpun_ && ++wheelWaits_ < (lucky ? kWheelSettleLooks : 4 * kWheelSettleLooks)) return true;
    if (wheelSpun_ && lucky) {
        wheelSpun_ = false;
        wheelWaits_ = 0;
    }
    if (wheelSpinAsked_ && ++wheelWaits_ < kWheelPatience) return true;
    bool spinsLeft = !wheelSpun_;
    if (lucky) {
        eng::Node* counter = root->Find("EG_TurntableWindow/ES_AdButton/E_Btn/E_ResidualDegree");
        const auto* text = counter ? counter->Get<eng::Text>() : nullptr;
        spinsLeft = text && std::atoi(text->text.c_str()) > 0;
    }
    // A spin that did not start (no ad ready), nothing left to spin, or a window that stays: it is closed.
    if (!spinsLeft || wheelSpinAsked_ || wheelTapsInShowing_ >= kWheelTapsPerShowing) {
        wheelSpinAsked_ = false;
        wheelWaits_ = 0;
        wheelTapsInShowing_ = 0;
        wheelRestUntil_ = driver_.FramesRun() + kWheelRestFrames;
        TapWheelOrLogin({"E_CloseButton", window, ""});
        return true;
    }
    const bool ad = AsksForAnAd(FindShownButton({"E_Btn", window, ""}));
    if (TapWheelOrLogin({"E_Btn", window, ""})) {
        if (ad) ++adsAsked_;
        wheelSpinAsked_ = true;
        wheelWaits_ = 0;
        ++wheelTapsInShowing_;
    }
    return true;
}

bool AutoPlayer::LoginWheelTurn() {
    // The pop-up of a claimed day, then the seven-day window.
    if (TapWheelOrLogin({"E_Btn", "UI_loginSecond", ""})) return true;
    if (ShownWindowRoot("UI_Login7Day")) {
        if (TapWheelOrLogin({"E_Btn", "ES_GetButton", ""})) {
            ++loginClaims_;
            return true;
        }
        return TapWheelOrLogin({"E_CloseButton", "UI_Login7Day", ""});
    }
    // The redouble wheel shows over the lucky wheel.
    if (WheelSpinTurn("UI_RedoubleTurntable", "EG_ChooseItemList", false)) return true;
    if (WheelSpinTurn("UI_LuckyTurntable", "EG_TurntableItemList", true)) return true;
    wheelWindow_.clear();
    // What calls for a visit: the login's red dot (a new day: the wheel may be tried again too), or the
    // wheel's button once its rest is over.
    eng::Node* login = FindShownButton({"E_Login7DayButton", "UI_Main", ""});
    eng::Node* dot = login && login->Parent() ? login->Parent()->Find("E_RedDot") : nullptr;
    const bool loginCalls = dot && dot->ActiveInHierarchy();
    if (loginCalls) wheelRestUntil_ = 0;
    eng::Node* wheel = driver_.FramesRun() >= wheelRestUntil_ ? FindShownButton({"E_LuckyTurntableButton", "UI_Main", ""}) : nullptr;
    if (!loginCalls && !wheel) {
        wheelWantedSince_ = 0;
        return false;
    }
    // A visit is made on coming into a world, or when no world turn comes soon; put off for long, it is made
    // all the same.
    if (wheelWantedSince_ == 0) wheelWantedSince_ = driver_.FramesRun();
    const bool justArrived = lastWorldTurn_ > 0 && driver_.FramesRun() - lastWorldTurn_ < kJustArrivedFrames;
    const bool putOffLong = driver_.FramesRun() - wheelWantedSince_ >= kWheelPutOffFrames;
    if (!justArrived && !putOffLong && WorldTurnDueWithin(kWheelVisitFrames)) return false;
    wheelWantedSince_ = 0;
    if (loginCalls && TapWheelOrLogin({"E_Login7DayButton", "UI_Main", ""})) return true;
    if (wheel && TapWheelOrLogin({"E_LuckyTurntableButton", "UI_Main", ""})) return true;
    return false;
}

}  // namespace forge::app
