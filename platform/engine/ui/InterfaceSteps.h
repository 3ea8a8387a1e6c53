#pragma once
// Joins the interface to a frame loop. In the input phase: the root canvases are placed and their
// rectangles derived, then the queued finger events are handed out (finger subscribers first, then the
// pointer dispatcher for finger 0). After the frame's destroyed objects are reclaimed, just before drawing:
// every active canvas's layouts are rebuilt and rectangles derived again.

#include "platform/engine/fwd.h"

namespace forge::eng {

struct InterfaceHooks {
    int input = 0;
    int layout = 0;
};

InterfaceHooks InstallInterfaceSteps(FrameLoop& loop);

}  // namespace forge::eng
