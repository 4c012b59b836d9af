/*
 * Checks how files dropped on the main window become data sources of the open model, from reading
 * the mime data to the undo step left behind. The fixture puts a recording provider for .dtst
 * files into the process-wide registry, opens a sample model and takes both down again after the
 * test. A test calls handleFiles() directly or drops through dropEvent(), which leaves the import
 * to the event loop. The import blocks on modal windows, so an answering object driven by a timer
 * has to exist before it starts. Afterwards the tests compare the recorded provider calls, the
 * windows seen, the model's sources and its undo text.
 */
#include "StudioDocumentFixture.h"

#include <Framework/ADragDropEventHandler.h>
#include <Framework/DragDropEventHandlers.h>
#include <Framework/FeatureOps/ModelCanBeEditedByUser.h>
#include <Framework/ProgressDialogEx.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/DataImportConfig.h>
#include <Oriv_CoreAPI/DataProviderRegistry.h>
#include <Oriv_CoreAPI/IDataProvider.h>
#include <Oriv_DataTranslation/CloudDataProvider.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_DataTranslation/TranslationConfiguration.h>
#include <Oriv_DataTranslation/TranslationManager.h>
#include <Oriv_DataTranslation/TranslationUtils.h>
#include <Oriv_Platform/Log.h>
#include <Studio/DataSources/DataSourceConfigurationDlg.h>
#include <Studio/DataSources/DataSourceExplorer.h>
#include <Studio/DataSources/ZorvikProviderChooseDlg.h>
#include <Studio/ImportDnDHandler.h>
#include <Studio/StudioMainWindow.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using kvon::api::DataImportConfig;
using kvon::api::DataImportConfigSink;
using kvon::api::DataProviderRegistry;
using kvon::api::IDataProvider;
using kvon::api::TextSink;

// A file provider of the tests: one data source per file, named after the
// file; a file whose text begins with "broken" gives an error instead.
class DropTestProvider : public IDataProvider {
public:
    // Extensions carry their leading dot, as in L".dtst". The target class is copied into each
    // source the provider makes and stays empty unless it is given.
    DropTestProvider(std::wstring guid, std::vector<std::wstring> extensions, std::wstring targetClass = L"")
        : m_guid(std::move(guid))
        , m_extensions(std::move(extensions))
        , m_targetClass(std::move(targetClass))
    {
    }

    std::wstring getName() const override { return L"DropTest"; }
    std::wstring getFriendlyName() const override { return L"Drop Test"; }
    std::wstring getProviderGuid() const override { return m_guid; }
    std::wstring getTooltip() const override { return L"Drop test files"; }
    // Ends the listing as soon as the sink returns false, so the caller can stop at the extension
    // it looks for.
    void getExtensions(const TextSink& sink) const override
    {
        for (const std::wstring& extension : m_extensions)
            if (!sink(extension.c_str()))
                return;
    }
    bool isCloudDataProvider() const override { return false; }
    bool isEnabled() const override { return true; }
    const char* getTrScope() const override { return "DropTestProvider"; }

    // Hands the sink one configuration per accepted file and the error sink one text per "broken"
    // file; a bad file does not stop the others. The result is true when the sink took at least
    // one configuration: for bad1, good, bad2 that is two errors, one source and true. A file that
    // cannot be opened is not an error here, it still becomes a source.
    bool filesConnect(kvon::api::CoreModel* model, const DataImportConfigSink& sink,
                      const std::vector<std::wstring>& paths, const TextSink& errors) override
    {
        {
            // The import calls this on a worker thread. The lock covers just the recording and is
            // released at the end of the block, so the sinks further down run without the mutex
            // held.
            std::lock_guard<std::mutex> lock(m_mutex);
            calls.push_back(paths);
            // Sticky: one call on the main thread is enough to keep the flag set for the rest of
            // the test.
            onMainThread = onMainThread || std::this_thread::get_id() == m_mainThread;
        }
        bool connected = false;
        for (const std::wstring& path : paths) {
            QFile file(QString::fromStdWString(path));
            if (file.open(QIODevice::ReadOnly) && file.readAll().startsWith("broken")) {
                const std::wstring text = L"cannot read " + path;
                errors(text.c_str());
                continue;
            }
            auto config = std::make_shared<DataImportConfig>(model);
            // Drops the folder and the last suffix only: "parcels.dtst" gives "parcels",
            // "a.b.dtst" would give "a.b".
            config->name = QFileInfo(QString::fromStdWString(path)).completeBaseName().toStdWString();
            config->connectionString = path;
            config->targetClassName = m_targetClass;
            // The sink stands on the left of the || on purpose. With the operands swapped, the
            // first success would short-circuit the call and later files would never reach the
            // model.
            connected = sink(config) || connected;
        }
        return connected;
    }

    void logEntryPointTarsk(const std::string& entryPoint) override
    {
        // Guards the list with the same mutex as the connect calls, as the caller's thread is not
        // fixed here.
        std::lock_guard<std::mutex> lock(m_mutex);
        entryPoints.push_back(entryPoint);
    }

    // One element per filesConnect() call, holding the paths of that call. calls.size() therefore
    // counts connect steps, and calls[0].size() the files that went into the first one.
    std::vector<std::vector<std::wstring>> calls;
    std::vector<std::string> entryPoints;
    bool onMainThread = false;

private:
    std::wstring m_guid;
    std::vector<std::wstring> m_extensions;
    std::wstring m_targetClass;
    std::mutex m_mutex;
    // Taken when the provider is constructed. The tests construct it on their main thread, which
    // is what filesConnect() compares the calling thread with.
    std::thread::id m_mainThread = std::this_thread::get_id();
};

// What one modal window showed.
struct DropShownBox {
    QString kind; // "box", "message", "chooser"
    QString title;
    QString text;
    // Filled for "box" alone. A "message" keeps just its text, and a "chooser" just its title.
    QString details;
};

// Answers every modal window the import shows while it lives, and keeps
// what each one said. The progress window is left alone.
class DropModalAnswers {
public:
    // How the drawing-file chooser is answered.
    QString chooserButton = QStringLiteral("btnLodar");
    // State given to the chooser's check box before OK is clicked. Checked, one answer serves the
    // remaining drawing files of the drop; cleared, the chooser comes again for the next one.
    bool chooserApplyToNext = true;
    // Runs count from 0, so the default of -1 matches none and every chooser is answered with OK.
    int rejectChooserAt = -1; // the chooser run (0 first) that is cancelled
    bool cancelConfigure = false; // Cancel in the explorer's Configure, else OK

    // Polls every 5 ms instead of waiting for a signal. A modal window runs its own nested event
    // loop, and the timer fires inside it while the import call is still blocked. The lambda
    // captures this, which holds because the timer is a member and ends together with the object.
    DropModalAnswers()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    // Each comparison adds 0 or 1, so the sum is the number of windows of that kind seen so far.
    int count(const QString& kind) const
    {
        int n = 0;
        for (const DropShownBox& shown : seen)
            n += shown.kind == kind;
        return n;
    }

    std::vector<DropShownBox> seen;
    // The explorer's Configure dialogs are counted here and not put into seen. A test can thus
    // expect seen to be empty although one dialog was answered.
    int configured = 0;

private:
    // Answers at most one window per tick; a window that opens as a result of the answer is met by
    // a later tick. The message window is searched by object name among all top-level widgets, the
    // other kinds are recognised by the type of the active modal widget.
    void answer()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // A window that was closed but not yet destroyed is still in the top-level list.
            // Without the visibility test it would be recorded again on the next tick.
            if (top->objectName() == QLatin1String("ModalMessageBoxQWidget") && top->isVisible()) {
                auto* text = top->findChild<QLabel*>(QStringLiteral("m_Text"));
                seen.push_back({QStringLiteral("message"), QString(), text ? text->text() : QString(), QString()});
                if (auto* ok = top->findChild<QPushButton*>(QStringLiteral("m_pushButtonOK")))
                    ok->click();
                return;
            }
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* configure = qobject_cast<kvon::DataSourceConfigurationDlg*>(modal)) {
            // The explorer's Configure after a drop: kept as connected, or cancelled.
            ++configured;
            if (cancelConfigure)
                configure->reject();
            else
                configure->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // The texts are copied while the box is still open; done() then ends its event loop
            // and lets the import go on.
            seen.push_back({QStringLiteral("box"), box->windowTitle(), box->text(), box->detailedText()});
            box->done(QMessageBox::Ok);
        } else if (auto* chooser = qobject_cast<kvon::ZorvikProviderChooseDlg*>(modal)) {
            // Counted before this run is added to seen, which makes the first chooser run 0. With
            // rejectChooserAt = 1 the first chooser is accepted and the second one rejected.
            const int run = count(QStringLiteral("chooser"));
            seen.push_back({QStringLiteral("chooser"), chooser->windowTitle(), QString(), QString()});
            if (run == rejectChooserAt) {
                chooser->reject();
                return;
            }
            chooser->findChild<QRadioButton*>(chooserButton)->setChecked(true);
            // The radio button and the check box are set before OK is clicked, because the click
            // is what closes the dialog with their values.
            chooser->findChild<QCheckBox*>(QStringLiteral("cbFlag"))->setChecked(chooserApplyToNext);
            chooser->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        }
    }

    QTimer m_timer;
};

// Collects the error lines written while it lives.
class DropLogLines {
public:
    // Listens at level Error. The entries are guarded by a mutex, since part of the import runs on
    // another thread than the test.
    DropLogLines()
    {
        m_id = kvon::Log::RegisterHandler(
            [this](const kvon::Log::Entry& entry) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_entries.push_back(entry);
            },
            kvon::Log::Error);
    }
    // The handler captures this, so it has to be gone before the mutex and the list are destroyed.
    ~DropLogLines() { kvon::Log::UnregisterCallback(m_id); }

    // Returns a copy taken under the lock, so the caller can loop over it while further lines
    // arrive.
    std::vector<kvon::Log::Entry> entries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

private:
    kvon::Log::HandlerId m_id = 0;
    std::mutex m_mutex;
    std::vector<kvon::Log::Entry> m_entries;
};

class ImportDnDHandlerTest : public studiodoctest::StudioDocumentFixture {
protected:
    void SetUp() override
    {
        StudioDocumentFixture::SetUp();
        ASSERT_TRUE(files.isValid());
        // The class "Building" is also the one the tests give to sources they save beforehand, so
        // old and new sources share a class type and their render priorities can be compared.
        provider = std::make_shared<DropTestProvider>(L"{drop-test}", std::vector<std::wstring>{L".dtst"}, L"Building");
        use(provider);
    }

    // The registry outlives the test, so whatever use() added has to leave it again; otherwise a
    // later test would find several providers for .dtst. The document is closed while the
    // application still exists, and the base fixture is taken down last.
    void TearDown() override
    {
        for (const std::shared_ptr<IDataProvider>& registered : m_registered)
            DataProviderRegistry::Instance().Unregister(registered);
        if (app && app->ActiveDocument())
            app->CloseDocument();
        // Objects released with deleteLater() wait for an event loop that no longer runs here.
        // Sending the deferred deletes by hand destroys them before the base fixture is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StudioDocumentFixture::TearDown();
    }

    // Registers first and records afterwards, so TearDown() works through successful registrations
    // only.
    void use(const std::shared_ptr<IDataProvider>& registered)
    {
        ASSERT_TRUE(DataProviderRegistry::Instance().Register(registered));
        m_registered.push_back(registered);
    }

    // Opens a sample model as the active document.
    kvon::KvonModel* openDocument(bool readOnly = false)
    {
        window->show();
        // Each call makes a new sample model and drops the folder of the one before. A test that
        // opens a second model therefore closes the first document beforehand.
        m_modelDir = std::make_unique<oriv::test::SampleModelDir>();
        EXPECT_TRUE(m_modelDir->created) << m_modelDir->error.toStdString();
        // The read-only choice travels through a user setting that OpenDocument() is expected to
        // read. It is removed right after the opening, so it cannot affect a later one.
        app->UserSettings()->setValue(QStringLiteral("OpenModelsReadonly"), readOnly);
        EXPECT_NE(app->OpenDocument(QString::fromStdWString(m_modelDir->dbPath), false, false, false, nullptr),
                  nullptr);
        app->UserSettings()->remove(QStringLiteral("OpenModelsReadonly"));
        return app->GetActiveModel();
    }

    // The window's data-sources dock with the explorer in it.
    kvon::DataSourceExplorer* addExplorerDock()
    {
        // The dock has the window as parent and the explorer has the dock, so Qt deletes both with
        // the window and callers just borrow the returned pointer.
        auto* dock = new QDockWidget(QStringLiteral("Data Sources"), window);
        dock->setObjectName(QStringLiteral("DataSourceExplorerDock"));
        auto* explorer = new kvon::DataSourceExplorer(dock);
        dock->setWidget(explorer);
        window->addDockWidget(Qt::LeftDockWidgetArea, dock);
        // Starts hidden, so that a visible explorer at the end of a test shows that the import
        // brought it up.
        dock->hide();
        return explorer;
    }

    // Writes a file into the temporary folder and returns its path with native separators, the
    // form the handler reports. The same name gives the same path again and overwrites the
    // content. The default content does not begin with "broken", so such a file connects.
    QString file(const QString& name, const QByteArray& content = "data")
    {
        const QString path = files.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
        return QDir::toNativeSeparators(path);
    }

    // Reads the sources straight from the model. The callback returns true to be given the next
    // one, so the list is complete; in these tests a source saved earlier comes before the dropped
    // ones.
    std::vector<std::shared_ptr<DataImportConfig>> sources(kvon::KvonModel* model)
    {
        std::vector<std::shared_ptr<DataImportConfig>> all;
        model->getDataImportConfigs([&all](std::shared_ptr<DataImportConfig> config) {
            all.push_back(std::move(config));
            return true;
        });
        return all;
    }

    // setUrls() stores the list as text/uri-list. Drag and drop events keep a plain pointer to the
    // data, so the caller holds the result until the event has been handled.
    static std::unique_ptr<QMimeData> uriList(const QList<QUrl>& urls)
    {
        auto mime = std::make_unique<QMimeData>();
        mime->setUrls(urls);
        return mime;
    }

    QTemporaryDir files;
    std::shared_ptr<DropTestProvider> provider;

private:
    std::vector<std::shared_ptr<IDataProvider>> m_registered;
    // Keeps the folder of the open model on disk until the next openDocument() or the end of the
    // test.
    std::unique_ptr<oriv::test::SampleModelDir> m_modelDir;
};

// Two questions are kept apart: filesFromMimeData() lists the local files whether or not something
// can read them, while canHandleMimeData() claims the drag if at least one of them can be read.
TEST_F(ImportDnDHandlerTest, OnlyLocalFilesOfAUriListAreTakenAndClaimedWhenAProviderReadsOne)
{
    const QString known = file(QStringLiteral("parcels.dtst"));
    const QString unknown = file(QStringLiteral("notes.txt"));
    const QString upper = file(QStringLiteral("UPPER.DTST"));

    EXPECT_TRUE(ImportDnDHandler::filesFromMimeData(nullptr).isEmpty());
    QMimeData textOnly;
    // The same file address as plain text. It shows that the format decides, not what the text
    // looks like.
    textOnly.setText(QUrl::fromLocalFile(known).toString());
    EXPECT_TRUE(ImportDnDHandler::filesFromMimeData(&textOnly).isEmpty()) << "no text/uri-list, no files";
    EXPECT_FALSE(ImportDnDHandler::canHandleMimeData(&textOnly));

    auto mixed = uriList({QUrl(QStringLiteral("https://example.org/parcels.dtst")), QUrl::fromLocalFile(unknown),
                          QUrl::fromLocalFile(known)});
    // Three links go in and two paths come out: the web link is dropped, and the file without a
    // provider stays in its original place before the known one.
    EXPECT_EQ(ImportDnDHandler::filesFromMimeData(mixed.get()), (QStringList{unknown, known}));

    struct Case {
        const char* what;
        QList<QUrl> urls;
        bool claimed;
    };
    const std::vector<Case> cases = {
        {"web links only", {QUrl(QStringLiteral("https://example.org/parcels.dtst"))}, false},
        {"files without a provider", {QUrl::fromLocalFile(unknown)}, false},
        {"one readable file among others", {QUrl::fromLocalFile(unknown), QUrl::fromLocalFile(known)}, true},
        {"an extension in capitals", {QUrl::fromLocalFile(upper)}, true},
    };
    for (const Case& c : cases) {
        auto mime = uriList(c.urls);
        EXPECT_EQ(ImportDnDHandler::canHandleMimeData(mime.get()), c.claimed) << c.what;
    }
}

// Sends drag-enter events to the window's own handler list rather than to a handler made by the
// test, so the editing condition attached to it takes part.
TEST_F(ImportDnDHandlerTest, TheWindowOffersDragsToTheHandlerOnlyWhileTheModelMayBeEdited)
{
    window->Initialize();
    const QString known = file(QStringLiteral("parcels.dtst"));
    auto enter = [this](const QString& path) {
        auto mime = uriList({QUrl::fromLocalFile(path)});
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        // Clears the accepted state first, so a true result can come from a handler only.
        event.ignore();
        window->dragDropEventHandlers().dragEnterEvent(&event);
        return event.isAccepted();
    };

    openDocument(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(enter(known)) << "an editable model takes dropped files";
    EXPECT_FALSE(enter(file(QStringLiteral("notes.txt"))));

    // The first document and its deferred deletions are finished before openDocument() replaces
    // the sample folder beneath it.
    app->CloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openDocument(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(enter(known)) << "a read-only model takes none";
}

// The same event is delivered twice and only the target widget differs, so the target alone
// explains why the signal count goes from 0 to 1.
TEST_F(ImportDnDHandlerTest, ADropElsewhereThanOnTheMainWindowDoesNothing)
{
    ImportDnDHandler handler;
    QSignalSpy dropped(&handler, &ImportDnDHandler::filesDropped);
    auto mime = uriList({QUrl::fromLocalFile(file(QStringLiteral("parcels.dtst")))});
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);

    QWidget elsewhere;
    handler.dropEvent(&elsewhere, &event);
    EXPECT_EQ(dropped.count(), 0);

    handler.dropEvent(window, &event);
    ASSERT_EQ(dropped.count(), 1);
    // The signal carries the paths as its first argument. Calling file() again yields the same
    // path, which makes it usable as the expected value.
    EXPECT_EQ(dropped.at(0).at(0).toStringList(), QStringList{file(QStringLiteral("parcels.dtst"))});
}

// No document is opened here, so handleFiles() has to end at its first message, before a provider
// is asked.
TEST_F(ImportDnDHandlerTest, WithoutAnOpenModelTheDropOnlySaysSo)
{
    DropModalAnswers answers;
    ImportDnDHandler::handleFiles({file(QStringLiteral("parcels.dtst"))});

    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].title, QStringLiteral("Import Data from Files"));
    EXPECT_EQ(answers.seen[0].text, QStringLiteral("Open a model to add data to it."));
    EXPECT_TRUE(provider->calls.empty());
}

TEST_F(ImportDnDHandlerTest, ADroppedFileBecomesASelectedSourceAndAFileWithoutProviderIsLogged)
{
    kvon::KvonModel* model = openDocument();
    ASSERT_NE(model, nullptr);
    // One source of the same class type exists already: the new one goes on top of it.
    auto existing = std::make_shared<DataImportConfig>(model);
    existing->name = L"older";
    existing->targetClassName = L"Building";
    // The dropped source is expected one above this value, so 4 here becomes 5 below.
    existing->renderPriority = 4;
    ASSERT_TRUE(existing->save(false));
    kvon::DataSourceExplorer* explorer = addExplorerDock();

    const QString parcels = file(QStringLiteral("parcels.dtst"));
    const QString notes = file(QStringLiteral("notes.txt"));
    DropLogLines log;
    DropModalAnswers answers;

    // The real path: a drop on the window, the import from the event loop.
    ImportDnDHandler handler;
    auto mime = uriList({QUrl::fromLocalFile(parcels), QUrl::fromLocalFile(notes)});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    handler.dropEvent(window, &drop);
    EXPECT_TRUE(provider->calls.empty()) << "nothing happens inside the drop event";
    // The provider records its call before it has made a source, and on another thread. Waiting
    // for the call alone would be too early, so the undo message has to be there as well.
    ASSERT_TRUE(oriv::test::waitFor([&] { return !provider->calls.empty() && model->UndoMessage(); }));

    ASSERT_EQ(provider->calls.size(), 1u);
    // Only the path with a provider reaches the connect step; notes.txt is sorted out earlier and
    // shows up in the log instead.
    EXPECT_EQ(provider->calls[0], std::vector<std::wstring>{parcels.toStdWString()});
    EXPECT_FALSE(provider->onMainThread) << "providers connect on the watched task";
    EXPECT_EQ(provider->entryPoints, std::vector<std::string>{"DragDropUI"});

    std::vector<kvon::Log::Entry> lines;
    // Other parts of the program may write errors too, so the list is narrowed to the handler's
    // own entries before they are counted.
    for (const kvon::Log::Entry& entry : log.entries())
        if (entry.file == "ImportDnDHandler")
            lines.push_back(entry);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, L"No data provider for the given uri ('" + notes.toStdWString() + L"') found.");
    EXPECT_EQ(lines[0].file, "ImportDnDHandler");
    EXPECT_EQ(lines[0].line, 177);
    EXPECT_EQ(lines[0].function, "ImportDnDHandler::handleFiles");

    const auto all = sources(model);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->name, L"parcels");
    EXPECT_EQ(all[1]->renderPriority, 5);
    EXPECT_TRUE(explorer->isVisible()) << "the data-sources dock is shown";
    // Selection is compared by id, because the explorer may hold another object for the same
    // stored source.
    const auto selected = explorer->selectedConfigs();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0]->id(), all[1]->id());
    EXPECT_EQ(answers.configured, 1);
    EXPECT_STREQ(model->UndoMessage(), "Configure data source(s)") << "OK keeps the drop in the dialog's step";
    EXPECT_TRUE(answers.seen.empty());
}

// Counterpart of the accepted dialog: Cancel drops the configuration but not the sources, and the
// undo text stays that of the drop itself.
TEST_F(ImportDnDHandlerTest, CancellingTheDialogOfADropKeepsTheSourcesUnconfigured)
{
    kvon::KvonModel* model = openDocument();
    ASSERT_NE(model, nullptr);
    auto existing = std::make_shared<DataImportConfig>(model);
    existing->name = L"older";
    existing->targetClassName = L"Building";
    ASSERT_TRUE(existing->save(false));
    // Closes the older source in a step of its own. Without it, undoing the drop could take that
    // source along, and the count of 1 at the end would prove nothing.
    ASSERT_TRUE(model->Db()->CommitChanges("Add data source(s)", 0));
    addExplorerDock();
    DropModalAnswers answers;
    answers.cancelConfigure = true;
    ImportDnDHandler::handleFiles({file(QStringLiteral("parcels.dtst"))});

    EXPECT_EQ(answers.configured, 1);
    ASSERT_EQ(provider->calls.size(), 1u);
    ASSERT_EQ(sources(model).size(), 2u) << "the dropped source stays, to be configured later";
    EXPECT_STREQ(model->UndoMessage(), "Add data source(s)");
    kvon::DiffStat diff;
    // The earlier commit has the same text, so the message alone does not tell the two steps
    // apart. Undoing one step and going from two sources to one does.
    ASSERT_TRUE(model->UndoCommit(diff));
    EXPECT_EQ(sources(model).size(), 1u) << "the drop is one step of its own";
}

// One file can give several sources: the two tables become "survey - Parcel" and "survey - Tree",
// each with the file and its table in the connection string, and both end up selected.
TEST_F(ImportDnDHandlerTest, AFeatureDatabaseFileGivesOneSelectedSourcePerDataStore)
{
    kvon::KvonModel* model = openDocument();
    ASSERT_NE(model, nullptr);
    kvon::DataSourceExplorer* explorer = addExplorerDock();
    const QString path = QDir::toNativeSeparators(files.filePath(QStringLiteral("survey.sqlite")));
    {
        // The block ends the life of db before the file is dropped, so the import does not meet a
        // database this test still holds.
        std::wstring error;
        auto db = fdo::Database::Open(path.toStdWString(), fdo::Database::Open_Create, &error);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->Exec("CREATE TABLE Parcel (id INTEGER PRIMARY KEY)"));
        ASSERT_TRUE(db->Exec("CREATE TABLE Tree (id INTEGER PRIMARY KEY)"));
    }

    DropModalAnswers answers;
    ImportDnDHandler::handleFiles({path});

    EXPECT_TRUE(answers.seen.empty());
    const auto all = sources(model);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name, L"survey - Parcel");
    EXPECT_EQ(all[1]->connectionString, L"File=" + path.toStdWString() + L";DataStore=Tree");
    EXPECT_EQ(explorer->selectedConfigs().size(), 2u);
}

TEST_F(ImportDnDHandlerTest, WithoutAnExplorerYetTheWindowMakesItsDataSourcesDockForTheNewSources)
{
    kvon::KvonModel* model = openDocument();
    ASSERT_NE(model, nullptr);
    // Precondition of the test: the dock must not exist yet, which is why addExplorerDock() is not
    // called here.
    ASSERT_EQ(window->GetDataSourceExplorer(), nullptr);
    DropModalAnswers answers;
    ImportDnDHandler::handleFiles({file(QStringLiteral("parcels.dtst"))});

    // Other windows would be tolerated; the one that must not appear is the message that the
    // program is not ready.
    for (const auto& seen : answers.seen)
        EXPECT_NE(seen.text, QStringLiteral("Terrovan hasn't finished initialization yet. Please try later."));
    kvon::DataSourceExplorer* explorer = window->GetDataSourceExplorer();
    ASSERT_NE(explorer, nullptr) << "the drop shows the dock, made on its first show";
    EXPECT_TRUE(explorer->isVisible());
    EXPECT_EQ(sources(model).size(), 1u);
}

// The good file lies between two bad ones, so the test shows both that an error does not end the
// run and that the errors of one drop are gathered in a single box.
TEST_F(ImportDnDHandlerTest, ProviderErrorsAreListedInOneCriticalBoxInsteadOfTheExplorer)
{
    kvon::KvonModel* model = openDocument();
    ASSERT_NE(model, nullptr);
    kvon::DataSourceExplorer* explorer = addExplorerDock();
    const QString good = file(QStringLiteral("good.dtst"));
    const QString bad1 = file(QStringLiteral("bad1.dtst"), "broken");
    const QString bad2 = file(QStringLiteral("bad2.dtst"), "broken too");

    DropModalAnswers answers;
    ImportDnDHandler::handleFiles({bad1, good, bad2});

    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].title, QStringLiteral("Data Import"));
    EXPECT_EQ(answers.seen[0].text,
              app->GetApplicationName()
                  + QStringLiteral(" cannot connect to the given file data sources.\nSee the details and the Message "
                                   "Log for further information."));
    // These are the provider's own texts, one per line in the order of the drop. The good file
    // adds no line.
    EXPECT_EQ(answers.seen[0].details, QStringLiteral("cannot read %1\ncannot read %2").arg(bad1, bad2));
    ASSERT_EQ(sources(model).size(), 1u) << "what connected before the error stays in the model";
    EXPECT_STREQ(model->UndoMessage(), "Add data source(s)") << "and is one undo step";
    EXPECT_FALSE(explorer->isVisible());
    // The explorer's own rebuild selects the source that just appeared.
    EXPECT_EQ(explorer->selectedConfigs().size(), 1u);
}

// The file name ends in capitals, so the refusal has to ignore case. The drag is claimed even when
// this is the only file, because a refused drag could not explain itself.
TEST_F(ImportDnDHandlerTest, AnExchangeModelFileIsRefusedWithTheReasonAndTheOtherFilesConnect)
{
    kvon::KvonModel* model = openDocument();
    ASSERT_NE(model, nullptr);
    addExplorerDock();
    const QString exchange = file(QStringLiteral("Corridor.VEXO"));
    const QString good = file(QStringLiteral("good.dtst"));
    auto mime = uriList({QUrl::fromLocalFile(exchange)});
    EXPECT_TRUE(ImportDnDHandler::canHandleMimeData(mime.get())) << "taken, to say why it cannot be read";

    DropModalAnswers answers;
    ImportDnDHandler::handleFiles({exchange, good});
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].title, QStringLiteral("Data Import"));
    EXPECT_EQ(answers.seen[0].details,
              QStringLiteral("%1: Vexo exchange-model files cannot be read here: this platform has no reader of the "
                             "format.")
                  .arg(exchange));
    EXPECT_EQ(sources(model).size(), 1u) << "the readable file still connects";
}

// A file that does not exist is left out before the connect step. With nothing left to connect,
// the dock is still shown but there is no dialog, no new source and no undo step.
TEST_F(ImportDnDHandlerTest, WhenEveryFileIsSkippedNothingIsConfiguredNorCheckpointed)
{
    kvon::KvonModel* model = openDocument();
    ASSERT_NE(model, nullptr);
    kvon::DataSourceExplorer* explorer = addExplorerDock();
    // The extension has a provider, but there is no file to read.
    const QString missing = QDir::toNativeSeparators(files.filePath(QStringLiteral("gone.dtst")));
    // A source selected before the drop is not left selected.
    auto earlier = std::make_shared<DataImportConfig>(model);
    earlier->name = L"earlier";
    earlier->targetClassName = L"Building";
    ASSERT_TRUE(earlier->save(true));
    // Lets the explorer handle the events that the save has queued before a selection is made on
    // top of them.
    QCoreApplication::processEvents();
    explorer->selectDataSources({earlier->id()});
    // Makes sure something is selected, since otherwise the empty selection expected after the
    // drop would hold without the import doing anything.
    ASSERT_EQ(explorer->selectedConfigs().size(), 1u);

    DropModalAnswers answers;
    ImportDnDHandler::handleFiles({missing});

    EXPECT_TRUE(provider->calls.empty()) << "no connect step";
    EXPECT_TRUE(answers.seen.empty()) << "no configuration dialog";
    EXPECT_TRUE(explorer->isVisible());
    EXPECT_TRUE(explorer->selectedConfigs().empty());
    EXPECT_EQ(sources(model).size(), 1u);
    const char* undo = model->UndoMessage();
    EXPECT_TRUE(!undo || !*undo) << "no undo step: " << undo;
}

// The window already turns such drags away, but handleFiles() can be called without a drag, so it
// has to check for itself. Its message differs from the one shown when no model is open.
TEST_F(ImportDnDHandlerTest, ADropOnAReadOnlyModelSaysSoAndConnectsNothing)
{
    window->Initialize();
    kvon::KvonModel* model = openDocument(true);
    ASSERT_NE(model, nullptr);
    QCoreApplication::processEvents();
    // Confirms the read-only state first, so the refusal below has a known cause.
    ASSERT_FALSE(kvon::ModelCanBeEditedByUser::IsTrue());
    addExplorerDock();
    DropModalAnswers answers;
    ImportDnDHandler::handleFiles({file(QStringLiteral("parcels.dtst"))});

    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].title, QStringLiteral("Import Data from Files"));
    EXPECT_EQ(answers.seen[0].text, QStringLiteral("The model is open read-only: data cannot be added to it."));
    EXPECT_TRUE(provider->calls.empty());
    EXPECT_TRUE(sources(model).empty());
}

class ImportDnDDrawingTest : public ImportDnDHandlerTest {
protected:
    void SetUp() override
    {
        ImportDnDHandlerTest::SetUp();
        lodar = std::make_shared<DropTestProvider>(kvon::api::LodarZorvikCloudDataImportConfig::PROVIDER_GUID(),
                                                   std::vector<std::wstring>{L".zorvik"});
        threeD = std::make_shared<DropTestProvider>(kvon::api::Zorvik3DCloudDataImportConfig::PROVIDER_GUID(),
                                                    std::vector<std::wstring>{L".zorvik"});
        // Registered through the base's use(), so its TearDown() removes them as well.
        use(lodar);
        use(threeD);
        model = openDocument();
        addExplorerDock();
    }

    std::shared_ptr<DropTestProvider> lodar;
    std::shared_ptr<DropTestProvider> threeD;
    kvon::KvonModel* model = nullptr;
};

// With the box checked, the first answer covers both files: one chooser, and two files for the 3-D
// provider. With it cleared there are two choosers, both answered with the other button, so both
// files go to the other provider.
TEST_F(ImportDnDDrawingTest, TheChooserPicksTheProviderOncePerDropOrPerFile)
{
    const QString a = file(QStringLiteral("a.zorvik"));
    const QString b = file(QStringLiteral("b.ZORVIK"));
    struct Case {
        const char* what;
        QString button;
        bool applyToNext;
        int choosers;
        size_t lodarFiles;
        size_t threeDFiles;
    };
    const std::vector<Case> cases = {
        {"checked box: asked once for the drop", QStringLiteral("btnKordex"), true, 1, 0, 2},
        {"cleared box: asked for each file", QStringLiteral("btnLodar"), false, 2, 2, 0},
    };
    for (const Case& c : cases) {
        // Both cases run on one model, where the sources of the first remain. The recorded calls
        // are therefore emptied and compared instead of the number of sources.
        lodar->calls.clear();
        threeD->calls.clear();
        DropModalAnswers answers;
        answers.chooserButton = c.button;
        answers.chooserApplyToNext = c.applyToNext;
        ImportDnDHandler::handleFiles({a, b});

        EXPECT_EQ(answers.count(QStringLiteral("chooser")), c.choosers) << c.what;
        // Reads just the first call: the files chosen for one provider are expected together in
        // one connect step, not one call per file.
        const size_t lodarFiles = lodar->calls.empty() ? 0 : lodar->calls[0].size();
        const size_t threeDFiles = threeD->calls.empty() ? 0 : threeD->calls[0].size();
        EXPECT_EQ(lodarFiles, c.lodarFiles) << c.what;
        EXPECT_EQ(threeDFiles, c.threeDFiles) << c.what;
        EXPECT_EQ(answers.count(QStringLiteral("box")), 0) << c.what;
    }
}

// Cancel applies to the whole drop. The first file had its provider chosen already and the third
// needs no question, yet neither is connected, so choosing has to be finished for all files before
// connecting begins.
TEST_F(ImportDnDDrawingTest, CancellingTheChooserForTheSecondFileImportsNothing)
{
    DropModalAnswers answers;
    answers.chooserApplyToNext = false;
    answers.rejectChooserAt = 1;
    ImportDnDHandler::handleFiles({file(QStringLiteral("a.zorvik")), file(QStringLiteral("b.zorvik")),
                                   file(QStringLiteral("c.dtst"))});

    EXPECT_EQ(answers.count(QStringLiteral("chooser")), 2);
    EXPECT_EQ(answers.seen.size(), 2u) << "nothing else is shown";
    EXPECT_TRUE(lodar->calls.empty());
    EXPECT_TRUE(provider->calls.empty()) << "no later file is looked at";
    EXPECT_TRUE(sources(model).empty());
}

TEST_F(ImportDnDDrawingTest, ADrawingFileWithASingleProviderIsNotAsked)
{
    // Leaves one provider for .zorvik, which is the condition for not asking.
    DataProviderRegistry::Instance().Unregister(threeD);
    DropModalAnswers answers;
    ImportDnDHandler::handleFiles({file(QStringLiteral("a.zorvik"))});

    EXPECT_EQ(answers.count(QStringLiteral("chooser")), 0);
    ASSERT_EQ(lodar->calls.size(), 1u);
    EXPECT_EQ(sources(model).size(), 1u);
}

// Each case has a provider with an extension of its own. Providers of earlier cases stay
// registered until TearDown(), but they do not match the next file.
TEST_F(ImportDnDHandlerTest, ProvidersWhoseChecksFailAreSkippedWithTheirOwnMessage)
{
    kvon::KvonModel* model = openDocument();
    ASSERT_NE(model, nullptr);
    addExplorerDock();
    using Description = kvon::api::DataProviderDescription;
    struct Case {
        const char* what;
        std::shared_ptr<IDataProvider> provider;
        QString extension;
        QString message; // start of the one message shown; empty: none
    };
    const std::vector<Case> cases = {
        {"cloud provider while signed out",
         std::make_shared<kvon::api::CloudDataProvider>(
             Description{L"Cloud", L"Cloud", L"{cloud}", L"", {L".dcld"}, L"Sent to the cloud."}),
         QStringLiteral(".dcld"), QString()},
        {"switched-off CityGML provider",
         std::make_shared<kvon::api::CityGMLCloudDataProvider>(Description{
             L"CityGML", L"CityGML", L"{citygml}", L"Use the\nCityGML Importer for Terrovan.", {L".dgml"}, L""}),
         QStringLiteral(".dgml"), QStringLiteral("Use the")},
        {"local civil-design import without the drafting product",
         std::make_shared<kvon::api::LodarZorvikCloudDataProvider>(
             Description{L"Lodar", L"Lodar", L"{lodar}", L"", {L".dldr"}, L""}),
         QStringLiteral(".dldr"), QStringLiteral("Kordex 2024 is not installed.")},
        {"local 3-D model import without the model-review product",
         std::make_shared<kvon::api::ThreeDimensionalModelCloudDataProvider>(
             Description{L"Model", L"Model", L"{model}", L"", {L".dmdl"}, L""}),
         QStringLiteral(".dmdl"), QStringLiteral("Kelmore 2024 was not found")},
    };
    for (const Case& c : cases) {
        use(c.provider);
        DropModalAnswers answers;
        ImportDnDHandler::handleFiles({file(QStringLiteral("input") + c.extension)});

        const int messages = answers.count(QStringLiteral("message"));
        // An empty expected text stands for no message at all, as in the signed-out case;
        // otherwise exactly one is expected.
        EXPECT_EQ(messages, c.message.isEmpty() ? 0 : 1) << c.what;
        if (messages == 1) {
            // Only the beginning is compared. For the CityGML case that is "Use the", the part
            // before the line break of its tooltip.
            EXPECT_TRUE(answers.seen[0].text.startsWith(c.message))
                << c.what << ": " << answers.seen[0].text.toStdString();
        }
        EXPECT_EQ(answers.count(QStringLiteral("box")), 0) << c.what << ": a skipped provider raises no error";
        EXPECT_TRUE(sources(model).empty()) << c.what;
    }
}

} // namespace
