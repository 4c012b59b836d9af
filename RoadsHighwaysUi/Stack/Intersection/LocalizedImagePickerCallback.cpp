/*
 * Turns an enumeration value and a picture name into a picker entry, using the value-to-text map
 * handed over at construction.
 */
#include "LocalizedImagePickerCallback.h"

#include <QString>

namespace kvon::Stack::Intersection {

LocalizedImagePickerCallback::LocalizedImagePickerCallback(TextMap valueTexts) : m_valueTexts(std::move(valueTexts)) {}

LocalizedImagePickerCallback::~LocalizedImagePickerCallback() = default;

void LocalizedImagePickerCallback::addImage(const char* value, const char* picture)
{
    const auto text = m_valueTexts.find(value);
    if (text == m_valueTexts.end())
        return;
    // Picture names are read as Latin-1, so keep them within that character set.
    const std::wstring path = searchPath().resolve(QString::fromLatin1(picture).toStdWString());
    m_entries.emplace_back(text->second, QString::fromStdWString(path).toStdString());
}

} // namespace kvon::Stack::Intersection
