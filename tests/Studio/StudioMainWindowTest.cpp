/*
 * Tests the studio main window from construction to destruction, including a start that fails
 * because there is no graphics device. Each test calls makeWindow() itself, so settings or a
 * device probe can be put in place before the constructor reads them. The fixture's application
 * owns the settings, the action manager and the command handler, and the tests change these and
 * then look at the window. Calls to FlarexContext go the other way: they enter through its static
 * functions and reach the callbacks for text, images and commands. The last two tests run in a
 * child process, because there construction ends the process.
 */
#include "StudioWindowTestApp.h"

#include <Framework/ActionManager.h>
#include <Framework/KvonCommandDef.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Flarex/FlarexContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/CmdDispatch.h>
#include <Oriv_Visualization/BrivoGraphicsShare.h>
#include <Studio/Login/LoginImpl.h>
#include <Studio/Login/LoginPageImpl.h>
#include <Studio/Login/LoginPageWidgetImpl.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using kvon::FlarexContext;
using kvon::uiplatform::service::UIPlatform;

namespace {

// Translates "Hello" in the context "FLAREX" only.
class FlarexWordTranslator : public QTranslator {
public:
    // A QTranslator with no file loaded counts as empty, and installTranslator() then returns
    // false. This one has its text in code, so it must say that it is not empty.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // The wrapping in QByteArray makes this a comparison of contents; two plain char pointers
        // would be compared by address.
        if (QByteArray(context) == "FLAREX" && QByteArray(sourceText) == "Hello")
            return QStringLiteral("Hallo");
        // A null string tells Qt that there is no translation here, so the lookup goes on and ends
        // with the source text.
        return QString();
    }
};

class StudioMainWindowTest : public studiotest::StudioWindowFixture {
protected:
    // The application's own settings object, so a value written by a test is the one the window
    // reads, and the reverse.
    QSettings& settings() { return *app->UserSettings(); }
    // Needs a window, so makeWindow() has to come first.
    QAction* fullScreenAction() { return window->ViewFullScreenAction(); }
};

TEST_F(StudioMainWindowTest, ConstructionBuildsTheFormTheViewsStackAndTheOwnedFeatures)
{
    ASSERT_NE(makeWindow(), nullptr);
    EXPECT_EQ(StudioMainWindow::Instance(), window.data());
    EXPECT_EQ(app->MainWindow(), window.data());
    EXPECT_EQ(window->parent(), nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_AlwaysShowToolTips));

    QStackedWidget* views = window->GetMainStackWidget();
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->objectName(), QStringLiteral("ViewsWidget"));
    ASSERT_NE(window->centralWidget(), nullptr);
    EXPECT_EQ(views->parentWidget(), window->centralWidget());
    // The stack is the last item of the central layout: with three items its index would be 2.
    EXPECT_EQ(window->centralWidget()->layout()->indexOf(views), window->centralWidget()->layout()->count() - 1);

    EXPECT_TRUE(kvon::BrivoGraphicsShare::IsInitialized());
    EXPECT_TRUE(FlarexContext::IsInitialized());
    // The middleware is tied to the native handle of this window, which winId() creates if it does
    // not exist yet.
    EXPECT_EQ(FlarexContext::Window(), static_cast<std::uintptr_t>(window->winId()));
    EXPECT_FALSE(FlarexContext::MoviesAvailable());

    UIPlatform& platform = UIPlatform::Instance();
    // The cast gives null both for a name that is not registered and for a feature of another
    // type, so one check covers both.
    EXPECT_TRUE(std::dynamic_pointer_cast<kvon::LoginImpl>(platform.getFeature("login")));
    EXPECT_TRUE(std::dynamic_pointer_cast<kvon::uiplatform::toolbar::ToolbarFeature>(
        platform.getFeature(kvon::uiplatform::toolbar::ToolbarFeature::FEATURE_NAME)));
    EXPECT_FALSE(window->HomeScreenActive());
    EXPECT_FALSE(window->IsFullScreen());

    // The only command before Initialize is the full-screen command.
    ASSERT_EQ(window->CommandMap().size(), 1u);
    EXPECT_NE(window->FindCommand("action_View_ShowFullscreen"), nullptr);

    // The toolbar's buttons report their use.
    auto toolbar = std::dynamic_pointer_cast<kvon::uiplatform::toolbar::ToolbarFeature>(
        platform.getFeature(kvon::uiplatform::toolbar::ToolbarFeature::FEATURE_NAME));
    ASSERT_TRUE(toolbar);
    // Drops what construction recorded, so that the count below holds only what the click adds.
    kvon::Analytics::ClearRecorded();
    // The item is made after the window, so the reporting must also cover items added later, not
    // just those present at construction.
    toolbar->getContext().createMainItem("home", "Home", "home")->clicked.emit(true);
    const auto& recorded = kvon::Analytics::RecordedWaypoints();
    EXPECT_EQ(std::count_if(recorded.begin(), recorded.end(),
                            [](const kvon::Analytics::Waypoint& waypoint) {
                                return waypoint.name() == L"Pravo.ToolbarAction";
                            }),
              1);
}

TEST_F(StudioMainWindowTest, SignInPageIsThePageOfTheStackAfterConstruction)
{
    ASSERT_NE(makeWindow(), nullptr);
    auto login = std::dynamic_pointer_cast<kvon::LoginImpl>(UIPlatform::Instance().getFeature("login"));
    ASSERT_TRUE(login);
    kvon::LoginPageWidgetImpl* page = login->page()->pageWidget();
    ASSERT_NE(page, nullptr);
    // Index 0 means the page is already in the stack, and first in it, before anything asks for a
    // login.
    EXPECT_EQ(window->GetMainStackWidget()->indexOf(page), 0);

    // Offline there is no account to sign in to: start-up goes on.
    EXPECT_TRUE(window->Login());
    // With the feature gone there is no login to run, and the window answers false instead of
    // letting start-up go on.
    UIPlatform::Instance().unregisterFeature("login");
    EXPECT_FALSE(window->Login());
}

TEST_F(StudioMainWindowTest, FullScreenCommandTogglesAndStoresTheSetting)
{
    ASSERT_NE(makeWindow(), nullptr);
    kvon::ActionManager& actions = app->GetActionManager();
    ASSERT_TRUE(actions.IsRegistered(fullScreenAction()));

    // Unset, the action shows checked; the stored value decides otherwise.
    settings().remove(QStringLiteral("View/FullScreen"));
    // Unchecked by hand first, so the check mark seen next can only come from the update.
    fullScreenAction()->setChecked(false);
    actions.UpdateAction(fullScreenAction());
    EXPECT_TRUE(fullScreenAction()->isChecked());
    settings().setValue(QStringLiteral("View/FullScreen"), false);
    actions.UpdateAction(fullScreenAction());
    EXPECT_FALSE(fullScreenAction()->isChecked());

    // The stored value is false at this point, so the first run enters full screen and the second
    // leaves it. Each time the window's flag, Qt's window state and the setting must agree.
    actions.ExecuteAction(fullScreenAction());
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_TRUE(window->windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_TRUE(settings().value(QStringLiteral("View/FullScreen")).toBool());

    actions.ExecuteAction(fullScreenAction());
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_FALSE(window->windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_FALSE(settings().value(QStringLiteral("View/FullScreen")).toBool());
}

TEST_F(StudioMainWindowTest, ShowFullScreenChangesTheWindowStateOnlyOnAChange)
{
    ASSERT_NE(makeWindow(), nullptr);
    int stateChanges = 0;
    // Counts state events and returns false, so the window still receives them.
    struct StateWatcher : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::WindowStateChange)
                ++*count;
            return false;
        }
    } watcher;
    // Must be set before the filter is installed, because the filter writes through this pointer.
    watcher.count = &stateChanges;
    window->installEventFilter(&watcher);

    // The first call raises the count to 1, the repeated one leaves it there, and leaving full
    // screen makes it 2.
    window->ShowFullScreen(true);
    window->ShowFullScreen(true);
    EXPECT_EQ(stateChanges, 1);
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_TRUE(window->isVisible());
    window->ShowFullScreen(false);
    EXPECT_EQ(stateChanges, 2);
    window->removeEventFilter(&watcher);
}

TEST_F(StudioMainWindowTest, InitializeAppliesTheStoredFullScreenAndTabbedDocks)
{
    // Stored before the window exists. The constructor must leave the setting alone, and only
    // Initialize() applies it.
    settings().setValue(QStringLiteral("View/FullScreen"), true);
    ASSERT_NE(makeWindow(), nullptr);
    EXPECT_FALSE(window->IsFullScreen());
    window->Initialize();
    EXPECT_TRUE(window->IsFullScreen());
    // Qt puts the tabs of docked panels at the bottom by default, so North shows that the window
    // set them.
    EXPECT_EQ(window->tabPosition(Qt::LeftDockWidgetArea), QTabWidget::North);
    EXPECT_EQ(window->tabPosition(Qt::RightDockWidgetArea), QTabWidget::North);
}

TEST_F(StudioMainWindowTest, MovieTextsWithThePrefixAreTranslatedInTheFlarexContext)
{
    ASSERT_NE(makeWindow(), nullptr);
    FlarexWordTranslator translator;
    // Qt keeps only a pointer to this local object, which is why it is removed again before the
    // test ends.
    QCoreApplication::installTranslator(&translator);

    // The starting value makes it visible whether the callback wrote a result.
    kvon::Dom output("untouched");
    // The prefix and its space are cut off and the rest is looked up: "Ulvar_TR Hello" becomes
    // "Hello" and then "Hallo".
    EXPECT_TRUE(FlarexContext::Translate("Ulvar_TR Hello", output));
    EXPECT_EQ(output.asString(), "Hallo");

    // A word without a translation comes back as it is, still answered.
    EXPECT_TRUE(FlarexContext::Translate("Ulvar_TR Bye", output));
    EXPECT_EQ(output.asString(), "Bye");

    const struct {
        const char* text;
    } untouched[] = {{"Hello"}, {"Ulvar_TRHello"}, {"ulvar_tr Hello"}, {" Ulvar_TR Hello"}};
    // Each row misses the prefix in one way: none at all, no space after it, lower case, or a
    // space before it. The answer must be false and the output must stay as it was.
    for (const auto& row : untouched) {
        kvon::Dom left("untouched");
        EXPECT_FALSE(FlarexContext::Translate(row.text, left)) << row.text;
        EXPECT_EQ(left.asString(), "untouched") << row.text;
    }
    QCoreApplication::removeTranslator(&translator);
}

TEST_F(StudioMainWindowTest, ImageCallbacksAnswerBySchemeAndName)
{
    ASSERT_NE(makeWindow(), nullptr);

    // The icon holds a single 48 by 48 pixmap, yet the action's image comes back as 32 by 32. The
    // size is thus set by the callback, not by the icon.
    QPixmap red(48, 48);
    red.fill(Qt::red);
    fullScreenAction()->setIcon(QIcon(red));
    const std::shared_ptr<kvon::IImage> actionImage = FlarexContext::LoadImage("img://action/action_View_ShowFullscreen");
    ASSERT_TRUE(actionImage);
    EXPECT_EQ(actionImage->width(), 32u);
    EXPECT_EQ(actionImage->height(), 32u);

    const QString file = folder.filePath(QStringLiteral("picture.png"));
    // Width and height differ, so swapped values would show. Unlike an action's icon, a file keeps
    // its own size.
    QImage picture(7, 5, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(file));
    const std::shared_ptr<kvon::IImage> fileImage =
        FlarexContext::LoadImage(("img://file/" + file.toUtf8()).constData());
    ASSERT_TRUE(fileImage);
    EXPECT_EQ(fileImage->width(), 7u);
    EXPECT_EQ(fileImage->height(), 5u);

    // No image: an unknown command, an action without an icon, no document
    // for a style, a missing file or resource, an unknown scheme.
    for (const char* url : {"img://action/no_such_action", "img://action/", "img://style/Default",
                            "img://file/does/not/exist.png", "img://qrc/Branding/no_such_image.png",
                            "img://unknown/x"}) {
        // Without this the red icon would still be there, and a lookup that wrongly fell back to
        // this action would return an image.
        fullScreenAction()->setIcon(QIcon());
        EXPECT_FALSE(FlarexContext::LoadImage(url)) << url;
    }
    // The same address gave an image earlier, so the missing icon alone makes the difference here.
    EXPECT_FALSE(FlarexContext::LoadImage("img://action/action_View_ShowFullscreen"));
}

TEST_F(StudioMainWindowTest, MovieCommandsReachTheApplicationsCommandHandler)
{
    ASSERT_NE(makeWindow(), nullptr);
    std::vector<std::string> received;
    app->CmdHandler().AddHandler("ID_Test_Command",
                                 [&received](const kvon::Dom& args) { received.push_back(args.ToJson()); });
    kvon::Dom args = kvon::Dom::FromJson("[1, \"two\"]");
    EXPECT_TRUE(FlarexContext::ExecuteCommand("ID_Test_Command", args));
    ASSERT_EQ(received.size(), 1u);
    // Both sides are written by the same function, so the spacing of the JSON text does not
    // matter.
    EXPECT_EQ(received.front(), args.ToJson());
    // The handler refers to the local list, so it must be gone before that list is.
    app->CmdHandler().RemoveHandler("ID_Test_Command");
}

TEST_F(StudioMainWindowTest, DestructionReleasesFeaturesAndMiddlewareBeforeItSignals)
{
    ASSERT_NE(makeWindow(), nullptr);
    // Apart from the instance, which starts as null, the fields start with the opposite of what is
    // expected, so a slot that never ran cannot pass.
    struct Seen {
        bool emitted = false;
        StudioMainWindow* instance = nullptr;
        bool loginRegistered = true;
        bool toolbarRegistered = true;
        bool flarexInitialized = true;
    } seen;
    // The slot runs directly inside the destructor and records the state at that moment. The
    // features and the middleware are already gone by then, while Instance() still returns the
    // window.
    QObject::connect(window.data(), &StudioMainWindow::DestroyingSig, [&seen] {
        seen.emitted = true;
        seen.instance = StudioMainWindow::Instance();
        seen.loginRegistered = UIPlatform::Instance().isRegistered("login");
        seen.toolbarRegistered = UIPlatform::Instance().isRegistered(kvon::uiplatform::toolbar::ToolbarFeature::FEATURE_NAME);
        seen.flarexInitialized = FlarexContext::IsInitialized();
    });

    // Keeps the address for the comparison below; nothing is read through it after the delete.
    StudioMainWindow* raw = window.data();
    delete raw;
    EXPECT_TRUE(seen.emitted);
    EXPECT_EQ(seen.instance, raw);
    EXPECT_FALSE(seen.loginRegistered);
    EXPECT_FALSE(seen.toolbarRegistered);
    EXPECT_FALSE(seen.flarexInitialized);
    EXPECT_EQ(StudioMainWindow::Instance(), nullptr);
    EXPECT_EQ(app->MainWindow(), nullptr);
    // The studio feature outlives the window it pointed at.
    ASSERT_TRUE(app->feature);
    EXPECT_EQ(app->feature->mainWindow(), nullptr);
}

// --- A machine without a graphics device ---

void studioWindowReportFatalLines()
{
    // The exit tests can match only what the child process writes to stderr, so fatal log entries
    // are sent there.
    kvon::Log::RegisterHandler(
        [](const kvon::Log::Entry& entry) {
            std::fprintf(stderr, "level %d: %ls\n", entry.level, entry.message.c_str());
        },
        kvon::Log::Fatal);
}

// Runs at exit: what was recorded and registered when the process ended.
void studioWindowReportAtExit()
{
    for (const kvon::Analytics::Waypoint& waypoint : kvon::Analytics::RecordedWaypoints()) {
        // The attribute may be missing, which gives null, or hold another type, for which std::get
        // would throw. Both are checked before the value is read.
        const kvon::Analytics::Waypoint::Value* success = waypoint.attribute(L"Pravo.InitSuccess");
        if (waypoint.name() == L"Pravo.DirectXInitialization" && success && std::holds_alternative<bool>(*success))
            std::fprintf(stderr, "waypoint %ls success=%d\n", waypoint.state().c_str(), std::get<bool>(*success));
    }
    // The platform is asked whether it exists before its instance is used, since this runs while
    // the process is ending.
    const bool anyFeature = UIPlatform::IsInitialized() && (UIPlatform::Instance().isRegistered("login") ||
                                                            UIPlatform::Instance().isRegistered("toolbar"));
    std::fprintf(stderr, "features registered=%d\n", anyFeature);
}

TEST_F(StudioMainWindowTest, WithoutAGraphicsDeviceTheProcessEndsWithExitCodeOne)
{
    // The probe is replaced only in the child process. If the constructor returned, _Exit(0) would
    // give the wrong code and also skip the exit report. The pattern fixes the order of the
    // output: fatal line, waypoint, then the features line with 0, with other output allowed in
    // between.
    EXPECT_EXIT(
        {
            kvon::BrivoGraphicsShare::SetDeviceProbe([](std::uintptr_t) { return std::string("no device"); });
            studioWindowReportFatalLines();
            std::atexit(studioWindowReportAtExit);
            makeWindow();
            std::fprintf(stderr, "constructor returned\n");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1),
        "level 6: Initialization of DirectX Graphics System failed\\.(.|\n)*"
        "waypoint Pravo\\.DirectXInitialization_State success=0(.|\n)*features registered=0");
}

TEST_F(StudioMainWindowTest, WithoutAGraphicsDeviceTheUserIsToldBeforeTheEnd)
{
    // The message box blocks makeWindow() in its own event loop, so a timer started beforehand has
    // to find and close it from inside that loop.
    EXPECT_EXIT(
        {
            kvon::BrivoGraphicsShare::SetDeviceProbe([](std::uintptr_t) { return std::string("no device"); });
            app->SetUseDialogsEnabled(true);
            auto* timer = new QTimer(app.get());
            QObject::connect(timer, &QTimer::timeout, [timer] {
                // Before the box appears there is no modal widget; the cast then gives null and
                // the tick does nothing.
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    // The numbers are Qt's own values: icon 3 is Critical, and 1024 is the Ok
                    // button alone.
                    std::fprintf(stderr, "box '%s' icon=%d buttons=%d\n", qPrintable(box->windowTitle()),
                                 int(box->icon()), int(box->standardButtons()));
                    // Stopped first so that the box is reported once. Accepting it then ends the
                    // blocking loop and lets the process go on to its exit.
                    timer->stop();
                    box->accept();
                }
            });
            timer->start(10);
            makeWindow();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1),
        "box 'Initialization of the DirectX Graphics System Failed' icon=3 buttons=1024");
}

} // namespace
