#pragma once
// The tutorial's view side: GuideComponentView executes the current step (a talking panel, a finger over a
// world object, or nothing until the player acts), and the pop-up window UIGuide is the talking panel, its
// widget ESGuideInfo holding the icon, the localised text and the next-step arrow. The model is
// live/model/TutorialComponent.h; the handlers that advance it are live/TutorialAdvance.cpp.

#include <vector>

#include "config/records/LiveRecords.h"
#include "live/model/TutorialComponent.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"

namespace forge {

// A component of GuideComponent, added at start-up (not saved).
class GuideComponentView final : public Entity, public IAwake<>, public IUpdate {
    FORGE_ENTITY(GuideComponentView, Entity)

    Ref<GuideComponent> data;
    // Objects kept hidden: each is switched off again every frame.
    std::vector<eng::Ref<eng::Node>> hideTransform;
    // The steps executed since start-up, in order.
    std::vector<int32_t> executedSteps;
};

class GuideComponentViewSystem {
public:
    // Binds the scene's tutorial; completes at once.
    static CoTask<> Load(GuideComponentView* self);
    // Shows the current step, by its id.
    static CoTask<> Execute(Ref<GuideComponentView> self);
    // Shows the panel window and presents the current step in it.
    static CoTask<> ShowUIGuide(Ref<GuideComponentView> self, bool showNext, bool append, bool highY);
    static void HideTransform(GuideComponentView* self, eng::Node* object);
    static void ShowTransform(GuideComponentView* self, eng::Node* object);
    static void Clear(GuideComponentView* self);
    static void Update(GuideComponentView* self);
};

class ESGuideInfoViewComponent;

// The panel widget of UIGuide.
class ESGuideInfo final : public Entity {
    FORGE_ENTITY(ESGuideInfo, Entity)

    ESGuideInfoViewComponent* View();
};

class ESGuideInfoViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESGuideInfoViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_SlimeImage, "E_Slime")
    FORGE_VIEW_ELEMENT(eng::Image, E_BgImage, "E_Bg")
    FORGE_VIEW_ELEMENT(eng::Image, E_LittleArrowImage, "E_Bg/E_LittleArrow")
    FORGE_VIEW_ELEMENT(eng::Button, E_ButtonButton, "E_Bg/E_LittleArrow/E_Button")
    FORGE_VIEW_ELEMENT(eng::Image, E_ButtonImage, "E_Bg/E_LittleArrow/E_Button")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescText, "E_Bg/E_Desc")
    FORGE_VIEW_ELEMENT(eng::Text, E_NameText, "E_Bg/E_Name")
};

class UIGuideViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIGuideViewComponent, Entity)
    FORGE_VIEW_WIDGET(ESGuideInfo, ESGuideInfoViewComponent, ES_GuideInfo, "Panel/ES_GuideInfo")
};

// The panel window's logic.
class UIGuide final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIGuide, Entity)

    bool isShow = false;
    // The steps whose text the panel holds.
    std::vector<DocGuide> guides;

    UIGuideViewComponent* View() { return GetComponent<UIGuideViewComponent>(); }
};

class UIGuideSystem {
public:
    static void RegisterUIEvent(UIGuide* self);
    // Presents the tutorial's current step: with `append` it joins the held steps, else replaces them; the
    // panel is raised with `highY`, its arrow shows with `showNext`, and it pops in.
    static CoTask<> Load(Ref<UIGuide> self, bool showNext, bool append, bool highY);
    static CoTask<> SetIcon(Ref<UIGuide> self, std::string path);
    static void Refresh(UIGuide* self);
    static void HideWindow(UIGuide* self);
};

class ESGuideInfoSystem {
public:
    static void RegisterUIEvent(ESGuideInfo* self);
    static void SetText(ESGuideInfo* self, const std::string& key);
    // The arrow: hides the panel, then advances the tutorial.
    static void OnClick(ESGuideInfo* self);
};

}  // namespace forge
