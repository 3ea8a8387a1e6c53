#pragma once
// The consent form, as the ad network's consent form shows one on a phone: while the desktop consent
// service waits for the player's answer (consent is required only where the configured geography needs it),
// a sheet over the game asks whether ads may be personalised, with two buttons, Accept and Decline. The
// sheet takes every touch while it shows.

#include "platform/sdl/DrawTypes.h"
#include "platform/sdl/Sheet.h"
#include "platform/sdl/Window.h"

namespace forge::sdl {

class Painter;

class ConsentOverlay {
public:
    explicit ConsentOverlay(Painter& painter) : painter_(painter) {}

    // Over the drawn frame, when the form waits for an answer.
    void Draw();
    // True when the overlay took the pointer event; a press on a button answers once the sheet has been up
    // for kSettleSeconds of frame time.
    bool OnPointer(const PointerEvent& event);
    bool Showing() const;

    enum class Choice { Accept, Decline };
    Rect ButtonOf(Choice choice) const;
    Rect SheetRect() const;

    static constexpr Color kSheet{0.95f, 0.95f, 0.97f, 1.0f};
    static constexpr Color kAccept{0.16f, 0.52f, 0.96f, 1.0f};
    static constexpr Color kOther{0.80f, 0.80f, 0.84f, 1.0f};
    static constexpr double kSettleSeconds = 0.4;

private:
    Painter& painter_;
    SheetSettle settle_{kSettleSeconds};
};

}  // namespace forge::sdl
