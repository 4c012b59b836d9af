#pragma once

#include <UIPlatform/API/styles/TokenHandler.h>

#include <cstdint>

namespace kvon {
namespace uiplatform {
namespace styles {

// "@image(key, name?params);" and "@imagealias(key, alias?params);" ->
// url('<png file>'). The image is rendered once per process for each
// distinct key and image request into the render folder; "@imagealias" first turns
// the alias into a resource name with the options' image mapper.
//
// A name that is an image file in the folder of the sheet being read is
// scaled from that file; any other goes to the resource renderer of the key
// (IResourceRenderer), the empty name standing for the renderer's fallback.
// Names never leave their folder: an absolute name or one with a ".." part
// is refused and renders as the empty name.
//
// Parameters: size=N | WxH, supersampling=N | XxY (each at most 255),
// background, multiplycolor, addcolor, subcolor = #rrggbb[aa] |
// rgb(...) | rgba(...) | hsv(...) | hsva(...) | a colour name. An image
// (or image file) of more than IResourceRenderer::MaxImagePixels pixels,
// supersampling included, is refused like one that can't be rendered, and
// so is any image once a reading has rendered twice that many afresh.
class ResourceRendererCommandHandler : public TokenHandler {
public:
    class Factory : public TokenHandler::Factory {
    public:
        // Shared by the factory and every handler it made: the render folder
        // and the render cache.
        struct Data;

        explicit Factory(const std::wstring& renderFolder);
        ~Factory() override;

        std::unique_ptr<TokenHandler> create(const std::wstring& sheetPath) override;

    private:
        std::shared_ptr<Data> m_data;
    };

    std::vector<std::wstring> handledTokens() const override;
    Tokens replaceTokens(Cursor& cursor, Cursor end) override;
    bool hasError() const override;
    void setOptions(std::shared_ptr<StyleSheetReaderOptions> options) override;

private:
    explicit ResourceRendererCommandHandler(std::shared_ptr<Factory::Data> data);

    Tokens fail();

    std::shared_ptr<Factory::Data> m_data;
    std::shared_ptr<StyleSheetReaderOptions> m_options;
    bool m_error = false;
    // Pixels this reading may still render afresh.
    std::int64_t m_pixelBudget;
};

} // namespace styles
} // namespace uiplatform
} // namespace kvon
