#pragma once

// The bytes the process's heap holds for it now: under AddressSanitizer its
// allocator's count of what was asked for, otherwise glibc's count of the
// chunks in use. For comparing what a structure keeps with its input.

#include <cstddef>

#ifdef __SANITIZE_ADDRESS__
// From the sanitizer's runtime (its headers are not installed here).
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#else
#include <malloc.h>
#endif

namespace oriv::test {

inline size_t heapInUse()
{
#ifdef __SANITIZE_ADDRESS__
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace oriv::test
