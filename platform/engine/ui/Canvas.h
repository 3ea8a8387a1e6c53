#pragma once
// Canvases hold the interface: every graphic below a canvas is drawn and hit-tested with it.
//
// Order. A root canvas (no enabled canvas above it) and every nested canvas with overrideSorting form a
// sorting unit; the others just continue their parent's order. Units draw world-space ones first, then
// screen-space camera ones, then screen overlays; within that by sortingOrder, then in tree order (depth
// first, siblings in order). A world-space root with sortAmongOverlays sorts with the overlays instead: a
// panel that floats over the world yet opens above part of the interface. Within a unit graphics draw depth
// first in sibling order, so later siblings and children lie on top. Hit tests go the other way: the last
// drawn is the first hit.
//
// Placement. A root screen-space canvas is placed by the engine every frame: its rectangle is the screen
// divided by the scale factor (the screen against the 1080 x 1920 reference, matched by width or height).
// An overlay canvas lies in screen pixels (world units are pixels, no camera); a camera canvas lies
// planeDistance in front of its camera, scaled to fill the camera's view. A world-space canvas stays where
// its node is and is hit through its event camera (the main camera when none is set).

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"

namespace forge::eng {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // ScreenSpaceCamera: the camera that draws it (none: drawn as an overlay). WorldSpace: the event camera.
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases: sort by their own sortingOrder
    bool sortAmongOverlays = false;  // world-space roots: drawn and hit among the overlays by sortingOrder
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;  // 0: scale with the width, 1: with the height, between: blended

    // Every enabled canvas, in enable order.
    static const std::vector<Canvas*>& AllCanvases();

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // The root canvas's scale from canvas units to screen pixels (1 for world space).
    float ScaleFactor() const;
    // What the canvas is seen through: null for overlays; the camera for camera canvases; the event camera
    // (else the main camera) for world space.
    Camera* EventCamera() const;
    // The render mode of the root canvas.
    RenderMode RootRenderMode() const;
    // A root canvas whose rectangles are all where a sync puts them: nothing at or below it has changed
    // since a layout pass that changed nothing, and no rectangle lay above it then or lies there now.
    // Deriving any node below it again changes nothing.
    bool RectsAtRest() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override { worldCamera = map.Remap(worldCamera); }

private:
    friend void UpdateCanvases(bool);
    // A root canvas whose last layout pass changed nothing is at rest: with nothing marked below it since
    // that pass (and the same rectangle above it), another pass would change nothing either.
    struct Rest {
        bool atRest = false;
        uint32_t round = 0;        // the layout round of the last pass
        bool parentRect = false;   // what the pass read above the canvas
        Vec2 parentSize;
        Vec2 parentPivot;
        Rest() = default;
        Rest(const Rest&) {}  // a copy has had no pass
        Rest& operator=(const Rest&) { return *this; }
    };
    Rest rest_;

    // Places a root screen canvas (see Placement above), unless what its last placement read and left
    // still holds: placing it again would then write the values it already has.
    void PlaceOnScreen();
    bool PlacementHolds() const;
    // What that placement read (the screen, the canvas's settings, its camera, its parent, the tree) and
    // what it left on the node. The versions are taken while the placements they number hold, so any later
    // change of the camera, the parent or the nodes above them moves them on.
    struct Placed {
        bool valid = false;
        int screenWidth = 0;
        int screenHeight = 0;
        RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
        Vec2 referenceResolution;
        float matchWidthOrHeight = 0.0f;
        float planeDistance = 0.0f;
        const Camera* camera = nullptr;
        ObjectId cameraId;
        uint32_t cameraVersion = 0;
        float orthographicSize = 0.0f;
        uint32_t moveRound = 0;
        const Node* parent = nullptr;
        uint32_t parentVersion = 0;
        Vec3 localPosition;
        Quat localRotation;
        Vec3 localScale;
        RectData rect;
        Placed() = default;
        Placed(const Placed&) {}  // a copy has not been placed
        Placed& operator=(const Placed&) { return *this; }
    };
    Placed placed_;
};

// Fades and locks a subtree: alphas of nested groups multiply; interactable and blocksRaycasts hold only
// when they hold in every group up to the first that ignores its parents.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips the graphics below it (drawing and hit tests) to its own rectangle.
class RectMask2D : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
// The combined canvas groups of the node and its ancestors.
GroupState EffectiveGroup(const Node& node);

// One graphic in drawing order.
struct GraphicEntry {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;   // its sorting unit
    Camera* camera = nullptr;   // what it is seen through (null: screen pixels)
    std::optional<Rect> clip;   // screen rectangle it is clipped to by masks above it
};

// Every drawable graphic (active, enabled, below an enabled canvas) in drawing order.
std::vector<GraphicEntry> CollectGraphicsInDrawOrder();

// A graphic that a screen point hits, and the point on the graphic's plane.
struct GraphicHit {
    GraphicEntry entry;
    Vec3 world;
};
// Where the screen point hits the graphic as a raycast target: its raycastTarget on, no canvas group
// above it that stops raycasts, the point inside its rectangle and inside every mask above it; none else.
std::optional<Vec3> GraphicHitPoint(const GraphicEntry& entry, Vec2 screen);
// The first graphic of CollectGraphicsInDrawOrder, from the last drawn, that GraphicHitPoint hits (the
// entry's clip left empty); none when it hits none. Only as much of the tree is walked as lies above the
// one found, and the rectangles placed on the way are those that testing the graphics one by one places.
std::optional<GraphicHit> TopmostGraphicHit(Vec2 screen);

// Places the root screen-space canvases, then (with layouts) rebuilds every layout below the active
// canvases, then derives their rectangles' positions. The frame loop runs it before input and before drawing.
// A root canvas at rest (nothing below it changed since a pass that changed nothing) is passed over.
void UpdateCanvases(bool rebuildLayouts);

// The point where the ray through a screen point meets the plane of the node's rectangle, seen through
// `camera` (null: screen pixels are world units); none when the ray runs parallel to the plane.
std::optional<Vec3> ScreenPointToWorldPointInRectangle(Node& node, Vec2 screen, const Camera* camera);
// The same point in the node's own space.
std::optional<Vec2> ScreenPointToLocalPointInRectangle(Node& node, Vec2 screen, const Camera* camera);
// True when the screen point falls inside the node's rectangle.
bool RectangleContainsScreenPoint(Node& node, Vec2 screen, const Camera* camera);
// Where a world point shows on the screen through `camera` (null: its x and y).
Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world);

}  // namespace forge::eng
