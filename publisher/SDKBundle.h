#pragma once
// The kit's facade; so far the settings it reads everything else from.

#include <optional>
#include <string>

#include "publisher/settings/SDKBundleSettings.h"

namespace forge::kit {

class SDKBundle {
public:
    // The settings, loaded on first use with the ad-behaviour defaults filled in once; null while none
    // could be loaded (`why` then says why). A failed load is tried again at the next call.
    static const SDKBundleSettings* SDKSettings(std::string* why = nullptr);

private:
    static inline std::optional<SDKBundleSettings> settings_;
};

}  // namespace forge::kit
