#include "store/StoreStartUp.h"

namespace forge {

void InterstitialUIViewComponentSystem::CheckStartTimer(InterstitialUIViewComponent*) {}

void IAPWrapper::Init(Scene*) {}

}  // namespace forge
