// The scripted player's look into the store.

#include "app/play/AutoPlayer.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::app {

bool AutoPlayer::StoreTurn() {
    if (driver_.FramesRun() < nextStoreFrame_) return false;
    static const Move kStoreButton{"E_StoreButton", "UI_Main", ""};
    eng::Node* button = FindShownButton(kStoreButton);
    if (!button) return false;
    try {
        driver_.Click(*button);
    } catch (const eng::DriverError&) {
        return false;  // covered by a window
    }
    ++taps_;
    ++storeTaps_;
    nextStoreFrame_ = driver_.FramesRun() + kStoreEveryFrames;
    return true;
}

}  // namespace forge::app
