#pragma once
// Automatic layout of interface children. A layout group places its node's active children with rectangles
// (except those whose LayoutElement ignores layout) inside its rectangle less the padding: in a row, in a
// column, or in a grid of fixed cells. A content size fitter sizes its node to what its layout group needs.
//
// Layouts are rebuilt once per frame, before drawing, for every active canvas in which something changed
// since its layout last came to rest (see Node::MarkLayoutChanged), and at once with RebuildLayout.
// Each axis is done in two passes: sizes are computed children first, then placed parents first.
// A child's sizes: its LayoutElement's values where set, else its own layout group's, else its current size
// as both minimum and preferred (flexible 0).

#include <cstdint>
#include <vector>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/ui/Alignment.h"

namespace forge::eng {

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

// Values below 0 are not set.
class LayoutElement : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

class LayoutGroup : public Behaviour {
public:
    // A class that overrides these calls them too: they tell the layout that the group takes part.
    void OnEnable() override;
    void OnDisable() override;

    RectOffset padding;
    Alignment childAlignment = Alignment::UpperLeft;

    // What the group needs along an axis (0 horizontal, 1 vertical), as computed by the last rebuild.
    float MinSize(int axis) const { return min_[axis]; }
    float PreferredSize(int axis) const { return preferred_[axis]; }
    float FlexibleSize(int axis) const { return flexible_[axis]; }

    // The rebuild's two passes for one axis.
    virtual void CalculateLayout(int axis) = 0;
    virtual void SetLayout(int axis) = 0;

protected:
    std::vector<Node*> LayoutChildren() const;
    // Offset from the start edge (left, or top) for content of `requiredSpace` (padding not included).
    float StartOffset(int axis, float requiredSpace) const;
    // Places a child `pos` from the start edge (left, or top), keeping its size or giving it `size`.
    static void SetChildAlongAxis(Node& child, int axis, float pos);
    static void SetChildAlongAxis(Node& child, int axis, float pos, float size);
    void SetTotals(int axis, float min, float preferred, float flexible);

private:
    float min_[2] = {0, 0};
    float preferred_[2] = {0, 0};
    float flexible_[2] = {0, 0};
};

// A row (horizontal) or column (vertical) of children separated by `spacing`.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = true;   // the group sets the children's widths
    bool childControlHeight = true;
    bool childForceExpandWidth = true;  // children share the spare room (flexible at least 1)
    bool childForceExpandHeight = true;

    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    void ChildSizes(Node& child, int axis, bool control, bool forceExpand, float& min, float& preferred,
                    float& flexible) const;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of cellSize, `spacing` apart, filled along startAxis from startCorner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // at least 1

    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;
    // Cells per row and per column for the current size and child count (each at least 1).
    int ColumnCount() const;
    int RowCount() const;
};

// Sizes its node along each axis to its layout group's minimum or preferred size.
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void OnEnable() override;
    void OnDisable() override;
};

// Rebuilds every layout group and fitter at and below `root` now.
void RebuildLayout(Node& root);
// The same for a canvas's pass, passing over the subtrees that have not changed since the layout round
// `round` and lie below rectangles whose shape has not changed either (see SyncRectTransformsChangedSince).
void RebuildLayoutChangedSince(Node& root, uint32_t round, bool shapeChangedAbove);

// Marks the nodes of the enabled layout groups, elements and fitters whose settings changed since the
// last call (their fields are plain values that anyone may set).
void NoteLayoutSettingChanges();

}  // namespace forge::eng
