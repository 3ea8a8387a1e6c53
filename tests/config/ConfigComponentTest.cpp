/*
 * Checks how the configuration loads its tables through the asset system, and what state a load
 * leaves behind when it succeeds, fails or overlaps another. The fixture holds a world, an asset
 * system and a ConfigComponent of its own. Most tests choose a catalogue with UseCatalogue, then
 * start a load and pump the asset system until it ends. RunLoad turns the outcome into an
 * exception pointer, and Failure turns that into text to compare.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/ConfigComponent.h"
#include "platform/engine/assets/AssetSystem.h"
#include "platform/engine/core/World.h"
#include "runtime/core/Game.h"
#include "tests/common/TableSources.h"

namespace forge {
namespace {

namespace fs = std::filesystem;

// The catalogue of the built table files, as the build writes it.
eng::Json TableCatalogue() {
    return eng::Json::parse(testing::ReadFileText(testing::BuiltTableDir().parent_path() / "tables.catalog.json"));
}

class ConfigLoad : public ::testing::Test {
protected:
    // An asset system over `catalogue`, whose files are relative to `base`.
    void UseCatalogue(const eng::Json& catalogue, int latencyFrames = 0,
                      const fs::path& base = testing::BuiltTableDir().parent_path()) {
        // The old asset system is destroyed before its successor is built and made current, so the
        // two do not overlap.
        assets.reset();
        eng::Catalog c;
        c.AddJson(catalogue, base, "tables.catalog.json");
        assets = std::make_unique<eng::AssetSystem>(world, std::move(c), latencyFrames);
        assets->MakeCurrent();
    }

    // Runs Load to its end (pumping the asset system) and gives its failure, if any.
    std::exception_ptr RunLoad() {
        // A load that needs more than five pumps counts as stuck. GetResult rethrows what the task
        // failed with, and a null return means success.
        CoTask<> load = ConfigComponentSystem::Load(&config);
        for (int frame = 0; frame < 5 && !load.IsCompleted(); ++frame) assets->Pump();
        EXPECT_TRUE(load.IsCompleted());
        try {
            load.GetResult();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    // Gives the message of a failure of type E. An Exception that carries a "table" entry in its
    // data gets that name appended, as in " @tbuniversalconfig". A null pointer and a failure of
    // another type have texts of their own, so a wrong outcome shows up in the comparison.
    template <class E>
    static std::string Failure(const std::exception_ptr& e) {
        try {
            if (e) std::rethrow_exception(e);
        } catch (const E& failure) {
            std::string text = failure.what();
            if constexpr (std::is_base_of_v<Exception, E>) {
                if (auto it = failure.Data().find("table"); it != failure.Data().end()) text += " @" + it->second;
            }
            return text;
        } catch (...) {
            return "another failure";
        }
        return "no failure";
    }

    eng::World world;
    std::unique_ptr<eng::AssetSystem> assets;
    ConfigComponent config;
};

TEST_F(ConfigLoad, BuildsTheRegistryFromTheTableFilesAndReleasesThem) {
    UseCatalogue(TableCatalogue(), 1);
    EXPECT_EQ(RunLoad(), nullptr);
    EXPECT_TRUE(config.hasLoaded);
    EXPECT_FALSE(config.isLoading);
    ASSERT_NE(config.tables, nullptr);
    EXPECT_EQ(config.tables->TbWorld.DataList().size(), 3u);
    EXPECT_EQ(config.tables->TbUniversalConfig.OriginWorldId(), 1);
    EXPECT_EQ(config.tables->TbL10N.Get("加载界面").EN, "Loading...");
    // The tables remain usable although the assets they were read from are no longer held.
    EXPECT_EQ(assets->UseCount("tbworld"), 0) << "the label load is released";

    // The pointer is kept to show that a second load does not rebuild the registry, which would
    // leave earlier references to records dangling.
    Tables* first = ConfigComponentSystem::GetTables(&config);
    CoTask<> again = ConfigComponentSystem::Load(&config);
    EXPECT_TRUE(again.IsCompleted()) << "a second load completes at once";
    again.GetResult();
    EXPECT_EQ(ConfigComponentSystem::GetTables(&config), first);
}

TEST_F(ConfigLoad, TablesAreReachedThroughTheSingleton) {
    UseCatalogue(TableCatalogue());
    ConfigComponent* added = Game::AddSingleton<ConfigComponent>();
    EXPECT_EQ(ConfigComponent::Instance(), added);
    CoTask<> load = ConfigComponentSystem::Load(ConfigComponent::Instance());
    // The catalogue has no latency here, so the load ends within the call and needs no pump.
    ASSERT_TRUE(load.IsCompleted());
    load.GetResult();
    EXPECT_EQ(ConfigComponent::Instance()->tables->TbProductionLine.Get(2).UnlockCost, 3);
    Game::Close();
    EXPECT_EQ(ConfigComponent::Instance(), nullptr);
}

TEST_F(ConfigLoad, AMissingFileFailsAndEveryLaterLoadFailsTheSameWay) {
    eng::Json catalogue = TableCatalogue();
    // Names match exactly: the same file under another case serves no table.
    catalogue["assets"]["TbResetQualityTable"] = catalogue["assets"]["tbresetqualitytable"];
    // The entry was copied before it is erased, so the file is still in the catalogue, just not
    // under the name the table asks for.
    catalogue["assets"].erase("tbresetqualitytable");
    UseCatalogue(catalogue);
    std::exception_ptr failure = RunLoad();
    EXPECT_NE(Failure<IOException>(failure).find("\"tbresetqualitytable\""), std::string::npos)
        << Failure<IOException>(failure);
    // A failed load is recognised by this pair: isLoading stays set while hasLoaded stays false.
    EXPECT_TRUE(config.isLoading);
    EXPECT_FALSE(config.hasLoaded);
    EXPECT_EQ(config.tables, nullptr);
    EXPECT_EQ(assets->UseCount("tbworld"), 0) << "a failed load gives its assets back too";

    std::exception_ptr again = RunLoad();
    // The first message was checked above, so equal texts here cannot both be "no failure".
    EXPECT_EQ(Failure<IOException>(again), Failure<IOException>(failure));
    EXPECT_EQ(config.tables, nullptr);
}

TEST_F(ConfigLoad, ADamagedFileFailsWithTheTableFormatError) {
    fs::path dir = fs::temp_directory_path() / "forge_damaged_tables";
    // The folder has a fixed name, so what an interrupted run left there is cleared first. The
    // damage is done to a copy, which leaves the built tables whole for other tests.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(testing::BuiltTableDir(), dir / "tables");
    fs::resize_file(dir / "tables" / "tbuniversalconfig.bytes", 20);
    // The catalogue's paths are relative to its base, so the copy keeps the subfolder name
    // "tables" and the same catalogue serves it.
    UseCatalogue(TableCatalogue(), 0, dir);
    std::exception_ptr failure = RunLoad();
    // The text before the "@" is empty: what() carries no message for this error, and the details
    // come from ExceptionText below.
    EXPECT_EQ(Failure<TableFormatError>(failure), " @tbuniversalconfig");
    // The log names the file as the catalogue lists it, the row and the field where the bytes ran out.
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& e) {
        const std::string prefix = "TableFormatError: the file ends inside a value (table file " +
                                   (dir / "tables" / "tbuniversalconfig.bytes").string() +
                                   ", row index 0, field ";
        // rfind with position 0 tests for a prefix, which leaves the field's name open.
        EXPECT_EQ(ExceptionText(e).rfind(prefix, 0), 0u) << ExceptionText(e);
    }

    fs::remove_all(dir);
}

TEST_F(ConfigLoad, ADuplicateAssetNameFailsAndStrayAssetsAreIgnored) {
    // BuildTables takes the assets directly, so this test needs no catalogue. The list starts with
    // one asset for each table key.
    std::vector<std::shared_ptr<eng::Asset>> list;
    for (const std::string& key : tablegen::TableFileKeys()) {
        list.push_back(std::make_shared<eng::TextAsset>(
            key, testing::ReadFileText(testing::BuiltTableDir() / (key + ".bytes"))));
    }
    // Its content is no table file, so the build succeeds only if the stray asset is not read as
    // one.
    list.push_back(std::make_shared<eng::TextAsset>("tbunused", "junk"));
    EXPECT_NE(ConfigComponentSystem::BuildTables(list), nullptr);

    // The name alone is the fault here: the list already holds a "tbworld", and the error names
    // that key.
    list.push_back(std::make_shared<eng::TextAsset>("tbworld", "\x01"));
    try {
        ConfigComponentSystem::BuildTables(list);
        ADD_FAILURE();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "An item with the same key has already been added. Key: tbworld");
    }
}

TEST_F(ConfigLoad, ALoadAskedWhileOneIsUnderWayEndsWithIt) {
    // Two frames of latency keep the first load open while the second is asked for; with none, the
    // first would be over before the calls could overlap.
    UseCatalogue(TableCatalogue(), 2);
    CoTask<> first = ConfigComponentSystem::Load(&config);
    CoTask<> second = ConfigComponentSystem::Load(&config);
    EXPECT_FALSE(second.IsCompleted()) << "it does not report success before the tables exist";
    assets->Pump();
    assets->Pump();
    ASSERT_TRUE(first.IsCompleted());
    ASSERT_TRUE(second.IsCompleted());
    // GetResult would throw if the second load had taken over a failure.
    second.GetResult();
    EXPECT_NE(config.tables, nullptr);
}

TEST_F(ConfigLoad, WithoutAnAssetSystemTheLoadFails) {
    assets.reset();
    // The failure is kept in the task: Load itself returns, and the exception comes out of
    // GetResult.
    CoTask<> load = ConfigComponentSystem::Load(&config);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_ANY_THROW(load.GetResult());
    EXPECT_FALSE(config.hasLoaded);
}

TEST_F(ConfigLoad, TranslatorsAndLanguage) {
    // Without tables the translator gives back the caller's own text, so texts can be asked for
    // before the load.
    EXPECT_EQ(ConfigComponentSystem::TextL10NCn(&config, "加载界面", "origin"), "origin") << "before the load";
    UseCatalogue(TableCatalogue());
    RunLoad();
    EXPECT_EQ(int(config.CurrentLanguageType), 0);
    ConfigComponentSystem::SwitchLanguage(&config, LanguageType::Japanese);
    EXPECT_EQ(config.CurrentLanguageType, LanguageType::Japanese);
    // TextL10NCn reads the Chinese cell whatever the current language is, here Japanese.
    EXPECT_EQ(ConfigComponentSystem::TextL10NCn(&config, "加载界面", "x"), "加载中……");
    EXPECT_EQ(ConfigComponentSystem::TextL10NEn(&config, "加载界面", "x"), "Loading...");
    // A key the table lacks falls back to the text passed in.
    EXPECT_EQ(ConfigComponentSystem::TextL10NCn(&config, "没有这个键", "原文"), "原文");
    // The record's address is compared after the switch, to show that the language changes without
    // the tables being rebuilt.
    const DocWorld* world = &config.tables->TbWorld.Get(1);
    ConfigComponentSystem::SwitchLanguageToEn(&config);
    EXPECT_EQ(&config.tables->TbWorld.Get(1), world);
    EXPECT_EQ(config.tables->TbL10N.Get("加载界面").CN, "加载中……") << "translating changes no record";
}

}  // namespace
}  // namespace forge
