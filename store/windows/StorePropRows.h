#pragma once
// The rare-props section of the store window: the free prop box (opened a few times a day for an ad, or for
// free while ads are removed, with a cool-down between openings), the two prop bundles and the four prop
// products sold for real money, and the prize cell that shows one prop with its count and chance.
//
// The rows only show the store model (store/model/InGameStoreComponent.h); the openings and the grants are
// the model's (StorePropBoxSystem, StorePropRewardSystem): a paid bundle or product is granted through the
// store's purchase path like every real-money row.

#include <cstdint>
#include <string>
#include <vector>

#include "config/records/SharedRecords.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "store/model/InGameStoreComponent.h"
#include "store/windows/UIIAPWait.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/CommonButtons.h"

namespace forge {

// One prize: picture, count and chance.
class ESBoxPropsViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESBoxPropsViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_PropImgImage, "E_PropImg")
    FORGE_VIEW_ELEMENT(eng::Text, E_PropCountText, "E_PropCount")
    FORGE_VIEW_ELEMENT(eng::Text, E_PropChanceText, "E_PropChance")
};

class ESBoxProps final : public Entity, public IDestroy {
    FORGE_ENTITY(ESBoxProps, Entity)
    DocRewardProbability data;
    bool hasData = false;
    std::string spriteHeld;
    ESBoxPropsViewComponent* View() { return GetComponent<ESBoxPropsViewComponent>(); }
};

class ESPropsBagViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESPropsBagViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_DiscountBgImage, "E_DiscountBg")
    FORGE_VIEW_ELEMENT(eng::Text, E_DiscountNumText, "E_DiscountBg/E_DiscountNum")
    FORGE_VIEW_ELEMENT(eng::Image, E_PropsBagImgImage, "E_PropsBagImg")
    FORGE_VIEW_WIDGET(ESBoxProps, ESBoxPropsViewComponent, ESBoxProps1, "E_PropsBagImg/ES_BoxProps1")
    FORGE_VIEW_WIDGET(ESBoxProps, ESBoxPropsViewComponent, ESBoxProps2, "E_PropsBagImg/ES_BoxProps2")
    FORGE_VIEW_ELEMENT(eng::Button, E_PropsBagButtonButton, "E_PropsBagButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_PriceTextText, "E_PropsBagButton/E_PriceText")
};

// One prop bundle sold for real money.
class ESPropsBag final : public Entity, public IPurchaseContext, public IDestroy {
    FORGE_ENTITY(ESPropsBag, Entity)
    Ref<StorePropComboBundle> data;
    std::string spriteHeld;
    std::string PurchaseProductId() override;
    ESPropsBagViewComponent* View() { return GetComponent<ESPropsBagViewComponent>(); }
};

class ESPropsItemViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESPropsItemViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_ImageImage, "E_Image")
    FORGE_VIEW_ELEMENT(eng::Text, E_CountTextText, "E_CountText")
    FORGE_VIEW_ELEMENT(eng::Button, E_BuyButtonButton, "E_BuyButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_BuyTextText, "E_BuyButton/E_BuyText")
    FORGE_VIEW_ELEMENT(eng::Node, E_DiscountBg, "E_DiscountBg")
    FORGE_VIEW_ELEMENT(eng::Text, E_DiscountNumText, "E_DiscountBg/E_DiscountNum")
};

// One prop product sold for real money.
class ESPropsItem final : public Entity, public IPurchaseContext, public IDestroy {
    FORGE_ENTITY(ESPropsItem, Entity)
    Ref<StorePropProduct> data;
    std::string spriteHeld;
    std::string PurchaseProductId() override;
    ESPropsItemViewComponent* View() { return GetComponent<ESPropsItemViewComponent>(); }
};

class ESRadomPropBoxViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESRadomPropBoxViewComponent, Entity)
    FORGE_VIEW_WIDGET(ESAdButton, ESAdButtonViewComponent, ES_AdButtonProp, "ES_AdButtonProp")
    FORGE_VIEW_WIDGET(ESADGrayButtonStore, ESADGrayButtonStoreViewComponent, ES_AdGrayButtonProp, "ES_AdGrayButtonProp")
    FORGE_VIEW_WIDGET(ESGetButtonStore, ESGetButtonStoreViewComponent, ES_GetButtonStore, "ES_GetButtonStore")
    FORGE_VIEW_WIDGET(ESGetGrayButtonStore, ESGetGrayButtonStoreViewComponent, ES_GetGrayButtonStore, "ES_GetGrayButtonStore")
    FORGE_VIEW_ELEMENT(eng::Button, E_WaitButtonButton, "E_WaitButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_TimeInfoText, "E_WaitButton/E_TimeInfo")
    FORGE_VIEW_ELEMENT(eng::Node, EG_RadomBoxProps, "EG_RadomBoxProps")
};

// The free prop box of the store model's first box row.
class ESRadomPropBox final : public Entity, public IUpdate {
    FORGE_ENTITY(ESRadomPropBox, Entity)
    std::vector<Ref<ESBoxProps>> esBoxPropsList;
    bool hasLoaded = false;
    Ref<StorePropBox> data;
    // Set by its show; the store window never clears it.
    bool isShow = false;
    ESRadomPropBoxViewComponent* View() { return GetComponent<ESRadomPropBoxViewComponent>(); }
};

class ESBoxPropsSystem {
public:
    static void Refresh(ESBoxProps* self, const DocRewardProbability& data);
};

class ESPropsBagSystem {
public:
    static void RegisterUIEvent(ESPropsBag* self);
    static void ShowWindow(ESPropsBag* self, StorePropComboBundle* bundle);
    static CoTask<> OnPurchaseItem(ESPropsBag* self);
};

class ESPropsItemSystem {
public:
    static void RegisterUIEvent(ESPropsItem* self);
    static void ShowWindow(ESPropsItem* self, StorePropProduct* product);
    static CoTask<> Refresh(ESPropsItem* self);
    static CoTask<> OnPurchaseItem(ESPropsItem* self);
};

class ESRadomPropBoxSystem {
public:
    static void RegisterUIEvent(ESRadomPropBox* self);
    static void ShowWindow(ESRadomPropBox* self, StorePropBox* box);
    static void LoadChildren(ESRadomPropBox* self);
    static void LoadChild(ESRadomPropBox* self, int32_t index);
    static void Refresh(ESRadomPropBox* self);
    static void RefreshTimer(ESRadomPropBox* self);
    // The cool-down text, each frame while shown and cooling.
    static void UpdateTime(ESRadomPropBox* self);
    static void OnAd(ESRadomPropBox* self);
    static void OnGet(ESRadomPropBox* self);
    static void HideWindow(ESRadomPropBox* self) { self->isShow = false; }
};

}  // namespace forge
