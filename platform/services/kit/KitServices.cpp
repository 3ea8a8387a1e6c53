#include "platform/services/kit/KitServices.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/engine/log/EngineLog.h"
#include "platform/engine/time/DeviceClock.h"

namespace forge::eng {

const char* KitServiceName(KitService service) {
    switch (service) {
        case KitService::GameAnalytics:
            return "game_analytics";
        case KitService::AppAnalytics:
            return "app_analytics";
        case KitService::SocialEvents:
            return "social_events";
        case KitService::AppsFlyer:
            return "attribution_af";
        case KitService::Singular:
            return "attribution_singular";
        case KitService::MediationTracker:
            return "mediation_events";
        case KitService::VideoAdRevenue:
            return "video_ad_revenue";
    }
    return "unknown";
}

namespace {

std::string AmountText(double amount) {
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), amount).ptr;
    return std::string(buffer.data(), end);
}

void AppendJsonText(std::string& line, std::string_view text) {
    line += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') line += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        line += c;
    }
    line += '"';
}

}  // namespace

bool RecordingKitService::Keep(KitServiceCall call) {
    if (failing) return false;
    if (calls_.size() >= kKept) calls_.erase(calls_.begin());
    calls_.push_back(std::move(call));
    return true;
}

bool RecordingKitService::Start() {
    return Keep({"start", {}, {}});
}

bool RecordingKitService::Event(std::string_view name, const ServiceParams& params) {
    return Keep({"event", std::string(name), params});
}

bool RecordingKitService::Purchase(std::string_view currency, double amount, const ServiceParams& params) {
    ServiceParams all{{"currency", std::string(currency)}, {"amount", AmountText(amount)}};
    all.insert(all.end(), params.begin(), params.end());
    return Keep({"purchase", {}, std::move(all)});
}

bool RecordingKitService::AdRevenue(const ServiceParams& params) {
    return Keep({"ad_revenue", {}, params});
}

bool RecordingKitService::SetUserProperty(std::string_view name, const std::optional<std::string>& value) {
    ServiceParams params;
    if (value) params.emplace_back("value", *value);
    return Keep({"user_property", std::string(name), std::move(params)});
}

std::vector<std::string> RecordingKitService::EventNames() const {
    std::vector<std::string> names;
    for (const auto& call : calls_)
        if (call.kind == "event") names.push_back(call.name);
    return names;
}

bool JsonLinesKitService::Start() {
    return Append("start", {}, {});
}

bool JsonLinesKitService::Event(std::string_view name, const ServiceParams& params) {
    return Append("event", name, params);
}

bool JsonLinesKitService::Purchase(std::string_view currency, double amount, const ServiceParams& params) {
    ServiceParams all{{"currency", std::string(currency)}, {"amount", AmountText(amount)}};
    all.insert(all.end(), params.begin(), params.end());
    return Append("purchase", {}, all);
}

bool JsonLinesKitService::AdRevenue(const ServiceParams& params) {
    return Append("ad_revenue", {}, params);
}

bool JsonLinesKitService::SetUserProperty(std::string_view name, const std::optional<std::string>& value) {
    ServiceParams params;
    if (value) params.emplace_back("value", *value);
    return Append("user_property", name, params);
}

bool JsonLinesKitService::Append(std::string_view kind, std::string_view name, const ServiceParams& params) {
    std::string line = "{\"ms\":" + std::to_string(DeviceClock().UtcNowMs()) + ",\"call\":";
    AppendJsonText(line, kind);
    line += ",\"name\":";
    AppendJsonText(line, name);
    line += ",\"params\":{";
    for (size_t i = 0; i < params.size(); ++i) {
        if (i) line += ',';
        AppendJsonText(line, params[i].first);
        line += ':';
        AppendJsonText(line, params[i].second);
    }
    line += "}}\n";
    struct stat info {};
    // The open file must still be the one at the path (the player may have removed or moved it). Its number
    // cannot go to another file while it is open, so the path's state alone tells, and is the open file's
    // state when they match.
    if (fd_ >= 0 && (::stat(path_.c_str(), &info) != 0 || static_cast<uint64_t>(info.st_dev) != dev_ ||
                     static_cast<uint64_t>(info.st_ino) != ino_)) {
        Close();
    }
    // The file is only where the service's calls are kept. One the data folder cannot hold (a folder in its
    // place, a full disk) loses them, said once, but the service takes them as it would with no network: a
    // call it refused would stop the kit's start, and so the game's, or be logged as an error each time.
    if (fd_ < 0 && !Open(info)) return true;
    if (info.st_size > 0 && info.st_size + static_cast<int64_t>(line.size()) > rotateAt_ &&
        ::rename(path_.c_str(), (path_ + ".1").c_str()) == 0) {
        Close();
        if (!Open(info)) return true;
    }
    size_t done = 0;
    int error = ENOSPC;  // a write that takes nothing, and says nothing, has found the disk full
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    if (done == line.size()) return true;
    const std::string why = std::strerror(error);
    // A line cut short is taken back, so the file stays whole lines.
    if (done > 0 && ::ftruncate(fd_, info.st_size) != 0) {
        // Nothing better can be done with a disk that refuses.
    }
    Unwritable(why);
    return true;
}

void JsonLinesKitService::Unwritable(const std::string& why) {
    if (*said_) return;
    *said_ = true;
    EngineLogWarning(path_ + " cannot be written (" + why +
                     "); the kit's calls are not kept where their files cannot be written");
}

bool JsonLinesKitService::Open(struct stat& info) {
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    fd_ = ::open(path_.c_str(), flags, 0644);
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
        dev_ = static_cast<uint64_t>(info.st_dev);
        ino_ = static_cast<uint64_t>(info.st_ino);
        return true;
    }
    // A folder, a fifo or a device in the file's place is no file to append to.
    Unwritable(fd_ < 0 ? std::strerror(errno) : "it is no regular file");
    Close();
    return false;
}

void JsonLinesKitService::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

JsonLinesKitService::~JsonLinesKitService() {
    Close();
}

namespace {

std::array<std::shared_ptr<IKitServicePort>, kKitServiceCount>& Ports() {
    static std::array<std::shared_ptr<IKitServicePort>, kKitServiceCount> ports = [] {
        std::array<std::shared_ptr<IKitServicePort>, kKitServiceCount> made;
        for (auto& port : made) port = std::make_shared<RecordingKitService>();
        return made;
    }();
    return ports;
}

AppInfo& InstalledApp() {
    static AppInfo info;
    return info;
}

}  // namespace

IKitServicePort& KitServicePort(KitService service) {
    return *Ports()[static_cast<size_t>(service)];
}

std::shared_ptr<IKitServicePort> SetKitServicePort(KitService service,
                                                   std::shared_ptr<IKitServicePort> port) {
    auto& slot = Ports()[static_cast<size_t>(service)];
    auto previous = std::move(slot);
    slot = port ? std::move(port) : std::make_shared<RecordingKitService>();
    return previous;
}

const AppInfo& App() {
    return InstalledApp();
}

AppInfo SetAppInfo(AppInfo info) {
    AppInfo previous = std::move(InstalledApp());
    InstalledApp() = std::move(info);
    return previous;
}

}  // namespace forge::eng
