#pragma once

// Writer of the SFF geometry stream: a four-byte header ("SFF0", or "SFZ0"
// with the records in one zlib stream) and tagged records. Unlike a bare stream writer it remembers the first failed write,
// so a caller never keeps a file that was cut short.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class sff_output_stream {
public:
    virtual ~sff_output_stream() = default;
    virtual bool write(const void* data, uint32_t count) = 0;
};

class deflating_output_stream;

class sff_writer {
public:
    sff_writer();
    sff_writer(const sff_writer&) = delete;
    sff_writer& operator=(const sff_writer&) = delete;
    ~sff_writer();

    // Plain: "SFF0" and the records go to `output`. Compressed: "SFZ0" goes
    // to `output`, the records through a zlib stream the writer owns.
    bool open(sff_output_stream* output, bool compressed = false);
    // Ends the zlib stream of a compressed writer (the destructor does it
    // too, but too late to learn of a failed write); returns ok().
    bool close();
    // True while every write so far succeeded and every block is closed.
    bool ok() const { return m_output && !m_failed && m_objectCount == 0; }
    bool compressed() const { return m_compressed; }
    bool failed() const { return m_failed; }

    void write_record(uint64_t type, uint64_t tag, uint64_t length, const void* payload);
    bool write_varint(uint32_t value);

    void begin_block(uint64_t tag, uint64_t value);
    void begin_block64() { begin_block(64, 0); }
    void begin_block66(uint64_t value) { begin_block(66, value); }
    void end_block();

    void integer_value(uint64_t tag, uint64_t value);
    void string_value(uint64_t tag, const char* text);
    void integer_list(uint64_t tag, const uint32_t* values, uint64_t count);
    void array12(uint64_t tag, const float* xyz, uint64_t count);
    void float_value(uint64_t tag, float value) { write_record(1, tag, 4, &value); }
    void double_value(uint64_t tag, double value) { write_record(4, tag, 8, &value); }
    // Types 2, 3, 6, 8, 9 carry their bytes without a length.
    void fixed_value(uint64_t type, uint64_t tag, const void* bytes, uint64_t count) { write_record(type, tag, count, bytes); }
    void byte_array(uint64_t tag, const void* bytes, uint64_t count) { write_record(43, tag, count, bytes); }
    void array8(uint64_t tag, const void* elements, uint64_t count, uint32_t extra);
    void texture_path(const char* text) { string_value(32, text); }

    void array12_tag16(const float* xyz, uint64_t count) { array12(16, xyz, count); }
    void array12_tag17(const float* xyz, uint64_t count) { array12(17, xyz, count); }
    void integer_list_tag19(const uint32_t* values, uint64_t count) { integer_list(19, values, count); }
    void string_tag34(const char* text) { string_value(34, text); }

    // The varint bytes of `value` (at most nine).
    static size_t encode_varint(uint64_t value, unsigned char* out);

private:
    void put(const void* data, uint64_t count);
    void put_varint(uint64_t value);

    sff_output_stream* m_output = nullptr;
    std::unique_ptr<deflating_output_stream> m_deflating;
    std::vector<unsigned char> m_scratch;
    uint64_t m_objectCount = 0;
    bool m_failed = false;
    bool m_compressed = false;
};

} // namespace kvon
