#pragma once
// The village in the scene and its window. The village object is built once at start-up beside the worlds
// and stays; showing the village swaps the main screen for the village window, moves the camera onto the
// village with the village's own pan settings, and swaps the world's sounds for the village's; hiding it
// swaps everything back and puts the camera on the current world again.
//
//     VillageComponentViewSystem::Show(view);          // the main screen's village button
//     co_await VillageComponentViewSystem::Hide(view); // the village window's back button

#include <memory>
#include <string>

#include "game/ui/ESCurrency.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "shops/model/VillageComponent.h"
#include "ui/camera/CameraTouchMove.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class Scene;

// A component of VillageComponent (not saved), with the village's own AudioPlayerView.
class VillageComponentView final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(VillageComponentView, Entity)

    // The instance of the village object "村庄".
    eng::Ref<eng::Node> templateObjTransfrom;
    std::string villageTouchMoveDataPath = "SO_TouchMoveData_村庄";
    // The village's own copy of its pan settings, bounds made absolute.
    std::shared_ptr<TouchMoveData> villageTouchMoveDataInst;
};

class VillageComponentViewSystem {
public:
    static VillageComponentView* Of(Scene* scene);
    // Builds the village object and the buildings' views; a missing object or pan asset fails the task.
    static CoTask<> Load(VillageComponentView* self);
    // From the current world to the village (detached).
    static void Show(VillageComponentView* self);
    static CoTask<> ShowAsync(VillageComponentView* self);
    // Back to the current world.
    static CoTask<> Hide(VillageComponentView* self);
};

class UIVillageViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIVillageViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_SettingButton, "Panel/E_SettingButton")
    FORGE_VIEW_ELEMENT(eng::Button, E_ToMainButton, "Panel/E_ToMainButton")
    FORGE_VIEW_WIDGET(ESCurrency, ESCurrencyViewComponent, ESCurrency, "Panel/ES_Currency")
};

class UIVillage final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIVillage, Entity)
    UIVillageViewComponent* View() { return GetComponent<UIVillageViewComponent>(); }
};

class UIVillageSystem {
public:
    static UIVillage* Of(Scene* scene);
    static void RegisterUIEvent(UIVillage* self);
    static void ShowWindow(UIVillage* self, Entity* contextData);
    static CoTask<> OnOpenSetting(UIVillage* self);
    static void OnToMain(UIVillage* self);
};

}  // namespace forge
