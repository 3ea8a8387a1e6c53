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
    void SetUp() override;
    void TearDown() override;

    // True: the start-up loads this build's table files instead of the stand-in.
    virtual bool BuiltTables() const;

    static EntryServices& Services();

    // Starts the entry object and runs frames until the start-up has ended (at most `limit`).
    void StartAndFinish(int limit = 20);

    std::vector<std::string> Errors() const;

    EntryServices saved_;
    std::unique_ptr<eng::HeadlessDriver> driver_;
    MyInit entry_;
};

}  // namespace forge::test
