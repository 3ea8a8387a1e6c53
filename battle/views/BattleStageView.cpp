/*
 * Builds and drives the scene objects of a stage: the stage object, its double gate and the pillar
 * button that opens the gate. Loading runs downwards from stage to gate to pillar, and the nodes
 * of the gate and the pillar are found inside the stage object, so that instance has to exist
 * first. The gate's Refresh decides whether the gate is offered and starts the watch loop; it is
 * reached from the end of loading, from the button and from the death counter. The views hang on
 * model nodes and not on each other, so each destroy system removes the view one level below. A
 * view can be destroyed while its load is awaited, which is why the loads test IsDisposed before
 * they go on.
 */
#include "battle/views/BattleStageView.h"

#include "battle/model/BattleDamage.h"
#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleProgress.h"
#include "battle/model/BattleSpawn.h"
#include "battle/model/BattleTarget.h"
#include "battle/model/BattleUnit.h"
#include "battle/model/GameStatComponent.h"
#include "battle/views/BattleUnitViews.h"
#include "battle/views/ESDoubleGateADBtn.h"
#include "config/ConfigComponent.h"
#include "game/views/ViewServices.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/tasks/CoTaskHelper.h"
#include "store/model/ADSdkWrapper.h"
#include "store/model/AdNames.h"
#include "ui/camera/CameraComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/view/UIFindHelper.h"

namespace forge {

namespace {

// The named nodes of a stage object.
constexpr const char* kStageCompletePath = "兵营位置/兵营击溃后";
constexpr const char* kDoubleGateNode = "翻倍门";
constexpr const char* kDoubleGateBeam = "战场界面_翻倍门_激光";
constexpr const char* kPillarNode = "左";
constexpr const char* kPillarBefore = "修复前";
constexpr const char* kPillarAfter = "修复后";

// How often the gate looks for soldiers, in ms of scaled game time.
constexpr int64_t kGateWatchIntervalMs = 500;

// It returns a reference and so has no default to fall back on: missing tables throw. Refresh
// tests for missing stats first, so without stats the tables are not touched.
const TbBattleFieldConfig& FieldConfig() {
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables)
        throw InvalidOperationException("the configuration tables are not loaded");
    return config->tables->TbBattleFieldConfig;
}

// A null root gives null, so lookups can be chained: a stage object without the gate node yields a
// null gate, beam and pillar node without a check at each step.
eng::Node* Child(eng::Node* root, const char* path) {
    return root ? UIFindHelper::FindDeepChild(root, path) : nullptr;
}

void ShowNode(eng::Node* node, bool shown) {
    ViewBehaviourExtension::SetActiveEx(node, shown);
}

}  // namespace

// --- the stage view
// ---------------------------------------------------------------------------------------------

BattleStage* BattleStageView::Model() const {
    return GetParent<BattleStage>();
}

// On false the output argument is left as the caller passed it, so the result has to be tested
// before the position is used.
bool BattleStageView::ObjectPosition(eng::Vec3& position) const {
    eng::Node* obj = templateObjTransform.Get();
    if (!obj) return false;
    position = obj->Position();
    return true;
}

// The gate view is a component of the gate model, so removing the stage view would not take it
// along. It goes before the stage object is released because its nodes lie inside that object.
FORGE_DESTROY_SYSTEM(BattleStageViewDestroySystem, BattleStageView) {
    if (BattleStage* stage = self->Model()) {
        if (auto* gate = stage->GetComponent<BattleDoubleGate>())
            gate->RemoveComponent<BattleDoubleGateView>();
    }
    ViewServices::ReleaseInstance(self, self->templateObjTransform);
    self->completeTransform.Reset();
    self->isLoading = false;
    self->hasLoaded = false;
    self->hasShowUI = false;
}

CoTask<> BattleStageViewSystem::Show(Ref<BattleStageView> self, eng::Node* parent) {
    CoTask<> loading = Load(self, parent);
    co_await loading;
}

CoTask<> BattleStageViewSystem::Load(Ref<BattleStageView> self, eng::Node* parent) {
    // A second call returns at once even if the first is still waiting for the instance. Awaiting
    // Show therefore does not prove that the view is loaded; hasLoaded does.
    if (self->isLoading || self->hasLoaded) co_return;
    BattleStage* stage = self->Model();
    if (!stage) co_return;
    self->isLoading = true;
    const std::string path = BattleStageSystem::DocData(stage).TemplatePath;
    eng::Ref<eng::Node> made = co_await ViewServices::Instantiate(self, path, parent);
    if (self->IsDisposed()) co_return;
    self->templateObjTransform = made;
    self->completeTransform = Child(made.Get(), kStageCompletePath);
    // Both steps need only the stage object, so they come before the gate's load. The barrack
    // already stands in place while the gate and its button are still loading.
    InitStageBarrackPosition(self.get());
    RefreshComplete(self.get());
    std::vector<CoTask<>> tasks;
    tasks.push_back(LoadDoubleGate(self));
    co_await CoTaskHelper::WaitAll(tasks);
    if (self->IsDisposed()) co_return;
    // Set only after the gate and the pillar have finished. Until then templateObjTransform may
    // already hold a node, but code that asks for hasLoaded treats the stage as not there.
    self->isLoading = false;
    self->hasLoaded = true;
}

void BattleStageViewSystem::InitStageBarrackPosition(BattleStageView* self) {
    BattleStage* stage = self->Model();
    if (BattleUnit* barrack = stage ? BattleStageSystem::GetStageBarrack(stage) : nullptr)
        BattleUnitViewHelper::TransPosition(self->templateObjTransform.Get(), barrack);
}

void BattleStageViewSystem::RefreshComplete(BattleStageView* self) {
    BattleStage* stage = self->Model();
    if (eng::Node* marker = self->completeTransform.Get()) ShowNode(marker, stage && stage->isComplete);
}

// A stage without a gate ends here quietly. An existing view is reused, so a gate model carries at
// most one view through this path.
CoTask<> BattleStageViewSystem::LoadDoubleGate(Ref<BattleStageView> self) {
    BattleStage* stage = self->Model();
    Ref<BattleDoubleGate> gate = stage ? stage->GetComponent<BattleDoubleGate>() : nullptr;
    if (!gate) co_return;
    Ref<BattleDoubleGateView> view = gate->GetComponent<BattleDoubleGateView>();
    if (!view) view = gate->AddComponent<BattleDoubleGateView>();
    CoTask<> loading = BattleDoubleGateViewSystem::Load(view, self->templateObjTransform.Get());
    co_await loading;
}

BattleStageView* BattleStageViewSystem::GetCurrent(Scene* scene) {
    BattleStage* stage = BattleStageHelper::GetCurrent(scene);
    return stage ? stage->GetComponent<BattleStageView>() : nullptr;
}

// --- the gate
// -----------------------------------------------------------------------------------------------------

BattleDoubleGate* BattleDoubleGateView::Model() const {
    return GetParent<BattleDoubleGate>();
}

// The token is cancelled first so that the watch loop stops. The nodes are only forgotten, not
// released, because they belong to the stage object's instance, which the stage view releases.
FORGE_DESTROY_SYSTEM(BattleDoubleGateViewDestroySystem, BattleDoubleGateView) {
    if (self->updateToken) self->updateToken->Cancel();
    if (BattleDoubleGate* gate = self->Model()) {
        if (BattleGatePillar* pillar = gate->pillar1.get()) pillar->RemoveComponent<BattleGatePillarView>();
    }
    self->pillar1.reset();
    self->templateObjTransform.Reset();
    self->gateCollider.Reset();
    self->enterIdList.clear();
}

CoTask<> BattleDoubleGateViewSystem::Load(Ref<BattleDoubleGateView> self, eng::Node* stageObject) {
    eng::Node* gateNode = Child(stageObject, kDoubleGateNode);
    self->templateObjTransform = gateNode;
    eng::Node* beam = Child(gateNode, kDoubleGateBeam);
    self->gateCollider = beam;
    // The beam stays hidden until Refresh finds the gate open, whatever state the template was
    // saved in.
    ShowNode(beam, false);
    if (beam) {
        // The area is built once from the beam's world position, its up and right axes and its
        // world scale. Unrotated, the axes are (0,1,0) and (1,0,0); turned by 90 degrees about z
        // they become (-1,0,0) and (0,1,0). A beam moved or scaled later would not change the area
        // that StartUpdate tests.
        const eng::Quat rotation = beam->Rotation();
        self->rectangle = MyMath::GetRectangle(beam->Position(), rotation * eng::Vec3{0, 1, 0},
                                               rotation * eng::Vec3{1, 0, 0}, beam->LossyScale());
    }
    BattleDoubleGate* gate = self->Model();
    Ref<BattleGatePillar> pillar = gate ? gate->pillar1 : nullptr;
    if (!pillar) co_return;
    Ref<BattleGatePillarView> pillarView = pillar->GetComponent<BattleGatePillarView>();
    if (!pillarView) pillarView = pillar->AddComponent<BattleGatePillarView>();
    self->pillar1 = pillarView;
    CoTask<> loading = BattleGatePillarViewSystem::Load(pillarView, Child(gateNode, kPillarNode));
    co_await loading;
    if (self->IsDisposed() || pillarView->IsDisposed()) co_return;
    if (pillarView->adBtn)
        ESDoubleGateADBtnSystem::AddListenser(pillarView->adBtn.get(), WhileAlive(self.get(), &OnPillar));
    // The order matters: the pillar's Refresh knows nothing of the death count and may show the
    // button. The gate's Refresh comes last and hides it again while there are too few deaths.
    BattleGatePillarViewSystem::Refresh(pillarView.get());
    Refresh(self.get());
}

void BattleDoubleGateViewSystem::Refresh(BattleDoubleGateView* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    auto* stats = scene ? scene->GetComponent<GameStatComponent>() : nullptr;
    BattleGatePillarView* pillar = self->pillar1.get();
    ESDoubleGateADBtn* button = pillar ? pillar->adBtn.get() : nullptr;
    // With a limit of 10, a count of 9 hides the gate and a count of 10 offers it. The button is
    // switched separately because its object stands on the canvas, where hiding the gate node does
    // not reach it.
    if (!stats || stats->deadPlayerUnitCount < FieldConfig().DoubleGateDeadUnitCount()) {
        ShowNode(self->templateObjTransform.Get(), false);
        if (button) ESDoubleGateADBtnSystem::SetActive(button, false);
        return;
    }
    ShowNode(self->templateObjTransform.Get(), true);
    // This switches the button on first, then lets the pillar's Refresh have the last word. In the
    // reverse order the button would come back on a pillar that is already open.
    if (button) ESDoubleGateADBtnSystem::SetActive(button, true);
    if (pillar) BattleGatePillarViewSystem::Refresh(pillar);
    BattleDoubleGate* gate = self->Model();
    if (gate && BattleDoubleGateSystem::IsOpen(gate)) {
        ShowNode(self->gateCollider.Get(), true);
        // Refresh can run many times while the gate is open; the token test in StartUpdate turns
        // the later calls into no-ops. The loop is detached because it runs on long after Refresh
        // returns.
        StartUpdate(self).StartDetached();
    }
}

void BattleDoubleGateViewSystem::OnPillar(BattleDoubleGateView* self) {
    BattleDoubleGate* gate = self->Model();
    if (gate && BattleDoubleGateSystem::IsOpen(gate))
        ADSdkWrapper::TrackCustomEvent(CustomEventType::BattleFieldDoubleGate);
    // The pillar is refreshed here as well because the gate's Refresh returns before reaching it
    // when the death count is below the limit.
    if (BattleGatePillarView* pillar = self->pillar1.get()) BattleGatePillarViewSystem::Refresh(pillar);
    Refresh(self);
}

CoTask<> BattleDoubleGateViewSystem::StartUpdate(Ref<BattleDoubleGateView> self) {
    // The token is not cleared when the loop ends, so a view watches at most once in its life,
    // even if the loop stopped for want of a barrack.
    if (self->updateToken) co_return;
    auto token = std::make_shared<CoCancellationToken>();
    self->updateToken = token;
    Ref<Scene> scene = SceneHelper::DomainScene(self.get());
    std::vector<int64_t> ids;
    while (!token->IsDispose() && !self->IsDisposed()) {
        BattleHelper::CheckDeads(scene.get(), self->enterIdList);
        BattleChapter* chapter = BattleChapterHelper::GetCurrent(scene.get());
        BattleUnit* barrack = chapter ? BattleChapterSystem::GetPlayerBarrack(chapter) : nullptr;
        auto* spawner = barrack ? barrack->GetComponent<BattleSpawnComponent>() : nullptr;
        if (!spawner) {
            token->Cancel();
            break;
        }
        // The list is copied because OnUnitEnter, started inside the loop, makes new units from
        // the same barrack and may change the spawner's list while it is being walked.
        ids = spawner->battleUnitIdList;
        for (int64_t id : ids) {
            BattleUnit* unit = BattleUnitHelper::Get(scene.get(), id);
            // Skips an id whose unit is gone and a unit that a gate has made, before either can
            // get into enterIdList.
            if (!unit || unit->GetComponent<BattleDoubleGateToken>()) continue;
            auto& inside = self->enterIdList;
            auto at = std::find(inside.begin(), inside.end(), id);
            // Only the change from outside to inside counts. A soldier seen outside at 0 ms,
            // inside at 500 and 1000, outside at 1500 and inside at 2000 is copied at 500 and
            // again at 2000, but not at 1000, because its id is still in the list then.
            if (MyMath::IsIntersectingAABB_OBB(self->rectangle, BattleUnitSystem::GetRectangle(unit))) {
                if (at == inside.end()) {
                    inside.push_back(id);
                    OnUnitEnter(self, id).StartDetached();
                }
            } else if (at != inside.end()) {
                inside.erase(at);
            }
        }
        ids.clear();
        co_await BattleWaitScaled(kGateWatchIntervalMs, token);
    }
}

// Takes the id and looks the unit up again, so a unit that no longer exists ends the task. A unit
// without a camp component counts as None and is not copied; a value outside the listed camps
// throws.
CoTask<> BattleDoubleGateViewSystem::OnUnitEnter(Ref<BattleDoubleGateView> self, int64_t unitId) {
    Ref<Scene> scene = SceneHelper::DomainScene(self.get());
    Ref<BattleUnit> unit = BattleUnitHelper::Get(scene.get(), unitId);
    if (!unit) co_return;
    auto* camp = unit->GetComponent<BattleCampComponent>();
    const EBattleCampType campType = camp ? camp->campType : EBattleCampType::None;
    switch (campType) {
        case EBattleCampType::None:
        case EBattleCampType::Stage:
            co_return;
        case EBattleCampType::Player: {
            UnitInfo info;
            info.configId = unit->configId;
            // A soldier at x = 5 with attack 10 and 30 hit points left gives a copy at x = 4 with
            // atkAdd 10 and hpAdd 30. The current hit points are taken, so a wounded soldier
            // passes on only what it has left.
            const eng::Vec3 at = BattleUnitSystem::Position(unit.get());
            info.position = eng::Vec3{at.x - 1, at.y, at.z};
            info.atkAdd = unit->unitProperty.attack;
            auto* hp = unit->GetComponent<BattleHpComponent>();
            info.hpAdd = hp ? hp->currentHp : 0;
            CoTask<Ref<BattleUnit>> making = BattleSpawnHelper::CreateUnitFromPlayerBarrack(scene, info);
            Ref<BattleUnit> copy = co_await making;
            // Creation is awaited and may bring no unit, or one already disposed, so both are
            // tested before the mark is added. The mark is what makes StartUpdate pass over the
            // copy.
            if (copy && !copy->IsDisposed()) copy->AddComponent<BattleDoubleGateToken>();
            co_return;
        }
    }
    throw ArgumentOutOfRangeException("campType",
                                      "no such camp: " + std::to_string(static_cast<int>(campType)));
}

void BattleDoubleGateViewHelper::RefreshCurrentGateView(Scene* scene) {
    BattleStage* stage = BattleStageHelper::GetCurrent(scene);
    auto* gate = stage ? stage->GetComponent<BattleDoubleGate>() : nullptr;
    if (auto* view = gate ? gate->GetComponent<BattleDoubleGateView>() : nullptr)
        BattleDoubleGateViewSystem::Refresh(view);
}

// The death counter: every soldier of the player that dies counts, and the gate on screen may now be offered.
FORGE_EVENT(BattleUnitDeadEventStatAdd, SceneType::Client, BattleUnitDeadEvent) {
    auto* stats = scene->GetComponent<GameStatComponent>();
    if (!stats) co_return;
    // The call is given the dead unit and may leave the count as it was. Comparing the two values
    // limits the refresh to deaths that changed it.
    const int64_t before = stats->deadPlayerUnitCount;
    GameStatComponentSystem::AddDeadPlayerUnitCount(stats, a.data.get());
    if (stats->deadPlayerUnitCount != before) BattleDoubleGateViewHelper::RefreshCurrentGateView(scene);
}

// --- the pillar
// ---------------------------------------------------------------------------------------------------

BattleGatePillar* BattleGatePillarView::Model() const {
    return GetParent<BattleGatePillar>();
}

FORGE_DESTROY_SYSTEM(BattleGatePillarViewDestroySystem, BattleGatePillarView) {
    // The button's object stands on the canvas, outside the stage object: it goes with the view.
    if (self->adBtn && !self->adBtn->IsDisposed()) self->adBtn->Dispose();
    self->adBtn.reset();
    // This object was instantiated by the pillar view, so it is released here. The three nodes
    // below belong to the stage object and are only forgotten.
    ViewServices::ReleaseInstance(self, self->adBtnObj);
    self->templateTransform.Reset();
    self->beforeTransform.Reset();
    self->afterTransform.Reset();
}

CoTask<> BattleGatePillarViewSystem::Load(Ref<BattleGatePillarView> self, eng::Node* pillarNode) {
    self->templateTransform = pillarNode;
    self->beforeTransform = Child(pillarNode, kPillarBefore);
    self->afterTransform = Child(pillarNode, kPillarAfter);
    Ref<ESDoubleGateADBtn> button = self->AddChild<ESDoubleGateADBtn>();
    button->data = self->Model();
    // Stored before the await, so that a view destroyed during the load still finds its button and
    // disposes it.
    self->adBtn = button;
    Scene* scene = SceneHelper::DomainScene(self.get());
    auto* canvas = scene ? scene->GetComponent<CanvasViewComponent>() : nullptr;
    eng::Node* canvasNode = canvas ? canvas->threeDCanvasTrans.Get() : nullptr;
    eng::Ref<eng::Node> obj = co_await ViewServices::Instantiate(self, kDoubleGateADBtnTemplate, canvasNode);
    // If either is gone, the destroy system has already run without knowing this object, since
    // adBtnObj is not set yet. It has to be released here or it would stay on the canvas.
    if (self->IsDisposed() || button->IsDisposed()) {
        ViewServices::ReleaseInstance(self.get(), obj);
        co_return;
    }
    self->adBtnObj = obj;
    if (eng::Node* made = obj.Get()) {
        // The button is not a child of the pillar, so its world position is copied over, once. It
        // would not follow a pillar that moves later.
        if (eng::Node* place = self->templateTransform.Get()) made->SetPosition(place->Position());
        button->AddComponent<ESDoubleGateADBtnViewComponent>(made);
        ESDoubleGateADBtnSystem::RegisterUIEvent(button.get());
        ESDoubleGateADBtnSystem::ShowWindow(button.get(), nullptr);
    }
    Refresh(self.get());
}

void BattleGatePillarViewSystem::Refresh(BattleGatePillarView* self) {
    BattleGatePillar* pillar = self->Model();
    // A missing pillar model counts as closed. The button needs more than that: the battlefield
    // component must exist and its isFirstSetOut must be false, so a closed pillar can show its
    // unrepaired look with no button.
    const bool open = pillar && pillar->isOpen;
    Scene* scene = SceneHelper::DomainScene(self);
    auto* field = scene ? scene->GetComponent<BattleFieldComponent>() : nullptr;
    if (self->adBtn)
        ESDoubleGateADBtnSystem::SetActive(self->adBtn.get(), !open && field && !field->isFirstSetOut);
    ShowNode(self->beforeTransform.Get(), !open);
    ShowNode(self->afterTransform.Get(), open);
}

}  // namespace forge
