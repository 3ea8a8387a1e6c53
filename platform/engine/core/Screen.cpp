/*
 * Holds the single ScreenInfo of the process, built with its defaults on first use.
 */
#include "platform/engine/core/Screen.h"

namespace forge::eng {

ScreenInfo& Screen() {
    static ScreenInfo screen;
    return screen;
}

}  // namespace forge::eng
