// The scripted player's turn with the casks and clocks floating in the world: it taps the first one it sees
// on the screen, as a player who spots a pickup does. A cask counts as claimed when its object is gone after
// the tap; a clock when the main screen then shows the clock boost's countdown.

#include <string>

#include "app/play/AutoPlayer.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/core/World.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::app {
namespace {

constexpr const char* kPickupCaskTag = "桶钱";
constexpr const char* kPickupClockTag = "场景内时钟";

eng::Node* FindShownPickup(eng::Node* node) {
    if (!node || !node->ActiveInHierarchy()) return nullptr;
    if (node->Tag() == kPickupCaskTag || node->Tag() == kPickupClockTag) return node;
    for (eng::Node* child : node->Children())
        if (eng::Node* found = FindShownPickup(child)) return found;
    return nullptr;
}

bool PickupNodeShows(const eng::Node* node, const std::string& name) {
    if (!node || !node->ActiveInHierarchy()) return false;
    if (node->Name() == name) return true;
    for (const eng::Node* child : node->Children())
        if (PickupNodeShows(child, name)) return true;
    return false;
}

bool ClockCountDownShows() {
    for (eng::Node* root : eng::World::Current().Roots())
        if (PickupNodeShows(root, "E_ClockInEnvironmentActionImage")) return true;
    return false;
}

}  // namespace

bool AutoPlayer::PickupTurn() {
    // The last tap's outcome.
    bool claimed = true;
    if (pickupTapped_ == PickupTap::Cask) {
        claimed = !pickupTappedLive_();
        if (claimed) ++casksClaimed_;
    } else if (pickupTapped_ == PickupTap::Clock) {
        claimed = ClockCountDownShows();
        if (claimed) ++clocksClaimed_;
    }
    pickupTapped_ = PickupTap::None;
    if (!claimed) pickupRestUntil_ = driver_.FramesRun() + kPickupRestFrames;
    if (driver_.FramesRun() < pickupRestUntil_) return false;
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) return false;
    for (eng::Node* root : driver_.GetWorld().Roots()) {
        eng::Node* pickup = FindShownPickup(root);
        if (!pickup) continue;
        const eng::Vec3 at = camera->WorldToScreenPoint(pickup->Position());
        // Only what shows on the screen can be tapped.
        if (at.z < 0 || at.x < 0 || at.y < 0 || at.x >= static_cast<float>(camera->PixelWidth()) ||
            at.y >= static_cast<float>(camera->PixelHeight()))
            continue;
        const bool clock = pickup->Tag() == kPickupClockTag;
        eng::Ref<eng::Node> watched(pickup);
        driver_.Tap({at.x, at.y});
        ++taps_;
        pickupTapped_ = clock ? PickupTap::Clock : PickupTap::Cask;
        pickupTappedLive_ = [watched] { return static_cast<bool>(watched) && watched->ActiveInHierarchy(); };
        return true;
    }
    return false;
}

}  // namespace forge::app
