#pragma once

// Reader of the SFF geometry stream, plain ("SFF0") or zlib-compressed
// ("SFZ0"). Every length is checked against the bytes left and the inflated
// size is capped, so a damaged or hostile file reads short, never past its
// end.

#include <cstddef>
#include <cstdint>
#include <string>

class QByteArray;

namespace kvon {

// One call per record; the base does nothing, so a reader overrides what it
// needs. Arrays point into the stream's bytes (little-endian, unaligned
// copies are the caller's).
class sff_read_callback {
public:
    virtual ~sff_read_callback();
    virtual void begin_block(uint64_t tag, uint64_t value);
    virtual void end_block();
    virtual void integer_value(uint64_t tag, uint64_t value);
    virtual void float_value(uint64_t tag, float value);
    virtual void double_value(uint64_t tag, double value);
    // Types 2, 3, 6, 8, 9: fixed-size values.
    virtual void fixed_value(uint64_t type, uint64_t tag, const unsigned char* bytes, size_t count);
    virtual void string_value(uint64_t tag, const std::string& text);
    virtual void texture_path(const std::string& text);
    virtual void integer_list(uint64_t tag, const uint32_t* values, size_t count);
    virtual void array12(uint64_t tag, const unsigned char* elements, size_t count);
    virtual void array8(uint64_t tag, const unsigned char* elements, size_t count, uint32_t extra);
    virtual void byte_array(uint64_t tag, const unsigned char* bytes, size_t count);
};

class sff_reader {
public:
    // Inflated streams above this are refused.
    static constexpr size_t MaxInflatedBytes = size_t(512) * 1024 * 1024;

    // False, with `error` set, at the first record that does not fit.
    static bool read(const QByteArray& stream, sff_read_callback& callback, std::string& error);
    // Decodes one varint at `at`, moving it; false when the bytes end first.
    static bool read_varint(const unsigned char*& at, const unsigned char* end, uint64_t& value);
};

} // namespace kvon
