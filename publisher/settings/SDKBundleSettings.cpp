/*
 * Reads the kit's settings from a JSON data asset and fills in the ad-behaviour defaults. Load
 * finds the file through the catalogue, parses it and gives the result to FromJson, which runs
 * each member through Field; Field picks the Take overload that fits the member's type. A value of
 * the wrong type throws std::invalid_argument, which Load turns into a message and an empty
 * result. EnsureAdBehaviorScoreDefaults is a separate step that Load does not run, so loaded
 * settings may still hold empty tiers or non-positive limits until it is called.
 */
#include "publisher/settings/SDKBundleSettings.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/assets/AssetSystem.h"
#include "platform/engine/assets/Catalog.h"

namespace forge::kit {

namespace {

using eng::Json;

// The wanted phrase completes the sentence, as in: the field "maxSDKKey" is not a text. It names
// the field and leaves its value out.
[[noreturn]] void Wrong(const std::string& name, const char* wanted) {
    throw std::invalid_argument("the field \"" + name + "\" is not " + wanted);
}

// The value of a field the object sets; null and a missing member both leave the default.
const Json* Member(const Json& object, const std::string& name) {
    // The result points into the object itself, so it is valid only as long as that object lives.
    auto it = object.find(name);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

void Take(const Json& v, const std::string& name, bool& out) {
    // Strict on purpose of type: 1 and "true" are refused, not converted.
    if (!v.is_boolean()) Wrong(name, "true or false");
    out = v.get<bool>();
}

void Take(const Json& v, const std::string& name, std::string& out) {
    if (!v.is_string()) Wrong(name, "a text");
    out = v.get<std::string>();
}

// A number that a float holds (a double beyond its range would be undefined to convert).
void Take(const Json& v, const std::string& name, float& out) {
    // Whole numbers pass as well, so 3 is read as 3.0.
    if (!v.is_number()) Wrong(name, "a number");
    const double d = v.get<double>();
    // The range is tested on the double, before the cast: 1e39 is a valid double but above the
    // largest float, about 3.4e38, and is refused.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Wrong(name, "a float");
    out = static_cast<float>(d);
}

void Take(const Json& v, const std::string& name, int32_t& out) {
    // The parser stores non-negative integers as unsigned, so they are tested in that type first;
    // read as int64_t, a value above its range would turn negative and slip past an upper limit.
    // 2147483647 passes, 2147483648 does not.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            Wrong(name, "an int");
        out = static_cast<int32_t>(v.get<uint64_t>());
        return;
    }
    // Reached by negative integers and by everything that is not an integer. 2.0 is a floating
    // number to the parser and is refused here.
    if (!v.is_number_integer()) Wrong(name, "a whole number");
    const int64_t n = v.get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        Wrong(name, "an int");
    out = static_cast<int32_t>(n);
}

void Take(const Json& v, const std::string& name, std::vector<std::string>& out) {
    if (!v.is_array()) Wrong(name, "a list of texts");
    // Collected apart from out, which changes only after every item has passed.
    std::vector<std::string> list;
    for (const Json& item : v) {
        if (!item.is_string()) Wrong(name, "a list of texts");
        list.push_back(item.get<std::string>());
    }
    out = std::move(list);
}

// 0 or "Local", 1 or "Remote".
void Take(const Json& v, const std::string& name, BuildNumberConfigSource& out) {
    // The names are compared exactly, so "local" is refused.
    if (v == 0 || v == "Local") {
        out = BuildNumberConfigSource::Local;
    } else if (v == 1 || v == "Remote") {
        out = BuildNumberConfigSource::Remote;
    } else {
        Wrong(name, "Local (0) or Remote (1)");
    }
}

// These overloads are declared ahead of Field because the call inside that template finds only
// those already visible at its definition. They cannot simply be defined there, since their bodies
// call Field themselves. A new structured type needs its declaration here too.
void Take(const Json& v, const std::string& name, QZColor& out);
void Take(const Json& v, const std::string& name, AdBehaviorCdStageConfig& out);
void Take(const Json& v, const std::string& name, AdBehaviorScoreTierConfig& out);
template <class T>
void Take(const Json& v, const std::string& name, std::optional<std::vector<T>>& out);

// Leaves out untouched when the member is missing or null, which is how the defaults of the
// settings structure survive a partial file.
template <class T>
void Field(const Json& object, const std::string& name, T& out) {
    if (const Json* v = Member(object, name)) Take(*v, name, out);
}

void Take(const Json& v, const std::string& name, QZColor& out) {
    if (!v.is_object()) Wrong(name, "a colour {r, g, b, a}");
    // Starts from a fresh colour, so a channel left out of {"r": 1} takes QZColor's own default,
    // not the value out held before.
    QZColor c;
    Field(v, "r", c.r);
    Field(v, "g", c.g);
    Field(v, "b", c.b);
    Field(v, "a", c.a);
    out = c;
}

void Take(const Json& v, const std::string& name, AdBehaviorCdStageConfig& out) {
    // The name passed in is that of the enclosing list, hence the wording. A fault inside a stage
    // is reported under the stage's own member name, such as "cdMultiplier".
    if (!v.is_object()) Wrong(name, "a list of stages");
    Field(v, "triggerThreshold", out.triggerThreshold);
    Field(v, "cdMultiplier", out.cdMultiplier);
}

// An empty array gives a present but empty list, whereas null or a missing member does not reach
// this function. EnsureAdBehaviorScoreDefaults treats an absent and an empty list alike.
template <class T>
void Take(const Json& v, const std::string& name, std::optional<std::vector<T>>& out) {
    if (!v.is_array()) Wrong(name, "a list");
    std::vector<T> list;
    // Each element is appended with its defaults and then filled in place. The reference holds
    // during the call because the list grows again only on the next round.
    for (const Json& item : v) Take(item, name, list.emplace_back());
    out = std::move(list);
}

void Take(const Json& v, const std::string& name, AdBehaviorScoreTierConfig& out) {
    if (!v.is_object()) Wrong(name, "a list of tiers");
    Field(v, "tierName", out.tierName);
    Field(v, "minScore", out.minScore);
    Field(v, "maxScore", out.maxScore);
    Field(v, "cdMultiplier", out.cdMultiplier);
    // Brings the recursion one level down: a tier may carry its own list of stages, read by the
    // same list overload that read the tiers.
    Field(v, "stagedMultipliers", out.stagedMultipliers);
}

AdBehaviorScoreTierConfig Tier(const char* name, int32_t min, int32_t max, float multiplier,
                               std::optional<std::vector<AdBehaviorCdStageConfig>> staged = std::nullopt) {
    return {name, min, max, multiplier, std::move(staged)};
}

// Zero counts as unset, just as a negative number does, so neither can be configured for the
// values passed through here.
template <class T>
void DefaultIfNotPositive(T& value, T fallback) {
    if (value <= T{0}) value = fallback;
}

}  // namespace

SDKBundleSettings SDKBundleSettings::FromJson(const Json& j) {
    // Needed before the fields are read, because a lookup in an array or a plain value would find
    // nothing and quietly yield all defaults.
    if (!j.is_object()) throw std::invalid_argument("the settings are not an object");
    SDKBundleSettings s;
// The JSON key is the member's name, letter for letter, so renaming a member changes the file
// format. Keys without a line below are ignored, and a new member is not read until it gets one.
#define FORGE_KIT_FIELD(name) Field(j, #name, s.name)
    FORGE_KIT_FIELD(enableFPS);
    FORGE_KIT_FIELD(gameAnalyticsAndroidGameKey);
    FORGE_KIT_FIELD(gameAnalyticsAndroidSecretKey);
    FORGE_KIT_FIELD(gameAnalyticsIosGameKey);
    FORGE_KIT_FIELD(gameAnalyticsIosSecretKey);
    FORGE_KIT_FIELD(enableAutoBuildNumber);
    FORGE_KIT_FIELD(buildNumberConfigSource);
    FORGE_KIT_FIELD(manualBuilds);
    FORGE_KIT_FIELD(facebookAppId);
    FORGE_KIT_FIELD(clientToken);
    FORGE_KIT_FIELD(enableOpenIntervalTime);
    FORGE_KIT_FIELD(firstOpenInterstitialIntervalTime);
    FORGE_KIT_FIELD(OpenInterstitialIntervalTime);
    FORGE_KIT_FIELD(interstitialIntervalTime);
    FORGE_KIT_FIELD(maxSDKKey);
    FORGE_KIT_FIELD(enableMaxAdReview);
    FORGE_KIT_FIELD(enableDevMode);
    FORGE_KIT_FIELD(enableBanner);
    FORGE_KIT_FIELD(enableIOSBanner);
    FORGE_KIT_FIELD(enableIOSUmpAttConsentGate);
    FORGE_KIT_FIELD(androidAdmobAppID);
    FORGE_KIT_FIELD(androidRewardAdUnitID);
    FORGE_KIT_FIELD(androidInterstitialAdUnitID);
    FORGE_KIT_FIELD(androidBannerAdUnitID);
    FORGE_KIT_FIELD(iOSAdmobAppID);
    FORGE_KIT_FIELD(iOSRewardAdUnitID);
    FORGE_KIT_FIELD(iOSInterstitialAdUnitID);
    FORGE_KIT_FIELD(iOSBannerAdUnitID);
    FORGE_KIT_FIELD(bannerBGColor);
    FORGE_KIT_FIELD(canvasDesignWidth);
    FORGE_KIT_FIELD(canvasDesignHeight);
    FORGE_KIT_FIELD(canvasMatchWidthOrHeight);
    FORGE_KIT_FIELD(enableAndroidInterstitialAsReward);
    FORGE_KIT_FIELD(enableIOSInterstitialAsReward);
    FORGE_KIT_FIELD(SingularAPIkey);
    FORGE_KIT_FIELD(SingularSecretkey);
    FORGE_KIT_FIELD(DefaultAppsFlyerDevKey);
    FORGE_KIT_FIELD(enableAppsFlyerDevKeyOverride);
    FORGE_KIT_FIELD(appsFlyerDevKey);
    FORGE_KIT_FIELD(appsFlyerIosAppId);
    FORGE_KIT_FIELD(enableAppsFlyerDebug);
    FORGE_KIT_FIELD(enableAndroidTikTokIaaSdk);
    FORGE_KIT_FIELD(androidTikTokAppSecret);
    FORGE_KIT_FIELD(androidTikTokAppId);
    FORGE_KIT_FIELD(androidTikTokTTAppId);
    FORGE_KIT_FIELD(enableAndroidTikTokDebugMode);
    FORGE_KIT_FIELD(enableAndroidTikTokAutoIapTrack);
    FORGE_KIT_FIELD(enableMaxEventTracking);
    FORGE_KIT_FIELD(enableIronSourceAdQuality);
    FORGE_KIT_FIELD(IronSourceAdQualityKey);
    FORGE_KIT_FIELD(EditorIdfa);
    FORGE_KIT_FIELD(enableIOSAdBehaviorScoreTiering);
    FORGE_KIT_FIELD(enableAndroidAdBehaviorScoreTiering);
    FORGE_KIT_FIELD(livingDaysAdScoreCalculateDays);
    FORGE_KIT_FIELD(livingDaysAdActionRecordMaxCount);
    FORGE_KIT_FIELD(livingDaysAdActionRecordMinCount);
    FORGE_KIT_FIELD(adCompletedRecordCount);
    FORGE_KIT_FIELD(highToleranceAdCompletedRate);
    FORGE_KIT_FIELD(lowToleranceCdMultiplier);
    FORGE_KIT_FIELD(adBehaviorMaxCdMultiplier);
    FORGE_KIT_FIELD(adBehaviorFinalMaxCdMultiplier);
    FORGE_KIT_FIELD(iosAdBehaviorScoreTierConfigs);
    FORGE_KIT_FIELD(androidAdBehaviorScoreTierConfigs);
#undef FORGE_KIT_FIELD
    return s;
}

// why may be null. It is written only on failure, so the returned optional, not the text, tells
// whether loading worked.
std::optional<SDKBundleSettings> SDKBundleSettings::Load(std::string* why) {
    eng::AssetSystem* assets = eng::AssetSystem::TryCurrent();
    if (!assets) {
        if (why) *why = kMissingMessage;
        return std::nullopt;
    }
    return Load(assets->GetCatalog(), why);
}

std::optional<SDKBundleSettings> SDKBundleSettings::Load(const eng::Catalog& catalog, std::string* why) {
    const eng::CatalogEntry* entry = catalog.Find(SETTING_RESOURCES_PATH);
    std::error_code ec;
    // The error_code overload makes a file system error count as a missing file instead of
    // throwing.
    if (!entry || entry->kind != eng::AssetKind::Data || entry->file.empty() ||
        !std::filesystem::is_regular_file(entry->file, ec)) {
        if (why) *why = kMissingMessage;
        return std::nullopt;
    }
    const std::string file = entry->file.filename().string();
    // Binary mode keeps line ends as they are, so the byte position in the damage message matches
    // the file on disk.
    std::ifstream in(entry->file, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    // A file that could not be opened has its fail bit set without the end-of-file bit, and ends
    // here rather than as an empty text that fails to parse.
    if (!in.good() && !in.eof()) {
        if (why) *why = "The QZSDKBundle Settings file " + file + " cannot be read.";
        return std::nullopt;
    }
    // The messages say where the file went wrong, never what it holds there: it holds the service keys.
    try {
        // parse_error derives from Json::exception, so its handler has to stand before the general
        // one or its byte position would be lost. std::invalid_argument comes from FromJson and is
        // unrelated to both.
        return FromJson(Json::parse(text));
    } catch (const Json::parse_error& e) {
        if (why)
            *why = "The QZSDKBundle Settings file " + file + " is damaged at byte " + std::to_string(e.byte) +
                   ".";
    } catch (const std::invalid_argument& e) {
        if (why) *why = "The QZSDKBundle Settings file " + file + " is damaged: " + e.what() + ".";
    } catch (const Json::exception&) {
        // The parser's other refusal: a number beyond a double ("1e999").
        if (why) *why = "The QZSDKBundle Settings file " + file + " is damaged: a number is too large.";
    }
    return std::nullopt;
}

// Safe to repeat in effect: after one call the lists are filled and the limits below positive, so
// a second call changes nothing.
void SDKBundleSettings::EnsureAdBehaviorScoreDefaults() {
    if (!iosAdBehaviorScoreTierConfigs || iosAdBehaviorScoreTierConfigs->empty()) {
        // Each tier's minimum is one above the previous maximum (2 then 3, 7 then 8, 15 then 16);
        // keep them adjoining when changing a bound.
        iosAdBehaviorScoreTierConfigs = std::vector{Tier("VeryLow", 0, 2, 3.0f), Tier("Low", 3, 7, 2.33f),
                                                    Tier("Middle", 8, 15, 1.67f), Tier("High", 16, -1, 1.0f)};
    }
    if (!androidAdBehaviorScoreTierConfigs || androidAdBehaviorScoreTierConfigs->empty()) {
        // Differs from the iOS table in the Low and Middle multipliers, 2.67 and 2.33 against 2.33
        // and 1.67, and in the four stages attached to High.
        androidAdBehaviorScoreTierConfigs = std::vector{
            Tier("VeryLow", 0, 2, 3.0f), Tier("Low", 3, 7, 2.67f), Tier("Middle", 8, 15, 2.33f),
            Tier("High", 16, -1, 1.0f,
                 std::vector<AdBehaviorCdStageConfig>{{5, 2.0f}, {10, 1.5f}, {15, 1.0f}, {-1, 1.0f}})};
    }
    // A loaded 0 becomes 3.6 here, while 2.5 is kept.
    DefaultIfNotPositive(adBehaviorFinalMaxCdMultiplier, 3.6f);
    DefaultIfNotPositive(adBehaviorMaxCdMultiplier, 3.0f);
    DefaultIfNotPositive(livingDaysAdScoreCalculateDays, 10);
    DefaultIfNotPositive(livingDaysAdActionRecordMaxCount, 20);
    DefaultIfNotPositive(livingDaysAdActionRecordMinCount, 6);
    DefaultIfNotPositive(adCompletedRecordCount, 20);
    DefaultIfNotPositive(lowToleranceCdMultiplier, 1.2f);
}

}  // namespace forge::kit
