#pragma once
// What the interface pointer dispatcher hands to behaviours. A behaviour that wants pointer events derives
// from PointerHandler as well as Behaviour, says which events it takes, and overrides the matching Behaviour
// hooks (OnPointerDown, OnPointerClick, OnDrag, ...). Each event goes to the nearest node, from the node hit
// upwards, that has an enabled behaviour taking it, and to every such behaviour there; so a drag that starts
// on a button inside a scroll view reaches the scroll view, while the click stays with the button.

#include <cstdint>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"

namespace forge::eng {

class Camera;
class Canvas;

namespace pointer_event {
inline constexpr uint32_t kDown = 1u << 0;
inline constexpr uint32_t kUp = 1u << 1;
inline constexpr uint32_t kClick = 1u << 2;
inline constexpr uint32_t kEnter = 1u << 3;
inline constexpr uint32_t kExit = 1u << 4;
// Sent at pointer down to the node that would receive the drag (a scroll view stops its inertia).
inline constexpr uint32_t kInitializePotentialDrag = 1u << 5;
inline constexpr uint32_t kBeginDrag = 1u << 6;
inline constexpr uint32_t kDrag = 1u << 7;
inline constexpr uint32_t kEndDrag = 1u << 8;
}  // namespace pointer_event

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // The pointer_event bits this behaviour takes.
    virtual uint32_t PointerEvents() const = 0;
    // Called with kInitializePotentialDrag; the other events use the Behaviour hooks.
    virtual void OnInitializePotentialDrag(PointerEventData& /*event*/) {}
};

// One graphic under a screen point.
struct RaycastResult {
    Ref<Node> node;        // the graphic's node
    Ref<Canvas> canvas;    // the canvas that sorts it
    Ref<Camera> camera;    // the camera that sees it; empty for screen-overlay canvases
    Vec3 worldPosition;    // the point on the graphic's plane
    bool operator==(const RaycastResult&) const = default;
};

struct PointerEventData {
    int pointerId = 0;       // the finger
    Vec2 position;           // screen pixels, origin bottom-left, y up
    Vec2 delta;              // movement since the previous event of this press
    Vec2 pressPosition;      // where the press started
    bool dragging = false;
    bool eligibleForClick = false;
    RaycastResult currentRaycast;  // what is under the pointer now
    RaycastResult pressRaycast;    // what was under it at the press
    Ref<Node> pointerEnter;     // the graphic under the pointer
    Ref<Node> pointerPress;     // the node that took the press (its down handler, else its click handler)
    Ref<Node> pointerClick;     // the node that will take the click
    Ref<Node> pointerDrag;      // the node that takes the drag

    // The camera to read the press through (ScreenPointToLocalPointInRectangle); null for overlays.
    Camera* PressEventCamera() const;
    Camera* EnterEventCamera() const;
};

}  // namespace forge::eng
