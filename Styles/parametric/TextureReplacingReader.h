#pragma once

// Copies an SFF stream record by record into a writer, pointing the cover
// and grate textures of drainage structures at the shared texture folder
// when a matching image lies there.

#include "sff_read.h"

#include <string>

namespace kvon {

class sff_writer;

class TextureReplacingReader : public sff_read_callback {
public:
    // `textureRoot` ends with a separator: candidates are appended to it.
    TextureReplacingReader(sff_writer* writer, const std::wstring& replacementName, std::wstring textureRoot);

    void begin_block(uint64_t tag, uint64_t value) override;
    void end_block() override;
    void integer_value(uint64_t tag, uint64_t value) override;
    void float_value(uint64_t tag, float value) override;
    void double_value(uint64_t tag, double value) override;
    void fixed_value(uint64_t type, uint64_t tag, const unsigned char* bytes, size_t count) override;
    void string_value(uint64_t tag, const std::string& text) override;
    void texture_path(const std::string& text) override;
    void integer_list(uint64_t tag, const uint32_t* values, size_t count) override;
    void array12(uint64_t tag, const unsigned char* elements, size_t count) override;
    void array8(uint64_t tag, const unsigned char* elements, size_t count, uint32_t extra) override;
    void byte_array(uint64_t tag, const unsigned char* bytes, size_t count) override;

    // The path `text` is rewritten to, or `text` itself.
    std::string replaced(const std::string& text) const;

private:
    sff_writer* m_writer;
    std::string m_name;
    std::wstring m_root;
};

} // namespace kvon
