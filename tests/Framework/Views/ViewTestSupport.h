#pragma once

// A document view over a real sample model, for the tests of the views and
// of what hangs off them: a test application with its main window, a model
// opened from a temporary folder, a document bound to it and a view showing
// it, active in the main window.

#include "Framework/KvonMainWindow/MainWindowTestApp.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_CoreAPI/NewModelConfig.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_MarrowUI/MarrowUIWrapperImpl.h>

#include <common/FolderCopy.h>
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace viewtest {

// The concrete document: styles through the platform's style wrapper, and
// the undo checkpoints it was asked for.
class TestDoc : public kvon::KvonDocument {
public:
    kvon::MarrowUIWrapper* CreateStylesWrapper() override { return new kvon::MarrowUIWrapperImpl(Model()); }

    bool UndoCheckpoint(const QString& text, kvon::UndoType type) override
    {
        checkpoints.push_back({text, type});
        return KvonDocument::UndoCheckpoint(text, type);
    }

    struct Checkpoint {
        QString text;
        kvon::UndoType type;
    };
    std::vector<Checkpoint> checkpoints;
};

// The concrete view: a navigation tool is its default tool.
class TestView : public kvon::KvonView {
public:
    explicit TestView(QWidget* parent = nullptr) : KvonView(parent) {}
    ~TestView() override { EmptyToolManager(); } // before the tool goes

    void activateDefaultTool() override { GetToolManager()->PushDefaultTool(&navigation); }

    kvon::NavToolBase navigation;
};

// The application with its main window, the sample model opened from a
// temporary folder, its document, and a view of it active in the window.
// An application whose documents and views are the tests' own; with
// `withCanvas` each view gets its canvas, as in the program (layers are
// shown and hidden).
class DocumentViewTestApp : public oriv::test::MainWindowTestApp {
public:
    explicit DocumentViewTestApp(bool withCanvas = false) : m_withCanvas(withCanvas) {}
    bool isInitialized() const override { return true; }

protected:
    kvon::KvonDocument* DocumentFactory() override { return new TestDoc; }
    kvon::KvonView* ViewFactory(QWidget* parent) override
    {
        auto* view = new TestView(parent);
        view->winId();
        if (m_withCanvas)
            view->Initialize(L"/resources/", true, true);
        view->activateDefaultTool();
        return view;
    }

private:
    bool m_withCanvas;
};

// Answers the application's boxes as a user does, while it lives: each tick
// clicks the first visible button of the names, in their order, in any
// shown window; one click a tick, as a click may close and delete windows.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::vector<const char*> buttons) : m_buttons(std::move(buttons))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { clickOne(); });
        m_timer.start(20);
    }

private:
    void clickOne()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            for (const char* name : m_buttons)
                if (auto* button = w->findChild<QPushButton*>(QLatin1String(name)); button && button->isVisible()) {
                    button->click();
                    return;
                }
        }
    }

    std::vector<const char*> m_buttons;
    QTimer m_timer;
};

// Accepts every message box that comes up while alive, keeping its text.
class MessageCatcher {
public:
    MessageCatcher()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        m_timer.start(20);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

class DocumentViewBase : public ::testing::Test {
protected:
    // Shows the view that `makeView` makes once the application exists (the
    // fixture deletes it) on the document of the sample model.
    void openView(const std::function<kvon::KvonView*()>& makeView)
    {
        ASSERT_NO_FATAL_FAILURE(startApp());
        ASSERT_NO_FATAL_FAILURE(makeSample());
        model = std::make_shared<kvon::KvonModel>();
        ASSERT_TRUE(model->open(dbPath(), L"", L"", journal, L""));
        ASSERT_NO_FATAL_FAILURE(showView(makeView));
    }

    // As openView, on a model just made by the application's model store
    // (no feature yet, so no extent), in UTM 33N unless told otherwise.
    void openNewModelView(const QString& name, const std::function<kvon::KvonView*()>& makeView,
                          const std::wstring& coordinateSystem = L"EPSG:32633")
    {
        ASSERT_NO_FATAL_FAILURE(startApp());
        kvon::api::NewModelConfig config;
        config.name = name.toStdWString();
        config.databaseCS = coordinateSystem;
        model = app->NewCityModel(config, modelDir.filePath(name + QStringLiteral(".sqlite")));
        ASSERT_TRUE(model);
        ASSERT_NO_FATAL_FAILURE(showView(makeView));
    }

    // Changes the sample model's database before the model opens.
    virtual void prepareDatabase(kvon::Database&) {}
    // True for a fixture whose prepareDatabase writes the database alone, the
    // same for every test: the suite then makes and prepares the sample once
    // and each test opens a copy of its own (making the sample and its
    // standard classes was about a third of a gizmo test's time).
    virtual bool preparesTheSameSampleForEachTest() const { return false; }

    void TearDown() override
    {
        if (window)
            window->SetActiveView(nullptr); // closes and deletes the view
        delete m_shown.data();
        if (doc)
            doc->DeleteSelf();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete doc.data();
        model.reset();
        delete window.data();
        app.reset();
    }

    std::wstring dbPath() const { return (modelDir.path() + "/City.sqlite").toStdWString(); }

    QTemporaryDir modelDir;
    std::unique_ptr<oriv::test::MainWindowTestApp> app;
    QPointer<oriv::test::MainWindowTestWindow> window;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::KvonModel> model;
    QPointer<TestDoc> doc;

private:
    void makeSample()
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameter may change what the preparation writes.
        const bool shared = preparesTheSameSampleForEachTest() && test && !test->value_param() && !test->type_param();
        static std::map<std::string, std::unique_ptr<QTemporaryDir>> prepared;
        const std::string suite = test ? test->test_suite_name() : std::string();
        QString failed;
        if (shared && prepared.count(suite)) {
            ASSERT_TRUE(oriv::test::copyFolderContents(prepared[suite]->path(), modelDir.path(), &failed))
                << failed.toStdString();
            return;
        }
        QString error;
        ASSERT_TRUE(kvon::CreateSampleModel(modelDir.path(), "City", &error)) << error.toStdString();
        {
            std::unique_ptr<kvon::Database> db = kvon::Database::Open(dbPath(), &error);
            ASSERT_TRUE(db) << error.toStdString();
            ASSERT_NO_FATAL_FAILURE(prepareDatabase(*db));
        }
        if (!shared)
            return;
        kvon::Database::CloseAllFreeConnections(dbPath().c_str());
        auto copy = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(copy->isValid());
        ASSERT_TRUE(oriv::test::copyFolderContents(modelDir.path(), copy->path(), &failed)) << failed.toStdString();
        prepared[suite] = std::move(copy);
    }

    void startApp()
    {
        oriv::test::destroyApp();
        app = std::make_unique<oriv::test::MainWindowTestApp>();
        app->postInitialize();
        window = static_cast<oriv::test::MainWindowTestWindow*>(app->CreateMainWindow());
        ASSERT_TRUE(window);
    }

    void showView(const std::function<kvon::KvonView*()>& makeView)
    {
        doc = new TestDoc;
        ASSERT_TRUE(doc->SetModel(model, false, journal));
        kvon::KvonView* shownView = makeView();
        m_shown = shownView;
        shownView->winId(); // the native window a document needs
        ASSERT_TRUE(shownView->Initialize(L"/resources/", true, true));
        shownView->activateDefaultTool();
        shownView->SetDocument(doc);
        ASSERT_TRUE(window->AddDocumentView(shownView));
        window->SetActiveView(shownView);
        ASSERT_EQ(shownView->Document(), doc);
    }

    QPointer<kvon::KvonView> m_shown;
};

class DocumentViewFixture : public DocumentViewBase {
protected:
    void SetUp() override
    {
        openView([this] { return view = new TestView; });
    }

    QPointer<TestView> view;
};

// The document view shown at a size and drawing real frames (needs an X
// server with OpenGL).
class DrawnDocumentViewFixture : public DocumentViewFixture {
protected:
    // The fixture's view opened, then shown drawn.
    void showDrawnDocument(int width, int height)
    {
        DocumentViewFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(showDrawn(width, height));
    }

    // The open view shown at the size, once it has drawn a frame.
    void showDrawn(int width, int height)
    {
        view->resize(width, height);
        view->show();
        ASSERT_TRUE(oriv::test::waitFor([&] { return view->renderedFrames() > 0 || !view->graphicsAvailable(); }));
        ASSERT_TRUE(view->graphicsAvailable()) << "no OpenGL: run under xvfb-run";
    }

    // The frame drawn after this call.
    QImage nextFrame()
    {
        const int before = view->renderedFrames();
        view->RenderLater();
        EXPECT_TRUE(oriv::test::waitFor([&] { return view->renderedFrames() > before; }));
        return view->grabFramebuffer();
    }
};

} // namespace viewtest
