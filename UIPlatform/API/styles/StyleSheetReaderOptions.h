#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    void setImageMapper(ImageMapper mapper);
    // The mapper that turns each of `aliases` into `image` and nothing else.
    // Its key is made of those same names, so it names everything the
    // mapper's answers depend on: ApplyStyle then keeps the reading's result
    // under it, as it keeps readings without options.
    void setImageAliases(std::vector<std::string> aliases, std::string image);
    // Empty for a mapper set by setImageMapper.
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
