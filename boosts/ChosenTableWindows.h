#pragma once
// The offer windows of the chosen-table boosts, UICrazyForging and UIReduceTimes (twins), opened with a World
// as context. Each shows the pictures of the boost's chosen tables and the seconds a claim gives, offers a
// rewarded ad (or diamonds when ads are bought off) and a decline that becomes tappable after 2.5 s. The
// same window serves the first claim and the extension, by the boost's isContinuance; opening it for a first
// claim chooses the cycle's tables (a second opening in the cycle shows the same ones).

#include <cstdint>
#include <string>
#include <vector>

#include "boosts/model/ChooseItemComponents.h"
#include "game/model/WorldComponent.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"
#include "ui/view/ViewBinding.h"

namespace forge {

FORGE_USED_ADDRESS(kCrazyForgingExtensionSprite, "T_锻造_加倍疯狂");
FORGE_USED_ADDRESS(kCrazyForgingFirstSprite, "T_锻造_加300");
FORGE_USED_L10N_KEY(kCrazyForgingTitleKey, "疯狂锻造界面/标题");
FORGE_USED_L10N_KEY(kCrazyForgingDescKey, "疯狂锻造界面/描述");
FORGE_USED_L10N_KEY(kCrazyForgingExtensionTitleKey, "疯狂锻造加时界面/标题");
FORGE_USED_L10N_KEY(kCrazyForgingExtensionDescKey, "疯狂锻造加时界面/描述");
FORGE_USED_L10N_KEY(kReduceTimesTitleKey, "锻造次数减少界面/标题");
FORGE_USED_L10N_KEY(kReduceTimesDescKey, "锻造次数减少界面/描述");
FORGE_USED_L10N_KEY(kReduceTimesExtensionDescKey, "锻造次数减少加时界面/描述");

class UICrazyForgingViewComponent final : public Entity,
                                          public ViewBinding,
                                          public IAwake<>,
                                          public IDestroy {
    FORGE_ENTITY(UICrazyForgingViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BigImageBgImage, "Panel/Bg/E_BigImageBg")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleText, "Panel/Bg/TitleBg/E_Title")
    FORGE_VIEW_ELEMENT(eng::Image, E_BigImageImage, "Panel/Bg/E_BigImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescText, "Panel/Bg/E_Desc")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescContinuanceText, "Panel/Bg/E_DescContinuance")
    FORGE_VIEW_ELEMENT(eng::Button, E_AdButton, "Panel/Bg/E_Ad")
    FORGE_VIEW_ELEMENT(eng::Image, E_AdImageImage, "Panel/Bg/E_Ad/E_AdImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_AdTextText, "Panel/Bg/E_Ad/E_AdText")
    FORGE_VIEW_ELEMENT(eng::Button, E_NoThanksButton, "Panel/Bg/E_NoThanks")
    FORGE_VIEW_ELEMENT(eng::Text, E_NoThanksText, "Panel/Bg/E_NoThanks/Text")
    FORGE_VIEW_ELEMENT(eng::Text, E_TimeTextText, "Panel/Bg/Image/E_TimeText")
    FORGE_VIEW_ELEMENT(eng::Image, E_Image1Image, "Panel/Bg/Image/E_ImageBg1/E_Image1")
    FORGE_VIEW_ELEMENT(eng::Image, E_Image2Image, "Panel/Bg/Image/E_ImageBg2/E_Image2")
    FORGE_VIEW_ELEMENT(eng::Image, E_Image3Image, "Panel/Bg/Image/E_ImageBg3/E_Image3")
    FORGE_VIEW_ELEMENT(eng::Button, E_GemButtonButton, "Panel/Bg/E_GemButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_GemValueText, "Panel/Bg/E_GemButton/E_GemValue")
    FORGE_VIEW_ELEMENT(eng::Button, E_GemGrayButtonButton, "Panel/Bg/E_GemGrayButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_GemGrayValueText, "Panel/Bg/E_GemGrayButton/E_GemGrayValue")
};

class UIReduceTimesViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIReduceTimesViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BigImageBgImage, "Panel/Bg/E_BigImageBg")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleText, "Panel/Bg/TitleBg/E_Title")
    FORGE_VIEW_ELEMENT(eng::Image, E_BigImageImage, "Panel/Bg/E_BigImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescText, "Panel/Bg/E_Desc")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescContinuanceText, "Panel/Bg/E_DescContinuance")
    FORGE_VIEW_ELEMENT(eng::Button, E_AdButton, "Panel/Bg/E_Ad")
    FORGE_VIEW_ELEMENT(eng::Image, E_AdImageImage, "Panel/Bg/E_Ad/Layout/E_AdImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_AdTextText, "Panel/Bg/E_Ad/Layout/E_AdText")
    FORGE_VIEW_ELEMENT(eng::Button, E_NoThanksButton, "Panel/Bg/E_NoThanks")
    FORGE_VIEW_ELEMENT(eng::Text, E_NoThanksText, "Panel/Bg/E_NoThanks/Text")
    FORGE_VIEW_ELEMENT(eng::Text, E_TimeTextText, "Panel/Bg/Image/E_TimeText")
    FORGE_VIEW_ELEMENT(eng::Image, E_Image1Image, "Panel/Bg/Image/E_ImageBg1/E_Image1")
    FORGE_VIEW_ELEMENT(eng::Image, E_Image2Image, "Panel/Bg/Image/E_ImageBg2/E_Image2")
    FORGE_VIEW_ELEMENT(eng::Image, E_Image3Image, "Panel/Bg/Image/E_ImageBg3/E_Image3")
    FORGE_VIEW_ELEMENT(eng::Button, E_GemButtonButton, "Panel/Bg/E_GemButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_GemValueText, "Panel/Bg/E_GemButton/E_GemValue")
    FORGE_VIEW_ELEMENT(eng::Button, E_GemGrayButtonButton, "Panel/Bg/E_GemGrayButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_GemGrayValueText, "Panel/Bg/E_GemGrayButton/E_GemGrayValue")
};

// What a showing of either chosen-table window keeps (nothing of it is saved).
struct ChosenTableWindowState {
    // The three picture slots, in order.
    std::vector<eng::Image*> images;
    // The world of the last showing.
    Ref<World> world;
    // The sprites this showing loaded into the window's container, released at the close.
    std::vector<std::string> loadedSprites;
    // This showing has paid or closed: later taps do nothing.
    bool claimed = true;
    // Counts the showings, so that a late ad success or decline reveal touches only its own showing.
    int32_t showing = 0;
};

class UICrazyForging final : public Entity, public IAwake<>, public ChosenTableWindowState {
    FORGE_ENTITY(UICrazyForging, Entity)
    UICrazyForgingViewComponent* View() { return GetComponent<UICrazyForgingViewComponent>(); }
};

class UIReduceTimes final : public Entity, public IAwake<>, public ChosenTableWindowState {
    FORGE_ENTITY(UIReduceTimes, Entity)
    UIReduceTimesViewComponent* View() { return GetComponent<UIReduceTimesViewComponent>(); }
};

class UICrazyForgingSystem {
public:
    static void RegisterUIEvent(UICrazyForging* self);
    static void ShowWindow(UICrazyForging* self, Entity* context);
    static void OnGetAdReward(UICrazyForging* self);
    static void OnGetGemReward(UICrazyForging* self);
    static void OnNoThanks(UICrazyForging* self);
    static void OnClose(UICrazyForging* self);
    // The claim's length and the buttons as the ad state is now (an open showing only).
    static void FollowAds(UICrazyForging* self);
};

class UIReduceTimesSystem {
public:
    static void RegisterUIEvent(UIReduceTimes* self);
    static void ShowWindow(UIReduceTimes* self, Entity* context);
    static void OnGetAdReward(UIReduceTimes* self);
    static void OnGem(UIReduceTimes* self);
    static void OnGemGray(UIReduceTimes* self);
    static void OnNoThanks(UIReduceTimes* self);
    static void OnClose(UIReduceTimes* self);
    static void FollowAds(UIReduceTimes* self);
};

// Opens a world's chosen-table offer (the offer pacing, the main screen's buttons, the extension offer).
class ChosenTableOffers {
public:
    static CoTask<> OpenCrazyForging(Scene* scene, World* world);
    static CoTask<> OpenReduceTimes(Scene* scene, World* world);
};

}  // namespace forge
