#pragma once

#include <UIPlatform/API/styles/TokenHandler.h>

#include <map>

namespace kvon {
namespace uiplatform {
namespace styles {

// The definition directives of one reading:
//   "@import url(path);"    takes the classes and defines of a library file
//   "@defclass .name[.base] { body }"  defines a class (a reusable block)
//   "@setclass name;"       -> the bodies of the class's bases and its own
//   "@define name value"    defines a text value (the rest of the line)
//   "@use name"             -> that value
class ImportSetclassCommandHandler : public TokenHandler {
public:
    class Factory : public TokenHandler::Factory {
    public:
        std::unique_ptr<TokenHandler> create(const std::wstring& sheetPath) override;
    };

    ~ImportSetclassCommandHandler() override;

    std::vector<std::wstring> handledTokens() const override;
    Tokens replaceTokens(Cursor& cursor, Cursor end) override;
    bool hasError() const override;
    void setOptions(std::shared_ptr<StyleSheetReaderOptions> options) override;
    bool isPreprocessorHandler() const override;

private:
    struct ClassRecord;
    using ClassTable = std::map<std::wstring, std::unique_ptr<ClassRecord>>;

    explicit ImportSetclassCommandHandler(const std::wstring& sheetPath);

    Tokens fail(const wchar_t* message);

    Tokens handleImport(Cursor& cursor, Cursor end);
    Tokens handleDefclass(Cursor& cursor, Cursor end);
    Tokens handleSetclass(Cursor& cursor, Cursor end);
    Tokens handleDefine(Cursor& cursor, Cursor end);
    Tokens handleUse(Cursor& cursor, Cursor end);

    bool importFile(const std::wstring& path);
    bool defineClass(Cursor& cursor, Cursor end);
    ClassRecord* findClass(const std::wstring& name) const;
    static std::vector<std::wstring> basePath(const ClassRecord* base);

    std::wstring m_sheetPath;
    std::shared_ptr<StyleSheetReaderOptions> m_options;
    bool m_error = false;
    ClassTable m_classes;
    // Name -> the class findClass answers: of the classes of that name, the
    // one a search of the tree (own table first, then the sub-class tables
    // in name order) meets first. Kept as classes are made, so a lookup is
    // not a walk of every class.
    std::map<std::wstring, ClassRecord*> m_classIndex;
    std::map<std::wstring, std::wstring> m_defines;
    size_t m_importDepth = 0;
};

} // namespace styles
} // namespace uiplatform
} // namespace kvon
