#include "app/QuitSignals.h"

#include <array>
#include <csignal>

namespace forge::app {
namespace {

constexpr std::array<int, 3> kQuitSignals{SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t received = 0;
std::array<struct sigaction, kQuitSignals.size()> previous{};

extern "C" void OnQuitSignal(int signal) {
    // Only what is safe in a signal handler: one store of a lock-free flag.
    if (received == 0) received = signal;
}

}  // namespace

QuitSignals::QuitSignals() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls keep a file write from failing half-way; the handler is reset after its first
    // run so that a second Ctrl-C still stops a quit that hangs.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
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
