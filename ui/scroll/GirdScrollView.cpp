/*
 * Turns drag and inertia into content movement and swaps whole rows of cells at the two ends.
 * RefillCells and JumpToIndex build the first rows and set the bottom spring target. After that
 * Update drops a drag delta that leads too far out, or springs the content back, and LateUpdate
 * applies what is left and then recycles rows. A positive delta moves the content up, towards
 * later entries.
 */
#include "ui/scroll/GirdScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "runtime/util/Numeric.h"

namespace forge {

namespace {

eng::GridLayoutGroup* GridOf(const eng::Ref<eng::Node>& content) {
    eng::Node* node = content.Get();
    return node ? node->Get<eng::GridLayoutGroup>() : nullptr;
}

// Ceiling division for non-negative counts.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

}  // namespace

void GirdScrollView::ReadGridLayout() {
    if (eng::GridLayoutGroup* grid = GridOf(contentRectTransform)) {
        _cellSize = grid->cellSize;
        _spacing = grid->spacing;
    }
}

int GirdScrollView::RowLength() const {
    eng::GridLayoutGroup* grid = GridOf(contentRectTransform);
    if (!grid) return 1;
    if (grid->constraint == eng::GridLayoutGroup::Constraint::FixedColumnCount) return std::max(1, grid->constraintCount);
    // A layout without a usable cell width would put everything in one row; the list then shows all.
    const float step = grid->cellSize.x + grid->spacing.x;
    if (step <= 0.0f) return std::max(1, itemCount);
    // The last cell of a row has no spacing after it, so one spacing is added to the width: 430
    // wide with cells of 100 and spacing 10 gives 440 / 110 = 4 cells, not 3.
    const float width = eng::GetRectSize(grid->GetNode()).x - grid->padding.Horizontal() + grid->spacing.x;
    return std::max(1, SaturateCast<int>(std::floor((width + 0.001f) / step)));
}

int GirdScrollView::VisibleRows() const {
    // A zero cell height gives an infinite quotient, which saturates: every entry gets a cell.
    return std::max(0, SaturateCast<int>(std::floor(ViewHeight() / _cellSize.y)));
}

int GirdScrollView::StartRow() const { return _cellStartIndex / RowLength(); }
int GirdScrollView::EndRow() const { return CeilDiv(_cellEndIndex, RowLength()); }
int GirdScrollView::LastRow() const { return CeilDiv(itemCount, RowLength()); }

// With rows of 4, an end index of 10 gives 2; an end index of 8 leaves no remainder, which means a
// full last row, so 4.
int GirdScrollView::TailCount() const {
    const int length = RowLength();
    const int rest = _cellEndIndex % length;
    return rest == 0 ? length : rest;
}

// Cells go in backwards, each as the new first child: from start index 8 with rows of 4, entries
// 7, 6, 5 and 4 are added and stand in order.
void GirdScrollView::AddRowAtStart() {
    for (int i = RowLength(); i > 0 && _cellStartIndex > 0; --i) AddCellAtStart();
}

void GirdScrollView::AddRowAtEnd() {
    const int left = itemCount - _cellEndIndex;
    const int n = left < RowLength() ? left : TailCount();
    for (int i = 0; i < n; ++i) AddCellAtEnd();
}

void GirdScrollView::RemoveRowAtStart() {
    for (int i = RowLength(); i > 0 && _cellStartIndex < _cellEndIndex; --i) RemoveCellAtStart();
}

void GirdScrollView::RemoveRowAtEnd() {
    for (int i = TailCount(); i > 0 && _cellEndIndex > _cellStartIndex; --i) RemoveCellAtEnd();
}

void GirdScrollView::RefillCells() {
    StopMoving();
    ReadGridLayout();
    UpdateViewBounds();
    _cellStartIndex = _cellEndIndex = 0;
    // VisibleRows can saturate at the largest int, so the product is taken in 64 bits before it is
    // cut to the entry count.
    const int64_t screenful = static_cast<int64_t>(VisibleRows()) * RowLength();
    const int cells = static_cast<int>(std::min<int64_t>(screenful, std::max(itemCount, 0)));
    for (int i = 0; i < cells; ++i) AddCellAtEnd();
    RebuildContent();
    // The y at which the content's bottom meets the viewport's: 640 high in a view of 320 gives
    // 320. The height is current only after the rebuild.
    _contentAnchorBottomTarget = {0.0f, ContentHeight() - ViewHeight()};
}

void GirdScrollView::JumpToIndex(int index) {
    ClearCells();
    ReadGridLayout();
    UpdateViewBounds();
    const int length = RowLength();
    const int rows = VisibleRows();
    // Keeps the last rows filled: 22 entries in rows of 4 make 6 rows, so with 3 visible the last
    // start is row 3. Index 21 lies in row 5, is held to 3, and entries 12 to 21 get cells.
    const int lastStart = std::max(0, LastRow() - rows);
    const int row = std::clamp(std::max(index, 0) / length, 0, lastStart);
    _cellStartIndex = _cellEndIndex = row * length;
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(row + rows) * length, std::max(itemCount, 0));
    while (_cellEndIndex < end) AddCellAtEnd();
    RebuildContent();
    _contentAnchorBottomTarget = {0.0f, ContentHeight() - ViewHeight()};
}

void GirdScrollView::Update() {
    if (!canDrag) return;
    _deltaTime = eng::Time().unscaledDeltaTime;
    if (_dragDelta != 0.0f) {
        UpdateContentBounds();
        _contentAnchorBottomTarget = {0.0f, ContentHeight() - ViewHeight()};
    }
    const float top = _contentAnchorTopTarget.y;
    const float bottom = _contentAnchorBottomTarget.y;
    if (movementType == MovementType::Clamped) {
        const float y = ContentPosition().y;
        if (StartRow() <= 0 && y <= top && _dragDelta < 0.0f) _dragDelta = 0.0f;
        if (EndRow() >= LastRow() && y >= bottom && _dragDelta > 0.0f) _dragDelta = 0.0f;
        return;
    }
    const int rows = VisibleRows();
    if (_isDraging) {
        const float y = ContentPosition().y;
        // A list shorter than the viewport cannot be pushed up.
        if (_dragDelta >= 0.0f && y <= top && EndRow() < rows) _dragDelta = 0.0f;
        if (_dragDelta < 0.0f && y <= top - elasticrange) _dragDelta = 0.0f;
    } else if (ContentPosition().y < top) {
        SpringTowards(_contentAnchorTopTarget);
        _dragDelta = 0.0f;
    }
    const float y = ContentPosition().y;
    // Content shorter than the viewport has a bottom target below the top one. Leaving here keeps
    // a list resting at the top from being sprung down to it.
    if (y <= top) return;
    if (_isDraging) {
        // Only the last row holds the drag, and only one further up: short of it, the late step makes the
        // next row in time, and a drag back down moves the content.
        if (_dragDelta > 0.0f && y >= bottom + elasticrange && EndRow() >= LastRow()) _dragDelta = 0.0f;
    } else if (y > bottom && EndRow() >= rows) {
        SpringTowards(_contentAnchorBottomTarget);
        _dragDelta = 0.0f;
    }
}

void GirdScrollView::LateUpdate() {
    if (_dragDelta == 0.0f) return;
    ApplyDragDelta();
    const float rowHeight = RowHeight();
    if (_dragDelta >= 0.0f && EndRow() < LastRow()) {
        // The bounds were measured before this frame's move. Once the content's top is more than a
        // row above the viewport, the first row is out of view.
        if (_contentBounds.max.y > _viewBounds.max.y + rowHeight) {
            RemoveRowAtStart();
            // Without the first row the others slide up by its height, so the content moves down
            // as much and they stay put on screen: with rows of 110, y 119 becomes 9.
            MoveContent(-rowHeight);
        }
        if (_viewBounds.min.y < _contentBounds.min.y) AddRowAtEnd();
    }
    if (_dragDelta < 0.0f && StartRow() >= 1) {
        if (_contentBounds.min.y < _viewBounds.min.y - rowHeight) RemoveRowAtEnd();
        if (_viewBounds.max.y > _contentBounds.max.y) {
            AddRowAtStart();
            // The new first row pushes the others down; this cancels it.
            MoveContent(rowHeight);
        }
    }
}

namespace {

void ReadGird(GirdScrollView& s, eng::FieldReader& f) {
    ReadScrollViewSettings(s, f);
    f.Read("canDrag", s.canDrag);
    f.Read("elasticrange", s.elasticrange);
}

}  // namespace

FORGE_REGISTER_BEHAVIOUR(GirdScrollView, "GirdScrollView", &ReadGird);

}  // namespace forge
