#pragma once

// MD5 digests of byte streams, as content hashes (not for security).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kvon {

// 16 bytes; all zero until a digest is stored.
struct MD5Digest {
    std::array<uint8_t, 16> bytes{};

    // Lower-case hexadecimal, 32 characters.
    std::wstring toString() const;
    bool isNull() const;
    friend bool operator==(const MD5Digest& a, const MD5Digest& b) { return a.bytes == b.bytes; }
    friend bool operator!=(const MD5Digest& a, const MD5Digest& b) { return !(a == b); }
};

class MD5Util {
public:
    MD5Util();
    ~MD5Util();
    MD5Util(const MD5Util&) = delete;
    MD5Util& operator=(const MD5Util&) = delete;

    void update(const void* data, size_t length);
    void update(const std::string& bytes) { update(bytes.data(), bytes.size()); }
    // The digest of everything fed so far; the computation may go on.
    MD5Digest digest() const;

    static MD5Digest Of(const std::string& bytes);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace kvon
