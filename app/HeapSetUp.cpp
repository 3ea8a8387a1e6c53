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

}  // namespace

void SetUpHeap() {
    // Blocks up to the step come from the heap, which grows by the step and keeps what is freed at its top.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapStep)) == 0) return;
    mallopt(M_TOP_PAD, static_cast<int>(kHeapStep));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHeapStep));
    // One allocation a megabyte larger than the free top (larger than any freed block so early) makes the
    // heap grow now, by the step; the grown part is then marked for huge pages, which the system gives at
    // the first touch of each 2 MiB. (Through a volatile pointer: an allocation that is freed unused may be
    // left out by the compiler.)
    const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
    void* volatile grow = std::malloc(mallinfo2().keepcost + (size_t{1} << 20));
    const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
    std::free(grow);
    const uintptr_t from = (before + kHugePage - 1) & ~(kHugePage - 1);
    if (after > from + kHugePage) madvise(reinterpret_cast<void*>(from), after - from, MADV_HUGEPAGE);
}

#else

void SetUpHeap() {}

#endif

}  // namespace forge::app

#undef FORGE_HEAP_SANITIZED
