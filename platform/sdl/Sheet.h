#pragma once
// What the desktop's sheets over the game (the purchase and consent sheets) share: their text, their
// buttons' hit test, and the moment they wait before they take answers.

#include <string>

#include "platform/engine/time/FrameTime.h"
#include "platform/sdl/Painter.h"

namespace forge::sdl {

// One line of a sheet's text, centred in `box`.
inline void SheetText(Painter& painter, const std::string& text, Rect box, float size,
                      Color color = {0.1f, 0.1f, 0.12f, 1.0f}) {
    TextDraw t;
    t.text = text;
    t.box = box;
    t.size = size;
    t.color = color;
    t.markup = false;
    painter.DrawText(t);
}

// Whether `p` falls on the button `r`, its edges included.
inline bool SheetHit(const Rect& r, Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// A sheet over the game takes answers only once it has been up a moment: the second press of a double click
// that opened it lands on whatever button of the sheet lies there, and answers nothing.
class SheetSettle {
public:
    explicit SheetSettle(double seconds) : seconds_(seconds) {}
    // Whether a sheet asking now has been up for the settle time of frame time; a sheet asking anew (after
    // one that was not) starts the wait again.
    bool Settled(bool asking) {
        if (!asking) {
            since_ = -1.0;
            return false;
        }
        const double now = eng::Time().unscaledTime;
        if (since_ < 0.0) since_ = now;
        return now - since_ >= seconds_;
    }

private:
    double seconds_;
    double since_ = -1.0;  // frame time the sheet appeared; negative while none shows
};

}  // namespace forge::sdl
