#include "StyleSheetReaderOptions.h"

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

void StyleSheetReaderOptions::setImageMapper(ImageMapper mapper, std::wstring mapperKey)
{
    m_impl->imageMapper = std::move(mapper);
    m_impl->mapperKey = std::move(mapperKey);
}

const std::wstring& StyleSheetReaderOptions::mapperKey() const
{
    return m_impl->mapperKey;
}

bool StyleSheetReaderOptions::pushFileName(const std::wstring& path)
{
    auto& stack = m_impl->fileStack;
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
