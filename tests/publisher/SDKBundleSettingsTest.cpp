// The kit's settings: the defaults of what a file leaves out, the shipped file, a missing and a damaged
// file, and the ad-behaviour defaults.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "platform/engine/assets/Catalog.h"
#include "publisher/settings/SDKBundleSettings.h"
#include "tests/common/SourcePath.h"
#include "tests/common/TempFolder.h"

namespace forge::kit {
namespace {

using eng::Json;

// A catalogue that lists the settings under their address, in a folder of the test's own.
class SettingsFiles {
public:
    // Writes the text where the catalogue's entry points, then returns that catalogue.
    eng::Catalog WithFile(const std::string& text) {
        folder_.WriteText("kit/settings.json", text);
        return Listing();
    }
    // Lists the file whether or not it has been written; the missing-file test uses it alone for
    // that reason.
    eng::Catalog Listing() {
        eng::Catalog catalog;
        // Load is given only a catalogue, so it has to find the settings under this address.
        catalog.AddJson(
            Json::parse(
                R"({"assets": {"SDKBundle/Settings": {"kind": "data", "file": "kit/settings.json"}}})"),
            folder_.Path(), "test catalogue");
        return catalog;
    }

private:
    eng::testing::TempFolder folder_;
};

TEST(SDKBundleSettingsTest, AFileThatSetsSomeFieldsKeepsTheDefaultsOfTheOthers) {
    SettingsFiles files;
    std::string why;
    // Mixes kinds of value: plain fields, a list, an enum given by name, a colour with two of its
    // four parts, a null and a nested tier list.
    auto s = SDKBundleSettings::Load(files.WithFile(R"({
        "enableDevMode": true, "interstitialIntervalTime": 30.5, "manualBuilds": ["a", "b"],
        "buildNumberConfigSource": "Remote", "bannerBGColor": {"r": 0, "a": 0.5},
        "livingDaysAdScoreCalculateDays": 7, "facebookAppId": null,
        "androidAdBehaviorScoreTierConfigs": [{"tierName": "Only", "minScore": 1, "maxScore": -1, "cdMultiplier": 2}]
    })"),
                                     &why);
    // Stops here on failure, since the lines below read through the result.
    ASSERT_TRUE(s) << why;
    EXPECT_TRUE(s->enableDevMode);
    EXPECT_EQ(s->interstitialIntervalTime, 30.5f);
    EXPECT_EQ(s->manualBuilds, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s->buildNumberConfigSource, BuildNumberConfigSource::Remote);
    // Nested objects are filled part by part as well: the file gives r and a, and the missing g
    // and b stay at 1.
    EXPECT_EQ(s->bannerBGColor, (QZColor{0.0f, 1.0f, 1.0f, 0.5f}));
    EXPECT_EQ(s->livingDaysAdScoreCalculateDays, 7);
    ASSERT_TRUE(s->androidAdBehaviorScoreTierConfigs);
    // The file's list is taken as it is, with one tier, and the stages it does not mention stay
    // unset.
    const std::vector<AdBehaviorScoreTierConfig> only{{"Only", 1, -1, 2.0f, std::nullopt}};
    EXPECT_EQ(*s->androidAdBehaviorScoreTierConfigs, only);

    // What the file leaves out (or sets to null) holds the defaults of a new settings object.
    EXPECT_TRUE(s->enableAutoBuildNumber);
    EXPECT_TRUE(s->enableOpenIntervalTime);
    EXPECT_EQ(s->firstOpenInterstitialIntervalTime, 60.0f);
    EXPECT_EQ(s->OpenInterstitialIntervalTime, 60.0f);
    EXPECT_EQ(s->canvasDesignWidth, 750.0f);
    EXPECT_EQ(s->canvasDesignHeight, 1334.0f);
    EXPECT_EQ(s->canvasMatchWidthOrHeight, 0.0f);
    EXPECT_TRUE(s->enableAndroidInterstitialAsReward);
    EXPECT_TRUE(s->enableIOSInterstitialAsReward);
    EXPECT_TRUE(s->enableMaxEventTracking);
    EXPECT_FALSE(s->enableBanner);
    EXPECT_FALSE(s->enableAndroidTikTokAutoIapTrack);
    // These counts and caps are also what EnsureAdBehaviorScoreDefaults puts in for values that
    // are not positive; the last test in this file expects the same numbers.
    EXPECT_EQ(s->livingDaysAdActionRecordMaxCount, 20);
    EXPECT_EQ(s->livingDaysAdActionRecordMinCount, 6);
    EXPECT_EQ(s->adCompletedRecordCount, 20);
    EXPECT_EQ(s->highToleranceAdCompletedRate, 1.0f);
    EXPECT_EQ(s->lowToleranceCdMultiplier, 1.2f);
    EXPECT_EQ(s->adBehaviorMaxCdMultiplier, 3.0f);
    EXPECT_EQ(s->adBehaviorFinalMaxCdMultiplier, 3.6f);
    // A null in the file counts as left out and is not an error.
    EXPECT_EQ(s->facebookAppId, "");
    // Load leaves a missing tier list unset. Filling it in is a separate step,
    // EnsureAdBehaviorScoreDefaults.
    EXPECT_FALSE(s->iosAdBehaviorScoreTierConfigs);
    // No service key is built in: the keys come from the file alone.
    EXPECT_EQ(s->maxSDKKey, "");
    EXPECT_EQ(s->SingularAPIkey, "");
    EXPECT_EQ(s->SingularSecretkey, "");
    EXPECT_EQ(s->DefaultAppsFlyerDevKey, "");
}

TEST(SDKBundleSettingsTest, TheGameShipsItsServiceKeysInItsSettingsFile) {
    eng::Catalog catalog;
    // Reads the real catalogue from the source tree, so a change to the shipped settings can fail
    // this test.
    catalog.AddFile(test::SourcePath("content/catalog.json"));
    std::string why;
    auto s = SDKBundleSettings::Load(catalog, &why);
    ASSERT_TRUE(s) << why;
    // Comparing the length finds a cut or missing key, and a failure prints a number instead of
    // the key.
    EXPECT_EQ(s->maxSDKKey.size(), 86u);
    EXPECT_EQ(s->SingularAPIkey, "amber_hills_studios_c3e90b52");
    EXPECT_EQ(s->SingularSecretkey.size(), 32u);
    EXPECT_EQ(s->DefaultAppsFlyerDevKey.size(), 22u);
}

TEST(SDKBundleSettingsTest, AMissingOrDamagedFileGivesNoSettingsAndSaysWhyWithoutItsContents) {
    {
        SettingsFiles files;
        std::string why;
        EXPECT_FALSE(SDKBundleSettings::Load(files.Listing(), &why)) << "listed, but no file";
        EXPECT_EQ(why, "Can't find QZSDKBundle Settings file.");
        // Cleared so that the second check cannot pass on the text left by the first.
        why.clear();
        EXPECT_FALSE(SDKBundleSettings::Load(eng::Catalog{}, &why)) << "not listed";
        EXPECT_EQ(why, "Can't find QZSDKBundle Settings file.");
    }
    // Pairs a damaged text with a fragment that the reason must contain.
    struct Case {
        const char* text;
        const char* says;
    };
    // Text that cannot be parsed is reported by its byte position, a bad value by the name of its
    // field. The number rows test ranges: 4294967296 is 2 to the power 32 and would turn into 0 if
    // cut to 32 bits, and 1e300 fits a double but not a float. An enum is accepted by name, so the
    // number 2 is refused.
    const Case cases[] = {
        {R"({"maxSDKKey": "secret-123)", "byte"},          // cut short inside a key
        {R"({"SingularSecretkey": secret-123})", "byte"},  // not JSON
        {R"(["secret-123"])", "not an object"},
        {R"({"enableDevMode": "secret-123"})", "\"enableDevMode\""},
        {R"({"livingDaysAdScoreCalculateDays": 1e12})", "\"livingDaysAdScoreCalculateDays\""},
        {R"({"adCompletedRecordCount": 4294967296})", "\"adCompletedRecordCount\""},
        {R"({"lowToleranceCdMultiplier": 1e300})", "\"lowToleranceCdMultiplier\""},
        {R"({"interstitialIntervalTime": 1e999})", "too large"},  // beyond a double: the parser refuses it
        {R"({"buildNumberConfigSource": 2})", "\"buildNumberConfigSource\""},
        {R"({"androidAdBehaviorScoreTierConfigs": [{"minScore": "secret-123"}]})", "\"minScore\""},
    };
    for (const Case& c : cases) {
        SettingsFiles files;
        std::string why;
        EXPECT_FALSE(SDKBundleSettings::Load(files.WithFile(c.text), &why)) << c.text;
        EXPECT_NE(why.find("damaged"), std::string::npos) << why;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        // The reason must not quote the file, since it may hold keys. The search minds upper and
        // lower case, so the field name SingularSecretkey would not trip it.
        EXPECT_EQ(why.find("secret"), std::string::npos) << why;
    }
}

TEST(SDKBundleSettingsTest, AdBehaviorDefaultsFillOnlyWhatIsMissing) {
    using Tiers = std::vector<AdBehaviorScoreTierConfig>;
    // The score ranges join without gaps: 2 is followed by 3, 7 by 8 and 15 by 16. The multiplier
    // falls as the score rises.
    const Tiers iosDefaults{{"VeryLow", 0, 2, 3.0f, std::nullopt},
                            {"Low", 3, 7, 2.33f, std::nullopt},
                            {"Middle", 8, 15, 1.67f, std::nullopt},
                            {"High", 16, -1, 1.0f, std::nullopt}};
    // Same ranges as above, but the two middle multipliers differ and the top tier also has
    // stages.
    const Tiers androidDefaults{
        {"VeryLow", 0, 2, 3.0f, std::nullopt},
        {"Low", 3, 7, 2.67f, std::nullopt},
        {"Middle", 8, 15, 2.33f, std::nullopt},
        {"High", 16, -1, 1.0f,
         std::vector<AdBehaviorCdStageConfig>{{5, 2.0f}, {10, 1.5f}, {15, 1.0f}, {-1, 1.0f}}}};
    const Tiers own{{"Mine", 0, -1, 1.5f, std::nullopt}};

    // Plain function pointers hold the two steps: one changes a new settings object, the other
    // looks at it after the defaults are filled in.
    struct Case {
        const char* name;
        void (*set)(SDKBundleSettings&);
        void (*check)(const SDKBundleSettings&);
    };
    // Lambdas that become function pointers cannot capture, but they can use a static variable.
    static Tiers ownTiers;
    ownTiers = own;
    // What counts as missing depends on the field. A cap of -1 is replaced while 0.5 stays, so
    // only the sign matters and not whether the cap is below 1. A completion rate of 0 is a real
    // value and stays.
    const Case cases[] = {
        {"android list empty, the other filled: only the android defaults",
         [](SDKBundleSettings& s) {
             s.iosAdBehaviorScoreTierConfigs = ownTiers;
             // A list that is present but empty is treated like one that was never set.
             s.androidAdBehaviorScoreTierConfigs = Tiers{};
         },
         [](const SDKBundleSettings& s) { EXPECT_EQ(*s.iosAdBehaviorScoreTierConfigs, ownTiers); }},
        {"cap of -1 takes 3.0", [](SDKBundleSettings& s) { s.adBehaviorMaxCdMultiplier = -1.0f; },
         [](const SDKBundleSettings& s) { EXPECT_EQ(s.adBehaviorMaxCdMultiplier, 3.0f); }},
        {"cap of 0.5 stays", [](SDKBundleSettings& s) { s.adBehaviorMaxCdMultiplier = 0.5f; },
         [](const SDKBundleSettings& s) { EXPECT_EQ(s.adBehaviorMaxCdMultiplier, 0.5f); }},
        {"completion rate 0 stays 0", [](SDKBundleSettings& s) { s.highToleranceAdCompletedRate = 0.0f; },
         [](const SDKBundleSettings& s) { EXPECT_EQ(s.highToleranceAdCompletedRate, 0.0f); }},
        {"counts and caps not positive take their defaults",
         [](SDKBundleSettings& s) {
             // For these fields 0 counts as missing just like a negative number, so both kinds
             // appear here.
             s.adBehaviorFinalMaxCdMultiplier = 0.0f;
             s.livingDaysAdScoreCalculateDays = 0;
             s.livingDaysAdActionRecordMaxCount = -3;
             s.livingDaysAdActionRecordMinCount = 0;
             s.adCompletedRecordCount = -1;
             s.lowToleranceCdMultiplier = -0.5f;
         },
         [](const SDKBundleSettings& s) {
             EXPECT_EQ(s.adBehaviorFinalMaxCdMultiplier, 3.6f);
             EXPECT_EQ(s.livingDaysAdScoreCalculateDays, 10);
             EXPECT_EQ(s.livingDaysAdActionRecordMaxCount, 20);
             EXPECT_EQ(s.livingDaysAdActionRecordMinCount, 6);
             EXPECT_EQ(s.adCompletedRecordCount, 20);
             EXPECT_EQ(s.lowToleranceCdMultiplier, 1.2f);
         }},
        {"positive values stay",
         [](SDKBundleSettings& s) {
             // Both values lie below their defaults of 6 and 1.2, which shows that a default is
             // not used as a minimum.
             s.livingDaysAdActionRecordMinCount = 2;
             s.lowToleranceCdMultiplier = 1.05f;
         },
         [](const SDKBundleSettings& s) {
             EXPECT_EQ(s.livingDaysAdActionRecordMinCount, 2);
             EXPECT_EQ(s.lowToleranceCdMultiplier, 1.05f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row starts with both tier lists unset.
        SDKBundleSettings s;
        c.set(s);
        s.EnsureAdBehaviorScoreDefaults();
        c.check(s);
        ASSERT_TRUE(s.androidAdBehaviorScoreTierConfigs);
        // Holds for all rows: the first sets an empty Android list and the others leave it unset.
        EXPECT_EQ(*s.androidAdBehaviorScoreTierConfigs, androidDefaults);
        // The first row is recognised by its function pointer, as it alone brings its own iOS
        // list. It has to stay first in the table.
        if (c.set != cases[0].set) {
            EXPECT_EQ(*s.iosAdBehaviorScoreTierConfigs, iosDefaults);
        }
    }
}

}  // namespace
}  // namespace forge::kit
