#include "sff_write.h"

#include "deflating_output_stream.h"

#include <cassert>
#include <cstring>

namespace kvon {

sff_writer::sff_writer() = default;

sff_writer::~sff_writer()
{
    assert(m_objectCount == 0 && "_objectCount == 0");
    close();
}

bool sff_writer::open(sff_output_stream* output, bool compressed)
{
    close();
    m_deflating.reset();
    m_output = nullptr;
    m_failed = false;
    m_objectCount = 0;
    m_compressed = compressed;
    if (!output)
        return false;
    m_output = output;
    put(compressed ? "SFZ0" : "SFF0", 4);
    if (m_failed || !compressed)
        return !m_failed;
    // Level 1: the fastest; these files are caches, rewritten often.
    auto deflating = std::make_unique<deflating_output_stream>();
    if (!deflating->start(output, 1)) {
        m_output = nullptr;
        return false;
    }
    m_deflating = std::move(deflating);
    m_output = m_deflating.get();
    return true;
}

bool sff_writer::close()
{
    if (m_deflating && !m_deflating->finish())
        m_failed = true;
    return ok();
}

size_t sff_writer::encode_varint(uint64_t value, unsigned char* out)
{
    if (value >> 56) {
        // Nine bytes: the top 56 bits in groups of seven, then the low byte whole.
        for (int i = 0; i < 8; ++i)
            out[i] = static_cast<unsigned char>(0x80 | ((value >> (57 - 7 * i)) & 0x7f));
        out[8] = static_cast<unsigned char>(value & 0xff);
        return 9;
    }
    unsigned char groups[8];
    size_t n = 0;
    do {
        groups[n++] = static_cast<unsigned char>(value & 0x7f);
        value >>= 7;
    } while (value);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(groups[n - 1 - i] | (i + 1 < n ? 0x80 : 0));
    return n;
}

void sff_writer::put(const void* data, uint64_t count)
{
    if (m_failed || !m_output)
        return;
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (count) {
        const uint32_t chunk = count > 0x40000000u ? 0x40000000u : static_cast<uint32_t>(count);
        if (!m_output->write(bytes, chunk)) {
            m_failed = true;
            return;
        }
        bytes += chunk;
        count -= chunk;
    }
}

void sff_writer::put_varint(uint64_t value)
{
    unsigned char bytes[9];
    put(bytes, encode_varint(value, bytes));
}

bool sff_writer::write_varint(uint32_t value)
{
    put_varint(value);
    return !m_failed;
}

void sff_writer::write_record(uint64_t type, uint64_t tag, uint64_t length, const void* payload)
{
    put_varint(type);
    put_varint(tag);
    if (type >= 32)
        put_varint(length);
    if (length && payload)
        put(payload, length);
}

void sff_writer::begin_block(uint64_t tag, uint64_t value)
{
    unsigned char bytes[9];
    write_record(0, tag, encode_varint(value, bytes), bytes);
    ++m_objectCount;
}

void sff_writer::end_block()
{
    assert(m_objectCount > 0 && "_objectCount > 0");
    write_record(0, 80, 0, nullptr);
    if (m_objectCount)
        --m_objectCount;
}

void sff_writer::integer_value(uint64_t tag, uint64_t value)
{
    unsigned char bytes[9];
    write_record(7, tag, encode_varint(value, bytes), bytes);
}

void sff_writer::string_value(uint64_t tag, const char* text)
{
    if (!text)
        return;
    write_record(42, tag, std::strlen(text), text);
}

void sff_writer::integer_list(uint64_t tag, const uint32_t* values, uint64_t count)
{
    if (m_scratch.size() < count * 5)
        m_scratch.resize(count * 5);
    size_t used = 0;
    for (uint64_t i = 0; i < count; ++i)
        used += encode_varint(values[i], m_scratch.data() + used);
    write_record(41, tag, used, m_scratch.data());
}

void sff_writer::array12(uint64_t tag, const float* xyz, uint64_t count)
{
    write_record(34, tag, count * 12, xyz);
}

void sff_writer::array8(uint64_t tag, const void* elements, uint64_t count, uint32_t extra)
{
    put_varint(33);
    put_varint(tag);
    put_varint(count * 8);
    put_varint(extra);
    if (count)
        put(elements, count * 8);
}

} // namespace kvon
