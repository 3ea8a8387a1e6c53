/*
 * Tests the way from JSON source to table bytes and back. The build tests compare the built files
 * with the sources: the set of file names, the dumped data, and the bytes made by compiling a dump
 * again. The source tests feed small hand-written texts through ParseSourceText and CompileTable
 * and look at the rows or at the error. A SourceError must name the file, the row and the field,
 * because that is how a person editing a table finds the mistake.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/Tables.h"
#include "tests/common/TableSources.h"
#include "tools/tablegen/TableBuild.h"
#include "tools/tablegen/TableSource.h"

namespace forge {
namespace {

using tablegen::Json;
using tablegen::SourceError;

// Order-insensitive form of a JSON value.
nlohmann::json Plain(const Json& j) { return nlohmann::json::parse(j.dump()); }

TEST(TableBuild, EmitsExactlyTheSixtyTableFiles) {
    std::set<std::string> built;
    // Lists the directory instead of probing for known names, so a leftover or extra file fails
    // the comparison just as a missing one does.
    for (const auto& entry : std::filesystem::directory_iterator(testing::BuiltTableDir())) {
        built.insert(entry.path().filename().string());
    }
    std::set<std::string> expected;
    for (const std::string& key : tablegen::TableFileKeys()) expected.insert(key + ".bytes");
    EXPECT_EQ(built, expected);
    // Counted on the set, so a key listed twice would not raise the number.
    EXPECT_EQ(expected.size(), 60u);
}

TEST(TableBuild, DumpOfEveryBuiltFileGivesBackItsSourceData) {
    testing::Sources sources = testing::LoadSources();
    for (auto& [key, source] : sources) {
        SCOPED_TRACE(key);
        std::filesystem::path file = testing::BuiltTableDir() / (key + ".bytes");
        std::string bytes = testing::ReadFileText(file);
        // What `tablegen --dump` prints.
        Json dumped = Json::parse(tablegen::DumpTableFile(file.string(), ""));
        Json expected = source;
        // A source written with defaults does not look like its dump, which lists complete rows.
        // Sources in other forms are compared as they stand.
        if (source.is_object() && source.contains("rows")) {
            expected = Json::array();
            for (const Json& row : source["rows"]) {
                // Starts from the defaults and lets the row's own values replace them: with a
                // default Type of "Two", a row with Type 0 keeps 0 and a row without one gets
                // "Two".
                Json full = source.value("defaults", Json::object());
                for (auto it = row.begin(); it != row.end(); ++it) full[it.key()] = it.value();
                expected.push_back(full);
            }
        }
        // Compared without regard to key order, since a source may list its fields in another
        // order than the dump.
        EXPECT_EQ(Plain(dumped), Plain(expected));
        // The dump is itself a valid source of the same file.
        EXPECT_EQ(tablegen::CompileTable(key, dumped, key), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
}

TEST(TableSource, CommentsDefaultsAndEnumerationsByNameOrNumber) {
    Json source = tablegen::ParseSourceText(R"(
        // two pages sharing their type
        { "defaults": { "Type": "Two" },
          "rows": [
            { "Id": 1, "ItemStartId": 1, "ItemEndId": 2 },  /* name from the defaults */
            { "Id": 2, "Type": 0, "ItemStartId": 3, "ItemEndId": 4 }
          ] })",
                                            "tbresearchpage.json");
    auto bytes = tablegen::CompileTable("tbresearchpage", source, "tbresearchpage.json");
    TableReader r(bytes);
    TbResearchPage pages(&r);
    // Row 1 has no Type of its own and takes the default. Row 2 gives 0, which is the member One
    // and wins over the default.
    EXPECT_EQ(pages.Get(1).Type, ResearchPageType::Two);
    EXPECT_EQ(pages.Get(2).Type, ResearchPageType::One);
    EXPECT_EQ(pages.Get(2).ItemEndId, 4);

    // Values that are no member survive as numbers.
    Json odd = tablegen::ParseSourceText(R"([{"Id": 1, "Type": 7, "ItemStartId": 1, "ItemEndId": 1}])", "x.json");
    auto oddBytes = tablegen::CompileTable("tbresearchpage", odd, "x.json");
    // The dump writes the plain 7 because there is no name to write, so compiling the dump again
    // can keep the value.
    EXPECT_EQ(tablegen::DumpTable("tbresearchpage", oddBytes)[0]["Type"], 7);
}

struct BadSource {
    const char* name;
    const char* fileKey;
    const char* text;
    const char* row;    // expected row part of the error
    const char* field;  // expected field part of the error
};

// When the Id itself cannot be read, the row text is expected only as its position, without "(Id
// n)". The number cases sit past the limits of their types: 3000000000 is above the int maximum of
// 2147483647, and -1e39 is beyond the float range of about 3.4e38. Faults inside nested data carry
// a path, such as Reward.Type or BattleChapterIdList[1].
const BadSource kBadSources[] = {
    {"unknown field", "tbspeed", R"([{"Id": 1, "Speed": 1}, {"Id": 2, "Sped": 1}])", "rows[1] (Id 2)", "Sped"},
    {"missing field", "tbspeed", R"([{"Id": 1}])", "rows[0] (Id 1)", "Speed"},
    {"wrong type", "tbspeed", R"([{"Id": "one", "Speed": 1}])", "rows[0]", "Id"},
    {"integer too large", "tbspeed", R"([{"Id": 3000000000, "Speed": 1}])", "rows[0]", "Id"},
    {"fraction for an integer", "tbspeed", R"([{"Id": 1.5, "Speed": 1}])", "rows[0]", "Id"},
    {"number too large for a float", "tbspeed", R"([{"Id": 1, "Speed": 1}, {"Id": 2, "Speed": -1e39}])",
     "rows[1] (Id 2)", "Speed"},
    {"unknown enumeration member", "tbresearchpage",
     R"([{"Id": 1, "Type": "Three", "ItemStartId": 1, "ItemEndId": 1}])", "rows[0] (Id 1)", "Type"},
    {"nested field", "tbquest",
     R"([{"Id": 1, "NextId": 0, "Type": "Upgrade", "Info": "", "RewardIcon": "", "Count": 1, "Param": 0,
          "Reward": {"Id": 1, "Type": "Gold", "Image": "", "Count": 1, "Param": 0}}])",
     "rows[0] (Id 1)", "Reward.Type"},
    {"list element", "tbbattlemap", R"([{"Id": 1, "NextId": 0, "BattleChapterIdList": [1, "2"]}])", "rows[0] (Id 1)",
     "BattleChapterIdList[1]"},
    {"vector size", "tbbattleunit",
     R"([{"Id": 1, "Name": "", "TemplatePath": "", "Hp": 1, "Atk": 1, "DetectionRange": 1, "MoveSpeed": 1,
          "LocalScale": [1, 2], "AIId": 0, "SkillIdList": [], "AnimationId": 0, "IconPath": "", "BloodBarPath": ""}])",
     "rows[0] (Id 1)", "LocalScale"},
    {"key given twice", "tbspeed", R"([{"Id": 1, "Speed": 1, "Speed": 2}])", "", "Speed"},
    {"unique key", "tbspeed", R"([{"Id": 4, "Speed": 1}, {"Id": 4, "Speed": 2}])", "rows[1] (Id 4)", "Id"},
    {"unknown default", "tbspeed", R"({"defaults": {"Fast": 1}, "rows": []})", "", "defaults.Fast"},
    {"keyed table as one object", "tbspeed", R"({"Id": 1, "Speed": 1})", "", "Id"},
    {"single-row table as a list", "tbguideconfig", R"([{"GuideFirstId": 1}])", "", ""},
};

TEST(TableSource, ABadSourceFailsWithFileRowAndField) {
    for (const BadSource& c : kBadSources) {
        SCOPED_TRACE(c.name);
        std::string file = std::string(c.fileKey) + ".json";
        try {
            // Parsing stands inside the try as well, so a fault found in the text is checked in
            // the same way as one found while compiling.
            tablegen::CompileTable(c.fileKey, tablegen::ParseSourceText(c.text, file), file);
            ADD_FAILURE() << "compiled";
        } catch (const SourceError& e) {
            EXPECT_EQ(e.File(), file);
            // rfind with position 0 tests for a prefix, so "rows[0]" also accepts a row text that
            // goes on with an Id. The field below must match in full.
            EXPECT_EQ(e.Row().rfind(c.row, 0), 0u) << e.what();
            EXPECT_EQ(e.Field(), c.field) << e.what();
        }
    }
    EXPECT_THROW(tablegen::ParseSourceText("[1, 2", "x.json"), SourceError);

    Json daily = testing::LoadSources()["tbdailyforgingconfig"];
    // The key "3" is a valid int and "x" is not, so the error must point to the second entry by
    // its key.
    daily["AutoForgeFeature"] = Json::parse(R"({"3": 0.5, "x": 0.5})");
    try {
        tablegen::CompileTable("tbdailyforgingconfig", daily, "tbdailyforgingconfig.json");
        ADD_FAILURE() << "compiled";
    } catch (const SourceError& e) {
        EXPECT_EQ(e.Field(), "AutoForgeFeature[x]");
    }
}

}  // namespace
}  // namespace forge
