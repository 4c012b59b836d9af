#pragma once

#include <UIPlatform/API/styles/IStyleSheetReaderObserver.h>
#include <UIPlatform/API/styles/StyleSheetReaderOptions.h>
#include <UIPlatform/API/styles/TokenHandler.h>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace kvon {
namespace uiplatform {
namespace styles {

// Expands one extended style sheet (with an optional configuration sheet
// whose definitions it may use) into plain Qt style-sheet text, and applies
// sheets to widgets through a process-wide cache.
//
// A reading runs three passes: the configuration sheet and then the sheet
// through the preprocessor handlers (include, import, define, class), then
// the result through every handler (images). Any failure empties the
// result, so a broken sheet leaves a widget as it was. A reading that would
// take in and hand out more than a million characters in all (files read
// and every expansion, nested ones included) fails as well.
class StyleSheetReader {
public:
    using Tokens = StyleSheetTokenizer::Tokens;

    // Full paths; an empty configuration path means none. Options are made
    // afresh when none are given.
    StyleSheetReader(const std::wstring& sheetPath, const std::wstring& configPath,
                     std::shared_ptr<StyleSheetReaderOptions> options = nullptr);
    ~StyleSheetReader();
    StyleSheetReader(StyleSheetReader&& other) noexcept;
    StyleSheetReader& operator=(StyleSheetReader&& other) noexcept;
    StyleSheetReader(const StyleSheetReader&) = delete;
    StyleSheetReader& operator=(const StyleSheetReader&) = delete;

    // The expanded sheet, or empty after any failure.
    std::wstring read(bool leaveOutComments);

    // The tokens of one file; empty (and logged, but no error) when it
    // cannot be read or is not a regular file; empty with an error when it
    // would take the reading past its size limit.
    Tokens readTokens(const std::wstring& path);

    // Expands directives. The level is `depth` plus the expansions of this
    // reader already running; level 50 fails, and so does passing the size
    // limit.
    Tokens expandTokens(Tokens tokens, bool preprocessorOnly, int depth);

    // Runs `body` with `path` on the options' file stack; refuses (error) a
    // path that is already being read further out.
    void runInContext(const std::wstring& path, const std::function<void()>& body);

    bool hasError() const;

    // Expands `styleSheet` and `configStyleSheet` (names relative to the UI
    // platform's style folder) and sets the result on the widget. Without
    // options, or with options whose image mapper has a key, the result is
    // cached per pair of names (and mapper key) for the process; otherwise
    // the tokens of each file read are (while caching is on), for as long as
    // the file keeps its inode, size and modification time.
    static void ApplyStyle(QWidget* widget, const std::wstring& styleSheet,
                           const std::wstring& configStyleSheet,
                           std::shared_ptr<StyleSheetReaderOptions> options = nullptr);

    // ApplyStyle with an image mapper under which "tmpIconName" and the
    // widget's object name followed by "_tmpIconName" stand for `iconName`.
    static void ApplyAliasImageStyle(QWidget* widget, const std::string& iconName,
                                     const std::wstring& styleSheet,
                                     const std::wstring& configStyleSheet);

    // While set, ApplyStyle neither reads nor fills the cache; the entries
    // already stored stay.
    static void DisableCaching(bool disable);

    // The registry holds the factories, it does not own them. Readers made
    // before a change keep the handlers they made.
    static void RegisterTokenHandler(TokenHandler::Factory* factory);
    static void UnregisterTokenHandler(TokenHandler::Factory* factory);

    // False for null or an observer already registered.
    static bool RegisterObserver(std::shared_ptr<IStyleSheetReaderObserver> observer);
    // False for null or an observer that is not registered.
    static bool UnregisterObserver(IStyleSheetReaderObserver* observer);

private:
    // ApplyStyle with the style folder asked for only when the cache has no
    // text; `styleFolder` answers false when there is none.
    static void applyStyle(QWidget* widget, const std::wstring& styleSheet,
                           const std::wstring& configStyleSheet,
                           std::shared_ptr<StyleSheetReaderOptions> options,
                           const std::function<bool(std::wstring& folder)>& styleFolder);
    static std::shared_ptr<StyleSheetReaderOptions> aliasImageOptions(const QWidget& widget,
                                                                      const std::string& iconName);
    // Tests drive applyStyle with a style folder of their own while the UI
    // platform service does not exist.
    friend class StyleSheetReaderTestAccess;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace styles
} // namespace uiplatform
} // namespace kvon
