#pragma once

// SHA-1 digests as content-address ids (not for security): equal input gives
// equal ids across runs and machines, so the ids may name files.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kvon {

// 20 bytes; all zero until a digest is stored.
struct SHA1Digest {
    std::array<uint8_t, 20> bytes{};

    // The first 16 bytes as an upper-case GUID text without braces
    // ("8-4-4-4-12" hexadecimal digits), the form content ids are kept in.
    std::wstring toGuid() const;
    bool isNull() const;
    friend bool operator==(const SHA1Digest& a, const SHA1Digest& b) { return a.bytes == b.bytes; }
    friend bool operator!=(const SHA1Digest& a, const SHA1Digest& b) { return !(a == b); }
};

class SHA1Util {
public:
    SHA1Util();
    ~SHA1Util();
    SHA1Util(const SHA1Util&) = delete;
    SHA1Util& operator=(const SHA1Util&) = delete;

    // A wide text goes in as UTF-16 little-endian code units, the form ids
    // were first computed in; this form must never change.
    void append(const std::wstring& text);
    void append(const void* data, size_t length);
    // The digest of everything appended so far; appending may go on.
    SHA1Digest finish() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace kvon
