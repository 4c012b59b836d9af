// The canvas requests of the main window and its commands for the
// attribute filter, the getting-started pages and the camera step, on
// the studio application with real models and settings.

#include "StudioDocumentFixture.h"

#include <common/LogCapture.h>

#include <Framework/SelectionSet.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_Flarex/FlarexBindableUIManager.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Services/CmdDispatch.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/ViewPoint.h>
#include <Studio/StudioMainWindow.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTimer>
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using studiodoctest::StudioDocumentFixture;

// Records the links the desktop was asked to open.
class RequestsUrlSink : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

class StudioMainWindowRequestsTest : public StudioDocumentFixture {
protected:
    void SetUp() override
    {
        StudioDocumentFixture::SetUp();
        window->RegisterRpcActions();
    }

    bool request(const char* name, const kvon::Dom& args) { return app->CmdHandler().Exec(name, args); }

    static kvon::Dom array(std::initializer_list<kvon::Dom> values)
    {
        kvon::Dom result = kvon::Dom::Array();
        for (const kvon::Dom& value : values)
            result.append(value);
        return result;
    }

    // Lets the callbacks posted to the main thread run.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    QString openedPath() const
    {
        kvon::KvonDocument* doc = app->ActiveDocument();
        return doc && doc->Model() ? doc->Model()->Uri() : QString();
    }

    // A sample model on disk, not opened; its path.
    QString sampleModel(const QString& name)
    {
        auto dir = std::make_unique<oriv::test::SampleModelDir>(name);
        EXPECT_TRUE(dir->created) << dir->error.toStdString();
        const QString path = QString::fromStdWString(dir->dbPath);
        modelDirs.push_back(std::move(dir));
        return path;
    }
};

TEST_F(StudioMainWindowRequestsTest, InitializeRegistersTheStudioRequests)
{
    app->CmdHandler().RemoveHandler("ID_Debug_Info");
    EXPECT_FALSE(request("ID_Debug_Info", array({"x"})));
    window->Initialize();
    for (const char* name : {"ID_App_Recent", "ID_BindableUI_CmdThroat", "ID_Debug_Info", "ID_Debug_Warn",
                             "ID_Debug_Error", "ID_Debug_ToConsole"})
        EXPECT_TRUE(request(name, array({"text"}))) << name;
    settle();
}

TEST_F(StudioMainWindowRequestsTest, RecentRequestOpensTheEntryOfTheRecentListLaterOnTheMainThread)
{
    window->show();
    const QString older = sampleModel(QStringLiteral("Older"));
    const QString newer = sampleModel(QStringLiteral("Newer"));
    app->UpdateMRUList(QStringLiteral("Mru.Cities"), older, 8, false);
    app->UpdateMRUList(QStringLiteral("Mru.Cities"), newer, 8, false);
    ASSERT_EQ(app->GetMRUStringList(QStringLiteral("Mru.Cities")), (QStringList{newer, older}));

    // Index 0 is the most recent model; nothing opens before the request returns.
    EXPECT_TRUE(request("ID_App_Recent", array({0})));
    EXPECT_EQ(app->ActiveDocument(), nullptr);
    settle();
    EXPECT_EQ(openedPath(), newer);

    app->CloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(app->ActiveDocument(), nullptr);

    // Without arguments (or with an argument that is no number) index 0 is meant.
    const QStringList recent = app->GetMRUStringList(QStringLiteral("Mru.Cities"));
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_TRUE(request("ID_App_Recent", kvon::Dom::Array()));
    settle();
    EXPECT_EQ(openedPath(), recent.first());
    app->CloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(StudioMainWindowRequestsTest, RecentRequestPastTheEndOfTheListOpensNothingAndReportsNothing)
{
    window->show();
    app->UpdateMRUList(QStringLiteral("Mru.Cities"), sampleModel(QStringLiteral("Only")), 8, false);
    ASSERT_EQ(app->GetMRUStringList(QStringLiteral("Mru.Cities")).size(), 1);

    oriv::test::LogCapture warnings(kvon::Log::Warning);
    for (int index : {1, 7, -1}) {
        EXPECT_TRUE(request("ID_App_Recent", array({index}))) << index;
        settle();
        EXPECT_EQ(app->ActiveDocument(), nullptr) << index;
    }
    EXPECT_EQ(warnings.count(), 0u);
}

TEST_F(StudioMainWindowRequestsTest, BindableUiRequestForwardsTheRemainingArgumentsToTheUiWithThatUid)
{
    struct Call {
        std::string command;
        kvon::Dom args;
    };
    std::vector<Call> calls;
    auto card = std::make_shared<kvon::FlarexBindableUI>(L"card-\u00e9");
    card->AddHandler("Close", [&calls](const kvon::Dom& args) { calls.push_back({"Close", args}); });
    auto other = std::make_shared<kvon::FlarexBindableUI>(L"other");
    other->AddHandler("Close", [&calls](const kvon::Dom& args) { calls.push_back({"other", args}); });
    kvon::FlarexBindableUIManager& manager = kvon::FlarexBindableUIManager::Instance();
    ASSERT_TRUE(manager.addUI(other));
    ASSERT_TRUE(manager.addUI(card));
    EXPECT_FALSE(manager.addUI(card));

    EXPECT_TRUE(request("ID_BindableUI_CmdThroat", array({"card-\xc3\xa9", "Close"})));
    EXPECT_TRUE(request("ID_BindableUI_CmdThroat", array({"card-\xc3\xa9", "Close", 5, "x", array({true})})));
    // An unknown uid or command reaches no handler.
    EXPECT_TRUE(request("ID_BindableUI_CmdThroat", array({"nobody", "Close"})));
    EXPECT_TRUE(request("ID_BindableUI_CmdThroat", array({"card-\xc3\xa9", "Open"})));
    EXPECT_TRUE(request("ID_BindableUI_CmdThroat", kvon::Dom()));

    EXPECT_TRUE(manager.removeUI(card));
    EXPECT_TRUE(manager.removeUI(other));
    EXPECT_FALSE(manager.removeUI(card));

    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].command, "Close");
    EXPECT_TRUE(calls[0].args.isArray());
    EXPECT_EQ(calls[0].args.size(), 0u);
    EXPECT_EQ(calls[1].args, array({5, "x", array({true})}));
}

TEST_F(StudioMainWindowRequestsTest, DebugRequestsLogTheirTextAtTheirLevel)
{
    struct Row {
        const char* request;
        kvon::Dom args;
        kvon::Log::Level level;
        std::wstring text;
    };
    const std::vector<Row> rows = {
        {"ID_Debug_Info", array({"info from the movie"}), kvon::Log::Info, L"info from the movie"},
        {"ID_Debug_Warn", array({"stra\xc3\x9f" "e"}), kvon::Log::Warning, L"stra\u00dfe"},
        {"ID_Debug_Error", array({"broken", "ignored"}), kvon::Log::Error, L"broken"},
        // Missing or mistyped text logs an empty line.
        {"ID_Debug_Warn", kvon::Dom::Array(), kvon::Log::Warning, L""},
        {"ID_Debug_Info", array({42}), kvon::Log::Info, L""},
    };
    for (const Row& row : rows) {
        oriv::test::LogCapture log(kvon::Log::Info);
        EXPECT_TRUE(request(row.request, row.args));
        // The request logs on this thread; the home screen's model list may
        // log from its own meanwhile.
        std::vector<kvon::Log::Entry> entries = log.entries();
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const kvon::Log::Entry& e) { return e.thread != std::this_thread::get_id(); }),
                      entries.end());
        ASSERT_EQ(entries.size(), 1u) << row.request;
        EXPECT_EQ(entries[0].level, row.level) << row.request;
        EXPECT_EQ(entries[0].message, row.text) << row.request;
    }
}

TEST_F(StudioMainWindowRequestsTest, ConsoleRequestWritesToStandardErrorWithoutADebugger)
{
    // Something narrow on standard error first, as the logger writes.
    std::fputs("", stderr);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(request("ID_Debug_ToConsole", array({"to the console \xc3\xa9"})));
    EXPECT_TRUE(request("ID_Debug_ToConsole", kvon::Dom()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to the console \xc3\xa9\n\n");
}

TEST_F(StudioMainWindowRequestsTest, GettingStartedOpensItsAddressOnTheDesktop)
{
    RequestsUrlSink sink;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "open");
    window->OpenGettingStartedPage();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(sink.opened.size(), 1);
    EXPECT_EQ(sink.opened[0].scheme(), QStringLiteral("https"));
    EXPECT_FALSE(sink.opened[0].host().isEmpty());
}

TEST_F(StudioMainWindowRequestsTest, AttributeFilterOffersOnlyFilterableSelectableClasses)
{
    // Without a model there is nothing to select.
    {
        oriv::test::LogCapture log;
        window->ShowFdoExpressionEditor();
        EXPECT_TRUE(log.contains(L"Create Attribute Filter: no selectable feature classes."));
    }

    window->show();
    oriv::test::SampleModelDir dir(QStringLiteral("Filter"));
    ASSERT_TRUE(dir.created) << dir.error.toStdString();
    {
        std::unique_ptr<kvon::Database> db = dir.open();
        ASSERT_TRUE(db);
        for (const auto& [name, type] : std::vector<std::pair<std::wstring, int>>{
                 {L"LandAreaFilterTest", 216}, {L"Type211FilterTest", 211}, {L"Type217FilterTest", 217},
                 {L"Type2004FilterTest", 2004}, {L"Type2002FilterTest", 2002}}) {
            QString error;
            ASSERT_GE(db->AddClass(name, type, {}, &error), 0) << error.toStdString();
        }
    }
    ASSERT_NE(app->OpenDocument(QString::fromStdWString(dir.dbPath), false, false, false, nullptr), nullptr);
    kvon::Database* db = app->GetActiveModelDb();
    ASSERT_NE(db, nullptr);
    const std::shared_ptr<kvon::SelectionSet> selection = app->ActiveDocument()->GetSelectionSet();
    ASSERT_TRUE(selection);

    // Only the new classes stay selectable.
    const std::vector<std::wstring> added = {L"LandAreaFilterTest", L"Type211FilterTest", L"Type217FilterTest",
                                             L"Type2004FilterTest", L"Type2002FilterTest"};
    std::vector<kvon::ClassID> others;
    selection->getSelectableClassIDs([&](kvon::ClassID id) {
        if (std::find(added.begin(), added.end(), db->GetDBClassName(id)) == added.end())
            others.push_back(id);
        return true;
    });
    for (const kvon::ClassID id : others)
        selection->setSelectableClassID(id, false);

    {
        oriv::test::LogCapture log;
        window->ShowFdoExpressionEditor();
        kvon::Log::Entry entry;
        ASSERT_TRUE(log.find(L"Create Attribute Filter: dialogs are off", &entry));
        EXPECT_NE(entry.message.find(L"of: Type2004FilterTest"), std::wstring::npos) << std::string(
            entry.message.begin(), entry.message.end());
        EXPECT_EQ(entry.message.find(L"Type2002FilterTest"), std::wstring::npos);
    }

    // Land areas (preview off here) and types 211 to 217 in the list are never offered.
    selection->setSelectableClassID(db->GetClassID(L"Type2004FilterTest"), false);
    oriv::test::LogCapture log;
    window->ShowFdoExpressionEditor();
    EXPECT_TRUE(log.contains(L"Create Attribute Filter: no selectable feature classes."));
    app->CloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(StudioMainWindowRequestsTest, AttributeFilterSelectsWhatTheExpressionEditorAccepts)
{
    window->show();
    oriv::test::SampleModelDir dir(QStringLiteral("FilterEditor"));
    ASSERT_TRUE(dir.created) << dir.error.toStdString();
    ASSERT_NE(app->OpenDocument(QString::fromStdWString(dir.dbPath), false, false, false, nullptr), nullptr);
    kvon::Database* db = app->GetActiveModelDb();
    const std::shared_ptr<kvon::SelectionSet> selection = app->ActiveDocument()->GetSelectionSet();
    const kvon::ClassID buildings = db->GetClassID(L"Building");
    const auto tall = kvon::DatabaseTable(db, buildings)
                          .queryIDs(fdo::Expression::CreateValueFilter(L"Height", fdo::Expression::Op_Greater, 10.0));
    ASSERT_EQ(tall.size(), 2u) << "the sample's buildings are 7, 10.5 and 14 m high";

    app->SetUseDialogsEnabled(true);
    // Answers the editor as a user would, once it is open.
    auto answer = [](const QString& text, bool accept, QString* title) {
        QTimer::singleShot(0, [=] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            *title = dialog->windowTitle();
            dialog->findChild<QPlainTextEdit*>(QStringLiteral("ExpressionText"))->setPlainText(text);
            accept ? dialog->accept() : dialog->reject();
        });
    };
    QString title;
    answer(QStringLiteral("Height > 10"), true, &title);
    window->ShowFdoExpressionEditor();
    EXPECT_EQ(title, "Create Attribute Filter");
    std::vector<kvon::ClassFeatureID> selected;
    selection->queryClassFeatureIDs(-1, selected);
    ASSERT_EQ(selected.size(), tall.size()) << "only the classes with a Height column match";
    for (size_t i = 0; i < tall.size(); ++i)
        EXPECT_EQ(selected[i].featureID, tall[i]);

    // Cancel keeps the selection; a filter that does not parse selects nothing.
    answer(QStringLiteral("Height > 1"), false, &title);
    window->ShowFdoExpressionEditor();
    selected.clear();
    selection->queryClassFeatureIDs(-1, selected);
    EXPECT_EQ(selected.size(), tall.size());
    answer(QStringLiteral(""), true, &title);
    window->ShowFdoExpressionEditor();
    selected.clear();
    selection->queryClassFeatureIDs(-1, selected);
    EXPECT_TRUE(selected.empty()) << "an empty filter only clears";
    app->SetUseDialogsEnabled(false);
    app->CloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(StudioMainWindowRequestsTest, CameraStepIsTheRoundedHeightKeptWithinItsRange)
{
    EXPECT_EQ(StudioMainWindow::CalcCameraRaiseLowerDelta(), 30) << "no view";

    window->show();
    oriv::test::SampleModelDir dir(QStringLiteral("Camera"));
    ASSERT_TRUE(dir.created) << dir.error.toStdString();
    ASSERT_NE(app->OpenDocument(QString::fromStdWString(dir.dbPath), false, false, false, nullptr), nullptr);
    kvon::ICanvas* canvas = app->ActiveDocumentView() ? app->ActiveDocumentView()->canvas() : nullptr;
    ASSERT_NE(canvas, nullptr);
    kvon::ICamera* camera = canvas->getCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_FALSE(canvas->isGeocentric());

    // Far from the model, where there is no ground: the height is the eye's.
    const double far = 1.0e7;
    struct Row {
        double eyeHeight;
        int step;
    };
    for (const Row& row : {Row{10.0, 30}, Row{5000.0, 1500}, Row{122.5, 123}, Row{122.49, 122}, Row{30.0, 30},
                           Row{1500.0, 1500}, Row{-200.0, 30}}) {
        camera->setViewPoint(kvon::ViewPoint(kvon::Vec3d(far, far, row.eyeHeight), kvon::Vec3d(far, far + 10.0, 0.0),
                                             kvon::Vec3d(0.0, 0.0, 1.0)));
        EXPECT_EQ(StudioMainWindow::CalcCameraRaiseLowerDelta(), row.step) << row.eyeHeight;
    }
    app->CloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

#include "StudioMainWindowRequestsTest.moc"
