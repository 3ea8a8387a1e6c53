/*
 * Turns scripted gestures into finger 0 events and runs frames after each one, so the engine
 * handles them through its usual input path. Clicks and holds on a node first pass one shared
 * check, which either gives a reason for refusal or yields the screen point of the node's centre.
 * The throwing calls put that reason in a DriverError, while the trying ones turn it into false or
 * an empty result.
 */
#include <string>

#include "platform/engine/core/Screen.h"
#include "platform/engine/input/Fingers.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/PointerDispatcher.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/engine/ui/EnabledLookup.h"

namespace forge::eng {

std::string HeadlessDriver::PathOf(const Node& n) {
    std::string path = n.Name();
    // Each parent goes in front, so a node b under a under Root grows from "b" to "a/b" to
    // "Root/a/b".
    for (const Node* p = n.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

void HeadlessDriver::Tap(Vec2 screenPoint) {
    Fingers().Down(0, screenPoint);
    Step();
    Fingers().Up(0, screenPoint);
    Step();
}

void HeadlessDriver::Drag(Vec2 from, Vec2 to, int steps) {
    // Keeps the division below from dividing by zero.
    if (steps < 1) steps = 1;
    Fingers().Down(0, from);
    Step();
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 skips a move to the start point and makes the last one land on `to`: 4
        // steps give 0.25, 0.5, 0.75 and 1.
        Fingers().Move(0, Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        Step();
    }
    Fingers().Up(0, to);
    Step();
}

void HeadlessDriver::Click(std::string_view path) {
    Node* node = GetWorld().Find(path);
    if (!node) throw DriverError("cannot click \"" + std::string(path) + "\": there is no such node");
    Click(*node);
}

namespace {

// Why the button at `node` cannot be clicked now (and what covers it, when that is why), or null with the
// screen point of its centre.
const char* Unclickable(Node& node, Vec2& centre, Node*& cover) {
    if (!node.ActiveInHierarchy()) return "it is inactive";
    Selectable* button = node.Get<Selectable>();
    if (!button) return "it has no button";
    if (!button->IsInteractable()) return "it is not interactable";
    Canvas* canvas = EnabledInParents<Canvas>(node);
    if (!canvas) return "it is on no canvas";
    UpdateCanvases(true);  // the layout a player would see
    centre = WorldToScreenPoint(canvas->EventCamera(), WorldRectPoint(node, {0.5f, 0.5f}));
    // Written as a negated range test so that a NaN coordinate is refused too. The far edges are
    // outside: on a width of 1080, x = 1080 is off the screen.
    if (!(centre.x >= 0 && centre.y >= 0 && centre.x < Screen().width && centre.y < Screen().height))
        return "its centre is off the screen";
    PointerDispatcher* dispatcher = PointerDispatcher::Current();
    if (!dispatcher) return "no pointer dispatcher is enabled";
    const std::optional<RaycastResult> hit = dispatcher->Raycast(centre);
    if (!hit) return "nothing at its centre takes the pointer";
    Node* top = hit->node.Get();
    // The topmost hit may be a child of the button, such as its label, so the node that would
    // handle the click is compared, not the hit itself.
    if (PointerDispatcher::HandlerFor(top, pointer_event::kClick) != &node) {
        // Set for this reason alone, which is how the callers know whether to add a covering
        // node's path.
        cover = top;
        return "it is covered by";
    }
    return nullptr;
}

}  // namespace

void HeadlessDriver::Click(Node& target) {
    Vec2 centre;
    Node* cover = nullptr;
    if (const char* why = Unclickable(target, centre, cover)) {
        std::string what = "cannot click \"" + PathOf(target) + "\": " + why;
        if (cover) what += " \"" + PathOf(*cover) + "\"";
        throw DriverError(what);
    }
    Tap(centre);
}

bool HeadlessDriver::TryClick(Node& target) {
    const std::optional<Vec2> centre = ClickPoint(target);
    if (!centre) return false;
    Tap(*centre);
    return true;
}

void HeadlessDriver::Hold(Node& target, int frames) {
    Vec2 centre;
    Node* cover = nullptr;
    if (const char* why = Unclickable(target, centre, cover)) {
        std::string what = "cannot hold \"" + PathOf(target) + "\": " + why;
        if (cover) what += " \"" + PathOf(*cover) + "\"";
        throw DriverError(what);
    }
    Fingers().Down(0, centre);
    // At least one frame runs with the finger down; with the lift's own frame, a hold of 30 takes
    // 31.
    Step(frames < 1 ? 1 : frames);
    Fingers().Up(0, centre);
    Step();
}

bool HeadlessDriver::TryHold(Node& target, int frames) {
    // Hold repeats the check, with no frame run in between.
    if (!ClickPoint(target)) return false;
    Hold(target, frames);
    return true;
}

std::optional<Vec2> HeadlessDriver::ClickPoint(Node& target) {
    Vec2 centre;
    Node* cover = nullptr;
    if (Unclickable(target, centre, cover)) return std::nullopt;
    return centre;
}

}  // namespace forge::eng
