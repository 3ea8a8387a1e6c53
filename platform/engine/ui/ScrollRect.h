#pragma once
// A scrolling view: dragging moves the content node inside the viewport. Released, the content keeps its
// velocity and slows by decelerationRate per second (inertia); past an edge it springs back (Elastic, in
// about `elasticity` seconds), stops at the edge (Clamped) or goes on (Unrestricted). A content smaller
// than the viewport rests at its top and left. onValueChanged tells the normalised position whenever the
// content, its size or the viewport changed since the last frame.
//
// Normalised positions run from 0 to 1: horizontally 0 shows the content's left edge, vertically 0 shows
// its bottom edge.

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/UiEvent.h"

namespace forge::eng {

class ScrollRect : public Behaviour, public PointerHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<Node> content;
    Ref<Node> viewport;  // empty: the scroll view's own node
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // the share of velocity kept after one second
    UiEvent<Vec2> onValueChanged;

    Vec2 NormalizedPosition();
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    // Content units per second.
    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    uint32_t PointerEvents() const override {
        return pointer_event::kInitializePotentialDrag | pointer_event::kBeginDrag | pointer_event::kDrag |
               pointer_event::kEndDrag;
    }
    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
        Vec2 Center() const { return (min + max) * 0.5f; }
        bool operator==(const Bounds&) const = default;
    };
    Node& ViewNode() const;
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    float NormalizedAxis(int axis);
    void SetNormalizedAxis(int axis, float value);

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStartLocal_;
    Vec2 contentStartPosition_;
    Bounds viewBounds_, contentBounds_;
    Bounds prevViewBounds_, prevContentBounds_;
    // What the bounds were last worked out from: the two nodes, the interface's marks and their placements
    // then. While all of them hold, so do the bounds (see UpdateBounds).
    struct Measured {
        ObjectId content, view;
        uint64_t marks = 0;
        uint32_t contentPlacement = 0, viewPlacement = 0;
        bool held = false;
    };
    Measured measured_;
    Vec2 prevPosition_;
    bool hasPrev_ = false;
};

}  // namespace forge::eng
