// The measuring tools in a real document view over the sample model: points
// picked by clicks, the live and completed gizmos with their labels, the
// keys, the context menu, display units and the terrain statistics. The
// canvas is a scene whose hit test answers what each test puts there.

#include "Framework/Views/SceneCanvas.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/Tools/DrawTools/HUDBaseGizmo.h>
#include <Framework/Tools/Measurement/RangeFinderTool.h>
#include <Framework/Tools/Measurement/MeasurementData.h>
#include <Framework/Tools/Measurement/P2PDistTool.h>
#include <Framework/Tools/Measurement/P2PSlopeGizmo.h>
#include <Framework/Tools/Measurement/P2PSlopeTool.h>
#include <Framework/Tools/Measurement/PathGizmo.h>
#include <Framework/Tools/Measurement/PathTool.h>
#include <Framework/Tools/Measurement/PolygonGizmo.h>
#include <Framework/Tools/Measurement/RangeFinderPersistentGizmo.h>
#include <Framework/Tools/Measurement/TerrainStatisticsTool.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Units/UnitTypes.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include "common/LogCapture.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

#include <cmath>
#include <memory>

using kvon::Vec3d;

namespace measurementtoolstest {

// Records the display's calls as "Function [arguments]"; the widget is
// loaded once asked.
class RecordingDisplay : public kvon::HUDBaseGizmo {
public:
    RecordingDisplay() : HUDBaseGizmo(nullptr, nullptr, L"HUD.swf") {}
    // The override doesn't forward to the base, so the recorded text is the whole effect of a
    // call. Name, one space and the JSON arguments form one string, which lets a test match as
    // much or as little of the argument list as it wants. Reporting true tells the caller that
    // each call succeeded.
    bool CallActionScript(const char* function, const kvon::Dom& arguments, kvon::Dom* result) override
    {
        calls.push_back(std::string(function) + " " + arguments.ToJson());
        // IsWidget is the one function that gets an answer. For the others *result keeps what the
        // caller put there, and a caller that passes no result pointer is served too.
        if (result && std::string(function) == "IsWidget")
            *result = kvon::Dom(true);
        return true;
    }
    int count(const std::string& prefix) const
    {
        // rfind with start position 0 can match only at the beginning, so this is a starts-with
        // test. A prefix may therefore stop in the middle of the argument list: LoadWidget
        // ["RangeFinder.swf" counts whatever arguments follow the name.
        return int(std::count_if(calls.begin(), calls.end(),
                                 [&prefix](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    std::vector<std::string> calls;
};

// A document view with its two outward ends replaced: the canvas is a SceneCanvas and the HUD is
// the recording display. It also owns its default tool, which the tests compare with CurrentTool()
// to see that a measuring tool has been left.
class MeasureView : public kvon::KvonView {
public:
    // The manager holds the address of the member navigation. The body of this destructor runs
    // before the members are destroyed, whereas the base destructor would come too late to let go
    // of that tool.
    ~MeasureView() override { EmptyToolManager(); }
    kvon::HUDBaseGizmo* HUD() override { return &display; }
    RecordingDisplay display;
    void activateDefaultTool() override { GetToolManager()->PushDefaultTool(&navigation); }
    // The downcast relies on createGraphicsContext() below, which makes nothing but a SceneCanvas.
    // Change both together.
    viewtest::SceneCanvas& scene() const { return *static_cast<viewtest::SceneCanvas*>(GetGC()); }
    kvon::NavToolBase navigation;

protected:
    std::unique_ptr<kvon::BrivoGraphicsContext> createGraphicsContext() override
    {
        return std::make_unique<viewtest::SceneCanvas>();
    }
};

class MeasureFixture : public viewtest::DocumentViewBase {
protected:
    // The view is assigned inside the factory, so the fixture's pointer is set as soon as the view
    // exists. At 400 by 300 the default mouse position (200, 150) is the centre. The default hit
    // makes a plain click find something; a test that wants empty sky calls hitNothing().
    void SetUp() override
    {
        openView([this] { return view = new MeasureView; });
        view->resize(400, 300);
        scene().hitObject(kvon::ObjectInfo{1, 1, -1});
    }
    // The order matters: tools leave the manager while the view still exists, the base then tears
    // down, and the tool objects are destroyed last, when nothing should point to them any more.
    void TearDown() override
    {
        // The unit belongs to the application object, which outlives the fixture. Without this
        // reset a test that ended in feet would change the label texts that later tests expect,
        // such as "100.0 m".
        kvon::KvonApplication::Instance()->SetUnit(kvon::UT_Length, kvon::UOM_Meter);
        // The QPointer is null if the view has already been deleted, and then there is no manager
        // to empty.
        if (view)
            tools().PopAllTools();
        DocumentViewBase::TearDown();
        m_tools.clear();
    }

    // A tool of the test, popped before the view goes.
    template <class T>
    T& make()
    {
        // The fixture owns the tool and the manager gets only its address. Each tool is a separate
        // heap object, so references returned earlier stay valid when the vector grows.
        m_tools.push_back(std::make_unique<T>());
        return static_cast<T&>(*m_tools.back());
    }

    viewtest::SceneCanvas& scene() { return view->scene(); }
    kvon::AnnoAPI& anno() { return *view->canvas()->getAnnoAPI(); }
    kvon::ToolManager& tools() { return *view->GetToolManager(); }

    // sendEvent delivers synchronously, so the tool has handled the event when this returns. The
    // argument button is the one that changed and held is the state after the change, hence
    // NoButton for both in a plain move and for held in a release.
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at = QPoint(200, 150))
    {
        QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }
    // The pointer over a world point of the scene.
    void hover(const Vec3d& world)
    {
        // The world point has to be in place before the event is sent, because the tool asks for
        // the hit while it handles the move. The pixel plays no part in which world point comes
        // back.
        scene().hitPoint = world;
        // The x coordinate alternates between 200 and 201, so two hovers in a row differ in
        // position and the second is a real move even over the same world point.
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(200 + m_wiggle, 150));
        m_wiggle = 1 - m_wiggle;
    }
    void click(const Vec3d& world)
    {
        // hover() flips m_wiggle after its move, so 1 - m_wiggle is the offset it has just used.
        // Starting from 0, the move goes to 200, m_wiggle becomes 1, and press and release land on
        // 200 + 1 - 1 = 200. With no travel between them the click isn't taken for a drag.
        hover(world);
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(200 + 1 - m_wiggle, 150));
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(200 + 1 - m_wiggle, 150));
    }
    void key(int code)
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &release);
    }
    std::wstring lengthText(double metres)
    {
        // The expected text comes from the formatter the measurements use and follows the unit set
        // at the moment of the call. Call it again after a unit change rather than keeping the
        // string.
        std::wstring text;
        kvon::AMeasurementData::AsLengthString(metres, text);
        return text;
    }
    std::vector<std::wstring> shownLabels() { return anno().shownContents(); }

    // Becomes null by itself when the view is destroyed, which TearDown relies on.
    QPointer<MeasureView> view;

private:
    // Pixel offset of the next hover, 0 or 1.
    int m_wiggle = 0;
    std::vector<std::unique_ptr<kvon::Tool>> m_tools;
};

} // namespace measurementtoolstest

using namespace measurementtoolstest;

// Walks one measurement through its states: first point, refused repeat, live line, a drag in
// between, second point. The second click completes it without a key, empties the current points
// and emits actionFinished once.
TEST_F(MeasureFixture, PointToPointRecordsTheDistanceOfTheTwoHitsAndKeepsTheLine)
{
    auto& tool = make<kvon::P2PDistTool>();
    QSignalSpy finished(&tool, &kvon::Tool::actionFinished);
    tools().ActivateTool(&tool);
    // The points differ by (30, 40, 12), so the length is the square root of 2644, about 51.42 m,
    // with the height difference included.
    const Vec3d a(500010.0, 5500020.0, 101.0), b(500040.0, 5500060.0, 113.0);
    click(a);
    ASSERT_EQ(tool.currentMeasurement()->size(), 1u);
    click(a); // the same spot again: nothing
    EXPECT_EQ(tool.currentMeasurement()->size(), 1u);
    EXPECT_EQ(finished.count(), 0);

    hover(b);
    const double length = (b - a).length();
    EXPECT_EQ(shownLabels(), std::vector<std::wstring>{lengthText(length)}) << "the live line follows the cursor";

    // A release that ends a drag of the view picks nothing.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    // The pointer travels 60 pixels across and 40 down with the button held, far enough to count
    // as moving the view. The point count must stay at 1.
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(260, 190));
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(260, 190));
    EXPECT_EQ(tool.currentMeasurement()->size(), 1u);

    click(b);
    EXPECT_NEAR(tool.p2pDist(), length, 1e-3);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(tool.currentMeasurement()->empty());
    // The live gizmo stays in the list after completion, and the finished line is appended behind
    // it. That is why back() is the kept one here.
    ASSERT_EQ(tool.AllGizmos().size(), 2u) << "the live gizmo and the completed line";
    auto* kept = dynamic_cast<kvon::PathGizmo*>(tool.AllGizmos().back());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->segmentLabels().size(), 1u);
    EXPECT_FALSE(anno().isValid(kept->totalLabel())) << "two points have no total";
    EXPECT_EQ(anno().content(kept->segmentLabels()[0]), lengthText(length));

    // Display units rewrite the labels of every gizmo.
    kvon::KvonApplication::Instance()->SetUnit(kvon::UT_Length, kvon::UOM_Foot);
    // lengthText() runs after the switch, so both sides are in feet. The next check makes sure
    // that the unit really changed, since otherwise this comparison would pass with untouched
    // labels.
    EXPECT_EQ(anno().content(kept->segmentLabels()[0]), lengthText(length));
    EXPECT_NE(lengthText(length).find(L"ft"), std::wstring::npos);
    EXPECT_NEAR(tool.p2pDist(), length, 1e-3) << "recorded in metres, whatever the unit";
}

TEST_F(MeasureFixture, PathShowsSegmentLabelsAndATotalAndCompletesOnReturn)
{
    auto& tool = make<kvon::PathTool>();
    tools().ActivateTool(&tool);
    // The first leg is (30, 40, 0), 50 m long, and the second goes straight up by 12 m, so the
    // total is 62 m. A length measured in plan would miss the second leg.
    const Vec3d p[] = {{500000.0, 5500000.0, 100.0}, {500030.0, 5500040.0, 100.0}, {500030.0, 5500040.0, 112.0}};
    click(p[0]);
    key(Qt::Key_Return); // one point: nothing completes
    EXPECT_EQ(tool.currentMeasurement()->size(), 1u);
    click(p[1]);
    click(p[2]);
    key(Qt::Key_Return);
    EXPECT_TRUE(tool.currentMeasurement()->empty());
    ASSERT_EQ(tool.AllGizmos().size(), 2u);
    auto* kept = dynamic_cast<kvon::PathGizmo*>(tool.AllGizmos().back());
    ASSERT_TRUE(kept);
    // Three points give two segment labels, in the order of the segments. The total has a label of
    // its own.
    ASSERT_EQ(kept->segmentLabels().size(), 2u);
    EXPECT_EQ(anno().content(kept->segmentLabels()[0]), lengthText(50.0));
    EXPECT_EQ(anno().content(kept->segmentLabels()[1]), lengthText(12.0));
    EXPECT_EQ(anno().content(kept->totalLabel()), L"Total: " + lengthText(62.0));
    EXPECT_EQ(kept->getShapes().size(), 4u) << "two lines, the empty start symbol and the arrowhead";
}

// Each Escape undoes one stage: the points being picked, then the completed measurements, then the
// tool itself. The setup leaves one completed path and one loose point, so all three stages have
// something to do.
TEST_F(MeasureFixture, EscapeClearsPointsThenMeasurementsThenLeavesTheTool)
{
    auto& tool = make<kvon::PathTool>();
    tools().ActivateTool(&tool);
    click({500000.0, 5500000.0, 100.0});
    click({500010.0, 5500000.0, 100.0});
    key(Qt::Key_Return);
    click({500020.0, 5500000.0, 100.0});
    ASSERT_EQ(tools().CurrentTool(), &tool);

    key(Qt::Key_Escape);
    EXPECT_TRUE(tool.currentMeasurement()->empty());
    EXPECT_TRUE(tool.hasPersistentGizmos());
    key(Qt::Key_Escape);
    EXPECT_FALSE(tool.hasPersistentGizmos());
    EXPECT_EQ(tools().CurrentTool(), &tool);
    key(Qt::Key_Escape);
    EXPECT_EQ(tools().CurrentTool(), &view->navigation) << "the third Escape leaves the tool";
    EXPECT_TRUE(tool.AllGizmos().empty()) << "detached: nothing is left in the view";
    EXPECT_TRUE(shownLabels().empty());

    // Hidden measurements are not removed: Escape leaves the tool at once.
    tools().ActivateTool(&tool);
    // The same tool object can be activated again after it was left, and it starts with no
    // measurements from its earlier use.
    click({500000.0, 5500000.0, 100.0});
    click({500010.0, 5500000.0, 100.0});
    key(Qt::Key_Return);
    key(Qt::Key_Space);
    EXPECT_FALSE(tool.measurementsVisible());
    // Backspace would take away the last measurement, but while measurements are hidden it leaves
    // them alone, so a user can't delete what isn't shown.
    key(Qt::Key_Backspace);
    EXPECT_TRUE(tool.hasPersistentGizmos());
    // No point is pending and the hidden path doesn't count as a stage, so a single Escape is
    // enough here.
    key(Qt::Key_Escape);
    EXPECT_EQ(tools().CurrentTool(), &view->navigation);
}

TEST_F(MeasureFixture, AnotherToolOnTopHidesAllGizmosAndPoppingShowsThem)
{
    auto& tool = make<kvon::PathTool>();
    auto& other = make<kvon::NavToolBase>();
    tools().ActivateTool(&tool);
    click({500000.0, 5500000.0, 100.0});
    click({500010.0, 5500000.0, 100.0});
    key(Qt::Key_Return);
    // Space hides the path before the other tool arrives. The return of the label after PopTool()
    // thus shows that coming back on top switches visibility on again, even if the user had
    // switched it off.
    key(Qt::Key_Space);
    EXPECT_TRUE(shownLabels().empty());
    tools().PushTool(&other, false);
    EXPECT_TRUE(shownLabels().empty());
    tools().PopTool();
    EXPECT_TRUE(tool.measurementsVisible());
    EXPECT_EQ(shownLabels(), std::vector<std::wstring>{lengthText(10.0)});
}

TEST_F(MeasureFixture, ContextMenuBelongsToTheToolAndOutlivesTheViews)
{
    kvon::P2PDistTool* tool = &make<kvon::P2PDistTool>();
    // A QPointer turns null when the menu is destroyed, so the later ASSERT_TRUE(menu) detects a
    // menu that went with the view.
    QPointer<QMenu> menu = tool->contextMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->parent(), nullptr) << "not destroyed with the view it first served";
    tool->prepareContextMenu();
    // The actions are found by object name, not by their text, so these names must stay as they
    // are. With nothing measured, there is nothing for the three to work on.
    for (const char* name : {"VISIBILITY", "REMOVELAST", "CLEAR"}) {
        QAction* action = menu->findChild<QAction*>(QLatin1String(name));
        ASSERT_TRUE(action) << name;
        EXPECT_FALSE(action->isEnabled()) << name;
    }
    EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("VISIBILITY"))->text(), QStringLiteral("Hide Measurements"));

    // The view that was active when the tool was made goes; a right click in
    // the next view still opens the menu.
    window->SetActiveView(nullptr);
    delete view.data();
    // Runs any pending deleteLater() at once. A menu scheduled for deletion along with the view
    // would be gone before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(menu);
    // Assigning to the fixture's pointer redirects scene(), tools(), mouse() and TearDown to the
    // new view. The steps after it build that view by hand, and winId() makes Qt create the native
    // window.
    view = new MeasureView;
    view->winId();
    ASSERT_TRUE(view->Initialize(L"/resources/", true, true));
    view->activateDefaultTool();
    view->SetDocument(doc);
    ASSERT_TRUE(window->AddDocumentView(view));
    window->SetActiveView(view);
    view->resize(400, 300);
    scene().hitObject(kvon::ObjectInfo{1, 1, -1});
    tools().ActivateTool(tool);
    click({500000.0, 5500000.0, 100.0});
    click({500005.0, 5500000.0, 100.0});
    bool shown = false;
    // Armed before the right click, because the open menu runs its own event loop and the release
    // event returns only once it closes. The timer fires inside that loop, notes that the menu is
    // visible and closes it; without it the test would hang.
    QTimer::singleShot(0, [&] {
        shown = menu && menu->isVisible();
        if (menu)
            menu->close();
    });
    hover({500005.0, 5500000.0, 100.0});
    mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(200, 150));
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(200, 150));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("CLEAR"))->isEnabled());
    // Only one measurement was made, so removing the last one leaves none.
    menu->findChild<QAction*>(QStringLiteral("REMOVELAST"))->trigger();
    EXPECT_FALSE(tool->hasPersistentGizmos());
    tools().PopAllTools();
}

TEST_F(MeasureFixture, TerrainStatisticsOutsideTheTerrainReadUndefinedAndAreLogged)
{
    // The sample model has no elevation grid: the take-off fails.
    auto& tool = make<kvon::TerrainStatisticsTool>();
    tools().ActivateTool(&tool);
    oriv::test::LogCapture log;
    // A right triangle with two legs of 100 m: its area is 100 * 100 / 2 = 5000 square metres and
    // its outline about 341.4 m long.
    const Vec3d corners[] = {{500000.0, 5500000.0, 100.0}, {500100.0, 5500000.0, 100.0}, {500100.0, 5500100.0, 100.0}};
    click(corners[0]);
    click(corners[1]);
    key(Qt::Key_Return); // two corners: nothing
    EXPECT_EQ(tool.currentMeasurement()->size(), 2u);
    click(corners[2]);
    // Pointer moves while the take-off runs reach the live outline, not the
    // computation.
    QTimer::singleShot(0, [this] { hover({600000.0, 5600000.0, 0.0}); });
    // The take-off lets events through, so the hover armed above arrives in the middle of it. Had
    // the far point at (600000, 5600000) got into the polygon, the corner count and the area
    // checked below would differ.
    key(Qt::Key_Return);
    EXPECT_EQ(log.count(kvon::Log::Warning, L"Terrain statistics calculation failed."), 1u);
    ASSERT_EQ(tool.AllGizmos().size(), 2u);
    // The completed polygon stands before the live gizmo, the reverse of the path tool, hence
    // front(). isPersistent() confirms that the right one was taken.
    auto* kept = dynamic_cast<kvon::PolygonGizmo*>(tool.AllGizmos().front());
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isPersistent());
    ASSERT_EQ(kept->data()->size(), 3u) << "the corners clicked, not the pointer";
    EXPECT_NEAR(kept->data()->area2D(), 5000.0, 1e-2);
    const std::wstring label = anno().content(kept->areaLabel());
    EXPECT_NE(label.find(L"3D Area: Undefined"), std::wstring::npos) << QString::fromStdWString(label).toStdString();
    EXPECT_NE(label.find(L"Volume Net: Undefined"), std::wstring::npos);
    // With 3-D statistics all lines share the area label, and no separate length label is made.
    EXPECT_FALSE(anno().isValid(kept->lengthLabel()));
    kvon::KvonApplication::Instance()->SetUnit(kvon::UT_Length, kvon::UOM_Foot);
    // Position 0 means that the label begins with the total length. Both sides are formatted in
    // feet at this point.
    EXPECT_EQ(anno().content(kept->areaLabel()).find(L"Total Length: " + lengthText(kept->data()->length())), 0u)
        << "completed polygons take the new unit";
    kvon::KvonApplication::Instance()->SetUnit(kvon::UT_Length, kvon::UOM_Meter);

    // Without 3-D statistics: two lines and no computation.
    tool.contextMenu()->findChild<QAction*>(QStringLiteral("USE3DSTATS"))->setChecked(false);
    click(corners[0]);
    click(corners[1]);
    click(corners[2]);
    key(Qt::Key_Return);
    // The count is still the 1 from the first polygon; a second attempt at the take-off would have
    // failed again and raised it to 2.
    EXPECT_EQ(log.count(kvon::Log::Warning, L"Terrain statistics calculation failed."), 1u);
    auto* plain = dynamic_cast<kvon::PolygonGizmo*>(tool.AllGizmos()[1]);
    ASSERT_TRUE(plain && plain->isPersistent());
    const std::wstring twoLines = anno().content(plain->areaLabel());
    // One newline makes two lines of text.
    EXPECT_EQ(std::count(twoLines.begin(), twoLines.end(), L'\n'), 1) << QString::fromStdWString(twoLines).toStdString();
    EXPECT_NE(anno().content(kept->areaLabel()).find(L"3D Area"), std::wstring::npos) << "earlier polygons keep theirs";
    tools().PopAllTools();
}

TEST_F(MeasureFixture, SlopeToolLeavesThreeGizmosPerMeasurementAndRemovesThemOneByOne)
{
    auto& tool = make<kvon::P2PSlopeTool>();
    tools().ActivateTool(&tool);
    const Vec3d a(500000.0, 5500000.0, 100.0);
    for (int i = 0; i < 3; ++i) {
        click(a);
        // The offset (3, 4, 1) has a run of 5 and a rise of 1, so the slope is 1 / 5 = 20% and the
        // length is the square root of 26, about 5.10.
        hover(a + Vec3d(3.0, 4.0, 1.0));
        ASSERT_TRUE(tool.horizontalLegPreview());
        click(a + Vec3d(3.0, 4.0, 1.0));
    }
    // Despite its name, p2pSlope() returns the length of the sloping line and not the ratio; the
    // percentage appears only in the label.
    EXPECT_NEAR(tool.p2pSlope(), std::sqrt(26.0), 1e-3);
    // One live gizmo plus 3 measurements of 3 gizmos each makes 10.
    EXPECT_EQ(tool.AllGizmos().size(), 10u);
    auto* line = dynamic_cast<kvon::P2PSlopeGizmo*>(tool.AllGizmos().back());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->element(), kvon::P2PSlopeGizmo::SlopeLine);
    EXPECT_EQ(anno().content(line->slopeLabel()), L"20%");
    // One call removes one gizmo, not a whole measurement. The slope line goes first and the
    // vertical leg is next, so three calls are needed to take the last measurement away: 10, 9,
    // then 7.
    tool.popPersistentGizmo();
    EXPECT_EQ(tool.AllGizmos().size(), 9u);
    auto* vertical = dynamic_cast<kvon::P2PSlopeGizmo*>(tool.AllGizmos().back());
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->element(), kvon::P2PSlopeGizmo::VerticalLeg);
    ASSERT_EQ(vertical->segmentLabels().size(), 1u);
    EXPECT_EQ(anno().content(vertical->segmentLabels()[0]), lengthText(1.0));
    tool.popPersistentGizmo();
    tool.popPersistentGizmo();
    EXPECT_EQ(tool.AllGizmos().size(), 7u);
    tools().PopAllTools();
    EXPECT_EQ(tool.horizontalLegPreview(), nullptr);
    EXPECT_TRUE(shownLabels().empty());
}

TEST_F(MeasureFixture, PathGizmoDrawsNoLabelForARepeatedPointAndNoConeOfSizeZero)
{
    auto data = std::make_shared<kvon::PolylineMeasurementData>();
    // The first segment has length zero. Its label keeps its slot but is invalid, so
    // segmentLabels()[i] still belongs to segment i.
    data->setPoints({{0, 0, 0}, {0, 0, 0}, {5, 0, 0}});
    const kvon::Color white = kvon::Color::fromPacked(0xFFFFFFFF);
    kvon::PathGizmo gizmo(view->canvas(), nullptr, data, {0.0f, white}, {0.4f, white},
                          kvon::PathGizmo::SegmentLabelConfig(), kvon::PathGizmo::EndLabelConfig());
    ASSERT_EQ(gizmo.segmentLabels().size(), 2u);
    EXPECT_FALSE(anno().isValid(gizmo.segmentLabels()[0]));
    EXPECT_EQ(anno().content(gizmo.segmentLabels()[1]), lengthText(5.0));
    EXPECT_EQ(gizmo.getShapes().size(), 2u) << "one line and the arrowhead; the repeated point has no symbol";
    // Hidden first on purpose: shownLabels() sees visible labels only, while count() below also
    // finds hidden ones that were left behind.
    gizmo.Hide();
    EXPECT_TRUE(shownLabels().empty());
    data->setPoints({{1, 1, 1}});
    // Changing the shared data isn't enough for the gizmo; update() rebuilds it. A single point
    // has no segment, so no label may remain.
    gizmo.update(data);
    EXPECT_EQ(anno().count(), 0u) << "hidden labels of a path that shrank go too";

    const auto cone = kvon::PathGizmo::symbolScene({0.4f, white}, kvon::Vec3f(1, 0, 0), kvon::Vec3f(2, 0, 0));
    EXPECT_EQ(cone->nodes().size(), 1u);
    EXPECT_TRUE(kvon::PathGizmo::symbolScene({0.0f, white}, kvon::Vec3f(1, 0, 0), kvon::Vec3f(2, 0, 0))->nodes().empty());
}

TEST(RangeFinderReading, LabelListsTheFourValuesOneALine)
{
    oriv::test::app();
    // The target lies 10 to the north and 10 below the eye. North is heading 0, and equal drop and
    // distance give 45 degrees, which reads as positive although the target is lower.
    kvon::RangeData range(nullptr, {0, 0, 10}, {0, 10, 0}, 2.0, true);
    std::wstring heading, inclination;
    range.headingStr(heading);
    range.inclinationStr(inclination);
    EXPECT_EQ(heading, L"0.0\u00B0");
    EXPECT_EQ(inclination, L"45.0\u00B0");
    std::wstring distance, altitude;
    range.lengthStr(distance);
    range.verticalDistanceStr(altitude);
    // Distance and altitude are taken from the reading itself, so this pins the order of the lines
    // and the separators, with no newline at the end, and not the number format.
    EXPECT_EQ(kvon::RangeFinderPersistentGizmo::ReadingText(range),
              L"Distance: " + distance + L"\nAltitude: " + altitude + L"\nHeading: " + heading + L"\nInclination: "
                  + inclination);
}

TEST(MeasurementHighlight, OnlyFeatureClassesOfTheListAreHighlighted)
{
    // The accepted types aren't one range: 201 and 203 are in but 202 is not, and 2000 is refused
    // between 1999 and 2001. A range test in place of the list would fail here.
    for (int type : {201, 203, 205, 210, 213, 214, 218, 242, 1999, 2001})
        EXPECT_TRUE(kvon::MeasurementToolBase::IsHighlightedClassType(type)) << type;
    for (int type : {0, 202, 211, 212, 215, 216, 217, 2000, 2004})
        EXPECT_FALSE(kvon::MeasurementToolBase::IsHighlightedClassType(type)) << type;
}

TEST_F(MeasureFixture, RangeFinderReadsTheCrossHairAndStoresReadings)
{
    auto& tool = make<kvon::RangeFinderTool>();
    RecordingDisplay& display = view->display;
    const Vec3d eye(500000.0, 5500000.0, 200.0);
    view->GetGC()->camera()->setViewPoint(kvon::ViewPoint(eye, eye + Vec3d(1, 0, 0), Vec3d(0, 0, 1)));
    tools().ActivateTool(&tool);
    EXPECT_EQ(display.count("LoadWidget [\"RangeFinder.swf\""), 1) << "loaded as the tool starts";

    hover(eye + Vec3d(100.0, 0.0, 0.0)); // due east at the eye's height
    // Also guards the search below, which is dereferenced without a check against rend().
    ASSERT_TRUE(display.count("CallWidgetFunction [\"RangeFinder.swf\",\"setLabels\""));
    // Searched from the back, because each move may send labels and only the latest belongs to
    // this hover.
    const auto labels = std::find_if(display.calls.rbegin(), display.calls.rend(),
                                     [](const std::string& c) { return c.find("setLabels") != std::string::npos; });
    EXPECT_EQ(*labels, "CallWidgetFunction [\"RangeFinder.swf\",\"setLabels\",\"90.0°\",\"0.0°\",\"0.0 m\","
                       "\"100.0 m\"]");

    click(eye + Vec3d(100.0, 0.0, 0.0));
    // The click and the R key each store the current reading, so two are kept beside the
    // cross-hair.
    key(Qt::Key_R);
    ASSERT_EQ(tool.AllGizmos().size(), 3u) << "the cross-hair and two identical readings";
    auto* reading = dynamic_cast<kvon::RangeFinderPersistentGizmo*>(tool.AllGizmos().back());
    ASSERT_TRUE(reading);
    const std::wstring text = anno().content(reading->segmentLabels().at(0));
    // "Distance: 100.0 m" is exactly 17 characters long.
    EXPECT_EQ(text.substr(0, 17), L"Distance: 100.0 m");
    EXPECT_NE(text.find(L"Heading: 90.0\u00B0"), std::wstring::npos);
    key(Qt::Key_T);
    EXPECT_TRUE(shownLabels().empty()) << "T hides the readings";
    key(Qt::Key_T);
    EXPECT_EQ(shownLabels().size(), 2u);

    // Over empty sky: the cross-hair leaves valid mode once, the readings stay.
    scene().hitNothing();
    hover(eye);
    // The second hover over the sky changes nothing, so setValidMode with false is sent on the
    // change only and counted once.
    hover(eye);
    EXPECT_EQ(display.count("CallWidgetFunction [\"RangeFinder.swf\",\"setValidMode\",false]"), 1);
    // There are no half-picked points in this tool, so the first Escape goes straight to the
    // stored readings and the second leaves.
    key(Qt::Key_Escape);
    EXPECT_EQ(tool.AllGizmos().size(), 1u) << "Escape clears the stored readings";
    key(Qt::Key_Escape);
    EXPECT_EQ(tools().CurrentTool(), &view->navigation);
    EXPECT_EQ(display.count("RemoveWidget [\"RangeFinder.swf\"]"), 1);
    EXPECT_FALSE(tool.currentMeasurement());
}
