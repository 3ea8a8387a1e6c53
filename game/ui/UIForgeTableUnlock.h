#pragma once
// The window that presents a forging table just bought, with its portrait and one confirm button: the
// confirmation sets the table to work. It opens on every ForgingTableUnlockEvent; a table bought while
// the window is already open starts working at once, since the window only holds the table it shows.

#include "game/model/ForgingTableComponent.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class UIForgeTableUnlockViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIForgeTableUnlockViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Node, EG_BigImageRootRectTransform, "E_Bg/Image/EG_BigImageRoot")
    FORGE_VIEW_ELEMENT(eng::Image, E_GlowImageImage, "E_Bg/Image/EG_BigImageRoot/E_GlowImage")
    FORGE_VIEW_ELEMENT(eng::Image, E_AvatarImageImage, "E_Bg/Image/EG_BigImageRoot/E_AvatarImage")
    FORGE_VIEW_ELEMENT(eng::Button, E_YesButtonButton, "E_Bg/Image/E_YesButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescTextText, "E_Bg/Image/E_DescText")
};

class UIForgeTableUnlock final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIForgeTableUnlock, Entity)

    // The table shown; none after closing.
    Ref<ForgingTable> forgingTable;

    UIForgeTableUnlockViewComponent* View() { return GetComponent<UIForgeTableUnlockViewComponent>(); }
};

class UIForgeTableUnlockSystem {
public:
    static void RegisterUIEvent(UIForgeTableUnlock* self);
    // Holds the table and shows its portrait; the camera's panning is locked while a portrait shows.
    static CoTask<> ShowWindow(Ref<UIForgeTableUnlock> self, Ref<Entity> contextData);
    // Starts the held table's cycle and closes the window.
    static void OnYes(UIForgeTableUnlock* self);
    static void OnClose(UIForgeTableUnlock* self);
};

}  // namespace forge
