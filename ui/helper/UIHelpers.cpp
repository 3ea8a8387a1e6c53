/*
 * Reads the settings of two layout behaviours and sets rectangle anchors, either to the screen's
 * safe area or to the whole parent.
 */
#include "ui/helper/UIHelpers.h"

#include <algorithm>

#include "platform/engine/core/Screen.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/ui/RectTransform.h"

namespace forge {
namespace {

void ReadSafeArea(UISafeArea& s, eng::FieldReader& f) {
    f.Read("horizontal", s.horizontal);
    f.Read("horizontalRange", s.horizontalRange);
    f.Read("vertical", s.vertical);
    f.Read("verticalRange", s.verticalRange);
}

void ReadLayerScript(UILayerScript& s, eng::FieldReader& f) {
    f.ReadEnum("UILayer", s.UILayer,
               {{"Hidden", UILayer::Hidden}, {"Low", UILayer::Low}, {"Mid", UILayer::Mid}, {"High", UILayer::High}});
}

}  // namespace

FORGE_REGISTER_BEHAVIOUR(UISafeArea, "UISafeArea", &ReadSafeArea);
FORGE_REGISTER_BEHAVIOUR(UILayerScript, "UILayerScript", &ReadLayerScript);

void UISafeArea::UpdateSafeArea() {
    const eng::ScreenInfo& screen = eng::Screen();
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    // Guards the divisions below; the anchors stay as they were while the screen has no size.
    if (w <= 0.0f || h <= 0.0f) return;
    const eng::Rect& safe = screen.safeArea;
    float left = 0.0f, right = w, bottom = 0.0f, top = h;
    if (horizontal) {
        // On each enabled axis the tighter of safe area and range wins; a disabled axis spans the
        // whole screen. On a screen 2000 high with a safe area from 100 to 1900, the range (0, 1)
        // gives vertical anchors 0.05 and 0.95, while (0.1, 1) raises the lower one to 0.1.
        left = std::max(safe.x, horizontalRange.x * w);
        right = std::min(safe.x + safe.width, horizontalRange.y * w);
    }
    if (vertical) {
        bottom = std::max(safe.y, verticalRange.x * h);
        top = std::min(safe.y + safe.height, verticalRange.y * h);
    }
    eng::SetAnchors(GetNode(), {left / w, bottom / h}, {right / w, top / h});
}

void RectTransformExtension::Stretch(eng::Node* rectangle) {
    if (!rectangle) return;
    eng::SetAnchors(*rectangle, {0.0f, 0.0f}, {1.0f, 1.0f});
    eng::SetSizeDelta(*rectangle, {0.0f, 0.0f});
    eng::SetAnchoredPosition(*rectangle, {0.0f, 0.0f});
}

}  // namespace forge
