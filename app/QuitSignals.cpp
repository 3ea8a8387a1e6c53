#include "app/QuitSignals.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <ctime>

namespace forge::app {
namespace {

constexpr std::array<int, 3> kQuitSignals{SIGTERM, SIGINT, SIGHUP};

// Quit signals this soon after the first are the same request: a terminal that closes sends its hangup
// twice (once from the shell, once from the system as the shell goes), and a shutdown may send its SIGTERM
// to the whole process group as well as to the game.
constexpr int64_t kSameQuitNs = 1'000'000'000;

volatile std::sig_atomic_t received = 0;
std::atomic<int64_t> firstAtNs{0};
static_assert(std::atomic<int64_t>::is_always_lock_free, "read and written in a signal handler");
std::array<struct sigaction, kQuitSignals.size()> previous{};

int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);  // safe in a signal handler
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

extern "C" void OnQuitSignal(int signal) {
    // Only what is safe in a signal handler: lock-free atomics, the clock, sigaction and raise. The first
    // signal's time is taken in one step, so that two signals handled at once on two threads agree on it.
    const int64_t now = NowNs();
    int64_t first = 0;
    if (firstAtNs.compare_exchange_strong(first, now)) {
        received = signal;
        return;
    }
    if (now - first < kSameQuitNs) return;
    // Asked again later, while the quit is under way: it may hang, so the signal now ends the process by its
    // default action (it is blocked until the handler returns, and then taken), even where it was ignored
    // when the game started (SIGINT in a job a script put in the background).
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
}

}  // namespace

QuitSignals::QuitSignals() {
    received = 0;
    firstAtNs.store(0);
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // While one quit signal is handled, the others wait for it on that thread.
    for (int signal : kQuitSignals) sigaddset(&action.sa_mask, signal);
    // Restarted system calls keep a file write from failing half-way.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kQuitSignals.size(); ++i) {
        sigaction(kQuitSignals[i], nullptr, &previous[i]);
        // A hangup that whoever started the game ignores (nohup, for a run meant to outlive its terminal)
        // stays ignored: the game ending at logout is what was asked not to happen.
        if (kQuitSignals[i] == SIGHUP && previous[i].sa_handler == SIG_IGN) continue;
        sigaction(kQuitSignals[i], &action, nullptr);
    }
}

QuitSignals::~QuitSignals() {
    for (size_t i = 0; i < kQuitSignals.size(); ++i) sigaction(kQuitSignals[i], &previous[i], nullptr);
}

int QuitSignals::Received() {
    return received;
}

}  // namespace forge::app
