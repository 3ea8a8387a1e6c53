#pragma once
// Small behaviours and geometry utilities of the interface layer.

#include <cmath>
#include <vector>

#include "platform/engine/core/Node.h"

namespace forge {

// Fits a panel's anchors to the device's safe area, on request (never by the game itself).
class UISafeArea final : public eng::Behaviour {
public:
    bool horizontal = false;
    eng::Vec2 horizontalRange{0.0f, 1.0f};  // screen fractions
    bool vertical = false;
    eng::Vec2 verticalRange{0.0f, 1.0f};

    void UpdateSafeArea();
};

enum class UILayer : int32_t {
    Hidden = 0,
    Low = 10,
    Mid = 20,
    High = 30,
};

// A layer tag that layouts may carry; nothing reads it.
class UILayerScript final : public eng::Behaviour {
public:
    forge::UILayer UILayer = forge::UILayer::Hidden;
};

class TransformHelper {
public:
    // Adds the world y of `other` to the world y of `transform`.
    static void AddY(eng::Node* transform, const eng::Node* other) {
        if (!transform || !other) return;
        eng::Vec3 p = transform->Position();
        p.y += other->Position().y;
        transform->SetPosition(p);
    }
};

class RectTransformExtension {
public:
    // Anchors (0, 0) to (1, 1) with both offsets 0: the rectangle fills its parent.
    static void Stretch(eng::Node* rectangle);
};

class Vector3Extension {
public:
    static bool IsNan(eng::Vec3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }
};

}  // namespace forge
