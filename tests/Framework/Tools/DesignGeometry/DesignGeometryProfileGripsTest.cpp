// The profile and design-speed grips of a drawn line that carries a
// profile and design speeds, in an edit gizmo that makes them as a road's
// gizmo does, driven with the real edit tool's view: PVI drags (up and
// down or along the road, refused past the road's end), values typed into
// the grips' mini tool bars, design-speed keys dragged and typed, the
// profile's menu entries; each gesture one undo step that changes the definition and the feature row.

#include "DesignGeometryEditFixture.h"
#include "DrawnGrips.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ArrowishGripShape.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGeometryGripGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/CylinderGripShape.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DSCylinderGripShape.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripArcStartBehavior.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripHornBehavior.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripShape.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripMtbEdit.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryHorizontalGrips.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryVerticalGrips.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintTransitionGripGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ContextMenuDesignGeomEdit.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignSpeedGripGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignSpeedGrips.h>
#include <Framework/Tools/DrawTools/DesignGeometry/PVIGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/StationElevationMtbEdit.h>
#include <Framework/Tools/DrawTools/DesignGeometry/XyMtbEdit.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QString>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using kvon::Vec3d;
namespace dg = kvon::DesignGeometry;
using Grip = kvon::DesignGeom::eGripType;

namespace dgprofilegrips {

// Makes the profile and design-speed grips besides the alignment's, as a
// road's gizmo does.
// Speed grips whose pointer station snaps onto a neighbouring key's
// within half a metre.
class SnappingSpeedGrips : public kvon::DesignSpeedGrips {
public:
    using DesignSpeedGrips::DesignSpeedGrips;
    // Runs the base lookup first and then adjusts its answer, so the snapping works on the station
    // and neighbours the real grips found for this pointer position. The gizmo's gestures meet the
    // changed station through the virtual call.
    bool getDesignSpeedTranstionStationInfo(const kvon::MouseEvent& event,
                                            DesignSpeedTransitionStationInfo& info) const override
    {
        const bool ok = DesignSpeedGrips::getDesignSpeedTranstionStationInfo(event, info);
        // A neighbour station of 0.0 is skipped, as a key at the ends of the row has no neighbour
        // on one side. With a neighbour at 10, a pointer station of 10.3 becomes exactly 10, while
        // 10.5 is left alone because the comparison is strict.
        for (const double neighbour : {info.previousStation, info.nextStation})
            if (neighbour != 0.0 && std::abs(info.station - neighbour) < 0.5)
                info.station = neighbour;
        // The base's verdict is passed on as it came: snapping changes the station and not whether
        // one was found.
        return ok;
    }
};

// An edit gizmo with two more grip sets than its base. The base's own steps make the alignment's
// grips, and the override of makeGrips adds the profile's and the speeds' sets to the same list,
// so a press or move sent to the gizmo can reach all three.
class RoadLikeGizmo : public kvon::DesignGeometryEditGizmo {
public:
    using DesignGeometryEditGizmo::DesignGeometryEditGizmo;
    // The same sets that are put into m_gripSets, kept here under their own names so that a test
    // can reach them directly. Both are empty until makeGrips has run.
    std::shared_ptr<kvon::DesignGeometryGrips> vertical, speeds;
    // Read while the grips are made, so it has to be set between construction and initialize(), as
    // open() does; a later change has no effect on sets that already exist.
    bool snapping = false;

protected:
    // Cannot run from the base's constructor, where this override is not yet in place; it takes
    // effect once open() calls initialize().
    void makeGrips() override
    {
        // The alignment's set comes first, so the profile's and the speeds' sets stand after it in
        // m_gripSets.
        DesignGeometryEditGizmo::makeGrips();
        kvon::ICanvas* canvas = m_tool ? m_tool->canvas() : nullptr;
        // All sets are given the same featurizer and local frame, so an edit through one of them
        // works on the design geometry the others show.
        vertical = std::make_shared<kvon::DesignGeometryVerticalGrips>(canvas, m_tool, m_featurizer.get(), localCS(),
                                                                       m_colorOverrides, kvon::DesignGeometryGrips::Always);
        if (snapping)
            speeds = std::make_shared<SnappingSpeedGrips>(canvas, m_tool, m_featurizer.get(), localCS(),
                                                          kvon::DesignGeometryGrips::Always);
        else
            speeds = std::make_shared<kvon::DesignSpeedGrips>(canvas, m_tool, m_featurizer.get(), localCS(),
                                                              kvon::DesignGeometryGrips::Always);
        // Connecting each set to the view signal lets its grips follow a change of view, and
        // adding it to m_gripSets makes it one of the gizmo's own. The list holds copies of the
        // shared pointers, so the members and m_gripSets own the sets together.
        for (const auto& set : {vertical, speeds}) {
            set->connectViewChangedSignal(viewChangedSignal);
            m_gripSets.push_back(set);
        }
    }
};

// What is stored of the line: its definition's profile and speeds, and
// the feature row's outline.
struct Stored {
    // In order of station, so index 1 is the PVI drawn at 20 with the 10-long curve, as long as no
    // PVI has been added before it.
    std::vector<kvon::DesignGeom::PVI> pvis;
    // Also in order of station: index 0 is the 50 from station 10 and index 1 the 70 from station
    // 60.
    std::vector<kvon::DesignGeom::TransitionKey> speeds;
    // The alignment's corner. The tests compare it with an earlier reading of itself, so the frame
    // it is given in does not matter to them.
    Vec3d pi;
    // The points of the row's geometry in world coordinates, hence the subtraction of kX and kY
    // wherever they are checked.
    std::vector<Vec3d> outline;
};

// Each test starts with one committed line, opens a gizmo on it, works the grips through mouse
// events or mini tool bar fields, and then reads the result back from the database with stored().
// The undo steps and analytics recorded on the way are read with steps() and operations().
class DesignGeometryProfileGripsTest : public dgeditfixture::DesignGeometryEditFixture {
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base's SetUp returns from that function alone, so the check below
        // it is needed to keep drawLine from running without a document or a view.
        DesignGeometryEditFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The analytics record is shared by the whole process; cleared here, operations() tells
        // what this test did and nothing from a test before it.
        kvon::Analytics::ClearRecorded();
        drawLine();
    }
    void TearDown() override
    {
        // The gizmo holds plain pointers to the tool, which belongs to the base fixture, so it has
        // to go before the base takes its parts down.
        gizmo.reset();
        DesignGeometryEditFixture::TearDown();
    }

    // (0, 0) - (40, 0) - (40, 40) round the centre without a PI curve;
    // PVIs at stations 0, 20 (a 10-long curve) and 80; speeds 50 from 10
    // and 70 from 60. The profile's heights are over `reference`.
    void drawLine(double reference = 0.0)
    {
        // The controller draws the line as the draw tool would, and the profile and speeds are put
        // on its definition before the commit, so that one commit stores all of it.
        dg::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(model->Db()));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The start is given in world coordinates and fixes the centre; the points added after it
        // are relative to that start, so (40, 0) ends up at kX + 40.
        ASSERT_TRUE(controller.initialize(
            dg::PointData{Vec3d(dglevelground::kX, dglevelground::kY, reference), Vec3d(nan, nan, nan)},
            model->Db()->GetClassID(L"Railway")));
        ASSERT_TRUE(controller.addPoint(Vec3d(40, 0, 0)));
        ASSERT_TRUE(controller.addPoint(Vec3d(40, 40, 0)));
        const auto geometry = controller.designGeometry();
        // This id names the PI between the two tangents, and stored() reads the same one. Without
        // its curve the road is two straight legs of 40, so the PI is at station 40 and the end at
        // station 80.
        geometry->deletePICurve(kvon::CONTROL_POINT_ID(1, 3, true, 0.0));
        const auto manager = geometry->getConstraintManager();
        // Each entry is station, elevation and curve length. The grade into the middle PVI is (14
        // - 10) / 20 = 0.2 and the grade out (12 - 14) / 60 = -1/30; the 10-long curve lies evenly
        // about station 20, from 15 to 25.
        manager->vertical() = kvon::DesignGeom::VProfile({{0, 10, 0}, {20, 14, 10}, {80, 12, 0}});
        ASSERT_TRUE(manager->hasProfile());
        manager->designSpeeds().setSpeed(10, 50);
        manager->designSpeeds().setSpeed(60, 70);
        // `line` is overwritten here, so a test that calls drawLine again goes on with the new
        // line; the one SetUp drew stays in the model.
        line = controller.commitDesignGeometry();
        ASSERT_TRUE(line.isValid());
        // Closes the drawing as an undo step of its own, so that a later undo takes back the edit
        // under test and not the line. steps() leaves this entry out by its text.
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
    }
    // Makes a new gizmo on the stored line in place of the one before. The returned pointer is
    // owned by the fixture and ends with the next open() or with TearDown, as do the edit fields
    // reached through it, so callers fetch them again after reopening.
    RoadLikeGizmo* open(bool snapping = false)
    {
        gizmo = std::make_unique<RoadLikeGizmo>(tool.get(), tool->localEditCS(), kvon::ObjectInfo(line));
        // Has to come before initialize(), which makes the grips and picks the kind of speed set
        // by this flag.
        gizmo->snapping = snapping;
        gizmo->initialize();
        EXPECT_TRUE(gizmo->vertical && gizmo->speeds);
        return gizmo.get();
    }
    // Finds the nth grip of one type in a set, counted from 0 in the set's own order, or null if
    // there are not that many. Callers check the result before they use it.
    std::shared_ptr<kvon::ConstraintGripGizmo> grip(const kvon::DesignGeometryGrips& set, Grip type,
                                                    unsigned nth = 0) const
    {
        // The countdown stands behind the type test, so grips of other types do not use it up. For
        // nth = 1 the first match compares 1 and lowers it to 0, and the second match is returned.
        for (unsigned i = 0; i < set.getGripCount(); ++i)
            if (set.getGrip(i)->getGripType() == type && nth-- == 0)
                return set.getGrip(i);
        return nullptr;
    }
    // Gives the view pixel at which a press takes this grip. It is worked out afresh from the
    // present camera and edit frame, so it has to be asked for again once either has changed.
    QPointF pixelOf(const kvon::ConstraintGripGizmo& g) const
    {
        // A speed key's bar stands beside its point: pressed at its middle.
        if (dynamic_cast<const kvon::DesignSpeedGripGizmo*>(&g))
            if (const auto shape = g.shapes().empty() ? nullptr : g.shapes().front().first;
                shape && !shape->shapeIds().empty()) {
                // The first shape stands for the grip. A speed grip that has no shape yet falls
                // through to the control point below.
                const kvon::Vec3f at = g.shapeHotSpot(shape->shapeIds().front());
                const Vec3d screen = tool->localEdit2Screen_D(Vec3d(at.x, at.y, at.z));
                return QPointF(screen.x, screen.y);
            }
        Vec3d p;
        EXPECT_TRUE(g.getControlPoint(p));
        // Aims half a unit above the control point, towards the body of the grip instead of its
        // foot on the road.
        const Vec3d screen = tool->localEdit2Screen_D(Vec3d(p.x, p.y, p.z + 0.5));
        return QPointF(screen.x, screen.y);
    }
    // A mouse event at a view pixel with the left button held. A caller that needs another button
    // overwrites both button fields, as the right-click helper of the menu test does.
    static kvon::MouseEvent at(const QPointF& p)
    {
        kvon::MouseEvent e;
        e.x = float(p.x());
        e.y = float(p.y());
        e.button = Qt::LeftButton;
        e.buttons = Qt::LeftButton;
        return e;
    }
    // The other sets hidden while a gesture works one grip: the alignment's
    // grips stand on the road, where the tangents' middles (stations 20
    // and 60) cover the PVI and the speed key there, and a press takes the
    // nearest grip.
    struct OnlyItsSet {
        // Hides every visible set of the gizmo that does not own the grip. Sets are compared by
        // the grip's address, so the grip has to be one of this gizmo's; a grip from elsewhere
        // would leave all the sets hidden.
        OnlyItsSet(RoadLikeGizmo& gizmo, const kvon::ConstraintGripGizmo& g)
        {
            const std::shared_ptr<kvon::DesignGeometryGrips> sets[] = {gizmo.horizontalGrips(), gizmo.vertical,
                                                                       gizmo.speeds};
            for (const auto& set : sets) {
                bool owns = false;
                // The null test sits in the loop condition, so a set the gizmo lacks is passed
                // over with `owns` still false and is skipped below as well.
                for (unsigned i = 0; set && i < set->getGripCount(); ++i)
                    owns = owns || set->getGrip(i).get() == &g;
                // A set that was hidden already is not noted down, so the destructor does not
                // bring up a set this object did not hide.
                if (set && !owns && !set->isHidden()) {
                    set->Hide();
                    hidden.push_back(set);
                }
            }
        }
        // Works through scope: the sets come back when the helper that made this object returns,
        // also when a failed ASSERT leaves it early.
        ~OnlyItsSet()
        {
            for (const auto& set : hidden)
                set->Show();
        }
        // Shared pointers, so that the sets noted here still exist when they are shown again.
        std::vector<std::shared_ptr<kvon::DesignGeometryGrips>> hidden;
    };
    // Presses on the grip, moves by (dx, dy) pixels in two steps, releases.
    void drag(const kvon::ConstraintGripGizmo& g, double dx, double dy)
    {
        // Declared before the press and ended after settle, so the other sets stay out of the way
        // for the whole gesture and the commit that follows it.
        const OnlyItsSet alone(*gizmo, g);
        const QPointF from = pixelOf(g);
        // A press that meets no grip ends the helper here, but the calling test goes on; its own
        // checks on steps() and stored() then fail as well.
        ASSERT_TRUE(gizmo->OnMouseButtonDown(at(from)));
        // The halfway point is a move in its own right and may be accepted when the full one is
        // refused. The speed-key tests depend on this: there the key keeps the place the halfway
        // move gave it.
        gizmo->OnMousePosition(at(from + QPointF(dx / 2, dy / 2)));
        gizmo->OnMousePosition(at(from + QPointF(dx, dy)));
        gizmo->OnMouseButtonUp(at(from + QPointF(dx, dy)));
        // Lets the commit of the release finish, so that the caller can read steps() and stored()
        // straight away.
        edittoolsupport::settle(doc, *tool);
    }
    // Selects the grip with a click: its mini tool bars come up.
    void click(const kvon::ConstraintGripGizmo& g)
    {
        // As in drag, hides the other sets for the length of the click, so that the press lands on
        // the intended grip.
        const OnlyItsSet alone(*gizmo, g);
        const QPointF p = pixelOf(g);
        // Press and release at the same pixel with no move between them, so nothing is dragged and
        // the grip is just selected.
        ASSERT_TRUE(gizmo->OnMouseButtonDown(at(p)));
        gizmo->OnMouseButtonUp(at(p));
    }
    // Reads the line through a featurizer of its own and a query on the row, not through the open
    // gizmo. An edit that has not been committed is therefore not seen here, which lets a test
    // show that a gesture in progress stores nothing.
    Stored stored() const
    {
        Stored out;
        kvon::DesignGeometryFeaturizerBase reader(model->Db());
        // A definition that cannot be read is reported here, but the function goes on and returns
        // empty lists; a test that indexes them checks their size first where the count is in
        // question.
        EXPECT_TRUE(reader.initializeDesignGeometry(line));
        if (const auto geometry = reader.getDesignGeometry()) {
            const auto manager = geometry->getConstraintManager();
            out.pvis = manager->vertical().pvis();
            out.speeds = manager->designSpeeds().keys();
            geometry->getControlPoint(kvon::CONTROL_POINT_ID(1, 3, true, 0.0), out.pi);
        }
        kvon::CityObject row(model->Db(), L"Railway");
        kvon::GeometryBuffer buffer;
        // The geometry is fetched just when the row was found; otherwise the buffer stays empty
        // and so does the outline. The query is ended on both paths.
        if (row.queryID(line.featureID))
            row.getGeometryBuffer(buffer);
        row.endQuery();
        for (std::size_t i = 0; i < buffer.point_count(); ++i)
            out.outline.push_back(buffer.GetPoint(i));
        return out;
    }
    // The stored outline's height at the PI (station 40), on the grade out of PVI 1.
    static double heightAtPI(const Stored& s)
    {
        // Looks for the outline's own point at (40, 0) and does not interpolate. If the outline
        // has no such point the result is not a number, which fails any near or greater-than check
        // made on it instead of passing unnoticed.
        for (const Vec3d& p : s.outline)
            if (std::abs(p.x - dglevelground::kX - 40) < 1e-6 && std::abs(p.y - dglevelground::kY) < 1e-6)
                return p.z;
        return std::numeric_limits<double>::quiet_NaN();
    }
    // The texts of the undo steps recorded so far, without the drawing. Tests with several cases
    // clear the record after each one, so that the next can again expect a list of exactly one
    // step.
    std::vector<QString> steps() const
    {
        std::vector<QString> out;
        for (const auto& c : doc->checkpoints)
            if (c.text != QStringLiteral("New feature"))
                out.push_back(c.text);
        return out;
    }
    std::vector<std::wstring> operations() const
    {
        std::vector<std::wstring> out;
        // Both conditions are needed: the waypoint has to be the edit tool's and carry an
        // operation. The attribute is a variant, and reading it as a wide string throws if it
        // holds another type.
        for (const kvon::Analytics::Waypoint& w : kvon::Analytics::RecordedWaypoints())
            if (const auto* op = w.attribute(L"Pravo.Operation"); op && w.name() == L"Pravo.DesignGeometryEditToolUsed")
                out.push_back(std::get<std::wstring>(*op));
        return out;
    }
    template <class Edit>
    Edit* barEdit(const kvon::ConstraintGripGizmo& g, unsigned bar = 0, unsigned index = 0) const
    {
        // `bar` picks one of the grip's mini tool bars and `index` the edit within it. An index
        // past the end gives null here, and an edit of another type gives null from the cast
        // below, so one check by the caller covers all three.
        if (bar >= g.mtbEdits().size() || index >= g.mtbEdits()[bar].size())
            return nullptr;
        return dynamic_cast<Edit*>(g.mtbEdits()[bar][index].get());
    }

    // The gizmo under test, one at a time; the raw pointers open() hands out refer to it.
    std::unique_ptr<RoadLikeGizmo> gizmo;
    // The line the gizmo is opened on and stored() reads, set by the latest drawLine.
    kvon::ClassFeatureID line;
};

// The user's display unit of one kind, set back as the test ends.
struct DisplayUnitKept {
    explicit DisplayUnitKept(kvon::UnitType t) : type(t) {}
    // Runs at the end of the test's scope, also after a failed ASSERT, so that a changed unit does
    // not reach the tests that follow.
    ~DisplayUnitKept() { kvon::uiplatform::service::UIPlatform::SetUnit(type, unit); }
    // Has to stay declared before `unit`: members are initialised in order of declaration, and the
    // initialiser of `unit` reads the type.
    kvon::UnitType type;
    kvon::Unit unit = kvon::uiplatform::service::UIPlatform::GetUnit(type);
};

} // namespace dgprofilegrips

using dgprofilegrips::DisplayUnitKept;
using dgprofilegrips::DesignGeometryProfileGripsTest;
using dgprofilegrips::RoadLikeGizmo;
using dgprofilegrips::Stored;

// The profile view plots heights above the datum: a PVI grip under the
// cursor tells it the PVI's station and that height, not the road's own
// height over its reference point, else the view finds no PVI there.
TEST_F(DesignGeometryProfileGripsTest, AHoveredPviGripTellsTheHeightThePlotShows)
{
    // A second line, 300 above the first, with the profile unchanged over its reference. Its
    // middle PVI is 14 over the road's reference and so 314 above the datum, which keeps the two
    // heights well apart in the checks.
    drawLine(300.0);
    RoadLikeGizmo* g = open();
    const auto pvi = grip(*g->vertical, Grip::VerticalPointOfIntersection, 1);
    ASSERT_TRUE(pvi);
    kvon::AppLayer::InteractionContext* context = kvon::AppLayer::InteractionContext::GetInteractionContext();
    ASSERT_TRUE(context);
    std::vector<std::pair<double, double>> hovered;
    int unhovered = 0;
    signals::connections heard;
    // The handlers write into locals of this test, so they have to be disconnected before those go
    // out of scope, as the last line does.
    heard += context->PVIHovered.connect([&](bool, double station, double elevation) {
        hovered.emplace_back(station, elevation);
    });
    heard += context->PVIUnhovered.connect([&] { ++unhovered; });
    // Set twice on purpose: the signal goes out when the hover state changes, not each time it is
    // set.
    pvi->setHover(true);
    pvi->setHover(true);
    ASSERT_EQ(hovered.size(), 1u) << "told once";
    EXPECT_NEAR(hovered[0].first, 20.0, 1e-9);
    EXPECT_NEAR(hovered[0].second, 314.0, 1e-9);
    pvi->setHover(false);
    EXPECT_EQ(unhovered, 1);

    // "Show PVI in Profile" frames the curve (stations 15 to 25) there too.
    std::vector<double> window;
    // The handler's order is left, bottom, right, top: the window's indices 0 and 2 are stations,
    // 1 and 3 heights.
    heard += context->ProfileViewExtentsChanged.connect(
        [&](double left, double bottom, double right, double top) { window = {left, bottom, right, top}; });
    QMenu menu;
    ASSERT_TRUE(pvi->addContextMenuActions(&menu));
    auto* show = menu.findChild<QAction*>(QStringLiteral("DesignGeometryContextMenuEdit_ShowPVIInProfile"));
    ASSERT_TRUE(show);
    show->trigger();
    ASSERT_EQ(window.size(), 4u);
    // The curve runs from 20 - 5 = 15 to 20 + 5 = 25, and the window leaves ten more on either
    // side: 5 to 35.
    EXPECT_NEAR(window[0], 5.0, 1e-6);
    EXPECT_NEAR(window[2], 35.0, 1e-6);
    // The bottom is held between two bounds and not to one value; that it lies above 300 is enough
    // to show that the window uses heights above the datum, as a height over the reference would
    // be near 14.
    EXPECT_GT(window[1], 300.0);
    EXPECT_LE(window[1], 314.0);
    EXPECT_NEAR(window[3], 314.0, 1e-6);
    signals::disconnect_all(heard);
}

// Counts the grips of the profile's and speeds' sets and compares a few with the points drawn in
// SetUp. Positions are compared in the edit frame for the PVI and in world coordinates for the PI,
// each time through the tool's own conversion.
TEST_F(DesignGeometryProfileGripsTest, TheProfileAndSpeedGripsStandWhereTheirPointsAre)
{
    RoadLikeGizmo* g = open();
    ASSERT_TRUE(g->vertical && g->speeds);
    // Three PVIs and the curve's start, middle and end; two speed keys.
    EXPECT_EQ(g->vertical->getGripCount(), 6u);
    EXPECT_EQ(g->speeds->getGripCount(), 2u);
    const auto pvi = grip(*g->vertical, Grip::VerticalPointOfIntersection, 1);
    ASSERT_TRUE(dynamic_cast<kvon::PVIGizmo*>(pvi.get()));
    // The expected point is converted with the tool's frame because committedPosition() is given
    // in that frame and not in the world's.
    const Vec3d expected = tool->world2LocalEditCS_D(Vec3d(dglevelground::kX + 20, dglevelground::kY, 14));
    EXPECT_NEAR(pvi->committedPosition().x, expected.x, 1e-6);
    EXPECT_NEAR(pvi->committedPosition().y, expected.y, 1e-6);
    EXPECT_NEAR(pvi->committedPosition().z, expected.z, 1e-6) << "at the PVI's own elevation";
    // The alignment's PI stands on the road: at the profile's height at its
    // station (40, on the grade out of the PVI at 20), not at the plan's.
    const auto pi = grip(*g->horizontalGrips(), Grip::PointOfIntersection);
    ASSERT_TRUE(pi);
    Vec3d local;
    ASSERT_TRUE(pi->getControlPoint(local));
    // Station 40 is 20 past the PVI at 20, and the grade out falls by 2 over 60, so the road there
    // is at 14 - 20 / 30 = 13.333.
    EXPECT_NEAR(tool->localEdit2World_D(local).z, 14 - 2.0 / 3.0, 1e-6);
    const auto speed = std::dynamic_pointer_cast<kvon::DesignSpeedGripGizmo>(g->speeds->getGrip(1));
    ASSERT_TRUE(speed);
    EXPECT_EQ(speed->getDesignSpeed(), 70.0);
    EXPECT_FALSE(speed->isHorizontal() || speed->isVertical());
}

// A key left beyond the alignment's end has no station: its grip reports no
// speed and refuses its removal with the warning.
TEST_F(DesignGeometryProfileGripsTest, ASpeedKeyBeyondTheAlignmentHasNoSpeedAndIsNotRemovedFromItsGrip)
{
    RoadLikeGizmo* g = open();
    const auto manager = g->featurizer()->getDesignGeometry()->getConstraintManager();
    const double end = manager->horizontal().endStation();
    // The alignment ends at station 80, so this key goes to 130. The call returns the new key's
    // id, and the check below makes sure that there is one to build a grip on.
    const std::uint32_t beyond = manager->designSpeeds().setSpeed(end + 50.0, 40.0);
    ASSERT_NE(beyond, 0u);
    using T = kvon::DesignGeom::eGripType;
    // Brings the protected removal into reach so that the test can call it without the menu. The
    // struct hides the file's own alias of the same name within this test, which is why the enum
    // is spelled T here.
    struct Grip : kvon::DesignSpeedGripGizmo {
        using DesignSpeedGripGizmo::DesignSpeedGripGizmo;
        using DesignSpeedGripGizmo::onRemoveDesignSpeed;
    };
    // Built by hand, because the gizmo's own speed grips were made before the key was added.
    Grip grip(tool.get(), g->featurizer().get(), short(g->featurizer()->classID()),
              kvon::TransitionKeyId(std::uint32_t(T::DesignSpeedTransition), beyond),
              std::make_shared<kvon::DSCylinderGripShape>("DesignSpeed", kvon::Color(), 14.0, 2, true, true), nullptr,
              T::DesignSpeedTransition, 1);
    EXPECT_EQ(grip.getDesignSpeed(), 0.0);
    QString warned;
    // Queued before the call that opens the warning. The message box runs an event loop of its
    // own, in which the timer fires, takes down the text and closes the box; without it the call
    // below would wait for a user.
    QTimer::singleShot(0, [&warned] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warned = box->text();
            box->accept();
        }
    });
    // Blocks until the timer above has closed the box, so `warned` is filled by the time this
    // returns.
    EXPECT_FALSE(grip.onRemoveDesignSpeed());
    EXPECT_EQ(warned, QStringLiteral("You cannot remove a design speed from here."));
    EXPECT_TRUE(manager->designSpeeds().key(beyond)) << "the key stays";
}

// Automation sees a set as one element with a child per grip, each grip
// under its shapes' names and at their place.
TEST_F(DesignGeometryProfileGripsTest, AutomationNamesEachGripByItsShapesAndControlPoint)
{
    RoadLikeGizmo* g = open();
    // The callback GetDom uses for each element. It writes down what it was handed, so the checks
    // further down see the names, types and places that the grips passed on, and whether a pick
    // came with them.
    const auto element = [](const kvon::Vec3f& at, const std::string& name, const std::string& type,
                            const kvon::ObjectInfo* pick) {
        kvon::Dom out = kvon::Dom::Object();
        out["name"] = name;
        out["type"] = type;
        out["x"] = double(at.x);
        out["y"] = double(at.y);
        out["picked"] = pick != nullptr;
        return out;
    };
    // The record's own name first and then its children's, in order; a record without children
    // gives a list of one.
    const auto names = [](const kvon::Dom& record) {
        std::vector<std::string> out{record["name"].asString()};
        const kvon::Dom& children = record["children"];
        for (std::size_t i = 0; children.isArray() && i < children.size(); ++i)
            out.push_back(children[i]["name"].asString());
        return out;
    };
    // An empty record comes back when no child has the name, and the caller's isObject check then
    // prints the whole set to show what was there.
    const auto childNamed = [](const kvon::Dom& set, const std::string& name) {
        const kvon::Dom& children = set["children"];
        for (std::size_t i = 0; children.isArray() && i < children.size(); ++i)
            if (children[i]["name"].asString() == name)
                return children[i];
        return kvon::Dom();
    };

    kvon::Dom set = g->vertical->GetDom(element, "VerticalGrips", false);
    EXPECT_EQ(set["type"].asString(), "VerticalGrips");
    ASSERT_TRUE(set["children"].isArray());
    EXPECT_EQ(set["children"].size(), g->vertical->getGripCount());
    const auto pvi = grip(*g->vertical, Grip::VerticalPointOfIntersection, 1);
    ASSERT_TRUE(pvi);
    // The number at the end tells the PVIs apart, and this is the same one that grip() finds as
    // nth = 1, so the two can be compared for place.
    kvon::Dom record = childNamed(set, "VerticalPointOfIntersection_1");
    ASSERT_TRUE(record.isObject()) << set.ToJson();
    EXPECT_EQ(record["type"].asString(), "VerticalPointOfIntersectionGizmo");
    EXPECT_TRUE(record["picked"].asBool(false));
    EXPECT_NEAR(record["x"].asDouble(), pvi->committedPosition().x, 1.0) << "at the grip";
    EXPECT_NEAR(record["y"].asDouble(), pvi->committedPosition().y, 1.0);
    // Its guide and horns, built hidden, are its children.
    EXPECT_EQ(names(record), (std::vector<std::string>{"VerticalPointOfIntersection_1", "PVIGuide_1",
                                                       "PVIRightHorn_1", "PVILeftHorn_1"}));
    // Child 0 is the guide and child 1 the right horn, in the order just checked by name.
    EXPECT_EQ(record["children"][1]["type"].asString(), "PVIRightHornGizmo");

    const kvon::Dom speeds = g->speeds->GetDom(element, "DesignSpeedGrips", false);
    ASSERT_EQ(speeds["children"].size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Searching backwards from position 0 can match at the very start alone, so this tests
        // that the name begins with the prefix.
        EXPECT_EQ(speeds["children"][i]["name"].asString().rfind("DesignSpeed_", 0), 0u);
        EXPECT_EQ(speeds["children"][i]["type"].asString(), "DesignSpeedGizmo");
    }
}

// "Fit in Screen" on a PVI looks level across the road at it; on a PI
// almost straight down on it.
TEST_F(DesignGeometryProfileGripsTest, FitInScreenFramesAPVIFromTheSideAndAPIFromAbove)
{
    RoadLikeGizmo* g = open();
    // Triggers the entry from the grip's own menu and returns the camera's viewpoint after it. The
    // checks inside are EXPECTs because an ASSERT cannot leave a function that returns a value,
    // and so the action is tested before it is used.
    const auto fit = [&](const kvon::ConstraintGripGizmo& grip) {
        QMenu menu;
        EXPECT_TRUE(grip.addContextMenuActions(&menu));
        auto* action = menu.findChild<QAction*>(QStringLiteral("DesignGeometryContextMenuEdit_FitInScreen"));
        EXPECT_NE(action, nullptr);
        if (action)
            action->trigger();
        return tool->canvas()->getCamera()->viewPoint();
    };
    // Kept to show that the entry did something: a camera that did not move could not be told
    // apart by the checks on the new view alone.
    const kvon::ViewPoint before = tool->canvas()->getCamera()->viewPoint();
    // PVI 1 at station 20 on the first tangent, along x.
    kvon::ViewPoint side = fit(*grip(*g->vertical, Grip::VerticalPointOfIntersection, 1));
    EXPECT_GT((side.eye - before.eye).length(), 1e-6) << "the view moved";
    EXPECT_NEAR(side.target.x, dglevelground::kX + 20, 1e-6);
    EXPECT_NEAR(side.target.y, dglevelground::kY, 1e-6);
    EXPECT_NEAR(side.target.z, 14, 1e-6) << "at the PVI's elevation";
    EXPECT_NEAR(side.eye.z, side.target.z, 1e-6) << "level";
    // The first tangent runs along x, so a view straight across it has the eye and the target at
    // the same x and apart in y. The distance is taken without its sign, so either side of the
    // road will do.
    EXPECT_NEAR(side.eye.x, side.target.x, 1e-6) << "across the road";
    EXPECT_GT(std::abs(side.eye.y - side.target.y), 1.0);

    // The PI at (40, 0): from above, tilted a little off the road.
    const kvon::ViewPoint above = fit(*grip(*g->horizontalGrips(), Grip::PointOfIntersection));
    EXPECT_NEAR(above.target.x, dglevelground::kX + 40, 1e-6);
    EXPECT_NEAR(above.target.y, dglevelground::kY, 1e-6);
    const kvon::Vec3d look = above.eye - above.target;
    EXPECT_GT(look.z, 0.0);
    // The sideways part of the look over its height. For an eye 100 above the target it would
    // stand 1 to the side, which gives 1 / 100 = 0.01.
    EXPECT_NEAR(std::hypot(look.x, look.y) / look.z, 0.01, 1e-6) << "1 across for 100 up";
}

// Works the same PVI twice on a fresh gizmo, once upwards and once sideways, and after each drag
// checks the undo step, the recorded operation, the definition and the row. The undo at the end of
// each pass gives the next one the drawn profile again.
TEST_F(DesignGeometryProfileGripsTest, APVIDragStoresTheProfileAndTheFeatureRowInOneVerticalStep)
{
    const Stored before = stored();
    ASSERT_EQ(before.pvis.size(), 3u);
    const double heightBefore = heightAtPI(before);
    EXPECT_NEAR(heightBefore, 14 - 2.0 / 3.0, 1e-6) << "the row follows the profile";
    // Mostly up: only the elevation changes; mostly sideways: only the station.
    struct Case {
        // The drag in pixels; y grows downwards on the screen, so -40 is up. Each case has a small
        // part in the other direction, which the drag is expected to ignore.
        double dx, dy;
        bool stationMoves, elevationMoves;
    } cases[] = {{1, -40, false, true}, {60, 3, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        RoadLikeGizmo* g = open();
        const auto pvi = grip(*g->vertical, Grip::VerticalPointOfIntersection, 1);
        ASSERT_TRUE(pvi);
        drag(*pvi, c.dx, c.dy);
        EXPECT_EQ(steps(), std::vector<QString>{QStringLiteral("Edit vertical geometry")});
        EXPECT_EQ(operations(), std::vector<std::wstring>{L"Edit.Grip.Vertical"});
        const Stored after = stored();
        ASSERT_EQ(after.pvis.size(), 3u);
        // Half a unit parts a real move from none: the flag has to agree both ways, so a
        // coordinate that should stay is checked as well as the one that should change.
        EXPECT_EQ(std::abs(after.pvis[1].station - 20) > 0.5, c.stationMoves) << after.pvis[1].station;
        EXPECT_EQ(std::abs(after.pvis[1].elevation - 14) > 0.5, c.elevationMoves) << after.pvis[1].elevation;
        EXPECT_NEAR(after.pi.x, before.pi.x, 1e-9) << "the alignment stays";
        // The last PVI stays at station 80, so a rise of the PVI at 20 reaches the PI at 40 by (80
        // - 40) / (80 - 20) = 2/3. A rise of just 0.5 already gives 0.33 there, above the 0.3
        // asked for.
        if (c.elevationMoves) {
            EXPECT_GT(heightAtPI(after), heightBefore + 0.3) << "the feature row is raised with the PVI";
        }

        // One undo has to bring back the definition and the row together, which shows that both
        // were written in the same step.
        doc->UndoSomething();
        const Stored undone = stored();
        EXPECT_NEAR(undone.pvis[1].station, 20, 1e-9);
        EXPECT_NEAR(undone.pvis[1].elevation, 14, 1e-9);
        EXPECT_NEAR(heightAtPI(undone), heightBefore, 1e-9);
        // Undoing does not empty the fixture's records, so both are cleared for the next case,
        // whose checks expect exactly one entry.
        doc->checkpoints.clear();
        kvon::Analytics::ClearRecorded();
    }
}

// Checks a refused drag from three sides: nothing is stored, the grip is back at its committed
// place, and the user gets exactly one new notice with the reason.
TEST_F(DesignGeometryProfileGripsTest, APVIDraggedPastTheRoadsEndSnapsBackAndSaysWhy)
{
    RoadLikeGizmo* g = open();
    const auto pvi = grip(*g->vertical, Grip::VerticalPointOfIntersection, 1);
    ASSERT_TRUE(pvi);
    const Vec3d where = pvi->committedPosition();
    kvon::UserNotificationDispatcher& notices = kvon::UserNotificationDispatcher::Instance();
    // The dispatcher is one object for the whole process, so the test counts from what is shown
    // already and not from zero.
    const std::size_t shown = notices.shown().size();
    // Far to the left of the road's start: no station there.
    drag(*pvi, -700, 2);
    EXPECT_TRUE(steps().empty());
    EXPECT_NEAR(stored().pvis[1].station, 20, 1e-9);
    EXPECT_NEAR(pvi->committedPosition().x, where.x, 1e-9) << "the grip stays where it was";
    ASSERT_EQ(notices.shown().size(), shown + 1);
    EXPECT_NE(notices.shown().back().text.find("PVI cannot move there"), std::string::npos);
    // Takes the notice away again, so that it does not stay on the shared dispatcher for later
    // tests.
    notices.hideNotification(notices.shown().back());
}

// Runs a table of typed edits, each on a fresh gizmo: pick a grip, click it to bring up its bars,
// type, press Return. A case that names a step must store just that step and be undone by one
// undo; a case without one must leave the model as it was.
TEST_F(DesignGeometryProfileGripsTest, TypedValuesAreStoredAsOneStepAndBadOnesKeepTheModel)
{
    const Stored before = stored();
    struct Case {
        const char* what;
        // Finds the grip in the gizmo it is given, because the cases reopen the gizmo and a grip
        // kept from an earlier one would be stale.
        std::function<std::shared_ptr<kvon::ConstraintGripGizmo>(RoadLikeGizmo&)> pick;
        std::function<void(kvon::ConstraintGripGizmo&)> type;
        QString step; // empty: nothing is stored
        // Null where `step` is empty; the loop leaves such a case before it would call this.
        std::function<bool(const Stored&)> changed;
    };
    const auto pi = [this](RoadLikeGizmo& g) { return grip(*g.horizontalGrips(), Grip::PointOfIntersection); };
    const auto pvi = [this](RoadLikeGizmo& g) { return grip(*g.vertical, Grip::VerticalPointOfIntersection, 1); };
    const auto lineEnd = [this](Grip type) {
        return [this, type](RoadLikeGizmo& g) { return grip(*g.horizontalGrips(), type); };
    };
    const auto speed = [](RoadLikeGizmo& g) { return g.speeds->getGrip(1); };
    // Adds to the value the field shows, so the case does not need to know the frame the field is
    // in. Three decimals are written, and a move of 5 comes through those exactly.
    const auto setX = [this](double dx) {
        return [this, dx](kvon::ConstraintGripGizmo& g) {
            // This ASSERT leaves the lambda and not the test; the Return that follows then has
            // nothing typed to store, and the check on the steps reports it.
            auto* edit = barEdit<kvon::XyMtbEdit>(g);
            ASSERT_TRUE(edit && edit->xEdit());
            edit->xEdit()->setText(QString::number(edit->xEdit()->getValue() + dx, 'f', 3));
        };
    };
    // A negative station means that the station field is left untouched, so that a case can type
    // the elevation alone.
    const auto setElevation = [this](double e, double s) {
        return [this, e, s](kvon::ConstraintGripGizmo& g) {
            auto* edit = barEdit<kvon::StationElevationMtbEdit>(g);
            ASSERT_TRUE(edit && edit->elevationEdit() && edit->stationEdit());
            edit->elevationEdit()->setText(QString::number(e));
            if (s >= 0)
                edit->stationEdit()->setText(QString::number(s));
        };
    };
    // `index` is the edit's place in the grip's first bar. On the speed grip index 0 is the
    // station and index 1 the speed.
    const auto setField = [this](unsigned index, double value) {
        return [this, index, value](kvon::ConstraintGripGizmo& g) {
            auto* edit = barEdit<kvon::ConstraintGripMtbEdit>(g, 0, index);
            ASSERT_TRUE(edit && edit->edit());
            edit->edit()->setText(QString::number(value));
        };
    };
    const auto curveStart = [this](RoadLikeGizmo& g) { return grip(*g.vertical, Grip::VSymParabStartPoint); };
    // The curve start's second bar holds its station; its elevation follows from the grade and
    // can't be typed.
    const auto setCurveStartStation = [this](double station) {
        return [this, station](kvon::ConstraintGripGizmo& g) {
            auto* edit = barEdit<kvon::StationElevationMtbEdit>(g, 1);
            ASSERT_TRUE(edit && edit->stationEdit());
            EXPECT_TRUE(edit->elevationEdit()->isReadOnly());
            edit->stationEdit()->setText(QString::number(station));
        };
    };
    // Worked numbers for the curve: its start at 13 is 7 before the PVI at 20, so the curve
    // becomes 2 * 7 = 14 long. A length of 200 would start 100 before the PVI, at -80, off the
    // front of the profile. Station 95 lies beyond the last PVI at 80.
    const Case cases[] = {
        {"vertical curve length 6", curveStart, setField(0, 6), "Edit vertical geometry",
         [](const Stored& s) { return s.pvis[1].curveLength == 6; }},
        {"vertical curve start moved from 15 to 13", curveStart, setCurveStartStation(13), "Edit vertical geometry",
         [](const Stored& s) { return std::abs(s.pvis[1].curveLength - 14) < 1e-6; }},
        {"vertical curve longer than fits", curveStart, setField(0, 200), "", nullptr},
        {"PI x + 5", pi, setX(5), "Edit horizontal geometry",
         [&](const Stored& s) { return std::abs(s.pi.x - before.pi.x - 5) < 1e-6; }},
        {"PI x + 5000 (out of range)", pi, setX(5000), "", nullptr},
        {"end tangent 40 long made 50", lineEnd(Grip::EndPoint), setField(0, 50), "Edit horizontal geometry",
         [](const Stored& s) {
             // The PI stays where it is and the leg grows outwards: 50 along from (40, 0) puts the
             // end at (40, 50). In the same way the start tangent made 60 puts the start at 40 -
             // 60 = -20.
             return std::abs(s.outline.back().x - dglevelground::kX - 40) < 1e-6
                 && std::abs(s.outline.back().y - dglevelground::kY - 50) < 1e-6;
         }},
        {"start tangent 40 long made 60", lineEnd(Grip::StartPoint), setField(0, 60), "Edit horizontal geometry",
         [](const Stored& s) { return std::abs(s.outline.front().x - dglevelground::kX + 20) < 1e-6; }},
        {"end tangent length 0", lineEnd(Grip::EndPoint), setField(0, 0), "", nullptr},
        {"PVI elevation 20", pvi, setElevation(20, -1), "Edit vertical geometry",
         [](const Stored& s) { return std::abs(s.pvis[1].elevation - 20) < 1e-6 && s.pvis[1].station == 20; }},
        {"PVI station past the last PVI", pvi, setElevation(14, 95), "", nullptr},
        {"speed 90", speed, setField(1, 90), "Edit design speed",
         [](const Stored& s) { return s.speeds.size() == 2 && s.speeds[1].speed == 90; }},
        {"speed 0", speed, setField(1, 0), "", nullptr},
        {"speed station 45", speed, setField(0, 45), "Edit design speed",
         [](const Stored& s) { return s.speeds.size() == 2 && std::abs(s.speeds[1].station - 45) < 1e-6; }},
        {"speed station in its neighbour's whole station", speed, setField(0, 10.5), "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoadLikeGizmo* g = open();
        const auto target = c.pick(*g);
        ASSERT_TRUE(target);
        // The bars exist once the grip is selected, so the click has to come before anything is
        // typed.
        click(*target);
        ASSERT_TRUE(target->miniToolBar(0)) << "the selected grip shows its bar";
        c.type(*target);
        // Return takes the typed text for a valid and a bad value alike, so the difference between
        // the cases comes from the edit's own checks.
        EXPECT_TRUE(g->KeyTest(Qt::Key_Return));
        edittoolsupport::settle(doc, *tool);
        const Stored after = stored();
        // For a refused value every quantity the table's cases could have changed is compared with
        // the state before. No undo follows, as there is no step to take back.
        if (c.step.isEmpty()) {
            EXPECT_TRUE(steps().empty());
            EXPECT_EQ(after.pvis.size(), before.pvis.size());
            EXPECT_NEAR(after.pi.x, before.pi.x, 1e-9);
            EXPECT_NEAR(after.pvis[1].elevation, before.pvis[1].elevation, 1e-9);
            EXPECT_EQ(after.pvis[1].curveLength, before.pvis[1].curveLength);
            EXPECT_NEAR(after.speeds[1].speed, before.speeds[1].speed, 1e-9);
            EXPECT_NEAR(after.speeds[1].station, before.speeds[1].station, 1e-9);
            continue;
        }
        EXPECT_EQ(steps(), std::vector<QString>{c.step});
        EXPECT_TRUE(c.changed(after));
        doc->UndoSomething();
        const Stored undone = stored();
        EXPECT_NEAR(undone.pi.x, before.pi.x, 1e-9);
        // Fatal, because the checks after it read the first and last point and need the outline to
        // have come back whole.
        ASSERT_EQ(undone.outline.size(), before.outline.size());
        EXPECT_NEAR(undone.outline.front().x, before.outline.front().x, 1e-9);
        EXPECT_NEAR(undone.outline.back().y, before.outline.back().y, 1e-9);
        EXPECT_NEAR(undone.pvis[1].elevation, before.pvis[1].elevation, 1e-9);
        EXPECT_EQ(undone.pvis[1].curveLength, before.pvis[1].curveLength);
        EXPECT_EQ(undone.speeds[1].speed, before.speeds[1].speed);
        EXPECT_EQ(undone.speeds[1].station, before.speeds[1].station);
        doc->checkpoints.clear();
    }
}

// The road's end grip names its station as the status bar does, in the
// user's station unit: stations of 1000 m or of 100 ft.
TEST_F(DesignGeometryProfileGripsTest, TheEndGripShowsItsStationInTheDisplayStationUnit)
{
    using kvon::uiplatform::service::UIPlatform;
    // Declared before the unit is first changed, so that it holds the user's setting and puts it
    // back whichever way the test ends.
    const DisplayUnitKept kept(kvon::UT_Stationing);
    drawLine();
    // The nth PVI's grip clicked: its station and elevation bar.
    const auto barOfPvi = [this](unsigned nth) -> kvon::StationElevationMtbEdit* {
        // Opens a new gizmo for each call, so the fields are made after the unit was set. The edit
        // returned lives with that gizmo and is not to be used after the next call.
        RoadLikeGizmo* g = open();
        const auto pvi = grip(*g->vertical, Grip::VerticalPointOfIntersection, nth);
        if (!pvi)
            return nullptr;
        click(*pvi);
        auto* edit = barEdit<kvon::StationElevationMtbEdit>(*pvi);
        return edit && edit->stationEdit() ? edit : nullptr;
    };
    const struct {
        kvon::Unit unit;
        const char* shown;
    } cases[] = {{kvon::UOM_Meter, "0+080.000"}, {kvon::UOM_Foot, "2+62.467"}};
    // The same station in both units: 80 m is 80 / 0.3048 = 262.467 ft, which is 2 whole stations
    // of 100 ft and 62.467 more, so 2+62.467.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        UIPlatform::SetUnit(kvon::UT_Stationing, c.unit);
        kvon::StationElevationMtbEdit* edit = barOfPvi(2);
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->stationEdit()->text(), QString::fromLatin1(c.shown));
        // The text depends on the unit but the value does not, so code that reads the field needs
        // no conversion.
        EXPECT_NEAR(edit->stationEdit()->getValue(), 80.0, 1e-3) << "read back in metres";
        kvon::Dom record;
        edit->toDom(record);
        if (record.has("editStation"))
            EXPECT_NEAR(record["editStation"].asDouble(0.0), 80.0, 1e-3);
    }

    // A typed station in the plus form moves the PVI there.
    UIPlatform::SetUnit(kvon::UT_Stationing, kvon::UOM_Meter);
    kvon::StationElevationMtbEdit* edit = barOfPvi(1);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->stationEdit()->text(), QStringLiteral("0+020.000"));
    // Typed without decimals, unlike the text the field shows: 0+025 is read as 25.
    edit->stationEdit()->setText(QStringLiteral("0+025"));
    EXPECT_TRUE(gizmo->KeyTest(Qt::Key_Return));
    edittoolsupport::settle(doc, *tool);
    EXPECT_NEAR(stored().pvis[1].station, 25.0, 1e-6);
}

// A user in feet sees and types the profile's elevations and curve lengths
// in feet; the model keeps metres (100 ft = 30.48 m, 20 ft = 6.096 m).
TEST_F(DesignGeometryProfileGripsTest, ProfileLengthsShowAndTakeTheDisplayLengthUnit)
{
    using kvon::uiplatform::service::UIPlatform;
    const DisplayUnitKept kept(kvon::UT_Length);
    // Set before a gizmo is opened, so that the fields are made and filled in feet.
    UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Foot);
    const auto pviElevation = [this](RoadLikeGizmo& g) -> kvon::MiniToolBarEdit* {
        const auto pvi = grip(*g.vertical, Grip::VerticalPointOfIntersection, 1);
        if (!pvi)
            return nullptr;
        click(*pvi);
        auto* edit = barEdit<kvon::StationElevationMtbEdit>(*pvi);
        return edit ? edit->elevationEdit() : nullptr;
    };
    // The first edit of the curve start's first bar holds the curve's length, the field the
    // typed-values test uses as well.
    const auto curveLength = [this](RoadLikeGizmo& g) -> kvon::MiniToolBarEdit* {
        const auto start = grip(*g.vertical, Grip::VSymParabStartPoint);
        if (!start)
            return nullptr;
        click(*start);
        auto* edit = barEdit<kvon::ConstraintGripMtbEdit>(*start, 0, 0);
        return edit ? edit->edit() : nullptr;
    };
    const struct {
        const char* what;
        std::function<kvon::MiniToolBarEdit*(RoadLikeGizmo&)> field;
        const char* shown; // 14 m and 10 m
        // One case types a bare number and the other names the unit; both have to be read as feet.
        const char* typed;
        std::function<double(const Stored&)> stored;
        double metres;
    } cases[] = {
        {"PVI elevation", pviElevation, "45.932 ft", "100", [](const Stored& s) { return s.pvis[1].elevation; }, 30.48},
        {"vertical curve length", curveLength, "32.808 ft", "20 ft",
         [](const Stored& s) { return s.pvis[1].curveLength; }, 6.096},
    };
    // The shown text is checked before typing: 14 / 0.3048 = 45.932 and 10 / 0.3048 = 32.808. The
    // undo at the end of a pass brings back 14 and 10, which the next reading relies on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RoadLikeGizmo* g = open();
        kvon::MiniToolBarEdit* field = c.field(*g);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
        field->setText(QString::fromLatin1(c.typed));
        EXPECT_TRUE(g->KeyTest(Qt::Key_Return));
        edittoolsupport::settle(doc, *tool);
        EXPECT_NEAR(c.stored(stored()), c.metres, 1e-6);
        doc->UndoSomething();
        doc->checkpoints.clear();
    }

    // The automation record keeps metres too.
    RoadLikeGizmo* g = open();
    const auto pvi = grip(*g->vertical, Grip::VerticalPointOfIntersection, 1);
    ASSERT_TRUE(pvi);
    click(*pvi);
    auto* edit = barEdit<kvon::StationElevationMtbEdit>(*pvi);
    ASSERT_TRUE(edit && edit->elevationEdit());
    kvon::Dom record;
    edit->toDom(record);
    // The record is checked for the elevation just when its field is visible.
    if (edit->elevationEdit()->isVisible()) {
        EXPECT_NEAR(record["editElevation"].asDouble(0.0), 14.0, 1e-3);
    }
}

// Three drags of the key at station 60: a plain one, one back past the key at 10 and one off the
// end of the road. In the last two the final move is refused, yet the gesture still commits one
// step, for the halfway move that was accepted.
TEST_F(DesignGeometryProfileGripsTest, ADraggedSpeedKeyMovesItsStationAndOneDraggedOntoItsNeighbourIsRefused)
{
    RoadLikeGizmo* g = open();
    // Not const, since each reopened gizmo has new grips and the key has to be fetched again.
    auto key = g->speeds->getGrip(1);
    ASSERT_TRUE(key);
    // The key at 60 lies on the second tangent (x = 40, y 20, to the north).
    drag(*key, 0, -16);
    EXPECT_EQ(steps(), std::vector<QString>{QStringLiteral("Edit design speed")});
    EXPECT_EQ(operations(), std::vector<std::wstring>{L"Edit.DesignSpeed"});
    const Stored after = stored();
    ASSERT_EQ(after.speeds.size(), 2u);
    EXPECT_GT(after.speeds[1].station, 62.0) << "the 50 km/h stretch is longer";
    EXPECT_EQ(after.speeds[1].speed, 70.0);
    doc->UndoSomething();
    ASSERT_EQ(stored().speeds.size(), 2u);
    EXPECT_EQ(stored().speeds[1].station, 60.0);
    doc->checkpoints.clear();

    // Dragged back past the first key (halfway, then beyond it): the move
    // past it is refused and the key stays where the halfway move put it.
    g = open();
    key = g->speeds->getGrip(1);
    const QPointF first = pixelOf(*g->speeds->getGrip(0));
    const QPointF from = pixelOf(*key);
    // Goes 30 pixels beyond the first key on the screen, so the last move is clearly past it while
    // the halfway one is still between the two keys.
    drag(*key, first.x() - from.x() - 30, first.y() - from.y());
    EXPECT_EQ(steps(), std::vector<QString>{QStringLiteral("Edit design speed")});
    ASSERT_EQ(stored().speeds.size(), 2u);
    const double kept = stored().speeds[1].station;
    EXPECT_GT(kept, stored().speeds[0].station) << "not past its neighbour";
    EXPECT_LT(kept, 60.0) << "the halfway move is kept";
    doc->checkpoints.clear();

    // Back to station 60 before the third drag; the check after it makes sure the drag starts from
    // the drawn state.
    doc->UndoSomething();
    ASSERT_EQ(stored().speeds[1].station, 60.0);

    // From 60 on along the road (halfway on screen), then ten metres off its
    // end: the pointer off the road is refused as a neighbour passed is, and
    // the key stays where the halfway move put it.
    g = open();
    key = g->speeds->getGrip(1);
    // The road ends at (40, 40), station 80, so (40, 50) is straight on beyond it.
    const QPointF start = pixelOf(*key), off = pixel(40, 50);
    drag(*key, off.x() - start.x(), off.y() - start.y());
    EXPECT_EQ(steps(), std::vector<QString>{QStringLiteral("Edit design speed")});
    ASSERT_EQ(stored().speeds.size(), 2u);
    EXPECT_GT(stored().speeds[1].station, 62.0) << "the halfway move is kept";
    EXPECT_LT(stored().speeds[1].station, 80.0) << "on the road";
}

// Calls the horn's behaviour directly with a mouse event instead of pressing the horn, and reads
// the result from the gizmo's design geometry in memory; nothing is committed.
TEST_F(DesignGeometryProfileGripsTest, AHornDragSlidesThePVIAlongTheGradeItShows)
{
    RoadLikeGizmo* g = open();
    const auto pvi = std::dynamic_pointer_cast<kvon::PVIGizmo>(grip(*g->vertical, Grip::VerticalPointOfIntersection, 1));
    ASSERT_TRUE(pvi);
    // Returns a copy of the profile as it is at the moment of the call, so it has to be called
    // again after each drag and an earlier result is not changed by it.
    const auto profile = [&] { return g->featurizer()->getDesignGeometry()->getConstraintManager()->vertical(); };
    // The right horn keeps the grade in (0.2), the left one the grade out (-1/30).
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right);
        // Taken anew in each pass, because the second one starts from the profile the first has
        // left. There the PVI has gone from 20 to about 30 and, on the grade of 0.2, from 14 to
        // about 16.
        const double gradeIn = profile().gradeIn(1), gradeOut = profile().gradeOut(1);
        // Ten metres further along the road, at the PVI's height.
        const Vec3d ahead = tool->localEdit2Screen_D(
            tool->world2LocalEditCS_D(Vec3d(dglevelground::kX + profile().pvi(1).station + 10, dglevelground::kY,
                                            profile().pvi(1).elevation)));
        kvon::MouseEvent event;
        event.x = float(ahead.x);
        event.y = float(ahead.y);
        bool abort = false;
        kvon::ConstraintGripHornBehavior horn(right);
        const double station = profile().pvi(1).station;
        ASSERT_TRUE(horn.onDrag(pvi.get(), event, abort));
        EXPECT_FALSE(abort);
        EXPECT_NEAR(profile().pvi(1).station, station + 10, 0.2) << "to the station under the cursor (a pixel apart)";
        if (right) {
            EXPECT_NEAR(profile().gradeIn(1), gradeIn, 1e-9);
        } else {
            EXPECT_NEAR(profile().gradeOut(1), gradeOut, 1e-9);
        }
        pvi->initialize(); // the committed position follows, as after a release
    }
}

// Puts a curve of radius 15 on the PI and drags its start along the incoming tangent, through the
// grip behaviour itself and in memory. The first point is within reach, the second is too far away
// for a curve to fit.
TEST_F(DesignGeometryProfileGripsTest, ACurveStartDraggedTooFarTakesTheLargestWholeRadiusThatFits)
{
    RoadLikeGizmo* g = open();
    const auto geometry = g->featurizer()->getDesignGeometry();
    const kvon::CONTROL_POINT_ID pi(1, 3, true, 0.0);
    kvon::DesignGeom::CurveValues values;
    values.radius = 15;
    ASSERT_TRUE(geometry->addPICurve(pi, values));
    // The gizmo was opened before the curve was added, so the grip for its start is made by hand
    // on the same featurizer.
    auto start = std::make_unique<kvon::ConstraintGeometryGripGizmo>(
        tool.get(), g->featurizer().get(), short(line.classID), kvon::CONTROL_POINT_ID(1, 4, true, 0.0),
        std::make_shared<kvon::ConstraintGripShape>("CurveStartPoint", kvon::Color(), 0, false, true),
        nullptr, Grip::CurveStartPoint, 1, true);
    start->initialize();
    // Points on the incoming tangent (x along it, relative to the centre).
    struct Case {
        // The legs meet at a right angle, where a curve starts as far before the PI as its radius.
        // A start at x = 30 is 10 before the PI at 40 and gives a radius of 10; x = -30 would need
        // 70 on a leg of 40.
        double x;
        // 0 stands for the clamped case, where the expected radius is not written down but worked
        // out from the largest one that fits.
        double radius; // what the curve has afterwards
    } cases[] = {{30, 10}, {-30, 0}};
    // Asked of the alignment and not written as a number, so the check follows its own rule for
    // what fits.
    const double largest = geometry->getConstraintManager()->horizontal().maxRadius(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const Vec3d screen = tool->localEdit2Screen_D(
            tool->world2LocalEditCS_D(Vec3d(dglevelground::kX + c.x, dglevelground::kY, 0)));
        kvon::MouseEvent event;
        event.x = float(screen.x);
        event.y = float(screen.y);
        event.modifiers = Qt::ControlModifier; // no snapping: the point as it is
        bool abort = false;
        kvon::ConstraintGripArcStartBehavior behaviour;
        ASSERT_TRUE(behaviour.onDrag(start.get(), event, abort));
        // Read back from the geometry after each drag, as `values` still holds the radius of the
        // step before.
        ASSERT_TRUE(geometry->getPICurveValues(pi, values));
        if (c.radius > 0)
            EXPECT_NEAR(values.radius, c.radius, 0.2) << "the curve starts where the grip went";
        else
            EXPECT_EQ(values.radius, std::floor(largest)) << "clamped to the largest whole radius";
    }
}

// Builds each kind of shape twice on a grip with design geometry and then once on a grip without
// it, and counts the shape ids left after each. The last part checks where a design-speed bar is
// placed beside the road.
TEST_F(DesignGeometryProfileGripsTest, ShapesNeedTheRoadToOrientThemselvesAndKeepOneGenerationOfMeshes)
{
    RoadLikeGizmo* g = open();
    const kvon::Color red(255, 0, 0, 255);
    struct Case {
        const char* what;
        std::shared_ptr<kvon::ConstraintGripShape> shape;
        // True for the plain box alone: it needs no road direction, while the other kinds take
        // theirs from the road and build nothing without one.
        bool withoutGeometry; // built on a grip without design geometry
    } cases[] = {
        {"box", std::make_shared<kvon::ConstraintGripShape>("Box", red, 0, false, true), true},
        {"upright cylinder", std::make_shared<kvon::CylinderGripShape>("Up", red, 0, false, true), false},
        {"cylinder along", std::make_shared<kvon::CylinderGripShape>("Along", red, 1, true, true), false},
        {"arrow", std::make_shared<kvon::ArrowishGripShape>("EndPoint", red, 1, true), false},
        {"design-speed bar", std::make_shared<kvon::DSCylinderGripShape>("Bar", red, 20.0, 2, false, true), false},
    };
    const kvon::CONTROL_POINT_ID pi(1, 3, true, 0.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvon::ConstraintGeometryGripGizmo onRoad(tool.get(), g->featurizer().get(), short(line.classID), pi, c.shape,
                                                 nullptr, Grip::PointOfIntersection, 0, true);
        c.shape->createShapes(onRoad, true, true);
        c.shape->createShapes(onRoad, true, true);
        EXPECT_EQ(c.shape->shapeIds().size(), 1u) << "the second build replaces the first";
        // Given no featurizer, so there is no road to ask. It shares the shape object with the
        // first grip, so the build on it also has to clear the mesh made there; an old one left
        // over would show in the count.
        kvon::ConstraintGeometryGripGizmo offRoad(tool.get(), nullptr, short(line.classID), pi, c.shape, nullptr,
                                                  Grip::PointOfIntersection, 0, true);
        c.shape->createShapes(offRoad, true, true);
        EXPECT_EQ(!c.shape->shapeIds().empty(), c.withoutGeometry);
    }
    // A bar 20 out (the carpet's offset) stands 6 to the right of the road direction (+x at the PI's leg).
    const auto bar = std::make_shared<kvon::DSCylinderGripShape>("Bar", red, 20.0, 2, false, true);
    // At the start point the road runs along +x, so its right-hand side is -y. That is why the bar
    // is expected at the point's own x and 6 lower in y.
    kvon::ConstraintGeometryGripGizmo start(tool.get(), g->featurizer().get(), short(line.classID),
                                            kvon::CONTROL_POINT_ID(0, 0, true, 0.0), bar, nullptr, Grip::StartPoint, 0,
                                            true);
    bar->createShapes(start, true, true);
    kvon::Vec3f at;
    ASSERT_TRUE(bar->getFixedPosition(at));
    Vec3d p;
    ASSERT_TRUE(start.getControlPoint(p));
    EXPECT_NEAR(at.x - p.x, 0.0, 1e-4);
    EXPECT_NEAR(at.y - p.y, -6.0, 1e-4);
}

// Right-clicking the line over a grade offers "Add PVI": a PVI at that
// station on the ground, one step. Over the vertical curve it offers
// "Remove Vertical Curve" and "Curve Properties" instead; the removal is
// one step. Undo gives the profile back each time.
TEST_F(DesignGeometryProfileGripsTest, TheProfileMenuAddsAPVIOnAGradeAndRemovesAVerticalCurve)
{
    // Starts from the left-button event and replaces both button fields, with the place given
    // relative to the centre as for pixel().
    const auto rightClick = [this](double x, double y) {
        kvon::MouseEvent event = at(pixel(x, y));
        event.button = Qt::RightButton;
        event.buttons = Qt::RightButton;
        return event;
    };
    const QString addPVI = QStringLiteral("DesignGeometryContextMenuEdit_AddPVI");
    const QString removeCurve = QStringLiteral("DesignGeometryContextMenuEdit_RemoveVerticalCurve");
    const QString properties = QStringLiteral("DesignGeometryContextMenuEdit_CurveProperties");

    RoadLikeGizmo* g = open();
    // Station 5 is on the first grade, before the curve starts at 15.
    auto menu = g->makeContextMenu(rightClick(5, 0));
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->findChild<QAction*>(removeCurve));
    EXPECT_FALSE(menu->findChild<QAction*>(properties));
    QAction* add = menu->findChild<QAction*>(addPVI);
    ASSERT_TRUE(add);
    add->trigger();
    // The menu is dropped before the edit settles, as its actions belong to the state before the
    // commit.
    menu.reset();
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(steps(), std::vector<QString>{QStringLiteral("Edit vertical geometry")});
    const Stored added = stored();
    ASSERT_EQ(added.pvis.size(), 4u);
    EXPECT_NEAR(added.pvis[1].station, 5.0, 0.5) << "where clicked";
    // On the grade itself the height at station 5 would be 10 + 0.2 * 5 = 11, so 0 tells the
    // ground apart from the old profile.
    EXPECT_NEAR(added.pvis[1].elevation, 0.0, 1e-6) << "on the ground";
    doc->UndoSomething();
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(stored().pvis.size(), 3u);
    doc->checkpoints.clear();
    // The step selected the line: the tool's own gizmo for it goes, so
    // that ours is the only one that commits.
    doc->GetSelectionSet()->clear();
    edittoolsupport::settle(doc, *tool);

    g = open();
    // Station 22 is inside the curve, which runs from 15 to 25.
    menu = g->makeContextMenu(rightClick(22, 0)); // between the curve's PVI and end grips
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->findChild<QAction*>(addPVI)) << "not on a vertical curve";
    EXPECT_TRUE(menu->findChild<QAction*>(properties));
    QAction* remove = menu->findChild<QAction*>(removeCurve);
    ASSERT_TRUE(remove);
    remove->trigger();
    menu.reset();
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(steps(), std::vector<QString>{QStringLiteral("Edit vertical geometry")});
    ASSERT_EQ(stored().pvis.size(), 3u);
    // Removing the curve keeps its PVI, now with length 0, so the number of PVIs does not change.
    EXPECT_EQ(stored().pvis[1].curveLength, 0.0);
    doc->UndoSomething();
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(stored().pvis[1].curveLength, 10.0);
}

// The speed grips' colours: the defaults, a map that names them, and a set
// without a road (no grips, no colours).
TEST_F(DesignGeometryProfileGripsTest, SpeedGripColoursComeFromTheMapOrTheDefaults)
{
    RoadLikeGizmo* g = open();
    struct Case {
        kvon::DesignGeometryGrips::ColorOverrides map;
        kvon::Color grip, carpet;
    };
    // The two defaults are the same green and differ just in opacity: the carpet is opaque, the
    // grip partly see-through.
    const kvon::Color green(0x26, 0x7c, 0x3d, 0xCC), opaque(0x26, 0x7c, 0x3d, 0xFF), own(1, 2, 3, 4);
    // Each name overrides its own colour and leaves the other at its default; a name the set does
    // not know, as in the last row, changes nothing.
    const Case cases[] = {
        {{}, green, opaque},
        {{{L"DesignSpeedGrip", own}}, own, opaque},
        {{{L"DesignSpeedCarpet", own}, {L"Other", green}}, green, own},
    };
    // Compares all four channels, so the two greens count as different.
    const auto same = [](const kvon::Color& a, const kvon::Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    for (const Case& c : cases) {
        kvon::DesignSpeedGrips set(tool->canvas(), tool.get(), g->featurizer().get(), nullptr, c.map,
                                   kvon::DesignGeometryGrips::Always);
        EXPECT_EQ(set.getGripCount(), 2u);
        EXPECT_TRUE(same(set.gripColor(), c.grip));
        EXPECT_TRUE(same(set.carpetColor(), c.carpet));
        EXPECT_EQ(set.gripMoveState(), 3);
    }
    // The map names a grip colour here too, yet the set stays without it: with no featurizer the
    // colours are not taken up at all.
    kvon::DesignSpeedGrips none(tool->canvas(), tool.get(), nullptr, nullptr,
                                {{L"DesignSpeedGrip", own}}, kvon::DesignGeometryGrips::Always);
    EXPECT_EQ(none.getGripCount(), 0u);
    EXPECT_TRUE(same(none.gripColor(), kvon::Color(0, 0, 0, 0)));
}

// A speed key dragged into the whole station unit of its neighbour (10)
// stops short of it; dragged beside it, it goes there.
TEST_F(DesignGeometryProfileGripsTest, ASpeedKeyStaysOutOfItsNeighboursStationUnit)
{
    struct Case {
        double x;
        bool reaches;
    };
    // The neighbour at 10 holds the unit from 10 to 11. So 10.6 falls inside it and the key has to
    // stop at 11 or beyond, while 12.6 is clear of it and is reached to within what a pixel
    // allows.
    for (const Case c : {Case{10.6, false}, Case{12.6, true}}) {
        SCOPED_TRACE(c.x);
        RoadLikeGizmo* g = open();
        const auto key = g->speeds->getGrip(1);
        ASSERT_TRUE(key);
        const QPointF to = pixel(c.x, 0) - pixelOf(*key);
        drag(*key, to.x(), to.y());
        const Stored after = stored();
        ASSERT_EQ(after.speeds.size(), 2u);
        EXPECT_EQ(after.speeds[0].station, 10.0);
        if (c.reaches)
            EXPECT_NEAR(after.speeds[1].station, c.x, 0.4);
        else
            EXPECT_GE(after.speeds[1].station, 11.0);
        // Undone just when the drag stored something; otherwise the undo would take back the
        // drawing of the line itself.
        if (!steps().empty())
            doc->UndoSomething();
        edittoolsupport::settle(doc, *tool);
        doc->checkpoints.clear();
    }
}

// A speed key dropped onto its neighbour's station removes the neighbour
// with the gesture's commit, one undo step; the key keeps its last place.
TEST_F(DesignGeometryProfileGripsTest, ASpeedKeyDroppedOnItsNeighbourRemovesItWithTheCommit)
{
    // Opened with the snapping set, so a pointer near station 10 yields exactly 10, the case in
    // which the neighbour is to be removed.
    RoadLikeGizmo* g = open(true);
    auto* speeds = dynamic_cast<kvon::DesignSpeedGrips*>(g->speeds.get());
    ASSERT_TRUE(speeds);
    const auto key = speeds->getGrip(1);
    const OnlyItsSet alone(*gizmo, *key);
    const QPointF from = pixelOf(*key);
    // The gesture is written out here instead of using drag(), because the test has to look at the
    // set between the last move and the release.
    ASSERT_TRUE(gizmo->OnMouseButtonDown(at(from)));
    // An ordinary accepted move to station 35, the place the key is to keep.
    gizmo->OnMousePosition(at(pixel(35, 0)));
    // Over the first key's station: the view picks whole pixels, so the
    // pointer lands on it as a snap would put it.
    const kvon::MouseEvent onto = at(pixel(10, 0));
    // Sent to the speed set and not to the gizmo, so that the set's own answer to the move can be
    // checked.
    EXPECT_FALSE(speeds->OnMousePosition(onto)) << "the key does not move onto it";
    ASSERT_TRUE(speeds->pendingNeighbourRemoval());
    // The removal is just noted while the button is down; stored() reads the database and so still
    // finds both keys.
    EXPECT_EQ(stored().speeds.size(), 2u) << "nothing removed during the move";
    gizmo->OnMouseButtonUp(onto);
    edittoolsupport::settle(doc, *tool);

    EXPECT_EQ(steps(), std::vector<QString>{QStringLiteral("Edit design speed")});
    const Stored after = stored();
    ASSERT_EQ(after.speeds.size(), 1u);
    // The key left over is the dragged one with its 70, not the 50 it was dropped on.
    EXPECT_EQ(after.speeds[0].speed, 70.0);
    EXPECT_NEAR(after.speeds[0].station, 35.0, 1.0) << "where the last accepted move took it";
    doc->UndoSomething();
    const Stored undone = stored();
    ASSERT_EQ(undone.speeds.size(), 2u);
    EXPECT_EQ(undone.speeds[0].station, 10.0);
    EXPECT_EQ(undone.speeds[1].station, 60.0);
    doc->checkpoints.clear();
}

// A click on a speed key without a drag opens the toolbars of every key; a
// release with no key current closes them.
TEST_F(DesignGeometryProfileGripsTest, AClickOnASpeedKeyOpensEveryKeysToolbars)
{
    RoadLikeGizmo* g = open();
    auto* speeds = dynamic_cast<kvon::DesignSpeedGrips*>(g->speeds.get());
    ASSERT_TRUE(speeds);
    // Counts the visible mini tool bars among all top-level windows of the application; a bar adds
    // 1 when visible and 0 otherwise.
    const auto shown = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* bar = qobject_cast<kvon::MiniToolBar*>(w))
                n += bar->isVisible();
        return n;
    };
    click(*speeds->getGrip(0));
    EXPECT_TRUE(speeds->showAllMtbs());
    EXPECT_GE(shown(), 2) << "both keys' toolbars";

    // A separate set on which no key was ever pressed, with the flag switched on by hand. The
    // release is then not taken by the set, and it still has to switch the flag off.
    kvon::DesignSpeedGrips fresh(tool->canvas(), tool.get(), g->featurizer().get(), nullptr,
                                 kvon::DesignGeometryGrips::Always);
    fresh.setShowAllMtbs(true);
    EXPECT_FALSE(fresh.OnMouseButtonUp(at(QPointF(1, 1))));
    EXPECT_FALSE(fresh.showAllMtbs());
    EXPECT_EQ(fresh.gripMoveState(), 3);
}

// A commit centres the edit frame on the edited road again (here it had
// none before): grips keep their points in that frame, so a grip pressed
// afterwards puts its bars beside where it stands now, not where the old
// frame's numbers would put it.
TEST_F(DesignGeometryProfileGripsTest, AGripPressedAfterACommitMovedTheEditFrameShowsItsBarsBesideIt)
{
    RoadLikeGizmo* g = open();
    const Vec3d probe(dglevelground::kX, dglevelground::kY, 0);
    // A fixed world point is converted before and after the commit; as the point itself does not
    // move, any difference comes from the frame.
    const Vec3d frameBefore = tool->world2LocalEditCS_D(probe);
    // The gizmo is kept open after this drag. Reopening it would make new grips in the new frame
    // and so miss what is tested here.
    drag(*grip(*g->vertical, Grip::VerticalPointOfIntersection, 1), 1, -40);
    ASSERT_EQ(steps(), std::vector<QString>{QStringLiteral("Edit vertical geometry")});
    ASSERT_GT((tool->world2LocalEditCS_D(probe) - frameBefore).length(), 1.0) << "the frame moved";

    const struct {
        const char* what;
        Grip type;
        unsigned nth;
    } cases[] = {{"the dragged PVI", Grip::VerticalPointOfIntersection, 1},
                 {"the end PVI", Grip::VerticalPointOfIntersection, 2},
                 {"the start PVI", Grip::VerticalPointOfIntersection, 0},
                 {"the vertical curve's start", Grip::VSymParabStartPoint, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto g2 = grip(*g->vertical, c.type, c.nth);
        ASSERT_TRUE(g2);
        click(*g2);
        kvon::MiniToolBar* bar = g2->miniToolBar(0);
        ASSERT_TRUE(bar && bar->isVisible());
        // Worked out after the click with the present frame. The bar is expected about 10 pixels
        // right of and 5 below the grip, and the tolerance of 15 allows for its exact place but
        // not for a shift by the frame's move.
        const QPointF at = pixelOf(*g2);
        EXPECT_NEAR(bar->screenPos().x(), at.x() + 10, 15) << bar->screenPos().y();
        EXPECT_NEAR(bar->screenPos().y(), at.y() + 5, 15) << bar->screenPos().x();
    }
}

// A PVI drag places the profile's grips once a move: while dragged, every
// grip, the dragged one's horns with it, is drawn as a set made afresh on
// the edited profile draws it (the guide stays where the drag began).
TEST_F(DesignGeometryProfileGripsTest, WhileAPVIIsDraggedEveryGripIsDrawnAsAFreshSetDrawsIt)
{
    RoadLikeGizmo* g = open();
    const auto& set = g->vertical;
    // The number of grips serves as "not found", which the ASSERT after the loop turns into a
    // failure. The index is needed because the fresh set's matching grip is found by its place in
    // the set.
    unsigned index = set->getGripCount();
    for (unsigned i = 0; i < set->getGripCount(); ++i)
        if (set->getGrip(i) == grip(*set, Grip::VerticalPointOfIntersection, 1))
            index = i;
    ASSERT_LT(index, set->getGripCount());
    const auto pvi = set->getGrip(index);
    const auto guide = [](const std::string& name) { return name == "PVIGuide"; };
    const OnlyItsSet alone(*g, *pvi);
    const QPointF from = pixelOf(*pvi);
    ASSERT_TRUE(g->OnMouseButtonDown(at(from)));
    // Two moves, so that the second starts from grips already placed by the first; an error that
    // builds up from move to move would show there.
    for (const QPointF& step : {QPointF(1, -20), QPointF(2, -40)}) {
        g->OnMousePosition(at(from + step));
        ASSERT_TRUE(pvi->IsDragging());
        // Made on the same featurizer, whose design geometry already has the dragged profile
        // though nothing is committed, and in the same local frame, so that both sets' grips can
        // be compared number by number.
        kvon::DesignGeometryVerticalGrips fresh(tool->canvas(), tool.get(), g->featurizer().get(), set->localCS(), {},
                                                set->getViewVisibility());
        // Selected and shown as a press shows it.
        fresh.getGrip(index)->SetSelected(true);
        fresh.getGrip(index)->setVisible(true);
        kvon::DesignGeometryUI::ViewChangeInfo info;
        info.scaleChanged = true;
        info.planView = false;
        // The fresh set has not been through a view change, so it is told the scale of the dragged
        // set; otherwise the grips could differ in size alone.
        info.screenScale = set->ComputeScreenScale();
        info.cursorX = info.cursorY = std::numeric_limits<float>::quiet_NaN();
        fresh.onViewChanged(info);
        const auto drawn = drawngrips::drawnGrips(*set, guide);
        const auto expected = drawngrips::drawnGrips(fresh, guide);
        // Fatal, since the loop below uses one index for both lists.
        ASSERT_EQ(drawn.size(), expected.size());
        for (std::size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(drawn[i], expected[i]) << "grip " << i << " after the move by " << step.y();
        fresh.getGrip(index)->SetSelected(false);
    }
    // Released at the last move's pixel, so the commit stores the profile that was just compared,
    // and the whole drag is one step.
    g->OnMouseButtonUp(at(from + QPointF(2, -40)));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(steps(), std::vector<QString>{QStringLiteral("Edit vertical geometry")});
}
