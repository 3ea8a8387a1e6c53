#pragma once
// The rate-this-app prompt. The dialog itself belongs to the platform (the ad service's rating call): the
// kit asks for it and relies only on the call returning; a platform that fails to show it changes nothing.

namespace forge::kit {

class QZRateMgr {
public:
    static void ShowRate();
    // Leads the player to the store page instead; the game does not use it.
    static void ShowJumpRate();
};

}  // namespace forge::kit
