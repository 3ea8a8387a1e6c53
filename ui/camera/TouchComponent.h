#pragma once
// Taps on the world. The client scene's TouchComponent listens to every finger: a finger-down and a move are
// announced to the subsystems that care (the interstitial pacing, the main screen's locate button), and a
// finger-up casts a ray from the main camera into the world's pickups, unless a window that covers the
// world is open or the tap ended on the interface. A hit on a money cask or a clock is announced with the
// entity linked to the hit object; its own subsystem reacts.
//
// The windows that block world taps are every visible window but the main screen and the loading window;
// the list is kept from the window events, and a window already visible when the component is added
// counts from the start.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/input/Fingers.h"
#include "runtime/core/Ref.h"
#include "runtime/entity/Entity.h"

namespace forge {

// Published on the client scene for every finger that touches down.
struct TouchFingerDownEvent {
    int fingerIndex = 0;
};

// Published on the client scene for every finger move.
struct TouchFingerMoveEvent {
    int fingerIndex = 0;
};

// A tap ended with nothing selected on the interface, or with an interface object selected: the current
// world hides its forging-table upgrade panel.
struct HideForgingTableUpgradeInfoEvent {};

// A tap hit a world pickup: the tag of the hit collider ("桶钱" or "场景内时钟") and the live entity its
// object is linked to. The handler checks that the entity is of its kind.
struct RayClickEvent {
    std::string tag;
    Ref<Entity> entity;
};

class TouchComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(TouchComponent, Entity)

    // The InstanceId of every visible window that blocks world taps.
    std::vector<int64_t> openUIList;
    // Class names of the windows that never block.
    std::vector<std::string> excludeUIList;

    int downSubscription = 0;
    int moveSubscription = 0;
    int upSubscription = 0;
};

class TouchComponentSystem {
public:
    static void TouchOnFingerDown(TouchComponent* self, const eng::Finger& finger);
    static void TouchOnFingerMove(TouchComponent* self, const eng::Finger& finger);
    static void TouchOnFingerUp(TouchComponent* self, const eng::Finger& finger);
    // The tap at a screen point: see the file comment.
    static void RayDetect(TouchComponent* self, eng::Vec2 screenPosition);

    // Whether a window (by its class name) blocks world taps while visible.
    static bool Blocks(const TouchComponent* self, const std::string& windowName);
};

// The two tags of world pickups, and the layer their colliders are on.
inline constexpr const char* kCaskTag = "桶钱";
inline constexpr const char* kClockTag = "场景内时钟";
inline constexpr const char* kRayLayer = "射线交互";
// The layer of interface objects.
inline constexpr const char* kUILayer = "UI";
// How far the tap ray reaches into the world.
inline constexpr float kRayDistance = 200.0f;

}  // namespace forge
