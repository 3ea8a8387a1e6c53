/*
 * Turns calls to the kit's services into records, either in memory or as JSON lines in a file, and
 * holds the process-wide table saying which port stands for which service. Both kinds of port
 * reduce each call to a kind, a name and a list of text parameters, then pass it to one private
 * method that stores it. The table starts with a recording port in every slot, so a service can be
 * called before anything is installed. The application's details are held in the same way, as one
 * shared value that is swapped whole.
 */
#include "platform/services/kit/KitServices.h"

#include <array>
#include <charconv>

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
    // Reached only by a number cast to the enum that matches none of its values.
    return "unknown";
}

namespace {

// to_chars ignores the locale and writes the shortest text that reads back as the same double:
// 4.99 gives "4.99", 5.0 gives "5", and 100000.0 gives "1e+05". The longest such text is 24
// characters, so the buffer cannot run out.
std::string AmountText(double amount) {
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), amount).ptr;
    return std::string(buffer.data(), end);
}

void AppendJsonText(std::string& line, std::string_view text) {
    line += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') line += '\\';
        // Control characters are dropped, not escaped, so a line break within a text cannot split
        // the record in two. Without the cast, the bytes of UTF-8 letters would count as negative
        // where char is signed, and be dropped too.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        line += c;
    }
    line += '"';
}

}  // namespace

bool RecordingKitService::Keep(KitServiceCall call) {
    if (failing) return false;
    // With 4096 calls held, the next one pushes out the oldest, so the order of the rest stays as
    // sent.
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
    // The caller's parameters follow currency and amount, and a repeated key is kept twice.
    all.insert(all.end(), params.begin(), params.end());
    return Keep({"purchase", {}, std::move(all)});
}

bool RecordingKitService::AdRevenue(const ServiceParams& params) {
    return Keep({"ad_revenue", {}, params});
}

bool RecordingKitService::SetUserProperty(std::string_view name, const std::optional<std::string>& value) {
    ServiceParams params;
    // A cleared property has no "value" entry at all, which tells it from one set to empty text.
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
    // The line break goes on before the line is handed over, since LineFile measures, writes and
    // takes back the line as one piece.
    line += "}}\n";
    // The file is only where the service's calls are kept. One the data folder cannot hold (a folder in its
    // place, a full disk) loses them, said once, but the service takes them as it would with no network: a
    // call it refused would stop the kit's start, and so the game's, or be logged as an error each time.
    if (auto why = file_.Append(line)) Unwritable(*why);
    return true;
}

void JsonLinesKitService::Unwritable(const std::string& why) {
    // The flag may be shared with other ports, so a warning from one of them silences this one
    // too.
    if (*said_) return;
    *said_ = true;
    EngineLogWarning(file_.Path() + " cannot be written (" + why +
                     "); the kit's calls are not kept where their files cannot be written");
}

namespace {

// Indexed by the enum's number, so a new service needs kKitServiceCount raised with it. No slot
// stays null, which KitServicePort relies on when it dereferences one.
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

// The reference does not keep the port alive: once it is replaced, it lasts only as long as
// someone holds the pointer SetKitServicePort returned, or another to it.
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

// App() refers to this same object, so a reference taken earlier shows the new details afterwards.
AppInfo SetAppInfo(AppInfo info) {
    AppInfo previous = std::move(InstalledApp());
    InstalledApp() = std::move(info);
    return previous;
}

}  // namespace forge::eng
