#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kvon {
namespace uiplatform {
namespace styles {

class StyleSheetReader;

// What one reading shares with its directive handlers: the caller's image
// mapper, the stack of sheets being read and the reader itself.
class StyleSheetReaderOptions {
public:
    // (renderer key, resource name) -> resource name, all UTF-8. Turns the
    // alias of an "@imagealias" directive into the image to render.
    using ImageMapper = std::function<std::string(const std::string& rendererKey,
                                                  const std::string& resourceName)>;

    StyleSheetReaderOptions();
    ~StyleSheetReaderOptions();
    StyleSheetReaderOptions(StyleSheetReaderOptions&&) noexcept;
    StyleSheetReaderOptions& operator=(StyleSheetReaderOptions&&) noexcept;
    StyleSheetReaderOptions(const StyleSheetReaderOptions&) = delete;
    StyleSheetReaderOptions& operator=(const StyleSheetReaderOptions&) = delete;

    const ImageMapper& imageMapper() const;
    // `mapperKey`, when not empty, names everything the mapper's answers
    // depend on: ApplyStyle then keeps the reading's result under it, as it
    // keeps readings without options.
    void setImageMapper(ImageMapper mapper, std::wstring mapperKey = std::wstring());
    const std::wstring& mapperKey() const;

    // False when the same path is already on the stack (a sheet that would
    // include itself); otherwise pushes it.
    bool pushFileName(const std::wstring& path);
    // False when the stack is empty.
    bool popFileName();
    // The sheet being read, or an empty string.
    const std::wstring& topFileName() const;

    // The reader that uses these options; set by its constructor.
    StyleSheetReader& reader();
    void setReader(StyleSheetReader& reader);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace styles
} // namespace uiplatform
} // namespace kvon
