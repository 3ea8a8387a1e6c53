// The scripted player's tutorial and quest turn: it reads the tutorial's panel for a moment and taps its
// next-step arrow, as a new player does; the other steps end by what it does anyway (buying the second line,
// collecting the sales, opening a table's upgrades, buying a level). A finished quest it claims at once from
// the main screen's quest panel.

#include "app/play/AutoPlayer.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::app {

bool AutoPlayer::TutorialTurn() {
    eng::Node* arrow = FindShownButton({"E_Button", "ES_GuideInfo", ""});
    if (!arrow) {
        tutorialReadLooks_ = 0;
        return false;
    }
    // The panel's text is read before the arrow is tapped.
    if (++tutorialReadLooks_ < kTutorialReadLooks) return false;
    if (!driver_.TryClick(*arrow)) return false;  // Covered by another window: that comes first.
    tutorialReadLooks_ = 0;
    ++taps_;
    ++tutorialTaps_;
    return true;
}

bool AutoPlayer::QuestTurn() {
    eng::Node* claim = FindShownButton({"E_TaskComplete", "ES_Task", ""});
    if (!claim) return false;
    if (!driver_.TryClick(*claim)) return false;
    ++taps_;
    ++questClaims_;
    return true;
}

}  // namespace forge::app
