#pragma once
// The outside services the publisher's kit reports to, one port each: the game-analytics, app-analytics and
// social app-events services, the two attribution services, the ad mediation's own event tracker and the
// video platform's ad-revenue service. Each takes a start, named events with text parameters, purchases,
// ad revenue and user properties; a call that fails gives false. The kit's managers stand above them and
// decide what is sent when.
//
// On the desktop each service writes one JSON line per call to a file of its own in the data folder; until
// one is installed a port records its calls in memory, where tests read them. Nothing here carries a key,
// secret or device id.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/files/LineFile.h"

namespace forge::eng {

enum class KitService : int {
    GameAnalytics = 0,
    AppAnalytics,
    SocialEvents,
    AppsFlyer,
    Singular,
    MediationTracker,
    VideoAdRevenue,
};
inline constexpr int kKitServiceCount = 7;

// The service's short name: the stand-in's file is "kit_<name>.jsonl".
const char* KitServiceName(KitService service);

// Parameters in the order the kit gives them, every value already written as invariant text.
using ServiceParams = std::vector<std::pair<std::string, std::string>>;

class IKitServicePort {
public:
    virtual ~IKitServicePort() = default;
    virtual bool Start() = 0;
    virtual bool Event(std::string_view name, const ServiceParams& params) = 0;
    virtual bool Purchase(std::string_view currency, double amount, const ServiceParams& params) = 0;
    virtual bool AdRevenue(const ServiceParams& params) = 0;
    // No value clears the property.
    virtual bool SetUserProperty(std::string_view name, const std::optional<std::string>& value) = 0;
};

// One call as a port saw it; `kind` is "start", "event", "purchase", "ad_revenue" or "user_property".
struct KitServiceCall {
    std::string kind;
    std::string name;
    ServiceParams params;
    bool operator==(const KitServiceCall&) const = default;
};

// Keeps every call in memory (the last kKept). `failing` makes each call fail, and keeps nothing, until
// it is cleared.
class RecordingKitService final : public IKitServicePort {
public:
    static constexpr size_t kKept = 4096;
    bool Start() override;
    bool Event(std::string_view name, const ServiceParams& params) override;
    bool Purchase(std::string_view currency, double amount, const ServiceParams& params) override;
    bool AdRevenue(const ServiceParams& params) override;
    bool SetUserProperty(std::string_view name, const std::optional<std::string>& value) override;

    const std::vector<KitServiceCall>& Calls() const { return calls_; }
    // The names of the events sent, in order.
    std::vector<std::string> EventNames() const;
    void Clear() { calls_.clear(); }
    bool failing = false;

private:
    bool Keep(KitServiceCall call);
    std::vector<KitServiceCall> calls_;
};

// Appends one JSON line per call to `path` ({"ms":..,"call":..,"name":..,"params":{..}}), opening the file
// only at the first call. A file that would grow past `rotateAt` bytes is first moved to "<path>.1". A call
// whose line the file does not take is lost, not failed; the first such says why in one warning.
class JsonLinesKitService final : public IKitServicePort {
public:
    static constexpr int64_t kRotateAt = LineFile::kRotateAt;
    // Ports given the same `said` say a failure once between them (the services of one data folder, say).
    explicit JsonLinesKitService(std::string path, int64_t rotateAt = kRotateAt,
                                 std::shared_ptr<bool> said = nullptr)
        : file_(std::move(path), rotateAt), said_(said ? std::move(said) : std::make_shared<bool>()) {}

    bool Start() override;
    bool Event(std::string_view name, const ServiceParams& params) override;
    bool Purchase(std::string_view currency, double amount, const ServiceParams& params) override;
    bool AdRevenue(const ServiceParams& params) override;
    bool SetUserProperty(std::string_view name, const std::optional<std::string>& value) override;
    const std::string& Path() const { return file_.Path(); }

private:
    bool Append(std::string_view kind, std::string_view name, const ServiceParams& params);
    // Says once that the file cannot be written, and why.
    void Unwritable(const std::string& why);
    LineFile file_;
    std::shared_ptr<bool> said_;
};

// The installed port of `service`; a RecordingKitService until another is installed.
IKitServicePort& KitServicePort(KitService service);
// Installs `port` for `service` (null puts a fresh recording one back); returns the one it replaced.
std::shared_ptr<IKitServicePort> SetKitServicePort(KitService service, std::shared_ptr<IKitServicePort> port);

// What the kit knows of the application: its version, and the platform's device identifier (empty when the
// platform gives none, as on the desktop).
struct AppInfo {
    std::string version = "1.0.0";
    std::string deviceId;
};
const AppInfo& App();
AppInfo SetAppInfo(AppInfo info);

}  // namespace forge::eng
