#include "StyleSheetReader.h"

#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <QFileInfo>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace kvon {
namespace uiplatform {
namespace styles {
namespace {

constexpr int kReaderMaxExpansionLevel = 50;

// Characters one reading may take in and hand out, counted in every file
// read and every expansion, nested ones included. A class that sets another
// twice doubles the text per level, so a sheet of a kilobyte could otherwise
// ask for gigabytes. The largest shipped sheet counts 8,548.
constexpr size_t kReaderMaxExpandedCharacters = 1'000'000;

// An empty token still costs a step.
size_t readerTokenCost(const std::wstring& token)
{
    return token.empty() ? 1 : token.size();
}

struct ReaderHandlerRegistry {
    std::mutex mutex;
    std::vector<TokenHandler::Factory*> factories;
};

ReaderHandlerRegistry& readerHandlerRegistry()
{
    static ReaderHandlerRegistry s;
    return s;
}

struct ReaderSheetCache {
    std::mutex mutex;
    std::map<std::wstring, std::wstring> sheets;
    bool disabled = false;
};

ReaderSheetCache& readerSheetCache()
{
    static ReaderSheetCache s;
    return s;
}

// The tokens of style files read for ApplyStyle, kept for the process: nearly
// every widget of the home screen names the same configuration sheet, and
// reading, decoding and splitting it each time was most of a reading's work.
// An entry is used only while its file keeps its device, inode, size and
// modification time.
struct ReaderFileEntry {
    File::Stamp stamp;
    size_t characters = 0;
    StyleSheetTokenizer::Tokens tokens;
};

struct ReaderFileCache {
    std::mutex mutex;
    std::map<std::wstring, ReaderFileEntry> files;
};

ReaderFileCache& readerFileCache()
{
    static ReaderFileCache s;
    return s;
}

// Expanded sheets depend on the directive handlers that made them (rendered
// images live in a handler's folder), so a change of handlers drops them.
void readerForgetExpandedSheets()
{
    {
        ReaderSheetCache& cache = readerSheetCache();
        std::lock_guard<std::mutex> lock(cache.mutex);
        cache.sheets.clear();
    }
    ReaderFileCache& files = readerFileCache();
    std::lock_guard<std::mutex> lock(files.mutex);
    files.files.clear();
}

// Main thread only, like ApplyStyle.
std::vector<std::shared_ptr<IStyleSheetReaderObserver>>& readerObservers()
{
    static std::vector<std::shared_ptr<IStyleSheetReaderObserver>> s;
    return s;
}

} // namespace

struct StyleSheetReader::Impl {
    std::wstring sheetPath;
    std::wstring configPath;
    std::vector<std::unique_ptr<TokenHandler>> handlers;
    std::map<std::wstring, TokenHandler*> tokenTable;
    // The first characters of the claimed tokens: most tokens of a sheet
    // start with none of them and are passed on without a look-up.
    std::wstring tokenStarts;
    bool emptyTokenClaimed = false;
    std::shared_ptr<StyleSheetReaderOptions> options;
    bool error = false;
    // Set for readings of ApplyStyle while its caching is on.
    bool useFileCache = false;
    int expansionsRunning = 0;
    size_t expandedCharacters = 0;

    // False, with the error set, once the reading passes its size limit.
    bool charge(size_t characters)
    {
        if (characters <= kReaderMaxExpandedCharacters - expandedCharacters) {
            expandedCharacters += characters;
            return true;
        }
        expandedCharacters = kReaderMaxExpandedCharacters;
        if (!error)
            KVON_LOG(Log::Warning, "Maximum expanded size exceeded while processing style sheet file "
                                       << options->topFileName());
        error = true;
        return false;
    }
};

StyleSheetReader::StyleSheetReader(const std::wstring& sheetPath, const std::wstring& configPath,
                                   std::shared_ptr<StyleSheetReaderOptions> options)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->sheetPath = sheetPath;
    m_impl->configPath = configPath;
    {
        ReaderHandlerRegistry& registry = readerHandlerRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        for (TokenHandler::Factory* factory : registry.factories) {
            if (std::unique_ptr<TokenHandler> handler = factory->create(sheetPath))
                m_impl->handlers.push_back(std::move(handler));
        }
    }
    // A token claimed twice goes to the later handler.
    for (const auto& handler : m_impl->handlers)
        for (const std::wstring& token : handler->handledTokens())
            m_impl->tokenTable[token] = handler.get();
    for (const auto& claimed : m_impl->tokenTable) {
        if (claimed.first.empty())
            m_impl->emptyTokenClaimed = true;
        else if (m_impl->tokenStarts.find(claimed.first.front()) == std::wstring::npos)
            m_impl->tokenStarts.push_back(claimed.first.front());
    }

    m_impl->options = options ? std::move(options) : std::make_shared<StyleSheetReaderOptions>();
    m_impl->options->setReader(*this);
    for (const auto& handler : m_impl->handlers)
        handler->setOptions(m_impl->options);
}

StyleSheetReader::~StyleSheetReader() = default;

// The options point back at the reader object, so a move re-points them.
StyleSheetReader::StyleSheetReader(StyleSheetReader&& other) noexcept
    : m_impl(std::move(other.m_impl))
{
    if (m_impl)
        m_impl->options->setReader(*this);
}

StyleSheetReader& StyleSheetReader::operator=(StyleSheetReader&& other) noexcept
{
    if (this != &other) {
        m_impl = std::move(other.m_impl);
        if (m_impl)
            m_impl->options->setReader(*this);
    }
    return *this;
}

std::wstring StyleSheetReader::read(bool leaveOutComments)
{
    Tokens result;
    m_impl->expandedCharacters = 0;
    runInContext(m_impl->sheetPath, [this, &result] {
        if (!m_impl->configPath.empty())
            result = expandTokens(readTokens(m_impl->configPath), true, 0);
        // The configuration sheet's text is dropped; its definitions stay in
        // the handlers for the sheet.
        result = expandTokens(readTokens(m_impl->sheetPath), true, 0);
        result = expandTokens(std::move(result), false, 0);
    });
    if (m_impl->error)
        result.clear();
    return StyleSheetTokenizer::Assemble(result, leaveOutComments);
}

StyleSheetReader::Tokens StyleSheetReader::readTokens(const std::wstring& path)
{
    // Only regular files: a device or a pipe could be endless or block.
    const QFileInfo info(QString::fromStdWString(path));
    if (!info.isFile()) {
        KVON_LOG(Log::Warning, "Unable to open style sheet file " << path);
        return {};
    }
    // Bytes are at least as many as characters: a file past the limit
    // is refused before it is read.
    if (info.size() > qint64(kReaderMaxExpandedCharacters)) {
        m_impl->charge(size_t(info.size()));
        return {};
    }
    File::Stamp stamp;
    const bool cacheable = m_impl->useFileCache && File::GetStamp(path, stamp);
    if (cacheable) {
        ReaderFileCache& cache = readerFileCache();
        std::lock_guard<std::mutex> lock(cache.mutex);
        const auto found = cache.files.find(path);
        if (found != cache.files.end() && found->second.stamp == stamp) {
            // Charged as if read, so that the size limit holds the same.
            if (!m_impl->charge(found->second.characters))
                return {};
            return found->second.tokens;
        }
    }
    std::vector<char> bytes;
    if (!File::ReadFromFile(path, bytes)) {
        KVON_LOG(Log::Warning, "Unable to open style sheet file " << path);
        return {};
    }
    std::string text(bytes.begin(), bytes.end());
    const std::wstring wide = Utf8ToW(text);
    if (!m_impl->charge(wide.size()))
        return {};
    Tokens tokens = StyleSheetTokenizer::Tokenize(wide);
    // Only a file that did not change while it was read.
    File::Stamp after;
    if (cacheable && File::GetStamp(path, after) && after == stamp) {
        ReaderFileCache& cache = readerFileCache();
        std::lock_guard<std::mutex> lock(cache.mutex);
        cache.files[path] = ReaderFileEntry{stamp, wide.size(), tokens};
    }
    return tokens;
}

StyleSheetReader::Tokens StyleSheetReader::expandTokens(Tokens tokens, bool preprocessorOnly, int depth)
{
    struct Running {
        int& count;
        explicit Running(int& c) : count(c) { ++count; }
        ~Running() { --count; }
    };
    const int level = depth + m_impl->expansionsRunning;
    if (level >= kReaderMaxExpansionLevel) {
        KVON_LOG(Log::Warning, "Maximum recursion level exceeded while processing style sheet file");
        m_impl->error = true;
        return {};
    }
    const Running running(m_impl->expansionsRunning);
    size_t inputCost = 0;
    for (const std::wstring& token : tokens)
        inputCost += readerTokenCost(token);
    if (!m_impl->charge(inputCost))
        return {};

    Tokens output;
    output.reserve(tokens.size());
    // Tokens passed on are moved: the handlers read only from their
    // directive onwards.
    auto cursor = tokens.begin();
    const StyleSheetTokenizer::Cursor end = tokens.cend();
    while (cursor != tokens.end()) {
        TokenHandler* handler = nullptr;
        if (cursor->empty() ? m_impl->emptyTokenClaimed
                            : m_impl->tokenStarts.find(cursor->front()) != std::wstring::npos) {
            const auto found = m_impl->tokenTable.find(*cursor);
            handler = found == m_impl->tokenTable.end() ? nullptr : found->second;
        }
        if (!handler || (preprocessorOnly && !handler->isPreprocessorHandler())) {
            output.push_back(std::move(*cursor));
            ++cursor;
            continue;
        }
        StyleSheetTokenizer::Cursor at = cursor;
        Tokens replacement = handler->replaceTokens(at, end);
        cursor = tokens.begin() + (at - tokens.cbegin());
        if (handler->hasError() || m_impl->error) {
            KVON_LOG(Log::Warning, "Handler encountered error in style sheet file");
            m_impl->error = true;
            return output;
        }
        size_t outputCost = 0;
        for (const std::wstring& token : replacement)
            outputCost += readerTokenCost(token);
        if (!m_impl->charge(outputCost))
            return {};
        StyleSheetTokenizer::RemoveTrailingTabSpace(output);
        output.insert(output.end(), std::make_move_iterator(replacement.begin()),
                      std::make_move_iterator(replacement.end()));
    }
    return output;
}

void StyleSheetReader::runInContext(const std::wstring& path, const std::function<void()>& body)
{
    StyleSheetReaderOptions& options = *m_impl->options;
    if (!options.pushFileName(path)) {
        KVON_LOG(Log::Warning, "Recursive loop detected while trying to open style sheet file " << path);
        m_impl->error = true;
        return;
    }
    struct Pop {
        StyleSheetReaderOptions& options;
        ~Pop() { options.popFileName(); }
    } pop{options};
    body();
}

bool StyleSheetReader::hasError() const
{
    return m_impl->error;
}

void StyleSheetReader::ApplyStyle(QWidget* widget, const std::wstring& styleSheet,
                                  const std::wstring& configStyleSheet,
                                  std::shared_ptr<StyleSheetReaderOptions> options)
{
    applyStyle(widget, styleSheet, configStyleSheet, std::move(options), [&styleSheet](std::wstring& folder) {
        using service::UIPlatform;
        if (!UIPlatform::IsInitialized()) {
            KVON_LOG(Log::Warning, "UI platform is not initialized; cannot load style sheet file "
                                       << styleSheet);
            return false;
        }
        folder = UIPlatform::Instance().getStyleSheetsPath();
        return true;
    });
}

void StyleSheetReader::applyStyle(QWidget* widget, const std::wstring& styleSheet,
                                  const std::wstring& configStyleSheet,
                                  std::shared_ptr<StyleSheetReaderOptions> options,
                                  const std::function<bool(std::wstring& folder)>& styleFolder)
{
    if (!widget || styleSheet.empty())
        return;

    ReaderSheetCache& cache = readerSheetCache();
    std::wstring key;
    std::wstring text;
    bool cached = false;
    // A reading with options is kept only when they name all its mapper
    // depends on; the key's separator cannot occur in a file name.
    if (!options || !options->mapperKey().empty()) {
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (!cache.disabled) {
            key = configStyleSheet.empty() ? styleSheet : styleSheet + L";" + configStyleSheet;
            if (options)
                key += L'\0' + options->mapperKey();
            const auto found = cache.sheets.find(key);
            if (found != cache.sheets.end()) {
                text = found->second;
                cached = true;
            }
        }
    }

    if (!cached) {
        std::wstring folder;
        if (!styleFolder(folder))
            return;
        const std::wstring sheetPath = File::ConcatPaths(folder, styleSheet);
        const std::wstring configPath =
            configStyleSheet.empty() ? std::wstring() : File::ConcatPaths(folder, configStyleSheet);
        StyleSheetReader reader(sheetPath, configPath, std::move(options));
        {
            std::lock_guard<std::mutex> lock(cache.mutex);
            reader.m_impl->useFileCache = !cache.disabled;
        }
        text = reader.read(false);
        // Only what expanded is kept: a sheet that failed is looked for
        // again, and reported again, by the next widget that names it.
        if (!text.empty() && !key.empty()) {
            std::lock_guard<std::mutex> lock(cache.mutex);
            cache.sheets.emplace(key, text);
        }
    }

    if (text.empty()) {
        KVON_LOG(Log::Warning, "Failed to load style sheet file " << styleSheet);
        return;
    }
    widget->setStyleSheet(QString::fromStdWString(text));
    // A copy: an observer may unregister itself (or others) while told.
    const auto observers = readerObservers();
    for (const auto& observer : observers)
        observer->onStyleApplied(widget, styleSheet, configStyleSheet, text);
}

void StyleSheetReader::ApplyAliasImageStyle(QWidget* widget, const std::string& iconName,
                                            const std::wstring& styleSheet,
                                            const std::wstring& configStyleSheet)
{
    if (!widget)
        return;
    ApplyStyle(widget, styleSheet, configStyleSheet, aliasImageOptions(*widget, iconName));
}

std::shared_ptr<StyleSheetReaderOptions> StyleSheetReader::aliasImageOptions(const QWidget& widget,
                                                                             const std::string& iconName)
{
    const std::string widgetAlias = widget.objectName().toStdString() + "_tmpIconName";
    auto options = std::make_shared<StyleSheetReaderOptions>();
    options->setImageAliases({"tmpIconName", widgetAlias}, iconName);
    return options;
}

void StyleSheetReader::DisableCaching(bool disable)
{
    ReaderSheetCache& cache = readerSheetCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.disabled = disable;
}

void StyleSheetReader::RegisterTokenHandler(TokenHandler::Factory* factory)
{
    if (!factory)
        return;
    {
        ReaderHandlerRegistry& registry = readerHandlerRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto& factories = registry.factories;
        if (std::find(factories.begin(), factories.end(), factory) != factories.end())
            return;
        factories.push_back(factory);
    }
    readerForgetExpandedSheets();
}

void StyleSheetReader::UnregisterTokenHandler(TokenHandler::Factory* factory)
{
    {
        ReaderHandlerRegistry& registry = readerHandlerRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto& factories = registry.factories;
        factories.erase(std::remove(factories.begin(), factories.end(), factory), factories.end());
    }
    readerForgetExpandedSheets();
}

bool StyleSheetReader::RegisterObserver(std::shared_ptr<IStyleSheetReaderObserver> observer)
{
    if (!observer)
        return false;
    auto& observers = readerObservers();
    for (const auto& known : observers)
        if (known.get() == observer.get())
            return false;
    observers.push_back(std::move(observer));
    return true;
}

bool StyleSheetReader::UnregisterObserver(IStyleSheetReaderObserver* observer)
{
    if (!observer)
        return false;
    auto& observers = readerObservers();
    const auto found = std::find_if(observers.begin(), observers.end(),
                                    [observer](const auto& known) { return known.get() == observer; });
    if (found == observers.end())
        return false;
    observers.erase(found);
    return true;
}

} // namespace styles
} // namespace uiplatform
} // namespace kvon
