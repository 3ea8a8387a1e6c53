#pragma once
// The main screen's seven-day login button: it opens the login window and carries a red dot while today's
// reward waits. The main window shows it while the login chain's gate is open and refreshes it whenever a
// day is claimed, the chain moves on or it starts again.

#include <functional>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class ESLogin7DayBtnViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESLogin7DayBtnViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_Login7DayButtonButton, "E_Login7DayButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_Login7DayButtonImage, "E_Login7DayButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_TextText, "E_Login7DayButton/E_Text")
    FORGE_VIEW_ELEMENT(eng::Image, E_RedDotImage, "E_RedDot")
};

class ESLogin7DayBtn final : public Entity, public IAwake<> {
    FORGE_ENTITY(ESLogin7DayBtn, Entity)
    ESLogin7DayBtnViewComponent* View() { return GetComponent<ESLogin7DayBtnViewComponent>(); }
};

class ESLogin7DayBtnSystem {
public:
    static void RegisterUIEvent(ESLogin7DayBtn*) {}
    static void ShowWindow(ESLogin7DayBtn* self, Entity*) { Refresh(self); }
    // The red dot shows exactly while the current day is not claimed.
    static void Refresh(ESLogin7DayBtn* self);
    // The tap starts `action` (without waiting for it); a later call replaces the earlier action.
    static void AddListener(ESLogin7DayBtn* self, std::function<CoTask<>()> action);
    static void SetActive(ESLogin7DayBtn* self, bool on);
};

}  // namespace forge
