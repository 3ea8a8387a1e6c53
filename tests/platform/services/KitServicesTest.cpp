// The publisher kit's service stand-ins: the JSON-lines file of each service and the remote configuration
// read from the data folder.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/log/EngineLog.h"
#include "platform/services/kit/KitServices.h"
#include "platform/services/kit/RemoteConfig.h"

namespace forge::eng {
namespace {

// Runs the services against real files in a scratch folder and checks what is left on disk, what
// each call returns and what reaches the log. Each test gets its own folder, emptied before and
// removed after, and reads the written file back as parsed JSON. The failure test swaps the
// process-wide log sink for a capturing one, lets the service go out of scope, then puts the old
// sink back before judging the entries. The configuration test rewrites one file between fetches
// on the same object, so its steps depend on their order.
class KitServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running in parallel out of each other's folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("forge-kitsvc-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process id may have left files here, and the first test
        // expects its file to be absent.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // A blank or half-written line makes parse throw, which fails the test, so reading back also
    // proves that every line is whole. A missing file gives an empty list.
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
    // Constructing the port must not create the file.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(port.Event("say \"hi\"\n", {{"k", "v\\"}}));
    EXPECT_TRUE(port.Purchase("USD", 0.5, {}));
    EXPECT_TRUE(port.SetUserProperty("ab_group", std::nullopt));
    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["call"], "event");
    // The quotes survive the round trip, but the newline that ended the name is gone.
    EXPECT_EQ(lines[0]["name"], "say \"hi\"");
    EXPECT_EQ(lines[0]["params"]["k"], "v\\");
    // The amount is passed as the number 0.5 and stored as the string "0.5", beside the currency
    // in params.
    EXPECT_EQ(lines[1]["params"], (nlohmann::json{{"currency", "USD"}, {"amount", "0.5"}}));
    EXPECT_TRUE(lines[2]["params"].empty());
    // A file removed meanwhile is made again.
    std::filesystem::remove(path);
    // Writing through a descriptor still open on the removed file would succeed without the path
    // coming back, so the line has to be found at the path itself.
    EXPECT_TRUE(port.Start());
    EXPECT_EQ(ReadLines(path).size(), 1u);
}

TEST_F(KitServicesTest, AFileThatCannotBeWrittenLosesTheCallsSaidOnceButTheServiceStarts) {
    // The service's start and calls go on as they would with no network: a refused start stopped the kit's
    // start-up, and with it the game's.
    struct Case {
        const char* what;
        // Sets up the obstacle inside the given empty folder and returns the path the port should
        // try to write.
        std::function<std::filesystem::path(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"a folder in its place",
         [](const std::filesystem::path& dir) {
             std::filesystem::create_directory(dir / "kit.jsonl");
             return dir / "kit.jsonl";
         }},
        {"its folder missing", [](const std::filesystem::path& dir) { return dir / "gone" / "kit.jsonl"; }},
        {"a fifo with no reader",
         [](const std::filesystem::path& dir) {
             // A plain blocking open for writing would wait here until a reader came, hanging the
             // test.
             EXPECT_EQ(::mkfifo((dir / "kit.jsonl").c_str(), 0644), 0);
             return dir / "kit.jsonl";
         }},
        {"a device in its place",
         [](const std::filesystem::path& dir) {
             // Unlike the other cases, /dev/full can be opened, and it is the write that fails
             // with no space left.
             std::filesystem::create_symlink("/dev/full", dir / "kit.jsonl");
             return dir / "kit.jsonl";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = folder_ / "case";
        // The cases share one folder name, so the previous obstacle has to go first.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::filesystem::path path = c.make(dir);
        auto sink = std::make_shared<CapturingLogSink>();
        auto previousSink = SetLogSink(sink);
        {
            JsonLinesKitService port(path.string());
            EXPECT_TRUE(port.Start());
            EXPECT_TRUE(port.Event("e", {}));
            EXPECT_TRUE(port.Purchase("USD", 1.0, {}));
        }
        SetLogSink(previousSink);
        // Three failed calls leave one warning. The assertion stops the test before entries[0] is
        // read from an empty list.
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].level, LogLevel::Warning);
        EXPECT_NE(sink->entries[0].text.find(path.string() + " cannot be written"), std::string::npos);
    }
    // A disk that fills while a line goes in (a file-size limit a few bytes past what the file holds): the
    // part written is taken back, so the file keeps whole lines, and that is said once.
    {
        const auto path = folder_ / "filling.jsonl";
        std::ofstream(path) << "{\"kept\":1}\n";
        const auto size = std::filesystem::file_size(path);
        struct sigaction ignore {};
        struct sigaction previousAction {};
        // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, it lets
        // the write fail with EFBIG, whose text is the "File too large" looked for below.
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &previousAction);
        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        rlimit limit = before;
        // The kept line is 11 bytes, so the limit is 16: 5 bytes of the next line fit and the rest
        // is refused. Only the soft limit moves, which lets the process raise it again afterwards.
        limit.rlim_cur = size + 5;
        auto sink = std::make_shared<CapturingLogSink>();
        auto previousSink = SetLogSink(sink);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        {
            JsonLinesKitService port(path.string());
            EXPECT_TRUE(port.Event("e", {}));
            EXPECT_TRUE(port.Event("f", {}));
        }
        ::setrlimit(RLIMIT_FSIZE, &before);
        ::sigaction(SIGXFSZ, &previousAction, nullptr);
        SetLogSink(previousSink);
        // Back at 11 bytes, so none of the 5 that fitted remain.
        EXPECT_EQ(std::filesystem::file_size(path), size);
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_NE(sink->entries[0].text.find("File too large"), std::string::npos) << sink->entries[0].text;
    }
    // The ports of one folder say it once between them.
    auto sink = std::make_shared<CapturingLogSink>();
    auto previousSink = SetLogSink(sink);
    {
        // Both ports hold this one flag, so the second stays quiet about its own file once the
        // first has warned.
        const auto said = std::make_shared<bool>(false);
        JsonLinesKitService first((folder_ / "gone" / "a.jsonl").string(), JsonLinesKitService::kRotateAt,
                                  said);
        JsonLinesKitService second((folder_ / "gone" / "b.jsonl").string(), JsonLinesKitService::kRotateAt,
                                   said);
        EXPECT_TRUE(first.Start());
        EXPECT_TRUE(second.Start());
    }
    SetLogSink(previousSink);
    EXPECT_EQ(sink->entries.size(), 1u);
}

TEST_F(KitServicesTest, RemoteConfigurationReadsTheFolderFileAndFallsBackToItsDefaults) {
    auto store = std::make_shared<FileStore>(folder_);
    FileRemoteConfig config(store);
    config.SetDefaults({{"a", "default-a"}, {"b", "default-b"}});
    std::string error;
    // No file exists yet: the fetch fails, the error names the file, and the defaults still
    // answer.
    EXPECT_FALSE(config.FetchAndActivate(&error));
    EXPECT_NE(error.find("remote_config.json"), std::string::npos);
    EXPECT_EQ(config.Value("a").source, RemoteValueSource::Default);

    // The closing brace is left out to make the JSON invalid. The temporary stream closes at the
    // end of the statement, so the text is on disk before the fetch.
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
    // A fetched value wins over a default, as "a" shows. The object under "c" comes back as
    // compact JSON text without the file's spaces, and "d", found in neither place, gives empty
    // text marked Static.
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
