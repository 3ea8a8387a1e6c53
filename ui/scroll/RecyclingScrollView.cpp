/*
 * Holds the cells, their entry range and the drag state that the concrete lists drive. Awake has
 * to set up the pool before cells can be fetched; the add and remove methods then keep the range
 * in step with the content's children. Drag events only store a delta: a list's Update may drop it
 * or call SpringTowards, and its LateUpdate calls ApplyDragDelta before it recycles cells. Bounds
 * of view and content are both in the viewport's space, so they can be compared directly.
 */
#include "ui/scroll/RecyclingScrollView.h"

#include <algorithm>
#include <limits>

#include "platform/engine/core/World.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/pool/ViewObjectPoolContainer.h"

namespace forge {

// Members left out of this list start from their defaults, so a copy has an empty range and no
// renderer until one is set. A new setting must be added here, or copies lose it.
RecyclingScrollView::RecyclingScrollView(const RecyclingScrollView& other)
    : eng::Behaviour(other),
      eng::PointerHandler(other),
      IScrollView(other),
      templateRectTransform(other.templateRectTransform),
      viewRectTransform(other.viewRectTransform),
      contentRectTransform(other.contentRectTransform),
      itemCount(other.itemCount),
      deceleration(other.deceleration),
      elasticity(other.elasticity),
      movementType(other.movementType),
      maxDragValue(other.maxDragValue) {}

void RecyclingScrollView::OnCloned(const eng::CloneMap& map) {
    // The copied references still point at the original's nodes until they are remapped.
    templateRectTransform = map.Remap(templateRectTransform);
    viewRectTransform = map.Remap(viewRectTransform);
    contentRectTransform = map.Remap(contentRectTransform);
}

void RecyclingScrollView::Awake() {
    UpdateViewBounds();
    eng::Node* cellTemplate = templateRectTransform.Get();
    if (!cellTemplate) return;
    // Idle cells wait beside the other pooled view objects; without the pools, beside the template.
    eng::Node* idleRoot = nullptr;
    if (ViewObjectPoolContainer* pools = ViewObjectPoolContainer::Instance) idleRoot = pools->poolRoot.Get();
    if (!idleRoot) idleRoot = cellTemplate->Parent();
    _viewObjectPool.Init(idleRoot, cellTemplate);
}

void RecyclingScrollView::OnDestroy() { _viewObjectPool.Destroy(); }

void RecyclingScrollView::SetActive(bool active) {
    eng::Node& node = GetNode();
    if (node.ActiveSelf() != active) node.SetActive(active);
}

void RecyclingScrollView::ClearCells() {
    StopMoving();
    eng::Node* content = contentRectTransform.Get();
    if (!content) return;
    SetContentPosition({0.0f, 0.0f});
    // Goes backwards because a returned cell leaves the content, which would shift the children
    // after it.
    for (int i = content->ChildCount() - 1; i >= 0; --i) ReturnCell(content->GetChild(i));
}

void RecyclingScrollView::RefreshCells() {
    eng::Node* content = contentRectTransform.Get();
    if (!content || !_renderCell) return;
    // A renderer may touch the cells; walk a snapshot.
    const std::vector<eng::Node*> cells = content->Children();
    for (size_t k = 0; k < cells.size(); ++k) _renderCell(_cellStartIndex + static_cast<int>(k), cells[k]);
}

// The cell is placed and activated before it is rendered, so the renderer sees it in its final
// state. The indices are left to the callers, which move them only when a cell came back;
// otherwise the range would count an entry without a cell.
eng::Node* RecyclingScrollView::NewCell(int index, bool atStart) {
    eng::Node* content = contentRectTransform.Get();
    if (!content) return nullptr;
    ViewPoolObject* marker = _viewObjectPool.Fetch(content);
    if (!marker) return nullptr;
    eng::Node& cell = marker->GetNode();
    if (atStart) cell.SetAsFirstSibling();
    if (!cell.ActiveSelf()) cell.SetActive(true);
    if (_renderCell) _renderCell(index, &cell);
    return &cell;
}

void RecyclingScrollView::ReturnCell(eng::Node* cell) {
    if (!cell) return;
    ViewPoolObject* marker = cell->Get<ViewPoolObject>();
    if (marker) {
        _viewObjectPool.Recycle(marker, true);
        // A cell the pool refuses (it is full) must not stay among the content's cells.
        if (cell->Parent() == contentRectTransform.Get()) cell->GetWorld().Destroy(cell);
    } else {
        // Without a marker there is nothing to hand to the pool, so the child is destroyed.
        cell->GetWorld().Destroy(cell);
    }
}

void RecyclingScrollView::AddCellAtEnd() {
    if (!NewCell(_cellEndIndex, false)) return;
    ++_cellEndIndex;
}

void RecyclingScrollView::AddCellAtStart() {
    // The caller must make sure that _cellStartIndex is above 0, or the renderer would be given
    // entry -1.
    if (!NewCell(_cellStartIndex - 1, true)) return;
    --_cellStartIndex;
}

void RecyclingScrollView::RemoveCellAtStart() {
    eng::Node* content = contentRectTransform.Get();
    if (!content || content->ChildCount() == 0) return;
    ReturnCell(content->GetChild(0));
    ++_cellStartIndex;
}

void RecyclingScrollView::RemoveCellAtEnd() {
    eng::Node* content = contentRectTransform.Get();
    if (!content || content->ChildCount() == 0) return;
    ReturnCell(content->GetChild(content->ChildCount() - 1));
    --_cellEndIndex;
}

namespace {

// The box spanning `node`'s world corners, seen from `view`.
ScrollBounds BoundsIn(eng::Node& node, eng::Node& view) {
    // All corners are taken, not just two opposite ones, so the box also holds when the node is
    // rotated against the view.
    const auto corners = eng::GetWorldCorners(node);
    eng::SyncRectChain(view);
    const eng::Affine toView = view.LocalToWorld().Inverse();
    eng::Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    // The negated max is needed because a float's min() is its smallest positive value, which
    // would be wrong for corners at negative coordinates.
    eng::Vec2 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (const eng::Vec3& w : corners) {
        const eng::Vec2 p = toView.TransformPoint(w).XY();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi};
}

}  // namespace

void RecyclingScrollView::UpdateViewBounds() {
    if (eng::Node* view = viewRectTransform.Get()) _viewBounds = BoundsIn(*view, *view);
}

void RecyclingScrollView::UpdateContentBounds() {
    eng::Node* view = viewRectTransform.Get();
    eng::Node* content = contentRectTransform.Get();
    if (view && content) _contentBounds = BoundsIn(*content, *view);
}

eng::Vec2 RecyclingScrollView::ContentPosition() const {
    eng::Node* content = contentRectTransform.Get();
    return content ? eng::GetAnchoredPosition(*content) : eng::Vec2{};
}

void RecyclingScrollView::SetContentPosition(eng::Vec2 position) {
    if (eng::Node* content = contentRectTransform.Get()) eng::SetAnchoredPosition(*content, position);
}

void RecyclingScrollView::MoveContent(float dy) {
    eng::Vec2 p = ContentPosition();
    p.y += dy;
    SetContentPosition(p);
}

void RecyclingScrollView::SpringTowards(eng::Vec2 target) {
    // Uses the _deltaTime that the list's Update stored. With 0.02 s and elasticity 5 the share is
    // 0.1, so y 40 goes to 36 on its way to 0. The clamp makes a long frame land on the target
    // instead of passing it.
    const float t = std::clamp(_deltaTime * elasticity, 0.0f, 1.0f);
    SetContentPosition(eng::Vec2::Lerp(ContentPosition(), target, t));
}

float RecyclingScrollView::ContentHeight() const {
    eng::Node* content = contentRectTransform.Get();
    return content ? eng::GetRectSize(*content).y : 0.0f;
}

float RecyclingScrollView::ViewHeight() const {
    eng::Node* view = viewRectTransform.Get();
    return view ? eng::GetRectSize(*view).y : 0.0f;
}

void RecyclingScrollView::RebuildContent() {
    if (eng::Node* content = contentRectTransform.Get()) eng::RebuildLayout(*content);
}

void RecyclingScrollView::ApplyDragDelta() {
    // Measured before the move, so the recycling checks that follow see the position from before
    // this step.
    UpdateContentBounds();
    MoveContent(_dragDelta);
    // At 0.02 s and deceleration 6.5 a delta of 10 becomes 8.7. The clamp keeps a long frame from
    // reversing the direction. The decay also runs during a drag, so a pointer held still lets the
    // movement die down.
    _dragDelta *= 1.0f - std::clamp(deceleration * _deltaTime, 0.0f, 1.0f);
}

// Left coasting, a list refilled with entries that all fit would drift on out of view, and one that no longer
// takes drags would never hear the end of the drag it was in.
void RecyclingScrollView::StopMoving() {
    _dragDelta = 0.0f;
    _isDraging = false;
}

void ReadScrollViewSettings(RecyclingScrollView& s, eng::FieldReader& f) {
    f.ReadNode("templateRectTransform", s.templateRectTransform);
    f.ReadNode("viewRectTransform", s.viewRectTransform);
    f.ReadNode("contentRectTransform", s.contentRectTransform);
    f.Read("itemCount", s.itemCount);
    f.Read("deceleration", s.deceleration);
    f.Read("elasticity", s.elasticity);
    f.ReadEnum("movementType", s.movementType, {{"Elastic", MovementType::Elastic}, {"Clamped", MovementType::Clamped}});
    f.Read("maxDragValue", s.maxDragValue);
}

void RecyclingScrollView::OnBeginDrag(eng::PointerEventData&) {
    if (!DragAllowed()) return;
    // Touching a coasting list stops it.
    _dragDelta = 0.0f;
    _isDraging = true;
}

void RecyclingScrollView::OnDrag(eng::PointerEventData& event) {
    if (!DragAllowed()) return;
    // A negative setting counts as 0, since std::clamp needs its lower bound not above the upper
    // one.
    const float limit = std::max(maxDragValue, 0.0f);
    // Replaces the stored delta instead of adding to it: with a limit of 50, a move of 80 is
    // stored as 50, and a later event in the same frame overrides it.
    _dragDelta = std::clamp(event.delta.y, -limit, limit);
}

void RecyclingScrollView::OnEndDrag(eng::PointerEventData&) {
    if (!DragAllowed()) return;
    // The last delta stays, and it is what the list coasts on after release.
    _isDraging = false;
}

}  // namespace forge
