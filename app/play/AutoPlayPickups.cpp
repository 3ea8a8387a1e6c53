// The scripted player's turns with the casks and clocks floating in the world: it taps the first one it sees
// on the screen, as a player who spots a pickup does (with none in sight, the main screen's shortcut to one),
// and then takes what the pickup's window offers: the
// free claim, else the bigger reward of an ad (or the ad-free claim), declining once the ad brought nothing.
// A cask counts as claimed when its window closed after a claim or a decline (both pay); a clock when its
// window closed after a claim (a declined clock gives the boost up).

#include <string>
#include <utility>

#include "app/play/AutoPlayer.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/PointerDispatcher.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::app {
namespace {

constexpr const char* kPickupCaskTag = "桶钱";
constexpr const char* kPickupClockTag = "场景内时钟";
constexpr const char* kPickupCaskWindow = "UI_CaskMoney";
constexpr const char* kPickupClockWindow = "UI_ClockInEnvironment";
// How long the player waits for an ad it asked for before it declines.
constexpr int64_t kPickupAdPatienceFrames = 300;

// The first pickup below `node` that `onScreen` takes, in tree order.
template <class OnScreen>
eng::Node* FindShownPickup(eng::Node* node, const OnScreen& onScreen) {
    // Branches without an active tagged node (racks of items, belts of carts) are passed over.
    if (!node || !node->ActiveInHierarchy() || node->CountedBelow(eng::Node::Counted::ActiveTagged) == 0)
        return nullptr;
    if (node->Tag() == kPickupCaskTag || node->Tag() == kPickupClockTag)
        return onScreen(*node) ? node : nullptr;
    for (eng::Node* child : node->Children())
        if (eng::Node* found = FindShownPickup(child, onScreen)) return found;
    return nullptr;
}

// The cask's window or the clock's, by its path (written out once, not on every look).
bool PickupWindowShows(bool cask) {
    static const std::string kCaskPath = std::string("Global/UIRoot/NormalRoot/") + kPickupCaskWindow;
    static const std::string kClockPath = std::string("Global/UIRoot/NormalRoot/") + kPickupClockWindow;
    eng::Node* root = eng::World::Current().Find(cask ? kCaskPath : kClockPath);
    return root && root->ActiveInHierarchy();
}

}  // namespace

bool AutoPlayer::PickupWindowTurn() {
    const int64_t now = driver_.FramesRun();
    // The window dealt with last has closed: what the player tapped there decides what it got.
    if (pickupWindow_ != PickupTap::None &&
        !PickupWindowShows(pickupWindow_ == PickupTap::Cask)) {
        if (pickupClaimTapped_) ++(pickupWindow_ == PickupTap::Cask ? casksClaimed_ : clocksClaimed_);
        pickupWindow_ = PickupTap::None;
        pickupClaimTapped_ = false;
        pickupAdTried_ = false;
    }
    for (const PickupTap kind : {PickupTap::Cask, PickupTap::Clock}) {
        const char* window = kind == PickupTap::Cask ? kPickupCaskWindow : kPickupClockWindow;
        if (!PickupWindowShows(kind == PickupTap::Cask)) continue;
        pickupTapped_ = PickupTap::None;  // the tap in the world opened this window
        pickupWindow_ = kind;
        if (TapBoostButton({"E_FirstTime", window, ""}) || TapBoostButton({"E_RemoveAd", window, ""})) {
            pickupClaimTapped_ = true;
            return true;
        }
        if (!pickupAdTried_ && TapBoostButton({"E_Ad", window, ""})) {
            ++adsAsked_;
            pickupAdTried_ = true;
            pickupClaimTapped_ = true;
            pickupAdTriedUntil_ = now + kPickupAdPatienceFrames;
            return true;
        }
        if (now < pickupAdTriedUntil_) return true;  // the ad is on its way
        if (TapBoostButton({"E_NoThanks", window, ""})) pickupClaimTapped_ = kind == PickupTap::Cask;
        return true;  // the decline shows after a moment
    }
    return false;
}

bool AutoPlayer::PickupTurn() {
    // The last tap in the world opened no window: the pickups are left alone for a while.
    if (pickupTapped_ != PickupTap::None) pickupRestUntil_ = driver_.FramesRun() + kPickupRestFrames;
    pickupTapped_ = PickupTap::None;
    if (driver_.FramesRun() < pickupRestUntil_) return false;
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) return false;
    // Only what shows on the screen can be tapped, and not where the interface lies over it (a table's
    // upgrade panel, the main screen's buttons): a player does not see it there, and the tap would press
    // what lies over it where that is a button. A pickup out of sight or covered hides none after it.
    const eng::PointerDispatcher* pointer = eng::PointerDispatcher::Current();
    eng::Vec3 at;
    const auto onScreen = [&](const eng::Node& pickup) {
        at = camera->WorldToScreenPoint(pickup.Position());
        return at.z >= 0 && at.x >= 0 && at.y >= 0 && at.x < static_cast<float>(camera->PixelWidth()) &&
               at.y < static_cast<float>(camera->PixelHeight()) &&
               !(pointer && pointer->Raycast({at.x, at.y}));
    };
    for (eng::Node* root : driver_.GetWorld().Roots()) {
        eng::Node* pickup = FindShownPickup(root, onScreen);
        if (!pickup) continue;
        // Read before the tap: the pickup may be gone after the two frames it takes.
        const PickupTap kind = pickup->Tag() == kPickupClockTag ? PickupTap::Clock : PickupTap::Cask;
        driver_.Tap({at.x, at.y});
        ++taps_;
        pickupTapped_ = kind;
        return true;
    }
    // None in sight: the main screen's shortcut of a kind that floats somewhere opens its window all the
    // same.
    for (const auto& [shortcut, kind] :
         {std::pair{"E_CaskMoneyButton", PickupTap::Cask}, std::pair{"E_CaskDiamondButton", PickupTap::Cask},
          std::pair{"E_ClockButton", PickupTap::Clock}}) {
        eng::Node* button = FindShownButton({shortcut, "UI_Main", ""});
        if (!button || !driver_.TryClick(*button)) continue;  // hidden, or covered by a window
        ++taps_;
        ++pickupShortcutTaps_;
        pickupTapped_ = kind;
        return true;
    }
    return false;
}

}  // namespace forge::app
