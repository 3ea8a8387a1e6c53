#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

#include "platform/engine/core/Node.h"
#include "platform/engine/core/World.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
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

bool SameBits(Vec2 a, Vec2 b) { return std::memcmp(&a, &b, sizeof(Vec2)) == 0; }

Canvas* ParentCanvas(const Node& n) { return n.Parent() ? EnabledInParents<Canvas>(*n.Parent()) : nullptr; }

// The node's place in the world's tree, for ordering canvases of different branches.
std::vector<int> TreePath(const Node& n) {
    std::vector<int> path;
    for (const Node* x = &n; x; x = x->Parent()) path.push_back(x->SiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

Vec2 ScreenSize() {
    return {static_cast<float>(std::max(1, Screen().width)), static_cast<float>(std::max(1, Screen().height))};
}

// Kept until a canvas comes or goes or a node with a canvas at or below it moves in the tree (enabled
// canvases listen to the moves of their nodes). Nothing else changes the list: a canvas is enabled only on
// an active node, a node that stops being active disables its canvases, and the tree order of two nodes
// changes only when one of them or an ancestor moves.
const std::vector<Canvas*>& ActiveRootCanvases() {
    static std::vector<Canvas*> kept;
    static uint32_t keptMoves = 0, keptRegistry = 0;
    static bool valid = false;
    if (valid && keptMoves == Node::MoveRound() && keptRegistry == registryRound) return kept;
    std::vector<std::pair<std::vector<int>, Canvas*>> roots;
    for (Canvas* c : Registry())
        if (c->GetNode().ActiveInHierarchy() && c->IsRootCanvas()) roots.emplace_back(TreePath(c->GetNode()), c);
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    kept.clear();
    for (auto& r : roots) kept.push_back(r.second);
    keptMoves = Node::MoveRound();
    keptRegistry = registryRound;
    valid = true;
    return kept;
}

// World-space units draw first, overlays last.
int DrawGroup(const Canvas& root) {
    if (root.renderMode == RenderMode::WorldSpace) return 0;
    return root.EventCamera() ? 1 : 2;
}

void PlaceScreenCanvas(Canvas& canvas) {
    Node& node = canvas.GetNode();
    const Vec2 screen = ScreenSize();
    const float f = canvas.ScaleFactor();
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
    if (const Camera* cam = canvas.EventCamera()) {
        position = cam->GetNode().Position() + cam->Forward() * canvas.planeDistance;
        rotation = cam->GetNode().Rotation();
        scale = size.y != 0.0f ? 2.0f * cam->orthographicSize / size.y : 1.0f;
    }
    node.SetPosition(position);
    node.SetRotation(rotation);
    const Vec3 ps = node.Parent() ? node.Parent()->LossyScale() : Vec3::One();
    node.SetLocalScale({ps.x != 0.0f ? scale / ps.x : scale, ps.y != 0.0f ? scale / ps.y : scale,
                        ps.z != 0.0f ? scale / ps.z : scale});
    AdoptLocalPosition(node);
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
    // Placed at once, so that what is built under it this frame already sits where it will be drawn.
    if (IsRootCanvas() && renderMode != RenderMode::WorldSpace) PlaceScreenCanvas(*this);
    SyncRectTransforms(GetNode());
}
void Canvas::OnDisable() {
    std::erase(Registry(), this);
    ++registryRound;
    GetNode().CountBelow(Node::Counted::MoveListeners, -1);
}

void RectMask2D::OnEnable() { GetNode().CountBelow(Node::Counted::Drawables, 1); }
void RectMask2D::OnDisable() { GetNode().CountBelow(Node::Counted::Drawables, -1); }

bool Canvas::IsRootCanvas() const { return ParentCanvas(GetNode()) == nullptr; }

Canvas* Canvas::RootCanvas() {
    Canvas* c = this;
    while (Canvas* p = ParentCanvas(c->GetNode())) c = p;
    return c;
}

RenderMode Canvas::RootRenderMode() const { return const_cast<Canvas*>(this)->RootCanvas()->renderMode; }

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

Camera* Canvas::EventCamera() const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    switch (root->renderMode) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root->worldCamera.Get();
        case RenderMode::WorldSpace: {
            Camera* c = root->worldCamera.Get();
            return c ? c : Camera::Main();
        }
    }
    return nullptr;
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

// A sorting unit of TopmostGraphic: a root canvas, or a nested one that sorts on its own, with the clip of
// the masks above its node.
struct TopUnit {
    Canvas* canvas;
    int group;
    int order;
    Camera* camera;
    std::optional<Rect> clip;
};

// The nested sorting units below `node`, in the order Visit meets them: only the branches with a canvas
// are walked, with the masks on the way.
void FindNestedTopUnits(Node& node, const TopUnit& within, std::optional<Rect> clip, std::vector<TopUnit>& units) {
    if (!node.ActiveInHierarchy() || node.CountedBelow(Node::Counted::Drawables) == 0 ||
        node.CountedBelow(Node::Counted::MoveListeners) == 0)
        return;
    if (&node != &within.canvas->GetNode()) {
        Canvas* c = EnabledOn<Canvas>(node);
        if (c && c->overrideSorting) {
            units.push_back({c, within.group, c->sortingOrder, within.camera, clip});
            const TopUnit nested = units.back();  // a copy: the list grows below
            FindNestedTopUnits(node, nested, clip, units);
            return;
        }
    }
    if (EnabledOn<RectMask2D>(node)) {
        const std::optional<Rect> r = ScreenBounds(node, within.camera);
        const Rect mine = r ? *r : Rect{};
        clip = clip ? Intersect(*clip, mine) : mine;
    }
    for (Node* c : node.Children()) FindNestedTopUnits(*c, within, clip, units);
}

// Visit backwards over one unit: the last child's branch first, the node's own graphics last; branches of
// nested units that sort on their own are theirs.
std::optional<GraphicEntry> SearchTopDown(Node& node, const TopUnit& unit, std::optional<Rect> clip,
                                          const std::function<bool(const GraphicEntry&)>& accept) {
    if (!node.ActiveInHierarchy() || node.CountedBelow(Node::Counted::Drawables) == 0) return std::nullopt;
    if (&node != &unit.canvas->GetNode() && node.CountedBelow(Node::Counted::MoveListeners) > 0) {
        Canvas* c = EnabledOn<Canvas>(node);
        if (c && c->overrideSorting) return std::nullopt;
    }
    if (EnabledOn<RectMask2D>(node)) {
        const std::optional<Rect> r = ScreenBounds(node, unit.camera);
        const Rect mine = r ? *r : Rect{};
        clip = clip ? Intersect(*clip, mine) : mine;
    }
    const std::vector<Node*>& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (std::optional<GraphicEntry> found = SearchTopDown(**it, unit, clip, accept)) return found;
    const auto& behaviours = node.Behaviours();
    for (auto it = behaviours.rbegin(); it != behaviours.rend(); ++it) {
        Graphic* g = (*it)->As<Graphic>();
        if (!g || !g->IsActiveAndEnabled() || !g->IsAlive()) continue;
        const GraphicEntry entry{g, unit.canvas, unit.camera, clip};
        if (accept(entry)) return entry;
    }
    return std::nullopt;
}

}  // namespace

std::optional<GraphicEntry> TopmostGraphic(const std::function<bool(const GraphicEntry&)>& accept) {
    std::vector<TopUnit> units;
    for (Canvas* root : ActiveRootCanvases()) {
        units.push_back({root, DrawGroup(*root), root->sortingOrder, root->EventCamera(), std::nullopt});
        const TopUnit rootUnit = units.back();
        FindNestedTopUnits(root->GetNode(), rootUnit, std::nullopt, units);
    }
    std::stable_sort(units.begin(), units.end(), [](const TopUnit& a, const TopUnit& b) {
        return a.group != b.group ? a.group < b.group : a.order < b.order;
    });
    for (auto it = units.rbegin(); it != units.rend(); ++it)
        if (std::optional<GraphicEntry> found = SearchTopDown(it->canvas->GetNode(), *it, it->clip, accept))
            return found;
    return std::nullopt;
}

void UpdateCanvases(bool rebuildLayouts) {
    NoteLayoutSettingChanges();
    const std::vector<Canvas*> roots = ActiveRootCanvases();  // a copy: a pass may enable or disable canvases
    for (Canvas* c : roots)
        if (c->renderMode != RenderMode::WorldSpace) PlaceScreenCanvas(*c);
    for (Canvas* c : roots) {
        Node& node = c->GetNode();
        Canvas::Rest& rest = c->rest_;
        const Node* parent = node.Parent();
        const RectData* above = parent ? parent->Rect() : nullptr;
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
            continue;
        }
        rest.round = Node::NewLayoutRound();
        rest.parentRect = above != nullptr;
        rest.parentSize = parentSize;
        rest.parentPivot = parentPivot;
        RebuildLayoutChangedSince(node, since, !sameAbove);
        SyncRectTransformsChangedSince(node, since, !sameAbove);
        rest.atRest = node.LayoutMark() < rest.round;
    }
}

Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world) {
    return camera ? camera->WorldToScreenPoint(world).XY() : world.XY();
}

std::optional<Vec3> ScreenPointToWorldPointInRectangle(Node& node, Vec2 screen, const Camera* camera) {
    SyncRectChain(node);
    const Vec3 planePoint = node.Position();
    const Vec3 normal = node.Rotation() * Vec3{0, 0, 1};
    Ray ray{{screen.x, screen.y, 0.0f}, {0, 0, 1}};
    if (camera) ray = camera->ScreenPointToRay(screen);
    const float denom = Vec3::Dot(ray.direction, normal);
    if (std::fabs(denom) < 1e-6f) return std::nullopt;
    const float t = Vec3::Dot(planePoint - ray.origin, normal) / denom;
    return ray.GetPoint(t);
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
