#include "shops/model/ResearchComponent.h"

namespace forge {

float ResearchComponentSystem::GetTotalOneTypeSum(ResearchComponent*, ResearchType, int32_t) {
    return 0.0f;
}

}  // namespace forge
