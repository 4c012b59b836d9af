#pragma once

// The studio application with its main window and a sample model opened
// from a temporary folder, for the tests of the document, the view and the
// application's document operations.

#include <common/SampleModelDir.h>
#include <common/TestSupport.h>

#include <Framework/KvonModel.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Studio/StudioApp.h>
#include <Studio/StudioDoc.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>

namespace studiodoctest {

inline char g_docAppName[] = "terrovan";
inline int g_docAppArgc = 1;
inline char* g_docAppArgv[] = {g_docAppName, nullptr};

// Start-up files from the test's folder; the factories open to the tests.
class DocTestStudioApp : public StudioApp {
public:
    explicit DocTestStudioApp(const QString& folder)
        : StudioApp(g_docAppArgc, g_docAppArgv)
        , m_folder(folder)
    {
        SetUseDialogsEnabled(false);
    }
    QString applicationFolder() const override { return m_folder; }
    // Documents open only in an initialised application; the tests do not
    // run the start-up chain (sign-in, services).
    bool isInitialized() const override { return true; }
    using StudioApp::DocumentFactory;
    using StudioApp::ViewFactory;
    using StudioApp::beginUserSession;

    // The application's searcher while set (the tests do not run the
    // start-up that makes the real one).
    kvon::SearchManager* searcher = nullptr;
    kvon::SearchManager* Searcher() const override { return searcher ? searcher : StudioApp::Searcher(); }

    // Answers CopyCityModel in place of the real copy while set.
    std::function<bool(const QString& source, const QString& target)> copyOverride;
    bool CopyCityModel(const QString& source, const QString& target, bool flag, kvon::DatabaseUpgradeJournal& journal,
                       const wchar_t* text) const override
    {
        return copyOverride ? copyOverride(source, target) : StudioApp::CopyCityModel(source, target, flag, journal, text);
    }

private:
    QString m_folder;
};

class StudioDocumentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::destroyApp();
        kvon::Analytics::UnInitialize();
        ASSERT_TRUE(folder.isValid());
        // The single-instance segment is keyed by a file in the temporary
        // folder: a private one keeps parallel test processes apart.
        m_previousTmp = qgetenv("TMPDIR");
        QDir(folder.path()).mkpath("tmp");
        qputenv("TMPDIR", folder.filePath("tmp").toLocal8Bit());

        static std::atomic<int> counter{0};
        writeFile("identity.ini",
                  QStringLiteral("ProductRegistryRootKey=Software\\StudioDocOrg%1\\App\n").arg(++counter).toUtf8());
        writeFile("settings.ini", "[General]\nAppResourcePath=Resources\nContentLocalLibraryPath=LocalLibrary\n");
        QDir(folder.path()).mkpath("Resources");
        QDir(folder.path()).mkpath("LocalLibrary");

        app = std::make_unique<DocTestStudioApp>(folder.path());
        ASSERT_TRUE(app->LoadSettings());
        kvon::uiplatform::service::UIPlatform::Initialize(app->GetResourceDataPath().toStdWString(),
                                                          app->UserSettings(), true, false);
        window = app->MainWindow() ? app->MainWindow() : qobject_cast<StudioMainWindow*>(app->CreateMainWindow());
        ASSERT_TRUE(window);
        // The user's model list, which names the models in the window title.
        ASSERT_TRUE(app->beginUserSession());
    }

    void TearDown() override
    {
        if (window)
            window->SetActiveView(nullptr); // closes and deletes the view
        for (QPointer<kvon::KvonView>& view : views)
            delete view.data();
        for (QPointer<kvon::KvonDocument>& doc : docs)
            if (doc)
                doc->DeleteSelf();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QPointer<kvon::KvonDocument>& doc : docs)
            delete doc.data();
        models.clear();
        delete window.data();
        kvon::uiplatform::service::UIPlatform::Shutdown();
        app.reset();
        if (m_previousTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_previousTmp);
    }

    // A sample model (a new one for each call), opened.
    std::shared_ptr<kvon::KvonModel> openModel(const QString& name = QStringLiteral("City"))
    {
        auto dir = std::make_unique<oriv::test::SampleModelDir>(name);
        EXPECT_TRUE(dir->created) << dir->error.toStdString();
        auto model = std::make_shared<kvon::KvonModel>();
        EXPECT_TRUE(model->open(dir->dbPath, L"", L"", journal, L""));
        modelDirs.push_back(std::move(dir));
        models.push_back(model);
        return model;
    }

    // Keeps the document for clean-up (DeleteSelf at the end).
    template <typename Doc>
    Doc* keep(Doc* doc)
    {
        docs.push_back(doc);
        return doc;
    }

    // An initialised view (native window, canvas, PostInitialize), kept for clean-up.
    template <typename View>
    View* initialised(View* view)
    {
        views.push_back(view);
        view->winId();
        EXPECT_TRUE(view->Initialize(L"/resources/", true, true));
        return view;
    }

    void writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QTemporaryDir folder;
    std::unique_ptr<DocTestStudioApp> app;
    QPointer<StudioMainWindow> window;
    kvon::DatabaseUpgradeJournal journal;
    std::vector<std::unique_ptr<oriv::test::SampleModelDir>> modelDirs;
    std::vector<std::shared_ptr<kvon::KvonModel>> models;
    std::vector<QPointer<kvon::KvonDocument>> docs;
    std::vector<QPointer<kvon::KvonView>> views;

private:
    QByteArray m_previousTmp;
};

// The main window initialised, shown (a view needs a native window to show
// a document in) and on its home screen; the test's open-file answer and
// its document are dropped at the end.
class MainWindowDocumentFixture : public StudioDocumentFixture {
protected:
    void SetUp() override
    {
        StudioDocumentFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        window->Initialize();
        window->show();
        window->ShowHomeScreen(true);
    }

    void TearDown() override
    {
        StudioMainWindow::SetOpenFileQuestion({});
        if (app)
            app->CloseDocument();
        StudioDocumentFixture::TearDown();
    }

    // A sample model opened through the window's Open command.
    void openSample()
    {
        sample = std::make_unique<oriv::test::SampleModelDir>(QStringLiteral("City"));
        ASSERT_TRUE(sample->created);
        const QString path = QString::fromStdWString(sample->dbPath);
        StudioMainWindow::SetOpenFileQuestion([path](QWidget*, const QString&, const QString&, const QString&) {
            return path;
        });
        window->ShowFileOpen();
        ASSERT_TRUE(app->IsActiveDocument(path));
        ASSERT_FALSE(window->HomeScreenActive());
    }

    std::unique_ptr<oriv::test::SampleModelDir> sample;
};

} // namespace studiodoctest
