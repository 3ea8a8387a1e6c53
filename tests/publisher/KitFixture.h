/*
 * Swaps the engine's process-wide services for ones a test can script or read back, and restores
 * the old ones afterwards. SetUp installs them, keeps what the setters return and ends in Restart,
 * so a test body begins with a kit that holds nothing in memory. A test that needs preferences on
 * disk calls UsePersistedPrefs before it sets values; from then on Restart saves them and loads
 * them anew from that folder. TearDown resets the kit and then undoes the swaps in reverse order.
 */
#pragma once
// A fresh kit for each test: recording service ports, scripted remote configuration, in-memory preferences
// (or a folder's, for restarts), a pinned clock, captured log lines and settings the test can change.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/log/EngineLog.h"
#include "platform/engine/time/DeviceClock.h"
#include "platform/services/Services.h"
#include "publisher/SDKBundle.h"
#include "publisher/analytics/ServiceManagers.h"
#include "publisher/support/QZLog.h"

namespace forge::kit {

class KitFixture : public ::testing::Test {
protected:
    static constexpr int64_t kDayMs = 86400000;
    // 2026-01-01 12:00 UTC.
    static constexpr int64_t kNow = 1767225600000 + kDayMs / 2;

    // The settings must be filled in before the closing Restart, which passes them to the kit. The
    // sink goes in first, so that lines logged by the later steps are captured too.
    void SetUp() override {
        previousSink_ = eng::SetLogSink(sink_);
        previousClock_ = eng::SetDeviceClock(clock_);
        previousPrefs_ = eng::SetPrefs(std::make_shared<eng::Preferences>());
        for (int i = 0; i < eng::kKitServiceCount; ++i) {
            ports_[i] = std::make_shared<eng::RecordingKitService>();
            previousPorts_[i] = eng::SetKitServicePort(static_cast<eng::KitService>(i), ports_[i]);
        }
        previousRemote_ = eng::SetRemoteConfig(remote_);
        previousApp_ = eng::SetAppInfo({"1.2.0", ""});
        QZLog::Initialize(QZLogLevel::DEBUG);
        settings_.facebookAppId = "fb-app";
        settings_.DefaultAppsFlyerDevKey = "af-dev-key";
        Restart();
    }

    // The kit is reset while the test's clock, preferences and ports are still in place, so what
    // it does on the way out cannot reach the ones that come back.
    void TearDown() override {
        SDKBundle::Reset();
        ResetKitAnalytics();
        QZLog::Initialize(QZLogLevel::WARNING);
        eng::SetAppInfo(previousApp_);
        eng::SetRemoteConfig(previousRemote_);
        for (int i = 0; i < eng::kKitServiceCount; ++i)
            eng::SetKitServicePort(static_cast<eng::KitService>(i), previousPorts_[i]);
        eng::SetPrefs(previousPrefs_);
        eng::SetDeviceClock(previousClock_);
        eng::SetLogSink(previousSink_);
        // The folder goes last, after the preferences that write to it have been replaced.
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    // A new process: the kit forgets everything it held in memory and keeps what the preferences hold.
    void Restart() {
        // The ports are not replaced here, so events they recorded before a restart still count
        // after it.
        SDKBundle::Reset();
        ResetKitAnalytics();
        SDKBundle::UseSettings(settings_);
        if (!folder_.empty()) {
            // Values held only in memory have to reach the folder before a new object reads it.
            eng::Prefs().Save();
            eng::SetPrefs(std::make_shared<eng::Preferences>(std::make_shared<eng::FileStore>(folder_)));
        }
    }

    // Preferences kept in a folder of the test's own, so that Restart reads them back.
    void UsePersistedPrefs() {
        // Process id and test name together keep tests that run side by side out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("forge-kit-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left under the same name would bring old values in. Values set before this call
        // stay behind in the replaced object.
        std::filesystem::remove_all(folder_);
        eng::SetPrefs(std::make_shared<eng::Preferences>(std::make_shared<eng::FileStore>(folder_)));
    }

    eng::RecordingKitService& Port(eng::KitService service) { return *ports_[static_cast<size_t>(service)]; }

    std::vector<std::string> Lines(eng::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& e : sink_->entries)
            if (e.level == level) out.push_back(e.text);
        return out;
    }
    bool LogMentions(const std::string& text) const {
        for (const auto& e : sink_->entries)
            if (e.text.find(text) != std::string::npos) return true;
        return false;
    }

    SDKBundleSettings settings_;
    std::shared_ptr<eng::CapturingLogSink> sink_ = std::make_shared<eng::CapturingLogSink>();
    std::shared_ptr<eng::FakeDeviceClock> clock_ = std::make_shared<eng::FakeDeviceClock>(kNow);
    std::shared_ptr<eng::ScriptedRemoteConfig> remote_ = std::make_shared<eng::ScriptedRemoteConfig>();
    std::array<std::shared_ptr<eng::RecordingKitService>, eng::kKitServiceCount> ports_;
    std::filesystem::path folder_;

private:
    std::shared_ptr<eng::ILogSink> previousSink_;
    std::shared_ptr<eng::IDeviceClock> previousClock_;
    std::shared_ptr<eng::IPreferences> previousPrefs_;
    std::array<std::shared_ptr<eng::IKitServicePort>, eng::kKitServiceCount> previousPorts_;
    std::shared_ptr<eng::IRemoteConfigService> previousRemote_;
    eng::AppInfo previousApp_;
};

}  // namespace forge::kit
