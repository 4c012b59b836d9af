#include "ImportSetclassCommandHandler.h"

#include <UIPlatform/API/styles/DirectivePath.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <utility>

namespace kvon {
namespace uiplatform {
namespace styles {
namespace {

// Bases a class may have above it (the chain is walked on every @setclass),
// and imports inside imports (each holds a stack frame and an open walk).
constexpr size_t kImportSetclassMaxNesting = 50;

} // namespace

// A class derived from a base lives in the base's sub-class table; a
// redefinition empties the body in place, so derived classes keep their base.
struct ImportSetclassCommandHandler::ClassRecord {
    std::wstring name;
    Tokens body;
    ClassTable subclasses;
    ClassRecord* base = nullptr;
};

std::unique_ptr<TokenHandler> ImportSetclassCommandHandler::Factory::create(const std::wstring& sheetPath)
{
    return std::unique_ptr<TokenHandler>(new ImportSetclassCommandHandler(sheetPath));
}

ImportSetclassCommandHandler::ImportSetclassCommandHandler(const std::wstring& sheetPath)
    : m_sheetPath(sheetPath)
{
}

ImportSetclassCommandHandler::~ImportSetclassCommandHandler() = default;

std::vector<std::wstring> ImportSetclassCommandHandler::handledTokens() const
{
    return {L"@import", L"@defclass", L"@setclass", L"@define", L"@use"};
}

bool ImportSetclassCommandHandler::hasError() const
{
    return m_error;
}

void ImportSetclassCommandHandler::setOptions(std::shared_ptr<StyleSheetReaderOptions> options)
{
    m_options = std::move(options);
}

bool ImportSetclassCommandHandler::isPreprocessorHandler() const
{
    return true;
}

TokenHandler::Tokens ImportSetclassCommandHandler::fail(const wchar_t* message)
{
    KVON_LOG(Log::Warning, message);
    m_error = true;
    return {};
}

TokenHandler::Tokens ImportSetclassCommandHandler::replaceTokens(Cursor& cursor, Cursor end)
{
    const std::wstring& directive = *cursor;
    if (directive == L"@import")
        return handleImport(cursor, end);
    if (directive == L"@defclass")
        return handleDefclass(cursor, end);
    if (directive == L"@setclass")
        return handleSetclass(cursor, end);
    if (directive == L"@define")
        return handleDefine(cursor, end);
    if (directive == L"@use")
        return handleUse(cursor, end);
    return fail(L"Failed to tokenize style sheet file");
}

TokenHandler::Tokens ImportSetclassCommandHandler::handleImport(Cursor& cursor, Cursor end)
{
    using T = StyleSheetTokenizer;
    if (!T::AdvanceAndTest(cursor, end, L"url") || !T::AdvanceAndTest(cursor, end, L"(")
        || !T::Advance(cursor, end))
        return fail(L"Failed to tokenize style sheet @import url");
    if (!importFile(detail::ResolveDirectivePath(*m_options, *cursor)))
        return fail(L"Failed to @import style sheet file");
    if (!T::AdvanceAndTest(cursor, end, L")") || !T::AdvanceAndTest(cursor, end, L";"))
        return fail(L"Failed to tokenize style sheet @import url");
    T::AdvanceOverNewline(cursor, end);
    return {};
}

// An imported file is a library of definitions: only its "@import",
// "@defclass" and "@define" directives and its class definitions count, and
// every token starting with "." must open a class definition.
bool ImportSetclassCommandHandler::importFile(const std::wstring& path)
{
    if (m_importDepth >= kImportSetclassMaxNesting) {
        fail(L"Maximum recursion level exceeded while processing style sheet file");
        return false;
    }
    struct Nested {
        size_t& depth;
        explicit Nested(size_t& d) : depth(d) { ++depth; }
        ~Nested() { --depth; }
    } nested(m_importDepth);
    StyleSheetReader& reader = m_options->reader();
    // The walk runs with the file on the stack, so nested imports resolve
    // against its folder and an import cycle is refused.
    reader.runInContext(path, [this, &reader] {
        const Tokens tokens = reader.readTokens(m_options->topFileName());
        auto it = tokens.cbegin();
        const auto end = tokens.cend();
        while (it != end && !m_error) {
            const std::wstring& token = *it;
            if (!token.empty() && token.front() == L'.') {
                if (!defineClass(it, end))
                    fail(L"Failed to tokenize style sheet file.");
            } else if (token == L"@import") {
                handleImport(it, end);
            } else if (token == L"@defclass") {
                handleDefclass(it, end);
            } else if (token == L"@define") {
                handleDefine(it, end);
            } else {
                ++it;
            }
        }
    });
    if (reader.hasError() && !m_error)
        fail(L"Failed to tokenize style sheet file.");
    return !m_error && !reader.hasError();
}

// Starts on a token ".name" or ".name.base"; on success leaves the cursor
// after the line that holds the closing "}".
bool ImportSetclassCommandHandler::defineClass(Cursor& cursor, Cursor end)
{
    using T = StyleSheetTokenizer;
    const std::wstring classToken = cursor->substr(1);
    std::wstring name = classToken;
    ClassRecord* base = nullptr;
    const size_t dot = classToken.find(L'.');
    if (dot != std::wstring::npos) {
        name = classToken.substr(0, dot);
        const std::wstring baseName = classToken.substr(dot + 1);
        if (baseName.find(L'.') != std::wstring::npos)
            return false;
        if (!baseName.empty()) {
            base = findClass(baseName);
            if (!base)
                return false;
        }
    }

    ClassTable& table = base ? base->subclasses : m_classes;
    auto slot = table.find(name);
    if (slot != table.end()) {
        slot->second->body.clear();
    } else {
        const std::vector<std::wstring> path = basePath(base);
        if (path.size() >= kImportSetclassMaxNesting) {
            KVON_LOG(Log::Warning, "Maximum class nesting level exceeded while processing style sheet file");
            return false;
        }
        slot = table.emplace(name, std::make_unique<ClassRecord>()).first;
        slot->second->name = name;
        slot->second->base = base;
        // The search meets a table before the tables below it and sibling
        // tables in name order: the order of their base paths as sequences.
        ClassRecord*& indexed = m_classIndex[name];
        if (!indexed || path < basePath(indexed->base))
            indexed = slot->second.get();
    }
    ClassRecord* record = slot->second.get();

    if (!T::AdvanceAndTest(cursor, end, L"{"))
        return false;
    T::AdvanceOverNewline(cursor, end);
    // Braces are not counted: the body ends at the first "}".
    Tokens body;
    while (cursor != end && *cursor != L"}")
        body.push_back(*cursor++);
    if (cursor == end)
        return false;
    T::RemoveTrailingTabSpace(body);
    record->body = std::move(body);
    T::AdvanceOverNewline(cursor, end);
    return true;
}

ImportSetclassCommandHandler::ClassRecord* ImportSetclassCommandHandler::findClass(const std::wstring& name) const
{
    const auto found = m_classIndex.find(name);
    return found == m_classIndex.end() ? nullptr : found->second;
}

// The names of `base` and its bases, outermost first.
std::vector<std::wstring> ImportSetclassCommandHandler::basePath(const ClassRecord* base)
{
    std::vector<std::wstring> path;
    for (const ClassRecord* r = base; r; r = r->base)
        path.push_back(r->name);
    std::reverse(path.begin(), path.end());
    return path;
}

TokenHandler::Tokens ImportSetclassCommandHandler::handleDefclass(Cursor& cursor, Cursor end)
{
    if (!StyleSheetTokenizer::Advance(cursor, end) || cursor->empty() || cursor->front() != L'.'
        || !defineClass(cursor, end))
        return fail(L"Failed to tokenize style sheet @defclass definition");
    return {};
}

TokenHandler::Tokens ImportSetclassCommandHandler::handleSetclass(Cursor& cursor, Cursor end)
{
    using T = StyleSheetTokenizer;
    if (!T::Advance(cursor, end))
        return fail(L"Failed to tokenize style sheet @setclass definition");
    const ClassRecord* record = findClass(*cursor);
    if (!record)
        return fail(L"Failed to find style sheet @setclass class");
    if (!T::AdvanceAndTest(cursor, end, L";"))
        return fail(L"Failed to tokenize style sheet @setclass definition");
    T::AdvanceOverNewline(cursor, end);

    std::vector<const ClassRecord*> chain;
    for (const ClassRecord* r = record; r; r = r->base)
        chain.push_back(r);
    Tokens bodies;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        bodies.insert(bodies.end(), (*it)->body.begin(), (*it)->body.end());
    return m_options->reader().expandTokens(std::move(bodies), true, 0);
}

TokenHandler::Tokens ImportSetclassCommandHandler::handleDefine(Cursor& cursor, Cursor end)
{
    using T = StyleSheetTokenizer;
    if (!T::Advance(cursor, end))
        return fail(L"Failed to tokenize style sheet @define definition");
    const std::wstring name = *cursor;
    // The significant tokens of the rest of the line, joined without the
    // spaces and comments between them.
    std::wstring value;
    while (T::AdvanceUntilNewline(cursor, end))
        value += *cursor;
    if (value.empty()) {
        KVON_LOG(Log::Warning, "Failed to tokenize style sheet @define definition. No value tokens found.");
        return fail(L"Failed to tokenize style sheet @define definition");
    }
    m_defines[name] = value;
    T::AdvanceOverNewline(cursor, end);
    return {};
}

TokenHandler::Tokens ImportSetclassCommandHandler::handleUse(Cursor& cursor, Cursor end)
{
    if (!StyleSheetTokenizer::Advance(cursor, end))
        return fail(L"Failed to tokenize style sheet @use definition");
    const std::wstring& name = *cursor++;
    const auto found = m_defines.find(name);
    if (found == m_defines.end()) {
        KVON_LOG(Log::Warning, "Failed to tokenize style sheet @use definition. No tokens found for identifier ["
                                   << name << "].");
        m_error = true;
        return {};
    }
    return {found->second};
}

} // namespace styles
} // namespace uiplatform
} // namespace kvon
