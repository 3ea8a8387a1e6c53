#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boosts/model/DoubleIncomeComponent.h"
#include "game/model/GameTables.h"
#include "game/save/PeriodicResetComponent.h"
#include "game/save/SaveComponentSystem.h"
#include "live/model/LiveSaveComponents.h"
#include "live/model/UnlockFeatureComponent.h"
#include "platform/services/Services.h"
#include "runtime/serialize/BsonHelper.h"
#include "runtime/time/TimeHelper.h"
#include "store/model/AdComponent.h"
#include "store/model/AdInterstitialComponents.h"
#include "store/model/InGameStoreComponent.h"
#include "tests/common/FaultyFileSystem.h"
#include "tests/common/GameFixture.h"
#include "tests/common/TempFolder.h"
#include "ui/windows/AppFocusSingleton.h"

namespace forge {
namespace {

using eng::testing::FaultyFileSystem;
using eng::testing::Killed;
using eng::testing::TempFolder;
using Fault = FaultyFileSystem::Fault;
using IO = SaveFileIOComponentSytsem;

constexpr const char* kMain = "Save/SaveFile1.data";
constexpr const char* kBackup = "Save/SaveFile1.data.bak";

// The game of GameTest with its save: SaveComponent and its file side on the client scene, over a file store in
// a fresh folder. Start() loads slot 1 when its file exists, else makes a new game of the components that exist
// so far and writes it, as start-up does.
class SaveTest : public test::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        UseStore();
        AddSaves(scene_);
    }
    void TearDown() override {
        // The scene's close writes slot 1 once more: it must still find the folder.
        if (scene_) scene_->Dispose();
        eng::SetFiles(nullptr);
        GameTest::TearDown();
    }

    // Installs a store over the folder, through `fs` when given.
    void UseStore(std::shared_ptr<eng::IFileSystem> fs = nullptr) {
        eng::SetFiles(std::make_shared<eng::FileStore>(dir_.Path(), std::move(fs)));
    }
    static void AddSaves(Scene* scene) {
        scene->AddComponent<SaveComponent>()->AddComponent<SaveFileIOComponent>();
    }
    SaveFileIOComponent* FileIO() { return SaveComponentSystem::FileIO(scene_); }

    // Ends as the start-up's end does: from now on the close writes the game.
    void Start() {
        if (IO::ExistSaveFile(FileIO(), 1)) {
            IO::Load(FileIO());
            wallet_ = scene_->GetComponent<PlayerInfoComponent>();
            worlds_ = scene_->GetComponent<WorldComponent>();
            IO::StartUpFinished(FileIO());
            return;
        }
        SaveComponentSystem::CreateSave(SaveComponentSystem::Of(scene_), 1);
        SaveComponentSystem::AddSaved<AdComponent>(scene_);
        SaveComponentSystem::AddSaved<DoubleIncomeComponent>(scene_);
        SaveComponentSystem::AddSaved<TransportSpeedUpComponent>(scene_);
        wallet_ = SaveComponentSystem::AddSaved<PlayerInfoComponent>(scene_);
        SaveComponentSystem::AddSaved<UnlockFeatureComponent>(scene_);
        worlds_ = SaveComponentSystem::AddSaved<WorldComponent>(scene_);
        SaveComponentSystem::AddSaved<InGameStoreComponent>(scene_);
        SaveComponentSystem::AddSaved<PeriodicResetComponent>(scene_);
        IO::SaveToDisk(FileIO(), 1);
        IO::StartUpFinished(FileIO());
    }

    // Closes the running game as the app's exit does and starts the next launch on the same folder.
    void Relaunch() {
        NewScene();
        Start();
    }
    // The scene a launch begins with: the saved components known, nothing loaded yet.
    void NewScene() {
        if (scene_) scene_->Dispose();
        wallet_ = nullptr;
        worlds_ = nullptr;
        scene_ = EntitySceneFactory::CreateScene(2, SceneType::Client, "Game", ProcessScene());
        scene_->AddComponent<TimeScaleComponent>();
        scene_->AddComponent<NumericalCalculationComponent>();
        AddSaves(scene_);
    }

    Save* SlotOne() { return SaveComponentSystem::Get(SaveComponentSystem::Of(scene_), 1); }
    std::vector<std::string> SavedClasses() {
        std::vector<std::string> names;
        for (const Ref<Entity>& e : SlotOne()->saveEntityHashset) names.push_back(e->GetType().shortName);
        return names;
    }
    // The process dies here: nothing more is written, not even by the scene's close.
    void Kill() { SaveComponentSystem::Of(scene_)->saveFiles.Clear(); }
    int Writes(const FaultyFileSystem& fs) {
        return static_cast<int>(std::count(fs.steps.begin(), fs.steps.end(), "open SaveFile1.data.tmp-*"));
    }

    TempFolder dir_;
};

TEST_F(SaveTest, ANewGameSavedAndLoadedGivesBackEverySavedField) {
    Start();
    // A played game: every saved field away from what a new game or a constructor gives.
    wallet_->money = 12345;
    wallet_->diamond = 67;
    wallet_->hammerCoin = 8;
    wallet_->languageType = LanguageType::German;
    wallet_->hasRate = true;
    wallet_->musicOn = wallet_->soundOn = wallet_->vibrationOn = false;
    wallet_->isFirstCanGetMoney = wallet_->isFirstCanUpgradeForgeTable = false;
    worlds_->lastUnlockWorldId = 2;
    World* second = WorldOf(2);
    second->isUnlock = true;
    second->resetTimes = 3;
    second->saleMoney = 4096;
    second->hideRevenueSeconds = 90;
    second->GetComponent<WorldProgressComponent>()->currentProgress = 2;
    ProductionLine* line = Line(1, 2);
    line->isUnlock = true;
    line->unlockCostTime = 12.75f;
    line->unlockCostTimerId = 99;
    ForgingTable* table = Table(102);
    table->isUnlock = true;
    table->level = 7;
    table->medal = 2;
    table->itemId = 21;
    table->forgingSpeedMul = 1.1f;  // not exact in binary: the float must come back bit for bit
    table->itemPriceMul = 0.3f;
    table->rareModifyTimes = 4;
    table->isFirstReset = table->isFirstRareItemModify = false;
    scene_->GetComponent<AdComponent>()->isRemoveAll = true;
    scene_->GetComponent<DoubleIncomeComponent>()->restTime = 1500.5f;
    scene_->GetComponent<TransportSpeedUpComponent>()->dailyTimes = 3;
    scene_->GetComponent<UnlockFeatureComponent>()->isRareItemUnlock = true;
    const int64_t midnight = scene_->GetComponent<PeriodicResetComponent>()->dailyMidnightTimestamp;
    IO::SaveToDisk(FileIO(), 1);
    const std::vector<uint8_t> written = eng::Files().Read(kMain);
    const int64_t savedAt = wallet_->lastLoginTime;

    Relaunch();
    ASSERT_NE(wallet_, nullptr);
    ASSERT_NE(worlds_, nullptr);
    // The loaded game writes the very document that was saved: every field, child and component came back.
    EXPECT_EQ(BsonHelper2::Serialize(*SlotOne()), written);
    EXPECT_EQ(SavedClasses(),
              (std::vector<std::string>{"AdComponent", "DoubleIncomeComponent", "TransportSpeedUpComponent",
                                        "PlayerInfoComponent", "UnlockFeatureComponent", "WorldComponent",
                                        "InGameStoreComponent", "PeriodicResetComponent"}));
    EXPECT_EQ(wallet_->money, 12345);
    EXPECT_EQ(wallet_->lastLoginTime, savedAt);
    EXPECT_EQ(wallet_->lastLoginTimeAtStart, savedAt);
    EXPECT_FALSE(wallet_->musicOn);
    EXPECT_EQ(scene_->GetComponent<PeriodicResetComponent>()->dailyMidnightTimestamp, midnight);
    EXPECT_EQ(Table(102)->forgingSpeedMul, 1.1f);
    EXPECT_EQ(Line(1, 2)->unlockCostTime, 12.75f);
    // What is not saved is rebuilt: the maps, the current world, a new producing cycle on every table.
    EXPECT_EQ(worlds_->worlds.Count(), 2u);
    EXPECT_EQ(worlds_->currentWorld.get(), WorldOf(1));
    EXPECT_EQ(WorldOf(2)->saleMoney, 4096);
    EXPECT_EQ(WorldOf(2)->hideRevenueSeconds, 90) << "what it earned hidden waits for its next show";
    EXPECT_EQ(WorldOf(2)->GetComponent<WorldProgressComponent>()->rewardIndexList, (std::vector<int32_t>{0}));
    EXPECT_NE(Table(302)->GetComponent<ForgingTableProducingComponent>(), nullptr);
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

// Earlier builds wrote a reset world's lines and tables in the order their slots were reused, not in the
// order of their chain. Loaded, they stand in the chain's order, the order their floors and places are laid
// out in: shuffled floors put a floor's closed barrier under the floors above it, and their carts pile on it.
TEST_F(SaveTest, LinesAndTablesSavedOutOfOrderLoadInTheOrderOfTheirChain) {
    Start();
    // Moved away and back, the first moved takes the slot freed last: the saved order is reversed. A third
    // child holds the map meanwhile, or it would go back to the pool and come back as new.
    auto reverse = [&](Entity* parent, std::vector<Entity*> children) {
        Ref<ProductionLine> hold = parent->AddChild<ProductionLine>(int32_t{0});
        for (Entity* child : children) WorldOf(2)->AddChild(child);
        for (Entity* child : children) parent->AddChild(child);
        parent->RemoveChild(hold->Id);
    };
    Entity* lines = WorldOf(1)->GetComponent<ProductionLineComponent>();
    reverse(lines, {Line(1, 1), Line(1, 2)});
    reverse(Line(1, 1)->GetComponent<ForgingTableComponent>(), {Table(101), Table(102)});
    std::vector<int64_t> savedLines;
    for (auto& [id, child] : lines->Children()) savedLines.push_back(id);
    ASSERT_EQ(savedLines, (std::vector<int64_t>{Line(1, 2)->Id, Line(1, 1)->Id}));
    IO::SaveToDisk(FileIO(), 1);

    Relaunch();
    std::vector<int32_t> lineOrder, tableOrder;
    for (auto& [id, line] : WorldOf(1)->GetComponent<ProductionLineComponent>()->childWithConfigIdDict) {
        lineOrder.push_back(line->configId);
        for (auto& [tableId, table] : line->GetComponent<ForgingTableComponent>()->childWithConfigIdDict)
            tableOrder.push_back(table->configId);
    }
    EXPECT_EQ(lineOrder, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(tableOrder, (std::vector<int32_t>{101, 102, 201}));
}

TEST_F(SaveTest, AWriteKilledAtAnyStepLeavesALoadableSave) {
    Start();
    wallet_->money = 111;
    IO::SaveToDisk(FileIO(), 1);  // a backup exists from here on
    wallet_->money = 222;
    IO::SaveToDisk(FileIO(), 1);
    int step = 0;
    for (;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        Relaunch();
        const double before = wallet_->money;
        auto fs = std::make_shared<FaultyFileSystem>(Fault::Kill, step);
        UseStore(fs);
        wallet_->money = before + 1000;
        bool killed = false;
        try {
            IO::SaveToDisk(FileIO(), 1);
        } catch (const Killed&) {
            killed = true;
        }
        UseStore();
        if (!killed) break;
        Kill();
        Relaunch();
        // Only a kill after the new file took its place (while the folder is flushed) keeps the new content.
        const bool renamed = fs->failedStep.rfind("syncdir", 0) == 0;
        EXPECT_EQ(wallet_->money, renamed ? before + 1000 : before) << fs->failedStep;
    }
    EXPECT_GE(step, 8);  // every step of the write, from the folder to its flush, was cut off once
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(SaveTest, ADamagedMainFileLoadsFromTheBackupAndIsKeptAside) {
    Start();
    wallet_->money = 500;
    IO::SaveToDisk(FileIO(), 1);
    wallet_->money = 900;
    IO::SaveToDisk(FileIO(), 1);
    const std::string good = dir_.ReadText(kMain);
    const std::string backup = dir_.ReadText(kBackup);

    // Each case is kept under a name of its own, though all of them fall in the same second.
    const std::string cases[] = {good.substr(0, good.size() / 2), "", "not a save at all"};
    std::map<std::string, std::string> kept;
    for (const std::string& damaged : cases) {
        SCOPED_TRACE(damaged.size());
        Kill();
        dir_.WriteText(kMain, damaged);
        dir_.WriteText(kBackup, backup);
        log_.Clear();

        Relaunch();
        EXPECT_EQ(wallet_->money, 500);
        EXPECT_FALSE(eng::Files().Exists(kMain));
        std::vector<std::string> aside;
        for (const auto& f : std::filesystem::directory_iterator(dir_.Path() / "Save")) {
            const std::string name = f.path().filename().string();
            if (name.rfind("SaveFile1.data.unreadable-", 0) == 0 && !kept.contains(name)) aside.push_back(name);
        }
        ASSERT_EQ(aside.size(), 1u);
        kept[aside[0]] = damaged;
        // Recovery, not failure: one warning that names what was kept, and no error.
        EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
        const std::vector<std::string> warnings = log_.Texts(eng::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("kept the damaged file as Save/" + aside[0]), std::string::npos) << warnings[0];
        // The next write makes a new main file and leaves the damaged one where it was kept.
        IO::SaveToDisk(FileIO(), 1);
        EXPECT_EQ(BsonHelper2::Deserialize<Save>(eng::Files().Read(kMain))->saveEntityHashset.Count(), 8u);
    }
    ASSERT_EQ(kept.size(), 3u);
    for (const auto& [name, damaged] : kept) EXPECT_EQ(dir_.ReadText("Save/" + name), damaged) << name;
}

// A folder where the backup belongs would fail every write (the old file cannot take its name): the good main
// file loads, the folder is kept aside with what it holds, and the writes keep a backup again.
TEST_F(SaveTest, ABackupThatIsNoFileIsKeptAsideAndTheWritesGoOn) {
    Start();
    wallet_->money = 500;
    IO::SaveToDisk(FileIO(), 1);
    wallet_->money = 900;
    IO::SaveToDisk(FileIO(), 1);
    Kill();
    std::filesystem::remove(dir_.Path() / kBackup);
    dir_.WriteText(std::string(kBackup) + "/left.txt", "the player's");
    log_.Clear();

    Relaunch();
    EXPECT_EQ(wallet_->money, 900);
    const std::vector<std::string> warnings = log_.Texts(eng::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    const std::string aside = "Save/SaveFile1.data.bak.unreadable-";
    const size_t at = warnings[0].find("kept it as " + aside);
    ASSERT_NE(at, std::string::npos) << warnings[0];
    EXPECT_EQ(dir_.ReadText(warnings[0].substr(at + 11) + "/left.txt"), "the player's");
    wallet_->money = 1300;
    EXPECT_NO_THROW(IO::SaveToDisk(FileIO(), 1));
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
    EXPECT_TRUE(eng::Files().Exists(kBackup));
    Kill();
    Relaunch();
    EXPECT_EQ(wallet_->money, 1300);
}

// A backup kept on another drive through a link: when the drive goes away during the game, the saves go on
// without their backup, with one warning for the whole time it is away, and keep it again once it is back.
TEST_F(SaveTest, ABackupLinkOntoADriveThatGoesAwayLeavesTheSavesGoingOn) {
    Start();
    IO::SaveToDisk(FileIO(), 1);
    std::filesystem::create_directories(dir_.Path() / "drive");
    std::filesystem::rename(dir_.Path() / kBackup, dir_.Path() / "drive/SaveFile1.data.bak");
    std::filesystem::create_symlink(dir_.Path() / "drive/SaveFile1.data.bak", dir_.Path() / kBackup);
    std::filesystem::remove_all(dir_.Path() / "drive");
    log_.Clear();

    for (const double money : {500.0, 900.0}) {
        wallet_->money = money;
        EXPECT_NO_THROW(IO::SaveToDisk(FileIO(), 1));
        EXPECT_EQ(BsonHelper2::Deserialize<Save>(eng::Files().Read(kMain))->saveEntityHashset.Count(), 8u);
    }
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
    const std::vector<std::string> warnings = log_.Texts(eng::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << "said once, not at every save";
    EXPECT_NE(warnings[0].find("the backup Save/SaveFile1.data.bak could not be kept ("), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find("a folder that does not exist"), std::string::npos) << warnings[0];
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.Path() / kBackup));
    EXPECT_FALSE(dir_.Has("drive")) << "no folder is made where the drive was";

    // The drive is back: the next save keeps the one before on it, and a second outage is said again.
    std::filesystem::create_directories(dir_.Path() / "drive");
    const std::string before = dir_.ReadText(kMain);
    wallet_->money = 1300;
    IO::SaveToDisk(FileIO(), 1);
    EXPECT_EQ(dir_.ReadText("drive/SaveFile1.data.bak"), before);
    std::filesystem::remove_all(dir_.Path() / "drive");
    IO::SaveToDisk(FileIO(), 1);
    EXPECT_EQ(log_.Texts(eng::LogLevel::Warning).size(), 2u);
    Kill();
    Relaunch();
    EXPECT_EQ(wallet_->money, 1300);
}

// A backup whose link cannot be reached when the game starts (its drive is not mounted; a loop of links) is a
// missing backup, as it is when the drive goes away during the game: the main file loads, the link stays,
// and the first save says once that it went without its backup.
TEST_F(SaveTest, ABackupLinkThatCannotBeReachedAtTheStartStaysAndTheSavesGoOn) {
    const struct {
        const char* name;
        const char* why;
    } ways[] = {
        {"a drive that is gone", "a folder that does not exist"},
        {"a loop of links", "Too many levels of symbolic links"},
    };
    Start();
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        wallet_->money = 500;
        IO::SaveToDisk(FileIO(), 1);
        Kill();
        std::filesystem::remove(dir_.Path() / kBackup);
        if (way.why == ways[0].why) {
            std::filesystem::create_symlink(dir_.Path() / "drive/SaveFile1.data.bak", dir_.Path() / kBackup);
        } else {
            std::filesystem::create_symlink("SaveFile1.data.bak", dir_.Path() / kBackup);
        }
        const std::filesystem::path link = std::filesystem::read_symlink(dir_.Path() / kBackup);
        log_.Clear();

        Relaunch();
        EXPECT_EQ(wallet_->money, 500);
        EXPECT_TRUE(log_.Texts(eng::LogLevel::Warning).empty()) << log_.Texts(eng::LogLevel::Warning).front();
        for (const double money : {900.0, 1300.0}) {
            wallet_->money = money;
            EXPECT_NO_THROW(IO::SaveToDisk(FileIO(), 1));
        }
        EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
        const std::vector<std::string> warnings = log_.Texts(eng::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("the backup Save/SaveFile1.data.bak could not be kept ("),
                  std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find(way.why), std::string::npos) << warnings[0];
        EXPECT_EQ(std::filesystem::read_symlink(dir_.Path() / kBackup), link);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path() / "Save"), {}), 2);
        EXPECT_FALSE(dir_.Has("drive"));
        Kill();
        Relaunch();
        EXPECT_EQ(wallet_->money, 1300);
        std::filesystem::remove(dir_.Path() / kBackup);
    }
}

TEST_F(SaveTest, WhenNeitherFileReadsLoadFailsClearlyAndChangesNothing) {
    Start();
    IO::SaveToDisk(FileIO(), 1);
    Kill();
    dir_.WriteText(kMain, "damaged");
    dir_.WriteText(kBackup, "damaged too");
    NewScene();
    ASSERT_TRUE(IO::ExistSaveFile(FileIO(), 1));
    try {
        IO::Load(FileIO());
        FAIL() << "a save that cannot be read must not load";
    } catch (const IOException& e) {
        EXPECT_NE(std::string(e.what()).find("Save/SaveFile1.data.bak"), std::string::npos) << e.what();
    }
    // Nothing was renamed, and the close does not write over the files (the slot never came to be).
    scene_->Dispose();
    scene_ = nullptr;
    EXPECT_EQ(dir_.ReadText(kMain), "damaged");
    EXPECT_EQ(dir_.ReadText(kBackup), "damaged too");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path() / "Save"), {}), 2);
}

// A main file that the system will not let the game read (no permission, a loop of links), or a link to a
// file that is not there (on a drive not mounted), may be whole: the game does not play on from the older
// backup, whose progress the next write would put over it, and touches neither file.
TEST_F(SaveTest, AMainFileTheSystemWillNotReadStopsTheLoadAndChangesNothing) {
    Start();
    wallet_->money = 500;
    IO::SaveToDisk(FileIO(), 1);
    wallet_->money = 900;
    IO::SaveToDisk(FileIO(), 1);
    Kill();
    const std::string backup = dir_.ReadText(kBackup);
    const struct {
        const char* name;
        const char* why;
    } ways[] = {
        {"no permission", "Permission denied"},
        {"a loop of links", "Too many levels of symbolic links"},
        {"a link to a file that is not there", "No such file or directory"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const bool link = way.why != ways[0].why;
        auto fs = std::make_shared<FaultyFileSystem>();
        if (!link) {
            fs->unreadable.insert("SaveFile1.data");
        } else if (way.why == ways[1].why) {
            std::filesystem::rename(dir_.Path() / kMain, dir_.Path() / "Save/real");
            std::filesystem::create_symlink("SaveFile1.data", dir_.Path() / kMain);
        } else {
            std::filesystem::remove(dir_.Path() / kMain);
            std::filesystem::create_symlink("unmounted/SaveFile1.data", dir_.Path() / kMain);
        }
        UseStore(fs);
        NewScene();
        ASSERT_TRUE(IO::ExistSaveFile(FileIO(), 1));
        try {
            IO::Load(FileIO());
            FAIL() << "the backup must not be loaded over a main file that may be whole";
        } catch (const IOException& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("the save file Save/SaveFile1.data cannot be read ("), std::string::npos)
                << what;
            EXPECT_NE(what.find(way.why), std::string::npos) << what;
            EXPECT_NE(what.find("both are left as they are"), std::string::npos) << what;
        }
        scene_->Dispose();
        scene_ = nullptr;
        EXPECT_TRUE(fs->steps.empty()) << fs->steps.front();
        EXPECT_EQ(dir_.ReadText(kBackup), backup);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path() / "Save"), {}), link ? 3 : 2);
        EXPECT_TRUE(log_.Texts(eng::LogLevel::Warning).empty()) << log_.Texts(eng::LogLevel::Warning).front();
        UseStore();
    }
    // Mended from outside, the game plays on from where it was.
    std::filesystem::remove(dir_.Path() / kMain);
    std::filesystem::rename(dir_.Path() / "Save/real", dir_.Path() / kMain);
    NewScene();
    Start();
    EXPECT_EQ(wallet_->money, 900);
}

// A save folder the game cannot look into (no permission to search it; here a loop of links, which stops the
// superuser too) hides the save it may hold: the start stops with a line that names the folder and why, and
// no new game is written there.
TEST_F(SaveTest, ASaveFolderThatCannotBeLookedIntoIsNoNewGame) {
    std::filesystem::create_symlink("Save", dir_.Path() / "Save");
    try {
        IO::ExistSaveFile(FileIO(), 1);
        FAIL() << "the save folder cannot be seen into, so no answer is right";
    } catch (const IOException& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("the save folder Save cannot be looked into (", 0), 0u) << what;
        EXPECT_NE(what.find("Too many levels of symbolic links"), std::string::npos) << what;
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
    scene_->Dispose();
    scene_ = nullptr;
    EXPECT_EQ(std::filesystem::read_symlink(dir_.Path() / "Save"), "Save");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1);
}

// A game played with the device clock set before 1970 writes files that the next start still takes, with
// the clock set right again or not.
TEST_F(SaveTest, AGameSavedWithTheClockBefore1970StartsAgain) {
    Start();
    wallet_->money = 4321;
    clock_.Clock().Set(-30LL * 365 * 24 * 3600 * 1000);
    Frame(0);
    IO::SaveToDisk(FileIO(), 1);
    IO::SaveToDisk(FileIO(), 1);
    Relaunch();
    ASSERT_NE(wallet_, nullptr);
    EXPECT_EQ(wallet_->money, 4321);
    EXPECT_EQ(wallet_->lastLoginTime, 0);
    clock_.Clock().Set(test::kFixtureNow);
    Frame(0);
    Relaunch();
    ASSERT_NE(wallet_, nullptr);
    EXPECT_EQ(wallet_->money, 4321);
    EXPECT_TRUE(log_.Texts(eng::LogLevel::Warning).empty()) << log_.Texts(eng::LogLevel::Warning).front();
}

TEST_F(SaveTest, TheMinuteSaveRunsFromStartTimerAndSurvivesAFailedWrite) {
    Start();
    auto fs = std::make_shared<FaultyFileSystem>();
    UseStore(fs);
    Run(61000, 1000);
    EXPECT_EQ(Writes(*fs), 0);  // nothing starts it but start-up's end or an immediate save

    IO::StartTimer(FileIO());
    Run(60000, 1000);
    EXPECT_EQ(Writes(*fs), 1);

    // The next write fails at its first step: logged, and tried again a minute later.
    fs = std::make_shared<FaultyFileSystem>(Fault::Error, 0);
    UseStore(fs);
    log_.Clear();
    Run(60000, 1000);
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_EQ(log_.Errors()[0].rfind("SaveToDisk IO ", 0), 0u) << log_.Errors()[0];
    Run(60000, 1000);
    EXPECT_EQ(Writes(*fs), 1);
    EXPECT_TRUE(eng::Files().Exists(kMain));

    // An immediate save restarts the minute: the next one comes a full minute after it.
    Run(30000, 1000);
    IO::SaveImmediate(FileIO());
    EXPECT_EQ(Writes(*fs), 2);
    Run(59000, 1000);
    EXPECT_EQ(Writes(*fs), 2);
    Run(1000, 1000);
    EXPECT_EQ(Writes(*fs), 3);
}

// A grant is written twice so that the backup holds it too. Each file holds the game as it was at its own
// write: when the clock passes into the next second during the first write, the second one carries the
// later stamp.
TEST_F(SaveTest, AWriteTwiceLeavesEachFileWithTheGameAtItsOwnWrite) {
    // The player's stamp and money in a file.
    const auto playerIn = [](const char* file) {
        Ref<Save> save = BsonHelper::Deserialize<Save>(eng::Files().Read(file));
        for (const Ref<Entity>& e : save->saveEntityHashset) {
            if (auto* player = dynamic_cast<PlayerInfoComponent*>(e.get())) {
                return std::pair{player->lastLoginTime, player->money};
            }
        }
        ADD_FAILURE() << file << " holds no player";
        return std::pair{int64_t{-1}, -1.0};
    };
    Start();
    auto fs = std::make_shared<FaultyFileSystem>();
    bool tickAtSync = false;
    fs->beforeStep = [&](const std::string& step) {
        if (tickAtSync && step == "sync") {
            tickAtSync = false;
            clock_.Clock().Advance(1000);
        }
    };
    UseStore(fs);
    for (const bool passes : {false, true}) {
        SCOPED_TRACE(passes ? "the clock passes a second during the first write" : "within one second");
        wallet_->money += 100;  // the game moved on since the last write
        tickAtSync = passes;
        const int64_t before = TimeHelper::ClientNowSeconds();
        IO::SaveImmediateTwice(FileIO());
        EXPECT_EQ(playerIn(kBackup), std::pair(before, wallet_->money));
        EXPECT_EQ(playerIn(kMain), std::pair(before + (passes ? 1 : 0), wallet_->money));
        EXPECT_EQ(eng::Files().Read(kMain), BsonHelper2::Serialize(*SlotOne()))
            << "the main file is the game now";
    }
    EXPECT_EQ(Writes(*fs), 4);
    fs->beforeStep = nullptr;  // the scene's close writes once more, after this test's locals are gone
}

TEST_F(SaveTest, ASaveFromBeforeAComponentExistedGainsItWithItsDefaults) {
    // A tutorial of two steps that does not start at 1.
    std::vector<DocGuide> steps(2);
    steps[0].Id = 3;
    steps[0].NextId = 4;
    steps[1].Id = 4;
    files_[std::string(TbGuide::kFileKey)] = testing::KeyedFile(steps);
    DocGuideConfig first;
    first.GuideFirstId = 3;
    files_[std::string(TbGuideConfig::kFileKey)] = testing::SingleRowFile(first);
    ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
    // Written by a version without the tutorial.
    Start();
    wallet_->money = 77;
    IO::SaveToDisk(FileIO(), 1);

    Relaunch();
    EXPECT_EQ(scene_->GetComponent<GuideComponent>(), nullptr);
    auto fs = std::make_shared<FaultyFileSystem>();
    UseStore(fs);
    EXPECT_TRUE(SaveComponentSystem::AddIfMissing<GuideComponent>(scene_));
    EXPECT_FALSE(SaveComponentSystem::AddIfMissing<GuideComponent>(scene_));
    EXPECT_FALSE(SaveComponentSystem::AddIfMissing<PlayerInfoComponent>(scene_));
    EXPECT_EQ(Writes(*fs), 1);  // written once, when it was added
    // A new tutorial starts at its first step.
    EXPECT_EQ(scene_->GetComponent<GuideComponent>()->curId, 3);

    Relaunch();
    EXPECT_EQ(wallet_->money, 77);
    EXPECT_EQ(SavedClasses().back(), "GuideComponent");
    EXPECT_NE(scene_->GetComponent<GuideComponent>(), nullptr);
}

// A boost saved while it ran resumes after the next launch with the time it had left: its countdown runs
// again and holds the interstitial back, and its main-screen button is not held back by a reappear wait.
TEST_F(SaveTest, ABoostSavedWhileItRanResumesWithTheTimeItHadLeft) {
    Start();
    auto* boost = scene_->GetComponent<DoubleIncomeComponent>();
    DoubleIncomeComponentSystem::AddRestTime(boost, 45);
    Run(5500);
    ASSERT_EQ(boost->restTime, 40000.0f);
    IO::SaveToDisk(FileIO(), 1);

    Relaunch();
    boost = scene_->GetComponent<DoubleIncomeComponent>();
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->restTime, 40000.0f);
    EXPECT_NE(boost->actionTimerId, 0);
    EXPECT_EQ(boost->reappearTimerId, 0);
    auto* loop = scene_->GetComponent<AdComponent>()->GetComponent<AdInterstitialLoopComponent>();
    ASSERT_NE(loop, nullptr) << "the loop is there to take the key while the save loads";
    EXPECT_EQ(loop->spawnLockKeyList, std::vector<int64_t>{boost->InstanceId()});
    Run(1000);
    EXPECT_EQ(boost->restTime, 39000.0f);
}

// The close writes the game only once the start-up has finished: a start-up that failed or was quit leaves
// the files as they were. When the close's write fails, that is known to whoever ends the run.
TEST_F(SaveTest, TheCloseWritesOnlyAGameThatStartedAndTellsWhenItFailed) {
    Start();
    wallet_->money = 300;
    IO::SaveToDisk(FileIO(), 1);
    const std::string main = dir_.ReadText(kMain);
    const std::string backup = dir_.ReadText(kBackup);

    // Loaded, but the start-up goes no further.
    Kill();
    NewScene();
    IO::Load(FileIO());
    scene_->GetComponent<PlayerInfoComponent>()->money = 1;
    auto fs = std::make_shared<FaultyFileSystem>();
    UseStore(fs);
    scene_->Dispose();
    EXPECT_EQ(Writes(*fs), 0);
    EXPECT_TRUE(dir_.ReadText(kMain) == main);
    EXPECT_TRUE(dir_.ReadText(kBackup) == backup);

    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails);
        UseStore(fails ? std::make_shared<FaultyFileSystem>(Fault::Error, 1) : nullptr);
        scene_ = EntitySceneFactory::CreateScene(2, SceneType::Client, "Game", ProcessScene());
        scene_->AddComponent<TimeScaleComponent>();
        scene_->AddComponent<NumericalCalculationComponent>();
        AddSaves(scene_);
        Start();
        log_.Clear();
        scene_->Dispose();
        EXPECT_EQ(IO::ExitSaveFailed(), fails);
        EXPECT_EQ(log_.Errors().size(), fails ? 1u : 0u);
    }
    scene_ = nullptr;
}

// A disk that stays full fails every minute's save and every immediate one (a grant's): its line is said
// once, not once a minute, and said again only for a failure after a write that went through.
TEST_F(SaveTest, AWriteThatKeepsFailingIsSaidOnceUntilOneGoesThrough) {
    Start();
    IO::StartTimer(FileIO());
    log_.Clear();
    for (int minute = 0; minute < 3; ++minute) {
        UseStore(std::make_shared<FaultyFileSystem>(Fault::Error, 0));
        Run(60000, 1000);
    }
    UseStore(std::make_shared<FaultyFileSystem>(Fault::Error, 0));
    EXPECT_ANY_THROW(IO::SaveImmediate(FileIO()));
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_EQ(log_.Errors()[0].rfind("SaveToDisk IO ", 0), 0u) << log_.Errors()[0];

    auto fs = std::make_shared<FaultyFileSystem>();
    UseStore(fs);
    IO::SaveImmediate(FileIO());
    EXPECT_EQ(Writes(*fs), 1);
    UseStore(std::make_shared<FaultyFileSystem>(Fault::Error, 0));
    EXPECT_ANY_THROW(IO::SaveImmediate(FileIO()));
    EXPECT_EQ(log_.Errors().size(), 2u);
}

TEST_F(SaveTest, SlotsPauseAndTheSaveEvent) {
    SaveComponent* saves = SaveComponentSystem::Of(scene_);
    Save* first = SaveComponentSystem::CreateSave(saves, 1);
    EXPECT_EQ(SaveComponentSystem::CreateSave(saves, 1), first);
    EXPECT_EQ(saves->saveFiles.Count(), 1u);
    EXPECT_THROW(SaveComponentSystem::Get(saves, 2), KeyNotFoundException);
    EXPECT_EQ(IO::GetSaveFileName(1), kMain);
    EXPECT_THROW(IO::SaveToDisk(FileIO(), 2), KeyNotFoundException);
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_EQ(log_.Errors()[0].rfind("SaveToDisk ", 0), 0u);
    log_.Clear();
    Start();

    // A pause writes at once and starts the minute save; so does the save event.
    auto fs = std::make_shared<FaultyFileSystem>();
    UseStore(fs);
    EventSystem::Instance()->Publish(scene_.get(), AppPauseEvent{true});
    EXPECT_EQ(Writes(*fs), 1);
    EXPECT_NE(saves->saveTimerId, 0);
    EventSystem::Instance()->Publish(scene_.get(), AppPauseEvent{false});
    EventSystem::Instance()->Publish(scene_.get(), AppFocusEvent{false});
    EventSystem::Instance()->Publish(scene_.get(), SaveGameEvent{});
    EXPECT_EQ(Writes(*fs), 3);
    EXPECT_TRUE(log_.Errors().empty());
}

}  // namespace
}  // namespace forge
