#pragma once
// The worlds in the scene. Every configured world gets its environment, placed beside the others along x at
// its configured offset, with its floors, racks, chest, reset panel and upgrade panel. All worlds are built
// once at start-up; showing one starts its tables and racks and pins the camera to it, hiding one stops
// them and leaves everything where it is.

#include <cstdint>

#include "game/model/WorldComponent.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class ForgingTableUpgradeInfoViewComponent;

FORGE_USED_ADDRESS(kResetButtonSprite, "T_按钮_绿");
FORGE_USED_ADDRESS(kResetButtonGreySprite, "T_按钮_绿_灰色");

// The root of the world views: a component of WorldComponent.
class WorldComponentViewComponent final : public Entity, public IDestroy {
    FORGE_ENTITY(WorldComponentViewComponent, Entity)
};

// The world-reset panel of a world: a child of its WorldViewComponent.
class ESUpdateFactory final : public Entity, public IAwake<int32_t>, public IDestroy {
    FORGE_ENTITY(ESUpdateFactory, Entity)

    int32_t worldConfigId = 0;
};

class ESUpdateFactoryViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESUpdateFactoryViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_UnlockBtn, "3DCanvas/Panel/E_UnlockBtn")
    FORGE_VIEW_ELEMENT(eng::Text, E_MoneyValue, "3DCanvas/Panel/E_UnlockBtn/E_MoneyValue")
};

// One world in the scene: a component of its World.
class WorldViewComponent final : public Entity, public IDestroy {
    FORGE_ENTITY(WorldViewComponent, Entity)

    // The instance of DocWorld.TemplatePath.
    eng::Ref<eng::Node> environmentObjTransform;
    Ref<ESUpdateFactory> esUpdateFactory;

    // "生产线起始点": the anchor of the floors.
    eng::Node* ProductionStartPoint() const;
    World* ModelEntity() const { return GetParent<World>(); }
};

// What the views of other subsystems (the racks, customers and chest of a world) build, start and clear
// along with a world's own views; all three are published on the client scene.
// A world's environment is in place; published with PublishAsync and awaited, before the reset panel.
struct WorldViewLoadEvent {
    Ref<WorldViewComponent> view;
    eng::Ref<eng::Node> environment;
};
// A world is being shown: its floors have started.
struct WorldViewShowEvent {
    Ref<WorldViewComponent> view;
};
// A world is being hidden: its floors have stopped.
struct WorldViewHideEvent {
    Ref<WorldViewComponent> view;
};

class WorldComponentViewComponentSystem {
public:
    // Builds every world's view; completes when all have loaded.
    static CoTask<> Load(WorldComponentViewComponent* self);
    // The analytics event of how far the player has come.
    static void OnTrackQuit(WorldComponentViewComponent* self);
};

class WorldViewComponentSystem {
public:
    static CoTask<> Load(WorldViewComponent* self);
    static CoTask<> Show(WorldViewComponent* self);
    static CoTask<> ShowContinueance(WorldViewComponent* self);
    static CoTask<> Hide(WorldViewComponent* self);
    static void MoveCameraToWorld(WorldViewComponent* self);
    static void RefreshCameraMoveYOffset(WorldViewComponent* self);
    // The world is the current one and the main camera pans over it (not over the village).
    static bool HoldsCamera(WorldViewComponent* self);
    static void RefreshProductionLine(WorldViewComponent* self);

    // The upgrade panel of a world's view, or null.
    static ForgingTableUpgradeInfoViewComponent* UpgradePanelOf(World* world);
    // The reset panel of a world's view, or null.
    static ESUpdateFactory* ResetPanelOf(World* world);
};

class ESUpdateFactorySystem {
public:
    static World* GetWorld(ESUpdateFactory* self);
    static void RegisterUIEvent(ESUpdateFactory* self);
    static void ShowWindow(ESUpdateFactory* self);
    static void Refresh(ESUpdateFactory* self);
    static CoTask<> RefreshButton(ESUpdateFactory* self);
    static void RefreshMoney(ESUpdateFactory* self);
    static CoTask<> OnUnlock(ESUpdateFactory* self);
};

}  // namespace forge
