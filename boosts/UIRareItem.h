#pragma once
// The rare-item offer: a rare item's info button stops its cart and opens UIRareItem, which offers to make
// the rare item its table's product for good, free the first time, then for diamonds (more with each
// switch). However the window closes, the cart and the item on it are removed: the item is never sold.

#include <cstdint>
#include <string>

#include "game/model/ForgingTableProducingComponent.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"
#include "ui/view/ViewBinding.h"

namespace forge {

FORGE_USED_L10N_KEY(kRareItemDescKey, "稀有物品界面/描述");

class UIRareItemViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIRareItemViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Node, Panel, "Panel")
    FORGE_VIEW_ELEMENT(eng::Image, E_LightImageImage, "Panel/Bg/E_LightImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleTextText, "Panel/Bg/TitleBg/E_TitleText")
    FORGE_VIEW_ELEMENT(eng::Image, E_OldImageImage, "Panel/Bg/E_OldImage")
    FORGE_VIEW_ELEMENT(eng::Image, E_NewImageImage, "Panel/Bg/E_NewImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescTextText, "Panel/Bg/E_DescText")
    FORGE_VIEW_ELEMENT(eng::Button, E_NoThanksButton, "Panel/Bg/E_NoThanks")
    FORGE_VIEW_ELEMENT(eng::Text, E_NoThanksText, "Panel/Bg/E_NoThanks/Text")
    FORGE_VIEW_ELEMENT(eng::Button, E_GemButtonButton, "Panel/Bg/E_GemButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_GemTextText, "Panel/Bg/E_GemButton/E_GemText")
    FORGE_VIEW_ELEMENT(eng::Button, E_GemGrayButtonButton, "Panel/Bg/E_GemGrayButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_GemGrayTextText, "Panel/Bg/E_GemGrayButton/E_GemGrayText")
    FORGE_VIEW_ELEMENT(eng::Button, E_GetButtonButton, "Panel/Bg/E_GetButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_TextText, "Panel/Bg/E_GetButton/E_Text")
};

class UIRareItem final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIRareItem, Entity)

    // The offered item, set by each showing; none once the window has closed.
    Ref<ForgingTableItem> forgingTableItem;
    // The sprite addresses this showing loaded (the table's product as it was at the showing, the item's own).
    std::string oldSpritePath;
    std::string newSpritePath;
    // This showing has closed: later taps do nothing.
    bool closed = true;
    // Counts the reveals of the decline, so that an earlier reveal still waiting does not enable it early.
    int32_t reveal = 0;

    UIRareItemViewComponent* View() { return GetComponent<UIRareItemViewComponent>(); }
};

class UIRareItemSystem {
public:
    static void RegisterUIEvent(UIRareItem* self);
    static void ShowWindow(UIRareItem* self, Entity* context);
    static CoTask<> Show(Ref<UIRareItem> self, Ref<ForgingTableItem> item);
    // The buttons for the held item's table and the balance now.
    static void RefreshButton(UIRareItem* self);
    static void OnGet(UIRareItem* self);
    static void OnGem(UIRareItem* self);
    static void OnNoThanks(UIRareItem* self);
    static void Close(UIRareItem* self);
};

}  // namespace forge
