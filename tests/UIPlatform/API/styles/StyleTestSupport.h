#pragma once

// Shared by the style-sheet tests: sheets written as real files, the log
// lines a reading produced, and the built-in directive handlers registered
// for the length of one test.

#include <UIPlatform/API/styles/ImportSetclassCommandHandler.h>
#include <UIPlatform/API/styles/IncludeCommandHandler.h>
#include <UIPlatform/API/styles/StyleSheetReader.h>

#include <Oriv_Platform/Log.h>

#include "common/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace kvon {
namespace uiplatform {
namespace styles {

// Declared a friend by StyleSheetReader: ApplyStyle with a style folder of
// the test's own, since the UI platform service is not there.
class StyleSheetReaderTestAccess {
public:
    static void ApplyStyle(const std::wstring& styleFolder, QWidget* widget, const std::wstring& sheet,
                           const std::wstring& config,
                           std::shared_ptr<StyleSheetReaderOptions> options = nullptr,
                           int* folderLookups = nullptr)
    {
        StyleSheetReader::applyStyle(widget, sheet, config, std::move(options),
                                     [&styleFolder, folderLookups](std::wstring& folder) {
                                         if (folderLookups)
                                             ++*folderLookups;
                                         folder = styleFolder;
                                         return true;
                                     });
    }

    static void ApplyAliasImageStyle(const std::wstring& styleFolder, QWidget* widget, const std::string& iconName,
                                     const std::wstring& sheet, const std::wstring& config)
    {
        ApplyStyle(styleFolder, widget, sheet, config, StyleSheetReader::aliasImageOptions(*widget, iconName));
    }
};

} // namespace styles
} // namespace uiplatform
} // namespace kvon

namespace oriv::test::styles {

// An SVG icon: one rectangle of `fill` filling `width` x `height`.
inline QByteArray svgRect(int width, int height, const char* fill)
{
    return QString("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                   "<rect width=\"%1\" height=\"%2\" fill=\"%3\"/></svg>")
        .arg(width)
        .arg(height)
        .arg(fill)
        .toUtf8();
}

// Every log line of level `level` or above while it exists.
class LogCapture : public oriv::test::LogCapture {
public:
    using oriv::test::LogCapture::LogCapture;

    std::vector<std::wstring> lines() const
    {
        std::vector<std::wstring> result;
        for (const kvon::Log::Entry& e : entries())
            result.push_back(e.message);
        return result;
    }
    std::vector<int> levels() const
    {
        std::vector<int> result;
        for (const kvon::Log::Entry& e : entries())
            result.push_back(e.level);
        return result;
    }
    bool has(const std::wstring& line) const
    {
        const auto all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
};

// A folder of sheets; names are relative to it.
class SheetFolder {
public:
    SheetFolder() { EXPECT_TRUE(m_dir.isValid()); }

    std::wstring root() const { return m_dir.path().toStdWString(); }
    std::wstring path(const QString& name) const { return m_dir.filePath(name).toStdWString(); }

    void write(const QString& name, const QByteArray& content) const
    {
        const QString file = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(content), content.size());
    }

private:
    QTemporaryDir m_dir;
};

// Registers the include and the definition handlers for one test, as the
// UI platform service does for the process.
class StyleHandlersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvon::uiplatform::styles::StyleSheetReader::RegisterTokenHandler(&m_include);
        kvon::uiplatform::styles::StyleSheetReader::RegisterTokenHandler(&m_importSetclass);
    }
    void TearDown() override
    {
        kvon::uiplatform::styles::StyleSheetReader::UnregisterTokenHandler(&m_include);
        kvon::uiplatform::styles::StyleSheetReader::UnregisterTokenHandler(&m_importSetclass);
    }

    // Expands `sheet` (and `config`, if given) from the folder.
    std::wstring expand(const QString& sheet, const QString& config = QString(), bool leaveOutComments = false,
                        bool* error = nullptr)
    {
        kvon::uiplatform::styles::StyleSheetReader reader(
            folder.path(sheet), config.isEmpty() ? std::wstring() : folder.path(config));
        const std::wstring text = reader.read(leaveOutComments);
        if (error)
            *error = reader.hasError();
        return text;
    }

    SheetFolder folder;
    LogCapture log;

private:
    kvon::uiplatform::styles::IncludeCommandHandler::Factory m_include;
    kvon::uiplatform::styles::ImportSetclassCommandHandler::Factory m_importSetclass;
};

} // namespace oriv::test::styles
