#pragma once
// Runs one test of this test program in a child process: a disabled test, which only such a run takes, plays
// what the parent cannot live through (a kill) or must see in a process of its own (a run from a clean
// start).

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "runtime/util/ProcessHelper.h"

namespace forge::testing {

// Starts `test` ("Suite.DISABLED_Name") of this program in `folder` and waits for its end, `limit` at most
// (HasExited on the result tells whether it came). The child runs the test whatever share of the program's
// tests this run was given: GoogleTest's sharding variables, which CTest sets for a run split in parts, are
// not handed down (in the child they would leave its one test to the first part only).
inline std::shared_ptr<HostProcess> RunTestInChild(const std::string& test,
                                                   const std::filesystem::path& folder,
                                                   std::chrono::steady_clock::duration limit) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::shared_ptr<HostProcess> child =
        ProcessHelper::Run("env",
                           {"-u", "GTEST_TOTAL_SHARDS", "-u", "GTEST_SHARD_INDEX", self,
                            "--gtest_also_run_disabled_tests", "--gtest_filter=" + test},
                           folder.string());
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!child->HasExited() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return child;
}

}  // namespace forge::testing
