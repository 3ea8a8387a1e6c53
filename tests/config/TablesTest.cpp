/*
 * Checks how table bytes become keyed and single-row tables, and what an exception says when they
 * can't. Most tests build bytes with the fixtures or by hand, wrap them in a TableReader and pass
 * it to a table's constructor, which does the parsing, so bad input shows up as an exception from
 * construction. Lookups are then compared by address with the entries of DataList, whose order is
 * that of the file. The last tests build the whole Tables set through a loader that notes each
 * name asked for, which makes the load order and the stopping point visible.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "config/Tables.h"
#include "tests/common/TableFixtures.h"

namespace forge {
namespace {

using testing::Bytes;
using testing::KeyedFile;
using testing::LoaderOver;
using testing::MinimalTableFiles;
using testing::SingleRowFile;

DocWorld World(int id) {
    DocWorld w;
    w.Id = id;
    return w;
}

// Gives an empty string when the exception carries no table entry, so a missing name shows as a
// failed comparison in the calling test.
std::string TableKeyOf(const Exception& e) {
    auto it = e.Data().find("table");
    return it == e.Data().end() ? "" : it->second;
}

TEST(KeyedTable, KeepsFileOrderAndFindsByKey) {
    Bytes file = KeyedFile(std::vector<DocWorld>{World(5), World(2), World(9)});
    TableReader r(file);
    TbWorld table(&r);
    ASSERT_EQ(table.DataList().size(), 3u);
    EXPECT_EQ(table.DataList()[0].Id, 5);
    EXPECT_EQ(table.DataList()[2].Id, 9);
    std::vector<int> mapOrder;
    for (auto [key, row] : table.DataMap()) {
        EXPECT_EQ(key, row.Id);
        mapOrder.push_back(key);
    }
    // Iteration follows the file and not the key order, which would give 2, 5, 9.
    EXPECT_EQ(mapOrder, (std::vector<int>{5, 2, 9}));
    // Addresses are compared, not contents: a lookup must hand out the record held in the list,
    // not a copy of it.
    EXPECT_EQ(&table.Get(2), &table.DataList()[1]);
    EXPECT_EQ(&table[9], &table.DataList()[2]);
    EXPECT_EQ(table.GetOrDefault(3), nullptr);
    // A row asked for and missing names its table in the log's line.
    try {
        table.Get(3);
        ADD_FAILURE() << "no failure for a missing key";
    } catch (const KeyNotFoundException& e) {
        EXPECT_EQ(ExceptionText(e),
                  "System.Collections.Generic.KeyNotFoundException: The given key '3' was not "
                  "present in the dictionary. (table tbworld)");
    }
}

// Close keys are found by their offset from the smallest, far-apart ones by hash: both must find exactly the
// records there are, at the ends of the key range and in the gaps too.
TEST(KeyedTable, FindsExactlyItsKeysWhetherCloseOrFarApart) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // The last case spans 4294967295 from smallest to largest key, more than an int can hold, so
    // an offset worked out in int would overflow. The cases next to kMin and kMax put close keys
    // at the ends of the range, where a neighbouring probe is easily mistaken for a key.
    const std::vector<std::vector<int>> cases = {
        {5, 2, 9},
        {-3, 0, 4, -1},
        {kMax, kMax - 3},
        {kMin + 2, kMin},
        {1, 1000000, -2000000000},
        {kMin, kMax},
    };
    for (const std::vector<int>& keys : cases) {
        std::vector<DocWorld> rows;
        for (int k : keys) rows.push_back(World(k));
        Bytes file = KeyedFile(rows);
        TableReader r(file);
        TbWorld table(&r);
        std::vector<int> probes = {0, kMin, kMax, kMin + 1, kMax - 1};
        for (int k : keys) {
            probes.push_back(k);
            // The guards keep the probe itself from overflowing: kMin - 1 and kMax + 1 are
            // undefined for int.
            if (k != kMin) probes.push_back(k - 1);
            if (k != kMax) probes.push_back(k + 1);
        }
        for (int probe : probes) {
            // The expected record comes from a plain scan of the keys, independent of the table's
            // own lookup. It relies on row i of the list being keys[i]: with {5, 2, 9}, probe 2
            // expects the address of row 1, while probe 3 expects null and makes Get throw.
            const DocWorld* want = nullptr;
            for (size_t i = 0; i < keys.size(); ++i)
                if (keys[i] == probe) want = &table.DataList()[i];
            EXPECT_EQ(table.GetOrDefault(probe), want) << "key " << probe << " of case starting " << keys[0];
            if (!want) {
                EXPECT_THROW(table.Get(probe), KeyNotFoundException) << probe;
            }
        }
    }
}

TEST(KeyedTable, EmptyTableAndRowCountsOfZeroOrLess) {
    // A negative row count gives an empty table and no error, unlike the negative list count
    // inside a row, which fails in the damaged file test below.
    for (Bytes file : {Bytes{0x00}, Bytes{0xF0, 0xFF, 0xFF, 0xFF, 0xFF}}) {
        TableReader r(file);
        TbWorld table(&r);
        EXPECT_TRUE(table.DataList().empty());
        EXPECT_EQ(table.GetOrDefault(1), nullptr);
        EXPECT_THROW(table.Get(1), KeyNotFoundException);
    }
}

TEST(KeyedTable, RepeatedKeyFailsAndEqualRowsWithOtherKeysStay) {
    DocWorld a = World(4), b = World(7);
    // The rows now differ in nothing but Id, so this fails if repeats are judged by content.
    a.TemplatePath = b.TemplatePath = "same";
    Bytes ok = KeyedFile(std::vector<DocWorld>{a, b});
    TableReader r(ok);
    EXPECT_EQ(TbWorld(&r).DataList().size(), 2u);

    Bytes twice = KeyedFile(std::vector<DocWorld>{a, b, World(4)});
    TableReader again(twice);
    try {
        TbWorld table(&again);
        ADD_FAILURE();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "An item with the same key has already been added. Key: 4");
        EXPECT_EQ(TableKeyOf(e), "tbworld");
        // The row index counts from zero: the third row is the one that repeats key 4.
        EXPECT_EQ(e.Data().at("row"), "2");
    }
}

TEST(KeyedTable, StringKeysAreCaseSensitive) {
    DocL10N upper, lower;
    upper.Key = "Shop/Title";
    lower.Key = "shop/title";
    upper.EN = "A";
    lower.EN = "b";
    Bytes file = KeyedFile(std::vector<DocL10N>{upper, lower});
    TableReader r(file);
    TbL10N table(&r);
    EXPECT_EQ(table.Get("Shop/Title").EN, "A");
    EXPECT_EQ(table.Get("shop/title").EN, "b");
    EXPECT_EQ(table.GetOrDefault("SHOP/TITLE"), nullptr);
}

TEST(KeyedTable, AHugeRowCountInASmallFileFailsWithoutAllocatingForIt) {
    // The count takes five bytes and leaves one for the rows. The expected type matters: reserving
    // room for the claimed rows first could end in an allocation error instead of
    // TableFormatError.
    Bytes file = {0xF0, 0x7F, 0xFF, 0xFF, 0xFF, 0x01};
    TableReader r(file);
    EXPECT_THROW(TbWorld table(&r), TableFormatError);
}

TEST(SingleRowTable, RowCountMustBeOne) {
    for (Bytes file : {Bytes{0x02}, Bytes{0x00}, Bytes{0x02, 0x01, 0x01}}) {
        TableReader r(file);
        try {
            TbGuideConfig table(&r);
            ADD_FAILURE();
        } catch (const TableFormatError& e) {
            EXPECT_STREQ(e.what(), "table mode=one, but size != 1");
            // The count is checked before any row, so the reader stops just past its one byte even
            // in the case where more bytes follow.
            EXPECT_EQ(r.ReaderIndex(), 1) << "no row is read";
        }
    }
    DocGuideConfig row;
    row.GuideFirstId = 12;
    Bytes file = SingleRowFile(row);
    file.push_back(0x55);  // trailing bytes are ignored
    TableReader r(file);
    TbGuideConfig table(&r);
    EXPECT_EQ(table.GuideFirstId(), 12);
}

TEST(SingleRowTable, AFileThatEndsEarlyFails) {
    UniversalConfig row;
    row.BgmPath = "bgm";
    Bytes file = SingleRowFile(row);
    file.pop_back();
    TableReader r(file);
    try {
        TbUniversalConfig table(&r);
        ADD_FAILURE();
    } catch (const TableFormatError& e) {
        EXPECT_EQ(TableKeyOf(e), "tbuniversalconfig");
    }
}

// A damaged table file is reported with its table, the row index and the field path of the value that
// could not be read, so that a person can find the place.
TEST(Tables, ADamagedFileNamesTheTableRowAndField) {
    DocReward reward;
    reward.Image = "icon";
    reward.Count = 3;
    DocDailyForging first;
    first.Id = 4;
    first.Rewards = {reward, reward};
    // The copy needs its own Id, or the repeated key would be reported in place of the damage.
    DocDailyForging second = first;
    second.Id = 7;

    // The second row as far as its reward list, whose count is then written by each case.
    auto upToRewards = [&] {
        TableWriter w;
        w.WriteSize(2);
        WriteRecord(w, first);
        // These writes must follow the record's field order up to Rewards; a field added before
        // the list has to be added here too.
        w.WriteInt(second.Id);
        w.WriteInt(second.NextId);
        w.WriteFloat(second.Progress);
        w.WriteString(second.SpritePath);
        return w;
    };
    Bytes cutText = KeyedFile(std::vector<DocDailyForging>{first, second});
    // Cut inside the last reward's Image: its length says 4 and 2 bytes are left.
    ASSERT_GT(cutText.size(), 5u);
    // The five bytes are the last two letters of "icon" and the three bytes after them.
    cutText.erase(cutText.end() - 5, cutText.end());
    TableWriter negative = upToRewards();
    negative.WriteSize(-1);
    TableWriter cutReward = upToRewards();
    // Two rewards are promised, but the data ends after the second one's Id, so the next field,
    // Type, is the one reported.
    cutReward.WriteSize(2);
    WriteRecord(cutReward, reward);
    cutReward.WriteInt(reward.Id);

    struct Case {
        const char* name;
        Bytes file;
        bool singleRow;
        std::string text;
    };
    // The place in each text goes as deep as reading got: the table alone while the row count is
    // read, then the row index, then the field path. A repeated key has a row but no field, as it
    // belongs to the whole record.
    const Case cases[] = {
        {"a row count cut short",
         {0xC1},
         false,
         "TableFormatError: the file ends inside a value (table tbdailyforging)"},
        {"a text cut short", cutText, false,
         "TableFormatError: the file ends inside a value (table tbdailyforging, row index 1, field "
         "Rewards[1].Image)"},
        {"a record in a list cut short", cutReward.TakeBytes(), false,
         "TableFormatError: the file ends inside a value (table tbdailyforging, row index 1, field "
         "Rewards[1].Type)"},
        {"a negative list count", negative.TakeBytes(), false,
         "System.ArgumentException: Non-negative number required. (Parameter 'capacity') "
         "(table tbdailyforging, row index 1, field Rewards)"},
        {"a repeated key", KeyedFile(std::vector<DocDailyForging>{first, first}), false,
         "System.ArgumentException: An item with the same key has already been added. Key: 4 "
         "(table tbdailyforging, row index 1)"},
        {"a single-row table with two rows",
         {0x02},
         true,
         "TableFormatError: table mode=one, but size != 1 (table tbuniversalconfig)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableReader r(c.file);
        try {
            // Each table is a type of its own, so the case picks the constructor by a flag.
            if (c.singleRow) {
                TbUniversalConfig table(&r);
            } else {
                TbDailyForging table(&r);
            }
            ADD_FAILURE() << "no failure";
        } catch (const Exception& e) {
            EXPECT_EQ(ExceptionText(e), c.text);
        }
    }
}

TEST(Tables, BuildsEveryTableFromItsFileInRegistryOrder) {
    testing::TableFiles files = MinimalTableFiles();
    DocL10N text;
    text.Key = "加载界面";
    text.CN = "加载中";
    text.EN = "Loading";
    files["tbl10n"] = KeyedFile(std::vector<DocL10N>{text});
    std::vector<std::string> asked;
    Tables tables(LoaderOver(files, &asked));
    ASSERT_EQ(asked.size(), 60u);
    EXPECT_EQ(asked.front(), "tbad");
    // The asset name is in lower case with an underscore, while the registry name checked below is
    // "store.TbRemoveAd".
    EXPECT_EQ(asked[30], "store_tbremovead");
    EXPECT_EQ(asked[50], "tbl10n");
    EXPECT_EQ(asked.back(), "tbresetqualitytable");
    EXPECT_EQ(tables.TbL10N.Get("加载界面").EN, "Loading");
    int count = 0;
    tables.ForEachTable([&](const auto&) { ++count; });
    EXPECT_EQ(count, 60);
    EXPECT_EQ(std::string(store::TbRemoveAd::kRegistryName), "store.TbRemoveAd");
}

TEST(Tables, AMissingLastFileFailsAfterTheOthersWereRead) {
    testing::TableFiles files = MinimalTableFiles();
    files.erase("tbresetqualitytable");
    // The name differs in case alone, so the test also shows that asset names are matched exactly.
    files["TbResetQualityTable"] = KeyedFile(std::vector<DocResetQualityTable>{});  // another asset name
    std::vector<std::string> asked;
    try {
        Tables tables(LoaderOver(files, &asked));
        ADD_FAILURE();
    } catch (const IOException& e) {
        EXPECT_EQ(TableKeyOf(e), "tbresetqualitytable");
        EXPECT_NE(std::string(e.what()).find("\"tbresetqualitytable\""), std::string::npos);
    }
    // The failed request is counted too: 59 files were served before it.
    EXPECT_EQ(asked.size(), 60u);
}

TEST(Tables, ADamagedFileStopsTheBuildAtThatTable) {
    testing::TableFiles files = MinimalTableFiles();
    files["tbuniversalconfig"] = Bytes{0x01, 0x05};
    std::vector<std::string> asked;
    EXPECT_THROW(Tables tables(LoaderOver(files, &asked)), TableFormatError);
    // Each file is parsed before the next is requested. Were all of them fetched first, 60 names
    // would be noted here.
    EXPECT_EQ(asked.size(), 15u);
    EXPECT_EQ(asked.back(), "tbuniversalconfig");
}

}  // namespace
}  // namespace forge
