// The generic draw tool on a real document view over a sample model: clicks
// and double clicks place points, lines and polygons on the ground; finished
// shapes become a markup and a feature of the settings' class with one undo
// step; snapping, the Control key, a locked segment length and Escape.

#include "Framework/Tools/DrawTools/DrawToolTestSupport.h"
#include "Framework/Views/ViewTestSupport.h"
#include "Framework/Views/LevelGround.h"

#include <common/FuzzLoop.h>

#include <Framework/KvonApplication.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/BarrierDrawTool.h>
#include <Framework/Tools/DrawTools/DrawTool.h>
#include <Framework/Tools/DrawTools/DrawToolFactory.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using kvon::Vec3d;

namespace drawtooltest {

// Far from the sample's own features, on the level ground at height 0.
constexpr double kX = 500250.0, kY = 5500250.0;
// Used both to set up the view and to project clicks, which must agree for a click to hit the
// intended ground.
constexpr int kWidth = 800, kHeight = 600;

// Tests give positions as offsets from (kX, kY); pixel() turns them into view pixels, and send()
// and key() hand the events to the manager's current tool. The fixture owns the tool and the
// manager is given a bare pointer, so a tool must leave the stack before makeTool replaces it.
class DrawToolTest : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        // A fatal failure in the base's SetUp returns from that function alone, so it has to be
        // checked before the view is used.
        if (HasFatalFailure())
            return;
        // The camera looks at (kX, kY) from 60 south and 120 above, so offset (0, 0) falls in the
        // middle of the view.
        gc = viewtest::showLevelGround(*view, kX, kY, kvon::ViewPoint({kX, kY - 60, 120}, {kX, kY, 0}, {0, 0, 1}),
                                       kWidth, kHeight);
        ASSERT_NE(gc, nullptr);
    }
    // The manager gives up the tool before it is destroyed, and both happen before the base takes
    // the view down. The view may be null if SetUp failed early.
    void TearDown() override
    {
        if (view)
            view->EmptyToolManager();
        tool.reset();
        DocumentViewFixture::TearDown();
    }
    // True holds because prepareDatabase writes fixed rows and reads nothing that differs from
    // test to test; an override that varied its data would break this promise.
    bool preparesTheSameSampleForEachTest() const override { return true; }
    void prepareDatabase(kvon::Database& db) override
    {
        // The classes come first, so that the table for the railway below and those the tools draw
        // into exist.
        ASSERT_TRUE(kvon::StandardClasses::AddMissing(db));
        // A railway to snap to, along y = kY + 20.
        kvon::GeometryBuffer rail(8, kvon::GeometryBuffer::Dim_XYZ, false);
        rail.MoveTo(kX - 30, kY + 20, 0);
        rail.LineTo(kX + 30, kY + 20, 0);
        rail.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        kvon::DatabaseTable table(&db, L"Railway");
        table.setGeometryBuffer(rail);
        ASSERT_GT(table.insert(), 0);
    }

    // A tool from a real settings file, pushed on the view.
    void makeTool(const char* name, const QByteArray& json, bool barrier = false)
    {
        const std::shared_ptr<kvon::DrawToolSettings> settings = drawtooltestsupport::loadSettings(
            model->Db(), modelDir.filePath(QString::fromLatin1(name) + ".json"), json);
        ASSERT_TRUE(settings);
        if (barrier)
            tool = std::make_unique<kvon::BarrierDrawTool>(settings);
        else
            tool.reset(qobject_cast<kvon::DrawTool*>(kvon::DrawToolFactory::CreateDrawTool(settings->classType(), settings)));
        ASSERT_TRUE(tool);
        // Made anew for each tool and before it is pushed, so the counts start at zero and include
        // whatever the push itself emits.
        started = std::make_unique<QSignalSpy>(tool.get(), &kvon::Tool::actionStarted);
        finished = std::make_unique<QSignalSpy>(tool.get(), &kvon::Tool::actionFinished);
        canceled = std::make_unique<QSignalSpy>(tool.get(), &kvon::Tool::actionCanceled);
        view->GetToolManager()->PushTool(tool.get(), false);
        ASSERT_EQ(view->GetToolManager()->CurrentTool(), tool.get());
    }

    // Takes offsets from (kX, kY) at height 0. The result is valid for the current camera only, so
    // it must be worked out again after the view moves.
    QPointF pixel(double x, double y) const
    {
        const Vec3d screen = gc->camera()->world2Screen(Vec3d(kX + x, kY + y, 0), kWidth, kHeight);
        return QPointF(screen.x, screen.y);
    }
    // The event goes to the manager's current tool, not to the member, so a tool that had left the
    // stack would get nothing. A move carries no button, and a release names its button but
    // reports none as still held.
    void send(QEvent::Type type, const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                          ? Qt::MouseButtons()
                                          : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, at, button, held, modifiers);
        kvon::Tool* current = view->GetToolManager()->CurrentTool();
        if (type == QEvent::MouseButtonPress)
            current->OnMouseButtonDown(&event);
        else if (type == QEvent::MouseButtonRelease)
            current->OnMouseButtonUp(&event);
        else if (type == QEvent::MouseButtonDblClick)
            current->OnMouseButtonDoubleClick(&event);
        else
            current->OnMousePosition(&event);
    }
    // No move is sent before or between the two events; tests that need the rubber band to follow
    // the cursor send the move themselves.
    void click(double x, double y, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, pixel(x, y), modifiers);
        send(QEvent::MouseButtonRelease, pixel(x, y), modifiers);
    }
    // As Qt delivers one: press, release, double click, release.
    void doubleClick(double x, double y)
    {
        // This first click already places a vertex when a line or polygon is drawn, so the double
        // click after it must not add the same spot again.
        click(x, y);
        send(QEvent::MouseButtonDblClick, pixel(x, y));
        send(QEvent::MouseButtonRelease, pixel(x, y));
    }
    void key(int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        view->GetToolManager()->CurrentTool()->OnKeyDown(&event);
    }

    int64_t rows(const wchar_t* className) const { return kvon::DatabaseTable(model->Db(), className).queryCount(); }
    // Each comparison counts as 0 or 1, so the sum is the number of checkpoints with exactly this
    // text.
    size_t checkpoints(const char* text) const
    {
        size_t n = 0;
        for (const auto& checkpoint : doc->checkpoints)
            n += checkpoint.text == QLatin1String(text);
        return n;
    }

    kvon::BrivoGraphicsContext* gc = nullptr;
    std::unique_ptr<kvon::DrawTool> tool;
    // They watch the tool of the latest makeTool call only; their counts do not carry over from
    // one tool to the next.
    std::unique_ptr<QSignalSpy> started, finished, canceled;
};

const char kPoint[] = R"({"Tool": {"GeometryType": "Point", "MarkupStyle": {"BaseAssetType": "PointOfInterest"}}})";
// The line ends by itself at two points. "Unknown" is there to match no property of the class, and
// the one snap rule catches edges of the railway up to 3 away.
const char kLine[] = R"({"Tool": {"GeometryType": "LineString", "GeometryPointCountLimit": 2,
    "MarkupStyle": {"BaseAssetType": "Barrier"}, "DefaultProperties": {"Spacing": 2.5, "Unknown": 1},
    "Snaps": [{"TargetClass": "Railway", "Distance": 3, "Type": 2}]}})";
// Has neither a point limit nor snap rules, so the vertices stay where they are clicked and the
// outline needs a double click or Return to finish.
const char kPolygon[] = R"({"Tool": {"GeometryType": "Polygon", "MarkupStyle": {"BaseAssetType": "Coverage"}}})";

} // namespace drawtooltest

using drawtooltest::DrawToolTest;

TEST_F(DrawToolTest, APointToolMakesAFeatureForEachDoubleClickAndStaysActive)
{
    makeTool("POI", drawtooltest::kPoint);
    click(0, 0);
    EXPECT_EQ(rows(L"PointOfInterest"), 0) << "single clicks place no point";
    doubleClick(0, 0);
    doubleClick(10, 5);
    EXPECT_EQ(rows(L"PointOfInterest"), 2);
    EXPECT_EQ(rows(L"Markup"), 2);
    EXPECT_EQ(checkpoints("New feature"), 2u);
    EXPECT_EQ(finished->count(), 0) << "the action stays open";
    EXPECT_EQ(view->GetToolManager()->CurrentTool(), tool.get());

    // The feature is where the user clicked, with the draw style and its markup as parent.
    kvon::CityObject poi(model->Db(), L"PointOfInterest");
    ASSERT_TRUE(poi.querySequential());
    // The first row read is taken to be the first point, at offset (0, 0); the second, at (10, 5),
    // would fall far outside the tolerance.
    ASSERT_TRUE(poi.readNext());
    kvon::GeometryBuffer where;
    ASSERT_TRUE(poi.getGeometryBuffer(where));
    EXPECT_NEAR(where.GetPoint(0).x, drawtooltest::kX, 0.25); // within a pixel
    EXPECT_NEAR(where.GetPoint(0).y, drawtooltest::kY, 0.25);
    EXPECT_EQ(poi.get(kvon::CityFeature::_ManualStyle()).AsString(), tool->DrawStyle());
    EXPECT_FALSE(tool->DrawStyle().empty()) << "the class's default style";
    EXPECT_EQ(poi.get(kvon::CityObject::_ParentTable()).AsString(), kvon::Markup::DbTableName());
    EXPECT_FALSE(poi.get(kvon::CityObject::_ParentGuid()).AsString().empty());
}

// Looking level over the ground, the upper half of the view is sky: a
// point double-clicked there hits nothing, so nothing is placed or written.
TEST_F(DrawToolTest, ADoubleClickOffTheGroundPlacesNothing)
{
    using drawtooltest::kX, drawtooltest::kY;
    // Eye and target share the height 2, so the horizon runs through the middle row, 300. The
    // pixel used below lies in row 60, well above it.
    gc->setViewPoint(kvon::ViewPoint({kX, kY - 60, 2}, {kX, kY, 2}, {0, 0, 1}));
    makeTool("POI", drawtooltest::kPoint);
    const QPointF sky(drawtooltest::kWidth / 2.0, drawtooltest::kHeight * 0.1);
    // The four events of a double click are spelled out, because doubleClick() projects ground
    // points and none of them lies in the sky.
    send(QEvent::MouseButtonPress, sky);
    send(QEvent::MouseButtonRelease, sky);
    send(QEvent::MouseButtonDblClick, sky);
    send(QEvent::MouseButtonRelease, sky);
    EXPECT_EQ(rows(L"PointOfInterest"), 0);
    EXPECT_EQ(rows(L"Markup"), 0);
    EXPECT_EQ(checkpoints("New feature"), 0u);
    EXPECT_EQ(view->GetToolManager()->CurrentTool(), tool.get()) << "the tool stays for a click on the ground";
}

TEST_F(DrawToolTest, ALineWithALimitOfTwoEndsAtTheSecondClick)
{
    makeTool("Fence", drawtooltest::kLine);
    click(0, 0);
    EXPECT_EQ(started->count(), 1);
    // If the repeated spot counted, the limit of two would be reached here and a fence of no
    // length would be written.
    click(0, 0);
    EXPECT_EQ(tool->geometry().point_count(), 1u) << "one spot clicked twice is one vertex";
    click(10, 0);
    EXPECT_EQ(rows(L"Barrier"), 1);
    EXPECT_EQ(finished->count(), 1);
    // The tool's geometry is emptied on finishing, ready for the next line.
    EXPECT_EQ(tool->geometry().point_count(), 0u);
    kvon::CityObject fence(model->Db(), L"Barrier");
    ASSERT_TRUE(fence.querySequential());
    ASSERT_TRUE(fence.readNext());
    EXPECT_DOUBLE_EQ(fence.get(L"Spacing").AsReal(), 2.5) << "matching default properties";
}

TEST_F(DrawToolTest, APolygonFinishesOnADoubleClickOnlyWithThreeVertices)
{
    makeTool("Park", drawtooltest::kPolygon);
    click(0, 0);
    doubleClick(10, 0); // two vertices: drawing goes on
    EXPECT_EQ(rows(L"Coverage"), 0);
    EXPECT_EQ(tool->geometry().point_count(), 2u);
    EXPECT_EQ(finished->count(), 0);
    // With this third vertex the same gesture that was refused before now finishes the outline.
    doubleClick(10, 10);
    EXPECT_EQ(rows(L"Coverage"), 1);
    EXPECT_EQ(finished->count(), 1);
    // The refused double click neither ended the action nor began another, so one start matches
    // one finish.
    EXPECT_EQ(started->count(), 1);
    // Return finishes too, without the cursor point.
    click(0, 0);
    key(Qt::Key_Return);
    EXPECT_EQ(rows(L"Coverage"), 1) << "one vertex is no polygon";
    // The vertex at (0, 0) survives the refused Return; with this one and the next it makes the
    // three that a polygon needs.
    click(5, 0);
    click(5, 5);
    key(Qt::Key_Return);
    EXPECT_EQ(rows(L"Coverage"), 2);
}

// Rounded corners: the running area and length are of the rounded shape,
// the feature takes it, and the markup keeps the clicked corners. Against
// the hand formula for arcs of radius r at corners of angle a: each corner
// gives up r^2 (cot(a/2) - (pi - a)/2) of area, and 2 r cot(a/2) of length
// for an arc of r (pi - a) (a square of 10 m with 2 m arcs: 96.566 m^2).
TEST_F(DrawToolTest, RoundedCornersAreMeasuredWhileDrawingAndKeptByTheFeature)
{
    // The flag turns on the tool's labels. It is set before the tool is made, and attaching
    // applies the current flags.
    kvon::KvonApplication::Instance()->SetNavigationFlags(kvon::KvonApplication::NavShowStatisticsInEditMode);
    const double pi = std::acos(-1.0), r = 2.0;
    const struct {
        const char* json;
        const wchar_t* className;
        bool area;
    } cases[] = {
        {R"({"Tool": {"GeometryType": "Polygon",
            "MarkupStyle": {"BaseAssetType": "Coverage", "SmoothType": 1, "SmoothParam": 2}}})", L"Coverage", true},
        {R"({"Tool": {"GeometryType": "LineString",
            "MarkupStyle": {"BaseAssetType": "Barrier", "SmoothType": 1, "SmoothParam": 2}}})", L"Barrier", false},
    };
    for (const auto& c : cases) {
        // The tool of the round before must be off the stack before makeTool destroys it by
        // putting a new one in its place.
        if (tool)
            view->GetToolManager()->PopTool();
        makeTool("Rounded", c.json);
        click(0, 0);
        click(10, 0);
        click(10, 10);
        // The cursor where the last click goes (the polygon's fourth corner,
        // the line's end again): the band is the finished shape.
        send(QEvent::MouseMove, pixel(c.area ? 0 : 10, 10));
        // Read before the last click, since finishing the shape clears the label.
        const QString label = tool->labelText();
        const int64_t before = rows(c.className);
        if (c.area)
            click(0, 10);
        // The line needs no further click: its last vertex is already at (10, 10), where the
        // cursor stands, and Return adds no point for the cursor.
        key(Qt::Key_Return);
        ASSERT_EQ(rows(c.className), before + 1) << label.toStdString();

        kvon::Markup markup(model->Db());
        const std::vector<int64_t> markups = markup.queryIDs();
        // The last ID is taken to be the markup just drawn, as the table still holds those of
        // earlier rounds.
        ASSERT_TRUE(markup.queryID(markups.back()));
        kvon::GeometryBuffer drawn;
        ASSERT_TRUE(markup.getGeometryBuffer(drawn));
        // A polygon's ring repeats its first corner at the end, so four corners give five points;
        // the line has its three.
        ASSERT_EQ(drawn.point_count(), c.area ? 5u : 3u) << "the markup keeps the clicked corners";
        // The hand formula over the clicked corners.
        const size_t n = c.area ? 4 : 3;
        double sharp = c.area ? drawn.PolygonArea(0) : drawn.PolylineLength(0), expected = sharp;
        // The polygon is rounded at corners 0 to 3. The ends of a line have no turn, so only
        // vertex 1 of its three is counted.
        for (size_t i = c.area ? 0 : 1; i < (c.area ? n : n - 1); ++i) {
            // The neighbours wrap round the ring. Adding n before subtracting keeps the unsigned
            // index from going below zero: for i = 0 and n = 4 the one before is (0 + 4 - 1) % 4 =
            // 3.
            const Vec3d p = drawn.GetPoint(i), a = drawn.GetPoint((i + n - 1) % n), b = drawn.GetPoint((i + 1) % n);
            // The angle between the two edges that leave the corner, from their dot product in
            // plan. It comes from the corners as placed, so a click rounded to a pixel does not
            // upset the expected value.
            const double angle = std::acos(((a - p).x * (b - p).x + (a - p).y * (b - p).y)
                                           / (std::hypot((a - p).x, (a - p).y) * std::hypot((b - p).x, (b - p).y)));
            const double cot = 1.0 / std::tan(angle / 2);
            // For a right angle cot is 1. With r = 2 the line's one bend shortens it by 4 - 3.142
            // = 0.858, from 20 to 19.142; the square loses 0.858 of area at each of its four
            // corners, 3.434 in all.
            expected -= c.area ? r * r * (cot - (pi - angle) / 2) : 2 * r * cot - r * (pi - angle);
        }
        kvon::CityObject feature(model->Db(), model->Db()->GetClassID(c.className));
        const std::vector<int64_t> ids = feature.queryIDs();
        ASSERT_FALSE(ids.empty());
        ASSERT_TRUE(feature.queryID(ids.back()));
        kvon::GeometryBuffer shape;
        ASSERT_TRUE(feature.getGeometryBuffer(shape));
        const double measured = c.area ? shape.PolygonArea(0) : shape.PolylineLength(0);
        // The tolerance is a thousandth, about 0.1 for the square, far less than the 3.434 that
        // the rounding takes off.
        EXPECT_NEAR(measured, expected, expected * 1e-3) << QString::fromWCharArray(c.className).toStdString();
        // The margins lie just under the expected losses of 3.434 and 0.858, so a shape left sharp
        // fails here.
        EXPECT_LT(measured, sharp - (c.area ? 3.0 : 0.7)) << "visibly rounded";
        // The label while drawing read the feature's measure, not the sharp one.
        const QString shown = c.area ? kvon::DrawTool::tr("Area: ")
                                           + kvon::PropertyFormatStringUtils::getFormattedValue(measured, kvon::UT_Area,
                                                                                                true, false, -1)
                                     : kvon::DrawTool::tr("Total Length: ")
                                           + kvon::PropertyFormatStringUtils::getConvertedAndFormattedDistance(
                                               measured, true, false);
        // The expected text is built with the same formatting functions, so the check does not
        // depend on the display units or the number format.
        EXPECT_EQ(label, shown);
    }
}

TEST_F(DrawToolTest, VerticesSnapUnlessControlIsHeldAndALockedLengthIsKept)
{
    makeTool("Fence", drawtooltest::kLine);
    const struct {
        const char* what;
        Qt::KeyboardModifiers modifiers;
        double y;
    } cases[] = {
        {"snapped to the railway", Qt::NoModifier, 20.0},
        {"Control held: as clicked", Qt::ControlModifier, 21.5},
    };
    for (const auto& c : cases) {
        // The railway runs at y = 20, so this click is 1.5 from it and within the rule's reach of
        // 3.
        click(0, 21.5, c.modifiers);
        ASSERT_EQ(tool->geometry().point_count(), 1u) << c.what;
        // The tool keeps its geometry in a local frame, so the point is taken back to world
        // coordinates before it is compared.
        EXPECT_NEAR(tool->localEdit2World_D(tool->geometry().GetPoint(0)).y, drawtooltest::kY + c.y, 0.25) << c.what;
        // Cancels the single vertex; otherwise the next round's click would be the second one and
        // would finish the fence.
        key(Qt::Key_Escape);
    }

    // At y = -10 the railway is 30 away, so snapping cannot alter the length under test.
    click(0, -10);
    // The second argument locks the length. The click at x = 20 then gives the direction alone,
    // and the vertex is set 4 along it instead of 20.
    tool->setSegmentLength(4.0, true);
    send(QEvent::MouseMove, pixel(20, -10));
    EXPECT_DOUBLE_EQ(tool->segmentLength(), 4.0) << "a locked length survives moves";
    ASSERT_NE(tool->getDraggingPoly(), nullptr);
    click(20, -10);
    EXPECT_EQ(rows(L"Barrier"), 1);
    kvon::CityObject fence(model->Db(), L"Barrier");
    ASSERT_TRUE(fence.querySequential());
    ASSERT_TRUE(fence.readNext());
    kvon::GeometryBuffer line;
    ASSERT_TRUE(fence.getGeometryBuffer(line));
    ASSERT_EQ(line.point_count(), 2u);
    EXPECT_NEAR(line.GetPoint(1).x - line.GetPoint(0).x, 4.0, 0.05) << "4 along the clicked direction";
    EXPECT_NEAR(line.GetPoint(1).y - line.GetPoint(0).y, 0.0, 0.05);
}

TEST_F(DrawToolTest, TheSegmentLengthBarShowsTheCurrentSegmentBesideIt)
{
    const struct {
        const char* json;
        const char* what;
    } cases[] = {
        {R"({"Tool": {"GeometryType": "LineString", "MarkupStyle": {"BaseAssetType": "Barrier"}}})", "line"},
        // The segment to the cursor, not the closing one (14.1).
        {drawtooltest::kPolygon, "polygon"},
    };
    for (const auto& c : cases) {
        if (tool)
            view->GetToolManager()->PopTool();
        makeTool("Shape", c.json);
        click(0, 0);
        click(10, 0);
        // The current segment now runs from (10, 0) to the cursor at (10, 30), which is the 30
        // expected below.
        send(QEvent::MouseMove, pixel(10, 30));
        kvon::MiniToolBar* bar = tool->miniToolBar();
        kvon::MiniToolBarEdit* edit = tool->segmentLengthEdit();
        ASSERT_TRUE(bar && edit) << c.what;
        EXPECT_EQ(edit->objectName(), QStringLiteral("SegmentLength"));
        // The edit shows its value in a display unit; converted to metres, the check holds
        // whatever that unit is.
        EXPECT_NEAR(kvon::UnitConverter::UnitToMeters(edit->unit(), edit->getValue()), 30.0, 0.5) << c.what;
        // Centred on the segment's middle (the cursor is well away).
        const QPointF middle = pixel(10, 15);
        const QSize size = bar->sizeHint();
        // The middle is the projection of the ground point halfway along. Under perspective that
        // is not halfway between the projected ends, since the far half looks shorter.
        EXPECT_NEAR(bar->screenPos().x() + size.width() / 2, middle.x(), 2.0) << c.what;
        EXPECT_NEAR(bar->screenPos().y() + size.height() / 2, middle.y(), 2.0) << c.what;
        // Clears the drawing, so that the next round can pop and replace the tool and begin with
        // its own first vertex.
        key(Qt::Key_Escape);
        EXPECT_EQ(tool->miniToolBar(), nullptr) << c.what << ": cancelled, the bar goes";
    }
}

TEST_F(DrawToolTest, ALengthTypedIntoTheBarHoldsForTheNextVertexOnly)
{
    // No point limit here: the drawing must go on after the second vertex to show that the typed
    // length is used up.
    makeTool("Fence", R"({"Tool": {"GeometryType": "LineString", "MarkupStyle": {"BaseAssetType": "Barrier"}}})");
    click(0, -10);
    send(QEvent::MouseMove, pixel(5, -10));
    kvon::MiniToolBarEdit* edit = tool->segmentLengthEdit();
    ASSERT_NE(edit, nullptr);
    // With the offered value selected, the typed digit replaces it instead of being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("4"));
    // The 4 is read in the edit's own unit: 4 metres stay 4, while 4 feet would be about 1.22.
    const double typed = kvon::UnitConverter::UnitToMeters(edit->unit(), 4.0);
    EXPECT_DOUBLE_EQ(tool->segmentLength(), typed);
    send(QEvent::MouseMove, pixel(20, -10));
    EXPECT_DOUBLE_EQ(tool->segmentLength(), typed) << "moves keep a typed length";
    EXPECT_EQ(edit->text(), QStringLiteral("4")) << "and do not overwrite it";
    click(20, -10);
    ASSERT_EQ(tool->geometry().point_count(), 2u);
    const Vec3d first = tool->localEdit2World_D(tool->geometry().GetPoint(0));
    const Vec3d second = tool->localEdit2World_D(tool->geometry().GetPoint(1));
    EXPECT_NEAR(second.x - first.x, typed, 0.05) << "at the typed length in the clicked direction";
    EXPECT_NEAR(second.y - first.y, 0.0, 0.05);

    send(QEvent::MouseMove, pixel(20, -20));
    // A negative length stands for no length set, so the next vertex goes where it is clicked.
    EXPECT_LT(tool->segmentLength(), 0.0) << "spent: the next segment is free";
    ASSERT_EQ(tool->segmentLengthEdit(), edit);
    const double shown = kvon::UnitConverter::UnitToMeters(edit->unit(), edit->getValue());
    // Measured from the vertex as placed, not as clicked. If the unit is the metre it stands at
    // (4, -10), and the cursor at (20, -20) is about 18.87 away.
    EXPECT_NEAR(shown, (Vec3d(drawtooltest::kX + 20, drawtooltest::kY - 20, 0) - second).length(), 0.3);
    key(Qt::Key_Return);
    EXPECT_EQ(rows(L"Barrier"), 1);
    EXPECT_EQ(tool->miniToolBar(), nullptr) << "finished, the bar goes";
}

TEST_F(DrawToolTest, DigitsTypedOverTheViewWhileDrawingGoToTheSegmentLength)
{
    makeTool("Fence", R"({"Tool": {"GeometryType": "LineString", "MarkupStyle": {"BaseAssetType": "Barrier"}}})");
    kvon::Tool* current = view->GetToolManager()->CurrentTool();
    // Passes on the tool's answer: true when it took the key for the length, false when the key is
    // left to others.
    const auto type = [&](int code, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, text);
        return current->OnKeyDown(&event);
    };
    EXPECT_FALSE(type(Qt::Key_7, QStringLiteral("7"))) << "no bar before the first vertex";
    click(0, -10);
    send(QEvent::MouseMove, pixel(5, -10));
    kvon::MiniToolBarEdit* edit = tool->segmentLengthEdit();
    ASSERT_NE(edit, nullptr);
    // The edit must not have the focus here, or the test would not show that the keys reach it
    // through the tool.
    ASSERT_FALSE(edit->hasFocus());
    // The offered length is replaced by what is typed; Backspace corrects it.
    EXPECT_TRUE(type(Qt::Key_1, QStringLiteral("1")));
    // The text goes from "1" to "12", back to "1" on Backspace, then to "1." and "1.5". Only the
    // first key replaces the offered length; the later ones edit what was typed.
    EXPECT_TRUE(type(Qt::Key_2, QStringLiteral("2")));
    EXPECT_TRUE(type(Qt::Key_Backspace, QString()));
    EXPECT_TRUE(type(Qt::Key_Period, QStringLiteral(".")));
    EXPECT_TRUE(type(Qt::Key_5, QStringLiteral("5")));
    EXPECT_EQ(edit->text(), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(tool->segmentLength(), kvon::UnitConverter::UnitToMeters(edit->unit(), 1.5));
    // Other keys keep their meaning (navigation), not the edit's.
    type(Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(edit->text(), QStringLiteral("1.5"));
    // The click is 20 from the first vertex, but the typed 1.5 decides how far along that
    // direction the second one goes.
    click(20, -10);
    ASSERT_EQ(tool->geometry().point_count(), 2u);
    const Vec3d first = tool->localEdit2World_D(tool->geometry().GetPoint(0));
    const Vec3d second = tool->localEdit2World_D(tool->geometry().GetPoint(1));
    EXPECT_NEAR((second - first).length(), kvon::UnitConverter::UnitToMeters(edit->unit(), 1.5), 0.05);
}

TEST_F(DrawToolTest, TheSegmentLengthBarStandsInTheViewAndLeavesItTheKeyboard)
{
    makeTool("Shape", drawtooltest::kPolygon);
    // Keyboard focus in Qt belongs to the active window, so the window is activated before the
    // view asks for the focus.
    view->window()->activateWindow();
    view->setFocus(Qt::OtherFocusReason);
    click(0, 0);
    click(10, 0);
    send(QEvent::MouseMove, pixel(10, 10));
    kvon::MiniToolBar* bar = tool->miniToolBar();
    kvon::MiniToolBarEdit* edit = tool->segmentLengthEdit();
    ASSERT_TRUE(bar && edit);
    // No window of its own, which a window manager would activate.
    EXPECT_FALSE(bar->isWindow());
    EXPECT_EQ(bar->parentWidget(), view.data());
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(edit->focusPolicy(), Qt::ClickFocus) << "only a click into it takes the keyboard";
    EXPECT_FALSE(edit->hasFocus());
    // The cursor near the segment's middle: the bar steps aside, so that a
    // click there places a vertex, not the caret.
    send(QEvent::MouseMove, pixel(10, 1));
    // The bar's rectangle is widened by 8 pixels on each side, so it must clear the cursor by that
    // margin and not merely avoid covering it.
    EXPECT_FALSE(bar->geometry().adjusted(-8, -8, 8, 8).contains(pixel(10, 1).toPoint()));
    // Moves the cursor away again, so the segment is 10 long when its length is typed over.
    send(QEvent::MouseMove, pixel(10, 10));
    // Clicked into, it has the keyboard; Return there applies the length
    // and reaches the tool, which finishes (the view takes the keyboard
    // back: the end-to-end drawing test sees that in the real window).
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("8"));
    // The typed length is in force at once, without Return; the click below, 10 from the last
    // vertex, therefore places the third one only 8 away.
    EXPECT_DOUBLE_EQ(tool->segmentLength(), kvon::UnitConverter::UnitToMeters(edit->unit(), 8.0));
    click(10, 10);
    ASSERT_EQ(tool->geometry().point_count(), 3u);
    const Vec3d second = tool->localEdit2World_D(tool->geometry().GetPoint(1));
    const Vec3d third = tool->localEdit2World_D(tool->geometry().GetPoint(2));
    EXPECT_NEAR((third - second).length(), kvon::UnitConverter::UnitToMeters(edit->unit(), 8.0), 0.05);
    ASSERT_EQ(tool->segmentLengthEdit(), edit);
    edit->setFocus(Qt::MouseFocusReason);
    const int64_t before = rows(L"Coverage");
    // Sent to the edit rather than through key(), so it has to find its own way from the bar to
    // the tool. The outline has its three vertices and can finish.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(rows(L"Coverage"), before + 1) << "Return in the bar finished the outline";
    EXPECT_EQ(tool->miniToolBar(), nullptr);
    // Escape there cancels the drawing, as over the view.
    click(0, 0);
    click(10, 0);
    send(QEvent::MouseMove, pixel(10, 10));
    ASSERT_TRUE(tool->segmentLengthEdit());
    tool->segmentLengthEdit()->setFocus(Qt::MouseFocusReason);
    // Takes the same way from the edit to the tool as Return did, but drops both vertices and
    // writes nothing.
    QTest::keyClick(tool->segmentLengthEdit(), Qt::Key_Escape);
    EXPECT_EQ(tool->geometry().point_count(), 0u);
    EXPECT_EQ(tool->miniToolBar(), nullptr);
}

TEST_F(DrawToolTest, WhileDrawingTheCursorNearTheViewsEdgePansTheViewTowardIt)
{
    // The camera looks north: +x is right on screen, +y up.
    const struct {
        const char* what;
        QPointF cursor;
        bool drawing;
        double dx, dy; // sign of the target's move
    } cases[] = {
        {"right edge", QPointF(drawtooltest::kWidth - 2, drawtooltest::kHeight / 2), true, 1, 0},
        {"left edge", QPointF(1, drawtooltest::kHeight / 2), true, -1, 0},
        {"top edge", QPointF(drawtooltest::kWidth / 2, 3), true, 0, 1},
        {"inside the view", QPointF(drawtooltest::kWidth / 2, drawtooltest::kHeight / 2 + 50), true, 0, 0},
        {"nothing drawn", QPointF(drawtooltest::kWidth - 2, drawtooltest::kHeight / 2), false, 0, 0},
    };
    makeTool("Park", drawtooltest::kPolygon);
    // The starting camera, against which each round's movement is measured.
    const kvon::ViewPoint home = gc->camera()->viewPoint();
    for (const auto& c : cases) {
        // Restored before the click, because pixel() projects through the current camera and the
        // round before may have moved it.
        gc->setViewPoint(home);
        if (c.drawing)
            click(0, 0);
        send(QEvent::MouseMove, c.cursor);
        // One frame is stepped by hand: the move only tells the tool where the cursor is, and the
        // panning is done when the view animates.
        tool->animate(0.1);
        const Vec3d moved = gc->camera()->viewPoint().target - home.target;
        const Vec3d eyeMoved = gc->camera()->viewPoint().eye - home.eye;
        EXPECT_NEAR(moved.z, 0.0, 1e-9) << c.what << ": over the ground";
        // Eye and target must shift by the same vector, so the view slides without turning or
        // zooming.
        EXPECT_NEAR((eyeMoved - moved).length(), 0.0, 1e-9) << c.what << ": eye and target together";
        // Multiplying by the expected sign lets one test serve both directions: a move of -2 with
        // sign -1 gives 2, which is above 0.5.
        for (const auto& [got, sign] : {std::pair{moved.x, c.dx}, std::pair{moved.y, c.dy}}) {
            if (sign == 0)
                EXPECT_NEAR(got, 0.0, 0.01) << c.what; // pixel rounding only
            else
                EXPECT_GT(got * sign, 0.5) << c.what;
        }
        // Drops the vertex, so that the round with nothing drawn really starts empty.
        key(Qt::Key_Escape);
    }

    // The cursor gone from the view pans nothing.
    gc->setViewPoint(home);
    click(0, 0);
    // Uses the right-edge cursor again, which pans when the cursor stays; the leave event that
    // follows has to make the tool forget it.
    send(QEvent::MouseMove, cases[0].cursor);
    tool->OnViewCursorLeave();
    tool->animate(0.1);
    EXPECT_NEAR((gc->camera()->viewPoint().target - home.target).length(), 0.0, 1e-9);
}

TEST_F(DrawToolTest, EscapeCancelsEvenWithNothingDrawn)
{
    makeTool("Park", drawtooltest::kPolygon);
    key(Qt::Key_Escape);
    // The signal comes even without a vertex, so those who listen for it learn of an Escape on an
    // idle tool too.
    EXPECT_EQ(canceled->count(), 1);
    click(0, 0);
    click(5, 0);
    key(Qt::Key_Escape);
    EXPECT_EQ(canceled->count(), 2);
    EXPECT_EQ(tool->geometry().point_count(), 0u);
    EXPECT_EQ(rows(L"Coverage"), 0);
    // A cancelled drawing leaves no undo step behind, just as it leaves no feature.
    EXPECT_EQ(checkpoints("New feature"), 0u);
}

TEST_F(DrawToolTest, TheLengthOrAreaShowsOnceTheRubberBandHasEnoughPoints)
{
    // Without this flag the tool shows no labels, and the texts checked below would stay empty.
    kvon::KvonApplication::Instance()->SetNavigationFlags(kvon::KvonApplication::NavShowStatisticsInEditMode);
    const struct {
        const char* json;
        const char* text;
        int vertices; // committed before the text shows
    } cases[] = {
        {R"({"Tool": {"GeometryType": "LineString", "MarkupStyle": {"BaseAssetType": "Barrier"}}})", "Total Length: ",
         2},
        // Two vertices, the cursor and the closing point: more than 3.
        {drawtooltest::kPolygon, "Area: ", 2},
    };
    for (const auto& c : cases) {
        if (tool)
            view->GetToolManager()->PopTool();
        makeTool("Shape", c.json);
        const double corners[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (int i = 0; i < c.vertices; ++i) {
            click(corners[i][0], corners[i][1]);
            // The cursor goes on to the next corner, so the rubber band has one point more than
            // the vertices clicked. The index reaches 2 at most, within the four corners.
            send(QEvent::MouseMove, pixel(corners[i + 1][0], corners[i + 1][1]));
            if (i + 1 < c.vertices) {
                // After the first click there is one vertex and the cursor, too few for a label.
                // The second click followed by a move is what brings it up.
                EXPECT_TRUE(tool->labelText().isEmpty()) << c.text << i;
            }
        }
        EXPECT_TRUE(tool->labelText().startsWith(QLatin1String(c.text))) << tool->labelText().toStdString();
        key(Qt::Key_Escape);
        EXPECT_TRUE(tool->labelText().isEmpty()) << c.text;
    }
}

TEST_F(DrawToolTest, AFreePointSnapsToTheNearestResultOfAllRules)
{
    // The railway's vertex (kX + 30, kY + 20) by the first rule, its edge by
    // the second; the edge is nearer.
    makeTool("Pole", R"({"Tool": {"GeometryType": "Point", "MarkupStyle": {"BaseAssetType": "PointOfInterest"},
        "Snaps": [{"TargetClass": "Railway", "Distance": 30, "Type": 4},
                  {"TargetClass": "Railway", "Distance": 3, "Type": 2}]}})");
    const Vec3d point(drawtooltest::kX + 25, drawtooltest::kY + 21.5, 0); // no frame yet: model coordinates
    Vec3d snapped;
    // The edge is 1.5 away and within its rule's reach of 3; the vertex is about 5.2 away and
    // within 30. Both rules give a result and the nearer one wins, although its rule comes second.
    ASSERT_TRUE(tool->SnapGeom(point, *tool->Settings(), snapped, false));
    EXPECT_NEAR(snapped.x, drawtooltest::kX + 25, 1e-9);
    EXPECT_NEAR(snapped.y, drawtooltest::kY + 20, 1e-9);
    // Beyond the edge rule's reach only the vertex rule snaps.
    const Vec3d farther(drawtooltest::kX + 25, drawtooltest::kY + 26, 0);
    // Here the edge is 6 away, beyond 3, while the vertex, about 7.8 away, is still within 30.
    ASSERT_TRUE(tool->SnapGeom(farther, *tool->Settings(), snapped, false));
    EXPECT_NEAR(snapped.x, drawtooltest::kX + 30, 1e-9);
    EXPECT_NEAR(snapped.y, drawtooltest::kY + 20, 1e-9);
    // A point already on the railway does not move: no snap.
    EXPECT_FALSE(tool->SnapGeom(Vec3d(drawtooltest::kX + 25, drawtooltest::kY + 20, 0), *tool->Settings(), snapped,
                                false));
}

TEST_F(DrawToolTest, ABarrierDrawnWithAModelStyleGetsAModelSpacing)
{
    // The styles answer for one model style only.
    kvon::MarrowUIWrapper::StyleQueries queries;
    queries.isValidStyle = [](const std::wstring& id, kvon::StyleType type) {
        return id == L"3D Model/Fences/Picket" && int(type) == 9;
    };
    // Installed before the tool is made, so that the answers are in place for each style the tool
    // is given.
    doc->GetStylesWrapper().setStyleQueries(std::move(queries));
    const struct {
        const wchar_t* style;
        double spacing;
    } cases[] = {
        {L"3D Model/Fences/Picket", kvon::BarrierDrawTool::ModelSpacing},
        {L"Barrier/Walls/Stone", 2.5}, // the default property stays
    };
    makeTool("Fence", drawtooltest::kLine, true);
    int64_t drawn = 0;
    for (const auto& c : cases) {
        tool->SetDrawStyle(c.style);
        // Confirms that the tool took the style, so a wrong spacing below cannot come from a
        // refused style.
        ASSERT_EQ(tool->DrawStyle(), c.style);
        // Each fence lies 5 further south than the one before, at y = -10 and then -15, clear of
        // the other and of the railway's snap reach.
        click(0, -10 - 5.0 * double(drawn));
        click(10, -10 - 5.0 * double(drawn));
        // The increment does two things: it gives the number of rows expected now and moves the
        // next fence on.
        ASSERT_EQ(rows(L"Barrier"), ++drawn);
        kvon::CityObject fence(model->Db(), L"Barrier");
        // Ordered by ID, so the loop below ends with the fence just drawn. If no row came, the
        // spacing would stay 0 and the check would fail.
        ASSERT_TRUE(fence.querySequential({}, kvon::DatabaseTable::_ID()));
        double spacing = 0.0;
        while (fence.readNext())
            spacing = fence.get(L"Spacing").AsReal(); // the last one drawn
        EXPECT_DOUBLE_EQ(spacing, c.spacing) << QString::fromWCharArray(c.style).toStdString();
    }
}

// The settings' instance spacing goes with the markup of what is drawn.
TEST_F(DrawToolTest, TheShippedRowOfTreesKeepsItsSpacingOnTheMarkupItDraws)
{
    QFile shipped(oriv::test::fuzzSourceRoot() + QStringLiteral("/AppFolder/data/Resources/DrawTools/Alley.json"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray alley = shipped.readAll();
    const struct {
        const char* name;
        QByteArray json;
        double spacing;
    } cases[] = {
        {"Alley", alley, 10.0},
        {"Fence", drawtooltest::kLine, 0.0}, // no instancing
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Taken off the stack first, because makeTool destroys the old tool when it sets the new
        // one.
        if (tool)
            view->GetToolManager()->RemoveTool(tool.get());
        makeTool(cases[i].name, cases[i].json);
        click(-10, -10 - 5.0 * double(i));
        click(10, -10 - 5.0 * double(i));
        // Return ends a shape that is still open. The fence has already finished at its second
        // click, so for it there is nothing left to finish.
        key(Qt::Key_Return);
        kvon::Markup markup(model->Db());
        const std::vector<int64_t> ids = markup.queryIDs();
        // One markup is added in each round and those of earlier rounds stay, so after round i
        // there are i + 1.
        ASSERT_EQ(ids.size(), i + 1) << cases[i].name;
        ASSERT_TRUE(markup.queryID(ids.back()));
        EXPECT_DOUBLE_EQ(markup.getSpacing(), cases[i].spacing) << cases[i].name;
        // Settings without a spacing must leave the column null; reading 0 from getSpacing() alone
        // would not tell null from a stored zero.
        EXPECT_EQ(markup.isNull(kvon::CityFeature::_Spacing()), cases[i].spacing == 0.0) << cases[i].name;
    }
    // The whole row is one feature, not one for each tree, and the spacing is kept on its markup.
    EXPECT_EQ(rows(L"Tree"), 1);
}

TEST_F(DrawToolTest, ThePlaygroundLivesWhileAttachedAndTheCrosshairYieldsToAnotherCursor)
{
    makeTool("Park", drawtooltest::kPolygon);
    const kvon::PlaygroundGenerator* first = tool->Gen();
    ASSERT_NE(first, nullptr);
    // Popping detaches the tool but does not destroy it, as the fixture owns it; that is why it
    // can be asked and pushed again.
    view->GetToolManager()->PopTool();
    EXPECT_EQ(tool->Gen(), nullptr) << "detached: gone";
    view->GetToolManager()->PushTool(tool.get(), false);
    EXPECT_NE(tool->Gen(), nullptr) << "attached again: a new one";

    tool->updateCursor(false); // attached and resumed, the tool had set its crosshair
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    // Override cursors form a stack shared by the whole application. The wait cursor stands for
    // one set by other code, which the tool must neither cover nor pop.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tool->updateCursor(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    tool->updateCursor(false);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor) << "not the tool's to restore";
    // Removes the test's own wait cursor, which would otherwise stay for the rest of the process.
    QApplication::restoreOverrideCursor();
    tool->updateCursor(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    tool->updateCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Each frame the crosshair follows the mouse over the view.
    view->setAttribute(Qt::WA_UnderMouse, true);
    // The attribute set above is what tells Qt that the mouse is over the widget. Set by hand, it
    // makes the test independent of where the real pointer is.
    tool->animate(0.02);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    view->setAttribute(Qt::WA_UnderMouse, false);
    tool->animate(0.02);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the mouse left the view";

    // Without rules no form of snapping moves anything.
    Vec3d snapped;
    // The point is 0.5 from the railway, near enough for an edge rule with a reach of 3, but these
    // settings have no rule at all.
    EXPECT_FALSE(tool->SnapGeom(Vec3d(drawtooltest::kX, drawtooltest::kY + 20.5, 0), *tool->Settings(), snapped, false));
}

namespace drawtooltest {

// 100,000 short railways on a grid of 3 m around the drawing, in one
// transaction.
class DrawToolBenchmark : public DrawToolTest {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        // The base adds the classes first; the railways below need their table.
        DrawToolTest::prepareDatabase(db);
        ASSERT_TRUE(db.WriterConnection().Exec("BEGIN"));
        kvon::DatabaseTable table(&db, L"Railway");
        for (int i = 0; i < 100000; ++i) {
            // The grid has 316 columns, x running from kX - 474 to kX + 471. 100,000 / 316 gives
            // 316 full rows and a last one of 144, so y ends at kY + 474 and the drawing lies in
            // the middle.
            const double x = kX - 474 + 3.0 * (i % 316), y = kY - 474 + 3.0 * (i / 316);
            kvon::GeometryBuffer rail(8, kvon::GeometryBuffer::Dim_XYZ, false);
            rail.MoveTo(x, y, 0);
            rail.LineTo(x + 2, y + 0.5, 0);
            rail.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
            table.setGeometryBuffer(rail);
            ASSERT_GT(table.insert(), 0);
        }
        ASSERT_TRUE(db.WriterConnection().Exec("COMMIT"));
    }
};

} // namespace drawtooltest

using drawtooltest::DrawToolBenchmark;

// Run by hand (docs/benchmarks.md): the time of a mouse move while a line is
// drawn, with its rubber band, snapping among 100,000 features and the length
// label.
TEST_F(DrawToolBenchmark, DISABLED_MouseMoveWhileDrawingNear100000Features)
{
    // Turned on so that the work for the length label is part of each measured move.
    kvon::KvonApplication::Instance()->SetNavigationFlags(kvon::KvonApplication::NavShowStatisticsInEditMode);
    makeTool("Fence", R"({"Tool": {"GeometryType": "LineString", "MarkupStyle": {"BaseAssetType": "Barrier"},
        "Snaps": [{"TargetClass": "Railway", "Distance": 3, "Type": 2}]}})");
    click(0, 0);
    click(10, 0);
    constexpr int moves = 400;
    std::vector<double> ms;
    for (int i = 0; i < moves; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The cursor drifts from (10, 5) to about (29.95, 16.97), so each move has a new position
        // to snap. The time includes projecting the point and making the event.
        send(QEvent::MouseMove, pixel(10 + 0.05 * i, 5 + 0.03 * i));
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Makes sure that a band and a label were really there, so the times are not those of moves
    // that did nothing.
    ASSERT_NE(tool->getDraggingPoly(), nullptr);
    EXPECT_FALSE(tool->labelText().isEmpty());
    // Sorted so that a position in the list is a percentile: of 400 times, index 200 is the median
    // and index 380 the 95th percentile.
    std::sort(ms.begin(), ms.end());
    std::printf("mouse move while drawing near 100000 features: median %.2f ms, 95th percentile %.2f ms (%d moves)\n",
                ms[ms.size() / 2], ms[ms.size() * 95 / 100], moves);
}
