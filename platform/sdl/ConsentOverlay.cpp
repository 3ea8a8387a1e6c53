/*
 * Paints a modal sheet with two buttons over the frame and turns a press on one of them into the
 * answer of the simulated consent service. Drawing and pointer handling both ask that service
 * whether it is waiting, so no open or closed flag is kept here. They share the settle timer,
 * which is told of the sheet's absence as well as its presence, and the button rectangles, so what
 * is painted is what can be hit.
 */
#include "platform/sdl/ConsentOverlay.h"

#include <optional>
#include <string>

#include "platform/sdl/Painter.h"
#include "platform/services/Services.h"

namespace forge::sdl {
namespace {

// Null when the installed service is another implementation; the sheet then stays hidden and
// events pass through.
eng::SimulatedConsentService* FormService() {
    return dynamic_cast<eng::SimulatedConsentService*>(&eng::Consent());
}

}  // namespace

// With y pointing up, a frame 1920 high puts Accept at 576 to 706 and Decline below it at 416 to
// 526.
Rect ConsentOverlay::ButtonOf(Choice choice) const {
    const auto w = static_cast<float>(painter_.Width());
    const auto h = static_cast<float>(painter_.Height());
    const float width = w - 160.0f;
    return choice == Choice::Accept ? Rect{80.0f, h * 0.30f, width, 130.0f}
                                    : Rect{80.0f, h * 0.30f - 160.0f, width, 110.0f};
}

Rect ConsentOverlay::SheetRect() const {
    const auto w = static_cast<float>(painter_.Width());
    const auto h = static_cast<float>(painter_.Height());
    return {40.0f, h * 0.30f - 260.0f, w - 80.0f, h * 0.40f + 260.0f};
}

bool ConsentOverlay::Showing() const {
    eng::SimulatedConsentService* service = FormService();
    return service && service->Asking();
}

void ConsentOverlay::Draw() {
    const bool asking = Showing();
    settle_.Settled(asking);
    if (!asking) return;
    const auto w = static_cast<float>(painter_.Width());
    const auto h = static_cast<float>(painter_.Height());
    painter_.SetClip(std::nullopt);
    painter_.FillRect({0, 0, w, h}, {0, 0, 0, 0.55f});
    painter_.FillRect(SheetRect(), kSheet);
    SheetText(painter_, "Your privacy", {0, h * 0.62f, w, 100}, 60);
    SheetText(painter_, "May this game and its partners use your data", {0, h * 0.55f, w, 60}, 38);
    SheetText(painter_, "to show you personalised ads?", {0, h * 0.50f, w, 60}, 38);
    SheetText(painter_, "You can play either way.", {0, h * 0.43f, w, 60}, 34);
    const Rect accept = ButtonOf(Choice::Accept);
    painter_.FillRect(accept, kAccept);
    SheetText(painter_, "Accept", accept, 44, {1, 1, 1, 1});
    const Rect decline = ButtonOf(Choice::Decline);
    painter_.FillRect(decline, kOther);
    SheetText(painter_, "Decline", decline, 44);
}

bool ConsentOverlay::OnPointer(const PointerEvent& event) {
    eng::SimulatedConsentService* service = FormService();
    if (!service || !service->Asking()) {
        settle_.Settled(false);
        return false;
    }
    if (!settle_.Settled(true) || event.phase != PointerEvent::Phase::Down) return true;
    // Stays empty when the press hits neither button, which differs from false, a press on
    // Decline.
    std::optional<bool> accept;
    if (SheetHit(ButtonOf(Choice::Accept), event.position)) accept = true;
    if (SheetHit(ButtonOf(Choice::Decline), event.position)) accept = false;
    if (accept) {
        settle_.Settled(false);
        service->AnswerForm(*accept);
    }
    return true;
}

}  // namespace forge::sdl
