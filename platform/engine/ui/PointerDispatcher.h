#pragma once
// The interface pointer: turns finger 0 into pointer events for the graphics under it. The topmost raycast
// target under the finger (see Canvas.h for the order; graphics below a canvas group that does not block
// raycasts, outside a mask, inactive or disabled are passed over) is what the pointer is over. From there:
//   down   -> pointer down to the nearest down handler; the nearest drag handler is told a drag may start;
//             the nearest selectable (a button, a toggle) becomes the selected object, none when there is
//             none or it is not interactable;
//   move   -> enter and exit as the node under the pointer changes (to every node left or entered, up to the
//             common ancestor); once the finger has moved dragThreshold pixels from the press, begin drag and
//             then a drag per move to the drag handler. A drag taken by another node than the press ends the
//             press at once (pointer up, no click): dragging a list from one of its buttons clicks nothing;
//             so does a drag that the world takes (WorldTookDrag: the camera pans from a button of a
//             world-space canvas, which moves along under the finger);
//   up     -> pointer up to the press node; a click to the node that the press would click when the finger
//             is still over it; end drag; exit for everything the pointer was over.
// The selected object stays selected until the next press.
//
// A scroll (the mouse wheel) over a list drags the list as a finger would: the first scroll begins a drag of
// the nearest drag handler under the pointer (from where the pointer is), each scroll moves it by the
// scroll's delta, and the drag ends once no scroll has come for kScrollHoldSeconds, a finger touches down or
// a scroll comes over another list. So a run of wheel steps is one drag, and a list that springs back at its
// ends when released does so once the wheel rests. A scroll over any other graphic of a screen canvas (a
// window, the interface over the world) moves nothing; one over no graphic, or over a world-space canvas,
// is left to the world. A finger's drag is kept from the world by the same rule (TakesDragAt), decided
// where it touches down.
//
// The dispatcher is a behaviour (the scene's "Global/EventSystem" carries one); the last one enabled gets
// the pointer.

#include <optional>
#include <vector>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/input/Fingers.h"
#include "platform/engine/ui/PointerEvents.h"

namespace forge::eng {

class PointerDispatcher : public Behaviour {
public:
    float dragThreshold = 10.0f;  // screen pixels

    // The dispatcher that gets the pointer: the last enabled one; null when none.
    static PointerDispatcher* Current();

    // Every raycast target under the screen point, topmost first; and the topmost.
    std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
    std::optional<RaycastResult> Raycast(Vec2 screen) const;
    // The node, from `hit` upwards, that takes the pointer_event `kind`; null when none does.
    static Node* HandlerFor(Node* hit, uint32_t kind);

    // One event of finger 0 (the frame loop's input step calls it).
    void Process(const FingerEvent& event);
    // Whether the interface keeps a drag or a scroll that starts at the screen point from the world: a list
    // is under it, or any graphic of a screen canvas.
    bool TakesDragAt(Vec2 screen) const;
    // The world pans with finger 0's drag: the press ends at once without a click (see above).
    void WorldTookDrag();
    // One scroll; whether the interface took it (see above).
    bool Scroll(const ScrollEvent& event);
    // Ends a scroll's drag that no scroll has moved for kScrollHoldSeconds (the input step calls it).
    void EndRestingScroll();
    static constexpr double kScrollHoldSeconds = 0.3;

    Node* SelectedObject() const { return selected_.Get(); }
    void SetSelectedObject(Node* node) { selected_ = node; }
    // What the pointer was over at its last event (null: no interface object), kept after release.
    Node* PointerOverObject() const { return over_.Get(); }
    bool IsPointerOverInterface() const { return over_.Get() != nullptr; }
    bool IsPressed() const { return pressed_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Down(Vec2 position);
    void Move(Vec2 position);
    void Up(Vec2 position);
    void EndPressWithoutClick();
    void UpdateHover(Node* target);
    void Aim(Vec2 position);
    void EndScroll();

    PointerEventData data_;
    PointerEventData scroll_;  // the drag of the scrolls, while scrolling_
    bool scrolling_ = false;
    double lastScroll_ = 0.0;  // unscaled time
    Ref<Node> selected_;
    Ref<Node> over_;
    std::vector<Ref<Node>> hovered_;  // the hovered node and its ancestors that were told it entered
    std::vector<Node*> hoverPath_;    // the nodes under the pointer now, while the hover is updated
    bool pressed_ = false;
};

// Sends one pointer event to the behaviours of `node` that take it (kEnter..kEndDrag bits, one at a time).
void SendPointerEvent(Node& node, uint32_t kind, PointerEventData& data);

}  // namespace forge::eng
