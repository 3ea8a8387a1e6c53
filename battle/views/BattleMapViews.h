#pragma once
// The battle map: battle mode always opens on it. Under the battlefield root it shows the current chapter's
// map object with one mark per stage on the map's points ("点位", in order) and a castle over every stage
// that earns idle income; the window UI_Map on top has the currency bar, the back button and the
// chapter-enter widget whose start button leads into the stage to be played. The views are made on the
// first showing and kept; each later showing only refreshes the marks. Nothing here is saved but the map's
// hasEnterChapter.
//
//     EnterBatleMapEvent -> BattleMapViewSystem::Show, BattleMapChapterViewSystem::Show, UIMap shown
//     start button       -> the chapter entered (the next one once the current is cleared), UIMap hidden
//     back button        -> UIMap hidden, BattleFieldComponentViewSystem::Hide

#include <cstdint>
#include <vector>

#include "battle/model/BattleProgress.h"
#include "game/ui/ESCurrency.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/CommonButtons.h"
#include "ui/widgets/ESGuideFinger.h"

namespace forge {

class ESMapCastle;
class ESMapChapterEnter;

// The map's view, a component of BattleMap. The map loads no object of its own: it only keeps the
// battlefield root its chapters hang under.
class BattleMapView final : public Entity {
    FORGE_ENTITY(BattleMapView, Entity)

    bool isLoading = false;
    bool hasLoaded = false;
    eng::Ref<eng::Node> templateTransform;
};

// A stage's mark on the chapter map, a component of BattleStage.
class BattleStageMapView final : public Entity, public IDestroy {
    FORGE_ENTITY(BattleStageMapView, Entity)

    // The instance of the stage's MapStagePath, on its point; empty when the map has no point for it.
    eng::Ref<eng::Node> templateTransform;
    // The first animation controller in the mark object.
    eng::Ref<eng::Animator> animator;
    // The stage's castle; none for a stage without idle income.
    Ref<ESMapCastle> esMapCastle;
};

// A chapter's map, a component of BattleChapter.
class BattleMapChapterView final : public Entity, public IDestroy {
    FORGE_ENTITY(BattleMapChapterView, Entity)

    // Set for good when the map object could not be made.
    bool isLoading = false;
    bool hasLoaded = false;
    // The instance of the chapter's MapChapterPath, and its children "点位" (the stage points, in order)
    // and "进入章节点".
    eng::Ref<eng::Node> templateTransform;
    eng::Ref<eng::Node> pointsTransform;
    eng::Ref<eng::Node> enterChapterTransform;
    // The stage marks by stage configId, and in creation order (a mark's index is its point's).
    CsDictionary<int32_t, Ref<BattleStageMapView>> childDict;
    std::vector<Ref<BattleStageMapView>> childList;
    // Always empty: the chapter-enter widget lives in the map window.
    Ref<ESMapChapterEnter> esMapChapterEnter;
    // The controller of the child "环境/云".
    eng::Ref<eng::Animator> animator;
};

class BattleMapViewSystem {
public:
    // Remembers the parent, once.
    static CoTask<> Load(Ref<BattleMapView> self, eng::Node* parentTransform);
    static CoTask<> Show(Ref<BattleMapView> self, eng::Node* parentTransform);
};

class BattleMapChapterViewSystem {
public:
    // Instantiates the chapter's map under the parent and its stage marks, once. A map that could not be
    // made leaves the view loading for good.
    static CoTask<> Load(Ref<BattleMapChapterView> self, eng::Node* parentTransform);
    // Loads, then puts the camera over the map (its own z kept), refreshes the marks and plays "enter".
    static CoTask<> Show(Ref<BattleMapChapterView> self, eng::Node* parentTransform);
    // One mark per stage, all loading together.
    static CoTask<> LoadChildren(Ref<BattleMapChapterView> self);
    static CoTask<> LoadChild(Ref<BattleMapChapterView> self, Ref<BattleStage> stage);
    static void CheckStageComplete(BattleMapChapterView* self);
};

class BattleStageMapViewSystem {
public:
    // Instantiates the mark on `parentTransform` (its point) and, for a stage with idle income, its castle.
    static CoTask<> Load(Ref<BattleStageMapView> self, eng::Node* parentTransform);
    // "Complete" or "NotComplete" on the mark (never cleared), then the castle's visibility.
    static void RefreshComplete(BattleStageMapView* self);
    static void PlayComplete(BattleStageMapView* self);
    static void PlayNotComplete(BattleStageMapView* self);
};

// --- the map window ----------------------------------------------------------------------------------------

class ESMapChapterEnterViewComponent final : public Entity,
                                             public ViewBinding,
                                             public IAwake<eng::Node*>,
                                             public IDestroy {
    FORGE_ENTITY(ESMapChapterEnterViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_StartButtonButton, "E_StartButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_StartButtonImage, "E_StartButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_StartTextText, "E_StartButton/E_StartText")
    FORGE_VIEW_WIDGET(ESGuideFinger, ESGuideFingerViewComponent, ES_GuideFinger, "ES_GuideFinger")
};

// The start button of the map window.
class ESMapChapterEnter final : public Entity {
    FORGE_ENTITY(ESMapChapterEnter, Entity)

    // The chapter shown.
    Ref<BattleChapter> data;
    ESMapChapterEnterViewComponent* View() { return GetComponent<ESMapChapterEnterViewComponent>(); }
};

class UIMapViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIMapViewComponent, Entity)
    FORGE_VIEW_WIDGET(ESCurrency, ESCurrencyViewComponent, ESCurrency, "ES_Currency")
    FORGE_VIEW_WIDGET(ESBackBtn, ESBackBtnViewComponent, ES_MapBackBtn, "ES_MapBackBtn")
    FORGE_VIEW_WIDGET(ESMapChapterEnter, ESMapChapterEnterViewComponent, ES_MapChapterEnter,
                      "ES_MapChapterEnter")
};

class UIMap final : public Entity {
    FORGE_ENTITY(UIMap, Entity)
    UIMapViewComponent* View() { return GetComponent<UIMapViewComponent>(); }
};

class UIMapSystem {
public:
    // The map window once made, or none.
    static UIMap* Of(Scene* scene);
    static void RegisterUIEvent(UIMap* self);
    static void ShowWindow(UIMap* self, Entity* contextData);
    // After the back button hid the map: back to the world.
    static void OnBack(UIMap* self);
};

class ESMapChapterEnterSystem {
public:
    static void RegisterUIEvent(ESMapChapterEnter* self);
    // Shows the chapter (a BattleChapter context); hidden once the campaign has no chapter left to play.
    static void ShowWindow(ESMapChapterEnter* self, Entity* contextData);
    // The start text: the name of the stage that will be played.
    static void Refresh(ESMapChapterEnter* self);
    static void RefreshGuide(ESMapChapterEnter* self);
    static CoTask<> OnStart(ESMapChapterEnter* self);
    // The chapter the start button leads into: the shown one while it is not cleared, else the map's next
    // chapter; none when the campaign is over.
    static BattleChapter* ChapterToPlay(ESMapChapterEnter* self);
};

}  // namespace forge
