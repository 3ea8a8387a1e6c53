/*
 * Turns finger presses and scroll events into enter, exit, down, up, click and drag calls on
 * interface nodes. Process leads to Down, Move and Up, which raycast through Aim, refresh the
 * hover path and send events to handlers chosen at press time; data_ carries that press from Down
 * to Up. Scroll acts out a drag with its own record, scroll_, which EndScroll closes when the
 * target changes, a press starts or the scrolling rests. Handlers are looked up from the hit node
 * towards the root.
 */
#include "platform/engine/ui/PointerDispatcher.h"

#include <algorithm>

#include "platform/engine/core/Guard.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EnabledLookup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"

namespace forge::eng {
namespace {

std::vector<PointerDispatcher*>& Dispatchers() {
    static std::vector<PointerDispatcher*> list;
    return list;
}

bool Takes(const Behaviour& b, uint32_t kind) {
    const auto* h = b.As<PointerHandler>();
    return h && (h->PointerEvents() & kind) && b.IsActiveAndEnabled();
}

// `kind` may combine several event bits; one behaviour that takes any of them is enough.
bool NodeTakes(const Node& n, uint32_t kind) {
    for (const auto& b : n.Behaviours())
        if (b->IsAlive() && Takes(*b, kind)) return true;
    return false;
}

}  // namespace

Camera* PointerEventData::PressEventCamera() const { return pressRaycast.camera.Get(); }
Camera* PointerEventData::EnterEventCamera() const { return currentRaycast.camera.Get(); }

// The dispatcher enabled last is the current one. When it is disabled, the one enabled before it
// takes over again.
PointerDispatcher* PointerDispatcher::Current() { return Dispatchers().empty() ? nullptr : Dispatchers().back(); }

void PointerDispatcher::OnEnable() { Dispatchers().push_back(this); }

void PointerDispatcher::OnDisable() {
    std::erase(Dispatchers(), this);
    // A press cut off by the dispatcher going away is forgotten, not finished; so is a scroll's drag.
    pressed_ = false;
    data_ = {};
    scrolling_ = false;
    scroll_ = {};
    hovered_.clear();
}

// `kind` must be a single event here: the switch compares the whole value, so a combined mask
// would reach the default case and call nothing.
void SendPointerEvent(Node& node, uint32_t kind, PointerEventData& data) {
    // A copy of the list: a handler may add or destroy behaviours.
    std::vector<Ref<Behaviour>> targets;
    for (const auto& b : node.Behaviours())
        if (b->IsAlive() && Takes(*b, kind)) targets.emplace_back(b.get());
    for (const Ref<Behaviour>& r : targets) {
        Behaviour* b = r.Get();
        // Asked again just before the call, since an earlier handler in this loop may have
        // destroyed or disabled this behaviour.
        if (!b || !b->IsActiveAndEnabled()) continue;
        GuardedCall([&] {
            switch (kind) {
                case pointer_event::kDown: b->OnPointerDown(data); break;
                case pointer_event::kUp: b->OnPointerUp(data); break;
                case pointer_event::kClick: b->OnPointerClick(data); break;
                case pointer_event::kEnter: b->OnPointerEnter(data); break;
                case pointer_event::kExit: b->OnPointerExit(data); break;
                case pointer_event::kInitializePotentialDrag:
                    // The cast result is not null, because Takes has already found a
                    // PointerHandler on each behaviour in the list.
                    b->As<PointerHandler>()->OnInitializePotentialDrag(data);
                    break;
                case pointer_event::kBeginDrag: b->OnBeginDrag(data); break;
                case pointer_event::kDrag: b->OnDrag(data); break;
                case pointer_event::kEndDrag: b->OnEndDrag(data); break;
                default: break;
            }
        });
    }
}

// The hit node itself comes first, so the nearest taker wins over those further up. A null hit
// gives null.
Node* PointerDispatcher::HandlerFor(Node* hit, uint32_t kind) {
    for (Node* n = hit; n; n = n->Parent())
        if (NodeTakes(*n, kind)) return n;
    return nullptr;
}

namespace {

// The raycast target that the graphic is, when the screen point hits it.
std::optional<RaycastResult> PointerHitOn(const GraphicEntry& entry, Vec2 screen) {
    const std::optional<Vec3> world = GraphicHitPoint(entry, screen);
    if (!world) return std::nullopt;
    return RaycastResult{&entry.graphic->GetNode(), entry.canvas, entry.camera, *world};
}

}  // namespace

std::vector<RaycastResult> PointerDispatcher::RaycastAll(Vec2 screen) const {
    std::vector<RaycastResult> hits;
    const std::vector<GraphicEntry> entries = CollectGraphicsInDrawOrder();
    // Goes backwards through the drawing order, so the hit drawn last, on top, comes first in the
    // result.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (std::optional<RaycastResult> hit = PointerHitOn(*it, screen)) hits.push_back(*hit);
    return hits;
}

// A tap asks only for the topmost target: the graphics below it are neither listed nor tested.
std::optional<RaycastResult> PointerDispatcher::Raycast(Vec2 screen) const {
    const std::optional<GraphicHit> hit = TopmostGraphicHit(screen);
    if (!hit) return std::nullopt;
    return RaycastResult{&hit->entry.graphic->GetNode(), hit->entry.canvas, hit->entry.camera, hit->world};
}

void PointerDispatcher::Process(const FingerEvent& event) {
    if (!IsActiveAndEnabled()) return;
    switch (event.phase) {
        case FingerPhase::Down:
            // A second down without an up in between continues the current press as a move;
            // starting over would lose the handlers still waiting for their up or end of drag.
            if (pressed_) {
                Move(event.position);
            } else {
                // The scroll's drag is ended before the press begins, so its target gets the end
                // event before any event of the new press.
                EndScroll();
                Down(event.position);
            }
            break;
        case FingerPhase::Move:
            if (pressed_) Move(event.position);
            break;
        case FingerPhase::Up:
            if (pressed_) Up(event.position);
            break;
    }
}

void PointerDispatcher::Aim(Vec2 position) {
    // Must be worked out before the position is overwritten on the next line.
    data_.delta = position - data_.position;
    data_.position = position;
    const std::optional<RaycastResult> hit = Raycast(position);
    data_.currentRaycast = hit ? *hit : RaycastResult{};
    over_ = data_.currentRaycast.node;
}

// Only the difference between the old and new paths is told. Moving from child B to child C of the
// same parent sends exit to B and enter to C, and nothing to the parent. Exits run from the
// innermost node outwards, enters from the outermost inwards.
void PointerDispatcher::UpdateHover(Node* target) {
    // Nodes from the target up; those no longer under the pointer are told first, then the new ones.
    // Both lists keep their room from one pointer event to the next.
    std::vector<Node*>& now = hoverPath_;
    now.clear();
    for (Node* n = target; n; n = n->Parent()) now.push_back(n);
    std::vector<Ref<Node>> before = std::move(hovered_);
    for (const Ref<Node>& r : before) {
        Node* n = r.Get();
        if (!n || std::find(now.begin(), now.end(), n) != now.end()) continue;
        SendPointerEvent(*n, pointer_event::kExit, data_);
    }
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        Node* n = *it;
        const bool had = std::find(before.begin(), before.end(), Ref<Node>(n)) != before.end();
        if (!had) SendPointerEvent(*n, pointer_event::kEnter, data_);
    }
    before.assign(now.begin(), now.end());
    hovered_ = std::move(before);
    // Set after the events, so exit and enter handlers still see the previous target in
    // pointerEnter.
    data_.pointerEnter = target;
}

void PointerDispatcher::Down(Vec2 position) {
    data_ = {};
    data_.position = position;
    Aim(position);
    data_.delta = {};
    data_.pressPosition = position;
    data_.pressRaycast = data_.currentRaycast;
    data_.eligibleForClick = true;
    pressed_ = true;
    Node* hit = data_.currentRaycast.node.Get();
    UpdateHover(hit);

    Selectable* s = hit ? EnabledInParents<Selectable>(*hit) : nullptr;
    // A press on nothing, or on a selectable that is not interactable, clears the selection.
    selected_ = s && s->IsInteractable() ? &s->GetNode() : nullptr;

    Node* down = HandlerFor(hit, pointer_event::kDown);
    Node* click = HandlerFor(hit, pointer_event::kClick);
    // Without a down handler the click handler stands in as the pressed node, so it can still
    // receive the up event.
    data_.pointerPress = down ? down : click;
    data_.pointerClick = click;
    data_.pointerDrag = HandlerFor(hit, pointer_event::kDrag | pointer_event::kBeginDrag);
    if (down) SendPointerEvent(*down, pointer_event::kDown, data_);
    // Fetched again through the reference, as the down handler may have destroyed the node.
    if (Node* drag = data_.pointerDrag.Get()) SendPointerEvent(*drag, pointer_event::kInitializePotentialDrag, data_);
}

void PointerDispatcher::Move(Vec2 position) {
    Aim(position);
    UpdateHover(data_.currentRaycast.node.Get());
    Node* drag = data_.pointerDrag.Get();
    if (!drag) return;
    // Measured from the press position, not from the last move, so slow movement adds up: with a
    // threshold of 10, steps of 4 in one direction start the drag on the third.
    if (!data_.dragging && (position - data_.pressPosition).Length() >= dragThreshold) {
        SendPointerEvent(*drag, pointer_event::kBeginDrag, data_);
        data_.dragging = true;
        // When another node takes the drag, the pressed one gets its up now and loses the click.
        // When one node takes both, the press stays and a click can still follow.
        if (data_.pointerPress != data_.pointerDrag) EndPressWithoutClick();
    }
    // The move that begins the drag also falls through to here and sends the first drag event. The
    // target is fetched again because the calls above may have destroyed it.
    if (data_.dragging)
        if (Node* d = data_.pointerDrag.Get()) SendPointerEvent(*d, pointer_event::kDrag, data_);
}

void PointerDispatcher::EndPressWithoutClick() {
    data_.eligibleForClick = false;
    if (Node* press = data_.pointerPress.Get()) SendPointerEvent(*press, pointer_event::kUp, data_);
    // Cleared so that the later Up does not send a second up event.
    data_.pointerPress.Reset();
}

void PointerDispatcher::WorldTookDrag() {
    // Does nothing once an interface drag has begun or the click is already lost, so repeated
    // calls send only one up.
    if (pressed_ && data_.eligibleForClick && !data_.dragging) EndPressWithoutClick();
}

// The order is up, click, end of drag, then exits; `dragging` is cleared after the end event, so
// the handlers before that point still see it set.
void PointerDispatcher::Up(Vec2 position) {
    Aim(position);
    UpdateHover(data_.currentRaycast.node.Get());
    if (Node* press = data_.pointerPress.Get()) SendPointerEvent(*press, pointer_event::kUp, data_);
    // Compares handlers, not hit nodes: pressing a button's label and releasing on its icon is
    // still a click if both lead to the same click handler.
    Node* clickNow = HandlerFor(data_.currentRaycast.node.Get(), pointer_event::kClick);
    if (data_.eligibleForClick && clickNow && data_.pointerClick.Get() == clickNow)
        SendPointerEvent(*clickNow, pointer_event::kClick, data_);
    if (data_.dragging)
        if (Node* d = data_.pointerDrag.Get()) SendPointerEvent(*d, pointer_event::kEndDrag, data_);
    data_.dragging = false;
    pressed_ = false;
    UpdateHover(nullptr);  // a finger that lifts leaves everything
    data_.pointerPress.Reset();
    data_.pointerDrag.Reset();
    data_.pointerClick.Reset();
}

namespace {

Node* ListUnder(const std::optional<RaycastResult>& hit) {
    return PointerDispatcher::HandlerFor(hit ? hit->node.Get() : nullptr,
                                         pointer_event::kDrag | pointer_event::kBeginDrag);
}

// A canvas outside world space claims input over its graphics even where no handler wants it.
bool OnScreenCanvas(const std::optional<RaycastResult>& hit) {
    const Canvas* canvas = hit ? hit->canvas.Get() : nullptr;
    return canvas && canvas->RootRenderMode() != RenderMode::WorldSpace;
}

}  // namespace

bool PointerDispatcher::TakesDragAt(Vec2 screen) const {
    if (!IsActiveAndEnabled()) return false;
    const std::optional<RaycastResult> hit = Raycast(screen);
    return ListUnder(hit) || OnScreenCanvas(hit);
}

bool PointerDispatcher::Scroll(const ScrollEvent& event) {
    // While a press is held, the scroll is reported as taken but has no effect; a disabled
    // dispatcher without a press returns false.
    if (!IsActiveAndEnabled() || pressed_) return pressed_;
    const std::optional<RaycastResult> hit = Raycast(event.position);
    Node* list = ListUnder(hit);
    // Also true when the old target has been destroyed and another one is now under the pointer,
    // since its reference then gives null.
    if (scrolling_ && scroll_.pointerDrag.Get() != list) EndScroll();
    if (!list) return OnScreenCanvas(hit);
    // The first scroll event opens the drag with initialize and begin; later ones over the same
    // target only add drag events. A list implies a hit, so *hit is valid here.
    if (!scrolling_) {
        scroll_ = {};
        scroll_.position = scroll_.pressPosition = event.position;
        scroll_.currentRaycast = scroll_.pressRaycast = *hit;
        scroll_.pointerEnter = hit->node;
        scroll_.pointerDrag = list;
        scrolling_ = true;
        SendPointerEvent(*list, pointer_event::kInitializePotentialDrag, scroll_);
        if (Node* drag = scroll_.pointerDrag.Get())
            SendPointerEvent(*drag, pointer_event::kBeginDrag, scroll_);
        scroll_.dragging = true;
    }
    // Unscaled time is used, so changes to the game's time scale do not alter how long a scroll is
    // held.
    lastScroll_ = Time().unscaledTime;
    scroll_.delta = event.delta;
    // The position is moved as if a finger were dragging, while the real pointer may rest. From
    // (100, 200), two deltas of (0, 30) end at (100, 260).
    scroll_.position += event.delta;
    if (Node* drag = scroll_.pointerDrag.Get()) SendPointerEvent(*drag, pointer_event::kDrag, scroll_);
    return true;
}

void PointerDispatcher::EndRestingScroll() {
    if (scrolling_ && Time().unscaledTime - lastScroll_ >= kScrollHoldSeconds) EndScroll();
}

void PointerDispatcher::EndScroll() {
    if (!scrolling_) return;
    // Cleared before the event is sent, so a handler that leads back here returns at once and no
    // second end is sent.
    scrolling_ = false;
    if (Node* drag = scroll_.pointerDrag.Get()) SendPointerEvent(*drag, pointer_event::kEndDrag, scroll_);
    scroll_ = {};
}

namespace {

void ReadDispatcher(PointerDispatcher& d, FieldReader& f) { f.Read("dragThreshold", d.dragThreshold); }

}  // namespace

FORGE_REGISTER_BEHAVIOUR(PointerDispatcher, "PointerDispatcher", &ReadDispatcher);

}  // namespace forge::eng
