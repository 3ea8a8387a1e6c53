#pragma once
// The ad on screen, as a person sees one on a phone: while the simulated ad network shows a rewarded ad or
// an interstitial, a full-screen sheet over the game with the seconds left and a close button. The sheet
// takes every touch (the game under it gets none); a tap on the close button closes the ad, which earns a
// rewarded ad nothing before its end.

#include "platform/sdl/DrawTypes.h"
#include "platform/sdl/Window.h"

namespace forge::sdl {

class Painter;

class AdOverlay {
public:
    explicit AdOverlay(Painter& painter) : painter_(painter) {}

    // Over the drawn frame, when an ad shows.
    void Draw();
    // True when the overlay took the pointer event (an ad shows); a press on the close button closes it.
    bool OnPointer(const PointerEvent& event);
    // An ad is on screen: the overlay takes every touch.
    bool Showing() const;

    // Where the close button is, in logical pixels.
    Rect CloseButton() const;
    static constexpr Color kSheet{0.07f, 0.07f, 0.11f, 1.0f};
    static constexpr Color kButton{0.85f, 0.85f, 0.88f, 1.0f};

private:
    Painter& painter_;
};

}  // namespace forge::sdl
