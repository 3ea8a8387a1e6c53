/*
 * Measures and places the children of layout groups, one axis at a time. RebuildLayoutChangedSince
 * runs CalculateTree, where a group stores its totals through SetTotals once its descendants have
 * theirs, and then SetTree, which reads those totals to size fitted nodes and place children from
 * the top down. The vertical axis follows the finished horizontal one, since a grid's height can
 * depend on its width. A shared list of enabled layout behaviours keeps a snapshot of their
 * settings, which NoteLayoutSettingChanges compares with the current values to mark nodes for a
 * rebuild. The last part fills the behaviours' fields from a FieldReader.
 */
#include "platform/engine/ui/Layout.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/engine/core/Node.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/ui/EnabledLookup.h"

namespace forge::eng {
namespace {

float Component(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Counts of cells come from float sizes; a zero or wild size must not reach an int conversion.
int CountFrom(float value) {
    // The negated comparison also catches NaN, for which value < 1.0f would be false.
    if (!(value >= 1.0f)) return 1;
    // The cap keeps the cast below in range, and half of INT_MAX leaves headroom for round-up sums
    // such as count + perLine - 1 in the grid's SetLayout.
    if (value >= static_cast<float>(INT_MAX / 2)) return INT_MAX / 2;
    return static_cast<int>(value);
}

const LayoutElement* ElementOf(const Node& n) { return EnabledOn<LayoutElement>(n); }
LayoutGroup* GroupOf(const Node& n) { return EnabledOn<LayoutGroup>(n); }

struct Sizes {
    float min, preferred, flexible;
};

// Starts from the current rectangle size, lets an enabled group replace all three values, then
// lets an element replace them one by one where its value is not negative. For example, a group
// reporting {40, 90, 0} with an element that sets only preferredWidth to 120 gives {40, 120, 0}.
// The group's totals must already be computed for this axis.
Sizes ChildLayoutSizes(const Node& child, int axis) {
    Sizes s{0.0f, Component(GetRectSize(child), axis), 0.0f};
    if (const LayoutGroup* g = GroupOf(child)) s = {g->MinSize(axis), g->PreferredSize(axis), g->FlexibleSize(axis)};
    if (const LayoutElement* e = ElementOf(child)) {
        const float m = axis == 0 ? e->minWidth : e->minHeight;
        const float p = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float f = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (m >= 0.0f) s.min = m;
        if (p >= 0.0f) s.preferred = p;
        if (f >= 0.0f) s.flexible = f;
    }
    // A minimum above the preferred size wins: min 50 with preferred 30 gives preferred 50. Code
    // that interpolates from min to preferred relies on this order.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

// A branch with an enabled layout group or fitter in it, active: the only kind the passes below go into
// (they ask it of a child before the call).
inline bool MayDriveLayout(const Node& n) {
    return n.ActiveInHierarchy() && n.CountedBelow(Node::Counted::LayoutDrivers) != 0;
}

// Both passes go over the children that changed since `since` (all of them when the node's shape, or one
// above it, changed since then: shapeChanged); what they pass over is as the last pass left it.
// Neither does anything in a branch without an enabled layout group or fitter.
void CalculateTree(Node& n, int axis, uint32_t since, bool shapeChanged) {
    // The recursion tests this before each call, so here it matters for the root that a rebuild
    // starts from.
    if (!MayDriveLayout(n)) return;
    // Once set, the flag is handed down, so the whole branch below a changed shape is visited even
    // where the children carry no newer change mark.
    shapeChanged = shapeChanged || n.ShapeMark() >= since;
    for (Node* c : n.Children())
        if ((shapeChanged || c->ChangeMark() >= since) && MayDriveLayout(*c))
            CalculateTree(*c, axis, since, shapeChanged);
    // Comes after the recursion because the group's sums read the totals that its children's
    // groups have just stored.
    if (LayoutGroup* g = GroupOf(n)) g->CalculateLayout(axis);
}

// Works from the parent down: the node gets its own size first, then divides it among its
// children, and only then do the children divide theirs. CalculateTree must have run for the same
// axis, as the totals are read here.
void SetTree(Node& n, int axis, uint32_t since, bool shapeChanged) {
    if (!MayDriveLayout(n)) return;
    // The fitter goes before SetLayout, which reads the node's rectangle; in the other order the
    // children would be placed in the old size.
    if (ContentSizeFitter* f = EnabledOn<ContentSizeFitter>(n)) {
        const auto mode = axis == 0 ? f->horizontalFit : f->verticalFit;
        if (mode != ContentSizeFitter::FitMode::Unconstrained) {
            const LayoutGroup* g = GroupOf(n);
            // With no enabled group on the same node there is nothing to measure, and a
            // constrained axis is sized to 0.
            const float size = g ? (mode == ContentSizeFitter::FitMode::MinSize ? g->MinSize(axis) : g->PreferredSize(axis))
                                 : 0.0f;
            SetSizeWithCurrentAnchors(n, axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
        }
    }
    if (LayoutGroup* g = GroupOf(n)) g->SetLayout(axis);
    shapeChanged = shapeChanged || n.ShapeMark() >= since;
    for (Node* c : n.Children())
        if ((shapeChanged || c->ChangeMark() >= since) && MayDriveLayout(*c))
            SetTree(*c, axis, since, shapeChanged);
}

}  // namespace

std::vector<Node*> LayoutGroup::LayoutChildren() const {
    std::vector<Node*> out;
    for (Node* c : GetNode().Children()) {
        // as_const picks the const overload of Rect(), so this is a plain question about whether
        // the child has a rectangle.
        if (!c->ActiveInHierarchy() || !std::as_const(*c).Rect()) continue;
        if (const LayoutElement* e = ElementOf(*c); e && e->ignoreLayout) continue;
        out.push_back(c);
    }
    return out;
}

// Shares out the room left over after content and padding according to the alignment. With width
// 200, padding 10 on both sides and content of 100, the surplus is 200 - 120 = 80, and a fraction
// of 0.5 gives 10 + 40 = 50. The surplus is negative when the content is too large; a fraction
// above 0 then moves the start back towards or past the edge.
float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    const float required = requiredSpace + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float available = Component(GetRectSize(GetNode()), axis);
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentFraction(childAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(Node& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, Component(GetRectSize(child), axis));
}

void LayoutGroup::SetChildAlongAxis(Node& child, int axis, float pos, float size) {
    SetInsetAndSizeFromParentEdge(child, axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

// Marks the node only when a total differs from the stored one, so recomputing the same result
// does not ask for another layout. The comparison has to come before the three assignments.
void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    if (min_[axis] != min || preferred_[axis] != preferred || flexible_[axis] != flexible ||
        std::signbit(min_[axis]) != std::signbit(min) || std::signbit(preferred_[axis]) != std::signbit(preferred) ||
        std::signbit(flexible_[axis]) != std::signbit(flexible))
        GetNode().MarkLayoutChanged();
    min_[axis] = min;
    preferred_[axis] = preferred;
    flexible_[axis] = flexible;
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(Node& child, int axis, bool control, bool forceExpand,
                                                 float& min, float& preferred, float& flexible) const {
    // A child whose size the group does not control counts with its current size, and its
    // LayoutElement and own group are not consulted. Force-expand below still applies to it: its
    // cell may grow while the child itself keeps its size.
    if (!control) {
        min = preferred = Component(GetRectSize(child), axis);
        flexible = 0.0f;
    } else {
        const Sizes s = ChildLayoutSizes(child, axis);
        min = s.min;
        preferred = s.preferred;
        flexible = s.flexible;
    }
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayout(int axis) {
    const float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True when the axis is not the one the children are lined up on. A column (vertical_ true) on
    // axis 0 gives true != false, so widths are combined by maximum; on axis 1 it gives true !=
    // true, so heights are summed.
    const bool across = vertical_ != (axis == 1);  // the children sit side by side across this axis
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0.0f;
    const auto children = LayoutChildren();
    for (Node* c : children) {
        float min, preferred, flexible;
        ChildSizes(*c, axis, control, expand, min, preferred, flexible);
        if (across) {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            // Each child adds one spacing, which is one too many in total; the last is taken off
            // after the loop. With padding 20, minimums 50 and 30 and spacing 5, this is 20 + 55 +
            // 35 - 5 = 105.
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // An empty group has added no spacing, so subtracting it would push the totals below the
    // padding.
    if (!across && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    SetTotals(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

// Depends on the totals stored by CalculateLayout for the same axis, and asks for the child sizes
// again because only their sums were kept.
void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    const float size = Component(GetRectSize(GetNode()), axis);
    const float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = AlignmentFraction(childAlignment, axis);
    const bool across = vertical_ != (axis == 1);
    const auto children = LayoutChildren();
    if (across) {
        const float inner = size - pad;
        for (Node* c : children) {
            float min, preferred, flexible;
            ChildSizes(*c, axis, control, expand, min, preferred, flexible);
            const float required = std::clamp(inner, min, flexible > 0.0f ? size : preferred);
            // Computed per child, since each one can need a different amount of room across the
            // line and is aligned on its own.
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*c, axis, start, required);
            } else {
                // The child keeps its size and is aligned inside its cell. A cell of 100 with a
                // child of 60 and an alignment of 0.5 moves the child 20 further in.
                const float inCell = (required - Component(GetRectSize(*c), axis)) * alignment;
                SetChildAlongAxis(*c, axis, start + inCell);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleShare = 0.0f;
    // Room beyond the preferred total goes either to the alignment of the whole line or to
    // flexible children, not to both. With a surplus of 60 and a flexible total of 3, each unit is
    // worth 20, so a child with flexible 2 grows by 40.
    const float surplus = size - PreferredSize(axis);
    if (surplus > 0.0f) {
        // This test also keeps the division below from dividing by zero. The padding is taken off
        // the preferred size because StartOffset adds it again.
        if (FlexibleSize(axis) == 0.0f)
            pos = StartOffset(axis, PreferredSize(axis) - pad);
        else
            flexibleShare = surplus / FlexibleSize(axis);
    }
    // How far the children get from minimum to preferred size. With a total minimum of 100, a
    // preferred total of 200 and a size of 150 the factor is 0.5, so a child with min 40 and
    // preferred 80 gets 60. Equal totals would divide by zero; the factor then stays 0, and the
    // children start from their minimum.
    float minToPreferred = 0.0f;
    if (MinSize(axis) != PreferredSize(axis))
        minToPreferred = std::clamp((size - MinSize(axis)) / (PreferredSize(axis) - MinSize(axis)), 0.0f, 1.0f);
    for (Node* c : children) {
        float min, preferred, flexible;
        ChildSizes(*c, axis, control, expand, min, preferred, flexible);
        const float childSize = min + (preferred - min) * minToPreferred + flexible * flexibleShare;
        if (control) {
            SetChildAlongAxis(*c, axis, pos, childSize);
        } else {
            const float inCell = (childSize - Component(GetRectSize(*c), axis)) * alignment;
            SetChildAlongAxis(*c, axis, pos + inCell);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child that is
        // smaller than its cell does not pull the next one closer.
        pos += childSize + spacing;
    }
}

int GridLayoutGroup::ColumnCount() const {
    const int count = static_cast<int>(LayoutChildren().size());
    const Vec2 size = GetRectSize(GetNode());
    int columns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        const int rows = std::max(1, constraintCount);
        // Integer division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        columns = std::max(1, (count + rows - 1) / rows);
    } else {
        const float step = cellSize.x + spacing.x;
        // One spacing is added to the width because the last cell has no gap after it. For width
        // 320, cells of 100 and spacing 10, the quotient is 330.001 / 110, which gives 3 columns;
        // the 0.001 keeps an exact fit from being floored to 2 by rounding. A step of zero or less
        // cannot be divided by and stands for no limit.
        columns = step <= 0.0f ? INT_MAX / 2 : CountFrom(std::floor((size.x - padding.Horizontal() + spacing.x + 0.001f) / step));
    }
    return columns;
}

int GridLayoutGroup::RowCount() const {
    const int count = static_cast<int>(LayoutChildren().size());
    const Vec2 size = GetRectSize(GetNode());
    if (constraint == Constraint::FixedRowCount) return std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        const int columns = std::max(1, constraintCount);
        return std::max(1, (count + columns - 1) / columns);
    }
    const float step = cellSize.y + spacing.y;
    // The same fit as for columns, measured on the height: the extra spacing stands for the
    // missing gap after the last row.
    return step <= 0.0f ? INT_MAX / 2 : CountFrom(std::floor((size.y - padding.Vertical() + spacing.y + 0.001f) / step));
}

// The horizontal totals come from the constraint and child count alone, while the vertical ones
// may use the width already set. Neither axis reports flexible size, because the cells are fixed.
void GridLayoutGroup::CalculateLayout(int axis) {
    const int count = static_cast<int>(LayoutChildren().size());
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = std::max(1, constraintCount);
        } else if (constraint == Constraint::FixedRowCount) {
            const int rows = std::max(1, constraintCount);
            minColumns = preferredColumns = std::max(1, (count + rows - 1) / rows);
        } else {
            // Without a constraint the minimum stays at one column, and the preferred width aims
            // at a roughly square grid: 10 children give ceil(3.16) = 4 columns. With no children,
            // the lower bound of 1 applies.
            preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
        }
        const float step = cellSize.x + spacing.x;
        SetTotals(0, padding.Horizontal() + step * static_cast<float>(minColumns) - spacing.x,
                  padding.Horizontal() + step * static_cast<float>(preferredColumns) - spacing.x, 0.0f);
    } else {
        int rows = 1;
        if (constraint == Constraint::FixedColumnCount) {
            const int columns = std::max(1, constraintCount);
            rows = std::max(1, (count + columns - 1) / columns);
        } else if (constraint == Constraint::FixedRowCount) {
            rows = std::max(1, constraintCount);
        } else {
            // ColumnCount reads the current width, so this is only right once the horizontal
            // SetLayout pass has run for the nodes above and the fitter on this one.
            const int columns = std::max(1, ColumnCount());
            rows = std::max(1, (count + columns - 1) / columns);
        }
        const float height = padding.Vertical() + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
        SetTotals(1, height, height, 0.0f);
    }
}

void GridLayoutGroup::SetLayout(int axis) {
    const auto children = LayoutChildren();
    const int count = static_cast<int>(children.size());
    // The clamps below need an upper bound of at least 1, which an empty group would not give.
    if (count == 0) return;
    const int columns = ColumnCount();
    const int rows = RowCount();
    const bool rowsFirst = startAxis == Axis::Horizontal;
    // A line is a row when the grid fills horizontally and a column otherwise. Five children with
    // 3 per line take (5 + 2) / 3 = 2 lines.
    const int perLine = std::max(1, rowsFirst ? columns : rows);
    const int lines = (count + perLine - 1) / perLine;
    // Cells that do not fit the rectangle go on in further lines rather than on top of each other.
    const int usedColumns = rowsFirst ? std::clamp(columns, 1, count) : lines;
    // Limited to the cells really occupied, so that alignment and mirroring work on the visible
    // block. Two children in a grid with room for five rows use 2 rows, not 5.
    const int usedRows = rowsFirst ? lines : std::clamp(rows, 1, count);
    const float required = axis == 0 ? usedColumns * cellSize.x + (usedColumns - 1) * spacing.x
                                     : usedRows * cellSize.y + (usedRows - 1) * spacing.y;
    const float start = StartOffset(axis, required);
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        // With 3 cells per row, child 4 lands at x = 4 % 3 = 1, y = 4 / 3 = 1; when filling by
        // columns of 3 the two results change places.
        int x = rowsFirst ? i % perLine : i / perLine;
        int y = rowsFirst ? i / perLine : i % perLine;
        // Mirrors the index within the used cells: with 3 used columns, x = 0 becomes 2. The
        // children keep their order and only the corner they start from changes.
        if (fromRight) x = usedColumns - 1 - x;
        if (fromBottom) y = usedRows - 1 - y;
        const float cell = axis == 0 ? cellSize.x : cellSize.y;
        const float step = cell + (axis == 0 ? spacing.x : spacing.y);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], axis, start + step * static_cast<float>(axis == 0 ? x : y),
                          cell);
    }
}

namespace {

// The settings of a layout behaviour as numbers, to notice when one is changed.
using Settings = std::array<float, 14>;

// Which settings a watched behaviour has, found once when it starts to be watched (its class never changes),
// with the behaviour as that class.
enum class SettingsKind : uint8_t { Element, Fitter, Line, Grid, Group };

// One enabled layout behaviour with its settings as last seen. The plain pointers stay usable
// because the entry is added in OnEnable and removed in OnDisable.
struct Watched {
    Behaviour* behaviour;
    Settings last;
    SettingsKind kind;
    void* as;  // the behaviour as the class its kind names
};

// The specific group classes are asked for before the LayoutGroup fallback, since they are layout
// groups too and would otherwise lose their own settings from the snapshot. The pointer stored in
// `as` must have exactly the type its kind names, because SettingsOf casts it back from void*.
Watched WatchedOf(Behaviour& b) {
    if (auto* e = b.As<LayoutElement>()) return {&b, {}, SettingsKind::Element, e};
    if (auto* c = b.As<ContentSizeFitter>()) return {&b, {}, SettingsKind::Fitter, c};
    if (auto* l = b.As<HorizontalOrVerticalLayoutGroup>()) return {&b, {}, SettingsKind::Line, l};
    if (auto* grid = b.As<GridLayoutGroup>()) return {&b, {}, SettingsKind::Grid, grid};
    return {&b, {}, SettingsKind::Group, b.As<LayoutGroup>()};
}

Settings SettingsOf(const Watched& w) {
    // Slots that a kind does not use stay zero, so comparing whole arrays never reports a
    // difference there. A new setting needs a slot of its own within the array's 14.
    Settings s{};
    auto f = [](auto v) { return static_cast<float>(v); };
    switch (w.kind) {
        case SettingsKind::Element: {
            const auto* e = static_cast<const LayoutElement*>(w.as);
            s = {f(e->ignoreLayout), e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight,
                 e->flexibleWidth, e->flexibleHeight};
            return s;
        }
        case SettingsKind::Fitter: {
            const auto* c = static_cast<const ContentSizeFitter*>(w.as);
            s = {f(c->horizontalFit), f(c->verticalFit)};
            return s;
        }
        case SettingsKind::Line:
        case SettingsKind::Grid:
        case SettingsKind::Group: break;
    }
    // The void* is first cast back to the class it was stored as and only then converted to the
    // base. Casting straight to LayoutGroup would skip any pointer adjustment between the classes.
    const LayoutGroup* g = w.kind == SettingsKind::Line   ? static_cast<const HorizontalOrVerticalLayoutGroup*>(w.as)
                           : w.kind == SettingsKind::Grid ? static_cast<const GridLayoutGroup*>(w.as)
                                                          : static_cast<const LayoutGroup*>(w.as);
    if (!g) return s;  // watched only by the layout classes, which are one of the kinds
    s[0] = g->padding.left;
    s[1] = g->padding.right;
    s[2] = g->padding.top;
    s[3] = g->padding.bottom;
    s[4] = f(g->childAlignment);
    if (w.kind == SettingsKind::Line) {
        const auto* l = static_cast<const HorizontalOrVerticalLayoutGroup*>(w.as);
        s[5] = l->spacing;
        s[6] = f(l->childControlWidth);
        s[7] = f(l->childControlHeight);
        s[8] = f(l->childForceExpandWidth);
        s[9] = f(l->childForceExpandHeight);
    } else if (w.kind == SettingsKind::Grid) {
        const auto* grid = static_cast<const GridLayoutGroup*>(w.as);
        s[5] = grid->cellSize.x;
        s[6] = grid->cellSize.y;
        s[7] = grid->spacing.x;
        s[8] = grid->spacing.y;
        s[9] = f(grid->startCorner);
        s[10] = f(grid->startAxis);
        s[11] = f(grid->constraint);
        s[12] = f(grid->constraintCount);
    }
    return s;
}

std::vector<Watched>& Watch() {
    static std::vector<Watched> watched;
    return watched;
}

// Takes the snapshot at once, so only later changes count as changes; the mark covers the enabling
// itself.
void StartWatching(Behaviour& b) {
    Watched w = WatchedOf(b);
    w.last = SettingsOf(w);
    Watch().push_back(w);
    b.GetNode().MarkLayoutChanged();
}

// The node is marked here because the behaviour's effect on the layout ends, and with its entry
// gone NoteLayoutSettingChanges can no longer report it.
void StopWatching(Behaviour& b) {
    std::erase_if(Watch(), [&](const Watched& w) { return w.behaviour == &b; });
    b.GetNode().MarkLayoutChanged();
}

}  // namespace

// An element is watched but not counted among the layout drivers: it only supplies numbers to a
// group, and a branch holding elements alone has nothing to rebuild.
void LayoutElement::OnEnable() { StartWatching(*this); }
void LayoutElement::OnDisable() { StopWatching(*this); }
void LayoutGroup::OnEnable() {
    StartWatching(*this);
    // Must be balanced by the -1 in OnDisable. MayDriveLayout tests this count against zero, so a
    // missed step would hide a branch from the passes or keep them visiting it for nothing.
    GetNode().CountBelow(Node::Counted::LayoutDrivers, 1);
}
void LayoutGroup::OnDisable() {
    StopWatching(*this);
    GetNode().CountBelow(Node::Counted::LayoutDrivers, -1);
}
void ContentSizeFitter::OnEnable() {
    StartWatching(*this);
    // A fitter counts as a driver even without a group beside it, because SetTree still sizes its
    // node.
    GetNode().CountBelow(Node::Counted::LayoutDrivers, 1);
}
void ContentSizeFitter::OnDisable() {
    StopWatching(*this);
    GetNode().CountBelow(Node::Counted::LayoutDrivers, -1);
}

void NoteLayoutSettingChanges() {
    for (Watched& w : Watch()) {
        const Settings now = SettingsOf(w);
        // Comparing bytes rather than values treats an unchanged NaN as equal, which == would not,
        // so such a setting does not mark its node on each call.
        if (std::memcmp(now.data(), w.last.data(), sizeof(Settings)) == 0) continue;
        w.last = now;
        w.behaviour->GetNode().MarkLayoutChanged();
    }
}

// Starting with the shape flag set makes both passes visit each child that may drive layout,
// whatever its change mark says.
void RebuildLayout(Node& root) { RebuildLayoutChangedSince(root, 0, true); }

void RebuildLayoutChangedSince(Node& root, uint32_t round, bool shapeChangedAbove) {
    // Both passes finish for the widths before the heights are calculated, so that a grid can
    // derive its rows from its final width.
    for (int axis = 0; axis < 2; ++axis) {
        CalculateTree(root, axis, round, shapeChangedAbove);
        SetTree(root, axis, round, shapeChangedAbove);
    }
}

namespace {

void ReadLayoutGroup(LayoutGroup& g, FieldReader& f) {
    std::vector<float> pad;
    if (f.Read("padding", pad)) {  // [left, right, top, bottom]
        if (pad.size() != 4) f.Fail("padding", "expected [left, right, top, bottom]");
        // The positions follow the declaration order of RectOffset, which is filled member by
        // member here; reordering its fields would mix up the sides.
        g.padding = {pad[0], pad[1], pad[2], pad[3]};
    }
    ReadAlignment(f, "childAlignment", g.childAlignment);
}

// A template so that each registered class gets a reader taking its own type, while the fields
// read are those of the shared row and column base.
template <class G>
void ReadLine(G& g, FieldReader& f) {
    ReadLayoutGroup(g, f);
    f.Read("spacing", g.spacing);
    f.Read("childControlWidth", g.childControlWidth);
    f.Read("childControlHeight", g.childControlHeight);
    f.Read("childForceExpandWidth", g.childForceExpandWidth);
    f.Read("childForceExpandHeight", g.childForceExpandHeight);
}

void ReadGrid(GridLayoutGroup& g, FieldReader& f) {
    using G = GridLayoutGroup;
    ReadLayoutGroup(g, f);
    f.Read("cellSize", g.cellSize);
    f.Read("spacing", g.spacing);
    f.ReadEnum("startCorner", g.startCorner,
               {{"UpperLeft", G::Corner::UpperLeft}, {"UpperRight", G::Corner::UpperRight},
                {"LowerLeft", G::Corner::LowerLeft}, {"LowerRight", G::Corner::LowerRight}});
    f.ReadEnum("startAxis", g.startAxis, {{"Horizontal", G::Axis::Horizontal}, {"Vertical", G::Axis::Vertical}});
    f.ReadEnum("constraint", g.constraint,
               {{"Flexible", G::Constraint::Flexible}, {"FixedColumnCount", G::Constraint::FixedColumnCount},
                {"FixedRowCount", G::Constraint::FixedRowCount}});
    // Only a value that was read is checked. Code can still set the field directly, which is why
    // the grid's methods apply std::max(1, constraintCount) themselves.
    if (f.Read("constraintCount", g.constraintCount) && g.constraintCount < 1)
        f.Fail("constraintCount", "must be at least 1");
}

// Negative sizes need no check, as ChildLayoutSizes treats them as not set.
void ReadLayoutElement(LayoutElement& e, FieldReader& f) {
    f.Read("ignoreLayout", e.ignoreLayout);
    f.Read("minWidth", e.minWidth);
    f.Read("minHeight", e.minHeight);
    f.Read("preferredWidth", e.preferredWidth);
    f.Read("preferredHeight", e.preferredHeight);
    f.Read("flexibleWidth", e.flexibleWidth);
    f.Read("flexibleHeight", e.flexibleHeight);
}

void ReadFitter(ContentSizeFitter& c, FieldReader& f) {
    using M = ContentSizeFitter::FitMode;
    // Kept in a named local because both axes accept the same names, and the list's backing array
    // lives as long as this variable.
    const std::initializer_list<std::pair<const char*, M>> modes{
        {"Unconstrained", M::Unconstrained}, {"MinSize", M::MinSize}, {"PreferredSize", M::PreferredSize}};
    f.ReadEnum("horizontalFit", c.horizontalFit, modes);
    f.ReadEnum("verticalFit", c.verticalFit, modes);
}

}  // namespace

// Only concrete classes are registered: LayoutGroup has pure virtual passes, and
// HorizontalOrVerticalLayoutGroup has a protected constructor.
FORGE_REGISTER_BEHAVIOUR(HorizontalLayoutGroup, "HorizontalLayoutGroup", &ReadLine<HorizontalLayoutGroup>);
FORGE_REGISTER_BEHAVIOUR(VerticalLayoutGroup, "VerticalLayoutGroup", &ReadLine<VerticalLayoutGroup>);
FORGE_REGISTER_BEHAVIOUR(GridLayoutGroup, "GridLayoutGroup", &ReadGrid);
FORGE_REGISTER_BEHAVIOUR(LayoutElement, "LayoutElement", &ReadLayoutElement);
FORGE_REGISTER_BEHAVIOUR(ContentSizeFitter, "ContentSizeFitter", &ReadFitter);

}  // namespace forge::eng
