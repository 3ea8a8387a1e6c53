/*
 * Builds the scene the interface tests start from, an event dispatcher and a root canvas, and
 * forwards frames and pointer input to the driver.
 */
#include "tests/platform/engine/ui/EngineUiFixture.h"

namespace forge::eng::testing {

EngineUiFixture::EngineUiFixture() {
    Node* es = Node::Create("EventSystem");
    dispatcher = es->Add<PointerDispatcher>();
    root = Node::Create("UIRoot");
    root->EnsureRect();
    canvas = root->Add<Canvas>();
    Step();
}

// Anchors and pivot keep their defaults, so a box at {200, -400} under root is centred at screen
// {740, 560}.
Node* EngineUiFixture::Box(const std::string& name, Node* parent, Vec2 centre, Vec2 size) {
    Node* n = Node::Create(name, parent);
    RectData& r = n->EnsureRect();
    r.anchoredPosition = centre;
    r.sizeDelta = size;
    return n;
}

void EngineUiFixture::Step(int frames) { driver.Step(frames); }
void EngineUiFixture::Tap(Vec2 p) { driver.Tap(p); }
void EngineUiFixture::Drag(Vec2 from, Vec2 to, int steps) { driver.Drag(from, to, steps); }

}  // namespace forge::eng::testing
