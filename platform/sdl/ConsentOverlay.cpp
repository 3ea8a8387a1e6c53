#include "platform/sdl/ConsentOverlay.h"

#include <optional>
#include <string>

#include "platform/sdl/Painter.h"
#include "platform/services/Services.h"

namespace forge::sdl {
namespace {

eng::SimulatedConsentService* FormService() {
    return dynamic_cast<eng::SimulatedConsentService*>(&eng::Consent());
}

void FormText(Painter& painter, const std::string& text, Rect box, float size) {
    TextDraw t;
    t.text = text;
    t.box = box;
    t.size = size;
    t.color = {0.1f, 0.1f, 0.12f, 1.0f};
    t.markup = false;
    painter.DrawText(t);
}

bool FormHit(const Rect& r, Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace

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
    FormText(painter_, "Your privacy", {0, h * 0.62f, w, 100}, 60);
    FormText(painter_, "May this game and its partners use your data", {0, h * 0.55f, w, 60}, 38);
    FormText(painter_, "to show you personalised ads?", {0, h * 0.50f, w, 60}, 38);
    FormText(painter_, "You can play either way.", {0, h * 0.43f, w, 60}, 34);
    const Rect accept = ButtonOf(Choice::Accept);
    painter_.FillRect(accept, kAccept);
    TextDraw label;
    label.text = "Accept";
    label.box = accept;
    label.size = 44;
    label.color = {1, 1, 1, 1};
    label.markup = false;
    painter_.DrawText(label);
    const Rect decline = ButtonOf(Choice::Decline);
    painter_.FillRect(decline, kOther);
    FormText(painter_, "Decline", decline, 44);
}

bool ConsentOverlay::OnPointer(const PointerEvent& event) {
    eng::SimulatedConsentService* service = FormService();
    if (!service || !service->Asking()) {
        settle_.Settled(false);
        return false;
    }
    if (!settle_.Settled(true) || event.phase != PointerEvent::Phase::Down) return true;
    std::optional<bool> accept;
    if (FormHit(ButtonOf(Choice::Accept), event.position)) accept = true;
    if (FormHit(ButtonOf(Choice::Decline), event.position)) accept = false;
    if (accept) {
        settle_.Settled(false);
        service->AnswerForm(*accept);
    }
    return true;
}

}  // namespace forge::sdl
