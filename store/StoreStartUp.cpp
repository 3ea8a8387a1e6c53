#include "store/StoreStartUp.h"

namespace forge {

void InterstitialUIViewComponentSystem::CheckStartTimer(InterstitialUIViewComponent*) {}

void AdInterstitialUIComponentSystem::StartSpawn(AdInterstitialLoopComponent*) {}

void IAPWrapper::Init(Scene*) {}

}  // namespace forge
