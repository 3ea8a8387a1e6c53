#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "app/QuitSignals.h"

namespace forge {
namespace {

// Quit signals at once are one quit that the game lives through to save (a closing terminal hangs up twice);
// one asked again a while later ends the process, for a quit that hangs.
TEST(QuitSignalsTest, SignalsAtOnceAreOneQuitAndOneAskedAgainLaterEndsTheProcess) {
    {
        app::QuitSignals signals;
        std::raise(SIGINT);
        std::raise(SIGINT);
        std::raise(SIGTERM);
        EXPECT_EQ(app::QuitSignals::Received(), SIGINT);
    }
    // Ignored when the game started, as a script's background job has SIGINT: caught all the same, and so the
    // later one still ends the process.
    for (const bool ignoredBefore : {false, true}) {
        SCOPED_TRACE(ignoredBefore ? "ignored before" : "at its default before");
        EXPECT_EXIT(
            {
                if (ignoredBefore) std::signal(SIGINT, SIG_IGN);
                app::QuitSignals signals;
                std::raise(SIGINT);
                std::this_thread::sleep_for(std::chrono::milliseconds(1200));
                std::raise(SIGINT);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGINT), "");
    }
}

}  // namespace
}  // namespace forge
