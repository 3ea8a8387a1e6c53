#pragma once
// The login windows. The seven-day window lists every day of the chain as a cell (each from its day's own
// template) beside a progress bar, with one claim button for the current day; it opens from the main
// screen's seven-day button and, at start-up, by itself while a day waits to be claimed. A claim opens the
// small pop-up with the day's first reward; its button flies coins and diamonds to the currency bar. The
// rewards are paid at the claim: the pop-up only shows them.

#include <cstdint>
#include <map>
#include <string>

#include "config/records/SharedRecords.h"
#include "live/model/LoginComponent.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/CommonButtons.h"

namespace forge {

class Scene;

// One day's cell: its number, its first reward and whether it is claimed, claimable now or still ahead.
class ESLoginRewardItem final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(ESLoginRewardItem, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BlackBgImage, "E_BlackBg")
    FORGE_VIEW_ELEMENT(eng::Image, E_TickImage, "E_BlackBg/E_Tick")
    FORGE_VIEW_ELEMENT(eng::Node, EG_ClainRect, "EG_Clain")
    FORGE_VIEW_ELEMENT(eng::Image, E_GrayBgImage, "EG_Clain/E_GrayBg")
    FORGE_VIEW_ELEMENT(eng::Image, E_BlueDotImage, "EG_Clain/E_BlueDot")
    FORGE_VIEW_ELEMENT(eng::Node, EG_CantGetRect, "EG_CantGet")
    FORGE_VIEW_ELEMENT(eng::Image, E_CantBgImage, "EG_CantGet/E_CantBg")
    FORGE_VIEW_ELEMENT(eng::Image, E_DotImage, "EG_CantGet/E_Dot")
    FORGE_VIEW_ELEMENT(eng::Node, EG_GetNowRect, "EG_GetNow")
    FORGE_VIEW_ELEMENT(eng::Image, E_GetBgImage, "EG_GetNow/E_GetBg")
    FORGE_VIEW_ELEMENT(eng::Image, E_BlueDot1Image, "EG_GetNow/E_BlueDot1")
    FORGE_VIEW_ELEMENT(eng::Text, E_DayText, "E_Day")
    FORGE_VIEW_ELEMENT(eng::Text, E_DayTextText, "E_Day/E_DayText")
    FORGE_VIEW_ELEMENT(eng::Image, E_RewardIconImage, "E_RewardIcon")
    FORGE_VIEW_ELEMENT(eng::Text, E_CountText, "E_RewardIcon/E_Count")

    // The day it shows.
    Ref<DailyLogin> data;
};

class ESLoginRewardItemSystem {
public:
    static void RegisterUIEvent(ESLoginRewardItem*) {}
    // Presents `context` when it is a day; anything else leaves the cell as it is.
    static CoTask<> ShowWindow(ESLoginRewardItem* self, Entity* context);
    static void Refresh(ESLoginRewardItem* self);
    // The amount a reward shows: Count x 10^Param for money, Count for every other kind.
    static double AmountOf(const DocReward& reward);
};

class ESLogingItemFactory {
public:
    // Fetches the day's template under `parent`, binds the cell to it and presents the day; a template
    // that cannot be had leaves the cell without a view.
    static CoTask<> CreateESItem(ESLoginRewardItem* self, eng::Node* parent, DailyLogin* day);
};

class UILogin7DayViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UILogin7DayViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BlackBgImage, "E_BlackBg")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleText, "Panel/TitleBg/E_Title")
    FORGE_VIEW_ELEMENT(eng::Button, E_CloseButtonButton, "Panel/E_CloseButton")
    FORGE_VIEW_WIDGET(ESGetButton, ESGetButtonViewComponent, ESGetButton, "Panel/ES_GetButton")
    FORGE_VIEW_WIDGET(ESGetButton, ESGetButtonViewComponent, ESGetButtonGray, "Panel/ES_GetButtonGray")
    FORGE_VIEW_ELEMENT(eng::Node, EG_RewardItemContentRect, "Panel/Scroll/EG_RewardItemContent")
    FORGE_VIEW_ELEMENT(eng::Image, E_BarImage, "Panel/Scroll/EG_RewardItemContent/ES_Progress/ProgressBarBg/E_Bar")
};

class UILogin7Day final : public Entity, public IAwake<> {
    FORGE_ENTITY(UILogin7Day, Entity)

    std::map<int32_t, Ref<ESLoginRewardItem>> childDict;
    bool isLoad = false;

    UILogin7DayViewComponent* View() { return GetComponent<UILogin7DayViewComponent>(); }
};

class UILogin7DaySystem {
public:
    static void RegisterUIEvent(UILogin7Day* self);
    static CoTask<> ShowWindow(UILogin7Day* self);
    static CoTask<> LoadItem(UILogin7Day* self);
    static void Refresh(UILogin7Day* self);
    static void ClaimReward(UILogin7Day* self);
    static void OnClose(UILogin7Day* self);
};

class UILogin7DayHelper {
public:
    // At start-up: while the chain is open and today's reward waits, the seven-day window opens once the
    // offline-earnings window has closed.
    static CoTask<> ShowUILogin(Scene* scene);
};

class UIloginSecondViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIloginSecondViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BlackBgImage, "E_BlackBg")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleText, "Content/E_Title")
    FORGE_VIEW_ELEMENT(eng::Image, E_LightImage, "Content/E_Light")
    FORGE_VIEW_ELEMENT(eng::Image, E_RewardIconImage, "Content/E_RewardIcon")
    FORGE_VIEW_ELEMENT(eng::Image, E_CountBgImage, "Content/E_CountBg")
    FORGE_VIEW_ELEMENT(eng::Text, E_CountText, "Content/E_CountBg/E_Count")
    FORGE_VIEW_WIDGET(ESGetButton, ESGetButtonViewComponent, ESGetButton, "Content/ES_GetButton")
};

class UIloginSecond final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIloginSecond, Entity)

    Ref<DailyLogin> data;
    // The reward image it holds, released when it hides.
    std::string spritePath;

    UIloginSecondViewComponent* View() { return GetComponent<UIloginSecondViewComponent>(); }
};

class UIloginSecondSystem {
public:
    static void RegisterUIEvent(UIloginSecond* self);
    static CoTask<> ShowWindow(UIloginSecond* self, Entity* contextData);
    static void OnGet(UIloginSecond* self);
    static void OnHide(UIloginSecond* self);
};

}  // namespace forge
