#include "TextureReplacingReader.h"

#include "sff_write.h"

#include <QFileInfo>
#include <QString>

#include <vector>

namespace kvon {

TextureReplacingReader::TextureReplacingReader(sff_writer* writer, const std::wstring& replacementName,
                                               std::wstring textureRoot)
    : m_writer(writer), m_name(QString::fromStdWString(replacementName).toStdString()), m_root(std::move(textureRoot))
{
}

std::string TextureReplacingReader::replaced(const std::string& text) const
{
    const size_t slash = text.find_last_of("/\\");
    if (slash == std::string::npos)
        return text;
    const std::string file = text.substr(slash + 1);
    // K.A.B.E or K.A.B.C.E, split at the first dots.
    std::vector<size_t> dots;
    for (size_t i = 0; i < file.size() && dots.size() < 4; ++i)
        if (file[i] == '.')
            dots.push_back(i);
    if (dots.size() < 3)
        return text;
    const std::string kind = file.substr(0, dots[0]);
    if (kind != "Grate" && kind != "Cover")
        return text;
    const std::string b = file.substr(dots[1] + 1, dots[2] - dots[1] - 1);
    std::string c = "base";
    std::string extension = file.substr(dots[2]);
    if (dots.size() == 4) {
        c = file.substr(dots[2] + 1, dots[3] - dots[2] - 1);
        extension = file.substr(dots[3]);
    }
    const std::string stem = "shared_textures/DrainageStructure/" + kind + "/" + m_name + "/" + b + "/" + kind + "." + m_name
        + "." + b + "." + c;
    for (const std::string& candidate : {stem + ".png", stem + extension, stem + ".jpg"})
        if (QFileInfo(QString::fromStdWString(m_root) + QString::fromStdString(candidate)).isFile())
            return candidate;
    return text;
}

void TextureReplacingReader::begin_block(uint64_t tag, uint64_t value) { m_writer->begin_block(tag, value); }
void TextureReplacingReader::end_block() { m_writer->end_block(); }
void TextureReplacingReader::integer_value(uint64_t tag, uint64_t value) { m_writer->integer_value(tag, value); }
void TextureReplacingReader::float_value(uint64_t tag, float value) { m_writer->float_value(tag, value); }
void TextureReplacingReader::double_value(uint64_t tag, double value) { m_writer->double_value(tag, value); }

void TextureReplacingReader::fixed_value(uint64_t type, uint64_t tag, const unsigned char* bytes, size_t count)
{
    m_writer->fixed_value(type, tag, bytes, count);
}

void TextureReplacingReader::string_value(uint64_t tag, const std::string& text)
{
    m_writer->string_value(tag, text.c_str());
}

void TextureReplacingReader::texture_path(const std::string& text) { m_writer->texture_path(replaced(text).c_str()); }

void TextureReplacingReader::integer_list(uint64_t tag, const uint32_t* values, size_t count)
{
    m_writer->integer_list(tag, values, count);
}

void TextureReplacingReader::array12(uint64_t tag, const unsigned char* elements, size_t count)
{
    m_writer->write_record(34, tag, count * 12, elements);
}

void TextureReplacingReader::array8(uint64_t tag, const unsigned char* elements, size_t count, uint32_t extra)
{
    m_writer->array8(tag, elements, count, extra);
}

void TextureReplacingReader::byte_array(uint64_t tag, const unsigned char* bytes, size_t count)
{
    m_writer->byte_array(tag, bytes, count);
}

} // namespace kvon
