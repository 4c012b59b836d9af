/*
 * Writes the expanded text of each applied style sheet to a file and remembers which file and
 * sheet name belong to which widget. The first call for a widget picks a path in a process-wide
 * temporary folder and hooks the widget's destruction; later calls go straight to writing at that
 * same path. Lookups read the same maps, which all copies of a dumper share through one pointer.
 * When a widget goes, its map entries go too, but its file stays until a dumper is destroyed.
 */
#include "StyleSheetDumper.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <map>
#include <vector>

namespace kvon {
namespace uiplatform {
namespace styles {
namespace {

// Private to this process and this user (mode 0700), removed at exit.
const QTemporaryDir& dumperFolder()
{
    // Created on the first call; creation can fail, so callers check isValid() before using the
    // path.
    static const QTemporaryDir folder;
    return folder;
}

// The object name becomes part of a file name: separators would lead out of
// the dump folder.
std::wstring dumperFileNamePart(const QString& objectName)
{
    if (objectName.isEmpty())
        return L"UNNAMED";
    std::wstring part = objectName.toStdWString();
    for (wchar_t& c : part)
        if (c == L'/' || c == L'\\' || c == L'\0')
            c = L'_';
    return part;
}

} // namespace

// The three maps gain and lose a widget's entry together. The keys serve only as addresses and are
// not dereferenced.
struct StyleSheetDumper::Impl {
    std::map<const QWidget*, std::wstring> dumpPaths;
    std::map<const QWidget*, std::wstring> sheetNames;
    std::map<const QWidget*, QPointer<QWidget>> watched;
    std::vector<std::wstring> writtenFiles;
};

StyleSheetDumper::StyleSheetDumper()
    : m_impl(std::make_shared<Impl>())
{
}

// Declaring the copy operations suppresses implicit moves, so moving from a dumper copies the
// pointer and m_impl is never null.
StyleSheetDumper::StyleSheetDumper(const StyleSheetDumper& other) = default;
StyleSheetDumper& StyleSheetDumper::operator=(const StyleSheetDumper& other) = default;

StyleSheetDumper::~StyleSheetDumper()
{
    for (const std::wstring& file : m_impl->writtenFiles)
        File::Remove(file);
}

void StyleSheetDumper::onStyleApplied(QWidget* widget, const std::wstring& styleSheet,
                                      const std::wstring& configStyleSheet,
                                      const std::wstring& expandedText) const
{
    (void)configStyleSheet;
    if (!widget)
        return;
    Impl& impl = *m_impl;
    std::wstring dumpPath;
    if (impl.watched.find(widget) == impl.watched.end()) {
        const QTemporaryDir& folder = dumperFolder();
        if (!folder.isValid()) {
            KVON_LOG(Log::Warning, "Unable to create the folder for style sheet dumps");
            return;
        }
        // The widget's address may be reused: forget it when it goes.
        std::weak_ptr<Impl> weak = m_impl;
        // The weak pointer keeps this connection from prolonging the shared state's life; once the
        // last dumper is gone, the lambda does nothing.
        QObject::connect(widget, &QObject::destroyed, [weak, widget] {
            if (const std::shared_ptr<Impl> alive = weak.lock()) {
                alive->dumpPaths.erase(widget);
                alive->sheetNames.erase(widget);
                alive->watched.erase(widget);
            }
        });
        // An object named "a/b" gives the prefix "QSS_a_b_".
        const std::wstring prefix = L"QSS_" + dumperFileNamePart(widget->objectName()) + L"_";
        const std::wstring folderPath = folder.path().toStdWString();
        dumpPath = File::TempFileName(folderPath.c_str(), prefix.c_str(), L".qss");
        // Recorded before the write, so a failed write keeps its path for the next attempt and for
        // the clean-up.
        impl.writtenFiles.push_back(dumpPath);
        impl.dumpPaths[widget] = dumpPath;
        impl.sheetNames[widget] = styleSheet;
        impl.watched[widget] = widget;
    } else {
        const auto known = impl.dumpPaths.find(widget);
        if (known == impl.dumpPaths.end())
            return;
        dumpPath = known->second;
    }

    const std::string content =
        "/* Filename: " + ToUtf8(styleSheet) + " */\n\n" + ToUtf8(expandedText);
    if (!File::WriteToFile(dumpPath, content.data(), content.size())) {
        KVON_LOG(Log::Warning, "Unable to write style sheet dump " << dumpPath);
        return;
    }
    KVON_LOG(Log::Trace, "Stylesheet file " << styleSheet << " has been expanded to " << dumpPath);
}

std::wstring StyleSheetDumper::getQssPath(const QWidget* widget, bool dumpFile) const
{
    if (!widget)
        return {};
    const auto& map = dumpFile ? m_impl->dumpPaths : m_impl->sheetNames;
    const auto found = map.find(widget);
    return found == map.end() ? std::wstring() : found->second;
}

} // namespace styles
} // namespace uiplatform
} // namespace kvon
