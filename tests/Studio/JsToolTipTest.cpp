#include "Studio/StudioDocumentFixture.h"

#include <Framework/TooltipManager.h>
#include <Studio/JsToolTip.h>
#include <Studio/StudioApp.h>

#include <common/LogCapture.h>
#include <common/SampleModelDir.h>
#include <common/TestSupport.h>

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_JavaScript/Engine.h>
#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {

using kvon::Dom;
using kvon::Log;

// The studio application with a private application folder and, as its
// active model, the database the test gives it.
class JsToolTipTestApp : public StudioApp {
public:
    explicit JsToolTipTestApp(const QString& folder) : StudioApp(s_argc, s_argv), m_folder(folder) {}

    kvon::Database* GetActiveModelDb() override { return db; }

    // Borrowed: the test that sets it keeps the database open. It stays null where the snippets
    // need no feature row.
    kvon::Database* db = nullptr;

protected:
    QString applicationFolder() const override { return m_folder; }

private:
    QString m_folder;
    // Qt keeps using argc and argv for as long as the application lives. As static members they
    // exist before the base constructor receives them and outlive every instance.
    inline static int s_argc = 1;
    inline static char s_name[] = "js-tooltip-tests";
    inline static char* s_argv[] = {s_name, nullptr};
};

// Opens the tooltip's protected operations to the tests.
class TestJsToolTip : public JsToolTip {
public:
    // Starts without text, so each test supplies the style and the feature itself. The using lines
    // below make the inherited operations public, which lets a test click a link without a mouse
    // event.
    TestJsToolTip() : JsToolTip(nullptr, QString(), kvon::BalloonInfo::ControlBarRight, nullptr) {}
    using JsToolTip::onLinkClicked;
    using JsToolTip::setWindowStyle;
};

// Records the links the desktop was asked to open.
class JsToolTipUrlSink : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices finds this by the name "open" through the meta-object, so it has to be a
    // slot of a class with Q_OBJECT.
    void open(const QUrl& url) { opened << url; }
};

// Builds one script element: attributes become named keys and the element's text sits under the
// empty key. A null argument leaves its key out, which differs from an empty string: null code
// makes the definition invalid, while "" is a valid definition that is skipped.
Dom jsToolTipDefinition(const char* id, const char* code, const char* entryPoint = nullptr)
{
    Dom definition = Dom::Object();
    if (id)
        definition["id"] = id;
    if (entryPoint)
        definition["entrypoint"] = entryPoint;
    if (code)
        definition[""] = code;
    return definition;
}

// The array form: one element per definition, as the XML reader gives
// several script elements.
Dom jsToolTipStyle(std::initializer_list<Dom> definitions)
{
    Dom style = Dom::Array();
    for (const Dom& definition : definitions) {
        Dom element = Dom::Object();
        element["script"] = definition;
        style.append(element);
    }
    return style;
}

class JsToolTipTest : public ::testing::Test {
protected:
    // An earlier application is destroyed first, since Qt allows one at a time. The identity,
    // settings and folders have to be on disk before LoadSettings() reads them. Dialogs are
    // switched off so that nothing waits for a user. The feature (3, 7) needs no row, because a
    // snippet without an entry point runs without one.
    void SetUp() override
    {
        oriv::test::destroyApp();
        ASSERT_TRUE(appFolder.isValid());
        writeFile(appFolder.filePath("identity.ini"), "ProductRegistryRootKey=Software\\Corvane\\JsToolTipTest\n");
        QDir(appFolder.path()).mkpath("Resources");
        QDir(appFolder.path()).mkpath("LocalLibrary");
        writeFile(appFolder.filePath("settings.ini"),
                  "[General]\nAppResourcePath=Resources\nContentLocalLibraryPath=LocalLibrary\n");
        app = std::make_unique<JsToolTipTestApp>(appFolder.path());
        ASSERT_TRUE(app->LoadSettings());
        app->SetUseDialogsEnabled(false);
        tip = std::make_unique<TestJsToolTip>();
        tip->setFeatureId({3, 7});
    }

    // The tooltip is a widget and has to go before the application does.
    void TearDown() override
    {
        tip.reset();
        app.reset();
    }

    // A global of the application's engine, as text.
    QString global(const char* name) const
    {
        // A name that was never set gives an empty text, not an error.
        return app->JavaScriptEngine()->globalObject().property(name).toString();
    }

    static void writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QTemporaryDir appFolder;
    std::unique_ptr<JsToolTipTestApp> app;
    std::unique_ptr<TestJsToolTip> tip;
};

TEST_F(JsToolTipTest, LinksRunTheSnippetsOfTheStyle)
{
    // Object form; without entry point the code runs whole.
    Dom style = Dom::Object();
    style["script"] = jsToolTipDefinition("a", "ran = 'object form';");
    style["radius"] = 5;
    tip->setWindowStyle(style);
    EXPECT_EQ(tip->getCornerRadius(), 5); // the base's keys first
    tip->onLinkClicked("script:///a");
    EXPECT_EQ(global("ran"), "object form");

    // Array form: a later definition replaces one of the same id; one with
    // empty code is skipped without message; the earlier snippets stay.
    oriv::test::LogCapture log(Log::Warning);
    // Two definitions share the id b and the second wins, so the click gives "b2". The id c has no
    // code and is not stored.
    tip->setWindowStyle(jsToolTipStyle({jsToolTipDefinition("b", "ran = 'b1';"),
                                        jsToolTipDefinition("b", "ran = 'b2';"),
                                        jsToolTipDefinition("c", "")}));
    tip->onLinkClicked("script:///b");
    EXPECT_EQ(global("ran"), "b2");
    tip->onLinkClicked("script:///a");
    EXPECT_EQ(global("ran"), "object form");
    tip->onLinkClicked("script:///c");
    EXPECT_TRUE(log.contains(L"JavaScript: The specified script \"c\" doesn't exist."));
    // The single warning comes from clicking c. Reading the style has added none, which shows that
    // the empty definition was skipped silently.
    EXPECT_EQ(log.count(), 1u);

    // The script link also arrives through the balloon's signal.
    app->JavaScriptEngine()->globalObject().setProperty("ran", "");
    // Takes the route of a real click, so it also covers the connection from the signal to the
    // link handler.
    Q_EMIT tip->scriptActivated("script:///b");
    EXPECT_EQ(global("ran"), "b2");
}

// Reading stops at the first invalid definition and keeps what came before it. With the invalid
// one first, a is never stored and "ran" stays "none"; with it last, a is stored and runs.
TEST_F(JsToolTipTest, AnInvalidDefinitionStopsTheReading)
{
    const char* const invalid =
        "Tooltip, invalid script definition: A tooltip must contain a unique id attribute and a CDATA section "
        "for the javascript";
    struct Case {
        const char* name;
        Dom style;
        const char* ranAfterA; // after clicking script:///a
    } const cases[] = {
        {"invalid first: nothing is stored",
         jsToolTipStyle({jsToolTipDefinition(nullptr, "ran = 'x';"), jsToolTipDefinition("a", "ran = 'a';")}),
         "none"},
        {"invalid last: the earlier stay",
         jsToolTipStyle({jsToolTipDefinition("a", "ran = 'a';"), jsToolTipDefinition("d", nullptr)}), "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tooltip per case, because snippets survive a later setWindowStyle() and a from one
        // case could answer the click of the next.
        tip = std::make_unique<TestJsToolTip>();
        tip->setFeatureId({3, 7});
        app->JavaScriptEngine()->globalObject().setProperty("ran", "none");
        oriv::test::LogCapture log(Log::Warning);
        tip->setWindowStyle(c.style);
        EXPECT_TRUE(log.contains(QString::fromLatin1(invalid).toStdWString()));
        tip->onLinkClicked("script:///a");
        EXPECT_EQ(global("ran"), c.ranAfterA);
    }
}

// A class number of -1 marks the feature as unset, even with a feature number of 7. The check
// comes before the snippet, so even code that never uses the feature does not run.
TEST_F(JsToolTipTest, AnUnsetFeatureRunsNothing)
{
    tip->setWindowStyle(jsToolTipStyle({jsToolTipDefinition("a", "ran = 'a';")}));
    tip->setFeatureId({-1, 7});
    oriv::test::LogCapture log(Log::Warning);
    tip->onLinkClicked("script:///a");
    EXPECT_TRUE(log.contains(L"JavaScript: Unable to run script using (-1, 7) class/feature IDs."));
    // Nothing has assigned the global in this engine, so it must not exist at all; comparing its
    // text would not tell missing from empty.
    EXPECT_FALSE(app->JavaScriptEngine()->globalObject().property("ran").isValid());
}

// When no snippet has the id, the rest of the link is taken as a file path. The name holds a space
// and the link is not percent-encoded, so the path has to be used as written.
TEST_F(JsToolTipTest, ALinkNamingNoSnippetRunsThatFile)
{
    QTemporaryDir scripts;
    const QString path = scripts.filePath("tooltip script.js");
    writeFile(path, "ran = 'file';");
    tip->onLinkClicked("script:///" + path);
    EXPECT_EQ(global("ran"), "file");

    oriv::test::LogCapture log(Log::Warning);
    tip->onLinkClicked("script:///" + scripts.filePath("missing.js"));
    EXPECT_TRUE(log.contains(
        QStringLiteral("JavaScript: The specified script \"%1\" doesn't exist.").arg(scripts.filePath("missing.js")).toStdWString()));
}

// The entry function gets the feature's row and class number.
TEST_F(JsToolTipTest, TheEntryFunctionGetsTheFeature)
{
    oriv::test::SampleModelDir model;
    ASSERT_TRUE(model.created) << model.error.toStdString();
    // Declared after the sample folder, so it is destroyed first and the database is closed before
    // its files go.
    std::unique_ptr<kvon::Database> db = model.open();
    ASSERT_TRUE(db);
    app->db = db.get();
    kvon::DatabaseTable buildings(db.get(), L"Building");
    ASSERT_TRUE(buildings.querySequential());
    ASSERT_TRUE(buildings.readNext());
    const kvon::ClassFeatureID feature = buildings.getClassFeatureID();
    const QString name = QString::fromStdWString(buildings.get(L"Name").AsString());
    // The id and the name were copied out of the row, so the query can end before the tooltip
    // makes its own.
    buildings.endQuery();

    tip->setFeatureId(feature);
    tip->setWindowStyle(jsToolTipStyle({
        jsToolTipDefinition("show", "function show(row, cls) { ran = row.Name + ':' + cls; }", "show"),
        jsToolTipDefinition("nope", "var nope = 3;", "nope"),
        jsToolTipDefinition("boom", "function boom() {\n throw new Error('boom');\n}", "boom"),
    }));

    tip->onLinkClicked("script:///show");
    EXPECT_EQ(global("ran"), QStringLiteral("%1:%2").arg(name).arg(feature.classID));

    oriv::test::LogCapture log(Log::Warning);
    // The global nope exists but holds the number 3, so it is reported and not called.
    tip->onLinkClicked("script:///nope");
    EXPECT_TRUE(log.contains(L"Entry point 'nope' is not a function."));

    log.clear();
    tip->onLinkClicked("script:///boom");
    // The throw stands on the second line of the snippet, and the log counts lines from the start
    // of the snippet.
    EXPECT_TRUE(log.contains(L"line: 2 : Error: boom\n"));
    // The exception has to be cleared once it is logged, or it would still be pending in the
    // shared engine for the next script.
    EXPECT_FALSE(app->JavaScriptEngine()->hasUncaughtException());

    // A feature without a row: nothing runs.
    app->JavaScriptEngine()->globalObject().setProperty("ran", "none");
    tip->setFeatureId({feature.classID, 999999});
    tip->onLinkClicked("script:///show");
    EXPECT_EQ(global("ran"), "none");
}

TEST_F(JsToolTipTest, OtherLinksOpenOnTheDesktop)
{
    JsToolTipUrlSink sink;
    QDesktopServices::setUrlHandler("http", &sink, "open");
    QDesktopServices::setUrlHandler("https", &sink, "open");
    // Registered too, so that a file link would be recorded if it were passed on; its absence from
    // the list is then meaningful.
    QDesktopServices::setUrlHandler("file", &sink, "open");

    oriv::test::LogCapture log(Log::Warning);
    tip->onLinkClicked("https://example.com/a?b=1");
    tip->onLinkClicked("example");
    // Links come from the model: a file link is refused, not opened.
    tip->onLinkClicked("file:///etc/passwd");

    // The handlers are global and point to a local object, so they are removed before it goes out
    // of scope.
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(sink.opened, QList<QUrl>({QUrl("https://example.com/a?b=1"), QUrl("http://example")}));
    EXPECT_TRUE(log.contains(L"file:///etc/passwd"));
}

// The studio's tooltip factory on a model's view: a tooltip whose text
// defines scripts over several lines runs them in the application's engine
// when its links are clicked.
class JsToolTipViewTest : public studiodoctest::StudioDocumentFixture {};

TEST_F(JsToolTipViewTest, TheViewsTooltipsAreScriptTooltips)
{
    // No view: no tooltip.
    EXPECT_FALSE(app->CreateJsToolTip(QString(), kvon::BalloonInfo::ControlBarNone, nullptr));

    // The document needs its model, and the view its document, before the window gets the view.
    // Making it the active view comes last, as the factory gave no tooltip while there was none.
    StudioDoc* doc = keep(new StudioDoc);
    ASSERT_TRUE(doc->SetModel(openModel(), false, journal));
    StudioView* view = initialised(new StudioView);
    view->SetDocument(doc);
    ASSERT_TRUE(window->AddDocumentView(view));
    window->SetActiveView(view);
    ASSERT_EQ(app->ActiveDocumentView(), view);

    kvon::DatabaseTable buildings(doc->Model()->Db(), L"Building");
    ASSERT_TRUE(buildings.querySequential());
    ASSERT_TRUE(buildings.readNext());
    const kvon::ClassFeatureID feature = buildings.getClassFeatureID();
    const QString name = QString::fromStdWString(buildings.get(L"Name").AsString());
    buildings.endQuery();

    // One script: the definition is an object, with the window's keys.
    const QString one = QStringLiteral(
        "<a href=\"script:///named\">named</a>\n"
        "<tooltip radius=\"4\">\n"
        "  <script id=\"named\" entrypoint=\"onClick\"><![CDATA[\n"
        "    function onClick(row, cls) {\n"
        "      ran = row.Name + '/' + cls;\n"
        "    }\n"
        "  ]]></script>\n"
        "</tooltip>");
    kvon::ToolTipUI* shown =
        view->getTooltipManager()->showTooltip(one, window, kvon::ToolTipUI::AppearanceSticky, feature);
    auto* tip = dynamic_cast<JsToolTip*>(shown);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->getCornerRadius(), 4);
    // The tooltip element is cut out of the text; the line break that stood before it remains.
    EXPECT_EQ(tip->getText(), "<a href=\"script:///named\">named</a>\n");

    auto* label = tip->findChild<QLabel*>("lblInfo");
    ASSERT_TRUE(label);
    // Refers to the engine's live global object, so reading "ran" through it again shows what the
    // latest click has set.
    const QScriptValue global = app->JavaScriptEngine()->globalObject();
    // Emitted on the inner label, where a real click begins, so the whole chain up to the engine
    // is covered.
    Q_EMIT label->linkActivated("script:///named");
    EXPECT_EQ(global.property("ran").toString(), QStringLiteral("%1/%2").arg(name).arg(feature.classID));

    // Several scripts: the definitions come as an array, each one runs.
    const QString two = QStringLiteral(
        "<tooltip>\n"
        "  <script id=\"whole\"><![CDATA[ ran = 'whole'; ]]></script>\n"
        "  <script id=\"other\"><![CDATA[\n ran = 'other';\n ]]></script>\n"
        "</tooltip>");
    // Reuses the open tooltip: new text brings its own definitions, and the feature given at the
    // start still applies.
    tip->setText(two);
    Q_EMIT label->linkActivated("script:///whole");
    EXPECT_EQ(global.property("ran").toString(), "whole");
    Q_EMIT label->linkActivated("script:///other");
    EXPECT_EQ(global.property("ran").toString(), "other");

    // The window belongs to the view's manager: it goes with the view.
    QPointer<JsToolTip> gone(tip);
    static_cast<kvon::BrivoView*>(view)->UnInitialize();
    EXPECT_FALSE(gone);
}

} // namespace

#include "JsToolTipTest.moc"
