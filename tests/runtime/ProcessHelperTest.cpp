/*
 * Starts real child processes through ProcessHelper and checks exit codes, captured output and
 * start failures. Where a child starts, the test drives its wait task through PollUntil before it
 * reads the exit code or the output. The commands assume a POSIX system.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/Exception.h"
#include "runtime/util/ProcessHelper.h"

namespace forge {
namespace {

// Polls as a frame loop would, for at most about ten seconds.
bool PollUntil(const CoTask<>& wait) {
    // A wait that is already complete skips the loop without an Update. One that never completes
    // gives false after the last round instead of hanging the test.
    for (int i = 0; i < 10000 && !wait.IsCompleted(); ++i) {
        ProcessHelper::Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return wait.IsCompleted();
}

TEST(ProcessHelper, RunsAnArgumentVectorWithoutAShell) {
    auto process = ProcessHelper::Run("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"});
    CoTask<> exit = ProcessHelper::WaitForExitAsync(process);
    ASSERT_TRUE(PollUntil(exit));
    EXPECT_EQ(process->ExitCode(), 3);
    EXPECT_EQ(process->TakeStandardOutput(), "out\n");
    EXPECT_EQ(process->TakeStandardError(), "err\n");
    CoTask<> again = ProcessHelper::WaitForExitAsync(process);
    EXPECT_TRUE(again.IsCompleted()) << "an exited process completes the wait at once";

    // Shell characters in an argument reach the program as they are.
    const std::string tricky = "a;b $(rm -rf x) 'c' | d";
    // With %s, printf copies the argument without reading escapes in it and adds no newline, so
    // the output must equal the string byte for byte.
    auto echo = ProcessHelper::Run("printf", {"%s", tricky});
    CoTask<> echoed = ProcessHelper::WaitForExitAsync(echo);
    ASSERT_TRUE(PollUntil(echoed));
    EXPECT_EQ(echo->TakeStandardOutput(), tricky);

    // The working directory applies to the child; much output never blocks it.
    std::string dir = std::filesystem::temp_directory_path().string();
    // 300000 bytes is more than a pipe usually holds. If the output were not drained while the
    // child runs, head would block and the wait would time out.
    auto pwd = ProcessHelper::Run("/bin/sh", {"-c", "pwd; head -c 300000 /dev/zero"}, dir);
    CoTask<> pwdExit = ProcessHelper::WaitForExitAsync(pwd);
    ASSERT_TRUE(PollUntil(pwdExit));
    std::string out = pwd->TakeStandardOutput();
    // The temporary path may end in a slash or pass through a symbolic link; canonical resolves
    // both before the comparison.
    EXPECT_EQ(out.substr(0, out.find('\n')), std::filesystem::canonical(dir).string());
    EXPECT_EQ(out.size(), out.find('\n') + 1 + 300000);
}

TEST(ProcessHelper, StartFailureNamesTheCommandAndKeepsTheCause) {
    try {
        (void)ProcessHelper::Run("forge-no-such-program", {"x", "y"}, "/");
        FAIL() << "started";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "dir: /, command: forge-no-such-program x y");
        // rethrow_if_nested does nothing when no cause is attached, so this also fails if the
        // system error was lost.
        EXPECT_THROW(std::rethrow_if_nested(e), std::system_error);
    }
    EXPECT_THROW((void)ProcessHelper::Run("/bin/true", {}, "/no/such/folder"), Exception);
}

TEST(ProcessHelper, WaitExitFinishesAfterTheExit) {
    std::vector<std::string> reported;
    CoTaskBase::ExceptionHandler.Clear();
    // Collects failures reported by detached tasks; the list must stay empty although one child
    // exits with 2.
    CoTaskBase::ExceptionHandler.Add([&](const std::exception_ptr&) { reported.push_back("failure"); });
    auto detached = ProcessHelper::Run("/bin/sh", {"-c", "echo done; exit 2"}, ".", true);
    auto awaited = ProcessHelper::Run("/bin/sh", {"-c", "exit 0"});
    CoTask<> wait = ProcessHelper::WaitExitAsync(awaited);
    CoTask<> detachedExit = ProcessHelper::WaitForExitAsync(detached);
    EXPECT_TRUE(PollUntil(wait));
    EXPECT_TRUE(PollUntil(detachedExit));
    EXPECT_NO_THROW(wait.GetResult());
    EXPECT_EQ(detached->ExitCode(), 2);
    EXPECT_TRUE(reported.empty());
    // The handler refers to the local list, so it has to go before the test returns.
    CoTaskBase::ExceptionHandler.Clear();
}

}  // namespace
}  // namespace forge
