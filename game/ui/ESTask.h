#pragma once
// The main screen's quest panel: the active quest's text with its progress, a progress bar, the reward
// (coins or diamonds) and, once the quest is finished, a claim button with a sparkle. On the chain's first
// quest a pointing finger over the claim button teaches the claim. The panel shows exactly while a quest is
// active and not yet rewarded.

#include "live/model/QuestComponent.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/ESGuideFinger.h"
#include "ui/widgets/ESProgress.h"

namespace forge {

class ESTaskViewComponent;

FORGE_USED_ADDRESS(kQuestClaimFinger, "ES_GuideFinger");

class ESTask final : public Entity {
    FORGE_ENTITY(ESTask, Entity)

    // The quest shown.
    Ref<Quest> quest;
    // The claim finger, made once on demand, and its object.
    Ref<ESGuideFinger> esGuideFinger;
    eng::Ref<eng::Node> guideObj;

    ESTaskViewComponent* View();
};

class ESTaskViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESTaskViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Text, E_TextText, "E_Text")
    FORGE_VIEW_ELEMENT(eng::Node, EG_TaskUnComplete, "EG_TaskUnComplete")
    FORGE_VIEW_WIDGET(ESProgress, ESProgressViewComponent, ES_Progress, "EG_TaskUnComplete/ES_Progress")
    FORGE_VIEW_ELEMENT(eng::Button, E_TaskCompleteButton, "E_TaskComplete")
    FORGE_VIEW_ELEMENT(eng::Image, E_TaskCompleteImage, "E_TaskComplete")
    FORGE_VIEW_ELEMENT(eng::Node, EG_XingXing, "EG_XingXing")
    FORGE_VIEW_ELEMENT(eng::Node, EG_Coin, "EG_Coin")
    FORGE_VIEW_ELEMENT(eng::Text, E_UnCoinTextText, "EG_Coin/E_UnCoinText")
    FORGE_VIEW_ELEMENT(eng::Node, EG_Diamond, "EG_Diamond")
    FORGE_VIEW_ELEMENT(eng::Text, E_UnDiamondTextText, "EG_Diamond/E_UnDiamondText")
    FORGE_VIEW_ELEMENT(eng::Node, EG_Guide, "EG_Guide")
};

class ESTaskSystem {
public:
    static void RegisterUIEvent(ESTask* self);
    static void ShowWindow(ESTask* self, Entity* context = nullptr);
    static void SetActive(ESTask* self, bool on);
    // The whole panel: hidden without an active, unrewarded quest; else the reward, then RefreshCount.
    static void Refresh(ESTask* self);
    // The text, the bar and the finished state of the active quest.
    static CoTask<> RefreshCount(Ref<ESTask> self);
    static void ClickGetReward(ESTask* self);
    // After a reward was paid: the icons fly to the currency bar, then Refresh.
    static void OnGetReward(ESTask* self, Quest* quest);
    static CoTask<> LoadGuideFinger(Ref<ESTask> self);
    // The finger shows exactly while the shown quest is the chain's first one and is finished.
    static void RefreshGuideFinger(ESTask* self);
};

}  // namespace forge
