#include "app/HeapSetUp.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FORGE_HEAP_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FORGE_HEAP_SANITIZED 1
#endif

#if defined(__GLIBC__) && !defined(FORGE_HEAP_SANITIZED)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#endif

namespace forge::app {

#if defined(__GLIBC__) && !defined(FORGE_HEAP_SANITIZED)

namespace {

constexpr size_t kHeapStep = size_t{32} << 20;
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

uintptr_t HeapEnd() { return reinterpret_cast<uintptr_t>(sbrk(0)); }

// The free block at the heap's top, which ends where the heap ends.
uintptr_t TopBlockStart() { return HeapEnd() - mallinfo2().keepcost; }

// Kept for the life of the process (see SetUpHeap); volatile, as a block that nothing reads may be left out.
void* volatile heapBelowHugePages = nullptr;

}  // namespace

void SetUpHeap() {
    // Blocks up to the step (the most the allocator allows) come from the heap, which keeps what is freed at
    // its top.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapStep)) == 0) return;
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHeapStep));
    // A block nearly a step larger than the free top (still under the step: the top is small this early)
    // makes the heap grow now; the allocator writes only at the block's start, below the old end, and at
    // the new top's start, near the new end. The grown part is then marked for huge pages, which the system
    // gives at the first touch of each 2 MiB still untouched. (Through a volatile pointer: an allocation
    // that is freed unused may be left out by the compiler.)
    const uintptr_t before = HeapEnd();
    void* volatile grow = std::malloc(mallinfo2().keepcost + kHeapStep - kHugePage);
    const uintptr_t after = HeapEnd();
    const uintptr_t aligned = (before + kHugePage - 1) & ~(kHugePage - 1);
    if (!grow || after < aligned + 2 * kHugePage) {
        std::free(grow);
        return;
    }
    madvise(reinterpret_cast<void*>(aligned), after - aligned, MADV_HUGEPAGE);
    std::free(grow);
    // What lies below the first whole huge page would come first, in small pages: a block that is kept
    // takes it (it is never touched but for its header), so that the game's blocks start on huge pages.
    const uintptr_t top = TopBlockStart();
    if (aligned > top + (uintptr_t{64} << 10)) heapBelowHugePages = std::malloc(aligned - top - 16);
    // Later growth, if any, in large steps too.
    mallopt(M_TOP_PAD, static_cast<int>(kHeapStep));
}

namespace {

// Before the program's static initialisers, which allocate some hundreds of kilobytes already (the
// libraries' own come first, whatever the priority).
[[gnu::constructor(101)]] void SetUpHeapFirst() { SetUpHeap(); }

}  // namespace

#else

void SetUpHeap() {}

#endif

}  // namespace forge::app

#undef FORGE_HEAP_SANITIZED
