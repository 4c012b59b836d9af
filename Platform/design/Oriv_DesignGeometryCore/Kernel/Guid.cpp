#include "Guid.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <random>

namespace kvon::DesignGeom {

std::string makeGuid()
{
    static const std::uint64_t base = [] {
        std::random_device rd;
        return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    }();
    static std::atomic<std::uint64_t> counter{0};
    const std::uint64_t n = counter.fetch_add(1, std::memory_order_relaxed);
    // The counter fills the low bits, the process's random base the rest.
    const std::uint64_t hi = base;
    const std::uint64_t lo = n ^ (base << 17);
    char text[40];
    std::snprintf(text, sizeof text, "{%08x-%04x-4%03x-%04x-%012llx}", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xffff), static_cast<unsigned>(hi & 0xfff),
                  static_cast<unsigned>(0x8000 | ((lo >> 48) & 0x3fff)),
                  static_cast<unsigned long long>(lo & 0xffffffffffffull));
    return text;
}

} // namespace kvon::DesignGeom
