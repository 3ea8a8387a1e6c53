#pragma once
// A world with a frame loop and the interface steps installed, an overlay canvas filling the 1080 x 1920
// screen and a pointer dispatcher; helpers build rectangles and tap or drag with finger 0.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/Node.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Fingers.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/loop/FrameLoop.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InterfaceSteps.h"
#include "platform/engine/ui/PointerDispatcher.h"
#include "platform/engine/ui/RectTransform.h"

namespace forge::eng::testing {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        ResetTime();
        Screen() = ScreenInfo{};
        Fingers().Reset();
        InstallInterfaceSteps(loop);
        Node* es = Node::Create("EventSystem");
        dispatcher = es->Add<PointerDispatcher>();
        root = Node::Create("UIRoot");
        root->EnsureRect();
        canvas = root->Add<Canvas>();
        loop.RunFrame(1.0f / 60.0f);
    }

    // A rectangle under `parent` centred on `centre` (parent space, from the parent's pivot) of `size`.
    static Node* Box(const std::string& name, Node* parent, Vec2 centre, Vec2 size) {
        Node* n = Node::Create(name, parent);
        RectData& r = n->EnsureRect();
        r.anchoredPosition = centre;
        r.sizeDelta = size;
        return n;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) loop.RunFrame(1.0f / 60.0f);
    }
    void Tap(Vec2 p) {
        Fingers().Down(0, p);
        Step();
        Fingers().Up(0, p);
        Step();
    }
    // Presses at `from`, moves in `steps` equal moves (one per frame) to `to`, releases there.
    void Drag(Vec2 from, Vec2 to, int steps) {
        Fingers().Down(0, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Fingers().Move(0, Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            Step();
        }
        Fingers().Up(0, to);
        Step();
    }

    World world;
    FrameLoop loop{world};
    PointerDispatcher* dispatcher = nullptr;
    Node* root = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace forge::eng::testing
