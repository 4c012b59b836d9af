#include "SHA1Util.h"

#include <QCryptographicHash>
#include <QString>

#include <algorithm>
#include <cstring>

namespace kvon {

struct SHA1Util::Impl {
    QCryptographicHash hash{QCryptographicHash::Sha1};
};

std::wstring SHA1Digest::toGuid() const
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring text;
    text.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back(L'-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0xF]);
    }
    return text;
}

bool SHA1Digest::isNull() const
{
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

SHA1Util::SHA1Util() : m_impl(std::make_unique<Impl>()) {}
SHA1Util::~SHA1Util() = default;

void SHA1Util::append(const std::wstring& text)
{
    const QString utf16 = QString::fromStdWString(text);
    QByteArray bytes;
    bytes.reserve(utf16.size() * 2);
    for (QChar c : utf16) {
        const ushort unit = c.unicode();
        bytes.append(static_cast<char>(unit & 0xFF));
        bytes.append(static_cast<char>(unit >> 8));
    }
    m_impl->hash.addData(bytes);
}

void SHA1Util::append(const void* data, size_t length)
{
    if (data && length)
        m_impl->hash.addData(static_cast<const char*>(data), static_cast<int>(length));
}

SHA1Digest SHA1Util::finish() const
{
    SHA1Digest digest;
    const QByteArray result = m_impl->hash.result();
    std::memcpy(digest.bytes.data(), result.constData(),
                std::min<size_t>(digest.bytes.size(), static_cast<size_t>(result.size())));
    return digest;
}

} // namespace kvon
