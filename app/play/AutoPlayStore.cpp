// The scripted player's look into the store.

#include "app/play/AutoPlayer.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::app {

bool AutoPlayer::StoreTap(eng::Node* button) {
    if (!button) return false;
    try {
        driver_.Click(*button);
    } catch (const eng::DriverError&) {
        return false;  // covered by a window
    }
    ++taps_;
    ++storeTaps_;
    return true;
}

bool AutoPlayer::StoreTurn() {
    // What a purchase leaves on screen: the wait window until the store answers, the ad, then the reward
    // window. Each is dealt with before the store closes; the look gives up after a while (no reward comes
    // for a purchase the store refused).
    if (storeBusy_) {
        if (StoreTap(FindShownButton({"E_YesButton", "UI_Reward", ""}))) {
            storeBusy_ = false;
            return true;
        }
        if (StoreTap(FindShownButton({"E_CloseButton", "UI_IAPWait", ""}))) return true;
        if (++storeBusyLooks_ < kStoreBusyLooks) return true;
        storeBusy_ = false;
    }
    if (FindShownButton({"E_CloseButton", "UI_InGameStore", ""})) {
        if (!storeBought_) {
            // The free diamonds while any are left today, then the first diamond pack, which ends the visit.
            eng::Node* buy = FindShownButton({"E_AdButton", "ES_DiamonTradeAdItem", "T_按钮_绿2"});
            const bool free = buy != nullptr;
            if (!buy) buy = FindShownButton({"E_PurchaseItemButton", "ES_DiamonTradePurchaseItem", ""});
            if (StoreTap(buy)) {
                storeBought_ = !free;
                storeBusy_ = true;
                storeBusyLooks_ = 0;
                return true;
            }
        }
        storeBought_ = false;
        return StoreTap(FindShownButton({"E_CloseButton", "UI_InGameStore", ""}));
    }
    if (driver_.FramesRun() < nextStoreFrame_) return false;
    if (!StoreTap(FindShownButton({"E_StoreButton", "UI_Main", ""}))) return false;
    storeBought_ = false;
    nextStoreFrame_ = driver_.FramesRun() + kStoreEveryFrames;
    return true;
}

}  // namespace forge::app
