// forge: the command line, the choice of backend and the frame loop.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "app/DataFolder.h"
#include "app/DesktopRun.h"
#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "app/ProcessLimits.h"
#include "app/QuitSignals.h"
#include "app/StartUp.h"

using forge::app::Fail;

namespace {

// Standard input, output or error closed by whatever started the game would hand its number to the next file
// the game opens, and the lines meant for the terminal would go into that file: the data folder's lock, or
// the window's connection to the display. Each one that is closed is opened on /dev/null instead.
void OpenClosedStandardFiles() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number: this one, as the ones below it are open.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened > fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    OpenClosedStandardFiles();
    // A file-size limit would kill the game at its first save; ignored, the write fails with EFBIG and is
    // handled as any failed write (the file on disk stays the last good one).
    std::signal(SIGXFSZ, SIG_IGN);
    // Output nobody reads any more (a closed pipe) would kill the game at its next line, the summary at the
    // end included; ignored, the line is lost and the game plays and saves on.
    std::signal(SIGPIPE, SIG_IGN);
    // Quit signals become the game's quit from here to the end of the process, never given back: one that
    // comes as the process ends (the exit save written, the preferences and the lock still to go) is one
    // more of the same quit, not a kill. Before the window, too: SDL leaves a signal alone that already has
    // a handler.
    static const auto* const quitSignals = new forge::app::QuitSignals();
    (void)quitSignals;
    std::vector<std::string> args(argv + 1, argv + argc);
    forge::app::ParseResult parsed = forge::app::ParseOptions(args);
    if (!parsed.error.empty()) return Fail(parsed.error);
    const forge::app::Options& o = parsed.options;
    if (o.help) {
        // The usage is all that was asked for: one that never arrived (a full disk, a pipe nobody reads) is a
        // failure, not a clean end.
        errno = 0;
        std::fputs(forge::app::UsageText().c_str(), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            const int error = errno;
            return Fail(std::string("cannot write the usage to standard output: ") +
                        (error ? std::strerror(error) : "write error"));
        }
        return 0;
    }
    if (!o.headless && (o.autoplay || !o.reportFile.empty()))
        return Fail("--autoplay and --report run headless only; add --headless");
    if (o.headless && !o.screenshotFile.empty())
        return Fail("--screenshot needs the desktop window; run without --headless");
    if (o.headless && (!o.scene.empty() || !o.catalogs.empty()))
        return Fail("--scene and --catalog need the desktop window");
    if (o.headless && (o.village || o.store))
        return Fail("--village and --store need the desktop window; run without --headless");
    // The files written at the exit are never the game's own.
    const std::pair<const char*, const std::string*> outputs[] = {{"--report", &o.reportFile},
                                                                  {"--screenshot", &o.screenshotFile}};
    for (const auto& [option, file] : outputs) {
        if (std::string why = forge::app::DataFolder::WhyNotAnOutput(o.dataDir, option, *file); !why.empty())
            return Fail(why);
    }
    if (std::string why = forge::app::EnsureOpenFiles(); !why.empty()) return Fail(why);
    forge::app::OutOfMemory::Install();
    // The player's files (the save folder, the preferences) live under the data folder, which this run
    // holds until it returns: after the exit save.
    std::string problem;
    std::unique_ptr<forge::app::DataFolder> data;
    {
        // What opening the folder says (a damaged preferences file kept aside) reads like every later line.
        forge::app::LogSinkScope console(std::make_shared<forge::app::ConsoleLogSink>());
        data = forge::app::DataFolder::Open(o.dataDir, problem);
    }
    if (!data) return Fail(problem);
    int rc = 0;
    try {
        rc = o.headless ? forge::app::RunHeadless(o) : forge::app::RunDesktop(o);
    } catch (const std::bad_alloc&) {
        // An allocation that failed and that nothing caught: said in words that need no memory, and the
        // process ends here (the save on disk is the last one written).
        static constexpr char kLine[] = "forge: out of memory; the game ended without its exit save\n";
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
        std::_Exit(forge::app::kExitOutOfMemory);
    }
    // Giving the folder up saves the preferences; what that says reads like the run's lines too.
    forge::app::LogSinkScope console(std::make_shared<forge::app::ConsoleLogSink>());
    data.reset();
    return rc;
}
