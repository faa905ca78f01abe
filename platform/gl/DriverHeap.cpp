#include "platform/gl/DriverHeap.h"

// Any C library header tells which C library this is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Zantor::Platform {

void keepDriverMemoryForReuse()
{
#if defined(__GLIBC__)
    constexpr int kKeptFreeHeap = 64 << 20;
    mallopt(M_TRIM_THRESHOLD, kKeptFreeHeap);
#endif
}

} // namespace Zantor::Platform
