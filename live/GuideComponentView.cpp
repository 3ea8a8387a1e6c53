#include "live/GuideComponentView.h"

namespace forge {

CoTask<> GuideComponentViewSystem::Load(GuideComponentView*) { co_return; }

void DailyLoginComponentSystem::CheckChildExpired(DailyLoginComponent*) {}

CoTask<> UILogin7DayHelper::ShowUILogin(Scene*) { co_return; }

}  // namespace forge
