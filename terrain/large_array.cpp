/*
 * Asks the kernel to back the 2 MiB-aligned interior of a buffer with transparent huge pages.
 */
#include "terrain/large_array.h"

#include <sys/mman.h>

#include <cstdint>

void adviseHugePages(void* data, size_t bytes)
{
    constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
    // Buffers under two huge pages are skipped, since inward rounding could leave nothing.
    if (data == nullptr || bytes < 2 * kHugePage) return;
    // The start is rounded up and the end rounded down, so only whole huge pages inside the buffer
    // are advised.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    // The madvise result is ignored, so failure leaves normal pages.
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
