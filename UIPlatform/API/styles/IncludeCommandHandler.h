/*
 * Declares the handler that puts another sheet's expanded content in place of an include
 * directive; its factory makes it, and it keeps its options and error state between directives.
 */
#pragma once

#include <UIPlatform/API/styles/TokenHandler.h>

namespace kvon {
namespace uiplatform {
namespace styles {

// "@include url(path);" -> the expanded content of that sheet.
class IncludeCommandHandler : public TokenHandler {
public:
    class Factory : public TokenHandler::Factory {
    public:
        std::unique_ptr<TokenHandler> create(const std::wstring& sheetPath) override;
    };

    std::vector<std::wstring> handledTokens() const override;
    Tokens replaceTokens(Cursor& cursor, Cursor end) override;
    bool hasError() const override;
    void setOptions(std::shared_ptr<StyleSheetReaderOptions> options) override;
    bool isPreprocessorHandler() const override;

private:
    // Private, so other code has to go through Factory, which may call it as a nested class.
    IncludeCommandHandler() = default;

    Tokens fail(const wchar_t* message);

    std::shared_ptr<StyleSheetReaderOptions> m_options;
    bool m_error = false;
};

} // namespace styles
} // namespace uiplatform
} // namespace kvon
