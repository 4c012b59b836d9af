/*
 * Replaces an include directive with the expanded tokens of the sheet it names. replaceTokens
 * moves the caller's cursor over the directive while reading the path, has the reader expand that
 * sheet in a context of its own, and returns the result. A failure logs, sets an error flag that
 * stays set, and yields no tokens. The options must be set before replaceTokens runs, since the
 * reader comes from them.
 */
#include "IncludeCommandHandler.h"

#include <UIPlatform/API/styles/DirectivePath.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <Oriv_Platform/Log.h>

namespace kvon {
namespace uiplatform {
namespace styles {

std::unique_ptr<TokenHandler> IncludeCommandHandler::Factory::create(const std::wstring&)
{
    // A plain new, because std::make_unique could not reach the private constructor.
    return std::unique_ptr<TokenHandler>(new IncludeCommandHandler);
}

std::vector<std::wstring> IncludeCommandHandler::handledTokens() const
{
    return {L"@include"};
}

bool IncludeCommandHandler::hasError() const
{
    return m_error;
}

void IncludeCommandHandler::setOptions(std::shared_ptr<StyleSheetReaderOptions> options)
{
    m_options = std::move(options);
}

bool IncludeCommandHandler::isPreprocessorHandler() const
{
    return true;
}

TokenHandler::Tokens IncludeCommandHandler::fail(const wchar_t* message)
{
    KVON_LOG(Log::Warning, message);
    m_error = true;
    return {};
}

TokenHandler::Tokens IncludeCommandHandler::replaceTokens(Cursor& cursor, Cursor end)
{
    using T = StyleSheetTokenizer;
    if (!T::AdvanceAndTest(cursor, end, L"url") || !T::AdvanceAndTest(cursor, end, L"(")
        || !T::Advance(cursor, end))
        return fail(L"Failed to tokenize style sheet @include url");

    // The included sheet is read before the closing ")" and ";" are checked.
    StyleSheetReader& reader = m_options->reader();
    // Resolved before the context changes: inside it, a relative path would be taken from the
    // included sheet's own folder.
    const std::wstring path = detail::ResolveDirectivePath(*m_options, *cursor);
    Tokens replacement;
    reader.runInContext(path, [&reader, &replacement, &path] {
        replacement = reader.expandTokens(reader.readTokens(path), true, 0);
    });
    if (reader.hasError())
        return fail(L"Failed to tokenize style sheet file");
    if (!T::AdvanceAndTest(cursor, end, L")") || !T::AdvanceAndTest(cursor, end, L";"))
        return fail(L"Failed to tokenize style sheet file");
    // Consume the rest of the directive's line, so it leaves no empty line.
    T::AdvanceOverNewline(cursor, end);
    return replacement;
}

} // namespace styles
} // namespace uiplatform
} // namespace kvon
