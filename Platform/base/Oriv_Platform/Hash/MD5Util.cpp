/*
 * Wraps Qt's MD5 hash so that data can be added piece by piece, and converts the result into a
 * 16-byte digest with a hexadecimal form.
 */
#include "MD5Util.h"

#include <QCryptographicHash>

#include <algorithm>

namespace kvon {

struct MD5Util::Impl {
    QCryptographicHash hash{QCryptographicHash::Md5};
};

std::wstring MD5Digest::toString() const
{
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring text;
    text.reserve(32);
    for (uint8_t b : bytes) {
        // High half first: the byte 0x3f becomes "3f", so 16 bytes give 32 characters.
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0xF]);
    }
    return text;
}

bool MD5Digest::isNull() const
{
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

MD5Util::MD5Util() : m_impl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
MD5Util::~MD5Util() = default;

void MD5Util::update(const void* data, size_t length)
{
    m_impl->hash.addData(static_cast<const char*>(data), int(length));
}

MD5Digest MD5Util::digest() const
{
    // QCryptographicHash::result does not end the computation.
    const QByteArray result = m_impl->hash.result();
    MD5Digest d;
    // The bound keeps the copy within both the result and the 16 bytes.
    std::copy_n(reinterpret_cast<const uint8_t*>(result.constData()), std::min<int>(16, result.size()), d.bytes.begin());
    return d;
}

MD5Digest MD5Util::Of(const std::string& bytes)
{
    MD5Util md5;
    md5.update(bytes);
    return md5.digest();
}

} // namespace kvon
