/*
 * Ties the loading and transition windows to their layouts, views and systems, both on the Normal
 * layer, and registers SyncSceneView without a reader, since it has no fields to fill.
 */
#include "ui/windows/UILoading.h"

#include "platform/engine/template/BehaviourRegistry.h"
#include "ui/window/IAUIEventHandler.h"

namespace forge {

FORGE_REGISTER_BEHAVIOUR(SyncSceneView, "SyncSceneView");

FORGE_WINDOW_VIEW(UILoadingViewComponent, UILoading);
FORGE_WINDOW_VIEW(UITransitionViewComponent, UITransition);

FORGE_UI_PLAIN_WINDOW_HANDLER(UILoadingEventHandler, UILoading, "UI_Loading", UILoadingViewComponent, UILoadingSystem, Normal);
FORGE_UI_PLAIN_WINDOW_HANDLER(UITransitionEventHandler, UITransition, "UI_Transition", UITransitionViewComponent,
                              UITransitionSystem, Normal);

}  // namespace forge
