#pragma once
// The game's start-up on the headless driver: the content's catalogue with one frame of asset latency, the
// boot scene, and the entry object attached, not yet started. The table load is a stand-in that ends with
// the first frame (tests that need it replace it in Services(), or load this build's tables with
// BuiltTables()); the start-up's services are put back and the runtime closed at tear-down.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessDriver.h"
#include "runtime/core/Entry.h"
#include "runtime/core/Game.h"
#include "runtime/core/MyInit.h"
#include "runtime/tasks/CoTask.h"

namespace forge::test {

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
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
        boot.WaitForCompletion();
        ASSERT_EQ(boot.Status(), eng::AssetStatus::Succeeded) << boot.Error();
        entry_.Attach(driver_->GetEngine());
    }

    void TearDown() override {
        if (driver_) driver_->Loop().Quit();
        Game::Update();
        Game::LateUpdate();
        driver_.reset();
        CoTaskBase::ExceptionHandler.Clear();
        CoTaskBase::ClearAllPools();
        Entry::Services() = saved_;
    }

    // True: the start-up loads this build's table files instead of the stand-in.
    virtual bool BuiltTables() const { return false; }

    static EntryServices& Services() { return Entry::Services(); }

    // Starts the entry object and runs frames until the start-up has ended (at most `limit`).
    void StartAndFinish(int limit = 20) {
        entry_.Start();
        driver_->RunUntil([] { return Entry::State() != EntryState::Running; }, limit);
    }

    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : driver_->Log().entries)
            if (e.level == eng::LogLevel::Error) out.push_back(e.text);
        return out;
    }

    EntryServices saved_;
    std::unique_ptr<eng::HeadlessDriver> driver_;
    MyInit entry_;
};

}  // namespace forge::test
