/*
 * Prepares the entry object on a headless driver and undoes it after the test. SetUp loads the
 * boot scene and attaches entry_, but leaves the start to StartAndFinish or the test itself.
 * Entry's services outlive a test, so they are copied before the first change and put back at the
 * end of TearDown.
 */
#include "tests/common/StartUpFixture.h"

namespace forge::test {

void StartUpTest::SetUp() {
    Game::Close();
    CoTaskBase::ExceptionHandler.Clear();
    saved_ = Entry::Services();
    if (!BuiltTables()) Services().loadConfig = [] { return Game::WaitFrameFinish(); };
    const char* source = std::getenv("FORGE_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "run through CTest, which names the source folder";
    eng::HeadlessConfig config;
    config.catalogs = {std::filesystem::path(source) / "content" / "catalog.json"};
    if (BuiltTables()) {
        const char* binary = std::getenv("FORGE_BINARY_DIR");
        ASSERT_NE(binary, nullptr) << "run through CTest, which names the build folder";
        config.catalogs.push_back(std::filesystem::path(binary) / "assets" / "tables.catalog.json");
    }
    config.assetLatencyFrames = 1;
    driver_ = std::make_unique<eng::HeadlessDriver>(config);
    eng::AssetHandle boot = driver_->Assets().LoadScene("Global");
    // With one frame of latency the scene is not ready at once, so the load is waited for.
    boot.WaitForCompletion();
    ASSERT_EQ(boot.Status(), eng::AssetStatus::Succeeded) << boot.Error();
    entry_.Attach(driver_->GetEngine());
}

void StartUpTest::TearDown() {
    // TearDown also runs after a failed assertion in SetUp, when there may be no driver yet.
    if (driver_) driver_->Loop().Quit();
    Game::Update();
    Game::LateUpdate();
    driver_.reset();
    CoTaskBase::ExceptionHandler.Clear();
    CoTaskBase::ClearAllPools();
    Entry::Services() = saved_;
}

bool StartUpTest::BuiltTables() const { return false; }

EntryServices& StartUpTest::Services() { return Entry::Services(); }

void StartUpTest::StartAndFinish(int limit) {
    entry_.Start();
    driver_->RunUntil([] { return Entry::State() != EntryState::Running; }, limit);
}

std::vector<std::string> StartUpTest::Errors() const {
    std::vector<std::string> out;
    for (const auto& e : driver_->Log().entries)
        if (e.level == eng::LogLevel::Error) out.push_back(e.text);
    return out;
}

}  // namespace forge::test
