#include "live/GuideComponentView.h"

namespace forge {

void DailyLoginComponentSystem::CheckChildExpired(DailyLoginComponent*) {}

CoTask<> UILogin7DayHelper::ShowUILogin(Scene*) { co_return; }

}  // namespace forge
