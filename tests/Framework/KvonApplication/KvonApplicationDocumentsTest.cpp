/*
 * Drives the application through opening, creating, copying, deleting and closing models on a real
 * sample model in a temporary folder, and checks return values, signals, log lines, dialogs and
 * the files on disk. A test application makes simple documents and views and can be told to fail
 * at the document step. The fixture appends a name for each signal to one list, so tests read the
 * order of events from it and clear it when only later events matter. Teardown closes the document
 * and runs deferred deletions before the window and the application go.
 */
#include "Framework/KvonApplication/TestKvonApp.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/CrashReport/VeltoWrapper.h>
#include <Framework/KvonModelSession.h>
#include <Oriv_DesignGeometryCore/FeaturePropertySystemCheckboxStateSerializer.h>
#include <Framework/KvonView.h>
#include <Framework/ProgressDialogEx.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_CoreAPI/NewModelConfig.h>
#include <Oriv_Data/ClassExtents.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>

#include <common/LogCapture.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QPushButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

namespace {

// Past start-up, with the test document and view as the concrete ones.
class DocumentsTestApp : public oriv::test::MainWindowTestApp {
public:
    bool isInitialized() const override { return true; }
    int documentsMade = 0;
    // Runs instead of making a document, which then fails the open.
    std::function<void()> failDocument;
    // Views come with their canvas (the application has no resource folder).
    bool viewsWithCanvas = false;

    using KvonApplication::ReadyToAddDocument;

protected:
    kvon::KvonDocument* DocumentFactory() override
    {
        // Counted before the failure hook, so a failed attempt counts as well. A count of 0
        // therefore means the open was refused before it reached this step.
        ++documentsMade;
        if (failDocument) {
            failDocument();
            return nullptr;
        }
        return new viewtest::TestDoc;
    }
    kvon::KvonView* ViewFactory(QWidget* parent) override
    {
        auto* view = new viewtest::TestView(parent);
        view->winId(); // the native window a document needs
        if (viewsWithCanvas)
            view->Initialize(L"/resources/", true, true);
        view->activateDefaultTool();
        return view;
    }
};

class KvonApplicationDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears away an application left over from elsewhere before this fixture makes its own.
        oriv::test::destroyApp();
        app = std::make_unique<DocumentsTestApp>();
        app->postInitialize();
        window = static_cast<oriv::test::MainWindowTestWindow*>(app->CreateMainWindow());
        ASSERT_TRUE(window);
        QString error;
        // Leaves City.sqlite in the temporary folder; the tests find its companion folder at
        // City.files.
        ASSERT_TRUE(kvon::CreateSampleModel(modelDir.path(), "City", &error)) << error.toStdString();

        // Indexed by the connections below. The order here is not the order in which the signals
        // are expected.
        const char* names[] = {"DocumentBeginActivate", "DocumentActivated", "DocumentOpened", "DocumentClosing",
                               "DocumentClosed", "ModelDeleted", "ModelCreated"};
        // The lambdas capture the array by value, so the names remain valid after SetUp returns.
        QObject::connect(app.get(), &kvon::KvonApplication::DocumentBeginActivate, [this, names] { emitted << names[0]; });
        QObject::connect(app.get(), &kvon::KvonApplication::DocumentActivated, [this, names](kvon::KvonView* v) {
            // A null view marks the deactivation during a close, so it gets its own name in the
            // list.
            emitted << QString::fromLatin1(names[1]) + (v ? "" : "(null)");
        });
        QObject::connect(app.get(), &kvon::KvonApplication::DocumentOpened,
                         [this, names](kvon::KvonDocument*, bool upgraded, bool inPlace) {
                             emitted << names[2];
                             openedFlags = {upgraded, inPlace};
                         });
        QObject::connect(app.get(), &kvon::KvonApplication::DocumentClosing, [this, names] { emitted << names[3]; });
        QObject::connect(app.get(), &kvon::KvonApplication::DocumentClosed, [this, names] { emitted << names[4]; });
        QObject::connect(app.get(), &kvon::KvonApplication::ModelDeleted, [this, names] { emitted << names[5]; });
        QObject::connect(app.get(), &kvon::KvonApplication::ModelCreated, [this, names] { emitted << names[6]; });
        QObject::connect(app.get(), &kvon::KvonApplication::ModelUpgraded, [this] { emitted << "ModelUpgraded"; });
    }

    void TearDown() override { destroyApp(); }

    void destroyApp()
    {
        // TearDown runs even when an ASSERT in SetUp failed early, and a test may already have
        // called this itself, so a call without an application does nothing.
        if (!app)
            return;
        app->CloseDocument();
        // No event loop runs between the test body and teardown, so objects given to deleteLater
        // are destroyed here, while the application still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window goes before the application. If it was destroyed earlier the QPointer is
        // null, and deleting null does nothing.
        delete window.data();
        app.reset();
    }

    QString cityPath() const { return modelDir.path() + "/City.sqlite"; }

    // Declared first and so destroyed last: the folder is removed after the application that works
    // on its files.
    QTemporaryDir modelDir;
    std::unique_ptr<DocumentsTestApp> app;
    QPointer<oriv::test::MainWindowTestWindow> window;
    QStringList emitted;
    // Starts as true, true, so a test expecting false, false also fails when DocumentOpened never
    // came.
    std::pair<bool, bool> openedFlags{true, true};
};

TEST_F(KvonApplicationDocumentsTest, OpeningActivatesTheModelAndClosingUndoesItInOrder)
{
    // Set up before the open, so that it catches the line the open itself writes.
    oriv::test::LogCapture log(kvon::Log::Info);
    kvon::KvonDocument* doc = app->OpenDocument(cityPath(), false, false, false, nullptr);
    ASSERT_TRUE(doc);
    EXPECT_EQ(emitted, QStringList({"DocumentBeginActivate", "DocumentActivated", "DocumentOpened"}));
    EXPECT_EQ(openedFlags, std::make_pair(false, false));
    EXPECT_FALSE(app->isDocumentPending());
    EXPECT_EQ(app->ActiveDocument(), doc);
    EXPECT_TRUE(app->IsActiveDocument(cityPath()));
    EXPECT_TRUE(app->IsOpenCityModel(cityPath()));
    ASSERT_TRUE(kvon::KvonModelSession::Get());
    EXPECT_EQ(kvon::KvonModelSession::Get()->document(), doc);
    EXPECT_EQ(app->GetActiveModel(), doc->Model());
    // A crash from now on is reported with this model's name.
    EXPECT_EQ(kvon::VeltoWrapper::ActiveModelName(), QString::fromStdWString(doc->Model()->getName()));
    // Needed beside the comparison above, which two empty names would pass as well.
    EXPECT_FALSE(kvon::VeltoWrapper::ActiveModelName().isEmpty());

    // Both the recent list and the log line are expected to hold the absolute path.
    const QString absolute = QFileInfo(cityPath()).absoluteFilePath();
    EXPECT_EQ(app->GetMRUStringList("Mru.Cities").value(0), absolute);
    const std::wstring opened = (QStringLiteral("Document \"") + absolute + "\" is opened.").toStdWString();
    EXPECT_TRUE(log.contains(opened));

    // A road display check box ticked for this model's session...
    using Checkboxes = kvon::FeaturePropertySystemCheckboxStateSerializer;
    // The two boxes differ only in level, so what the close does to each shows that the level
    // decides what is reset.
    Checkboxes::Instance().setCheckboxState("ShowDesignSpeedTest", Checkboxes::SerializationLevel::ModelSession,
                                            kvon::Dom(), true, false);
    Checkboxes::Instance().setCheckboxState("ShowProcessWideTest", Checkboxes::SerializationLevel::Process,
                                            kvon::Dom(), true, false);

    // From here on the list holds the signals of the close alone.
    emitted.clear();
    // Turns null when the document is destroyed, so the deletion can be checked without touching
    // the old pointer.
    QPointer<kvon::KvonDocument> guard(doc);
    app->CloseDocument();
    // ...is unticked for the next model; one kept for the process stays.
    EXPECT_FALSE(Checkboxes::Instance().getCheckboxState("ShowDesignSpeedTest", false));
    EXPECT_TRUE(Checkboxes::Instance().getCheckboxState("ShowProcessWideTest", false));
    // Runs the deletions that were put off with deleteLater; the guard is checked only after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(emitted, QStringList({"DocumentClosing", "DocumentActivated(null)", "DocumentClosed"}));
    EXPECT_TRUE(window->HomeScreenActive());
    EXPECT_EQ(app->ActiveDocument(), nullptr);
    EXPECT_EQ(kvon::KvonModelSession::Get(), nullptr);
    EXPECT_EQ(app->GetActiveModel(), nullptr);
    EXPECT_TRUE(kvon::VeltoWrapper::ActiveModelName().isEmpty());
    EXPECT_FALSE(app->isDocumentPending());
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(app->IsOpenCityModel(cityPath()));

    // The same model opens again, and opening the active one reopens it.
    ASSERT_TRUE(app->OpenDocument(cityPath(), false, false, false, nullptr));
    kvon::KvonDocument* again = app->OpenDocument(cityPath(), false, false, false, nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(app->ActiveDocument(), again);
}

// The open reads each class's extent once for all who fit the first camera
// to the model and tile it, and returns while the tile meshes are still being made: they
// arrive in the view afterwards.
TEST_F(KvonApplicationDocumentsTest, TheOpenReadsTheExtentOnceAndLeavesTheTilesToArriveAfterIt)
{
    // Must be set before the open, because ViewFactory reads it while the view is being made.
    app->viewsWithCanvas = true;
    kvon::KvonDocument* doc = app->OpenDocument(cityPath(), false, false, false, nullptr);
    ASSERT_TRUE(doc);
    const kvon::Database* db = doc->Model()->Db();
    const int classes = int(db->GetAllClassIDs().size());
    // One scan for each class, so a second reading of any class would push the count above the
    // number of classes.
    EXPECT_EQ(kvon::ClassExtents::ScanCount(db), classes);
    kvon::KvonView* view = app->ActiveDocumentView();
    ASSERT_TRUE(view);
    kvon::BrivoGraphicsContext* gc = view->GetGC();
    ASSERT_TRUE(gc);
    // Read straight after the open, before any events are processed, so meshes still pending show
    // that the open did not wait.
    EXPECT_GT(gc->pendingTileMeshes(), 0) << "the open waited for the tiles";
    EXPECT_TRUE(gc->renderList()->isEmpty());

    QElapsedTimer watchdog; // against a hang only
    watchdog.start();
    // The meshes arrive while events are processed. The loop ends when none are pending or after
    // 60 seconds, and in the second case the check below fails instead of the test hanging.
    while (gc->pendingTileMeshes() > 0 && watchdog.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(gc->pendingTileMeshes(), 0);
    EXPECT_FALSE(gc->renderList()->isEmpty());
    // Still the same count, so making the tiles did not read the extents again.
    EXPECT_EQ(kvon::ClassExtents::ScanCount(db), classes);
}

TEST_F(KvonApplicationDocumentsTest, AnUpgradeRecordedInTheCallersJournalIsReported)
{
    kvon::DatabaseUpgradeJournal journal;
    // The source version alone marks the journal as holding an upgrade; the model file itself is
    // left as it was created.
    journal.setSourceVersion(kvon::DbVersion(1, 0, 0), cityPath().toStdWString());
    ASSERT_TRUE(app->OpenDocument(cityPath(), false, false, false, &journal));
    // Upgraded comes from the caller's journal, and the upgrade is reported as not made in place.
    EXPECT_EQ(openedFlags, std::make_pair(true, false));
    EXPECT_EQ(journal.getNotifier(), nullptr); // the indicator ended with the open
}

TEST_F(KvonApplicationDocumentsTest, AnOlderModelOpensUpgradedWithoutAskingWhenNotInteractive)
{
    {
        QString error;
        // The inner scope closes this connection before the application opens the same file.
        std::unique_ptr<kvon::Database> db = kvon::Database::Open(cityPath().toStdWString(), &error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(db->SetMetaValue("SchemaVersion", L"7.3.9"));
    }
    // A journal that already holds an upgrade cannot take another one.
    {
        oriv::test::LogCapture log(kvon::Log::Error);
        kvon::DatabaseUpgradeJournal failed;
        // The same version as the file's, yet the open is refused: what counts is that the journal
        // is already in use.
        failed.setSourceVersion(kvon::DbVersion(7, 3, 9), cityPath().toStdWString());
        EXPECT_EQ(app->OpenDocument(cityPath(), false, false, false, &failed), nullptr);
        EXPECT_TRUE(log.contains(L"Cannot open a model failed to upgrade."));
        // Refused before a document was made, which leaves the old model for the second open
        // below.
        EXPECT_EQ(app->documentsMade, 0);
    }

    kvon::DatabaseUpgradeJournal journal;
    ASSERT_TRUE(app->OpenDocument(cityPath(), false, false, false, &journal));
    // The list was not cleared after the refused open, so this also shows that the refusal sent no
    // signals. ModelUpgraded comes once the document is active and before DocumentOpened.
    EXPECT_EQ(emitted, QStringList({"DocumentBeginActivate", "DocumentActivated", "ModelUpgraded", "DocumentOpened"}));
    EXPECT_EQ(openedFlags, std::make_pair(true, false));
    EXPECT_FALSE(journal.upgradeInPlace);
    // The journal now holds the version the file had before the upgrade, 7.3.9.
    EXPECT_EQ(journal.sourceVersion, kvon::DbVersion(7, 3, 9));
}

TEST_F(KvonApplicationDocumentsTest, UnopenableModelFilesFailWithTheirMessage)
{
    const QString filesFolder = modelDir.path() + "/City.files";
    const QString notADatabase = QStringLiteral("%1 cannot open the database file.").arg(app->GetApplicationName());
    // The QFile closes when the lambda returns, so the bytes are on disk before the application
    // opens the path.
    const auto writeModelFile = [&](const char* name, const QByteArray& bytes) {
        const QString path = modelDir.path() + '/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    struct Case {
        const char* name;
        // A function, so that each case changes the folder only when its turn comes.
        std::function<QString()> prepare; // the path to open
        QString message;
    };
    // The order matters: the second case puts a plain file in place of City.files and does not
    // restore it. The cases after it use files of their own.
    const Case cases[] = {
        {"missing file", [&] { return modelDir.path() + "/Nothing.sqlite"; },
         "Specify an existing model file with read and write access."},
        // A file where the files folder belongs cannot be written into, even by root.
        {"unwritable files folder",
         [&] {
             QDir(filesFolder).removeRecursively();
             QFile blocker(filesFolder);
             blocker.open(QIODevice::WriteOnly);
             return cityPath();
         },
         "Specify an existing model files directory with read and write access."},
        // Neither has a files folder; the database is what is wrong with them.
        {"random bytes", [&] { return writeModelFile("Noise.sqlite", QByteArray(4096, '\x5a')); }, notADatabase},
        {"empty file", [&] { return writeModelFile("Empty.sqlite", QByteArray()); }, notADatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        oriv::test::LogCapture log(kvon::Log::Warning);
        const QString path = c.prepare();
        EXPECT_EQ(app->OpenDocument(path, false, false, false, nullptr), nullptr);
        // This test does not turn dialogs on, so the message is read from the log.
        EXPECT_TRUE(log.contains((QStringLiteral("Opening Document Failed: ") + c.message).toStdWString()));
        EXPECT_EQ(app->documentsMade, 0);
        EXPECT_FALSE(app->isDocumentPending());
        // The write check uses files with this prefix; none may remain after a failure, hidden
        // ones included.
        EXPECT_TRUE(QDir(modelDir.path()).entryList({"WriteTest_*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
        EXPECT_EQ(app->GetActiveModel(), nullptr);
    }
    EXPECT_TRUE(QFileInfo(cityPath()).isFile()); // a failed open removes nothing
}

TEST_F(KvonApplicationDocumentsTest, AFailedOpenOfATruncatedModelLeavesNoSideFilesBehind)
{
    QFile db(cityPath());
    // Keeps the start of a real database and cuts off the rest, unlike the random bytes above, so
    // the damage may show only after the file has been opened as a database.
    ASSERT_TRUE(db.resize(db.size() / 2));
    {
        oriv::test::LogCapture log(kvon::Log::Warning);
        EXPECT_EQ(app->OpenDocument(cityPath(), false, false, false, nullptr), nullptr);
        EXPECT_EQ(app->GetActiveModel(), nullptr);
    }
    // The application goes first, so that a connection it still held cannot account for side files
    // found below.
    destroyApp();
    // The pattern covers the names SQLite gives its side files, such as City.sqlite-wal,
    // City.sqlite-shm and City.sqlite-journal.
    const QStringList left = QDir(modelDir.path()).entryList({"City.sqlite-*"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

TEST_F(KvonApplicationDocumentsTest, TheWriteTestLeavesNoFileInAWritableFilesFolder)
{
    // The check for leftovers after a successful open, where the folder could be written to.
    ASSERT_TRUE(app->OpenDocument(cityPath(), false, false, false, nullptr));
    const QDir files(modelDir.path() + "/City.files");
    EXPECT_TRUE(files.entryList({"WriteTest_*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(KvonApplicationDocumentsTest, PendingDocumentRefusesOpeningCreatingAndClosing)
{
    kvon::KvonDocument* doc = app->OpenDocument(cityPath(), false, false, false, nullptr);
    ASSERT_TRUE(doc);
    // The open's own signals are dropped, so the list must stay empty while the document is
    // pending.
    emitted.clear();

    oriv::test::LogCapture log(kvon::Log::Warning);
    // Set by hand to stand for an operation in progress; the document is in fact fully open.
    app->setDocumentPending(true);
    kvon::api::NewModelConfig config;
    config.name = L"Other";
    EXPECT_FALSE(app->ReadyToAddDocument());
    EXPECT_EQ(app->OpenDocument(cityPath(), false, false, false, nullptr), nullptr);
    EXPECT_EQ(app->NewDocument(config, modelDir.path()), nullptr);
    // Returns nothing, so the refusal is seen in the log line, the document that is still active
    // and the absence of signals.
    app->CloseDocument();
    EXPECT_TRUE(log.contains(L"Trying to close the document while it's in pending state."));
    EXPECT_EQ(app->ActiveDocument(), doc);
    EXPECT_TRUE(emitted.isEmpty());
    // The new model was refused before its file was made.
    EXPECT_FALSE(QFileInfo::exists(modelDir.path() + "/Other.sqlite"));
    // Must be reset, or the CloseDocument in teardown would be refused too.
    app->setDocumentPending(false);
}

TEST_F(KvonApplicationDocumentsTest, NewDocumentCreatesOpensAndRefusesABadName)
{
    kvon::api::NewModelConfig config;
    config.name = L"Fresh";
    config.databaseCS = L"LL84";
    kvon::KvonDocument* doc = app->NewDocument(config, modelDir.path());
    ASSERT_TRUE(doc);
    // The creation is announced first, then come the same three signals as for opening an existing
    // model.
    EXPECT_EQ(emitted, QStringList({"ModelCreated", "DocumentBeginActivate", "DocumentActivated", "DocumentOpened"}));
    EXPECT_EQ(openedFlags, std::make_pair(false, false));
    EXPECT_TRUE(app->IsActiveDocument(modelDir.path() + "/Fresh.sqlite"));
    EXPECT_FALSE(app->isDocumentPending());

    app->SetUseDialogsEnabled(true);
    // A name that already carries the file extension serves as the bad one.
    config.name = L"a.sqlite";
    // Has to be in place before the call, since a modal box holds NewDocument until something
    // closes it.
    auto box = kapptest::closeNextModal();
    EXPECT_EQ(app->NewDocument(config, modelDir.path()), nullptr);
    // Fatal, because title and text mean nothing if no box appeared.
    ASSERT_TRUE(box->seen);
    EXPECT_EQ(box->title, "Creating Document Failed");
    EXPECT_EQ(box->text, app->GetApplicationName() + " cannot create the model file at:\n\t" + modelDir.path());
    // The gate closed the document that was active.
    EXPECT_EQ(app->ActiveDocument(), nullptr);
}

namespace {

// The titles of the progress windows shown while it is installed.
struct ShownProgressTitles : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Installed on the application, the filter sees events of all kinds of objects, so it
        // picks out show events and then progress windows.
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<kvon::ProgressDialogEx*>(watched))
                titles << dialog->progressTitle();
        // Lets the event go on to its receiver; the filter only watches.
        return false;
    }
    QStringList titles;
};

} // namespace

TEST_F(KvonApplicationDocumentsTest, DeleteDocumentRefusesTheActiveModelAndDeletesOthers)
{
    QTemporaryDir otherDir;
    QString error;
    ASSERT_TRUE(kvon::CreateSampleModel(otherDir.path(), "Other", &error));
    const QString other = otherDir.path() + "/Other.sqlite";
    // Makes City the active model, so that deleting it must be refused while Other may go.
    ASSERT_TRUE(app->OpenDocument(cityPath(), false, false, false, nullptr));
    emitted.clear();

    oriv::test::LogCapture log(kvon::Log::Info);
    app->SetUseDialogsEnabled(true);
    // Answers the box about the open model; it must be waiting before DeleteDocument shows it.
    auto box = kapptest::closeNextModal();
    EXPECT_FALSE(app->DeleteDocument(cityPath()));
    ASSERT_TRUE(box->seen);
    EXPECT_EQ(box->title, "Cannot Delete Open Model");
    EXPECT_EQ(box->text, "Close the model and try again.");
    EXPECT_TRUE(QFileInfo(cityPath()).isFile());

    // The deletion runs off the main thread under a "Deleting Model..." window.
    ShownProgressTitles shown;
    qApp->installEventFilter(&shown);
    // Starts as true, so the check also fails if the signal is never sent.
    bool deletedOnMainThread = true;
    // Connected without a receiver object, the lambda runs directly in the thread that emits the
    // signal, so the current thread inside it is the one doing the announcing.
    const QMetaObject::Connection where = QObject::connect(
        app.get(), &kvon::KvonApplication::ModelDeleted,
        [&deletedOnMainThread] { deletedOnMainThread = QThread::currentThread() == qApp->thread(); });
    EXPECT_TRUE(app->DeleteDocument(other));
    QObject::disconnect(where);
    qApp->removeEventFilter(&shown);
    EXPECT_FALSE(deletedOnMainThread);
    EXPECT_TRUE(shown.titles.contains(QStringLiteral("Deleting Model..."))) << shown.titles.join(", ").toStdString();
    // The refused attempt on the active model sent nothing, since the list was cleared before it.
    EXPECT_EQ(emitted, QStringList({"ModelDeleted"}));
    EXPECT_FALSE(QFileInfo::exists(other));
    // The companion folder goes together with the database file.
    EXPECT_FALSE(QFileInfo::exists(otherDir.path() + "/Other.files"));
    EXPECT_FALSE(app->DeleteDocument(other)); // nothing left to delete
    // One line for the deletion; the refused and the failed ones log none.
    EXPECT_EQ(log.count(kvon::Log::Info, L" is deleted."), 1u);
    // With both counts at 1, the single deletion line is the one naming this path.
    EXPECT_EQ(log.count(kvon::Log::Info, L"Model \"" + other.toStdWString() + L"\" is deleted."), 1u);
}

TEST_F(KvonApplicationDocumentsTest, CopyCityModelAnnouncesTheCopyThatOpens)
{
    // The test does not make the folder "sub", so the copy has to create it.
    const QString copy = modelDir.path() + "/sub/Copy.sqlite";
    kvon::DatabaseUpgradeJournal journal;
    oriv::test::LogCapture log(kvon::Log::Info);
    EXPECT_TRUE(app->CopyCityModel(cityPath(), copy, true, journal, L"A copy"));
    EXPECT_EQ(emitted, QStringList({"ModelCreated"}));
    // The target exists by now, so the second copy fails; the list and the log are left with one
    // copy.
    EXPECT_FALSE(app->CopyCityModel(cityPath(), copy, true, journal, nullptr)); // taken
    EXPECT_EQ(log.count(kvon::Log::Info, L" is duplicated as "), 1u);
    EXPECT_EQ(log.count(kvon::Log::Info, L"Model \"" + cityPath().toStdWString() + L"\" is duplicated as \"" + copy.toStdWString() + L"\"."), 1u);

    kvon::KvonDocument* doc = app->OpenDocument(copy, false, false, false, nullptr);
    ASSERT_TRUE(doc);
    // Read from the reopened copy, so the description given to the copy was stored in the file.
    EXPECT_EQ(doc->Model()->Description(), "A copy");
    EXPECT_TRUE(app->IsActiveDocument(copy));
    EXPECT_FALSE(app->IsActiveDocument(cityPath()));
}

TEST(KvonApplicationActiveProjectTest, EitherEmptyIdentifierReadsAsNone)
{
    oriv::test::destroyApp();
    auto app = std::make_unique<DocumentsTestApp>();
    // Both start with a marker, to show whether a failed read writes to them.
    std::wstring first = L"keep", second = L"keep";
    app->SetActiveFendraProject(L"group", L"");
    EXPECT_FALSE(app->GetActiveFendraProject(first, second));
    // Although a group was set, the missing project makes the whole pair count as none and the
    // output is left alone.
    EXPECT_EQ(first, L"keep");
    app->SetActiveFendraProject(L"group", L"project");
    EXPECT_TRUE(app->GetActiveFendraProject(first, second));
    EXPECT_EQ(first, L"group");
    EXPECT_EQ(second, L"project");
}

TEST_F(KvonApplicationDocumentsTest, AnUpgradeInPlaceThatFailsToOpenIsRolledBack)
{
    const QString notes = modelDir.path() + "/City.files/notes.txt";
    // Opening with WriteOnly empties the file first, so each call replaces the text. The ASSERT
    // only leaves the lambda, not the test.
    const auto writeNotes = [&](const QByteArray& text) {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Opens read-only, so that looking at the version cannot change the file. A failed open gives
    // "?", which matches no expected version.
    const auto schemaVersion = [&] {
        QString error;
        std::unique_ptr<kvon::Database> db =
            kvon::Database::Open(cityPath().toStdWString(), &error, kvon::Database::OpenMode::ReadOnly);
        return db ? db->GetMetaValue("SchemaVersion") : std::wstring(L"?");
    };
    {
        QString error;
        std::unique_ptr<kvon::Database> db = kvon::Database::Open(cityPath().toStdWString(), &error);
        ASSERT_TRUE(db) << error.toStdString();
        // Makes the model older than the application expects, so that opening it calls for an
        // upgrade.
        ASSERT_TRUE(db->SetMetaValue("SchemaVersion", L"7.3.9"));
    }
    // Content of the files folder before the upgrade, for checking that the rollback covers more
    // than the database.
    writeNotes("before");

    // The upgrade gets under way, then the open fails.
    app->failDocument = [&] {
        QString error;
        std::unique_ptr<kvon::Database> db = kvon::Database::Open(cityPath().toStdWString(), &error);
        ASSERT_TRUE(db) << error.toStdString();
        // Changes the database and, next, the notes, as an upgrade in progress would;
        // DocumentFactory then returns null and the open fails.
        ASSERT_TRUE(db->SetMetaValue("SchemaVersion", L"15.0.0"));
        writeNotes("upgraded");
    };
    // The user upgrades the model itself, then closes the failure box.
    {
        // The buttons are listed in the order in which the boxes come up: first the upgrade
        // question, then the failure message.
        viewtest::BoxAnswerer user({"m_pushButtonCustom", "m_pushButtonOK"});
        // The second argument is true here and false in the other tests, which open without
        // asking.
        EXPECT_EQ(app->OpenDocument(cityPath(), true, false, false, nullptr), nullptr);
    }

    // Shows that the open got as far as the document step, so the checks below are about undoing
    // changes and not about an early refusal.
    EXPECT_EQ(app->documentsMade, 1);
    EXPECT_FALSE(app->IsOpenCityModel(cityPath()));
    // Back from 15.0.0 to the version set before the open.
    EXPECT_EQ(schemaVersion(), L"7.3.9");
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The notes went from "before" to "upgraded" and back, so the files folder was restored along
    // with the database.
    EXPECT_EQ(file.readAll(), QByteArray("before"));
}

} // namespace
