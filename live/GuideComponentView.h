#pragma once
// stand-in (replaced by the tutorial): The tutorial's view side. The tutorial is not built yet: its view has nothing to load, and the login
// chain and the seven-day login offer have nothing to check or offer.

#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class Scene;
class DailyLoginComponent;

// A component of GuideComponent, added at start-up.
class GuideComponentView final : public Entity, public IAwake<> {
    FORGE_ENTITY(GuideComponentView, Entity)
};

class GuideComponentViewSystem {
public:
    // Loads what the tutorial shows; completes at once.
    static CoTask<> Load(GuideComponentView* self);
};

class DailyLoginComponentSystem {
public:
    // The start-up check of the login chain: there is no chain yet.
    static void CheckChildExpired(DailyLoginComponent* self);
};

class UILogin7DayHelper {
public:
    // Offers the seven-day login window when due: it never is yet.
    static CoTask<> ShowUILogin(Scene* scene);
};

}  // namespace forge
