#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <deque>

#include "platform/engine/core/Node.h"
#include "platform/engine/core/World.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectSteps.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/ui/EnabledLookup.h"

namespace forge::eng {
namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Moves on when a canvas is enabled or disabled; with Node::MoveRound it tells when the root canvases
// may have changed.
uint32_t registryRound = 0;

Canvas* ParentCanvas(const Node& n) { return n.Parent() ? EnabledInParents<Canvas>(*n.Parent()) : nullptr; }

Vec2 ScreenSize() {
    return {static_cast<float>(std::max(1, Screen().width)), static_cast<float>(std::max(1, Screen().height))};
}

// Raises a flag for a scope and puts back what it was (a pass or search run from inside another finds it
// raised).
struct FlagScope {
    explicit FlagScope(bool& f) : flag(f), was(f) { flag = true; }
    ~FlagScope() { flag = was; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
    bool& flag;
    const bool was;
};

// Moves on each time ActiveRootCanvases builds its list again: an equal number means the same list.
uint32_t rootsBuilt = 0;

// Kept until a canvas comes or goes or a node with a canvas at or below it moves in the tree (enabled
// canvases listen to the moves of their nodes). Nothing else changes the list: a canvas is enabled only on
// an active node, a node that stops being active disables its canvases, and the tree order of two nodes
// changes only when one of them or an ancestor moves.
const std::vector<Canvas*>& ActiveRootCanvases() {
    static std::vector<Canvas*> kept;
    static uint32_t keptMoves = 0, keptRegistry = 0;
    static bool valid = false;
    if (valid && keptMoves == Node::MoveRound() && keptRegistry == registryRound) return kept;
    // Each root's place in the world's tree (the sibling indices from the top down), all in one buffer that
    // keeps its capacity from one build to the next; the roots are ordered by them, as the paths compare.
    struct Root {
        size_t begin, end;
        Canvas* canvas;
    };
    static std::vector<int> paths;
    static std::vector<Root> roots;
    paths.clear();
    roots.clear();
    for (Canvas* c : Registry()) {
        if (!c->GetNode().ActiveInHierarchy() || !c->IsRootCanvas()) continue;
        const size_t begin = paths.size();
        for (const Node* x = &c->GetNode(); x; x = x->Parent()) paths.push_back(x->SiblingIndex());
        std::reverse(paths.begin() + static_cast<std::ptrdiff_t>(begin), paths.end());
        roots.push_back({begin, paths.size(), c});
    }
    const int* at = paths.data();
    std::stable_sort(roots.begin(), roots.end(), [at](const Root& a, const Root& b) {
        return std::lexicographical_compare(at + a.begin, at + a.end, at + b.begin, at + b.end);
    });
    kept.clear();
    for (const Root& r : roots) kept.push_back(r.canvas);
    keptMoves = Node::MoveRound();
    keptRegistry = registryRound;
    valid = true;
    ++rootsBuilt;
    return kept;
}

// World-space units draw first (but for those sorted among the overlays), overlays last.
int DrawGroup(const Canvas& root, bool hasCamera) {
    if (root.renderMode == RenderMode::WorldSpace) return root.sortAmongOverlays ? 2 : 0;
    return hasCamera ? 1 : 2;
}
int DrawGroup(const Canvas& root) {
    return DrawGroup(root, root.EventCamera() != nullptr);
}

std::optional<Rect> ScreenBounds(Node& node, const Camera* camera) {
    const auto corners = GetWorldCorners(node);
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const Vec3& c : corners) {
        const Vec2 s = WorldToScreenPoint(camera, c);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    if (!(hi.x >= lo.x && hi.y >= lo.y)) return std::nullopt;
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct Unit {
    Canvas* canvas;
    int group;
    int order;
    std::vector<GraphicEntry> entries;
};

// A branch without an enabled graphic or mask adds nothing.
void Visit(Node& node, Unit* unit, std::deque<Unit>& units, std::optional<Rect> clip, Camera* camera, int group) {
    if (!node.ActiveInHierarchy() || node.CountedBelow(Node::Counted::Drawables) == 0) return;
    // Enabled canvases count as move listeners: where none is at or below, none is on the node either.
    if (&node != &unit->canvas->GetNode() && node.CountedBelow(Node::Counted::MoveListeners) > 0) {
        Canvas* c = EnabledOn<Canvas>(node);
        if (c && c->overrideSorting) {
            units.push_back({c, group, c->sortingOrder, {}});
            unit = &units.back();
        }
    }
    if (EnabledOn<RectMask2D>(node)) {
        const std::optional<Rect> r = ScreenBounds(node, camera);
        const Rect mine = r ? *r : Rect{};
        clip = clip ? Intersect(*clip, mine) : mine;
    }
    for (const auto& b : node.Behaviours())
        if (Graphic* g = b->As<Graphic>(); g && g->IsActiveAndEnabled() && g->IsAlive())
            unit->entries.push_back({g, unit->canvas, camera, clip});
    for (Node* c : node.Children()) Visit(*c, unit, units, clip, camera, group);  // nothing here changes the tree
}

}  // namespace

const std::vector<Canvas*>& Canvas::AllCanvases() { return Registry(); }

void Canvas::OnEnable() {
    Registry().push_back(this);
    ++registryRound;
    GetNode().CountBelow(Node::Counted::MoveListeners, 1);
    rest_.atRest = false;
    rest_.round = 0;  // its first pass goes over everything
    placed_.valid = false;
    // Placed at once, so that what is built under it this frame already sits where it will be drawn.
    if (IsRootCanvas() && renderMode != RenderMode::WorldSpace) PlaceOnScreen();
    SyncRectTransforms(GetNode());
}
void Canvas::OnDisable() {
    std::erase(Registry(), this);
    ++registryRound;
    GetNode().CountBelow(Node::Counted::MoveListeners, -1);
}

void RectMask2D::OnEnable() {
    GetNode().CountBelow(Node::Counted::Drawables, 1);
    GetNode().CountBelow(Node::Counted::RaycastTargets, 1);  // hit tests place masks on their way
}
void RectMask2D::OnDisable() {
    GetNode().CountBelow(Node::Counted::Drawables, -1);
    GetNode().CountBelow(Node::Counted::RaycastTargets, -1);
}

bool Canvas::IsRootCanvas() const { return ParentCanvas(GetNode()) == nullptr; }

Canvas* Canvas::RootCanvas() {
    Canvas* c = this;
    while (Canvas* p = ParentCanvas(c->GetNode())) c = p;
    return c;
}

RenderMode Canvas::RootRenderMode() const { return const_cast<Canvas*>(this)->RootCanvas()->renderMode; }

// Nothing marked since the pass began means the pass itself marked nothing, so it changed nothing; what it
// passed over was left derived by an earlier pass and has not changed since either.
bool Canvas::RectsAtRest() const {
    const Node& node = GetNode();
    const Node* parent = node.Parent();
    return rest_.atRest && node.ChangeMark() < rest_.round && !rest_.parentRect &&
           !(parent && parent->Rect());
}

float Canvas::ScaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return 1.0f;
    const Vec2 ref = root->referenceResolution;
    const Vec2 screen = ScreenSize();
    if (!(ref.x > 0.0f && ref.y > 0.0f)) return 1.0f;
    // Blended in log space, so matching halfway between a wide and a tall screen scales evenly.
    const float lw = std::log2(screen.x / ref.x);
    const float lh = std::log2(screen.y / ref.y);
    const float m = std::clamp(root->matchWidthOrHeight, 0.0f, 1.0f);
    const float f = std::exp2(lw + (lh - lw) * m);
    return std::isfinite(f) && f > 0.0f ? f : 1.0f;
}

namespace {

// `mainCamera` gives the main camera, asked for only by a world-space root without a camera of its own.
template <class MainCamera>
Camera* EventCameraOfRoot(const Canvas& root, MainCamera mainCamera) {
    switch (root.renderMode) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root.worldCamera.Get();
        case RenderMode::WorldSpace: {
            Camera* c = root.worldCamera.Get();
            return c ? c : mainCamera();
        }
    }
    return nullptr;
}

Camera* EventCameraOfRoot(const Canvas& root) {
    return EventCameraOfRoot(root, [] { return Camera::Main(); });
}

}  // namespace

Camera* Canvas::EventCamera() const { return EventCameraOfRoot(*const_cast<Canvas*>(this)->RootCanvas()); }

// Only root canvases are placed, so the canvas's own settings and camera are its root's.
bool Canvas::PlacementHolds() const {
    const Placed& p = placed_;
    if (!p.valid) return false;
    const ScreenInfo& screen = Screen();
    if (screen.width != p.screenWidth || screen.height != p.screenHeight || renderMode != p.renderMode ||
        !SameBits(referenceResolution, p.referenceResolution) || !SameBits(matchWidthOrHeight, p.matchWidthOrHeight) ||
        !SameBits(planeDistance, p.planeDistance) || Node::MoveRound() != p.moveRound)
        return false;
    if (const Camera* cam = EventCameraOfRoot(*this); cam != p.camera) {
        return false;
    } else if (cam && (cam->Id() != p.cameraId || cam->GetNode().PlacementVersion() != p.cameraVersion ||
                       !SameBits(cam->orthographicSize, p.orthographicSize))) {
        return false;
    }
    const Node& node = GetNode();
    const Node* parent = node.Parent();
    if (parent != p.parent || (parent && (parent->PlacementVersion() != p.parentVersion || parent->Rect())))
        return false;
    const RectData* r = node.Rect();
    return r && SameBits(node.LocalPosition(), p.localPosition) && SameBits(node.LocalRotation(), p.localRotation) &&
           SameBits(node.LocalScale(), p.localScale) && SameRectBits(*r, p.rect);
}

void Canvas::PlaceOnScreen() {
    if (PlacementHolds()) return;
    Placed& p = placed_;
    p.valid = false;
    Node& node = GetNode();
    const Vec2 screen = ScreenSize();
    const float f = ScaleFactor();
    const Vec2 size = screen / f;
    RectData& r = RectAccess::Ensure(node);
    const Vec2 centre{0.5f, 0.5f};
    if (!SameBits(r.anchorMin, centre) || !SameBits(r.anchorMax, centre) || !SameBits(r.pivot, centre) ||
        !SameBits(r.sizeDelta, size)) {
        r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
        r.sizeDelta = size;
        node.MarkShapeChanged();
    }
    Vec3 position{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
    Quat rotation;
    float scale = f;
    const Camera* cam = EventCamera();
    if (cam) {
        position = cam->GetNode().Position() + cam->Forward() * planeDistance;
        rotation = cam->GetNode().Rotation();
        scale = size.y != 0.0f ? 2.0f * cam->orthographicSize / size.y : 1.0f;
        // Read now, while the camera's placement holds, and before this canvas moves (which may move it).
        p.cameraVersion = cam->GetNode().PlacementVersion();
        p.cameraId = cam->Id();
        p.orthographicSize = cam->orthographicSize;
    }
    node.SetPosition(position);
    node.SetRotation(rotation);
    const Node* parent = node.Parent();
    const Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
    node.SetLocalScale({ps.x != 0.0f ? scale / ps.x : scale, ps.y != 0.0f ? scale / ps.y : scale,
                        ps.z != 0.0f ? scale / ps.z : scale});
    AdoptLocalPosition(node);
    // A parent with a rectangle places the anchored position too; such a canvas is placed every time.
    if (parent && parent->Rect()) return;
    const ScreenInfo& info = Screen();
    p.screenWidth = info.width;
    p.screenHeight = info.height;
    p.renderMode = renderMode;
    p.referenceResolution = referenceResolution;
    p.matchWidthOrHeight = matchWidthOrHeight;
    p.planeDistance = planeDistance;
    p.camera = cam;
    p.moveRound = Node::MoveRound();
    p.parent = parent;
    p.parentVersion = parent ? parent->PlacementVersion() : 0;  // its placement holds: its scale was just read
    p.localPosition = node.LocalPosition();
    p.localRotation = node.LocalRotation();
    p.localScale = node.LocalScale();
    p.rect = r;
    p.valid = true;
}

GroupState EffectiveGroup(const Node& node) {
    GroupState s;
    for (const Node* n = &node; n; n = n->Parent()) {
        bool stop = false;
        for (const auto& b : n->Behaviours()) {
            CanvasGroup* g = b->As<CanvasGroup>();
            if (!g || !g->IsActiveAndEnabled() || !g->IsAlive()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

std::vector<GraphicEntry> CollectGraphicsInDrawOrder() {
    std::deque<Unit> units;  // stable addresses while units are added
    for (Canvas* root : ActiveRootCanvases()) {
        const int group = DrawGroup(*root);
        units.push_back({root, group, root->sortingOrder, {}});
        Visit(root->GetNode(), &units.back(), units, std::nullopt, root->EventCamera(), group);
    }
    std::vector<const Unit*> order;
    for (const Unit& u : units) order.push_back(&u);
    std::stable_sort(order.begin(), order.end(), [](const Unit* a, const Unit* b) {
        return a->group != b->group ? a->group < b->group : a->order < b->order;
    });
    std::vector<GraphicEntry> out;
    for (const Unit* u : order) out.insert(out.end(), u->entries.begin(), u->entries.end());
    return out;
}

namespace {

// The ray through a screen point, seen through `camera` (null: straight into the screen).
Ray ScreenRay(Vec2 screen, const Camera* camera) {
    if (camera) return camera->ScreenPointToRay(screen);
    return {{screen.x, screen.y, 0.0f}, {0, 0, 1}};
}

// Where the ray meets the plane of the node's rectangle, with the node placed as it stands.
[[gnu::always_inline]] inline std::optional<Vec3> OnRectPlane(const Node& node, const Ray& ray) {
    const Vec3 planePoint = node.Position();
    // Unturned, as most interface nodes are: the identity (+0 parts) turns the z axis into exactly itself.
    const Quat rotation = node.Rotation();
    const Vec3 normal = SameBits(rotation, Quat{}) ? Vec3{0, 0, 1} : rotation * Vec3{0, 0, 1};
    const float denom = Vec3::Dot(ray.direction, normal);
    if (std::fabs(denom) < 1e-6f) return std::nullopt;
    const float t = Vec3::Dot(planePoint - ray.origin, normal) / denom;
    return ray.GetPoint(t);
}

// A point inside every mask above the node (and on it).
bool InsideMasks(Node& node, Vec2 screen, const Camera* camera) {
    for (Node* n = &node; n; n = n->Parent()) {
        if (EnabledOn<RectMask2D>(*n) && !RectangleContainsScreenPoint(*n, screen, camera)) return false;
    }
    return true;
}

// The rest of GraphicHitPoint once the graphic's chain has been synced.
std::optional<Vec3> HitAfterSync(Node& node, Vec2 screen, const Camera* camera) {
    const std::optional<Vec3> world = OnRectPlane(node, ScreenRay(screen, camera));
    if (!world) return std::nullopt;
    if (!GetRect(node).Contains(node.InverseTransformPoint(*world).XY())) return std::nullopt;
    if (!InsideMasks(node, screen, camera)) return std::nullopt;
    return world;
}

// A sorting unit of TopmostGraphicHit: a root canvas, or a nested one that sorts on its own.
struct TopUnit {
    Canvas* canvas;
    Canvas* root;  // the root canvas it lies in (itself for a root)
    int group;
    int order;
    Camera* camera;
    bool operator==(const TopUnit&) const = default;
};

// What a hit search asks of a behaviour's class, found once per class (kinds are small numbers).
enum HitTraits : uint8_t { kHitGraphic = 1, kHitGroup = 2, kHitMask = 4, kHitKnown = 8 };
std::vector<uint8_t> traitsByKind;
[[gnu::noinline]] uint8_t FindTraits(Behaviour& b) {
    const auto traits = static_cast<uint8_t>(kHitKnown | (b.As<Graphic>() ? kHitGraphic : 0) |
                                             (b.As<CanvasGroup>() ? kHitGroup : 0) |
                                             (b.As<RectMask2D>() ? kHitMask : 0));
    const BehaviourKind kind = b.Kind();
    if (kind == 0) return traits;
    if (kind >= traitsByKind.size()) traitsByKind.resize(kind + 1, 0);
    traitsByKind[kind] = traits;
    return traits;
}
inline uint8_t TraitsOf(Behaviour& b) {
    const BehaviourKind kind = b.Kind();
    if (kind != 0 && kind < traitsByKind.size() && traitsByKind[kind]) return traitsByKind[kind];
    return FindTraits(b);
}

// An enabled mask on the node (what EnabledOn<RectMask2D> finds), told by the classes' traits.
bool HasEnabledMask(const Node& node) {
    for (const auto& b : node.Behaviours())
        if ((TraitsOf(*b) & kHitMask) && b->IsActiveAndEnabled() && b->IsAlive()) return true;
    return false;
}

// The nested sorting units below `node`, in the order Visit meets them: only the branches with a canvas
// are walked. The masks on the way are placed, as drawing them would place them.
inline bool MayHoldNestedUnit(const Node& node) {
    return node.ActiveInHierarchy() && node.CountedBelow(Node::Counted::Drawables) != 0 &&
           node.CountedBelow(Node::Counted::MoveListeners) != 0;
}
// The node is one MayHoldNestedUnit lets through; its children are asked before they are walked.
void WalkNestedTopUnits(Node& node, const TopUnit& within, std::vector<TopUnit>& units) {
    bool ownCanvas = &node == &within.canvas->GetNode();
    if (!ownCanvas) {
        Canvas* c = EnabledOn<Canvas>(node);
        if (c && c->overrideSorting) {
            units.push_back({c, within.root, within.group, c->sortingOrder, within.camera});
            const TopUnit nested = units.back();  // a copy: the list grows below
            WalkNestedTopUnits(node, nested, units);
            return;
        }
        ownCanvas = c != nullptr;
    }
    if (HasEnabledMask(node)) SyncRectChain(node);
    // The children's counts and the node's own canvases make up the node's count: once the children met
    // hold all the canvases not on the node, the rest hold none, and none of them would be walked.
    int canvasesLeft = node.CountedBelow(Node::Counted::MoveListeners) - (ownCanvas ? 1 : 0);
    for (Node* c : node.Children()) {
        if (canvasesLeft <= 0) break;
        canvasesLeft -= c->CountedBelow(Node::Counted::MoveListeners);
        if (MayHoldNestedUnit(*c)) WalkNestedTopUnits(*c, within, units);
    }
}
void FindNestedTopUnits(Node& node, const TopUnit& within, std::vector<TopUnit>& units) {
    if (MayHoldNestedUnit(node)) WalkNestedTopUnits(node, within, units);
}

// One node on the way down a unit: what its graphics' hit tests need from above, found once for all of
// them. Nodes are synced as testing a graphic syncs its chain, but each only once while the chain above it
// stays settled (syncing it again would change nothing); an unsettled chain is synced again every time.
struct HitFrame {
    Node* node;
    HitFrame* up;           // null on the unit's canvas node
    Vec2 parentSize;        // GetRectSize of the parent
    bool blocks = true;     // no canvas group at or above it stops raycasts
    bool mask = false;      // an enabled mask on the node
    bool settled = false;   // synced, with everything above, and another sync would change nothing
    int8_t inside = -1;     // the point inside every mask at and above it (-1: not known yet)
    uint32_t insideEpoch = 0;
};

class HitSearch {
public:
    explicit HitSearch(Vec2 screen) : screen_(screen) {}

    // Searches one unit from its last drawn graphic; true when it found one (see Found).
    bool Unit(const TopUnit& unit) {
        unit_ = &unit;
        atRest_ = unit.root->RectsAtRest();  // nothing a search does changes that
        ++epoch_;  // a new unit asks its masks afresh
        Node& node = unit.canvas->GetNode();
        const Node* parent = node.Parent();
        HitFrame frame{&node, nullptr, parent && parent->Rect() ? GetRectSize(*parent) : Vec2{}};
        if (parent) frame.blocks = EffectiveGroup(*parent).blocksRaycasts;
        return MaySearch(node) && Search(frame);
    }
    const std::optional<GraphicHit>& Found() const { return found_; }

private:
    // Top-down: the last child's branch first, the node's own graphics last;
    // branches of nested units that sort on their own are theirs. A branch with no raycast target and no
    // mask is passed over: nothing in it would be tested or placed (MaySearch, asked before the call).
    static bool MaySearch(const Node& node) {
        return node.ActiveInHierarchy() && node.CountedBelow(Node::Counted::RaycastTargets) != 0;
    }
    bool Search(HitFrame& f) {
        Node& node = *f.node;
        if (f.up && node.CountedBelow(Node::Counted::MoveListeners) > 0) {
            Canvas* c = EnabledOn<Canvas>(node);
            if (c && c->overrideSorting) return false;
        }
        bool ownBlocks = true, ignoreAbove = false, graphics = false;
        for (const auto& b : node.Behaviours()) {
            const uint8_t traits = TraitsOf(*b);
            graphics = graphics || (traits & kHitGraphic);
            if (!(traits & (kHitGroup | kHitMask)) || !b->IsActiveAndEnabled() || !b->IsAlive()) continue;
            if (traits & kHitGroup) {
                const auto* g = static_cast<const CanvasGroup*>(b.get());  // the traits say it is one
                ownBlocks = ownBlocks && g->blocksRaycasts;
                ignoreAbove = ignoreAbove || g->ignoreParentGroups;
            } else {
                f.mask = true;
            }
        }
        if (f.up) f.blocks = f.up->blocks;
        f.blocks = ownBlocks && (ignoreAbove || f.blocks);
        if (f.mask) Sync(f);  // drawing places a mask to clip with it
        // Where the syncs change nothing, a mask the point lies outside of hides every graphic below it:
        // their tests would each fail on it, and would place nothing on the way.
        if (f.mask && atRest_ && f.settled) {
            CurrentRay();
            if (!Inside(f)) return false;
        }
        const std::vector<Node*>& children = node.Children();
        if (!children.empty()) {
            const Vec2 size = RectSizeIn(node, f.parentSize);
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                Node* c = *it;
                if (!MaySearch(*c)) continue;
                HitFrame child{c, &f, size};
                if (Search(child)) return true;
            }
        }
        if (!graphics || !f.blocks) return false;
        const auto& behaviours = node.Behaviours();
        for (auto it = behaviours.rbegin(); it != behaviours.rend(); ++it) {
            if (!(TraitsOf(**it) & kHitGraphic)) continue;
            auto* g = static_cast<Graphic*>(it->get());
            if (!g->IsActiveAndEnabled() || !g->IsAlive() || !g->raycastTarget) continue;
            if (std::optional<Vec3> world = Test(f)) {
                found_ = GraphicHit{{g, unit_->canvas, unit_->camera, std::nullopt}, *world};
                return true;
            }
        }
        return false;
    }

    // What SyncRectChain(node) does, less what would change nothing; true when the chain is settled.
    bool Sync(HitFrame& f) {
        if (f.settled) return true;
        bool above = true;
        if (f.up) {
            above = Sync(*f.up);
            SyncRectNode(*f.node, f.parentSize);
        } else {
            SyncRectChain(*f.node);
            for (const Node* n = f.node->Parent(); n && above; n = n->Parent()) above = RectNodeSettled(*n);
        }
        f.settled = above && RectNodeSettled(*f.node);
        return f.settled;
    }

    std::optional<Vec3> Test(HitFrame& f) {
        Node& node = *f.node;
        const Camera* camera = unit_->camera;
        // With nothing left to sync, a mask's answer holds for every graphic below it; otherwise each test
        // goes the whole way, as it syncs again. The masks are asked first: most graphics of a list lie
        // outside its mask where the point is, and need not be met on their own planes.
        if (!Sync(f)) return HitAfterSync(node, screen_, camera);
        const Ray& ray = CurrentRay();
        if (!Inside(f)) return std::nullopt;
        const std::optional<Vec3> world = OnRectPlane(node, ray);
        if (!world) return std::nullopt;
        const Vec2 local = node.InverseTransformPoint(*world).XY();
        if (!RectIn(node, f.parentSize).Contains(local)) return std::nullopt;
        return world;
    }

    // Only asked of settled chains, where the masks' own syncs change nothing (so the answer is the same
    // before or after the graphic's own test), right after CurrentRay (a camera that moved since the
    // answers were found makes them void).
    bool Inside(HitFrame& f) {
        if (f.inside < 0 || f.insideEpoch != epoch_) {
            bool in = !f.mask || RectangleContainsScreenPoint(*f.node, screen_, unit_->camera);
            if (in) in = f.up ? Inside(*f.up) : AboveInside();
            f.inside = in ? 1 : 0;
            f.insideEpoch = epoch_;
        }
        return f.inside > 0;
    }
    bool AboveInside() {
        if (aboveInside_ < 0 || aboveEpoch_ != epoch_) {
            Node* parent = unit_->canvas->GetNode().Parent();
            aboveInside_ = !parent || InsideMasks(*parent, screen_, unit_->camera) ? 1 : 0;
            aboveEpoch_ = epoch_;
        }
        return aboveInside_ > 0;
    }

    // The ray moves only with the camera's placement, which a sync below a canvas could in principle change.
    const Ray& CurrentRay() {
        const Camera* camera = unit_->camera;
        if (!camera) {
            ray_ = ScreenRay(screen_, nullptr);
            rayCamera_ = nullptr;  // what was kept for a camera is overwritten
        } else if (rayCamera_ != camera || rayVersion_ != camera->GetNode().PlacementVersion()) {
            ray_ = ScreenRay(screen_, camera);
            rayCamera_ = camera;
            rayVersion_ = camera->GetNode().PlacementVersion();
            ++epoch_;
        }
        return ray_;
    }

    Vec2 screen_;
    const TopUnit* unit_ = nullptr;
    bool atRest_ = false;  // the unit's root canvas RectsAtRest
    uint32_t epoch_ = 0;
    int8_t aboveInside_ = -1;
    uint32_t aboveEpoch_ = 0;
    Ray ray_;
    const Camera* rayCamera_ = nullptr;
    uint32_t rayVersion_ = 0;
    std::optional<GraphicHit> found_;
};

}  // namespace

std::optional<Vec3> GraphicHitPoint(const GraphicEntry& entry, Vec2 screen) {
    Graphic* g = entry.graphic;
    if (!g->raycastTarget) return std::nullopt;
    Node& node = g->GetNode();
    if (!EffectiveGroup(node).blocksRaycasts) return std::nullopt;
    SyncRectChain(node);
    return HitAfterSync(node, screen, entry.camera);
}

std::optional<GraphicHit> TopmostGraphicHit(Vec2 screen) {
    // The root canvases and the nested ones that sort on their own, in a list kept for its capacity (a
    // search that ran inside another would take a list of its own).
    static std::vector<TopUnit> kept;
    static bool keptInUse = false;
    std::vector<TopUnit> own;
    std::vector<TopUnit>& units = keptInUse ? own : kept;
    const FlagScope use(keptInUse);
    units.clear();
    // The main camera is looked up once: gathering the units places masks at most, which leaves the
    // cameras as they are.
    Camera* main = nullptr;
    bool mainFound = false;
    auto mainCamera = [&] {
        if (!mainFound) {
            main = Camera::Main();
            mainFound = true;
        }
        return main;
    };
    for (Canvas* root : ActiveRootCanvases()) {  // root canvases only
        Camera* camera = EventCameraOfRoot(*root, mainCamera);
        const int group = DrawGroup(*root, camera != nullptr);
        units.push_back({root, root, group, root->sortingOrder, camera});
        const TopUnit rootUnit = units.back();
        FindNestedTopUnits(root->GetNode(), rootUnit, units);
    }
    // A stable insertion sort: the list is short. Taps mostly meet the units the last search met, in the
    // same order; their sorted order is then the one the last sort left.
    static std::vector<TopUnit> lastGathered, lastSorted;
    if (units == lastGathered) {
        units = lastSorted;
    } else {
        lastGathered = units;
        for (size_t i = 1; i < units.size(); ++i) {
            const TopUnit u = units[i];
            size_t j = i;
            for (; j > 0; --j) {
                const TopUnit& a = units[j - 1];
                if (!(u.group != a.group ? u.group < a.group : u.order < a.order)) break;
                units[j] = a;
            }
            units[j] = u;
        }
        lastSorted = units;
    }
    HitSearch search(screen);
    for (auto it = units.rbegin(); it != units.rend(); ++it)
        if (search.Unit(*it)) return search.Found();
    return std::nullopt;
}

namespace {

// What UpdateCanvases saw at the end of its last whole pass.
struct Settled {
    bool valid = false;
    bool calledBack = false;
    bool allAtRest = false;  // every root was left at rest
    uint32_t marks = 0;
    uint32_t moves = 0;
    uint32_t registry = 0;
    bool Holds() const {
        return valid && marks == Node::MarkCount() && moves == Node::MoveRound() && registry == registryRound;
    }
    void Note(bool atRest) {
        valid = !calledBack;
        allAtRest = atRest;
        marks = Node::MarkCount();
        moves = Node::MoveRound();
        registry = registryRound;
    }
};

}  // namespace

void UpdateCanvases(bool rebuildLayouts) {
    NoteLayoutSettingChanges();
    // A copy, as a pass may enable or disable canvases; kept for its capacity, unless a pass calls back in.
    // The outer pass's copy is taken again only when the list was built again since.
    static std::vector<Canvas*> kept;
    static uint32_t keptBuild = 0;
    static bool keptValid = false;
    static bool inPass = false;
    std::vector<Canvas*> nested;
    std::vector<Canvas*>& roots = inPass ? nested : kept;
    const std::vector<Canvas*>& active = ActiveRootCanvases();
    if (inPass) {
        nested = active;
    } else if (!keptValid || keptBuild != rootsBuilt) {
        kept = active;
        keptBuild = rootsBuilt;
        keptValid = true;
    }
    const FlagScope scope(inPass);
    for (Canvas* c : roots)
        if (c->renderMode != RenderMode::WorldSpace) c->PlaceOnScreen();
    // A pass that only syncs, with no node marked and the same roots since the last pass ended, would go
    // over what that pass left synced: every rectangle it met is where another sync puts it. A layout pass
    // would pass over every root when that pass left them all at rest. (Each pass keeps to its own root's
    // tree, and calls nothing that could mark another's.)
    static Settled settled;
    const bool outermost = !scope.was;
    if (!outermost) {
        settled.calledBack = true;  // the outer pass may have marked after this one
    } else {
        if ((!rebuildLayouts || settled.allAtRest) && settled.Holds()) return;
        settled.calledBack = false;
    }
    bool allAtRest = true;
    for (Canvas* c : roots) {
        Node& node = c->GetNode();
        Canvas::Rest& rest = c->rest_;
        const Node* parent = node.Parent();
        const RectData* above = parent ? parent->Rect() : nullptr;
        // With no rectangle above now or at the last pass, what lies above is the same: the pass kept zeros.
        if (rest.atRest && !above && !rest.parentRect && node.LayoutMark() < rest.round) continue;
        const Vec2 parentSize = above ? GetRectSize(*parent) : Vec2{};
        const Vec2 parentPivot = above ? above->pivot : Vec2{};
        const bool sameAbove = rest.parentRect == (above != nullptr) && SameBits(rest.parentSize, parentSize) &&
                               SameBits(rest.parentPivot, parentPivot);
        if (rest.atRest && sameAbove && node.LayoutMark() < rest.round) continue;
        // What changed since the last pass, and what lies below a rectangle whose shape changed, is gone over
        // again; the rest is as that pass left it, and another pass over it would change nothing.
        const uint32_t since = rest.round;
        if (!rebuildLayouts) {
            SyncRectTransformsChangedSince(node, since, !sameAbove);
            allAtRest = false;
            continue;
        }
        rest.round = Node::NewLayoutRound();
        rest.parentRect = above != nullptr;
        rest.parentSize = parentSize;
        rest.parentPivot = parentPivot;
        RebuildLayoutChangedSince(node, since, !sameAbove);
        SyncRectTransformsChangedSince(node, since, !sameAbove);
        rest.atRest = node.LayoutMark() < rest.round;
        allAtRest = allAtRest && rest.atRest;
    }
    if (outermost) settled.Note(allAtRest);
}

Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world) {
    return camera ? camera->WorldToScreenPoint(world).XY() : world.XY();
}

std::optional<Vec3> ScreenPointToWorldPointInRectangle(Node& node, Vec2 screen, const Camera* camera) {
    SyncRectChain(node);
    return OnRectPlane(node, ScreenRay(screen, camera));
}

std::optional<Vec2> ScreenPointToLocalPointInRectangle(Node& node, Vec2 screen, const Camera* camera) {
    const std::optional<Vec3> world = ScreenPointToWorldPointInRectangle(node, screen, camera);
    if (!world) return std::nullopt;
    return node.InverseTransformPoint(*world).XY();
}

bool RectangleContainsScreenPoint(Node& node, Vec2 screen, const Camera* camera) {
    const std::optional<Vec2> local = ScreenPointToLocalPointInRectangle(node, screen, camera);
    return local && GetRect(node).Contains(*local);
}

namespace {

void ReadCanvas(Canvas& c, FieldReader& f) {
    f.ReadEnum("renderMode", c.renderMode,
               {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                {"WorldSpace", RenderMode::WorldSpace}});
    f.ReadBehaviour("camera", c.worldCamera);
    f.Read("planeDistance", c.planeDistance);
    f.Read("sortingOrder", c.sortingOrder);
    f.Read("overrideSorting", c.overrideSorting);
    f.Read("sortAmongOverlays", c.sortAmongOverlays);
    f.Read("referenceResolution", c.referenceResolution);
    f.Read("matchWidthOrHeight", c.matchWidthOrHeight);
}

void ReadCanvasGroup(CanvasGroup& g, FieldReader& f) {
    f.Read("alpha", g.alpha);
    f.Read("interactable", g.interactable);
    f.Read("blocksRaycasts", g.blocksRaycasts);
    f.Read("ignoreParentGroups", g.ignoreParentGroups);
}

}  // namespace

FORGE_REGISTER_BEHAVIOUR(Canvas, "Canvas", &ReadCanvas);
FORGE_REGISTER_BEHAVIOUR(CanvasGroup, "CanvasGroup", &ReadCanvasGroup);
FORGE_REGISTER_BEHAVIOUR(RectMask2D, "RectMask2D");

}  // namespace forge::eng
