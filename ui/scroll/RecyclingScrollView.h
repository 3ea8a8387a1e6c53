#pragma once
// What the two recycling lists share: the layout settings, the cells kept for a contiguous range of entries
// (child k of the content shows entry _cellStartIndex + k), the pool of cells made from the template, and
// the drag input that moves the content directly (there is no engine scroll rectangle underneath).
//
// A window sets the renderer once and refills the list whenever its entries change:
//
//     list->SetRenderCellAction([](int index, eng::Node* cell) { ...bind the item of `index`... });
//     list->ClearCells();
//     ScrollViewHelper::SetVisible(list, true, count);

#include <functional>

#include "platform/engine/core/Node.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/ui/PointerEvents.h"
#include "ui/pool/ViewObjectPool.h"
#include "ui/scroll/IScrollView.h"

namespace forge {

enum class MovementType {
    Elastic = 0,
    Clamped = 1,
};

// An axis-aligned box in the viewport's own space.
struct ScrollBounds {
    eng::Vec2 min;
    eng::Vec2 max;
};

class RecyclingScrollView : public eng::Behaviour, public eng::PointerHandler, public IScrollView {
public:
    using RenderCell = std::function<void(int index, eng::Node* cell)>;

    // Settings, from the layout.
    eng::Ref<eng::Node> templateRectTransform;  // the cell template
    eng::Ref<eng::Node> viewRectTransform;      // the visible viewport
    eng::Ref<eng::Node> contentRectTransform;   // the moving content; its children are the cells
    int itemCount = 20;
    float deceleration = 6.5f;  // inertia decay rate per second
    float elasticity = 5.0f;    // spring-back rate per second
    MovementType movementType = MovementType::Elastic;
    float maxDragValue = 50.0f;  // largest content move per drag event

    void SetRenderCellAction(RenderCell renderCell) { _renderCell = std::move(renderCell); }
    // Puts the content back at the top, stops any drag or coasting, and returns every cell to the pool, last
    // child first. The indices stay as they are until the next RefillCells.
    void ClearCells();
    // Renders every present cell again: child k gets entry _cellStartIndex + k.
    void RefreshCells();

    int Count() const override { return itemCount; }
    void SetCount(int count) override { itemCount = count; }
    void SetActive(bool active) override;

    int CellStartIndex() const { return _cellStartIndex; }
    int CellEndIndex() const { return _cellEndIndex; }
    float DragDelta() const { return _dragDelta; }
    bool IsDragging() const { return _isDraging; }

    uint32_t PointerEvents() const override {
        return eng::pointer_event::kBeginDrag | eng::pointer_event::kDrag | eng::pointer_event::kEndDrag;
    }
    void OnBeginDrag(eng::PointerEventData& event) override;
    void OnDrag(eng::PointerEventData& event) override;
    void OnEndDrag(eng::PointerEventData& event) override;

    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const eng::CloneMap& map) override;

protected:
    RecyclingScrollView() = default;
    // A copy takes the settings only: its cells, pool and drag state are its own.
    RecyclingScrollView(const RecyclingScrollView& other);

    // Whether drag input moves the content now.
    virtual bool DragAllowed() const = 0;

    // One cell each; see the list's class comment for the index rules.
    void AddCellAtEnd();
    void AddCellAtStart();
    void RemoveCellAtStart();
    void RemoveCellAtEnd();
    // The cell holding entry `index`, fetched from the pool, activated and rendered.
    eng::Node* NewCell(int index, bool atStart);
    void ReturnCell(eng::Node* cell);

    void UpdateViewBounds();
    void UpdateContentBounds();
    eng::Vec2 ContentPosition() const;
    void SetContentPosition(eng::Vec2 position);
    // Moves the content's y by `dy`.
    void MoveContent(float dy);
    // Moves the content towards `target` by the spring's share of this frame.
    void SpringTowards(eng::Vec2 target);
    float ContentHeight() const;
    float ViewHeight() const;
    // Rebuilds the content's layout now (what the frame's layout pass would do before drawing).
    void RebuildContent();
    // The drag step of the late update, shared by both lists: apply the delta, then let inertia decay.
    void ApplyDragDelta();
    // Forgets the drag in progress and the inertia of the last one: a list laid out anew starts at rest.
    void StopMoving();

    RenderCell _renderCell;
    int _cellStartIndex = 0;
    int _cellEndIndex = 0;
    float _dragDelta = 0.0f;
    bool _isDraging = false;
    ScrollBounds _viewBounds;
    ScrollBounds _contentBounds;
    float _deltaTime = 0.0f;
    eng::Vec2 _contentAnchorTopTarget{0.0f, 0.0f};
    eng::Vec2 _contentAnchorBottomTarget{0.0f, 0.0f};
    ViewObjectPool _viewObjectPool;
};

// Reads the shared settings of a list from its layout entry.
void ReadScrollViewSettings(RecyclingScrollView& s, eng::FieldReader& f);

}  // namespace forge
