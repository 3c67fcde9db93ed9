#include "base/MemoryReuse.h"

#include <cstdint>
#include <cstdlib>   // defines __GLIBC__ where the GNU C library is in use

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Both together: setting either one alone turns off the library's own adjustment of the other.
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
#if defined(MADV_HUGEPAGE)
    // The heap grows once by its reach, and that range is marked for huge pages. A trim keeps
    // the top pad, so the range stays the heap's.
    constexpr size_t kReach = 64u * 1024 * 1024;
    constexpr size_t kGrow = 4u * 1024 * 1024;
    mallopt(M_TOP_PAD, int(kReach));
    const uintptr_t before = reinterpret_cast<uintptr_t>(sbrk(0));
    void* grow = std::malloc(kGrow);
    const uintptr_t after = reinterpret_cast<uintptr_t>(sbrk(0));
    const uintptr_t from = reinterpret_cast<uintptr_t>(grow) & ~uintptr_t(4095);
    std::free(grow);
    // Only where the block came from the break just moved (not a replaced allocator's own map).
    if (grow && after > before && from < after && after - from >= kGrow)
        madvise(reinterpret_cast<void*>(from), after - from, MADV_HUGEPAGE);
#endif
#endif
}
