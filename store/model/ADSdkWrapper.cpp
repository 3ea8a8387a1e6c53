#include "store/model/ADSdkWrapper.h"

#include "platform/services/Services.h"

namespace forge {

void ADSdkWrapper::TrackCustomEvent(const std::string& name, std::vector<int32_t> values) {
    eng::Analytics().TrackCustomEvent(name, std::move(values));
}

void ADSdkWrapper::LevelTotalEvent() { eng::Analytics().LevelTotalEvent(); }

}  // namespace forge
