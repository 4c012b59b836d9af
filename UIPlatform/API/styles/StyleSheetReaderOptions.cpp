/*
 * Keeps what one reading shares with its handlers: an image mapper with its key, a stack of paths
 * and a pointer to the reader. Both mapper setters write mapper and key together, so that the key
 * fits the mapper in use. A pushFileName that answers true needs its own popFileName, and
 * setReader has to run before reader().
 */
#include "StyleSheetReaderOptions.h"

#include <QString>

#include <algorithm>
#include <cassert>
#include <vector>

namespace kvon {
namespace uiplatform {
namespace styles {

struct StyleSheetReaderOptions::Impl {
    ImageMapper imageMapper;
    std::wstring mapperKey;
    std::vector<std::wstring> fileStack;
    StyleSheetReader* reader = nullptr;
};

StyleSheetReaderOptions::StyleSheetReaderOptions()
    : m_impl(std::make_unique<Impl>())
{
}

StyleSheetReaderOptions::~StyleSheetReaderOptions() = default;
StyleSheetReaderOptions::StyleSheetReaderOptions(StyleSheetReaderOptions&&) noexcept = default;
StyleSheetReaderOptions& StyleSheetReaderOptions::operator=(StyleSheetReaderOptions&&) noexcept = default;

const StyleSheetReaderOptions::ImageMapper& StyleSheetReaderOptions::imageMapper() const
{
    return m_impl->imageMapper;
}

void StyleSheetReaderOptions::setImageMapper(ImageMapper mapper)
{
    m_impl->imageMapper = std::move(mapper);
    // A freely given function has no key that could describe it. An old key from setImageAliases
    // would name a mapper no longer in use.
    m_impl->mapperKey.clear();
}

void StyleSheetReaderOptions::setImageAliases(std::vector<std::string> aliases, std::string image)
{
    // The names cannot hold a NUL: it parts them in the key.
    std::string key;
    // Aliases "a" and "b" with image "c" give a, NUL, b, NUL, c; without the NULs the single alias
    // "ab" would give the same key.
    for (const std::string& alias : aliases)
        key += alias + '\0';
    key += image;
    m_impl->mapperKey = QString::fromStdString(key).toStdWString();
    // Moves the names away, so the key has to be built first. A name that is no alias gives an
    // empty string.
    m_impl->imageMapper = [aliases = std::move(aliases), image = std::move(image)](const std::string&,
                                                                                  const std::string& name) {
        return std::find(aliases.begin(), aliases.end(), name) != aliases.end() ? image : std::string();
    };
}

const std::wstring& StyleSheetReaderOptions::mapperKey() const
{
    return m_impl->mapperKey;
}

bool StyleSheetReaderOptions::pushFileName(const std::wstring& path)
{
    auto& stack = m_impl->fileStack;
    // Searches the whole stack, so a cycle through several sheets (a, b, a) is found too.
    if (std::find(stack.begin(), stack.end(), path) != stack.end())
        return false;
    stack.push_back(path);
    return true;
}

bool StyleSheetReaderOptions::popFileName()
{
    if (m_impl->fileStack.empty())
        return false;
    m_impl->fileStack.pop_back();
    return true;
}

const std::wstring& StyleSheetReaderOptions::topFileName() const
{
    // Static because a reference is returned; one to a stack entry lasts only until that entry is
    // popped or the stack grows.
    static const std::wstring none;
    return m_impl->fileStack.empty() ? none : m_impl->fileStack.back();
}

StyleSheetReader& StyleSheetReaderOptions::reader()
{
    assert(m_impl->reader);
    return *m_impl->reader;
}

void StyleSheetReaderOptions::setReader(StyleSheetReader& reader)
{
    m_impl->reader = &reader;
}

} // namespace styles
} // namespace uiplatform
} // namespace kvon
