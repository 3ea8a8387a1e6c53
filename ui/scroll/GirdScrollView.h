#pragma once
// A recycling grid that scrolls vertically (the weapon warehouse). It works like the vertical list, a row
// at a time: cells are fetched and returned a whole row at once at either end.
//
// A row holds as many cells as the content's grid layout places in one row (its fixed column count, else
// as many as fit its width), so recycling never moves an entry to another column. The number of rows that
// fit the viewport, R, counts whole cell heights.

#include "ui/scroll/RecyclingScrollView.h"

namespace forge {

class GirdScrollView final : public RecyclingScrollView {
public:
    GirdScrollView() = default;
    GirdScrollView(const GirdScrollView&) = default;

    bool canDrag = true;         // setting; the list never changes it
    float elasticrange = 30.0f;  // how far the ends may be dragged past their spring targets

    // Lays cells out from entry 0: R full rows, or every entry when fewer.
    void RefillCells() override;
    // Clears and lays the rows out from the row of entry `index` (clamped so that the last rows stay
    // filled), with that row at the top of the viewport.
    void JumpToIndex(int index);

    // Cells per row, from the content's grid layout (at least 1).
    int RowLength() const;
    // Whole cell heights that fit in the viewport.
    int VisibleRows() const;
    eng::Vec2 CellSize() const { return _cellSize; }

    void Update() override;
    void LateUpdate() override;

protected:
    bool DragAllowed() const override { return canDrag; }

private:
    void ReadGridLayout();
    int StartRow() const;
    int EndRow() const;
    int LastRow() const;
    float RowHeight() const { return _cellSize.y + _spacing.y; }
    void AddRowAtStart();
    void AddRowAtEnd();
    void RemoveRowAtStart();
    void RemoveRowAtEnd();
    // The cells of an incomplete last row, else a whole row.
    int TailCount() const;

    eng::Vec2 _cellSize{100.0f, 100.0f};
    eng::Vec2 _spacing{0.0f, 0.0f};
};

}  // namespace forge
