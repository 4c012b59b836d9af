/*
 * Writes small sheets to a temporary folder, expands them and compares the text and the log lines
 * exactly. Tests go one of two ways: expand gives the text of a reader made for the call, while
 * apply goes through ApplyStyle with its caches and observers and ends in a widget's style sheet.
 * The caches, the caching switch and the registries of handlers and observers belong to the
 * process, not to a reader. A test must therefore undo what it registers or switches, and sheets
 * used to check caching carry names of their own.
 */
#include "StyleTestSupport.h"

#include <UIPlatform/API/service/UIPlatform.h>

#include "common/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QWidget>

#include <memory>

#include <cstdio>

using kvon::uiplatform::styles::IStyleSheetReaderObserver;
using kvon::uiplatform::styles::StyleSheetReader;
using kvon::uiplatform::styles::StyleSheetReaderOptions;
using kvon::uiplatform::styles::StyleSheetReaderTestAccess;
using kvon::uiplatform::styles::TokenHandler;
using oriv::test::styles::LogCapture;

namespace {

// Adds to the shared fixture what applying to widgets needs: an application object, and caching
// switched on again after each test.
class StyleSheetReaderTest : public oriv::test::styles::StyleHandlersTest {
protected:
    // The application object comes first because Qt allows no QWidget to be constructed without
    // one.
    void SetUp() override
    {
        oriv::test::app();
        StyleHandlersTest::SetUp();
    }
    // The switch is static, so a test that ended while caching was off would change the tests
    // after it. TearDown also runs after a failed ASSERT.
    void TearDown() override
    {
        StyleSheetReader::DisableCaching(false);
        StyleHandlersTest::TearDown();
    }

    // Stands in for ApplyStyle with the temporary folder as the root, as the service that would
    // supply one does not exist here. Null options let the cache of whole sheets take part;
    // lookups, if given, counts the calls that got past that cache.
    void apply(QWidget* widget, const std::wstring& sheet, const std::wstring& config = std::wstring(),
               std::shared_ptr<StyleSheetReaderOptions> options = nullptr, int* lookups = nullptr)
    {
        StyleSheetReaderTestAccess::ApplyStyle(folder.root(), widget, sheet, config, std::move(options), lookups);
    }
};

// A configuration sheet with defines and a derived class, a sheet that
// includes a sheet from a sub-folder (which includes one beside itself),
// sets the derived class and uses the defines.
TEST_F(StyleSheetReaderTest, ExpandsIncludeDefineAndClassesByteExact)
{
    // titled derives from frame, so setting it yields frame's border-color and padding first and
    // its own font-weight after them. The QWidget rule at the end must not show up in the result.
    folder.write("GlobalConfig.qss",
                 "/* shared definitions */\n"
                 "@define accent #3366ff\n"
                 "@define pad 4px\n"
                 "@defclass .frame {\n"
                 "    border-color: @use accent;\n"
                 "    padding: @use pad;\n"
                 "}\n"
                 "@defclass .titled.frame {\n"
                 "    font-weight: bold;\n"
                 "}\n"
                 "QWidget { color: red; }\n");
    folder.write("panel/Panel.qss",
                 "@include url(parts/Base.qss);\n"
                 "QFrame#m_PanelTitle {\n"
                 "    @setclass titled;\n"
                 "    color: @use accent;\n"
                 "}\n");
    // The include line goes as a whole, with its trailing comment and line break. Colors.qss
    // brings a line break of its own, so no blank line is left between the QToolTip and QLabel
    // rules.
    folder.write("panel/parts/Base.qss",
                 "/* base */\n"
                 "@include url(Colors.qss);  /* beside this file */\n"
                 "QLabel { margin: @use pad; }\n");
    folder.write("panel/parts/Colors.qss", "QToolTip { background: @use accent; }\n");

    // The blank in front of @use goes with the directive: "margin: @use pad" becomes "margin:4px",
    // while "font-weight: bold", which holds no directive, keeps its blank.
    const std::wstring expected =
        L"/* base */\n"
        L"QToolTip { background:#3366ff; }\n"
        L"QLabel { margin:4px; }\n"
        L"QFrame#m_PanelTitle {\n"
        L"    border-color:#3366ff;\n"
        L"    padding:4px;\n"
        L"    font-weight: bold;\n"
        L"    color:#3366ff;\n"
        L"}\n";

    // Starts as the opposite of the expected value, so the check below also shows that expand
    // wrote the flag.
    bool error = true;
    EXPECT_EQ(expand("panel/Panel.qss", "GlobalConfig.qss", false, &error), expected);
    EXPECT_FALSE(error);
    EXPECT_TRUE(log.lines().empty());

    // Comments left out, spaces and line breaks kept.
    EXPECT_EQ(expand("panel/Panel.qss", "GlobalConfig.qss", true), expected.substr(10));

    QWidget widget;
    apply(&widget, L"panel/Panel.qss", L"GlobalConfig.qss");
    EXPECT_EQ(widget.styleSheet().toStdWString(), expected);
}

TEST_F(StyleSheetReaderTest, CacheServesASecondApplyUnlessDisabled)
{
    folder.write("CacheFirst.qss", "QLabel { color: red; }\n");
    // The count runs 1, 1, 2, 2, 3 over the five calls below: it stands still when the stored text
    // is served and rises when the files are read.
    int lookups = 0;
    QWidget a;
    apply(&a, L"CacheFirst.qss", L"", nullptr, &lookups);
    EXPECT_EQ(a.styleSheet(), "QLabel { color: red; }\n");
    EXPECT_EQ(lookups, 1);

    // Served from the cache: the changed file is not read.
    folder.write("CacheFirst.qss", "QLabel { color: blue; }\n");
    QWidget b;
    apply(&b, L"CacheFirst.qss", L"", nullptr, &lookups);
    EXPECT_EQ(b.styleSheet(), "QLabel { color: red; }\n");
    EXPECT_EQ(lookups, 1);

    // Disabled: every application reads the files; nothing is stored.
    StyleSheetReader::DisableCaching(true);
    QWidget c;
    // Switching caching off bypasses the stored entry but does not clear it. This blue text is not
    // stored either, which is why the red one comes back for d.
    apply(&c, L"CacheFirst.qss", L"", nullptr, &lookups);
    EXPECT_EQ(c.styleSheet(), "QLabel { color: blue; }\n");
    EXPECT_EQ(lookups, 2);

    // Enabled again: the entry stored before is served.
    StyleSheetReader::DisableCaching(false);
    QWidget d;
    apply(&d, L"CacheFirst.qss", L"", nullptr, &lookups);
    EXPECT_EQ(d.styleSheet(), "QLabel { color: red; }\n");
    EXPECT_EQ(lookups, 2);

    // Options given: the cache is neither read nor written.
    QWidget e;
    // Options that were merely default-constructed are enough to bypass the cache; what counts is
    // that the pointer is not null.
    apply(&e, L"CacheFirst.qss", L"", std::make_shared<StyleSheetReaderOptions>(), &lookups);
    EXPECT_EQ(e.styleSheet(), "QLabel { color: blue; }\n");
    EXPECT_EQ(lookups, 3);
}

// Readings with options (not cached as a whole) take a file's tokens from
// the process's file cache while the file keeps its inode, size and time; a
// reader of its own, or caching disabled, reads the file.
TEST_F(StyleSheetReaderTest, FileTokensAreKeptWhileTheFileKeepsItsStamp)
{
    folder.write("Stamped.qss", "QLabel { color: @use c; }\n");
    folder.write("StampedConfig.qss", "@define c red\n");
    // A whole second, which setFileTime puts back exactly.
    const QString config = QString::fromStdWString(folder.path("StampedConfig.qss"));
    // An hour in the past, so a file written during the test gets a different time unless
    // setModified puts this one back.
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 3600);
    const auto setModified = [](const QString& path, const QDateTime& time) {
        // ReadWrite opens without truncating, so the content survives, and setFileTime needs the
        // file to be open.
        QFile file(path);
        return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
    };
    ASSERT_TRUE(setModified(config, modified));
    // The options keep the cache of whole sheets out of play, so a stale answer can come only from
    // the kept tokens of a single file. A fresh widget each time rules out a style left over from
    // the call before.
    const auto applied = [this] {
        QWidget widget;
        apply(&widget, L"Stamped.qss", L"StampedConfig.qss", std::make_shared<StyleSheetReaderOptions>());
        return widget.styleSheet().toStdString();
    };
    EXPECT_EQ(applied(), "QLabel { color:red; }\n");

    // Rewritten in place with the same size and its old time put back: the
    // kept tokens serve ApplyStyle.
    folder.write("StampedConfig.qss", "@define c tan\n");
    // "red" and "tan" are equally long, so the file stays at 14 bytes. With the time restored as
    // well, nothing in its stamp tells that the content changed.
    ASSERT_TRUE(setModified(config, modified));
    EXPECT_EQ(applied(), "QLabel { color:red; }\n");
    // The reader made by expand does not use the kept tokens and sees the new content at once.
    EXPECT_EQ(expand("Stamped.qss", "StampedConfig.qss"), L"QLabel { color:tan; }\n");
    StyleSheetReader::DisableCaching(true);
    EXPECT_EQ(applied(), "QLabel { color:tan; }\n");
    StyleSheetReader::DisableCaching(false);

    // Another time, another size, or a new file at the path: read again.
    ASSERT_TRUE(setModified(config, modified.addSecs(-60)));
    // The content is still "tan" from the rewrite above; the changed time alone makes ApplyStyle
    // drop the kept "red".
    EXPECT_EQ(applied(), "QLabel { color:tan; }\n");
    // One letter more makes 15 bytes, and the write also gives the file the current time.
    folder.write("StampedConfig.qss", "@define c blue\n");
    EXPECT_EQ(applied(), "QLabel { color:blue; }\n");
    // Replaced by another file of the same size and time (as a safe save
    // does): only the inode tells.
    folder.write("StampedNew.qss", "@define c gray\n");
    const QString replacement = QString::fromStdWString(folder.path("StampedNew.qss"));
    ASSERT_TRUE(setModified(config, modified));
    // This call is needed for the next step: it keeps the tokens of "blue" under the restored
    // time. Without it the kept stamp would differ from the replacement's in time as well, and the
    // inode would not be what decides.
    EXPECT_EQ(applied(), "QLabel { color:blue; }\n");
    ASSERT_TRUE(setModified(replacement, modified));
    // The POSIX rename replaces an existing target, which QFile::rename refuses to do. "gray" is
    // as long as "blue", so size and time both match the kept stamp.
    ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(config).constData()), 0);
    EXPECT_EQ(applied(), "QLabel { color:gray; }\n");
}

// Both widgets ask for the same sheet. With a key made of the sheet's name alone, the second would
// be served the red text stored for the first.
TEST_F(StyleSheetReaderTest, CacheKeyIncludesTheConfigurationSheet)
{
    folder.write("CacheKeyed.qss", "QLabel { color: @use c; }\n");
    folder.write("CacheRed.qss", "@define c red\n");
    folder.write("CacheBlue.qss", "@define c blue\n");
    QWidget red;
    QWidget blue;
    apply(&red, L"CacheKeyed.qss", L"CacheRed.qss");
    apply(&blue, L"CacheKeyed.qss", L"CacheBlue.qss");
    EXPECT_EQ(red.styleSheet(), "QLabel { color:red; }\n");
    EXPECT_EQ(blue.styleSheet(), "QLabel { color:blue; }\n");
}

TEST_F(StyleSheetReaderTest, ApplyStyleBeforeTheServiceExistsLogsAndReturns)
{
    // The rest of the test is meaningless once the service exists, so this is an ASSERT: it stops
    // here instead of loading a sheet from a real folder.
    ASSERT_FALSE(kvon::uiplatform::service::UIPlatform::IsInitialized());
    QWidget widget;
    // A style set beforehand tells "left alone" from "cleared"; an empty one would look the same
    // in both cases.
    widget.setStyleSheet("QWidget { color: green; }");
    StyleSheetReader::ApplyStyle(&widget, L"NoService.qss", L"GlobalConfig.qss");
    EXPECT_EQ(widget.styleSheet(), "QWidget { color: green; }");
    EXPECT_EQ(log.lines(),
              std::vector<std::wstring>{L"UI platform is not initialized; cannot load style sheet file NoService.qss"});

    StyleSheetReader::ApplyAliasImageStyle(&widget, "icon", L"NoService.qss", L"");
    EXPECT_EQ(widget.styleSheet(), "QWidget { color: green; }");
}

TEST_F(StyleSheetReaderTest, NullWidgetOrEmptyNameDoesNothing)
{
    int lookups = 0;
    QWidget widget;
    apply(nullptr, L"Anything.qss", L"", nullptr, &lookups);
    apply(&widget, L"", L"GlobalConfig.qss", nullptr, &lookups);
    // The service does not exist in these tests, yet the log stays empty: the null widget is
    // noticed before the missing service would be reported.
    StyleSheetReader::ApplyStyle(nullptr, L"Anything.qss", L"");
    StyleSheetReader::ApplyAliasImageStyle(nullptr, "icon", L"Anything.qss", L"");
    // Zero lookups mean that apply gave up before it looked for a file, for the null widget as
    // well as for the empty name.
    EXPECT_EQ(lookups, 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StyleSheetReaderTest, UnreadableSheetsAreLoggedWithTheirPaths)
{
    // A missing sheet: nothing applied, logged with the full path and then
    // with the name as given.
    QWidget widget;
    widget.setStyleSheet("QWidget { color: green; }");
    apply(&widget, L"Missing.qss", L"");
    EXPECT_EQ(widget.styleSheet(), "QWidget { color: green; }");
    // The first line comes from opening the file and the second from giving up on the sheet. A
    // missing configuration sheet, further down, causes just the first.
    EXPECT_EQ(log.lines(), (std::vector<std::wstring>{L"Unable to open style sheet file " + folder.path("Missing.qss"),
                                                      L"Failed to load style sheet file Missing.qss"}));

    // A failure is not kept: asked for again, it is looked for and reported
    // again, and once the file is there it applies.
    log.clear();
    int lookups = 0;
    QWidget other;
    apply(&other, L"Missing.qss", L"", nullptr, &lookups);
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(log.lines(), (std::vector<std::wstring>{L"Unable to open style sheet file " + folder.path("Missing.qss"),
                                                      L"Failed to load style sheet file Missing.qss"}));
    folder.write("Missing.qss", "QLabel { color: blue; }");
    apply(&other, L"Missing.qss", L"", nullptr, &lookups);
    EXPECT_EQ(other.styleSheet(), "QLabel { color: blue; }");

    // A missing configuration sheet: logged, the sheet still applies.
    log.clear();
    folder.write("NoConfig.qss", "QLabel{}");
    apply(&widget, L"NoConfig.qss", L"MissingConfig.qss");
    EXPECT_EQ(widget.styleSheet(), "QLabel{}");
    EXPECT_EQ(log.lines(),
              std::vector<std::wstring>{L"Unable to open style sheet file " + folder.path("MissingConfig.qss")});

    // An empty sheet yields nothing to apply.
    log.clear();
    folder.write("Empty.qss", "");
    apply(&widget, L"Empty.qss", L"");
    // The "QLabel{}" of the step before survives: an empty text is treated as a failed load and
    // does not clear the widget's style. The file did open, so no "Unable to open" line appears.
    EXPECT_EQ(widget.styleSheet(), "QLabel{}");
    EXPECT_EQ(log.lines(), std::vector<std::wstring>{L"Failed to load style sheet file Empty.qss"});
}

// A configuration sheet contributes its definitions and none of its own text. Here the define w is
// used, and the QWidget rule standing before it is dropped.
TEST_F(StyleSheetReaderTest, ConfigurationRulesNeverReachTheResult)
{
    folder.write("RulesConfig.qss", "QWidget { color: red; }\n@define w 3px\n");
    folder.write("RulesSheet.qss", "QLabel { border-width: @use w; }");
    EXPECT_EQ(expand("RulesSheet.qss", "RulesConfig.qss"), L"QLabel { border-width:3px; }");
}

// Unlike a configuration sheet that is missing, which is logged and passed over, one that opens
// but holds an error refuses the whole result. "nothing" is not defined, so the @use fails
// although Fine.qss itself is in order.
TEST_F(StyleSheetReaderTest, ErrorInTheConfigurationSheetEmptiesTheResult)
{
    folder.write("BrokenConfig.qss", "@use nothing\n");
    folder.write("Fine.qss", "QLabel {}\n");
    bool error = false;
    EXPECT_EQ(expand("Fine.qss", "BrokenConfig.qss", false, &error), L"");
    EXPECT_TRUE(error);
    EXPECT_TRUE(log.has(L"Handler encountered error in style sheet file"));
}

// Each expansion of loop brings up another @setclass loop, so only the limit ends it. The result
// is empty rather than the part expanded up to then.
TEST_F(StyleSheetReaderTest, SelfUsingClassStopsAtTheRecursionLimit)
{
    folder.write("Loop.qss", "@defclass .loop {\n    @setclass loop;\n}\nQLabel {\n    @setclass loop;\n}\n");
    bool error = false;
    EXPECT_EQ(expand("Loop.qss", QString(), false, &error), L"");
    EXPECT_TRUE(error);
    EXPECT_TRUE(log.has(L"Maximum recursion level exceeded while processing style sheet file"));
}

// Classes c1..cN, each setting the one below twice: 2^N copies of c0's body.
QByteArray doublingClasses(int levels)
{
    QByteArray sheet = "@defclass .c0 {\n    color: red;\n}\n";
    for (int i = 1; i <= levels; ++i)
        sheet += QString("@defclass .c%1 {\n    @setclass c%2;\n    @setclass c%2;\n}\n").arg(i).arg(i - 1).toUtf8();
    // Only the topmost class is set, so the copies in the result come from this one rule: 1024 for
    // 10 levels, 1 for none.
    return sheet + QString("QLabel {\n    @setclass c%1;\n}\n").arg(levels).toUtf8();
}

// Sheets of a few kilobytes whose expansion would reach gigabytes, and one
// past the limit as it stands.
TEST_F(StyleSheetReaderTest, ExpansionPastTheSizeLimitIsRefused)
{
    // 2^20 is 1048576 copies of "color: red;", over 11 million characters from a sheet of about a
    // kilobyte.
    folder.write("Doubling.qss", doublingClasses(20));
    // The value has 20000 characters and is used 60 times, 1.2 million in all, with no class or
    // include involved.
    folder.write("LongValue.qss", "@define long " + QByteArray(20000, 'x') + "\n" + QByteArray("a { b: @use long; }\n").repeated(60));
    // Each file includes (imports) the next one twice; the comment makes
    // fewer reads reach the limit.
    const QByteArray comment = "/*" + QByteArray(2000, ' ') + "*/\n";
    for (int i = 0; i < 20; ++i) {
        // repeated binds to the directive alone, so each file holds the comment once and two
        // include lines. At some 2000 characters a file, about 500 reads bring a million
        // characters, long before the 2^20 readings of the last file.
        folder.write(QString("inc/Inc%1.qss").arg(i), comment + QString("@include url(Inc%1.qss);\n").arg(i + 1).toUtf8().repeated(2));
        folder.write(QString("lib/Lib%1.qss").arg(i), comment + QString("@import url(Lib%1.qss);\n").arg(i + 1).toUtf8().repeated(2));
    }
    folder.write("inc/Inc20.qss", "QLabel { color: red; }\n");
    folder.write("lib/Lib20.qss", "@define a b\n");
    folder.write("ImportMany.qss", "@import url(lib/Lib0.qss);\nQLabel { color: @use a; }\n");
    // 1000005 characters without a directive: the limit applies to the text of the sheet itself
    // and not just to what directives add.
    folder.write("Large.qss", "/*" + QByteArray(1000 * 1000, ' ') + "*/\n");

    for (const char* sheet : {"Doubling.qss", "LongValue.qss", "inc/Inc0.qss", "ImportMany.qss", "Large.qss"}) {
        log.clear();
        bool error = false;
        EXPECT_EQ(expand(sheet, QString(), false, &error), L"") << sheet;
        EXPECT_TRUE(error) << sheet;
        const auto lines = log.lines();
        // Exactly one such line is expected, however many nested files or classes are open when
        // the limit is hit. rfind with position 0 is a test for the start of the line, and the "/"
        // at the end demands an absolute path.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::wstring& line) {
                                    return line.rfind(L"Maximum expanded size exceeded while processing style sheet file /", 0) == 0;
                                }),
                  1)
            << sheet;
    }
    // Reads what the last round of the loop left in the log, so Large.qss must stay the last name
    // in the list.
    EXPECT_TRUE(log.has(L"Maximum expanded size exceeded while processing style sheet file " + folder.path("Large.qss")));

    // A thousand copies of a class are well inside the limit.
    folder.write("Doubling10.qss", doublingClasses(10));
    // Starts as true, so a refused or untouched flag cannot pass for success.
    bool error = true;
    const QString text = QString::fromStdWString(expand("Doubling10.qss", QString(), false, &error));
    EXPECT_FALSE(error);
    EXPECT_EQ(text.count("color: red;"), 1024);
}

TEST_F(StyleSheetReaderTest, ObserversAreToldInOrderAndOnlyOfAppliedSheets)
{
    // onStyleApplied is const, so the calls go through a pointer to a vector outside. Both
    // recorders share that vector, which makes the order between them visible.
    struct Recorder : IStyleSheetReaderObserver {
        std::vector<std::wstring>* calls;
        std::wstring tag;
        void onStyleApplied(QWidget* w, const std::wstring& sheet, const std::wstring& config,
                            const std::wstring& text) const override
        {
            calls->push_back(tag + L":" + w->objectName().toStdWString() + L":" + sheet + L":" + config + L":" + text);
        }
    };
    std::vector<std::wstring> calls;
    auto first = std::make_shared<Recorder>();
    first->calls = &calls;
    first->tag = L"1";
    auto second = std::make_shared<Recorder>();
    second->calls = &calls;
    second->tag = L"2";

    EXPECT_TRUE(StyleSheetReader::RegisterObserver(first));
    EXPECT_TRUE(StyleSheetReader::RegisterObserver(second));
    // A second registration is refused rather than added, or the first recorder would be told
    // twice below. Null is refused in the same way.
    EXPECT_FALSE(StyleSheetReader::RegisterObserver(first));
    EXPECT_FALSE(StyleSheetReader::RegisterObserver(nullptr));

    folder.write("Observed.qss", "QLabel{}");
    QWidget widget;
    widget.setObjectName("w");
    // The missing configuration sheet does not stop the sheet from being applied, so both
    // observers are told, with the names as the caller gave them. The missing sheet in the next
    // call reaches neither.
    apply(&widget, L"Observed.qss", L"NoSuchConfig.qss");
    apply(&widget, L"NotThere.qss", L"");
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"1:w:Observed.qss:NoSuchConfig.qss:QLabel{}",
                                                L"2:w:Observed.qss:NoSuchConfig.qss:QLabel{}"}));

    // Observers are registered as shared pointers but removed by plain address; the result tells
    // whether that address was registered.
    EXPECT_TRUE(StyleSheetReader::UnregisterObserver(first.get()));
    EXPECT_FALSE(StyleSheetReader::UnregisterObserver(first.get()));
    EXPECT_FALSE(StyleSheetReader::UnregisterObserver(nullptr));
    calls.clear();
    apply(&widget, L"Observed.qss", L"NoSuchConfig.qss");
    EXPECT_EQ(calls, std::vector<std::wstring>{L"2:w:Observed.qss:NoSuchConfig.qss:QLabel{}"});
    // The recorder points at the local calls, so it must be out of the registry before the test
    // ends.
    EXPECT_TRUE(StyleSheetReader::UnregisterObserver(second.get()));
}

// A handler of its own for "@x" (or another token): records which reader
// passes it ran in.
class EchoHandler : public TokenHandler {
public:
    EchoHandler(std::wstring text, bool preprocessor, std::wstring token)
        : m_text(std::move(text)), m_preprocessor(preprocessor), m_token(std::move(token))
    {
    }
    std::vector<std::wstring> handledTokens() const override { return {m_token}; }
    // Steps over the one claimed token, so that reading goes on behind it, and returns the text to
    // put there: "[@x]" becomes "[A]" with the brackets untouched.
    Tokens replaceTokens(Cursor& cursor, Cursor) override
    {
        ++cursor;
        return {m_text};
    }
    bool hasError() const override { return false; }
    bool isPreprocessorHandler() const override { return m_preprocessor; }

private:
    std::wstring m_text;
    bool m_preprocessor;
    std::wstring m_token;
};

// The registry holds a plain pointer to the factory, so a test must unregister it before it goes
// out of scope. Each call of create makes a separate handler with its own copy of the text.
class EchoFactory : public TokenHandler::Factory {
public:
    EchoFactory(std::wstring text, bool preprocessor, std::wstring token = L"@x")
        : m_text(std::move(text)), m_preprocessor(preprocessor), m_token(std::move(token))
    {
    }
    std::unique_ptr<TokenHandler> create(const std::wstring&) override
    {
        return std::make_unique<EchoHandler>(m_text, m_preprocessor, m_token);
    }

private:
    std::wstring m_text;
    bool m_preprocessor;
    std::wstring m_token;
};

// A claimed token need not begin with "@", and it must match as a whole: "widen" and "w" pass
// through unchanged, as does "@x", which nothing claims here.
TEST_F(StyleSheetReaderTest, AHandlerGetsTheTokenItClaimsWhateverItStartsWith)
{
    EchoFactory wide(L"narrow", true, L"wide");
    folder.write("Wide.qss", "[wide] [widen] [w] [@x]");
    StyleSheetReader::RegisterTokenHandler(&wide);
    EXPECT_EQ(expand("Wide.qss"), L"[narrow] [widen] [w] [@x]");
    StyleSheetReader::UnregisterTokenHandler(&wide);
    EXPECT_EQ(expand("Wide.qss"), L"[wide] [widen] [w] [@x]");
}

TEST_F(StyleSheetReaderTest, RegistryKeepsOrderAndTheLaterHandlerWinsAToken)
{
    // a and c run in the preprocessor pass and b does not. The results thus show that the latest
    // claim decides and not the earlier pass: a does not get to replace "@x" ahead of b.
    EchoFactory a(L"A", true);
    EchoFactory b(L"B", false);
    EchoFactory c(L"C", true);
    folder.write("Echo.qss", "[@x]");

    StyleSheetReader::RegisterTokenHandler(&a);
    StyleSheetReader::RegisterTokenHandler(&b);
    // Had this moved a to the end of the list, a would hold the latest claim and the next line
    // would give "[A]".
    StyleSheetReader::RegisterTokenHandler(&a); // ignored: already registered
    StyleSheetReader::RegisterTokenHandler(nullptr);
    EXPECT_EQ(expand("Echo.qss"), L"[B]"); // b claims "@x" last; it runs in the last pass only

    // Made while a and b are registered but read after c has joined, to show that the handlers are
    // fixed at construction and not at the first read.
    StyleSheetReader reader(folder.path("Echo.qss"), std::wstring());
    StyleSheetReader::RegisterTokenHandler(&c);
    EXPECT_EQ(expand("Echo.qss"), L"[C]");
    // A reader made before the change keeps the handlers it made.
    EXPECT_EQ(reader.read(false), L"[B]");

    StyleSheetReader::UnregisterTokenHandler(&b); // not the first one
    EXPECT_EQ(expand("Echo.qss"), L"[C]");
    StyleSheetReader::UnregisterTokenHandler(&c);
    StyleSheetReader::UnregisterTokenHandler(&c); // unknown: no change
    EXPECT_EQ(expand("Echo.qss"), L"[A]");
    // With the last factory gone, "@x" is an ordinary token and passes through. This also leaves
    // the registry as the test found it.
    StyleSheetReader::UnregisterTokenHandler(&a);
    EXPECT_EQ(expand("Echo.qss"), L"[@x]");
}

// The sheet contains an include so that reading it goes through a handler; a handler still tied to
// the moved-from reader would show up here.
TEST_F(StyleSheetReaderTest, MovedReaderKeepsWorking)
{
    folder.write("MoveBase.qss", "QLabel{}\n");
    folder.write("Move.qss", "@include url(MoveBase.qss);\n");
    StyleSheetReader first(folder.path("Move.qss"), std::wstring());
    StyleSheetReader moved(std::move(first));
    EXPECT_EQ(moved.read(false), L"QLabel{}\n");
    // Other.qss was never written. The assignment replaces everything that came from it, so the
    // read finds Move.qss and no error remains.
    StyleSheetReader assigned(folder.path("Other.qss"), std::wstring());
    assigned = std::move(moved);
    EXPECT_EQ(assigned.read(false), L"QLabel{}\n");
    EXPECT_FALSE(assigned.hasError());
}

// The stack holds the files being read, and a path already on it is refused. Paths compare as
// strings, so two spellings of one file count as two.
TEST_F(StyleSheetReaderTest, OptionsFileStackRefusesAPathTwice)
{
    StyleSheetReaderOptions options;
    EXPECT_EQ(options.topFileName(), L"");
    EXPECT_FALSE(options.popFileName());
    EXPECT_TRUE(options.pushFileName(L"/a/x.qss"));
    EXPECT_TRUE(options.pushFileName(L"/a/./x.qss")); // compared as written
    EXPECT_FALSE(options.pushFileName(L"/a/x.qss"));
    // The refused push left the stack as it was: the top is still the second path, and one pop
    // uncovers the first.
    EXPECT_EQ(options.topFileName(), L"/a/./x.qss");
    EXPECT_TRUE(options.popFileName());
    EXPECT_EQ(options.topFileName(), L"/a/x.qss");
}

} // namespace
