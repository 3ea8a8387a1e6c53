#pragma once
// The window that closes a won stage. The stage views open it with the completed stage; it pays the whole
// reward the moment it opens (money and the stage's reward lines), shows what was paid, and its one button
// goes on: to the chapter's next stage, or back to the map after the chapter's last one. The payment is
// guarded by the stage's received flag, so a second showing for the same stage pays nothing.
//
// The same widget set holds ESGetPropItem, an offer of a battle prop for a rewarded ad (granted at once
// when ads were bought off); the reward window does not place it.

#include <cstdint>
#include <functional>
#include <string>

#include "battle/model/BattleProgress.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/reward/UIGameReward.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/CommonButtons.h"

namespace forge {

class UIGetPropsViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIGetPropsViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Text, E_MoneyTextText, "Panel/E_MoneyText")
    FORGE_VIEW_ELEMENT(eng::Node, EG_PropTitleRectTransform, "Panel/EG_PropTitle")
    FORGE_VIEW_WIDGET(ESGameRewardGroup, ESGameRewardGroupViewComponent, ESGameRewardGroup,
                      "Panel/EG_PropTitle/ES_GameRewardGroup")
    FORGE_VIEW_ELEMENT(eng::Button, E_BackBtnButton, "Panel/E_BackBtn/E_BackBtn")
};

class UIGetProps final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIGetProps, Entity)

    // The stage shown; none while hidden.
    Ref<BattleStage> data;
    UIGetPropsViewComponent* View() { return GetComponent<UIGetPropsViewComponent>(); }
};

class UIGetPropsSystem {
public:
    static void RegisterUIEvent(UIGetProps* self);
    // Binds a BattleStage context, shows its money and reward lines, then pays the stage on screen once.
    static void ShowWindow(UIGetProps* self, Entity* contextData);
    // Gives the reward lines back and forgets the stage.
    static void HideWindow(UIGetProps* self);
    // The continue button: the next stage, or the map once the chapter is complete; then the window hides.
    static void OnBack(UIGetProps* self);
    static void OnClose(UIGetProps* self);
};

class ESGetPropItemViewComponent final : public Entity,
                                         public ViewBinding,
                                         public IAwake<eng::Node*>,
                                         public IDestroy {
    FORGE_ENTITY(ESGetPropItemViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_ImageImage, "E_Image")
    FORGE_VIEW_ELEMENT(eng::Text, E_CountTextText, "E_CountText")
    FORGE_VIEW_WIDGET(ESAdButton, ESAdButtonViewComponent, ESAdButtonProp, "ES_AdButtonProp")
    FORGE_VIEW_ELEMENT(eng::Image, E_SuccessButtonImage, "E_SuccessButton")
};

class ESGetPropItem final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(ESGetPropItem, Entity)

    // Address of the prop icon, loaded under the widget's Id; empty when none is held.
    std::string iconPath;
    // Row of TbBattleProp and how many the offer grants.
    int32_t configId = 0;
    int32_t count = 0;
    // Run after a watched ad granted the prop; may be empty.
    std::function<void()> adSuccessAction;
    // Not saved: the prop was granted in this showing (a second ad success grants nothing).
    bool hasGet = false;
    ESGetPropItemViewComponent* View() { return GetComponent<ESGetPropItemViewComponent>(); }
};

class ESGetPropItemSystem {
public:
    static void RegisterUIEvent(ESGetPropItem* self);
    // Stores the offer, shows its count and loads its icon; `price` and `discount` are not used.
    static CoTask<> SetData(Ref<ESGetPropItem> self, std::string iconPath, int32_t configId, int32_t count,
                            int32_t price, int32_t discount);
    static void ShowWindow(ESGetPropItem* self, Entity* contextData);
    // The ad button while ads are on; the success mark, and the prop granted at once, once they are off.
    static void Refresh(ESGetPropItem* self);
    static void OnAd(ESGetPropItem* self);
    static void OnAdSuccess(ESGetPropItem* self);
    // Grants the offered props, once per showing.
    static void OnGet(ESGetPropItem* self);
    // Releases the icon.
    static void HideWindow(ESGetPropItem* self);
};

}  // namespace forge
