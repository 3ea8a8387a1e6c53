#pragma once
// What the three village buildings' views do alike: find the view of the scene's building, set up the
// building's world-space panel, find the building, its plot and its two chests, and show them as the
// building is bought and its till fills.

#include <type_traits>
#include <utility>

#include "game/model/VillageSystem.h"
#include "game/views/ViewServices.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Canvas.h"
#include "runtime/entity/Entity.h"
#include "runtime/entity/Scene.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/view/UIFindHelper.h"

namespace forge {

class BuildingViews {
public:
    // The view `View` of the village's building `Building`, or null.
    template <class Building, class View>
    static View* Of(Scene* scene) {
        VillageComponent* village = VillageComponentSystem::Of(scene);
        auto* building = village ? village->GetComponent<Building>() : nullptr;
        return building ? building->template GetComponent<View>() : nullptr;
    }

    // The building's panel, a child of its view kept in `slot`: the canvas of `canvasNode` draws for the
    // main camera, the panel binds the element `panelName` under it, shows the view's building and binds
    // its buttons (`System` is the panel's system).
    template <class System, class Panel, class View>
    static void AddPanel(View* self, Ref<Panel>& slot, eng::Node* canvasNode, const char* panelName) {
        using PanelView = std::remove_pointer_t<decltype(std::declval<Panel&>().View())>;
        Ref<Panel> panel = self->template AddChild<Panel>();
        slot = panel;
        if (eng::Canvas* canvas = canvasNode ? canvasNode->Get<eng::Canvas>() : nullptr)
            canvas->worldCamera = ViewServices::MainCamera(self);
        panel->template AddComponent<PanelView>(UIFindHelper::FindDeepChild(canvasNode, panelName));
        System::ShowWindow(panel, self->ModelEntity());
        System::RegisterUIEvent(panel);
    }

    // The building "建筑" and the plot "地皮" under the building's node, and the open and closed chests
    // (`openChest`, `closedChest`) under the building.
    template <class View>
    static void FindBuilding(View* self, eng::Node* node, const char* openChest, const char* closedChest) {
        self->building = node ? node->Find("建筑") : nullptr;
        self->land = node ? node->Find("地皮") : nullptr;
        self->treasure1 = self->building ? self->building->Find(openChest) : nullptr;
        self->treasure2 = self->building ? self->building->Find(closedChest) : nullptr;
    }

    // The building once it is bought, its plot until then.
    template <class View>
    static void RefreshUnlock(View* self) {
        auto* building = self->ModelEntity();
        const bool unlocked = building && building->isUnlock;
        ViewBehaviourExtension::SetActiveEx(self->building.Get(), unlocked);
        ViewBehaviourExtension::SetActiveEx(self->land.Get(), !unlocked);
    }

    // The open chest while the till holds something to collect (`System` is the building's), else the
    // closed one.
    template <class System, class View>
    static void RefreshTreasure(View* self) {
        auto* building = self->ModelEntity();
        const bool full = building && System::CanCollect(building);
        ViewBehaviourExtension::SetActiveEx(self->treasure1.Get(), full);
        ViewBehaviourExtension::SetActiveEx(self->treasure2.Get(), !full);
    }
};

}  // namespace forge
