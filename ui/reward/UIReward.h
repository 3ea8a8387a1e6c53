#pragma once
// The reward window of store purchases and ad rewards: a large picture, a description, up to a few reward
// lines and one take button. It shows what it is given and grants nothing; taking closes it, lets coins,
// gems or hammer coins fly to the main screen's currency bar and wakes the opener.
//
//     Ref<UIRewardInfo> info = owner->AddChild<UIRewardInfo>();
//     UIRewardInfoSystem::Set(info, offer.RewardBigImageTemplatePath, offer.DescText);
//     UIRewardInfoItemSystem::Set(UIRewardInfoSystem::AddItem(info), UIRewardInfoItemType::Type2, "", "", "120", 0);
//     UIRewardHelper::ShowReward(scene, info).StartDetached();   // shows, waits for the take, disposes info
//
// Openers go through ShowReward: requests made while the window is busy are shown one after another, each
// after the one before has been taken, and each opener resumes when its own request is taken.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "config/records/StoreRecords.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/reward/Wait_UIRewardHide.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class Scene;

// Which line widget shows an item and which fly effect follows the take.
enum class UIRewardInfoItemType : int32_t {
    None = 0,
    Type2 = 1,  // gems: "ES_RewardType2", 5 icons by default
    Type3 = 2,  // coins: "ES_RewardType3", 15 icons by default
    Type4 = 3,  // hammer coins: "ES_RewardType4", 5 icons by default
    Type5 = 4,  // "ES_RewardType5", nothing flies
    Type6 = 5,  // "ES_RewardType6", nothing flies
};

class UIRewardInfoItem final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIRewardInfoItem, Entity)

    UIRewardInfoItemType type = UIRewardInfoItemType::None;
    std::string imagePath1;  // kept, never read
    std::string imagePath2;
    std::string rewardText1;  // shown as it is (not localised)
    int32_t vfxCount1 = 0;    // icons to fly on the take; 0: the type's default
};

// A display request; made by the opener under one of its own entities, and the opener's to dispose.
class UIRewardInfo final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIRewardInfo, Entity)

    std::string bigImageTemplatePath;  // template address of the large picture; empty: none
    std::string descText;              // localisation key of the description; empty: none
    std::vector<Ref<UIRewardInfoItem>> childList;
};

class UIRewardInfoSystem {
public:
    static void Set(UIRewardInfo* self, std::string bigImagePath, std::string descText);
    // A new line (from the object pool) appended to childList.
    static UIRewardInfoItem* AddItem(UIRewardInfo* self);
};

class UIRewardInfoItemSystem {
public:
    static void Set(UIRewardInfoItem* self, UIRewardInfoItemType type, std::string imagePath1, std::string imagePath2,
                    std::string text, int32_t vfxCount);
};

// The five line widgets are alike; ESRewardType1 exists with one image but nothing shows it.
#define FORGE_REWARD_LINE_(Name, ...)                                                                        \
    class Name##ViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy { \
        FORGE_ENTITY(Name##ViewComponent, Entity)                                                           \
        FORGE_VIEW_ELEMENT(eng::Image, E_Image1Image, "E_Image1")                                          \
        __VA_ARGS__                                                                                         \
    };                                                                                                      \
    class Name final : public Entity, public IAwake<> {                                                     \
        FORGE_ENTITY(Name, Entity)                                                                          \
        Name##ViewComponent* View() { return GetComponent<Name##ViewComponent>(); }                         \
    };
#define FORGE_REWARD_LINE_TEXT_                                     \
    FORGE_VIEW_ELEMENT(eng::Image, E_Image2Image, "E_Image2")       \
    FORGE_VIEW_ELEMENT(eng::Text, E_RewardText1Label, "E_RewardText1")
FORGE_REWARD_LINE_(ESRewardType1)
FORGE_REWARD_LINE_(ESRewardType2, FORGE_REWARD_LINE_TEXT_)
FORGE_REWARD_LINE_(ESRewardType3, FORGE_REWARD_LINE_TEXT_)
FORGE_REWARD_LINE_(ESRewardType4, FORGE_REWARD_LINE_TEXT_)
FORGE_REWARD_LINE_(ESRewardType5, FORGE_REWARD_LINE_TEXT_)
FORGE_REWARD_LINE_(ESRewardType6, FORGE_REWARD_LINE_TEXT_)
#undef FORGE_REWARD_LINE_TEXT_
#undef FORGE_REWARD_LINE_

class UIRewardViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIRewardViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BgImage, "E_Bg")
    FORGE_VIEW_ELEMENT(eng::Node, EG_BigImageRootRectTransform, "E_Bg/EG_BigImageRoot")
    FORGE_VIEW_ELEMENT(eng::Image, E_GlowImageImage, "E_Bg/EG_BigImageRoot/E_GlowImage")
    FORGE_VIEW_ELEMENT(eng::Node, EG_GroupRectTransform, "E_Bg/Group/EG_Group")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescTextLabel, "E_Bg/Group/E_DescText")
    FORGE_VIEW_ELEMENT(eng::Button, E_YesButtonButton, "E_Bg/E_YesButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_YesButtonImage, "E_Bg/E_YesButton")
};

class UIReward final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIReward, Entity)

    Ref<UIRewardInfo> uiRewardInfo;       // the request shown last; the opener's
    eng::Ref<eng::Node> bigImageTemplateObj;
    std::vector<Ref<Entity>> childEntityList;  // the line widgets, children of this component
    std::vector<eng::Ref<eng::Node>> itemObjList;
    // Moves on at every close, so that a filling still under way learns that its showing is over.
    int32_t showing = 0;

    UIRewardViewComponent* View() { return GetComponent<UIRewardViewComponent>(); }
};

class UIRewardSystem {
public:
    static void RegisterUIEvent(UIReward* self);
    // Fills the window from a UIRewardInfo context; runs on by itself while the line templates come from
    // the pools, so the window is visible before its lines exist. A close before the lines are all there
    // ends the filling: a line that arrives later goes back to its pool. Any other context changes nothing.
    static CoTask<> ShowWindow(UIReward* self, Entity* contextData);
    // The take button: the analytics event, then the close.
    static void OnYes(UIReward* self);
    // Releases the picture and the lines, lets the currencies fly, signals Wait_UIRewardHide (the opener
    // resumes at once), then hides the window and lets the next queued request show.
    static void OnHide(UIReward* self);
};

// Where the requests wait while the window is busy (a component of the client scene, made on demand). When it
// goes (the scene closes), the requests still waiting end without a window.
class UIRewardQueue final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIRewardQueue, Entity)

    bool busy = false;
    // Set while it goes: a request woken then ends at once.
    bool closing = false;
    std::deque<CoTask<>> waiting;
};

class UIRewardHelper {
public:
    // Shows the window with `info` once the requests before it have been taken, waits for its own take,
    // then disposes `info` (unless the opener keeps it: disposeInfo false). Nothing for no info.
    static CoTask<> ShowReward(Scene* scene, Ref<UIRewardInfo> info, bool disposeInfo = true);
    // The permanent ad removal's reward: its picture and description with one gem line of the offer's first
    // reward amount. The store's purchase handler hides its offer window after the call.
    static void PermanentlyAdRemovePurchaseSuccess(Scene* scene, const store::DocRemoveAd& offer, int32_t gems);
    // The timed ad removal's reward: picture and description only. The store's purchase handler then
    // refreshes its ad-removal widget and hides its offer window.
    static void RemoveAdForDaysPurchaseSuccess(Scene* scene, const store::DocRemoveAd& offer);

private:
    friend class UIRewardSystem;
    // The window has been taken and hidden: the next waiting request may show.
    static void NextTurn(Scene* scene);
};

// Added by start-up to the client scene; nothing reads it.
class WrapCustomEventViewComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(WrapCustomEventViewComponent, Entity)
};

}  // namespace forge
