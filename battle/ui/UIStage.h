#pragma once
// The banner that announces a stage: the stage views open it when a stage is first entered in their life;
// it shows the name of the stage on screen and closes itself after the hide duration of its template, on
// the real-time clock, so that a faster game clock does not shorten it. It has no buttons.

#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Graphic.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"
#include "ui/window/UIStageBinder.h"

namespace forge {

class UIStageViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIStageViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_TextBgImage, "Bg/E_TextBg")
    FORGE_VIEW_ELEMENT(eng::Text, E_TextText, "Bg/E_TextBg/E_Text")
};

class UIStage final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIStage, Entity)
    UIStageViewComponent* View() { return GetComponent<UIStageViewComponent>(); }
};

class UIStageSystem {
public:
    // Shows the current stage's name, then hides the banner once the hide duration has passed in real time.
    // The context is not used.
    static CoTask<> ShowWindow(Ref<UIStage> self, Entity* contextData);
    static void OnHide(UIStage* self);
};

}  // namespace forge
