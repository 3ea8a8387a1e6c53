#pragma once
// A sheet over the game takes answers only once it has been up a moment: the second press of a double click
// that opened it lands on whatever button of the sheet lies there, and answers nothing.

#include "platform/engine/time/FrameTime.h"

namespace forge::sdl {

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
