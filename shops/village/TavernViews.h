#pragma once
// The tavern in the village: its plot, the two fences on the way to it, the building with its chests, the
// seat counter and the stay bar, its world-space panel ESTavern, and the customer cycle once it is bought:
// customers walk in from the village's edge until the seats are taken, and one leaves per stay period,
// paying the till from the forge's income per second.
//
//     TavernComponent
//       TavernComponentView                  building, fences, land, chests, bar, counter, smoke
//         ESTavern (child)                   the panel with the fence groups
//         TavernComponentProcessView         the cycle; walking customers are its children
//
// Clocks: the arrivals wait on the unscaled game clock, the walks on the scaled one, and the stay clock
// runs on the real frame time (an ad's pause stops the first two, not the third).

#include <cstdint>
#include <memory>

#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "shops/model/VillageComponent.h"
#include "shops/racks/RackCustomerViews.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/CommonButtons.h"

namespace forge {

class AudioPlayerView;

// The elements shared by the tavern's and the repair shop's panels.
#define FORGE_VILLAGE_PANEL_ELEMENTS_                                                                               \
    FORGE_VIEW_ELEMENT(eng::Node, EG_FeatureUnlocked, "EG_FeatureUnlocked")                                         \
    FORGE_VIEW_ELEMENT(eng::Image, E_BluedRedDotImage, "EG_FeatureUnlocked/E_BluedRedDotImage")                     \
    FORGE_VIEW_WIDGET(ESGemButton2, ESGemButton2ViewComponent, ESGemButton2, "EG_FeatureUnlocked/ES_GemButton2")    \
    FORGE_VIEW_WIDGET(ESGemGrayButton2, ESGemGrayButton2ViewComponent, ESGemGrayButton2,                            \
                      "EG_FeatureUnlocked/ES_GemGrayButton2")                                                       \
    FORGE_VIEW_WIDGET(ESAdButton, ESAdButtonViewComponent, ESAdButton, "EG_FeatureUnlocked/ES_AdButton")            \
    FORGE_VIEW_WIDGET(ESUpgradeButton2, ESUpgradeButton2ViewComponent, ESUpgradeButton2,                            \
                      "EG_FeatureUnlocked/ES_UpgradeButton2")                                                       \
    FORGE_VIEW_WIDGET(ESUpgradeGrayButton2, ESUpgradeGrayButton2ViewComponent, ESUpgradeGrayButton2,                \
                      "EG_FeatureUnlocked/ES_UpgradeGrayButton2")                                                   \
    FORGE_VIEW_ELEMENT(eng::Button, E_Collect, "EG_FeatureUnlocked/E_Collect")                                      \
    FORGE_VIEW_ELEMENT(eng::Text, E_MoneyText, "EG_FeatureUnlocked/E_Collect/E_MoneyText")                          \
    FORGE_VIEW_ELEMENT(eng::Image, E_MoneyImage, "EG_FeatureUnlocked/E_Collect/E_MoneyImage")                       \
    FORGE_VIEW_ELEMENT(eng::Text, E_GemText, "EG_FeatureUnlocked/E_Collect/E_GemText")                              \
    FORGE_VIEW_ELEMENT(eng::Image, E_GemImage, "EG_FeatureUnlocked/E_Collect/E_GemImage")

// The fence buttons are the common gem, grey-gem and ad buttons, one set per fence group.
class ESTavernViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESTavernViewComponent, Entity)
    FORGE_VILLAGE_PANEL_ELEMENTS_
    FORGE_VIEW_ELEMENT(eng::Node, EG_FirstFenceUnlocked, "EG_FirstFenceUnlocked")
    FORGE_VIEW_ELEMENT(eng::Image, E_FirstFenceBluedRedDotImage, "EG_FirstFenceUnlocked/E_FirstFenceBluedRedDotImage")
    FORGE_VIEW_WIDGET(ESGemButton2, ESGemButton2ViewComponent, ESFirstFenceGemButton2,
                      "EG_FirstFenceUnlocked/ES_FirstFenceGemButton2")
    FORGE_VIEW_WIDGET(ESGemGrayButton2, ESGemGrayButton2ViewComponent, ESFirstFenceGemGrayButton2,
                      "EG_FirstFenceUnlocked/ES_FirstFenceGemGrayButton2")
    FORGE_VIEW_WIDGET(ESAdButton, ESAdButtonViewComponent, ESFirstFenceAdButton, "EG_FirstFenceUnlocked/ES_FirstFenceAdButton")
    FORGE_VIEW_ELEMENT(eng::Node, EG_SecondFenceUnlocked, "EG_SecondFenceUnlocked")
    FORGE_VIEW_ELEMENT(eng::Image, E_SecondFenceBluedRedDotImage, "EG_SecondFenceUnlocked/E_SecondFenceBluedRedDotImage")
    FORGE_VIEW_WIDGET(ESGemButton2, ESGemButton2ViewComponent, ESSecondFenceGemButton2,
                      "EG_SecondFenceUnlocked/ES_SecondFenceGemButton2")
    FORGE_VIEW_WIDGET(ESGemGrayButton2, ESGemGrayButton2ViewComponent, ESSecondFenceGemGrayButton2,
                      "EG_SecondFenceUnlocked/ES_SecondFenceGemGrayButton2")
    FORGE_VIEW_WIDGET(ESAdButton, ESAdButtonViewComponent, ESSecondFenceAdButton,
                      "EG_SecondFenceUnlocked/ES_SecondFenceAdButton")
};

class ESTavern final : public Entity, public IAwake<> {
    FORGE_ENTITY(ESTavern, Entity)
    Ref<TavernComponent> data;
    ESTavernViewComponent* View() { return GetComponent<ESTavernViewComponent>(); }
};

class TavernComponentView final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(TavernComponentView, Entity)

    eng::Ref<eng::Node> templateObjTransfrom;  // "酒馆"
    Ref<ESTavern> esTavern;
    eng::Ref<eng::Node> building;     // "建筑"
    eng::Ref<eng::Node> firstFence;   // "栅栏1"
    eng::Ref<eng::Node> secondFence;  // "栅栏2"
    eng::Ref<eng::Node> land;         // "地皮"
    eng::Ref<eng::Node> treasure1;    // "建筑/宝箱/酒馆宝箱_开启"
    eng::Ref<eng::Node> treasure2;    // "建筑/宝箱/酒馆宝箱_未开"
    eng::Ref<eng::Node> progressBar;  // "3DCanvas/进度条背景"
    eng::Ref<eng::Image> progressBarImage;
    eng::Ref<eng::Text> CustomereCountText;
    eng::Ref<eng::Node> smokeParticle1, smokeParticle2, smokeParticle3;
    TavernComponent* ModelEntity() const { return GetParent<TavernComponent>(); }
};

class TavernComponentProcessView final : public Entity, public IAwake<>, public IUpdate, public IDestroy {
    FORGE_ENTITY(TavernComponentProcessView, Entity)

    bool isStart = false;
    bool isStartLeaveLoop = false;
    float CustomerStayTime = 0;
    std::shared_ptr<CoCancellationToken> customerArrivalStopToken;
    eng::Ref<eng::Node> customerStartPoint, customerArrivalMidPoint1, customerArrivalMidPoint2;
    eng::Ref<eng::Node> customerLeaveMidPoint1, customerLeaveMidPoint2, tavernPoint, customerExitPoint;
    // Customers started and not yet departed (walking in or seated).
    int32_t generateCustomereCount = 0;
    // The cycle started once (its first wait comes only then).
    bool everStarted = false;

    // Counted for the run's report and the tests.
    int64_t arrivals = 0;
    int64_t departures = 0;
};

class TavernComponentViewSystem {
public:
    static TavernComponentView* Of(Scene* scene);
    static CoTask<> Load(TavernComponentView* self, eng::Node* villageNode, AudioPlayerView* audioPlayer);
    static void Refresh(TavernComponentView* self);
    static void RefreshUnlock(TavernComponentView* self);
    static void RefreshTreasure(TavernComponentView* self);
    static void RefreshCustomerCount(TavernComponentView* self);
    // Starts the customer cycle (detached); a second start while it runs does nothing.
    static void Start(TavernComponentView* self);
    static void PlayFirstFenceSmokeParticle(TavernComponentView* self);
    static void PlaySecondFenceSmokeParticle(TavernComponentView* self);
    static void PlayTavernSmokeParticle(TavernComponentView* self);
};

class ESTavernSystem {
public:
    static void RegisterUIEvent(ESTavern* self);
    static void ShowWindow(ESTavern* self, Entity* contextData);
    static void Refresh(ESTavern* self);
    static void RefreshTavern(ESTavern* self);
    static void RefreshFirstFence(ESTavern* self);
    static void RefreshSecondFence(ESTavern* self);
    static void OnGem(ESTavern* self);
    static void OnAd(ESTavern* self);
    static void OnFirstGem(ESTavern* self);
    static void OnFirstAd(ESTavern* self);
    static void OnSecondGem(ESTavern* self);
    static void OnSecondAd(ESTavern* self);
    static void Upgrade(ESTavern* self);
    static void OnCollect(ESTavern* self);
};

class TavernComponentProcessViewSystem {
public:
    static void Load(TavernComponentProcessView* self, eng::Node* buildingNode);
    // The arrivals begin after the start wait; nothing while the cycle runs.
    static void Start(TavernComponentProcessView* self);
    static void Stop(TavernComponentProcessView* self);
    // One frame of the stay clock, `delta` real seconds.
    static void Tick(TavernComponentProcessView* self, float delta);

    static CoTask<> StartArrivalLoop(Ref<TavernComponentProcessView> self);
    static CoTask<> CustomerArrivalLoop(Ref<TavernComponentProcessView> self);
    static CoTask<> OneCusomterArrivalProcess(Ref<TavernComponentProcessView> self);
    static CoTask<> OneCusomterLeaveProcess(Ref<TavernComponentProcessView> self);
    static void OneIncomeProcess(TavernComponentProcessView* self);
};

}  // namespace forge
