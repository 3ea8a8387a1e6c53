#pragma once
// The local A/B test: one build suffix from the settings' manualBuilds, drawn at the first launch and
// again after each update of the application, kept in the preferences and reported at once as the
// game-analytics build (application version followed by the suffix). The kit's start-up runs it.

#include <functional>
#include <string>

namespace forge::kit {

class QZSDKBundleBehaviour {
public:
    // `draw(n)` gives an index in [0, n); a uniform random one by default.
    static void SetupManualBuildVersion(const std::function<int(int)>& draw = {});
    // Entry `index` of manualBuilds trimmed; a blank entry gives index + 1 in two digits ("01").
    static std::string ResolveManualBuildSuffix(int index);
};

}  // namespace forge::kit
