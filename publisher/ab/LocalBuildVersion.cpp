/*
 * Works out the build version reported to game analytics when the local test is on: the app
 * version followed by a suffix taken from the manual build list. The suffix is drawn once, stored
 * through SDKBundle, and kept until the app version changes, when a new one is drawn. A forced
 * group replaces the suffix for the report without touching the stored one.
 */
#include "publisher/ab/LocalBuildVersion.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "platform/services/Services.h"
#include "publisher/SDKBundle.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/support/QZLog.h"

namespace forge::kit {
namespace {

constexpr const char* kLocalTag = "QZSDKBundle";

// Text made only of whitespace gives an empty result, which callers treat as no suffix.
std::string TrimmedSuffix(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

// Needs a count of at least 1, since both the clamp and the distribution break on an empty range.
// A supplied draw is clamped: with 3 builds, 7 becomes 2.
int DrawIndex(const std::function<int(int)>& draw, int count) {
    if (draw) return std::clamp(draw(count), 0, count - 1);
    static std::mt19937 random{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, count - 1)(random);
}

}  // namespace

// A blank entry or an index outside the list falls back to the one-based position in two digits,
// so index 2 gives "03".
std::string QZSDKBundleBehaviour::ResolveManualBuildSuffix(int index) {
    const auto& builds = SDKBundle::Settings().manualBuilds;
    const std::string suffix = index >= 0 && index < static_cast<int>(builds.size())
                                   ? TrimmedSuffix(builds[static_cast<size_t>(index)])
                                   : "";
    if (!suffix.empty()) return suffix;
    char text[16];
    std::snprintf(text, sizeof text, "%02d", index + 1);
    return text;
}

void QZSDKBundleBehaviour::SetupManualBuildVersion(const std::function<int(int)>& draw) {
    if (!SDKBundle::IsLocalBuildConfigEnabled()) {
        QZLog::Log(kLocalTag, "跳过手动设置");
        return;
    }
    const std::string& app = eng::App().version;
    const auto& builds = SDKBundle::Settings().manualBuilds;
    if (builds.empty()) {
        QZLog::LogE(kLocalTag, "错误：manualBuilds 数组为空！使用默认版本号");
        AnalyticsManager::SetGABuildNumber(app);
        return;
    }
    // The overrides must be loaded before the forced group is asked for.
    SDKBundle::LoadLocalTestOverrides();
    if (const auto forced = SDKBundle::GetTestForcedGroupOrNull()) {
        QZLog::LogW(kLocalTag, "[AB][TEST] LocalAB 强制进组: " + *forced + ", GA上报: " + app + *forced);
        AnalyticsManager::SetGABuildNumber(app + *forced);
        return;
    }
    std::string suffix = SDKBundle::GetBuildSuffix();
    const std::string storedLast = SDKBundle::GetLocalABLastVersion();
    // Without a recorded last version the first app version stands in: first 1.0 and current 1.1
    // count as an update and cause a redraw.
    const std::string last = storedLast.empty() ? SDKBundle::GetFirstAppVersion() : storedLast;
    const int count = static_cast<int>(builds.size());
    std::string message;
    if (TrimmedSuffix(suffix).empty()) {
        suffix = ResolveManualBuildSuffix(DrawIndex(draw, count));
        SDKBundle::SetBuildSuffix(suffix);
        SDKBundle::SetLocalABLastVersion(app);
        message = "首次启动，随机选择后缀: " + suffix;
    } else if (last == app) {
        suffix = TrimmedSuffix(suffix);
        // Records the version so that the next update is compared with it and not with the first
        // version.
        if (storedLast.empty()) SDKBundle::SetLocalABLastVersion(app);
        message = "使用已保存的后缀: " + suffix;
    } else {
        QZLog::Log(kLocalTag, "检测到版本更新 (" + last + " -> " + app + ")，重新分配后缀");
        suffix = ResolveManualBuildSuffix(DrawIndex(draw, count));
        // Suffix and version are stored together; with the old version left in place, the next
        // start would draw again.
        SDKBundle::SetBuildSuffix(suffix);
        SDKBundle::SetLocalABLastVersion(app);
        message = "版本更新后的新后缀: " + suffix;
    }
    QZLog::Log(kLocalTag, message);
    QZLog::Log(kLocalTag, "Local AB分组: " + suffix + ", GA上报版本: " + app + suffix);
    AnalyticsManager::SetGABuildNumber(app + suffix);
    QZLog::Log(kLocalTag, "已上报GA版本号: " + app + suffix);
}

}  // namespace forge::kit
