#pragma once
// The toast that says no rewarded ad is loaded yet: it opens vertically, stays a second and closes itself.

#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "platform/engine/ui/Graphic.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class UIAdNotReadyViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIAdNotReadyViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Node, E_TextBg, "Bg/E_TextBg")
    FORGE_VIEW_ELEMENT(eng::Text, E_TipText, "Bg/E_TextBg/E_TipText")
};

class UIAdNotReady final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIAdNotReady, Entity)
    UIAdNotReadyViewComponent* View() { return GetComponent<UIAdNotReadyViewComponent>(); }
};

class UIAdNotReadySystem {
public:
    static void RegisterUIEvent(UIAdNotReady*) {}
    static void ShowWindow(UIAdNotReady* self, Entity* context);
    static CoTask<> ShowAndHide(UIAdNotReady* self);
};

}  // namespace forge
