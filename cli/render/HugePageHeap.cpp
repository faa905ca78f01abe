#include "cli/render/HugePageHeap.h"

#include "image/niHugePageAdvice.h"

#include <climits>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace Zantor::Render {

void reserveHugePageHeap(std::size_t bytes)
{
#if defined(__GLIBC__)
    if (bytes > INT_MAX / 2)
        return;
    const int size = static_cast<int>(bytes);
    // The largest threshold the C library takes: bigger blocks keep their own mappings.
    constexpr int kLargestHeapBlock = 32 << 20;
    constexpr int kDefaultTopPad = 128 << 10;
    // One arena for all threads, so that the GL driver's threads draw from the same heap.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, 2 * size);
    // A block larger than the free end of a young heap grows it, by the padding too, in one piece.
    mallopt(M_TOP_PAD, size);
    void* first = std::malloc(kLargestHeapBlock / 2);
    if (first) {
        char* end = static_cast<char*>(sbrk(0));
        if (end > static_cast<char*>(first))
            niTypes::adviseHugePages(first, static_cast<std::size_t>(end - static_cast<char*>(first)));
    }
    std::free(first);
    // Later growth, past the reserve, pads as the C library does by default.
    mallopt(M_TOP_PAD, kDefaultTopPad);
#else
    (void)bytes;
#endif
}

} // namespace Zantor::Render
