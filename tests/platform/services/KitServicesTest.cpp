// The publisher kit's service stand-ins: the JSON-lines file of each service and the remote configuration
// read from the data folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/kit/KitServices.h"
#include "platform/services/kit/RemoteConfig.h"

namespace forge::eng {
namespace {

class KitServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("forge-kitsvc-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::filesystem::path folder_;
};

TEST_F(KitServicesTest, EachCallIsOneJsonLineAndTheFileWaitsForTheFirst) {
    const auto path = folder_ / "kit_social_events.jsonl";
    JsonLinesKitService port(path.string());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(port.Event("say \"hi\"\n", {{"k", "v\\"}}));
    EXPECT_TRUE(port.Purchase("USD", 0.5, {}));
    EXPECT_TRUE(port.SetUserProperty("ab_group", std::nullopt));
    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["call"], "event");
    EXPECT_EQ(lines[0]["name"], "say \"hi\"");
    EXPECT_EQ(lines[0]["params"]["k"], "v\\");
    EXPECT_EQ(lines[1]["params"], (nlohmann::json{{"currency", "USD"}, {"amount", "0.5"}}));
    EXPECT_TRUE(lines[2]["params"].empty());
    // A file removed meanwhile is made again; one that cannot be written makes the call fail.
    std::filesystem::remove(path);
    EXPECT_TRUE(port.Start());
    EXPECT_EQ(ReadLines(path).size(), 1u);
    JsonLinesKitService blocked((folder_ / "no-such-folder" / "x.jsonl").string());
    EXPECT_FALSE(blocked.Event("e", {}));
}

TEST_F(KitServicesTest, RemoteConfigurationReadsTheFolderFileAndFallsBackToItsDefaults) {
    auto store = std::make_shared<FileStore>(folder_);
    FileRemoteConfig config(store);
    config.SetDefaults({{"a", "default-a"}, {"b", "default-b"}});
    std::string error;
    EXPECT_FALSE(config.FetchAndActivate(&error));
    EXPECT_NE(error.find("remote_config.json"), std::string::npos);
    EXPECT_EQ(config.Value("a").source, RemoteValueSource::Default);

    std::ofstream(folder_ / "remote_config.json") << R"({"secret": 1)";
    EXPECT_FALSE(config.FetchAndActivate(&error));
    EXPECT_EQ(error.find("secret"), std::string::npos);  // the reason never quotes the file

    std::ofstream(folder_ / "remote_config.json") << R"({"a": "remote-a", "c": {"x": [1, 2]}})";
    ASSERT_TRUE(config.FetchAndActivate(&error));
    struct Case {
        const char* key;
        const char* text;
        RemoteValueSource source;
    };
    for (const Case& c :
         {Case{"a", "remote-a", RemoteValueSource::Remote},
          Case{"b", "default-b", RemoteValueSource::Default},
          Case{"c", R"({"x":[1,2]})", RemoteValueSource::Remote}, Case{"d", "", RemoteValueSource::Static}}) {
        EXPECT_EQ(config.Value(c.key).text, c.text) << c.key;
        EXPECT_EQ(config.Value(c.key).source, c.source) << c.key;
    }
}

}  // namespace
}  // namespace forge::eng
