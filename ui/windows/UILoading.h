#pragma once
// The loading window: a plain full-screen window that covers the world while start-up builds it and while
// a world reset rebuilds it; and the transition window, registered but opened by nothing. Neither has state
// of its own; each shows only what its layout holds.

#include "platform/engine/ui/Graphic.h"
#include "runtime/entity/Entity.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class UILoading final : public Entity, public IAwake<> {
    FORGE_ENTITY(UILoading, Entity)
    class UILoadingViewComponent* View();
};

class UILoadingViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UILoadingViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Text, E_LoadingTextLabel, "E_LoadingText")
};

inline UILoadingViewComponent* UILoading::View() { return GetComponent<UILoadingViewComponent>(); }

class UILoadingSystem {
public:
    static void RegisterUIEvent(UILoading*) {}
    static void ShowWindow(UILoading*, Entity*) {}
};

class UITransition final : public Entity, public IAwake<> {
    FORGE_ENTITY(UITransition, Entity)
    class UITransitionViewComponent* View();
};

class UITransitionViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UITransitionViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_ImageImage, "E_Image")
};

inline UITransitionViewComponent* UITransition::View() { return GetComponent<UITransitionViewComponent>(); }

class UITransitionSystem {
public:
    static void RegisterUIEvent(UITransition*) {}
    static void ShowWindow(UITransition*, Entity*) {}
};

// An engine behaviour type with no fields and no behaviour; layouts may carry it.
class SyncSceneView final : public eng::Behaviour {};

}  // namespace forge
