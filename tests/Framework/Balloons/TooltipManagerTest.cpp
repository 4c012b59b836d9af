/*
 * Drives the tooltip manager of a real view on the sample model: which window a feature gets,
 * where it stands, and when it goes. The fixture builds application, main window, model, document
 * and view in that order and takes them down again, since the manager belongs to the view and its
 * windows come from the application's factory. A second fixture adds annotations and a camera, so
 * that updatePOIs opens and closes windows by itself and PostprocessFrame paints them into images.
 * Closed windows are deleted later, so tests flush those deletions before checking that a QPointer
 * has become null.
 */
#include "Framework/Balloons/BalloonTestSupport.h"
#include "Framework/Views/ViewTestSupport.h"

#include <common/SampleModelDir.h>

#include <Framework/SelectionSet.h>
#include <Framework/TooltipManager.h>

#include <common/LogCapture.h>

#include <Oriv_Image/ImageUtil.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/ToolTipProcessor.h>

#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <cmath>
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
        // Recorded before the view is looked up, so a request that yields no window is listed too.
        controlBars.push_back(controlBar);
        kvon::KvonView* view = ActiveDocumentView();
        // Without an active view there is no window. Otherwise the parent owns the new one, as
        // with any Qt child.
        return view ? new TestToolTip(view, controlBar, parent) : nullptr;
    }
    // One entry per request in order; back() tells which bar the manager asked for last.
    std::vector<int> controlBars;
};

// A view on the sample model, active in the main window, whose manager
// makes windows through TooltipTestApp.
class TooltipManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared test application has to go before this fixture creates its own.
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
        // Asking for the id makes Qt create the native window, which thus exists before Initialize
        // runs.
        view->winId();
        ASSERT_TRUE(view->Initialize(L"/resources/", true, true));
        view->activateDefaultTool();
        view->SetDocument(doc);
        ASSERT_TRUE(window->AddDocumentView(view));
        // The factory above takes the active view, so without this call it would return null.
        window->SetActiveView(view);
        window->resize(800, 600);
        window->show();
        manager = view->getTooltipManager();
        ASSERT_TRUE(manager);

        kvon::DatabaseTable roads(model->Db(), L"Road");
        ASSERT_TRUE(roads.querySequential());
        ASSERT_TRUE(roads.readNext());
        // The first two Road rows become the two features of the tests; the sample model must have
        // at least two.
        road = roads.getClassFeatureID();
        roadName = QString::fromStdWString(roads.get(L"Name").AsString());
        ASSERT_TRUE(roads.readNext());
        otherRoad = roads.getClassFeatureID();
    }

    // Also runs when SetUp stopped at a failed ASSERT, so the members may still be null here.
    void TearDown() override
    {
        if (window)
            window->SetActiveView(nullptr);
        // The view goes before its document and model. Deleting through an empty QPointer does
        // nothing.
        delete view.data();
        if (doc)
            doc->DeleteSelf();
        // Carries out deletions still queued; if the document went with them, its QPointer is null
        // and the delete below does nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete doc.data();
        model.reset();
        delete window.data();
        app.reset();
    }

    QString textOf(ToolTipUI* tip) const { return part<QLabel>(tip, "lblInfo")->text(); }

    // No event loop runs between the statements of a test, so objects given to deleteLater stay
    // alive until this call.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Declared first and so destroyed last, after the members that use its database.
    oriv::test::SampleModelDir modelDir;
    std::unique_ptr<TooltipTestApp> app;
    QPointer<oriv::test::MainWindowTestWindow> window;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::KvonModel> model;
    QPointer<viewtest::TestDoc> doc;
    QPointer<viewtest::TestView> view;
    // Borrowed from the view and not to be used once the view is uninitialised or deleted.
    kvon::TooltipManager* manager = nullptr;
    ClassFeatureID road;
    ClassFeatureID otherRoad;
    QString roadName;
};

// A window is looked up by feature id. The same appearance returns it untouched, another one
// replaces it, and a sticky window wins over both other appearances.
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
    // The new text is dropped too: the caller gets the existing window, still saying "first".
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
    // Replacing closes the old window but its deletion is queued, so the QPointer is checked after
    // the flush.
    flushDeletes();
    EXPECT_FALSE(hover);

    // A sticky window is never replaced.
    EXPECT_EQ(manager->showTooltip("x", window, ToolTipUI::AppearanceHover, road), sticky.data());
    EXPECT_EQ(manager->showTooltip("x", window, ToolTipUI::AppearanceModal, road), sticky.data());
    EXPECT_EQ(textOf(sticky), "sticky");

    // The preview replaces a hover window and is window-modal.
    ToolTipUI* preview = manager->showTooltip("preview", window, ToolTipUI::AppearanceModal, otherRoad);
    // otherRoad still has its hover window from above, which is what the preview replaces.
    ASSERT_TRUE(preview);
    EXPECT_NE(preview, other);
    EXPECT_EQ(preview->windowModality(), Qt::WindowModal);
    flushDeletes();

    // No class: never matched, always a new window.
    const ClassFeatureID noClass(-1, 5);
    // A negative class id stands for no feature, so two calls with the same id and appearance give
    // two windows.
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

    // The template belongs to the class, not to one feature, so it serves otherRoad further down
    // as well.
    ASSERT_TRUE(processor->setClassToolTip(road.classID, L"<b>{Name}</b>"));
    ToolTipUI* tip = manager->showTooltip(road, window, ToolTipUI::AppearanceSticky);
    ASSERT_TRUE(tip);
    EXPECT_EQ(textOf(tip), "<b>" + roadName + "</b>");

    // After an edit of the template the window reads it again, also with a
    // definition, which styles the window and is not shown.
    ASSERT_TRUE(processor->setClassToolTip(road.classID, L"<i>{Name}</i><tooltip radius=\"7\"/>"));
    // Updates the open window in place; `tip` stays valid and takes the new text and radius.
    manager->RefreshToolTip(road);
    EXPECT_EQ(textOf(tip), "<i>" + roadName + "</i>");
    EXPECT_EQ(tip->getCornerRadius(), 7);
    ASSERT_TRUE(processor->setClassToolTip(road.classID, L"{Name}!"));
    // The window can also fetch its text again by itself, without going through the manager.
    tip->refresh();
    EXPECT_EQ(textOf(tip), roadName + "!");

    // Through the view: sticky or hover.
    EXPECT_EQ(view->ShowTooltipQt(road, true), tip);
    ToolTipUI* hover = view->ShowTooltipQt(otherRoad, false);
    ASSERT_TRUE(hover);
    EXPECT_EQ(hover->getAppearance(), ToolTipUI::AppearanceHover);
    EXPECT_EQ(hover->parentWidget(), view->window());
}

// A template that shows nothing for a feature, its values empty there, opens
// no window (an empty box over the feature); the same template still opens
// one for a feature that has the value.
TEST_F(TooltipManagerTest, ATooltipThatShowsNothingOpensNoWindow)
{
    kvon::ToolTipProcessor* processor = model->getToolTipProcessor();
    ASSERT_TRUE(processor);
    {
        // Empties the name of otherRoad in the database; road keeps its name and serves as the
        // counterpart. The block ends the row's life before the tooltips are read.
        kvon::CityObject row(model->Db(), otherRoad.classID);
        ASSERT_TRUE(row.queryID(otherRoad.featureID));
        row.set(kvon::CityObject::_Name(), fdo::Value(std::wstring()));
        ASSERT_TRUE(row.update());
    }
    // Four ways to show nothing once the name is empty: bare markup, white space, a non-breaking
    // space, and a definition that is cut out of the text.
    for (const wchar_t* text : {L"<b>{Name}</b>", L"{Name} \n", L"<p>&nbsp;{Name}</p>", L"<tooltip radius=\"7\"/>{Name}"}) {
        SCOPED_TRACE(QString::fromWCharArray(text).toStdString());
        ASSERT_TRUE(processor->setClassToolTip(road.classID, text));
        EXPECT_FALSE(manager->showTooltip(otherRoad, window, ToolTipUI::AppearanceHover));
        EXPECT_FALSE(view->ShowTooltipQt(otherRoad, true));
        ToolTipUI* named = manager->showTooltip(road, window, ToolTipUI::AppearanceHover);
        ASSERT_TRUE(named);
        EXPECT_TRUE(textOf(named).contains(roadName));
        // An open hover window would be returned as it is in the next round, hiding whether the
        // next template works.
        named->close();
        flushDeletes();
    }
}

TEST_F(TooltipManagerTest, SelectMakesTheFeatureTheOnlySelection)
{
    const std::shared_ptr<kvon::SelectionSet> selection = doc->GetSelectionSet();
    // Selects another feature first, so the test can tell replacing the selection from adding to
    // it: adding would leave a count of 2.
    selection->combineFeature(kvon::api::SelectionSet::Add, otherRoad.classID, otherRoad.featureID);
    ToolTipUI* tip = manager->showTooltip("t", window, ToolTipUI::AppearanceSticky, road);
    tip->selectFeature();
    EXPECT_TRUE(selection->queryContainsOnly(road.classID, road.featureID));
    EXPECT_EQ(selection->queryCount(), 1u);
}

TEST_F(TooltipManagerTest, HoverWindowsStandBesideTheCursor)
{
    // The parent of the tooltips and the space they are fitted into, 400 by 300. Being on the
    // stack, it takes windows still open with it at the end.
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
        // Stops here if the platform did not really move the cursor; the positions below would
        // mean nothing.
        ASSERT_EQ(area.mapFromGlobal(QCursor::pos()), c.cursor);
        // Sticky windows are used, which do not close when the next case moves the cursor. The
        // class id -1 gives a new window per case.
        ToolTipUI* tip = manager->showTooltip("<b>placed</b> beside the cursor", &area, ToolTipUI::AppearanceSticky,
                                              {-1, 1});
        ASSERT_TRUE(tip);
        const QPoint at = area.mapFromGlobal(tip->pos());
        // The window starts 15 to the right of the cursor, so 20 gives 35. Flipped, its right edge
        // meets the cursor, but x does not go below 0. The same holds for y.
        EXPECT_EQ(at.x(), c.left ? std::max(c.cursor.x() - tip->width(), 0) : c.cursor.x() + 15);
        EXPECT_EQ(at.y(), c.above ? std::max(c.cursor.y() - tip->height(), 0) : c.cursor.y() + 15);
        tip->close();
    }

    // A window wider than the room on either side is held at the left edge.
    QCursor::setPos(area.mapToGlobal(QPoint(30, 30)));
    ToolTipUI* wide = manager->showTooltip(QString(60, QChar('W')), &area, ToolTipUI::AppearanceSticky, {-1, 2});
    // From x = 30 the right side offers 400 - 45 = 355, too little, and flipping left would give a
    // negative x, which is raised to 0.
    ASSERT_GT(wide->width(), 400 - 45);
    EXPECT_EQ(area.mapFromGlobal(wide->pos()).x(), 0);
}

// Two kinds of hiding are kept apart: hideToolTip marks one window as hidden, while
// showTooltips(false) and offline mode hide windows without marking them.
TEST_F(TooltipManagerTest, HidingShowingAndOfflineMode)
{
    ToolTipUI* a = manager->showTooltip("a", window, ToolTipUI::AppearanceSticky, road);
    ToolTipUI* b = manager->showTooltip("b", window, ToolTipUI::AppearanceSticky, otherRoad);
    b->hideToolTip();

    manager->showTooltips(false);
    EXPECT_FALSE(a->isVisible());
    // Hidden together with the others, but not marked as hidden by itself.
    EXPECT_FALSE(a->isToolTipHidden());
    manager->showTooltips(true);
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(b->isVisible()); // showing clears the hiding
    EXPECT_FALSE(b->isToolTipHidden());

    // Marked again because showTooltips(true) cleared it; unlike that call, endOfflineMode
    // respects the mark.
    b->hideToolTip();
    manager->beginOfflineMode();
    EXPECT_TRUE(manager->isOfflineMode());
    EXPECT_FALSE(a->isVisible());
    // Texts are set synchronously while offline.
    ToolTipUI* c = manager->showTooltip("c", window, ToolTipUI::AppearanceSticky, {-1, 3});
    EXPECT_EQ(textOf(c), "c");
    // A plain QWidget hide leaves the mark unset, so endOfflineMode brings this window back.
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
    // Deleted behind the manager's back; RemoveAllTooltips below must cope with a window that is
    // already gone.
    delete b.data();

    manager->RemoveAllTooltips();
    // Checked without a flush: these windows are deleted at once, not queued.
    EXPECT_FALSE(a);
    // With no windows left the call has nothing to do and must still work.
    manager->RemoveAllTooltips();

    // The view's windows go when it is uninitialised.
    QPointer<ToolTipUI> c = manager->showTooltip("c", window, ToolTipUI::AppearanceSticky, road);
    static_cast<kvon::BrivoView*>(view.data())->UnInitialize();
    EXPECT_FALSE(c);
    // From here on `manager` must not be used; the view reports null and opens no more tooltips.
    EXPECT_FALSE(view->getTooltipManager());
    EXPECT_FALSE(view->ShowTooltipQt(road, true));
}

// On a 400 by 300 canvas the box stands 10 right of and below its point: 50 gives 60. If it would
// run over the edge it flips: 350 + 10 + 100 is 460, over 400, so x is 350 - 10 - 100 = 240. Both
// axes are handled alike.
TEST(TooltipManagerPlacement, BoxesStandBesideTheirPointsInsideTheCanvas)
{
    struct Case {
        const char* name;
        // A point outside the canvas counts as being on its edge: x = 500 becomes 400, giving 400
        // - 10 - 100 = 290, and -30 becomes 0, giving 10. A box 450 wide then starts at -60. With
        // the point inside and no room on either side, the box starts at 10.
        double px, py, w, h;
        QPointF expected;
    } const cases[] = {
        {"room right and below", 50, 50, 100, 50, {60, 60}},
        {"near the right edge", 350, 50, 100, 50, {240, 60}},
        {"near the bottom edge", 50, 280, 100, 50, {60, 220}},
        {"beyond the right and bottom edges", 500, 400, 100, 50, {290, 240}},
        {"beyond the right edge, wider than the canvas", 500, 20, 450, 50, {-60, 30}},
        {"near the left edge", -30, 20, 100, 50, {10, 30}},
        {"no room on either side", 200, 150, 300, 200, {10, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvon::TooltipManager::placeBox(c.px, c.py, c.w, c.h, 400, 300), c.expected) << c.name;
}

// Points of interest: annotations of road features in front of the view's
// camera, nearer than their proximity radius.
class TooltipProximityTest : public TooltipManagerTest {
protected:
    void SetUp() override
    {
        TooltipManagerTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this one has to
        // stop by itself before using null members.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(model->getToolTipProcessor()->setClassToolTip(road.classID, L"<b>{Name}</b>"));
        gc = view->GetGC();
        ASSERT_TRUE(gc);
        // The same size as the canvas passed to updatePOIs, so screen points and box positions
        // share one scale.
        gc->setSize(800, 600);
        lookFrom(0.0);
        kvon::DatabaseTable roads(model->Db(), L"Road");
        ASSERT_TRUE(roads.querySequential());
        while (features.size() < 40 && roads.readNext())
            features.push_back(roads.getClassFeatureID());
        ASSERT_GE(features.size(), 2u);
        // The roads nearest, in their order; 60 in all, padded with ids of
        // no feature.
        std::vector<kvon::Annotation> annotations;
        // Annotation i belongs to features[i] as long as there is one. The first lies at height
        // 147.5 and the last at 0, which puts the first nearest to a camera at 300.
        for (int i = 0; i < 60; ++i) {
            kvon::Annotation a;
            a.feature = i < int(features.size()) ? features[size_t(i)] : ClassFeatureID(road.classID, 900000 + i);
            // Apart in height more than across: the order is the heights'.
            a.position = {{float(-4 + (i % 10) * 0.8), float(-3 + (i / 10)), float(2.5 * (59 - i))}};
            // Larger than the distance from the camera to the lowest point, about 300, so distance
            // alone rules none of them out.
            a.proximityRadius = 500.0f;
            annotations.push_back(a);
        }
        gc->setAnnotations(7, annotations);
        view->setProximityEnabled(true);
    }

    // Straight down from 300 m above (shifted east by `east`).
    void lookFrom(double east)
    {
        // Eye, target and up direction. Looking along z, the up direction has to be another axis,
        // here y.
        gc->setViewPoint(kvon::ViewPoint(kvon::Vec3d(east, 0, 300), kvon::Vec3d(east, 0, 0), kvon::Vec3d(0, 1, 0)));
    }

    kvon::BrivoGraphicsContext* gc = nullptr;
    // At most 40 road ids in table order, the order in which the annotations use them.
    std::vector<ClassFeatureID> features;
};

TEST_F(TooltipProximityTest, TheNearestPointsPopUpAndFollowTheCamera)
{
    manager->updatePOIs(800, 600);
    const std::vector<kvon::Annotation> pois = manager->pointsOfInterest();
    // There are 60 annotations, so reaching the maximum exactly shows that the list is cut off.
    ASSERT_EQ(pois.size(), kvon::TooltipManager::maxPointsOfInterest);
    // The heights are multiples of 2.5, which a float holds exactly, so they can be compared with
    // ==.
    for (size_t i = 0; i < pois.size(); ++i)
        EXPECT_EQ(pois[i].position[2], float(2.5 * (59 - int(i)))) << "nearest (highest) first";
    EXPECT_EQ(pois[0].feature, features[0]);

    // Every point of interest with a tooltip text has a window, pinned
    // beside its point and left there when the mouse moves.
    QPointer<ToolTipUI> first;
    // updatePOIs has opened these windows already and showTooltip just returns them. An ordinary
    // hover window would close on mouse moves and fade for 1000, so the checks below also prove
    // where the window came from.
    for (const ClassFeatureID& id : features) {
        QPointer<ToolTipUI> tip = manager->showTooltip(id, window, ToolTipUI::AppearanceHover);
        ASSERT_TRUE(tip) << id.featureID;
        EXPECT_FALSE(tip->closeOnMouseMoveEnabled());
        EXPECT_FALSE(tip->movingEnabled());
        EXPECT_EQ(tip->getFadeOutDuration(), 0);
        if (!first)
            first = tip;
    }
    const size_t index = size_t(std::find_if(pois.begin(), pois.end(),
                                             [&](const kvon::Annotation& a) { return a.feature == features[0]; })
                                - pois.begin());
    ASSERT_LT(index, pois.size());
    // Repeats the manager's own placing: the point is projected, rounded, given to placeBox, and
    // mapped to the screen, since pos of a window is in screen coordinates.
    const kvon::Vec3d s = gc->world2Screen(
        kvon::Vec3d(pois[index].position[0], pois[index].position[1], pois[index].position[2]));
    const QPointF at = kvon::TooltipManager::placeBox(std::round(s.x), std::round(s.y), first->width(),
                                                      first->height(), 800, 600);
    EXPECT_EQ(first->pos(), first->parentWidget()->mapToGlobal(at.toPoint()));

    // The camera did not move: nothing is placed again.
    first->move(3, 4);
    // Moved to a spot of its own, so a second placing would be noticed.
    manager->updatePOIs(800, 600);
    EXPECT_EQ(first->pos(), QPoint(3, 4));
    // After an edit of a tooltip definition the next frame looks again.
    manager->RefreshToolTip(features[0]);
    // The camera is still the same; the refresh alone makes this call do its work again.
    manager->updatePOIs(800, 600);
    EXPECT_NE(first->pos(), QPoint(3, 4));

    // A sticky window stays when its point leaves the view; a popped-up one
    // closes.
    QPointer<ToolTipUI> sticky = manager->showTooltip("kept", window, ToolTipUI::AppearanceSticky, features[1]);
    // 5000 to the side is far beyond the proximity radius of 500, so no point qualifies.
    lookFrom(5000.0);
    manager->updatePOIs(800, 600);
    flushDeletes();
    EXPECT_TRUE(manager->pointsOfInterest().empty());
    EXPECT_FALSE(first);
    EXPECT_TRUE(sticky);

    // Back in view, then proximity switched off: the next move closes them.
    lookFrom(0.0);
    manager->updatePOIs(800, 600);
    QPointer<ToolTipUI> again = manager->showTooltip(features[0], window, ToolTipUI::AppearanceHover);
    ASSERT_TRUE(again);
    view->setProximityEnabled(false);
    // The small step is needed: updatePOIs skips its work while the camera stands still and would
    // not notice the switch.
    lookFrom(1.0);
    manager->updatePOIs(800, 600);
    flushDeletes();
    EXPECT_FALSE(again);
    EXPECT_TRUE(manager->pointsOfInterest().empty());

    // A canvas without a size is refused, and says so.
    oriv::test::LogCapture log(kvon::Log::Warning);
    // A zero in one dimension is enough to be refused.
    manager->updatePOIs(0, 600);
    EXPECT_EQ(log.count(kvon::Log::Warning, L"updatePOIs: invalid canvas size: 0x600"), 1u);
}

TEST_F(TooltipProximityTest, FramesRenderedOffScreenShowTheWindowsAtTheirPoints)
{
    // Has to come before updatePOIs, so that the windows are created while offline and stay
    // hidden.
    manager->beginOfflineMode();
    manager->updatePOIs(800, 600);
    QPointer<ToolTipUI> tip = manager->showTooltip(features[0], window, ToolTipUI::AppearanceHover);
    ASSERT_TRUE(tip);
    EXPECT_FALSE(tip->isVisible()) << "hidden while rendering off screen";

    // A frame of another pixel format is left as it is.
    std::unique_ptr<kvon::IImage> bgra = kvon::ImageUtil::CreateImage(64, 48, kvon::IImage::BGRA8);
    {
        oriv::test::LogCapture log(kvon::Log::Error);
        // The wrong format is logged as an error, and the call returns without touching the
        // pixels.
        manager->PostprocessFrame(*bgra, 0.0);
        EXPECT_EQ(log.count(kvon::Log::Error, L"Unsupported image format."), 1u);
    }
    // The image starts out as zeros, so any byte written would show; a row has 4 bytes per pixel.
    for (uint32_t y = 0; y < 48; ++y)
        for (uint32_t x = 0; x < 64 * 4; ++x)
            ASSERT_EQ(bgra->lineData(y)[x], 0);

    // Makes a black RGBA frame and has the manager paint the windows into it. Alpha is filled in
    // because painted() looks at colour alone.
    const auto frame = [&] {
        std::unique_ptr<kvon::IImage> image = kvon::ImageUtil::CreateImage(800, 600, kvon::IImage::RGBA8);
        for (uint32_t y = 0; y < 600; ++y)
            for (uint32_t x = 0; x < 800; ++x)
                image->lineData(y)[4 * x + 3] = 255; // opaque black
        manager->PostprocessFrame(*image, 0.0);
        return image;
    };
    // Counts the pixels in the box that are not black. The box is cut to the 800 by 600 frame, and
    // <= is right because QRect's bottom and right are still inside it.
    const auto painted = [](const kvon::IImage& image, const QRect& box) {
        int count = 0;
        for (int y = std::max(0, box.top()); y <= std::min(599, box.bottom()); ++y)
            for (int x = std::max(0, box.left()); x <= std::min(799, box.right()); ++x) {
                const uint8_t* p = image.lineData(uint32_t(y)) + 4 * x;
                count += p[0] || p[1] || p[2];
            }
        return count;
    };
    const std::vector<kvon::Annotation> pois = manager->pointsOfInterest();
    ASSERT_FALSE(pois.empty());
    const kvon::Annotation poi = pois.front();
    ASSERT_EQ(poi.feature, features[0]);
    const kvon::Vec3d s = gc->world2Screen(kvon::Vec3d(poi.position[0], poi.position[1], poi.position[2]));
    const QPointF at = kvon::TooltipManager::placeBox(s.x, s.y, tip->width(), tip->height(), 800, 600);
    // Cut to whole pixels, so it may be off by one; asking for just over half the box to be
    // painted leaves room for that.
    const QRect box(QPoint(int(at.x()), int(at.y())), tip->size());

    std::unique_ptr<kvon::IImage> shot = frame();
    EXPECT_GT(painted(*shot, box), box.width() * box.height() / 2) << "the window is painted at its point";
    EXPECT_EQ(painted(*shot, QRect(0, 0, 8, 8)), 0) << "the frame's corner stays as it was";

    // Hidden by the user: not painted, and still hidden after offline mode.
    tip->hideToolTip();
    // The other features' windows are hidden too, or they would be painted and the whole frame
    // could not be expected to stay black.
    for (const ClassFeatureID& id : features)
        if (ToolTipUI* other = manager->showTooltip(id, window, ToolTipUI::AppearanceHover))
            other->hideToolTip();
    shot = frame();
    EXPECT_EQ(painted(*shot, QRect(0, 0, 800, 600)), 0);
    // Ending offline mode shows windows again, but not one marked by hideToolTip.
    manager->endOfflineMode();
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(TooltipProximityTest, AShotOfAnotherSizeLeavesTheWindowsOnScreenWhereTheyStand)
{
    manager->updatePOIs(800, 600);
    QPointer<ToolTipUI> tip = manager->showTooltip(features[0], window, ToolTipUI::AppearanceHover);
    ASSERT_TRUE(tip);
    // The refresh makes the next updatePOIs place the window anew although the camera has not
    // moved; the position is read after that.
    manager->RefreshToolTip(features[0]);
    manager->updatePOIs(800, 600);
    const QPoint placed = tip->pos();

    // A screenshot at half the view's size, as the snapshot dialog takes one.
    std::unique_ptr<kvon::IImage> shot = kvon::ImageUtil::CreateImage(400, 300, kvon::IImage::RGBA8);
    // Offline mode is not on here, so the window stands on screen. Placing it for a 400 by 300
    // frame would move it in front of the user.
    manager->PostprocessFrame(*shot, 0.0);
    EXPECT_EQ(tip->pos(), placed);
}

} // namespace
