#include "Framework/Balloons/BalloonTestSupport.h"
#include "Framework/Views/ViewTestSupport.h"

#include <common/SampleModelDir.h>

#include <Framework/SelectionSet.h>
#include <Framework/TooltipManager.h>

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/ToolTipProcessor.h>

#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QPointer>

#include <memory>

namespace {

using balloontest::part;
using balloontest::TestToolTip;
using kvon::ClassFeatureID;
using kvon::ToolTipUI;

// The test application's tooltip factory makes plain tooltip windows on
// the active view, as the studio's makes script tooltips.
class TooltipTestApp : public oriv::test::MainWindowTestApp {
public:
    kvon::ToolTipUI* CreateJsToolTip(const QString&, int controlBar, QWidget* parent) override
    {
        controlBars.push_back(controlBar);
        kvon::KvonView* view = ActiveDocumentView();
        return view ? new TestToolTip(view, controlBar, parent) : nullptr;
    }
    std::vector<int> controlBars;
};

// A view on the sample model, active in the main window, whose manager
// makes windows through TooltipTestApp.
class TooltipManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::destroyApp();
        app = std::make_unique<TooltipTestApp>();
        app->postInitialize();
        window = static_cast<oriv::test::MainWindowTestWindow*>(app->CreateMainWindow());
        ASSERT_TRUE(window);
        ASSERT_TRUE(modelDir.created) << modelDir.error.toStdString();
        model = std::make_shared<kvon::KvonModel>();
        ASSERT_TRUE(model->open(modelDir.dbPath, L"", L"", journal, L""));
        doc = new viewtest::TestDoc;
        ASSERT_TRUE(doc->SetModel(model, false, journal));
        view = new viewtest::TestView;
        view->winId();
        ASSERT_TRUE(view->Initialize(L"/resources/", true, true));
        view->activateDefaultTool();
        view->SetDocument(doc);
        ASSERT_TRUE(window->AddDocumentView(view));
        window->SetActiveView(view);
        window->resize(800, 600);
        window->show();
        manager = view->getTooltipManager();
        ASSERT_TRUE(manager);

        kvon::DatabaseTable roads(model->Db(), L"Road");
        ASSERT_TRUE(roads.querySequential());
        ASSERT_TRUE(roads.readNext());
        road = roads.getClassFeatureID();
        roadName = QString::fromStdWString(roads.get(L"Name").AsString());
        ASSERT_TRUE(roads.readNext());
        otherRoad = roads.getClassFeatureID();
    }

    void TearDown() override
    {
        if (window)
            window->SetActiveView(nullptr);
        delete view.data();
        if (doc)
            doc->DeleteSelf();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete doc.data();
        model.reset();
        delete window.data();
        app.reset();
    }

    QString textOf(ToolTipUI* tip) const { return part<QLabel>(tip, "lblInfo")->text(); }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    oriv::test::SampleModelDir modelDir;
    std::unique_ptr<TooltipTestApp> app;
    QPointer<oriv::test::MainWindowTestWindow> window;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::KvonModel> model;
    QPointer<viewtest::TestDoc> doc;
    QPointer<viewtest::TestView> view;
    kvon::TooltipManager* manager = nullptr;
    ClassFeatureID road;
    ClassFeatureID otherRoad;
    QString roadName;
};

TEST_F(TooltipManagerTest, OneWindowPerFeatureAndAppearance)
{
    QPointer<ToolTipUI> hover = manager->showTooltip("first", window, ToolTipUI::AppearanceHover, road);
    ASSERT_TRUE(hover);
    EXPECT_TRUE(hover->isVisible());
    EXPECT_EQ(hover->getFeatureId(), road);
    EXPECT_EQ(hover->getAppearance(), ToolTipUI::AppearanceHover);
    EXPECT_EQ(textOf(hover), "first");
    EXPECT_TRUE(hover->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(hover->closeOnMouseMoveEnabled());
    EXPECT_EQ(hover->getFadeOutDuration(), 1000);
    EXPECT_EQ(hover->parentWidget(), window.data());
    EXPECT_EQ(app->controlBars.back(), kvon::BalloonInfo::ControlBarNone);

    // The same again: the window as it is, neither moved nor changed.
    hover->move(10, 20);
    EXPECT_EQ(manager->showTooltip("second", window, ToolTipUI::AppearanceHover, road), hover.data());
    EXPECT_EQ(textOf(hover), "first");
    EXPECT_EQ(hover->pos(), QPoint(10, 20));

    // Another feature gets its own window.
    ToolTipUI* other = manager->showTooltip("other", window, ToolTipUI::AppearanceHover, otherRoad);
    EXPECT_NE(other, hover.data());

    // Another appearance replaces the window.
    QPointer<ToolTipUI> sticky = manager->showTooltip("sticky", window, ToolTipUI::AppearanceSticky, road);
    ASSERT_TRUE(sticky);
    EXPECT_NE(sticky.data(), hover.data());
    EXPECT_EQ(app->controlBars.back(), kvon::BalloonInfo::ControlBarRight);
    EXPECT_FALSE(sticky->closeOnMouseMoveEnabled());
    flushDeletes();
    EXPECT_FALSE(hover);

    // A sticky window is never replaced.
    EXPECT_EQ(manager->showTooltip("x", window, ToolTipUI::AppearanceHover, road), sticky.data());
    EXPECT_EQ(manager->showTooltip("x", window, ToolTipUI::AppearanceModal, road), sticky.data());
    EXPECT_EQ(textOf(sticky), "sticky");

    // The preview replaces a hover window and is window-modal.
    ToolTipUI* preview = manager->showTooltip("preview", window, ToolTipUI::AppearanceModal, otherRoad);
    ASSERT_TRUE(preview);
    EXPECT_NE(preview, other);
    EXPECT_EQ(preview->windowModality(), Qt::WindowModal);
    flushDeletes();

    // No class: never matched, always a new window.
    const ClassFeatureID noClass(-1, 5);
    ToolTipUI* a = manager->showTooltip("a", window, ToolTipUI::AppearanceHover, noClass);
    ToolTipUI* b = manager->showTooltip("b", window, ToolTipUI::AppearanceHover, noClass);
    EXPECT_NE(a, b);

    // The parent defaults to the main window.
    ToolTipUI* orphan = manager->showTooltip("c", nullptr, ToolTipUI::AppearanceSticky, {-1, 6});
    EXPECT_EQ(orphan->parentWidget(), window.data());
}

TEST_F(TooltipManagerTest, TheFeatureTextComesFromTheModel)
{
    kvon::ToolTipProcessor* processor = model->getToolTipProcessor();
    ASSERT_TRUE(processor);
    // No template: nothing to show.
    EXPECT_FALSE(manager->showTooltip(road, window, ToolTipUI::AppearanceHover));

    ASSERT_TRUE(processor->setClassToolTip(road.classID, L"<b>{Name}</b>"));
    ToolTipUI* tip = manager->showTooltip(road, window, ToolTipUI::AppearanceSticky);
    ASSERT_TRUE(tip);
    EXPECT_EQ(textOf(tip), "<b>" + roadName + "</b>");

    // After an edit of the template the window reads it again, also with a
    // definition, which styles the window and is not shown.
    ASSERT_TRUE(processor->setClassToolTip(road.classID, L"<i>{Name}</i><tooltip radius=\"7\"/>"));
    manager->RefreshToolTip(road);
    EXPECT_EQ(textOf(tip), "<i>" + roadName + "</i>");
    EXPECT_EQ(tip->getCornerRadius(), 7);
    ASSERT_TRUE(processor->setClassToolTip(road.classID, L"{Name}!"));
    tip->refresh();
    EXPECT_EQ(textOf(tip), roadName + "!");

    // Through the view: sticky or hover.
    EXPECT_EQ(view->ShowTooltipQt(road, true), tip);
    ToolTipUI* hover = view->ShowTooltipQt(otherRoad, false);
    ASSERT_TRUE(hover);
    EXPECT_EQ(hover->getAppearance(), ToolTipUI::AppearanceHover);
    EXPECT_EQ(hover->parentWidget(), view->window());
}

TEST_F(TooltipManagerTest, SelectMakesTheFeatureTheOnlySelection)
{
    const std::shared_ptr<kvon::SelectionSet> selection = doc->GetSelectionSet();
    selection->combineFeature(kvon::api::SelectionSet::Add, otherRoad.classID, otherRoad.featureID);
    ToolTipUI* tip = manager->showTooltip("t", window, ToolTipUI::AppearanceSticky, road);
    tip->selectFeature();
    EXPECT_TRUE(selection->queryContainsOnly(road.classID, road.featureID));
    EXPECT_EQ(selection->queryCount(), 1u);
}

TEST_F(TooltipManagerTest, HoverWindowsStandBesideTheCursor)
{
    QWidget area(window);
    area.setGeometry(0, 0, 400, 300);
    area.show();
    struct Case {
        const char* name;
        QPoint cursor; // in the area
        bool left;     // flipped to the left of the cursor box
        bool above;
    } const cases[] = {
        {"room on both sides", {20, 20}, false, false},
        {"near the right edge", {390, 20}, true, false},
        {"near the bottom edge", {20, 290}, false, true},
        {"near the bottom right corner", {390, 290}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QCursor::setPos(area.mapToGlobal(c.cursor));
        ASSERT_EQ(area.mapFromGlobal(QCursor::pos()), c.cursor);
        ToolTipUI* tip = manager->showTooltip("<b>placed</b> beside the cursor", &area, ToolTipUI::AppearanceSticky,
                                              {-1, 1});
        ASSERT_TRUE(tip);
        const QPoint at = area.mapFromGlobal(tip->pos());
        EXPECT_EQ(at.x(), c.left ? std::max(c.cursor.x() - tip->width(), 0) : c.cursor.x() + 15);
        EXPECT_EQ(at.y(), c.above ? std::max(c.cursor.y() - tip->height(), 0) : c.cursor.y() + 15);
        tip->close();
    }

    // A window wider than the room on either side is held at the left edge.
    QCursor::setPos(area.mapToGlobal(QPoint(30, 30)));
    ToolTipUI* wide = manager->showTooltip(QString(60, QChar('W')), &area, ToolTipUI::AppearanceSticky, {-1, 2});
    ASSERT_GT(wide->width(), 400 - 45);
    EXPECT_EQ(area.mapFromGlobal(wide->pos()).x(), 0);
}

TEST_F(TooltipManagerTest, HidingShowingAndOfflineMode)
{
    ToolTipUI* a = manager->showTooltip("a", window, ToolTipUI::AppearanceSticky, road);
    ToolTipUI* b = manager->showTooltip("b", window, ToolTipUI::AppearanceSticky, otherRoad);
    b->hideToolTip();

    manager->showTooltips(false);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(a->isToolTipHidden());
    manager->showTooltips(true);
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(b->isVisible()); // showing clears the hiding
    EXPECT_FALSE(b->isToolTipHidden());

    b->hideToolTip();
    manager->beginOfflineMode();
    EXPECT_TRUE(manager->isOfflineMode());
    EXPECT_FALSE(a->isVisible());
    // Texts are set synchronously while offline.
    ToolTipUI* c = manager->showTooltip("c", window, ToolTipUI::AppearanceSticky, {-1, 3});
    EXPECT_EQ(textOf(c), "c");
    c->hide();
    manager->endOfflineMode();
    EXPECT_FALSE(manager->isOfflineMode());
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(b->isVisible()); // hidden by hideToolTip: stays hidden
}

TEST_F(TooltipManagerTest, WindowsGoWithTheirManager)
{
    QPointer<ToolTipUI> a = manager->showTooltip("a", window, ToolTipUI::AppearanceSticky, road);
    QPointer<ToolTipUI> b = manager->showTooltip("b", window, ToolTipUI::AppearanceSticky, otherRoad);
    QPointer<ToolTipUI> closed = manager->showTooltip("c", window, ToolTipUI::AppearanceSticky, {-1, 9});

    // A window closed by the user is deleted and unlisted.
    closed->close();
    flushDeletes();
    EXPECT_FALSE(closed);
    delete b.data();

    manager->RemoveAllTooltips();
    EXPECT_FALSE(a);
    manager->RemoveAllTooltips();

    // The view's windows go when it is uninitialised.
    QPointer<ToolTipUI> c = manager->showTooltip("c", window, ToolTipUI::AppearanceSticky, road);
    static_cast<kvon::BrivoView*>(view.data())->UnInitialize();
    EXPECT_FALSE(c);
    EXPECT_FALSE(view->getTooltipManager());
    EXPECT_FALSE(view->ShowTooltipQt(road, true));
}

} // namespace
