/*
 * Expands small sheets that use @include and checks the resulting text, the error flag and the
 * logged lines together. Loops and malformed directives give an empty text with the flag set,
 * while a target that can't be opened only logs a line and the rest of the sheet survives. The
 * sheets are written to disk first, because the directive is resolved against real files.
 */
#include "StyleTestSupport.h"

#include <sys/stat.h>

using kvon::uiplatform::styles::IncludeCommandHandler;

namespace {

class IncludeCommandHandlerTest : public oriv::test::styles::StyleHandlersTest {};

TEST_F(IncludeCommandHandlerTest, SelfIncludeIsRefused)
{
    folder.write("Self.qss", "QLabel {}\n@include url(Self.qss);\n");
    bool error = false;
    EXPECT_EQ(expand("Self.qss", QString(), false, &error), L"");
    EXPECT_TRUE(error);
    // The whole list is compared, so an extra or reordered line fails too: the cause comes first
    // and the handler's general line last.
    EXPECT_EQ(log.lines(), (std::vector<std::wstring>{
                               L"Recursive loop detected while trying to open style sheet file " + folder.path("Self.qss"),
                               L"Failed to tokenize style sheet file",
                               L"Handler encountered error in style sheet file",
                           }));
}

TEST_F(IncludeCommandHandlerTest, IncludeCycleThroughAnotherSheetIsRefused)
{
    folder.write("CycleA.qss", "@include url(sub/CycleB.qss);\n");
    folder.write("sub/CycleB.qss", "@include url(../CycleA.qss);\n");
    bool error = false;
    EXPECT_EQ(expand("CycleA.qss", QString(), false, &error), L"");
    EXPECT_TRUE(error);
    // The path is spelled differently on the second round, so the cycle is
    // caught one round later, still by the file stack.
    const auto lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind(L"Recursive loop detected while trying to open style sheet file ", 0), 0u);
}

TEST_F(IncludeCommandHandlerTest, MissingFileIncludesNothingWithoutFailing)
{
    folder.write("HasMissing.qss", "A\n@include url(nowhere/None.qss);\nB\n");
    // Starts as the opposite of the expected value, so the test also fails if expand leaves the
    // flag unwritten.
    bool error = true;
    // The directive goes together with its line break, so no blank line is left between A and B.
    EXPECT_EQ(expand("HasMissing.qss", QString(), false, &error), L"A\nB\n");
    EXPECT_FALSE(error);
    EXPECT_EQ(log.lines(), std::vector<std::wstring>{L"Unable to open style sheet file " + folder.path("nowhere/None.qss")});
}

// A pipe would block the reading (for ever, without a writer) and a device
// could be endless: like a missing file, they include nothing.
TEST_F(IncludeCommandHandlerTest, OnlyRegularFilesAreIncluded)
{
    // Must succeed before going on: without the pipe the path would just be a missing file, and
    // the test would pass without trying a pipe at all.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QString::fromStdWString(folder.path("Pipe.qss"))).constData(), 0600), 0);
    folder.write("Devices.qss", "A\n@include url(Pipe.qss);\n@include url(/dev/zero);\nB\n");
    bool error = true;
    EXPECT_EQ(expand("Devices.qss", QString(), false, &error), L"A\nB\n");
    EXPECT_FALSE(error);
    EXPECT_EQ(log.lines(), (std::vector<std::wstring>{L"Unable to open style sheet file " + folder.path("Pipe.qss"),
                                                      L"Unable to open style sheet file /dev/zero"}));
}

TEST_F(IncludeCommandHandlerTest, AbsolutePathIsUsedAsWritten)
{
    // A second folder, so a path resolved against the including sheet's folder would not find the
    // file.
    oriv::test::styles::SheetFolder elsewhere;
    elsewhere.write("Shared.qss", "QLabel{}");
    folder.write("Abs.qss", QByteArray("@include url(") + QString::fromStdWString(elsewhere.path("Shared.qss")).toUtf8() + ");\n");
    EXPECT_EQ(expand("Abs.qss"), L"QLabel{}");
}

TEST_F(IncludeCommandHandlerTest, MalformedDirectivesFail)
{
    struct Case {
        QByteArray sheet;
        const wchar_t* message;
    };
    // The message tells how far the reading got: without a complete "url(" and something after it
    // the directive's own line is logged, while a missing ";" or ")" is reported for the whole
    // file.
    const Case cases[] = {
        {"@include Base.qss;\n", L"Failed to tokenize style sheet @include url"},
        {"@include url Base.qss;\n", L"Failed to tokenize style sheet @include url"},
        {"@include url(", L"Failed to tokenize style sheet @include url"},
        {"@include url(Base.qss)\nQLabel{}", L"Failed to tokenize style sheet file"},
        {"@include url(Base.qss;\n", L"Failed to tokenize style sheet file"},
    };
    // The target exists, so its text would show up if a malformed directive were accepted.
    folder.write("Base.qss", "QLabel{}");
    for (const Case& c : cases) {
        log.clear();
        folder.write("Bad.qss", c.sheet);
        bool error = false;
        EXPECT_EQ(expand("Bad.qss", QString(), false, &error), L"") << c.sheet.constData();
        EXPECT_TRUE(error);
        EXPECT_TRUE(log.has(c.message)) << c.sheet.constData();
    }
}

TEST_F(IncludeCommandHandlerTest, KeepsWhatFollowsTheSemicolonOnItsLine)
{
    folder.write("Inner.qss", "color: red;");
    folder.write("Inline.qss", "QLabel { @include url(Inner.qss);}\n");
    // The blank between "{" and the directive is dropped with it; the brace and the line break
    // after the ";" stay.
    EXPECT_EQ(expand("Inline.qss"), L"QLabel {color: red;}\n");
}

} // namespace
