#pragma once
// The start-up's view side of the live features: the tutorial's view (live/TutorialView.h), and the login
// checks. stand-in: the login chain and the seven-day login offer have nothing to check or offer; replaced
// by the daily login.

#include "live/TutorialView.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class Scene;
class DailyLoginComponent;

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
