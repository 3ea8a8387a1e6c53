#pragma once
// The two offer windows of the game-wide boosts, UIDoubleIncome and UITransportSpeedUp (twins). Each offers
// the boost's offer-window seconds for a rewarded ad or, with ads bought off, for diamonds, and a decline
// that counts toward an interstitial. The offer pacing of the store asks for them (OpenBoostOfferEvent).

#include <cstdint>

#include "boosts/model/DoubleIncomeComponent.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"
#include "ui/view/ViewBinding.h"

namespace forge {

FORGE_USED_ADDRESS(kBoostGemSpriteAffordable, "T_按钮_绿");
FORGE_USED_ADDRESS(kBoostGemSpriteShort, "T_按钮_绿_灰色");

class UIDoubleIncomeViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIDoubleIncomeViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BigImageBgImage, "Panel/Bg/E_BigImageBg")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleText, "Panel/Bg/TitleBg/E_Title")
    FORGE_VIEW_ELEMENT(eng::Image, E_BigImageImage, "Panel/Bg/E_BigImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescText, "Panel/Bg/E_Desc")
    FORGE_VIEW_ELEMENT(eng::Button, E_AdButton, "Panel/Bg/E_Ad")
    FORGE_VIEW_ELEMENT(eng::Node, EG_AdLayout, "Panel/Bg/E_Ad/EG_AdLayout")
    FORGE_VIEW_ELEMENT(eng::Image, E_AdImageImage, "Panel/Bg/E_Ad/EG_AdLayout/E_AdImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_AdTextText, "Panel/Bg/E_Ad/EG_AdLayout/E_AdText")
    FORGE_VIEW_ELEMENT(eng::Button, E_NoThanksButton, "Panel/Bg/E_NoThanks")
    FORGE_VIEW_ELEMENT(eng::Text, E_NoThanksText, "Panel/Bg/E_NoThanks/Text")
    FORGE_VIEW_ELEMENT(eng::Button, E_GemButtonButton, "Panel/Bg/E_GemButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_GemButtonImage, "Panel/Bg/E_GemButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_GemImageImage, "Panel/Bg/E_GemButton/E_GemImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_GemValueText, "Panel/Bg/E_GemButton/E_GemValue")
    FORGE_VIEW_ELEMENT(eng::Text, E_TimeTextText, "Panel/Bg/Image/E_TimeText")
};

class UITransportSpeedUpViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UITransportSpeedUpViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BigImageBgImage, "Panel/Bg/E_BigImageBg")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleText, "Panel/Bg/TitleBg/E_Title")
    FORGE_VIEW_ELEMENT(eng::Image, E_BigImageImage, "Panel/Bg/E_BigImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescText, "Panel/Bg/E_Desc")
    FORGE_VIEW_ELEMENT(eng::Button, E_AdButton, "Panel/Bg/E_Ad")
    FORGE_VIEW_ELEMENT(eng::Node, EG_AdLayout, "Panel/Bg/E_Ad/EG_AdLayout")
    FORGE_VIEW_ELEMENT(eng::Image, E_AdImageImage, "Panel/Bg/E_Ad/EG_AdLayout/E_AdImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_AdTextText, "Panel/Bg/E_Ad/EG_AdLayout/E_AdText")
    FORGE_VIEW_ELEMENT(eng::Button, E_NoThanksButton, "Panel/Bg/E_NoThanks")
    FORGE_VIEW_ELEMENT(eng::Text, E_NoThanksText, "Panel/Bg/E_NoThanks/Text")
    FORGE_VIEW_ELEMENT(eng::Button, E_GemButtonButton, "Panel/Bg/E_GemButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_GemButtonImage, "Panel/Bg/E_GemButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_GemImage, "Panel/Bg/E_GemButton/E_Gem")
    FORGE_VIEW_ELEMENT(eng::Text, E_GemValueText, "Panel/Bg/E_GemButton/E_GemValue")
    FORGE_VIEW_ELEMENT(eng::Text, E_TimeTextText, "Panel/Bg/Image/E_TimeText")
};

class UIDoubleIncome final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIDoubleIncome, Entity)
    // This showing has paid (or closed): later taps of its buttons do nothing.
    bool claimed = false;
    // Counts the showings, so that an ad's late success pays only the showing that asked for it.
    int32_t showing = 0;
    UIDoubleIncomeViewComponent* View() { return GetComponent<UIDoubleIncomeViewComponent>(); }
};

class UITransportSpeedUp final : public Entity, public IAwake<> {
    FORGE_ENTITY(UITransportSpeedUp, Entity)
    bool claimed = false;
    int32_t showing = 0;
    UITransportSpeedUpViewComponent* View() { return GetComponent<UITransportSpeedUpViewComponent>(); }
};

// The diamond side of the two boosts (it reads the wallet, which lives above the boosts' model).
class BoostGemClaim {
public:
    // The wallet holds at least the boost's gem cost (compared as doubles).
    static bool CanClaimGemRewrd(const DoubleIncomeComponent* boost);
    static bool CanClaimGemRewrd(const TransportSpeedUpComponent* boost);
    // Adds the offer-window seconds and takes the diamonds; false and nothing changed when they fall short.
    static bool CliamGemReward(DoubleIncomeComponent* boost);
    static bool CliamGemReward(TransportSpeedUpComponent* boost);
};

class UIDoubleIncomeSystem {
public:
    static void RegisterUIEvent(UIDoubleIncome* self);
    static void ShowWindow(UIDoubleIncome* self, Entity* context);
    // The ad or the diamond button as the ad state is now (an open showing only).
    static void RefreshButtons(UIDoubleIncome* self);
    static void OnAd(UIDoubleIncome* self);
    static void OnGem(UIDoubleIncome* self);
    static void OnNoThanks(UIDoubleIncome* self);
    static void Close(UIDoubleIncome* self);
};

class UITransportSpeedUpSystem {
public:
    static void RegisterUIEvent(UITransportSpeedUp* self);
    static void ShowWindow(UITransportSpeedUp* self, Entity* context);
    static void RefreshButtons(UITransportSpeedUp* self);
    static void OnAd(UITransportSpeedUp* self);
    static void OnGem(UITransportSpeedUp* self);
    static void OnNoThanks(UITransportSpeedUp* self);
    static void Close(UITransportSpeedUp* self);
};

}  // namespace forge
