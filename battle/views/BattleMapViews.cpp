#include "battle/views/BattleMapViews.h"

#include <string>

#include "battle/model/BattleStageIdle.h"
#include "battle/views/BattleFieldViews.h"
#include "battle/views/BattleStageViewHelper.h"
#include "battle/views/ESMapCastle.h"
#include "game/save/PlayerInfoEvents.h"
#include "game/views/ViewServices.h"
#include "runtime/core/Log.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/tasks/CoTaskHelper.h"
#include "runtime/util/CsFormat.h"
#include "store/model/ADSdkWrapper.h"
#include "store/model/AdNames.h"
#include "ui/camera/CameraComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/view/ESCacheComponent.h"
#include "ui/view/UIWidgetHelper.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WINDOW_VIEW(UIMapViewComponent, UIMap);
FORGE_WIDGET_VIEW(ESMapChapterEnterViewComponent);

FORGE_UI_WINDOW_HANDLER(UIMapEventHandler, UIMap, "UI_Map")
void OnInitWindowData(UIWindow* uiWindow) override {
    uiWindow->WindowType = UIWindowType::Normal;
}
void OnInitComponent(UIWindow* uiWindow) override {
    uiWindow->AddComponent<UIMap>()->AddComponent<UIMapViewComponent>();
}
void OnRegisterUIEvent(UIWindow* uiWindow) override {
    UIMapSystem::RegisterUIEvent(uiWindow->GetComponent<UIMap>());
}
void OnShowWindow(UIWindow* uiWindow, Entity* contextData) override {
    UIMapSystem::ShowWindow(uiWindow->GetComponent<UIMap>(), contextData);
}
void OnHideWindow(UIWindow*) override {}
void BeforeUnload(UIWindow*) override {}
};

namespace {

using Ext = ViewBehaviourExtension;

UIComponent* WindowsOf(Scene* scene) {
    return scene ? scene->GetComponent<UIComponent>() : nullptr;
}

// The map's next chapter after `chapter`, when it has one that is still to be played.
BattleChapter* NextChapter(BattleChapter* chapter) {
    auto* chapters = chapter->GetParent<BattleChapterComponent>();
    BattleChapter* next =
        BattleChapterComponentSystem::Get(chapters, BattleChapterSystem::DocData(chapter).NextId);
    return next && !next->isComplete ? next : nullptr;
}

}  // namespace

// --- the map and its chapters ------------------------------------------------------------------------------

CoTask<> BattleMapViewSystem::Load(Ref<BattleMapView> self, eng::Node* parentTransform) {
    if (self->isLoading || self->hasLoaded) co_return;
    self->isLoading = true;
    self->templateTransform = parentTransform;
    self->isLoading = false;
    self->hasLoaded = true;
}

CoTask<> BattleMapViewSystem::Show(Ref<BattleMapView> self, eng::Node* parentTransform) {
    CoTask<> loaded = Load(self, parentTransform);
    co_await loaded;
}

FORGE_DESTROY_SYSTEM(BattleMapChapterViewDestroySystem, BattleMapChapterView) {
    self->childDict.Clear();
    self->childList.clear();
    self->pointsTransform.Reset();
    self->enterChapterTransform.Reset();
    self->animator.Reset();
    ViewServices::ReleaseInstance(self, self->templateTransform);
}

CoTask<> BattleMapChapterViewSystem::Load(Ref<BattleMapChapterView> self, eng::Node* parentTransform) {
    if (self->isLoading || self->hasLoaded) co_return;
    Ref<BattleChapter> chapter = self->GetParent<BattleChapter>();
    if (!chapter) co_return;
    self->isLoading = true;
    const std::string& path = BattleChapterSystem::DocData(chapter.get()).MapChapterPath;
    eng::Ref<eng::Node> root = co_await ViewServices::Instantiate(self, path, parentTransform);
    if (self->IsDisposed() || !root) co_return;
    self->templateTransform = root;
    eng::Node* clouds = root->Find("环境/云");
    self->animator = clouds ? clouds->Get<eng::Animator>() : nullptr;
    self->pointsTransform = root->Find("点位");
    self->enterChapterTransform = root->Find("进入章节点");
    CoTask<> children = LoadChildren(self);
    co_await children;
    if (self->IsDisposed()) co_return;
    self->isLoading = false;
    self->hasLoaded = true;
}

CoTask<> BattleMapChapterViewSystem::Show(Ref<BattleMapChapterView> self, eng::Node* parentTransform) {
    CoTask<> loaded = Load(self, parentTransform);
    co_await loaded;
    eng::Node* root = self->IsDisposed() ? nullptr : self->templateTransform.Get();
    if (!root) co_return;
    CameraHelper::SetPosition(SceneHelper::DomainScene(self.get()), root->Position());
    CheckStageComplete(self.get());
    if (eng::Animator* clouds = self->animator.Get()) clouds->Play("enter");
}

CoTask<> BattleMapChapterViewSystem::LoadChildren(Ref<BattleMapChapterView> self) {
    auto* chapter = self->GetParent<BattleChapter>();
    auto* stages = chapter ? chapter->GetComponent<BattleStageComponent>() : nullptr;
    if (!stages) co_return;
    std::vector<CoTask<>> loads;
    for (auto& [id, stage] : stages->dict) loads.push_back(LoadChild(self, stage));
    CoTask<> all = CoTaskHelper::WaitAll(loads);
    co_await all;
}

CoTask<> BattleMapChapterViewSystem::LoadChild(Ref<BattleMapChapterView> self, Ref<BattleStage> stage) {
    // The mark and its index are fixed before the first wait: the index is the stage's place in the chapter.
    Ref<BattleStageMapView> mark = stage->AddOrGetComponent<BattleStageMapView>();
    self->childDict.Set(stage->configId, mark);
    self->childList.push_back(mark);
    const int index = static_cast<int>(self->childList.size()) - 1;
    eng::Node* points = self->pointsTransform.Get();
    if (!points || index >= points->ChildCount()) {
        Log::Error(CsFormat("关卡{0} 在章节地图上没有找到对应点位", stage->configId));
        co_return;
    }
    CoTask<> loaded = BattleStageMapViewSystem::Load(mark, points->GetChild(index));
    co_await loaded;
}

void BattleMapChapterViewSystem::CheckStageComplete(BattleMapChapterView* self) {
    for (auto& [id, mark] : self->childDict) {
        if (mark && !mark->IsDisposed()) BattleStageMapViewSystem::RefreshComplete(mark.get());
    }
}

// --- the stage marks ---------------------------------------------------------------------------------------

FORGE_DESTROY_SYSTEM(BattleStageMapViewDestroySystem, BattleStageMapView) {
    if (Ref<ESMapCastle> castle = std::move(self->esMapCastle); castle && !castle->IsDisposed()) {
        Scene* scene = SceneHelper::DomainScene(self);
        auto* cache = scene ? scene->GetComponent<ESCacheComponent>() : nullptr;
        if (cache) {
            ESCacheComponentSystem::Remove(cache, castle->Id);
        } else {
            castle->Dispose();
        }
    }
    self->animator.Reset();
    ViewServices::ReleaseInstance(self, self->templateTransform);
}

CoTask<> BattleStageMapViewSystem::Load(Ref<BattleStageMapView> self, eng::Node* parentTransform) {
    Ref<BattleStage> stage = self->GetParent<BattleStage>();
    if (!stage) co_return;
    const std::string& path = BattleStageSystem::DocData(stage.get()).MapStagePath;
    eng::Ref<eng::Node> root = co_await ViewServices::Instantiate(self, path, parentTransform);
    if (self->IsDisposed() || !root) co_return;
    self->templateTransform = root;
    self->animator = root->GetInChildren<eng::Animator>(true);

    auto* idle = stage->GetComponent<BattleIdleComponent>();
    if (idle && BattleChapterIdleComponentSystem::DocData(idle)) {
        Scene* scene = SceneHelper::DomainScene(self.get());
        auto* cache = scene ? scene->GetComponent<ESCacheComponent>() : nullptr;
        auto* canvas = scene ? scene->GetComponent<CanvasViewComponent>() : nullptr;
        if (cache) {
            Ref<ESMapCastle> castle =
                co_await ESCacheComponentSystem::Create<ESMapCastle, ESMapCastleViewComponent>(
                    cache, kMapCastleTemplate, canvas ? canvas->threeDCanvasTrans.Get() : nullptr);
            if (castle && self->IsDisposed()) {
                if (!cache->IsDisposed()) ESCacheComponentSystem::Remove(cache, castle->Id);
                co_return;
            }
            if (self->IsDisposed()) co_return;
            if (castle) {
                self->esMapCastle = castle;
                eng::Node* castleRoot = castle->View() ? castle->View()->uiTransform.Get() : nullptr;
                if (castleRoot && self->templateTransform)
                    castleRoot->SetPosition(self->templateTransform->Position());
                ESMapCastleSystem::RegisterUIEvent(castle.get());
                ESMapCastleSystem::ShowWindow(castle.get(), stage.get());
            }
        }
    }
    RefreshComplete(self.get());
}

void BattleStageMapViewSystem::RefreshComplete(BattleStageMapView* self) {
    auto* stage = self->GetParent<BattleStage>();
    if (!stage) return;
    if (stage->isComplete) {
        PlayComplete(self);
    } else {
        PlayNotComplete(self);
    }
    if (ESMapCastle* castle = self->esMapCastle.get(); castle && !castle->IsDisposed())
        ESMapCastleSystem::Refresh(castle);
}

void BattleStageMapViewSystem::PlayComplete(BattleStageMapView* self) {
    if (eng::Animator* animator = self->animator.Get()) animator->SetBool("Complete", true);
}

void BattleStageMapViewSystem::PlayNotComplete(BattleStageMapView* self) {
    if (eng::Animator* animator = self->animator.Get()) animator->SetBool("NotComplete", true);
}

// --- the map window ----------------------------------------------------------------------------------------

UIMap* UIMapSystem::Of(Scene* scene) {
    UIComponent* ui = WindowsOf(scene);
    return ui ? UIComponentSystem::GetWindow<UIMap>(ui) : nullptr;
}

void UIMapSystem::RegisterUIEvent(UIMap* self) {
    UIMapViewComponent* view = self->View();
    if (!view) return;
    if (ESBackBtn* back = view->ES_MapBackBtn()) {
        ESBackBtnSystem::RegisterUIEvent(back);
        ESBackBtnSystem::AddListener(back, WhileAlive(self, OnBack));
    }
    if (ESMapChapterEnter* enter = view->ES_MapChapterEnter())
        ESMapChapterEnterSystem::RegisterUIEvent(enter);
}

void UIMapSystem::ShowWindow(UIMap* self, Entity*) {
    UIMapViewComponent* view = self->View();
    if (!view) return;
    if (ESBackBtn* back = view->ES_MapBackBtn()) ESBackBtnSystem::ShowWindow(back, self);
    if (ESCurrency* bar = view->ESCurrency()) ESCurrencySystem::Refresh(bar);
    if (ESMapChapterEnter* enter = view->ES_MapChapterEnter())
        ESMapChapterEnterSystem::ShowWindow(enter,
                                            BattleChapterHelper::GetCurrent(SceneHelper::DomainScene(self)));
}

void UIMapSystem::OnBack(UIMap* self) {
    if (BattleFieldComponentView* field = BattleFieldComponentViewSystem::Of(SceneHelper::DomainScene(self)))
        BattleFieldComponentViewSystem::Hide(field);
    ADSdkWrapper::TrackCustomEvent(CustomEventType::BattleFieldMapReturn);
}

// --- the chapter-enter widget
// --------------------------------------------------------------------------------

void ESMapChapterEnterSystem::RegisterUIEvent(ESMapChapterEnter* self) {
    ESMapChapterEnterViewComponent* view = self->View();
    // A press while the entry runs is ignored: the chapter is entered once.
    if (view) UIWidgetHelper::AddListenerAsync(view->E_StartButtonButton(), self, OnStart);
}

BattleChapter* ESMapChapterEnterSystem::ChapterToPlay(ESMapChapterEnter* self) {
    BattleChapter* chapter = self->data && !self->data->IsDisposed() ? self->data.get() : nullptr;
    if (!chapter) return nullptr;
    // A chapter is played until it is cleared and left (a complete one still in battle owes its last
    // reward); after that the start button leads into the map's next chapter.
    if (!chapter->isComplete || chapter->isInBattle) return chapter;
    return NextChapter(chapter);
}

void ESMapChapterEnterSystem::ShowWindow(ESMapChapterEnter* self, Entity* contextData) {
    if (auto* chapter = dynamic_cast<BattleChapter*>(contextData)) self->data = chapter;
    if (!self->data) return;
    ESMapChapterEnterViewComponent* view = self->View();
    const bool playable = ChapterToPlay(self) != nullptr;
    if (view) Ext::SetActiveEx(view->uiTransform.Get(), playable);
    if (playable) Refresh(self);
    RefreshGuide(self);
}

void ESMapChapterEnterSystem::Refresh(ESMapChapterEnter* self) {
    ESMapChapterEnterViewComponent* view = self->View();
    eng::Text* text = view ? view->E_StartTextText() : nullptr;
    BattleChapter* chapter = ChapterToPlay(self);
    auto* stages = chapter ? chapter->GetComponent<BattleStageComponent>() : nullptr;
    BattleStage* stage = stages ? BattleStageComponentSystem::GetCurrent(stages) : nullptr;
    if (text && stage) text->SetText(BattleStageSystem::DocData(stage).Name);
}

void ESMapChapterEnterSystem::RefreshGuide(ESMapChapterEnter* self) {
    ESMapChapterEnterViewComponent* view = self->View();
    ESGuideFinger* finger = view ? view->ES_GuideFinger() : nullptr;
    if (!finger) return;
    BattleMap* map = BattleMapHelper::GetCurrent(SceneHelper::DomainScene(self));
    if (map && map->hasEnterChapter) {
        ESGuideFingerSystem::HideWindow(finger);
    } else {
        ESGuideFingerSystem::ShowWindow(finger);
    }
}

CoTask<> ESMapChapterEnterSystem::OnStart(ESMapChapterEnter* self) {
    Ref<ESMapChapterEnter> keep = self;
    Ref<Scene> scene = SceneHelper::DomainScene(self);
    if (!scene) co_return;
    // A cleared chapter hands over to the next: it becomes the map's current chapter and is played.
    if (BattleChapter* shown = keep->data.get();
        shown && !shown->IsDisposed() && shown->isComplete && !shown->isInBattle) {
        BattleChapter* next = NextChapter(shown);
        if (!next) co_return;
        BattleChapterComponentSystem::ToNext(shown->GetParent<BattleChapterComponent>());
        BattleChapterSystem::EnterBattle(next);
        keep->data = next;
    }
    CoTask<> entered = BattleStageViewHelper::EnterFromMap(scene);
    co_await entered;
    if (scene->IsDisposed()) co_return;
    if (UIComponent* ui = WindowsOf(scene.get())) UIComponentSystem::HideWindow<UIMap>(ui);
    BattleMap* map = BattleMapHelper::GetCurrent(scene.get());
    if (map && !map->hasEnterChapter) {
        map->hasEnterChapter = true;
        if (!keep->IsDisposed()) RefreshGuide(keep.get());
        ADSdkWrapper::TrackCustomEvent(CustomEventType::BattleFieldMapStageEnter);
    }
}

// --- handlers --------------------------------------------------------------------------------------------

// A scene without the asset container (a model-only game) has no views to make.
FORGE_EVENT(EnterBattleMapEventShow, SceneType::Client, EnterBatleMapEvent) {
    Ref<BattleMap> map = a.data;
    if (!map || !ViewServices::TryAssets(map.get())) co_return;
    Ref<Scene> home = scene;
    BattleFieldComponentView* field = BattleFieldComponentViewSystem::Of(scene);
    eng::Node* parent = field ? field->templateObjTransform.Get() : nullptr;
    Ref<BattleMapView> view = map->AddOrGetComponent<BattleMapView>();
    CoTask<> mapShown = BattleMapViewSystem::Show(view, parent);
    co_await mapShown;
    if (Ref<BattleChapter> chapter = BattleChapterHelper::GetCurrent(home.get())) {
        Ref<BattleMapChapterView> chapterView = chapter->AddOrGetComponent<BattleMapChapterView>();
        CoTask<> chapterShown = BattleMapChapterViewSystem::Show(chapterView, view->templateTransform.Get());
        co_await chapterShown;
    }
    if (home->IsDisposed()) co_return;
    if (UIComponent* ui = WindowsOf(home.get())) {
        CoTask<> shown = UIComponentSystem::ShowWindow<UIMap>(ui);
        co_await shown;
        // The battlefield window, by its class: nothing while it was never made.
        WindowKey battlefield = BattleStageViewHelper::WindowOf(BattleStageViewHelper::battlefieldWindow);
        if (battlefield && !home->IsDisposed()) UIComponentSystem::HideWindow(ui, battlefield);
    }
}

namespace {

ESCurrency* BarOfMapWindow(Scene* scene) {
    UIMap* window = UIMapSystem::Of(scene);
    return window && window->View() ? window->View()->ESCurrency() : nullptr;
}

}  // namespace

FORGE_EVENT(MoneyRefreshEventUIMapRefresh, SceneType::Client, MoneyRefreshEvent) {
    if (ESCurrency* bar = BarOfMapWindow(scene)) ESCurrencySystem::RefreshMoney(bar);
    co_return;
}

FORGE_EVENT(DiamondRefreshEventUIMapRefresh, SceneType::Client, DiamondRefreshEvent) {
    if (ESCurrency* bar = BarOfMapWindow(scene)) ESCurrencySystem::RefreshDiamond(bar);
    co_return;
}

FORGE_EVENT(HammerCoinRefreshEventUIMapRefresh, SceneType::Client, HammerCoinRefreshEvent) {
    if (ESCurrency* bar = BarOfMapWindow(scene)) ESCurrencySystem::RefreshHammerCoin(bar);
    co_return;
}

}  // namespace forge
