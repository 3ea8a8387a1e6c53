#pragma once
// The props bar of the battlefield window: one button per battle prop the player owns, with its icon and
// count; a tap uses one on the player's barrack, and the button goes with the prop's last unit. Buttons come
// from the view-object pool and are keyed by prop id. The first prop button ever shown carries a one-time
// use tip with a pointing finger, which stays until that button is tapped (the count of showings is saved,
// so the tip never comes back, also after a restart).
//
//     ESPropsGroupSystem::ShowWindow(bar, nullptr);               // a button per owned prop, counts updated
//     ESPropsGroupSystem::OnGet(bar, prop).StartDetached();       // a prop was gained

#include <cstdint>
#include <map>
#include <string>

#include "battle/model/BattlePropHelper.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/ESGuideFinger.h"

namespace forge {

class ESBattlefieldPropsViewComponent final : public Entity,
                                              public ViewBinding,
                                              public IAwake<eng::Node*>,
                                              public IDestroy {
    FORGE_ENTITY(ESBattlefieldPropsViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_PropsBtnButton, "E_PropsBtn")
    FORGE_VIEW_ELEMENT(eng::Image, E_PropsBtnImage, "E_PropsBtn")
    FORGE_VIEW_ELEMENT(eng::Image, E_PropsImgImage, "E_PropsBtn/E_PropsImg")
    FORGE_VIEW_ELEMENT(eng::Text, E_PropsNumText, "E_PropsBtn/E_PropsNum")
    FORGE_VIEW_ELEMENT(eng::Node, EG_UseItemGuideRectTransform, "EG_UseItemGuide")
    FORGE_VIEW_ELEMENT(eng::Text, E_UseItemGuideDescText, "EG_UseItemGuide/E_UseItemGuideDesc")
    FORGE_VIEW_WIDGET(ESGuideFinger, ESGuideFingerViewComponent, ES_GuideFinger, "ES_GuideFinger")
};

// One prop button; its destroy step releases its icon.
class ESBattlefieldProps final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(ESBattlefieldProps, Entity)

    // The prop shown.
    Ref<BattleProp> data;
    // Address of the loaded icon (the prop row's Template), loaded under the button's Id.
    std::string spritePath;
    ESBattlefieldPropsViewComponent* View() { return GetComponent<ESBattlefieldPropsViewComponent>(); }
};

class ESPropsGroupViewComponent final : public Entity,
                                        public ViewBinding,
                                        public IAwake<eng::Node*>,
                                        public IDestroy {
    FORGE_ENTITY(ESPropsGroupViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Node, EG_GroupRectTransform, "EG_Group")
};

class ESPropsGroup final : public Entity, public IAwake<> {
    FORGE_ENTITY(ESPropsGroup, Entity)

    // The buttons by prop id.
    std::map<int32_t, Ref<ESBattlefieldProps>> childDict;
    ESPropsGroupViewComponent* View() { return GetComponent<ESPropsGroupViewComponent>(); }
};

class ESPropsGroupSystem {
public:
    static void RegisterUIEvent(ESPropsGroup*) {}
    // Refresh; the context is not used.
    static void ShowWindow(ESPropsGroup* self, Entity* contextData);
    // OnGet for every owned prop, in the order the prop store keeps them.
    static void Refresh(ESPropsGroup* self);
    // The prop's button recounted, or a new button made for it under "EG_Group".
    static CoTask<> OnGet(Ref<ESPropsGroup> self, Ref<BattleProp> prop);
    // Uses one of the button's prop on the player's barrack; the button goes with the prop's last unit.
    static void OnUse(ESPropsGroup* self, ESBattlefieldProps* button);
};

class ESBattlefieldPropsHelper {
public:
    // A new button, child of `parent`, on a pooled "ES_Battlefield_Props" under `parentNode`; none when the
    // pool gives no object.
    static CoTask<Ref<ESBattlefieldProps>> Create(Ref<Entity> parent, eng::Node* parentNode);
    // Gives the button's object back to the pool and disposes the button.
    static void Dispose(ESBattlefieldProps* button);
};

class ESBattlefieldPropsSystem {
public:
    // The tap uses the prop (any earlier listener removed).
    static void RegisterUIEvent(ESBattlefieldProps* self);
    // Binds a BattleProp context and shows its icon, count and use tip.
    static CoTask<> ShowWindow(Ref<ESBattlefieldProps> self, Ref<Entity> contextData);
    // The prop's count, in decimal.
    static void Refresh(ESBattlefieldProps* self);
    // The use tip and finger: shown (and counted) only while no prop was used and the tip never shown.
    static void RefreshGuide(ESBattlefieldProps* self);
    static void OnUse(ESBattlefieldProps* self);
};

}  // namespace forge
