#pragma once
// A headless run with an overlay canvas filling the 1080 x 1920 screen and a pointer dispatcher; helpers
// build rectangles and tap or drag with finger 0.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/Node.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/input/Fingers.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/PointerDispatcher.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::eng::testing {

class EngineUiFixture : public ::testing::Test {
protected:
    EngineUiFixture();

    // A rectangle under `parent` centred on `centre` (parent space, from the parent's pivot) of `size`.
    static Node* Box(const std::string& name, Node* parent, Vec2 centre, Vec2 size);

    // Frames of the driver's fixed 0.02 s step.
    void Step(int frames = 1);
    void Tap(Vec2 p);
    void Drag(Vec2 from, Vec2 to, int steps);

    HeadlessDriver driver;
    World& world = driver.GetWorld();
    PointerDispatcher* dispatcher = nullptr;
    Node* root = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace forge::eng::testing
