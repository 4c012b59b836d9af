#include "sff_read.h"

#include <QByteArray>

#include <cstring>
#include <vector>
#include <zlib.h>

namespace kvon {

sff_read_callback::~sff_read_callback() = default;
void sff_read_callback::begin_block(uint64_t, uint64_t) {}
void sff_read_callback::end_block() {}
void sff_read_callback::integer_value(uint64_t, uint64_t) {}
void sff_read_callback::float_value(uint64_t, float) {}
void sff_read_callback::double_value(uint64_t, double) {}
void sff_read_callback::fixed_value(uint64_t, uint64_t, const unsigned char*, size_t) {}
void sff_read_callback::string_value(uint64_t, const std::string&) {}
void sff_read_callback::texture_path(const std::string&) {}
void sff_read_callback::integer_list(uint64_t, const uint32_t*, size_t) {}
void sff_read_callback::array12(uint64_t, const unsigned char*, size_t) {}
void sff_read_callback::array8(uint64_t, const unsigned char*, size_t, uint32_t) {}
void sff_read_callback::byte_array(uint64_t, const unsigned char*, size_t) {}

namespace {

bool sffInflate(const unsigned char* data, size_t size, std::vector<unsigned char>& out, std::string& error)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        error = "zlib refused to start";
        return false;
    }
    z.next_in = const_cast<unsigned char*>(data);
    z.avail_in = static_cast<uInt>(size);
    unsigned char chunk[65536];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = chunk;
        z.avail_out = sizeof(chunk);
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            error = rc == Z_BUF_ERROR ? "the compressed stream is cut short" : "the compressed stream is damaged";
            return false;
        }
        const size_t made = sizeof(chunk) - z.avail_out;
        if (out.size() + made > sff_reader::MaxInflatedBytes) {
            inflateEnd(&z);
            error = "the compressed stream inflates beyond its limit";
            return false;
        }
        out.insert(out.end(), chunk, chunk + made);
        if (rc == Z_OK && made == 0 && z.avail_in == 0) {
            inflateEnd(&z);
            error = "the compressed stream is cut short";
            return false;
        }
    }
    inflateEnd(&z);
    return true;
}

size_t sffFixedSize(uint64_t type)
{
    switch (type) {
    case 1: return 4;
    case 2: return 16;
    case 3: return 64;
    case 4: return 8;
    case 6: return 128;
    case 8: return 8;
    case 9: return 12;
    default: return 0;
    }
}

bool sffRecords(const unsigned char* at, const unsigned char* end, sff_read_callback& cb, std::string& error)
{
    uint64_t depth = 0;
    while (at < end) {
        uint64_t type = 0, tag = 0;
        if (!sff_reader::read_varint(at, end, type) || !sff_reader::read_varint(at, end, tag)) {
            error = "a record is cut short";
            return false;
        }
        if (type == 0) {
            if (tag == 80) {
                if (depth == 0) {
                    error = "a block is closed that was never opened";
                    return false;
                }
                --depth;
                cb.end_block();
                continue;
            }
            uint64_t value = 0;
            if (!sff_reader::read_varint(at, end, value)) {
                error = "a block marker is cut short";
                return false;
            }
            ++depth;
            cb.begin_block(tag, value);
            continue;
        }
        if (type == 7) {
            uint64_t value = 0;
            if (!sff_reader::read_varint(at, end, value)) {
                error = "an integer is cut short";
                return false;
            }
            cb.integer_value(tag, value);
            continue;
        }
        if (const size_t fixed = sffFixedSize(type)) {
            if (size_t(end - at) < fixed) {
                error = "a value is cut short";
                return false;
            }
            if (type == 1) {
                float f;
                std::memcpy(&f, at, 4);
                cb.float_value(tag, f);
            } else if (type == 4) {
                double d;
                std::memcpy(&d, at, 8);
                cb.double_value(tag, d);
            } else {
                cb.fixed_value(type, tag, at, fixed);
            }
            at += fixed;
            continue;
        }
        if (type < 32) {
            error = "unknown record type " + std::to_string(type);
            return false;
        }
        uint64_t length = 0;
        if (!sff_reader::read_varint(at, end, length)) {
            error = "a record length is cut short";
            return false;
        }
        uint32_t extra = 0;
        if (type == 33) {
            uint64_t value = 0;
            if (!sff_reader::read_varint(at, end, value)) {
                error = "a list is cut short";
                return false;
            }
            extra = static_cast<uint32_t>(value);
        }
        if (length > uint64_t(end - at)) {
            error = "a record is longer than the bytes left";
            return false;
        }
        const unsigned char* payload = at;
        at += length;
        switch (type) {
        case 33:
            if (length % 8) {
                error = "a list of 8-byte values has a broken length";
                return false;
            }
            cb.array8(tag, payload, size_t(length / 8), extra);
            break;
        case 34:
            if (length % 12) {
                error = "a list of points has a broken length";
                return false;
            }
            cb.array12(tag, payload, size_t(length / 12));
            break;
        case 41: {
            std::vector<uint32_t> values;
            const unsigned char* p = payload;
            while (p < at) {
                uint64_t v = 0;
                if (!sff_reader::read_varint(p, at, v)) {
                    error = "an integer list is cut short";
                    return false;
                }
                values.push_back(v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(v));
            }
            cb.integer_list(tag, values.data(), values.size());
            break;
        }
        case 42: {
            const std::string text(reinterpret_cast<const char*>(payload), size_t(length));
            if (tag == 32)
                cb.texture_path(text);
            else
                cb.string_value(tag, text);
            break;
        }
        case 43:
            cb.byte_array(tag, payload, size_t(length));
            break;
        default:
            error = "unknown record type " + std::to_string(type);
            return false;
        }
    }
    if (depth != 0) {
        error = "the stream ends inside a block";
        return false;
    }
    return true;
}

} // namespace

bool sff_reader::read_varint(const unsigned char*& at, const unsigned char* end, uint64_t& value)
{
    value = 0;
    for (int i = 0; i < 8; ++i) {
        if (at >= end)
            return false;
        const unsigned char b = *at++;
        value = (value << 7) | (b & 0x7f);
        if (!(b & 0x80))
            return true;
    }
    if (at >= end)
        return false;
    value = (value << 8) | *at++;
    return true;
}

bool sff_reader::read(const QByteArray& stream, sff_read_callback& callback, std::string& error)
{
    if (stream.size() < 4) {
        error = "no SFF header";
        return false;
    }
    const auto* begin = reinterpret_cast<const unsigned char*>(stream.constData());
    const auto* end = begin + stream.size();
    if (stream.startsWith("SFF0"))
        return sffRecords(begin + 4, end, callback, error);
    if (!stream.startsWith("SFZ0")) {
        error = "no SFF header";
        return false;
    }
    std::vector<unsigned char> inflated;
    if (!sffInflate(begin + 4, size_t(end - begin - 4), inflated, error))
        return false;
    return sffRecords(inflated.data(), inflated.data() + inflated.size(), callback, error);
}

} // namespace kvon
