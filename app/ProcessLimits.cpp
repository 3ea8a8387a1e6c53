#include "app/ProcessLimits.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "game/save/SaveComponentSystem.h"

namespace forge::app {

std::string EnsureOpenFiles() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return {};
    // Not past 1024: a library that waits on files with select() cannot take a higher number.
    const rlim_t wanted =
        limit.rlim_max == RLIM_INFINITY ? rlim_t{1024} : std::min<rlim_t>(limit.rlim_max, 1024);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        rlimit raised = limit;
        raised.rlim_cur = wanted;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < static_cast<rlim_t>(kOpenFilesNeeded)) {
        return "too few files may be open at once (ulimit -n " + std::to_string(limit.rlim_cur) +
               "); the game needs " + std::to_string(kOpenFilesNeeded);
    }
    return {};
}

namespace {

// Room for the exit save of a long game and the way out.
constexpr size_t kReserve = size_t{16} << 20;

std::atomic<void*> reserve{nullptr};
std::atomic<bool> given{false};

void GiveBack(void* kept) {
    if (kept) ::munmap(kept, kReserve);
}

// Address space outside the allocator's heap (so that the game's blocks still start where the heap was set
// up for them), which nothing may touch and which costs no memory: room where room is counted (a limit of
// the address space, as `ulimit -v` sets), there for the blocks that follow once it is given back.
bool TakeReserve() {
    void* kept = ::mmap(nullptr, kReserve, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (kept == MAP_FAILED) return false;
    GiveBack(reserve.exchange(kept));
    given = false;
    return true;
}

void OnNoMemory() {
    if (void* kept = reserve.exchange(nullptr)) {
        GiveBack(kept);
        given = true;
        return;
    }
    if (TakeReserve()) throw std::bad_alloc();
    static constexpr char kLine[] = "forge: out of memory; the game ended without its exit save\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    std::_Exit(kExitOutOfMemory);
}

}  // namespace

void OutOfMemory::Install() {
    TakeReserve();
    std::set_new_handler(OnNoMemory);
}

bool OutOfMemory::Short() {
    // Once short, for the rest of the run: the quit is under way.
    static std::atomic<bool> shortOnce{false};
    if (!shortOnce && given && !TakeReserve()) shortOnce = true;
    return shortOnce;
}

int SayOutOfMemory() {
    std::fprintf(stderr, "forge: out of memory; the game quit%s\n",
                 SaveFileIOComponentSytsem::ExitSaveFailed() ? " without its exit save" : " and was saved");
    return kExitOutOfMemory;
}

}  // namespace forge::app
