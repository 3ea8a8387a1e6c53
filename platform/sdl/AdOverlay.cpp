/*
 * Draws the simulated ad and takes the pointer while it shows. The overlay keeps no ad state:
 * every call asks the current network again. Drawing and hit testing share one close rectangle, so
 * the button is pressed where it is seen.
 */
#include "platform/sdl/AdOverlay.h"

#include <string>

#include "platform/sdl/Painter.h"
#include "platform/services/Services.h"

namespace forge::sdl {
namespace {

// Null when the installed ad network is of another kind; the overlay then draws nothing and lets
// every event through.
eng::SimulatedAdNetwork* OverlayNetwork() { return dynamic_cast<eng::SimulatedAdNetwork*>(&eng::Ads()); }

}  // namespace

Rect AdOverlay::CloseButton() const {
    const auto w = static_cast<float>(painter_.Width());
    const auto h = static_cast<float>(painter_.Height());
    // On a 1080 x 1920 surface this spans x 860 to 1040 and y 1740 to 1860.
    return {w - 220.0f, h - 180.0f, 180.0f, 120.0f};
}

void AdOverlay::Draw() {
    eng::SimulatedAdNetwork* network = OverlayNetwork();
    const auto showing = network ? network->Showing() : std::nullopt;
    if (!showing) return;
    const auto w = static_cast<float>(painter_.Width());
    const auto h = static_cast<float>(painter_.Height());
    // A clip left over from the frame beneath would otherwise cut the sheet.
    painter_.SetClip(std::nullopt);
    painter_.FillRect({0, 0, w, h}, kSheet);
    TextDraw title;
    title.text = showing->rewarded ? "Rewarded ad" : "Advertisement";
    title.box = {0, h * 0.55f, w, 140};
    title.size = 72;
    title.markup = false;
    painter_.DrawText(title);
    TextDraw left;
    // Rounds up, so 4001 ms reads as 5 s and 1 ms still as 1 s; zero, and with it the earned text,
    // comes only once no time is left.
    const int64_t seconds = (showing->msLeft + 999) / 1000;
    left.text = seconds > 0 ? std::to_string(seconds) + " s" : (showing->rewarded ? "Reward earned" : "");
    left.box = {0, h * 0.45f, w, 120};
    left.size = 56;
    left.markup = false;
    painter_.DrawText(left);
    if (showing->rewarded && !showing->placement.empty()) {
        TextDraw place;
        place.text = showing->placement;
        place.box = {0, h * 0.38f, w, 80};
        place.size = 32;
        place.markup = false;
        painter_.DrawText(place);
    }
    const Rect close = CloseButton();
    painter_.FillRect(close, kButton);
    TextDraw label;
    label.text = "Close";
    label.box = close;
    label.size = 40;
    label.color = {0.1f, 0.1f, 0.1f, 1.0f};
    label.markup = false;
    painter_.DrawText(label);
}

bool AdOverlay::Showing() const {
    eng::SimulatedAdNetwork* network = OverlayNetwork();
    return network && network->Showing();
}

bool AdOverlay::OnPointer(const PointerEvent& event) {
    eng::SimulatedAdNetwork* network = OverlayNetwork();
    if (!network || !network->Showing()) return false;
    const Rect close = CloseButton();
    const bool onClose = event.position.x >= close.x && event.position.x <= close.x + close.width &&
                         event.position.y >= close.y && event.position.y <= close.y + close.height;
    // Only a press on the button closes the ad; other events, moves and lifts included, are still
    // reported as taken.
    if (event.phase == PointerEvent::Phase::Down && onClose) network->CloseNow();
    return true;
}

}  // namespace forge::sdl
