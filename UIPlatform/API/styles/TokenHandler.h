#pragma once

#include <UIPlatform/API/styles/StyleSheetTokenizer.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {
namespace uiplatform {
namespace styles {

class StyleSheetReaderOptions;

// Expands the directive tokens of the extended style sheets. A reader asks
// every registered factory for a fresh handler, so a handler's definitions
// last for one reading.
class TokenHandler {
public:
    using Tokens = StyleSheetTokenizer::Tokens;
    using Cursor = StyleSheetTokenizer::Cursor;

    class Factory {
    public:
        virtual ~Factory() = default;
        // A new handler for a reader of the sheet at `sheetPath`, or none.
        virtual std::unique_ptr<TokenHandler> create(const std::wstring& sheetPath) = 0;
    };

    virtual ~TokenHandler() = default;

    // The directive tokens this handler expands ("@include", ...).
    virtual std::vector<std::wstring> handledTokens() const = 0;

    // Called with the cursor on a directive token; returns the replacement
    // and leaves the cursor on the first token after what it consumed.
    virtual Tokens replaceTokens(Cursor& cursor, Cursor end) = 0;

    virtual bool hasError() const = 0;

    virtual void setOptions(std::shared_ptr<StyleSheetReaderOptions> options) { (void)options; }

    // Preprocessor handlers run in every pass of a read, the others only in
    // the last one.
    virtual bool isPreprocessorHandler() const { return false; }

protected:
    TokenHandler() = default;
    TokenHandler(const TokenHandler&) = delete;
    TokenHandler& operator=(const TokenHandler&) = delete;
};

} // namespace styles
} // namespace uiplatform
} // namespace kvon
