/*
 * Connects finger input and two frame phases to the interface; the callbacks capture nothing and
 * look up the current dispatcher on each call, so dispatchers may come and go after installation.
 */
#include "platform/engine/ui/InterfaceSteps.h"

#include "platform/engine/input/Fingers.h"
#include "platform/engine/loop/FrameLoop.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/PointerDispatcher.h"

namespace forge::eng {

InterfaceHooks InstallInterfaceSteps(FrameLoop& loop) {
    Fingers().SetPointerSink([](const FingerEvent& e) {
        if (PointerDispatcher* d = PointerDispatcher::Current()) d->Process(e);
    });
    Fingers().SetPointerScrollSink([](const ScrollEvent& e) {
        // With no dispatcher enabled, the scroll is reported as not taken.
        PointerDispatcher* d = PointerDispatcher::Current();
        return d && d->Scroll(e);
    });
    Fingers().SetInterfaceDragQuery([](Vec2 screen) {
        const PointerDispatcher* d = PointerDispatcher::Current();
        return d && d->TakesDragAt(screen);
    });
    InterfaceHooks hooks;
    hooks.input = loop.AddHook(FramePhase::Input, [] {
        // Comes before the dispatch so that events meet canvases already updated in this frame.
        UpdateCanvases(false);
        Fingers().DispatchQueued();
        if (PointerDispatcher* d = PointerDispatcher::Current()) d->EndRestingScroll();
    });
    hooks.layout = loop.AddHook(FramePhase::Reclaim, [] { UpdateCanvases(true); });
    return hooks;
}

}  // namespace forge::eng
