// The main window's model file commands driven through their actions: open
// (the file question answered by the window's seam), new (the new-model
// dialog answered on screen), close, and a duplicate whose copy fails.

#include "StudioDocumentFixture.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Model/WatermarkUi.h>
#include <Framework/Model/WatermarksUi.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Platform/Files/File.h>
#include <Studio/NewCityDialog.h>
#include <Studio/SaveAsCityDialog.h>
#include <Studio/StudioMainWindow.h>
#include <Studio/StudioView.h>
#include <Framework/TooltipManager.h>
#include <Framework/Widgets/ToolTipUI.h>
#include <UIPlatform/API/toolbar/ToolbarContext.h>
#include <UIPlatform/API/toolbar/ToolbarFeature.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <variant>

namespace {

using studiodoctest::MainWindowDocumentFixture;

class StudioMainWindowModelFilesTest : public MainWindowDocumentFixture {
protected:

    void trigger(const char* action)
    {
        QAction* found = window->findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }

    // Runs `command`; each modal widget that shows meanwhile goes to `answer`,
    // called outside the poll so that a box it opens is answered too.
    void answering(const std::function<void(QWidget*)>& answer, const std::function<void()>& command)
    {
        QTimer poll;
        poll.setInterval(10);
        bool queued = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || queued)
                return;
            queued = true;
            // A modal that goes before its turn (a progress window) must not
            // take the next answers with it.
            QTimer::singleShot(0, &poll, [&, shown = QPointer<QWidget>(modal)] {
                queued = false;
                if (shown)
                    answer(shown);
            });
        });
        poll.start();
        command();
    }

    int toolbarButtons(const std::string& id) const
    {
        const auto feature = kvon::uiplatform::toolbar::ToolbarFeature::Get();
        if (!feature)
            return -1;
        int count = 0;
        std::function<void(const std::shared_ptr<kvon::uiplatform::toolbar::ToolbarItem>&)> visit =
            [&](const std::shared_ptr<kvon::uiplatform::toolbar::ToolbarItem>& item) {
                for (const auto& sub : item->getSubItems()) {
                    count += sub->getId() == id ? 1 : 0;
                    visit(sub);
                }
            };
        for (const auto& item : feature->getContext().getMainItems())
            visit(item);
        for (const auto& item : feature->getContext().getUtilsItems())
            visit(item);
        return count;
    }
};

TEST_F(StudioMainWindowModelFilesTest, OpenShowsTheModelAndCloseSwitchesToHome)
{
    oriv::test::SampleModelDir city(QStringLiteral("City"));
    oriv::test::SampleModelDir road(QStringLiteral("Road"));
    ASSERT_TRUE(city.created && road.created);
    QString answer = QString::fromStdWString(city.dbPath);
    QString caption;
    QString filter;
    StudioMainWindow::SetOpenFileQuestion([&](QWidget*, const QString& c, const QString&, const QString& f) {
        caption = c;
        filter = f;
        return answer;
    });

    ASSERT_TRUE(window->HomeScreenActive());
    trigger("action_Project_Open");
    EXPECT_EQ(caption, QStringLiteral("Open Model"));
    EXPECT_EQ(filter, QStringLiteral("Model Files (*.sqlite)"));
    ASSERT_TRUE(app->IsActiveDocument(answer));
    EXPECT_FALSE(window->HomeScreenActive());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane Terrovan - City"));
    EXPECT_EQ(window->GetMainStackWidget()->currentWidget(), app->ActiveDocumentView());
    EXPECT_EQ(toolbarButtons("action_Project_SaveAs"), 1);

    // A second model replaces the first; the duplicate keeps one button.
    answer = QString::fromStdWString(road.dbPath);
    trigger("action_Project_Open");
    ASSERT_TRUE(app->IsActiveDocument(answer));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane Terrovan - Road"));
    EXPECT_EQ(toolbarButtons("action_Project_SaveAs"), 1);

    // The open model is only brought back from the home screen.
    kvon::KvonDocument* doc = app->ActiveDocument();
    window->ShowHomeScreen(true);
    QAction* backToModel = window->findChild<QAction*>(QStringLiteral("ID_Hide_Home"));
    ASSERT_NE(backToModel, nullptr);
    EXPECT_EQ(backToModel->text(), QStringLiteral("Back to Model"));
    EXPECT_EQ(backToModel->toolTip(), QStringLiteral("Go back to Road"));
    trigger("action_Project_Open");
    EXPECT_EQ(app->ActiveDocument(), doc);
    EXPECT_FALSE(window->HomeScreenActive());

    // Nothing chosen: nothing changes.
    answer.clear();
    trigger("action_Project_Open");
    EXPECT_EQ(app->ActiveDocument(), doc);

    // Close switches to Home and keeps the model open behind it.
    QAction* close = window->findChild<QAction*>(QStringLiteral("action_Project_Close"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->toolTip(), QStringLiteral("Switch to Home"));
    EXPECT_TRUE(close->isEnabled()) << "at once on leaving Home, not at the next refresh";
    trigger("action_Project_Close");
    EXPECT_EQ(app->ActiveDocument(), doc);
    EXPECT_TRUE(window->HomeScreenActive());
    EXPECT_EQ(backToModel->text(), QStringLiteral("Back to Model"));
    EXPECT_FALSE(close->isEnabled()) << "nothing to leave on the home screen";

    // Closed for good, the home screen stays.
    app->CloseDocument();
    EXPECT_EQ(app->ActiveDocument(), nullptr);
    EXPECT_TRUE(window->HomeScreenActive());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane Terrovan"));
    // With no model open the action leads to the last model used.
    EXPECT_EQ(backToModel->text(), QStringLiteral("Open Model"));
    EXPECT_EQ(backToModel->toolTip(), QStringLiteral("Open last used model Road"));
    EXPECT_TRUE(backToModel->isEnabled());

    // Once the recent models are gone there is nothing to go back to.
    ASSERT_TRUE(road.dir.remove() && city.dir.remove());
    window->ShowHomeScreen(false);
    window->ShowHomeScreen(true);
    EXPECT_EQ(backToModel->text(), QStringLiteral("Open Model"));
    EXPECT_EQ(backToModel->toolTip(), QStringLiteral("Open last used model "));
    EXPECT_FALSE(backToModel->isEnabled());
}

// As when a program ends without the event loop's shut-down: the window,
// whose home screen lists the user's models, goes with the model still open.
TEST_F(StudioMainWindowModelFilesTest, TheApplicationEndsCleanlyWithAModelOpen)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    ASSERT_NE(app->GetUserModels(), nullptr);
    app.reset();
    EXPECT_EQ(window.data(), nullptr);
}

// An open feature tooltip is a window of its own: it would stand over the
// home screen.
TEST_F(StudioMainWindowModelFilesTest, FeatureTooltipsHideOverTheHomeScreen)
{
    ASSERT_NO_FATAL_FAILURE(openSample());
    auto* view = qobject_cast<StudioView*>(app->ActiveDocumentView());
    ASSERT_NE(view, nullptr);
    kvon::TooltipManager* tooltips = view->getTooltipManager();
    ASSERT_NE(tooltips, nullptr);
    const QPointer<kvon::ToolTipUI> tip =
        tooltips->showTooltip(QStringLiteral("pinned"), view, kvon::ToolTipUI::AppearanceSticky, kvon::ClassFeatureID{3, 7});
    ASSERT_TRUE(tip);
    ASSERT_TRUE(tip->isVisible());

    window->ShowHomeScreen(true);
    ASSERT_TRUE(tip);
    EXPECT_FALSE(tip->isVisible());
    window->ShowHomeScreen(false);
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isVisible());
}

TEST_F(StudioMainWindowModelFilesTest, NewCreatesTheModelInTheChosenFolderAndOpensIt)
{
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    QStringList refusals;
    bool badCsTried = false;
    answering(
        [&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                refusals << box->windowTitle();
                box->button(QMessageBox::Ok)->click();
                return;
            }
            auto* dialog = qobject_cast<kvon::NewCityDialog*>(modal);
            if (!dialog)
                return;
            dialog->setName(QStringLiteral("  Fresh  "));
            dialog->setDataUri(target.path());
            // First a database system that names none: refused, the dialog stays.
            dialog->findChild<QLineEdit*>(QStringLiteral("lineEditCsDb"))
                ->setText(badCsTried ? QStringLiteral("EPSG:32633") : QStringLiteral("no such system"));
            badCsTried = true;
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        },
        [&] { trigger("action_Project_New"); });

    EXPECT_EQ(refusals, QStringList{QStringLiteral("Invalid Database Coordinate System")});
    const QString created = QDir(target.path()).filePath(QStringLiteral("Fresh.sqlite"));
    ASSERT_TRUE(QFileInfo(created).isFile());
    ASSERT_TRUE(app->IsActiveDocument(created));
    EXPECT_FALSE(window->HomeScreenActive());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane Terrovan - Fresh"));
    // The creation's way point names the new model by its identity.
    const std::wstring guid = app->ActiveDocument()->Model()->getModelGuid();
    EXPECT_FALSE(guid.empty());
    bool reported = false;
    for (const kvon::Analytics::Waypoint& waypoint : kvon::Analytics::RecordedWaypoints()) {
        if (waypoint.name() != L"Pravo.CreateModel.Local")
            continue;
        const kvon::Analytics::Waypoint::Value* value = waypoint.attribute(L"Pravo.CreateModel.Model.Guid");
        reported = value && std::get_if<std::wstring>(value) && *std::get_if<std::wstring>(value) == guid;
    }
    EXPECT_TRUE(reported);
    EXPECT_TRUE(kvon::File::Equals(app->GetUserDataPath().toStdWString(), target.path().toStdWString()));
    // The home screen lists it among the recent models.
    EXPECT_TRUE(kvon::File::Equals(app->getFirstExistingMRUModel().toStdWString(), created.toStdWString()));
    // Its data comes in through the data sources, which open with it.
    const QDockWidget* sources = window->findChild<QDockWidget*>(QStringLiteral("DataSourceExplorerDock"));
    ASSERT_NE(sources, nullptr);
    EXPECT_FALSE(sources->isHidden());
    app->CloseDocument(); // before its folder goes
}

// The drainage rules of the application's resources name the new model's
// default rainfall.
TEST_F(StudioMainWindowModelFilesTest, ANewModelTakesTheRainfallTheDrainageRulesName)
{
    QTemporaryDir target;
    QTemporaryDir resources;
    ASSERT_TRUE(target.isValid() && resources.isValid());
    const QString shipped = app->GetResourceDataPath();
    ASSERT_TRUE(QDir(resources.path()).mkpath(QStringLiteral("Standards/Drainage")));
    QFile rule(resources.filePath(QStringLiteral("Standards/Drainage/PipeSizing.template")));
    QFile shippedRule(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards/Drainage/PipeSizing.template"));
    ASSERT_TRUE(shippedRule.open(QIODevice::ReadOnly));
    QByteArray text = shippedRule.readAll();
    ASSERT_TRUE(text.contains("IDF/13DC308D-3D1F-472A-A4A4-5C962DD7BB9D"));
    text.replace("IDF/13DC308D-3D1F-472A-A4A4-5C962DD7BB9D", "IDF/Rules/Town");
    ASSERT_TRUE(rule.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rule.write(text);
    rule.close();
    ASSERT_TRUE(app->SetResourceDataPath(resources.path()));

    answering(
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<kvon::NewCityDialog*>(modal);
            if (!dialog)
                return;
            dialog->setName(QStringLiteral("Rained"));
            dialog->setDataUri(target.path());
            dialog->findChild<QLineEdit*>(QStringLiteral("lineEditCsDb"))->setText(QStringLiteral("EPSG:32633"));
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        },
        [&] { trigger("action_Project_New"); });
    app->SetResourceDataPath(shipped);

    const QString created = QDir(target.path()).filePath(QStringLiteral("Rained.sqlite"));
    ASSERT_TRUE(app->IsActiveDocument(created));
    ASSERT_TRUE(app->ActiveDocument() && app->ActiveDocument()->Model());
    EXPECT_EQ(app->ActiveDocument()->Model()->GetDefaultRainfallID(), QStringLiteral("IDF/Rules/Town"));
    app->CloseDocument();
}

TEST_F(StudioMainWindowModelFilesTest, CancellingTheNewModelDialogCreatesNothing)
{
    const QString before = app->GetUserDataPath();
    answering(
        [&](QWidget* modal) {
            if (auto* dialog = qobject_cast<kvon::NewCityDialog*>(modal))
                dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        },
        [&] { window->ShowFileNew(); });
    EXPECT_EQ(app->ActiveDocument(), nullptr);
    EXPECT_TRUE(window->HomeScreenActive());
    EXPECT_EQ(app->GetUserDataPath(), before);
}

// The program ending (its window deleted) while the dialog is open: the
// dialog goes with its window, once, and nothing is created.
TEST_F(StudioMainWindowModelFilesTest, TheWindowGoingWhileTheNewModelDialogIsOpenEndsTheCommand)
{
    answering(
        [&](QWidget* modal) {
            if (qobject_cast<kvon::NewCityDialog*>(modal))
                window->deleteLater();
        },
        [&] { window->ShowFileNew(); });
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(app->ActiveDocument(), nullptr);
}

TEST_F(StudioMainWindowModelFilesTest, AFailedDuplicateRemovesThePartialCopyAndSaysSo)
{
    oriv::test::SampleModelDir city(QStringLiteral("City"));
    ASSERT_TRUE(city.created);
    const QString source = QString::fromStdWString(city.dbPath);
    ASSERT_NE(app->OpenDocument(source, false, false, false, nullptr), nullptr);
    kvon::KvonDocument* doc = app->ActiveDocument();

    // The copy writes part of the model, then fails.
    app->copyOverride = [](const QString&, const QString& target) {
        QFile(target).open(QIODevice::WriteOnly);
        QDir().mkpath(QString::fromStdWString(kvon::DatabaseSchema::FilesPath(target.toStdWString())) +
                      QStringLiteral("/styles"));
        return false;
    };
    QString warning;
    answering(
        [&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                if (box->icon() == QMessageBox::Warning)
                    warning = box->text();
                box->button(box->icon() == QMessageBox::Warning ? QMessageBox::Ok : QMessageBox::Yes)->click();
            } else if (auto* dialog = qobject_cast<kvon::SaveAsCityDialog*>(modal)) {
                dialog->setName(QStringLiteral("Twin"));
                dialog->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
            }
        },
        [&] { trigger("action_Project_SaveAs"); });
    app->copyOverride = nullptr;

    EXPECT_TRUE(warning.startsWith(QStringLiteral("The model could not be duplicated"))) << warning.toStdString();
    EXPECT_FALSE(QFileInfo::exists(city.dir.filePath(QStringLiteral("Twin.sqlite"))));
    EXPECT_FALSE(QFileInfo::exists(city.dir.filePath(QStringLiteral("Twin.files"))));
    EXPECT_EQ(app->ActiveDocument(), doc) << "the open model stays open";
    app->CloseDocument(); // before its folder goes
}

TEST_F(StudioMainWindowModelFilesTest, ADuplicateTakesTheWatermarksAsTheyAreNow)
{
    oriv::test::SampleModelDir city(QStringLiteral("City"));
    ASSERT_TRUE(city.created);
    ASSERT_NE(app->OpenDocument(QString::fromStdWString(city.dbPath), false, false, false, nullptr), nullptr);
    kvon::WatermarksUi* watermarks = app->ActiveDocumentView()->GetWatermarks();
    ASSERT_NE(watermarks, nullptr);
    QTemporaryDir pictures;
    const QString stamp = pictures.filePath(QStringLiteral("stamp.png"));
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(stamp));
    kvon::WatermarkUi* mark = watermarks->createAndAddWatermark(stamp, true);
    ASSERT_NE(mark, nullptr);
    mark->setOpacity(0.25f, false); // not committed yet

    answering(
        [&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->button(QMessageBox::Yes)->click();
            else if (auto* dialog = qobject_cast<kvon::SaveAsCityDialog*>(modal)) {
                dialog->setName(QStringLiteral("Twin"));
                dialog->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
            }
        },
        [&] { trigger("action_Project_SaveAs"); });

    const QString twin = city.dir.filePath(QStringLiteral("Twin.sqlite"));
    ASSERT_TRUE(app->IsActiveDocument(twin));
    kvon::WatermarksUi* copied = app->ActiveDocumentView()->GetWatermarks();
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(copied->containsWatermark(QStringLiteral("stamp")));
    EXPECT_FLOAT_EQ((*copied)[QStringLiteral("stamp")]->opacity(), 0.25f);
    app->CloseDocument(); // before its folder goes
}

} // namespace
