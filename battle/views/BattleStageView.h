#pragma once
// The scene objects of a stage: the stage object (the enemy barrack's surroundings and the marker shown
// once it is destroyed), its double gate and the gate's pillar with the opening button. Each view is a
// component of its model node and lives as long as the stage is on screen.
//
//     BattleStage        + BattleStageView        the stage object, from DocBattleStage.TemplatePath
//       BattleDoubleGate + BattleDoubleGateView   "翻倍门": offered after enough deaths; open, it copies
//         BattleGatePillar (pillar1)                every soldier of the player that walks through it
//                        + BattleGatePillarView   "左": before / after repair, and the ESDoubleGateADBtn
//
//     co_await BattleStageViewSystem::Show(view, root);    // loads once; then the gate and the pillar

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/model/IBattleStageObject.h"
#include "battle/model/MyMath.h"
#include "battle/views/ESDoubleGateADBtn.h"
#include "platform/engine/core/Node.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class BattleStage;
class BattleDoubleGate;
class BattleGatePillar;
class Scene;

class BattleStageView final : public Entity, public IAwake<>, public IDestroy, public IBattleStageObject {
    FORGE_ENTITY(BattleStageView, Entity)

    // The stage object.
    eng::Ref<eng::Node> templateObjTransform;
    // Shown while the stage is complete; none when the template has no marker.
    eng::Ref<eng::Node> completeTransform;
    bool isLoading = false;
    bool hasLoaded = false;
    // The stage banner was shown for this view.
    bool hasShowUI = false;

    BattleStage* Model() const;
    bool ObjectPosition(eng::Vec3& position) const override;
};

class BattleGatePillarView final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(BattleGatePillarView, Entity)

    // "左" and its two looks.
    eng::Ref<eng::Node> templateTransform;
    eng::Ref<eng::Node> beforeTransform;
    eng::Ref<eng::Node> afterTransform;
    // The opening button (a child of this view); its object stands on the world-space canvas.
    Ref<ESDoubleGateADBtn> adBtn;
    eng::Ref<eng::Node> adBtnObj;

    BattleGatePillar* Model() const;
};

class BattleDoubleGateView final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(BattleDoubleGateView, Entity)

    // "翻倍门", hidden until the gate is offered.
    eng::Ref<eng::Node> templateObjTransform;
    Ref<BattleGatePillarView> pillar1;
    // The beam, shown once the gate is open.
    eng::Ref<eng::Node> gateCollider;
    // The player's units inside the gate area now.
    std::vector<int64_t> enterIdList;
    // The gate area, taken from the beam at load.
    Rectangle rectangle;
    // The watch loop's token: set once, when the loop starts.
    std::shared_ptr<CoCancellationToken> updateToken;

    BattleDoubleGate* Model() const;
};

// Marks a soldier made by a gate: a copy is never copied again.
class BattleDoubleGateToken final : public Entity {
    FORGE_ENTITY(BattleDoubleGateToken, Entity)
};

class BattleStageViewSystem {
public:
    static CoTask<> Show(Ref<BattleStageView> self, eng::Node* parent);
    // Instantiates the stage object under `parent` once per view, then places the barrack, the marker and
    // the gate. A second call while loading or loaded does nothing.
    static CoTask<> Load(Ref<BattleStageView> self, eng::Node* parent);
    // The live enemy barrack moves to where its view stands, taken in the stage object's space.
    static void InitStageBarrackPosition(BattleStageView* self);
    // The marker is shown exactly while the stage is complete; nothing without one.
    static void RefreshComplete(BattleStageView* self);
    static CoTask<> LoadDoubleGate(Ref<BattleStageView> self);
    // The view of the current stage, or none.
    static BattleStageView* GetCurrent(Scene* scene);
};

class BattleDoubleGateViewSystem {
public:
    static CoTask<> Load(Ref<BattleDoubleGateView> self, eng::Node* stageObject);
    // Hidden below TbBattleFieldConfig.DoubleGateDeadUnitCount deaths of the player's soldiers; shown with
    // its button from then on; open, it shows its beam and starts watching.
    static void Refresh(BattleDoubleGateView* self);
    // After the button opened the gate.
    static void OnPillar(BattleDoubleGateView* self);
    // Every 500 ms of scaled game time: a soldier of the player barrack that entered the area is copied,
    // once per entry. Ends when the view goes or the chapter has no player barrack; never starts twice.
    static CoTask<> StartUpdate(Ref<BattleDoubleGateView> self);
    // The copy of a soldier of the player one step behind it, with its attack and hit points added.
    static CoTask<> OnUnitEnter(Ref<BattleDoubleGateView> self, int64_t unitId);
};

class BattleDoubleGateViewHelper {
public:
    // Refresh of the current stage's gate view; nothing without one.
    static void RefreshCurrentGateView(Scene* scene);
};

class BattleGatePillarViewSystem {
public:
    static CoTask<> Load(Ref<BattleGatePillarView> self, eng::Node* pillarNode);
    // The button is shown while the pillar is closed and a soldier was ever set out; the closed or the
    // open look as the pillar is.
    static void Refresh(BattleGatePillarView* self);
};

}  // namespace forge
