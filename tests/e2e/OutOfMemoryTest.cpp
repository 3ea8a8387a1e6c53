#include <gtest/gtest.h>

#include <sys/resource.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <vector>

#include "app/ProcessLimits.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FORGE_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FORGE_TEST_SANITIZED 1
#endif

namespace forge {
namespace {

using app::OutOfMemory;

// The process's address space now, in bytes.
rlim_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// The address sanitizer maps a shadow of the whole address space and answers an allocation it cannot make
// with a report of its own: neither a limit of the address space nor a failed allocation can be seen there.
#if defined(FORGE_TEST_SANITIZED)
#define FORGE_SKIP_UNDER_ASAN() GTEST_SKIP() << "not under the address sanitizer"
#else
#define FORGE_SKIP_UNDER_ASAN() (void)0
#endif

// Allocates under a limit of the address space until the process ends, saying on standard error when the
// game is told that memory is short (and failing, should it be told otherwise later).
[[noreturn]] void AllocateUntilTheEnd() {
    OutOfMemory::Install();
    const rlimit limit{AddressSpaceInUse() + (rlim_t{96} << 20), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    std::vector<void*> blocks;
    blocks.reserve(1 << 16);
    bool toldShort = false;
    for (;;) {
        blocks.push_back(::operator new(1 << 20));
        if (!toldShort && OutOfMemory::Short()) {
            toldShort = true;
            std::fputs("short\n", stderr);
        }
        if (toldShort && !OutOfMemory::Short()) std::_Exit(1);
    }
}

// Memory that runs out is carried by the reserve, the game is told to quit (and is told so for good), and
// memory that runs out again, with no reserve to be had, ends the process with one line: never an exception
// thrown into whatever was allocating.
TEST(OutOfMemoryDeathTest, TheReserveCarriesTheFirstFailureAndTheLastEndsWithOneLine) {
    FORGE_SKIP_UNDER_ASAN();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(AllocateUntilTheEnd(), testing::ExitedWithCode(app::kExitOutOfMemory),
                "^short\nforge: out of memory; the game ended without its exit save\n$");
}

// A block larger than any memory could hold fails as usual, and the game is not told to quit: a count read
// from a damaged file asks for such blocks, and its reader takes the failure.
TEST(OutOfMemory, ABlockLargerThanAnyFailsAsUsualAndThePlayGoesOn) {
    FORGE_SKIP_UNDER_ASAN();
    OutOfMemory::Install();
    for (int i = 0; i < 3; ++i) {
        EXPECT_THROW((void)::operator new (size_t{1} << 50), std::bad_alloc);
        EXPECT_FALSE(OutOfMemory::Short());
    }
    std::set_new_handler(nullptr);
}

}  // namespace
}  // namespace forge
