// The A/B test: the stable bucket, the group drawn from the remote description and kept after, the build
// version and exposure it reports, and what happens when the description is missing or broken.

#include "publisher/ab/ABManager.h"
#include "publisher/ab/Md5.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/settings/QZPrefKeys.h"
#include "tests/publisher/KitFixture.h"

namespace forge::kit {
namespace {

using eng::KitService;
using eng::KitServiceCall;

constexpr const char* kKey = "ab_config_android_v2";

class ABManagerTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        settings_.enableAutoBuildNumber = false;
        settings_.buildNumberConfigSource = BuildNumberConfigSource::Remote;
        NextLaunch();
    }
    // Runs the assignment; gives what its caller heard.
    std::optional<bool> Assign() {
        std::optional<bool> heard;
        ABManager::Instance().Initialize([&](bool ok) { heard = ok; });
        return heard;
    }
    // A fresh process that fetches again.
    void NextLaunch() {
        Restart();
        // The exposure goes to app analytics once it is ready; made ready here without the assignment that
        // its start runs in remote mode.
        SDKSettingsWithoutRemote();
        FirebaseMgr::Instance().Init();
        SDKBundle::UseSettings(settings_);
        Port(KitService::AppAnalytics).Clear();
        Port(KitService::GameAnalytics).Clear();
    }
    void SDKSettingsWithoutRemote() {
        SDKBundleSettings plain = settings_;
        plain.enableAutoBuildNumber = true;
        SDKBundle::UseSettings(plain);
    }
    static std::string Description(int ratio, const std::string& groups) {
        return R"({"default_config":{"ab_user_ratio":)" + std::to_string(ratio) +
               R"(,"params":{"speed":1,"name":"base"}},"ab_groups":)" + groups + "}";
    }
};

TEST_F(ABManagerTest, Md5MatchesTheReferenceDigests) {
    struct Case {
        const char* text;
        const char* digest;
    };
    for (const Case& c :
         {Case{"", "d41d8cd98f00b204e9800998ecf8427e"}, Case{"a", "0cc175b9c0f1b6a831c399e269772661"},
          Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
          Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
          Case{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
          Case{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
               "57edf4a22be3c955ac49da2e2107b67a"}})
        EXPECT_EQ(Md5Hex(c.text), c.digest) << c.text;
    // The bucket reads the first four bytes little-endian: "abc" starts 90 01 50 98.
    EXPECT_EQ(ABManager::GetStableBucket("abc", 1u << 31), 0x98500190u % (1u << 31));
}

TEST_F(ABManagerTest, ANewUserInTheTestGetsAGroupAndKeepsItWhenTheRatioDrops) {
    eng::SetAppInfo({"1.2.0", "device-1"});
    remote_->remote[kKey] =
        Description(100, R"({"b":{"ab_weight":1,"params":{"speed":2}},"c":{"ab_weight":0}})");
    EXPECT_EQ(Assign(), std::optional<bool>(true));
    auto& ab = ABManager::Instance();
    EXPECT_EQ(ab.GetCurrentGroup(), "b");
    EXPECT_EQ(ab.Get<int>("speed", 0), 2);
    EXPECT_EQ(ab.Get<std::string>("name", ""), "base");
    EXPECT_EQ(ab.Get<int>("name", 7), 7);  // not a number: the caller's default
    EXPECT_EQ(AnalyticsManager::GABuildNumber(), "1.2.0b");
    EXPECT_EQ(SDKBundle::GetFullBuildVersion(), "1.2.0b");
    const auto& calls = Port(KitService::AppAnalytics).Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (KitServiceCall{"event", "ab_exposure", {{"ab_group", "b"}}}));
    EXPECT_EQ(calls[1], (KitServiceCall{"user_property", "ab_group", {{"value", "b"}}}));

    // Next launch the description lets nobody new in and changes the base: b stays, with the new values.
    NextLaunch();
    remote_->remote[kKey] = R"({"default_config":{"ab_user_ratio":0,"params":{"speed":5,"name":"new"}},
                               "ab_groups":{"b":{"ab_weight":1,"params":{}}}})";
    EXPECT_EQ(Assign(), std::optional<bool>(true));
    EXPECT_EQ(ABManager::Instance().GetCurrentGroup(), "b");
    EXPECT_EQ(ABManager::Instance().Get<std::string>("name", ""), "new");
    // A group the description no longer has sends the user back to default.
    NextLaunch();
    remote_->remote[kKey] = Description(100, R"({"c":{"ab_weight":1}})");
    Assign();
    EXPECT_EQ(ABManager::Instance().GetCurrentGroup(), "default");
}

TEST_F(ABManagerTest, TheBucketDecidesEntryAgainstTheRatio) {
    // A device whose bucket is exactly 50 stays out of a 50 % test, and is in at 51.
    std::string device;
    for (int i = 0; device.empty(); ++i)
        if (ABManager::GetStableBucket("d" + std::to_string(i), 100) == 50) device = "d" + std::to_string(i);
    eng::SetAppInfo({"1.2.0", device});
    remote_->remote[kKey] = Description(50, R"({"b":{"ab_weight":1}})");
    Assign();
    EXPECT_EQ(ABManager::Instance().GetCurrentGroup(), "default");
    EXPECT_TRUE(LogMentions("[AB] 未进入AB: bucket=50, ratio=50"));
    NextLaunch();
    eng::Prefs().DeleteAll();
    remote_->remote[kKey] = Description(51, R"({"b":{"ab_weight":1}})");
    Assign();
    EXPECT_EQ(ABManager::Instance().GetCurrentGroup(), "b");
}

TEST_F(ABManagerTest, TypedParametersConvertAsNumbersAndTextsDo) {
    eng::SetAppInfo({"1.2.0", "device-1"});
    remote_->remote[kKey] = R"({"default_config":{"ab_user_ratio":0,"params":{"half":2.5,"down":-3.5,
        "huge":1e10,"on":1,"name":"base","cd":"4"}}})";
    Assign();
    auto& ab = ABManager::Instance();
    // The developer's overrides are texts; they still read as the numbers and flags they spell.
    ab.SetTestOverrideParam("speed", "3");
    ab.SetTestOverrideParam("flag", " True ");
    ab.SetTestOverrideParam("rate", "0.25");
    EXPECT_EQ(ab.Get<int>("speed", 0), 3);
    EXPECT_DOUBLE_EQ(ab.Get<double>("speed", 0.0), 3.0);
    EXPECT_TRUE(ab.Get<bool>("flag", false));
    EXPECT_FLOAT_EQ(ab.Get<float>("rate", 0.0f), 0.25f);
    EXPECT_EQ(ab.Get<int>("rate", 9), 9);  // not a whole number
    EXPECT_EQ(ab.Get<int>("cd", 0), 4);
    // Fractions round half to even; a number past the type's range is the caller's default.
    EXPECT_EQ(ab.Get<int>("half", 0), 2);
    EXPECT_EQ(ab.Get<int>("down", 0), -4);
    EXPECT_EQ(ab.Get<int>("huge", 7), 7);
    EXPECT_EQ(ab.Get<int64_t>("huge", 0), 10000000000LL);
    EXPECT_TRUE(ab.Get<bool>("on", false));
    EXPECT_EQ(ab.Get<int>("name", 7), 7);
}

TEST_F(ABManagerTest, AGroupWithADotIsItsOwnBuildVersion) {
    eng::SetAppInfo({"1.2.0", "device-1"});
    remote_->remote[kKey] = Description(100, R"({"1.2.3-test":{"ab_weight":1}})");
    Assign();
    EXPECT_EQ(AnalyticsManager::GABuildNumber(), "1.2.3-test");
}

TEST_F(ABManagerTest, FirstVersionConditionsCompareVersionsAsNumbers) {
    eng::SetAppInfo({"1.2.0", "device-1"});
    SDKBundle::SetFirstAppVersion("1.10");
    remote_->remote[kKey] =
        Description(100, R"({"old":{"ab_weight":1,"condition":{"first_app_version":{"max":"1.9"}}},
                                                 "new":{"ab_weight":1,"condition":{"first_app_version":{"min":"1.9"}}}})");
    Assign();
    EXPECT_EQ(ABManager::Instance().GetCurrentGroup(), "new");
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    for (const Case& c : {Case{"1.10", "1.9", 1}, Case{"1.0", "1", 0}, Case{"1.x.2", "1.0.2", 0},
                          Case{"2", "10", -1}, Case{"", "0.0", 0}})
        EXPECT_EQ(ABManager::CompareVersion(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST_F(ABManagerTest, AFailedRemoteSideStillAssignsButTellsItsCallerSo) {
    eng::SetAppInfo({"1.2.0", "device-1"});
    remote_->failWith = "offline";
    EXPECT_EQ(Assign(), std::optional<bool>(false));
    EXPECT_EQ(ABManager::Instance().GetCurrentGroup(), "default");
    EXPECT_TRUE(ABManager::Instance().GetParams().empty());
    EXPECT_TRUE(ABManager::Instance().IsInitialized());
    EXPECT_EQ(AnalyticsManager::GABuildNumber(), "1.2.0");
    EXPECT_EQ(Port(KitService::AppAnalytics).Calls(),
              (std::vector<KitServiceCall>{{"user_property", "ab_group", {}}}));  // cleared

    // With a stored group, that group is used, and the caller hears of the failure too.
    NextLaunch();
    eng::Prefs().SetString(QZPrefKeys::kABGroup, "b");
    eng::Prefs().SetString(QZPrefKeys::kABParamsJson, R"({"speed":2})");
    EXPECT_EQ(Assign(), std::optional<bool>(false));
    EXPECT_EQ(ABManager::Instance().GetCurrentGroup(), "b");
    EXPECT_EQ(ABManager::Instance().Get<int>("speed", 0), 2);
    // A broken description is a failure as well.
    NextLaunch();
    eng::Prefs().DeleteAll();
    remote_->remote[kKey] = "{not json";
    EXPECT_EQ(Assign(), std::optional<bool>(false));
    EXPECT_EQ(ABManager::Instance().GetCurrentGroup(), "default");
}

TEST_F(ABManagerTest, TheInAppDefaultsCoverTheKeyTheTestReads) {
    eng::SetAppInfo({"1.2.0", "device-1"});
    // The fetch works but the publisher has published no description: the defaults answer.
    EXPECT_EQ(Assign(), std::optional<bool>(true));
    ASSERT_TRUE(remote_->Defaults().count(kKey));
    EXPECT_EQ(remote_->Defaults().at(kKey),
              "{\r\n  \"default_config\": {\r\n    \"ab_user_ratio\": 0\r\n  }\r\n}");
    EXPECT_TRUE(ABManager::Instance().HasRemoteConfig(kKey));
    EXPECT_EQ(ABManager::Instance().GetCurrentGroup(), "default");
    EXPECT_TRUE(LogMentions("[AB] 新用户不进入AB (ratio=0)"));
    // One fetch serves the process.
    Assign();
    EXPECT_EQ(remote_->fetches, 1);
}

TEST_F(ABManagerTest, TheDeviceIdIsNeitherLoggedNorStoredInTheClear) {
    remote_->remote[kKey] = Description(100, R"({"b":{"ab_weight":1}})");
    Assign();
    const std::string stored = eng::Prefs().GetString(QZPrefKeys::kABCustomDeviceId);
    ASSERT_EQ(stored.size(), 32u);  // a digest, not a GUID
    EXPECT_EQ(stored.find('-'), std::string::npos);
    EXPECT_FALSE(LogMentions(stored));
    // The same install draws the same way next time.
    NextLaunch();
    eng::Prefs().DeleteKey(QZPrefKeys::kABGroup);
    Assign();
    EXPECT_EQ(ABManager::Instance().DeviceId(), stored);

    // A platform identifier is used as it is and kept nowhere.
    NextLaunch();
    eng::Prefs().DeleteAll();
    eng::SetAppInfo({"1.2.0", "platform-id-77"});
    Assign();
    EXPECT_FALSE(eng::Prefs().HasKey(QZPrefKeys::kABCustomDeviceId));
    EXPECT_FALSE(LogMentions("platform-id-77"));
    // The all-zero identifier counts as none.
    eng::SetAppInfo({"1.2.0", "00000000-0000-0000-0000-000000000000"});
    EXPECT_NE(ABManager::Instance().DeviceId(), "00000000-0000-0000-0000-000000000000");
}

TEST_F(ABManagerTest, RemoteModeStartsGameAnalyticsOnlyAfterTheAssignment) {
    eng::SetAppInfo({"1.2.0", "device-1"});
    remote_->remote[kKey] = Description(100, R"({"b":{"ab_weight":1}})");
    ResetKitAnalytics();
    AnalyticsManager::Initialize();
    const auto& calls = Port(KitService::GameAnalytics).Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], (KitServiceCall{"user_property", "build", {{"value", "1.2.0b"}}}));
    EXPECT_EQ(calls[1].kind, "start");
    EXPECT_TRUE(AnalyticsManager::IsGAInitialized());
}

}  // namespace
}  // namespace forge::kit
