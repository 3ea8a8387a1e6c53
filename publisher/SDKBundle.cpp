#include "publisher/SDKBundle.h"

namespace forge::kit {

const SDKBundleSettings* SDKBundle::SDKSettings(std::string* why) {
    if (!settings_) {
        settings_ = SDKBundleSettings::Load(why);
        if (settings_) settings_->EnsureAdBehaviorScoreDefaults();
    }
    return settings_ ? &*settings_ : nullptr;
}

}  // namespace forge::kit
