#pragma once
// A one-column recycling list that scrolls vertically (the research windows). It keeps only the cells that
// cover the viewport: dragging up past one cell returns the first cell to the pool and fetches one for the
// next entry at the end, dragging down does the reverse. Released, the content keeps moving and slows down
// (inertia); with Elastic movement it springs back to the top while the first entry is shown and to the
// bottom while the last is.
//
// Layout: the content carries a vertical layout group (its spacing is added to the template's height) and
// sizes itself to its cells; its top sits at the viewport's top when its anchored position is (0, 0).

#include "ui/scroll/RecyclingScrollView.h"

namespace forge {

class LoopVerticalScrollView final : public RecyclingScrollView {
public:
    LoopVerticalScrollView() = default;
    LoopVerticalScrollView(const LoopVerticalScrollView&) = default;

    // Lays the cells out from entry 0: all of them when they fit (no dragging then), else as many as cover
    // the viewport. Cells already present are not removed, so callers clear first.
    void RefillCells() override;
    // Clears and lays the cells out so that entry `index` (clamped to the entries) is shown at the top, or,
    // near the end of the list, so that the last entry rests at the bottom with `index` in view.
    void JumpToIndex(int index);

    float CellSizeWithSpacing() const { return _cellSizeWithSpacing; }
    bool CanDrag() const { return _canDrag; }

    void Update() override;
    void LateUpdate() override;

protected:
    bool DragAllowed() const override { return _canDrag; }

private:
    void MeasureCell();
    void RecomputeBottomTarget();

    float _cellSizeWithSpacing = 0.0f;
    bool _canDrag = false;
};

}  // namespace forge
