#include "base/MemoryReuse.h"

#include <cstdlib>   // defines __GLIBC__ where the GNU C library is in use

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Both together: setting either one alone turns off the library's own adjustment of the other.
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
#endif
}
