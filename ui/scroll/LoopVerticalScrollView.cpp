#include "ui/scroll/LoopVerticalScrollView.h"

#include <algorithm>

#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"

namespace forge {

namespace {

// How far the first or last entry may be dragged past its spring target.
constexpr float kElasticRange = 30.0f;

}  // namespace

void LoopVerticalScrollView::MeasureCell() {
    float spacing = 0.0f;
    if (eng::Node* content = contentRectTransform.Get()) {
        if (auto* layout = content->Get<eng::VerticalLayoutGroup>()) spacing = layout->spacing;
    }
    const float height = templateRectTransform ? eng::GetRectSize(*templateRectTransform.Get()).y : 0.0f;
    _cellSizeWithSpacing = height + spacing;
}

void LoopVerticalScrollView::RecomputeBottomTarget() {
    RebuildContent();
    _contentAnchorBottomTarget = {0.0f, ContentHeight() - ViewHeight()};
}

void LoopVerticalScrollView::RefillCells() {
    StopMoving();
    MeasureCell();
    UpdateViewBounds();
    _cellStartIndex = _cellEndIndex = 0;
    const float viewHeight = ViewHeight();
    // A zero cell size makes the quotient infinite: every entry gets a cell and nothing scrolls.
    if (viewHeight / _cellSizeWithSpacing >= static_cast<float>(itemCount)) {
        _canDrag = false;
        for (int i = 0; i < itemCount; ++i) AddCellAtEnd();
    } else {
        _canDrag = true;
        for (float sum = 0.0f; sum < viewHeight && _cellSizeWithSpacing > 0.0f; sum += _cellSizeWithSpacing) {
            AddCellAtEnd();
        }
    }
    RecomputeBottomTarget();
}

void LoopVerticalScrollView::JumpToIndex(int index) {
    ClearCells();
    RefillCells();
    if (!_canDrag || itemCount <= 0) return;
    const int cover = _cellEndIndex;
    index = std::clamp(index, 0, itemCount - 1);
    ClearCells();
    if (index + cover <= itemCount) {
        _cellStartIndex = _cellEndIndex = index;
        for (int i = 0; i < cover; ++i) AddCellAtEnd();
        RecomputeBottomTarget();
        return;
    }
    // One cell more than covers the viewport, so the last entry can rest at the bottom.
    const int cells = std::min(itemCount, cover + 1);
    _cellStartIndex = _cellEndIndex = itemCount - cells;
    for (int i = 0; i < cells; ++i) AddCellAtEnd();
    RecomputeBottomTarget();
    SetContentPosition(_contentAnchorBottomTarget);
}

void LoopVerticalScrollView::Update() {
    if (!_canDrag) return;
    _deltaTime = eng::Time().unscaledDeltaTime;
    if (_dragDelta != 0.0f) UpdateContentBounds();
    if (movementType != MovementType::Elastic) return;
    bool springTop = _cellStartIndex == 0;
    bool springBottom = _cellEndIndex >= itemCount;
    if (springTop && springBottom && !_isDraging) {
        // Every entry has its cell: springing to both ends would leave the list resting between them, the
        // first and the last entry both cut. It goes to the nearer end.
        const float y = ContentPosition().y;
        springTop = y - _contentAnchorTopTarget.y <= _contentAnchorBottomTarget.y - y;
        springBottom = !springTop;
    }
    // Held past either end, only a drag further out is dropped: one back towards the entries moves the list.
    if (_cellStartIndex == 0) {
        if (!_isDraging) {
            if (springTop) SpringTowards(_contentAnchorTopTarget);
            _dragDelta = 0.0f;
        } else if (_dragDelta < 0.0f && ContentPosition().y <= _contentAnchorTopTarget.y - kElasticRange) {
            _dragDelta = 0.0f;
        }
    }
    if (_cellEndIndex >= itemCount) {
        if (!_isDraging) {
            if (springBottom) SpringTowards(_contentAnchorBottomTarget);
            _dragDelta = 0.0f;
        } else if (_dragDelta > 0.0f && ContentPosition().y >= _contentAnchorBottomTarget.y + kElasticRange) {
            _dragDelta = 0.0f;
        }
    }
}

void LoopVerticalScrollView::LateUpdate() {
    if (_dragDelta == 0.0f) return;
    ApplyDragDelta();
    const float cell = _cellSizeWithSpacing;
    if (_dragDelta >= 0.0f) {
        if (_cellEndIndex < itemCount) {
            if (_contentBounds.max.y > _viewBounds.max.y + cell) {
                RemoveCellAtStart();
                MoveContent(-cell);
                AddCellAtEnd();
            }
            // The recycling above may just have fetched the last entry: nothing follows it.
            if (_viewBounds.min.y < _contentBounds.min.y && _cellEndIndex < itemCount) AddCellAtEnd();
        }
        // The bottom target counts the last entry's cell from the frame it comes: a release in that frame
        // would otherwise spring the list to a bottom that leaves it out of view.
        if (_cellEndIndex >= itemCount) RecomputeBottomTarget();
    }
    if (_dragDelta < 0.0f && _cellStartIndex > 0) {
        if (_contentBounds.min.y < _viewBounds.min.y - cell) RemoveCellAtEnd();
        if (_viewBounds.max.y > _contentBounds.max.y && _cellStartIndex != 0) {
            AddCellAtStart();
            MoveContent(cell);
        }
    }
}

namespace {

void ReadLoopVertical(LoopVerticalScrollView& s, eng::FieldReader& f) { ReadScrollViewSettings(s, f); }

}  // namespace

FORGE_REGISTER_BEHAVIOUR(LoopVerticalScrollView, "LoopVerticalScrollView", &ReadLoopVertical);

}  // namespace forge
