#include "StyleTestSupport.h"

namespace {

class ImportSetclassCommandHandlerTest : public oriv::test::styles::StyleHandlersTest {
protected:
    // Expands one sheet; the text, or "!" followed by the log lines on failure.
    std::wstring run(const QByteArray& sheet, const QByteArray& config = QByteArray())
    {
        log.clear();
        folder.write("Case.qss", sheet);
        if (!config.isNull())
            folder.write("CaseConfig.qss", config);
        bool error = false;
        const std::wstring text = expand("Case.qss", config.isNull() ? QString() : "CaseConfig.qss", false, &error);
        if (!error)
            return text;
        std::wstring lines = L"!";
        for (const std::wstring& line : log.lines())
            lines += line + L"|";
        return lines;
    }
};

TEST_F(ImportSetclassCommandHandlerTest, DefineAndUse)
{
    struct Case {
        QByteArray sheet;
        std::wstring expected;
    };
    const Case cases[] = {
        // Words separated by spaces are joined; quotes keep a value's spaces.
        {"@define font 12px Sans\n@define face \"Open Sans\"\na { font: @use font; family: @use face; }",
         L"a { font:12pxSans; family:\"Open Sans\"; }"},
        // The value ends at the line; a comment there is dropped with the break.
        {"@define c red /* why */\n@define c blue\nb { color: @use c; }", L"b { color:blue; }"},
        // A ";" at the end of the value's line is part of the value.
        {"@define semi red;\nc { color: @use semi }", L"c { color:red; }"},
        {"@define c red\nx{color:@use c}", L"x{color:red}"},
        {"@define\n", L"!Failed to tokenize style sheet @define definition|Handler encountered error in style sheet file|"},
        {"@define lonely\nx{}",
         L"!Failed to tokenize style sheet @define definition. No value tokens found.|"
         L"Failed to tokenize style sheet @define definition|Handler encountered error in style sheet file|"},
        {"x { color: @use nope; }",
         L"!Failed to tokenize style sheet @use definition. No tokens found for identifier [nope].|"
         L"Handler encountered error in style sheet file|"},
        {"x { color: @use", L"!Failed to tokenize style sheet @use definition|Handler encountered error in style sheet file|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.sheet), c.expected) << c.sheet.constData();
}

TEST_F(ImportSetclassCommandHandlerTest, DefineFromTheConfigurationSheetIsUsable)
{
    EXPECT_EQ(run("a { color: @use accent; }", "@define accent #010203\n"), L"a { color:#010203; }");
}

TEST_F(ImportSetclassCommandHandlerTest, Classes)
{
    struct Case {
        QByteArray sheet;
        std::wstring expected;
    };
    const Case cases[] = {
        // Base body first, then the derived one; the directive's line is replaced.
        {"@defclass .base {\n  a: 1;\n}\n@defclass .derived.base {\n  b: 2;\n}\nX {\n  @setclass derived;\n  c: 3;\n}\n",
         L"X {\n  a: 1;\n  b: 2;\n  c: 3;\n}\n"},
        // Redefining the base replaces its body and keeps the derived class.
        {"@defclass .base {\n  a: 1;\n}\n@defclass .derived.base {\n  b: 2;\n}\n@defclass .base {\n  z: 9;\n}\n"
         "X {\n  @setclass derived;\n}\n",
         L"X {\n  z: 9;\n  b: 2;\n}\n"},
        // A rule on the line after the closing brace is kept whole.
        {"@defclass .k {\n  a: 1;\n}\nQLabel { color: red; }\n", L"QLabel { color: red; }\n"},
        // One-line bodies and a brace right after the directive's ";".
        {"@defclass .k {a:1;}\nQLabel{@setclass k;}\n", L"QLabel{a:1;}\n"},
        // Bodies are expanded each time the class is set.
        {"@define c red\n@defclass .k {\n  color: @use c;\n}\nA {\n  @setclass k;\n}\n@define c blue\nB {\n  @setclass k;\n}\n",
         L"A {\n  color:red;\n}\nB {\n  color:blue;\n}\n"},
        // A class found below another class's sub-classes.
        {"@defclass .a {\n}\n@defclass .b.a {\n  b: 1;\n}\n@defclass .c.b {\n  c: 1;\n}\nX {\n  @setclass c;\n}\n",
         L"X {\n  b: 1;\n  c: 1;\n}\n"},
        // Of classes of one name, the first met by a search of the own table,
        // then of the sub-class tables in name order, deeper before later:
        // x below a.p before x below b, a later top-level x before both.
        {"@defclass .b {\n}\n@defclass .a {\n}\n@defclass .p.a {\n}\n@defclass .x.b {\n  from: b;\n}\n"
         "@defclass .x.p {\n  from: p;\n}\nX {\n  @setclass x;\n}\n@defclass .x {\n  from: top;\n}\nY {\n  @setclass x;\n}\n",
         L"X {\n  from: p;\n}\nY {\n  from: top;\n}\n"},
        {"X { @setclass missing; }",
         L"!Failed to find style sheet @setclass class|Handler encountered error in style sheet file|"},
        {"@defclass .k {\n}\nX { @setclass k }",
         L"!Failed to tokenize style sheet @setclass definition|Handler encountered error in style sheet file|"},
        {"@defclass k {\n}\n", L"!Failed to tokenize style sheet @defclass definition|Handler encountered error in style sheet file|"},
        {"@defclass .k.nobase {\n}\n",
         L"!Failed to tokenize style sheet @defclass definition|Handler encountered error in style sheet file|"},
        {"@defclass .k.a.b {\n}\n",
         L"!Failed to tokenize style sheet @defclass definition|Handler encountered error in style sheet file|"},
        {"@defclass .k {\n  a: 1;\n", L"!Failed to tokenize style sheet @defclass definition|Handler encountered error in style sheet file|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.sheet), c.expected) << c.sheet.constData();
}

// A class may have 49 bases above it; the chain is walked on every use.
TEST_F(ImportSetclassCommandHandlerTest, ClassNestingIsBounded)
{
    const auto chain = [](int classes) {
        QByteArray sheet = "@defclass .c0 {\n  c0: 0;\n}\n";
        for (int i = 1; i < classes; ++i)
            sheet += QString("@defclass .c%1.c%2 {\n  c%1: 0;\n}\n").arg(i).arg(i - 1).toUtf8();
        return sheet + QString("X {\n  @setclass c%1;\n}\n").arg(classes - 1).toUtf8();
    };
    std::wstring expected = L"X {\n";
    for (int i = 0; i < 50; ++i)
        expected += L"  c" + std::to_wstring(i) + L": 0;\n";
    EXPECT_EQ(run(chain(50)), expected + L"}\n");
    EXPECT_EQ(run(chain(51)), L"!Maximum class nesting level exceeded while processing style sheet file|"
                              L"Failed to tokenize style sheet @defclass definition|"
                              L"Handler encountered error in style sheet file|");
}

// Fifty files may import one another in a chain; the next one is refused.
TEST_F(ImportSetclassCommandHandlerTest, ImportNestingIsBounded)
{
    for (int i = 1; i <= 50; ++i)
        folder.write(QString("chain/L%1.qss").arg(i), QString("@import url(L%1.qss);\n").arg(i + 1).toUtf8());
    folder.write("chain/L51.qss", "@define deepest yes\n");
    EXPECT_EQ(run("@import url(chain/L2.qss);\nX { a: @use deepest; }\n"), L"X { a:yes; }\n");
    const std::wstring refused = run("@import url(chain/L1.qss);\nX { a: @use deepest; }\n");
    EXPECT_EQ(refused.rfind(L"!Maximum recursion level exceeded while processing style sheet file|"
                            L"Failed to @import style sheet file|", 0),
              0u)
        << std::string(refused.begin(), refused.end());
}

TEST_F(ImportSetclassCommandHandlerTest, ImportTakesOnlyDefinitions)
{
    folder.write("lib/Library.qss",
                 "QLabel { color: red; }\n"
                 "@include url(Nothing.qss);\n"
                 ".button {\n  border: none;\n}\n"
                 "@define accent green\n"
                 "@import url(More.qss);\n");
    folder.write("lib/More.qss", "@defclass .flat.button {\n  margin: 0;\n}\n");
    EXPECT_EQ(run("@import url(lib/Library.qss);\nQPushButton {\n  @setclass flat;\n  color: @use accent;\n}\n"),
              L"QPushButton {\n  border: none;\n  margin: 0;\n  color:green;\n}\n");
}

TEST_F(ImportSetclassCommandHandlerTest, ImportFailures)
{
    folder.write("Dotted.qss", "QLabel { margin: .5em; }\n");
    EXPECT_EQ(run("@import url(Dotted.qss);\n"),
              L"!Failed to tokenize style sheet file.|Failed to @import style sheet file|"
              L"Handler encountered error in style sheet file|");

    folder.write("SelfImport.qss", "@import url(SelfImport.qss);\n");
    const std::wstring selfImport = run("@import url(SelfImport.qss);\n");
    EXPECT_EQ(selfImport.rfind(L"!Recursive loop detected while trying to open style sheet file "
                                   + folder.path("SelfImport.qss") + L"|",
                               0),
              0u)
        << std::string(selfImport.begin(), selfImport.end());

    EXPECT_EQ(run("@import Dotted.qss;\n"),
              L"!Failed to tokenize style sheet @import url|Handler encountered error in style sheet file|");
    folder.write("Ok.qss", "@define a b\n");
    EXPECT_EQ(run("@import url(Ok.qss)\nX{}"),
              L"!Failed to tokenize style sheet @import url|Handler encountered error in style sheet file|");
}

} // namespace
