/*
 * Drives StyleSheetDumper with real widgets and reads back the files it writes. onStyleApplied
 * stores the expanded text for a widget, and getQssPath then returns the dumped file when given
 * true, or the first recorded sheet name when given false. The tests cover file naming and
 * rewriting, the folder used, and what happens when widgets, copies and dumpers are destroyed. The
 * last one reaches the dumper through StyleSheetReader's observer registration instead of calling
 * it directly.
 */
#include "StyleTestSupport.h"

#include <UIPlatform/API/styles/StyleSheetDumper.h>

#include "common/TestSupport.h"

#include <QFileInfo>
#include <QWidget>

using kvon::uiplatform::styles::StyleSheetDumper;
using kvon::uiplatform::styles::StyleSheetReader;
using kvon::uiplatform::styles::StyleSheetReaderTestAccess;
using oriv::test::styles::LogCapture;

namespace {

// A file that cannot be opened reads as empty. The expected texts are never empty, so a missing
// dump still fails the comparison.
QString readAll(const std::wstring& path)
{
    QFile f(QString::fromStdWString(path));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class StyleSheetDumperTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }
};

TEST_F(StyleSheetDumperTest, OneFilePerWidgetRewrittenOnEachApplication)
{
    // Created before the dumper, so that the front() level checked below belongs to the first
    // message logged from here on.
    LogCapture log;
    StyleSheetDumper dumper;
    QWidget first;
    first.setObjectName("m_Title");
    QWidget second;
    // The same object name on purpose: the file name needs a part that differs per widget, or the
    // two dumps would overwrite each other.
    second.setObjectName("m_Title");

    dumper.onStyleApplied(&first, L"panel/Panel.qss", L"GlobalConfig.qss", L"QLabel {}\n");
    dumper.onStyleApplied(&second, L"Other.qss", L"", L"x");
    const std::wstring firstFile = dumper.getQssPath(&first, true);
    const std::wstring secondFile = dumper.getQssPath(&second, true);
    EXPECT_NE(firstFile, secondFile);
    for (const std::wstring& file : {firstFile, secondFile}) {
        const QFileInfo info(QString::fromStdWString(file));
        EXPECT_TRUE(info.fileName().startsWith("QSS_m_Title_")) << file.size();
        EXPECT_TRUE(info.fileName().endsWith(".qss"));
    }
    // The sheet's name goes in as a style sheet comment, then a blank line and the text unchanged,
    // so the dump can still be read as a sheet.
    EXPECT_EQ(readAll(firstFile), "/* Filename: panel/Panel.qss */\n\nQLabel {}\n");
    EXPECT_TRUE(log.has(L"Stylesheet file panel/Panel.qss has been expanded to " + firstFile));
    EXPECT_EQ(log.levels().front(), kvon::Log::Trace);

    // A second sheet rewrites the same file; the first name stays recorded.
    dumper.onStyleApplied(&first, L"Second.qss", L"", L"QFrame {}");
    EXPECT_EQ(dumper.getQssPath(&first, true), firstFile);
    EXPECT_EQ(readAll(firstFile), "/* Filename: Second.qss */\n\nQFrame {}");
    EXPECT_EQ(dumper.getQssPath(&first, false), L"panel/Panel.qss");

    // Null and a widget that never had a style applied both give an empty path.
    EXPECT_EQ(dumper.getQssPath(nullptr, true), L"");
    QWidget unknown;
    EXPECT_EQ(dumper.getQssPath(&unknown, false), L"");
}

TEST_F(StyleSheetDumperTest, NamesStayInsideThePrivateFolder)
{
    StyleSheetDumper dumper;
    QWidget unnamed;
    QWidget sneaky;
    // Used unchanged, this name would lead out of the folder. The slashes become underscores and
    // the dots stay, giving ".._.._escape_x".
    sneaky.setObjectName("../../escape/x");
    dumper.onStyleApplied(&unnamed, L"A.qss", L"", L"a");
    dumper.onStyleApplied(&sneaky, L"B.qss", L"", L"b");

    const QFileInfo a(QString::fromStdWString(dumper.getQssPath(&unnamed, true)));
    const QFileInfo b(QString::fromStdWString(dumper.getQssPath(&sneaky, true)));
    EXPECT_TRUE(a.fileName().startsWith("QSS_UNNAMED_"));
    EXPECT_TRUE(b.fileName().startsWith("QSS_.._.._escape_x_"));
    EXPECT_EQ(a.absolutePath(), b.absolutePath());
    EXPECT_TRUE(b.exists());
    // A folder of its own below the system's temporary folder.
    EXPECT_NE(a.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    // The parent of the dump folder is the temporary folder itself, so it lies exactly one level
    // down.
    EXPECT_EQ(QFileInfo(a.absolutePath()).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
}

TEST_F(StyleSheetDumperTest, ForgetsDestroyedWidgetsAndCopiesShareTheFiles)
{
    std::wstring file;
    {
        StyleSheetDumper dumper;
        StyleSheetDumper copy(dumper);
        auto widget = std::make_unique<QWidget>();
        // Written through the copy and looked up through the original, which works only if both
        // share their records.
        copy.onStyleApplied(widget.get(), L"A.qss", L"", L"a");
        file = dumper.getQssPath(widget.get(), true);
        EXPECT_FALSE(file.empty());
        // The address serves only as a lookup key after the widget is gone and must not be
        // dereferenced.
        const QWidget* gone = widget.get();
        widget.reset();
        EXPECT_EQ(dumper.getQssPath(gone, true), L"");
        // Forgetting a widget drops its record but leaves the file, which goes only with the
        // dumpers.
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdWString(file)));
    }
    // Destroying a dumper removes the files it wrote.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(file)));

    // A dumper that outlives nothing: destroying the widget after the dumper
    // is harmless.
    auto widget = std::make_unique<QWidget>();
    {
        StyleSheetDumper dumper;
        dumper.onStyleApplied(widget.get(), L"A.qss", L"", L"a");
    }
    // There is nothing to compare here: the test fails by crashing if the widget's destruction
    // still reaches the dumper.
    widget.reset();
}

TEST_F(StyleSheetDumperTest, RegisteredDumperSeesEveryApplication)
{
    oriv::test::styles::SheetFolder folder;
    folder.write("Dumped.qss", "QLabel { margin: 1px; }");
    auto dumper = std::make_shared<StyleSheetDumper>();
    // ASSERT, because without the registration the steps below would test nothing.
    ASSERT_TRUE(StyleSheetReader::RegisterObserver(dumper));
    QWidget widget;
    StyleSheetReaderTestAccess::ApplyStyle(folder.root(), &widget, L"Dumped.qss", L"");
    // Registration is static and would carry over into later tests. The shared pointer keeps the
    // dumper, and so its file, alive for the check that follows.
    StyleSheetReader::UnregisterObserver(dumper.get());
    EXPECT_EQ(readAll(dumper->getQssPath(&widget, true)), "/* Filename: Dumped.qss */\n\nQLabel { margin: 1px; }");
}

} // namespace
