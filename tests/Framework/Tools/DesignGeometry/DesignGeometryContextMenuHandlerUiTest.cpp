// "Remove Point" on a point grip of an edited design geometry: offered on
// every grip but a mid-point grip (disabled where an arc meets a geometry
// point), it joins two touching tangents into one and refuses anything else,
// telling the user and changing nothing; the curve-aware removal of derived
// menus; "Profile View Graph" behind its toggle.

#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/FeaturePropertySystem/SelectionInfo.h>
#include <Framework/Graphs/GraphCanvas.h>
#include <Framework/Graphs/GraphFactory.h>
#include <Framework/Graphs/GraphPanel.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryContextMenuHandlerUi.h>

#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_Platform/Services/FeatureToggles.h>

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using kvon::Dom;
using kvon::Vec2d;
namespace dgk = kvon::DesignGeom;

namespace {

// PIs at (100, 0) and (200, 50); the second carries an arc.
std::shared_ptr<kvon::DesignGeometryDef> dgcmSample()
{
    auto def = std::make_shared<kvon::DesignGeometryDef>();
    dgk::HAlignment& h = def->getConstraintManager()->horizontal();
    EXPECT_EQ(h.setPoints({Vec2d(0, 0), Vec2d(100, 0), Vec2d(200, 50), Vec2d(300, 50)}), dgk::StatusCode::Ok);
    dgk::CurveValues arc;
    arc.radius = 30.0;
    EXPECT_EQ(h.addPICurve(2, arc), dgk::StatusCode::Ok);
    return def;
}

Dom dgcmGrip(const std::string& gripType, const std::vector<std::string>& ids)
{
    // The handler takes its selection as a Dom, so the grip is built as a SelectionInfo and
    // converted; the ids keep their order, which the removal depends on.
    kvon::SelectionInfo info;
    info.typeString = "grip";
    info.gripTypeString = gripType;
    info.elemIds = ids;
    return info.toDom();
}

} // namespace

TEST(DesignGeometryContextMenuHandlerUi, RemovePointJoinsTwoTouchingTangentsAndRefusesOthers)
{
    // h refers to the definition's own alignment, not to a copy, so an edit made by the menu shows
    // through it. guid reads the current elements: after a removal the same index may name another
    // element, which is why the id lists are built before anything changes.
    const auto def = dgcmSample();
    const dgk::HAlignment& h = def->getConstraintManager()->horizontal();
    ASSERT_EQ(h.elements().size(), 4u) << "line, line, arc, line";
    const auto guid = [&h](std::size_t i) { return h.elements()[i].getGuid(); };
    kvon::DesignGeometryContextMenuHandlerUi menu(def, nullptr);
    kvon::UserNotificationDispatcher& notices = kvon::UserNotificationDispatcher::Instance();
    const kvon::UserNotification refused(4, "kvon::FPS", "You cannot remove a point here.");

    // One round trip of the menu protocol: the request property hands over the selection, then the
    // recipe property is read back. The handler keeps that selection for a later click.
    const auto recipe = [&menu](const Dom& selection) {
        Dom request = Dom::Object();
        request[kvon::ContextMenuRecipe::SelectionInfo] = selection;
        menu.setPropertyValue("ContextMenu_RequestMenuRecipe", request);
        return menu.getPropertyValue("ContextMenu_SendMenuRecipe")[kvon::ContextMenuRecipe::Menus];
    };
    // elements holds indexes into h.elements(), turned into guids in the loop below.
    struct MenuCase {
        const char* gripType;
        std::vector<std::size_t> elements;
        std::size_t entries; // "Remove Point" and its separator, or nothing
        bool enabled;
    };
    // The grip types cut short or with a letter added show that the names are compared whole:
    // "MidPointGri" and "MidPointGripX" both get the entry. Elements 1 and 2 are a line and the
    // arc, and only the exact "GeometryPointGrip" is disabled there; "PIGrip" stays enabled on the
    // same pair, and the refusal comes on the click.
    const MenuCase menus[] = {
        {"MidPointGrip", {0, 1}, 0, false},     {"MidPointGri", {0, 1}, 2, true},
        {"MidPointGripX", {0, 1}, 2, true},     {"GeometryPointGrip", {0, 1}, 2, true},
        {"GeometryPointGrip", {1, 2}, 2, false}, {"GeometryPointGri", {1, 2}, 2, true},
        {"PIGrip", {1, 2}, 2, true},
    };
    for (const MenuCase& c : menus) {
        SCOPED_TRACE(c.gripType);
        std::vector<std::string> ids;
        for (const std::size_t i : c.elements)
            ids.push_back(guid(i));
        const Dom items = recipe(dgcmGrip(c.gripType, ids));
        // Must be fatal: the checks below index items 0 and 1.
        ASSERT_EQ(items.size(), c.entries);
        if (c.entries) {
            EXPECT_EQ(items[0][kvon::ContextMenuRecipe::ActionId].asString(), "RemovePoint");
            // The fallback is the opposite of the expected value, so a recipe without the Enabled
            // field fails instead of passing by default.
            EXPECT_EQ(items[0][kvon::ContextMenuRecipe::Enabled].asBool(!c.enabled), c.enabled);
            EXPECT_EQ(items[1][kvon::ContextMenuRecipe::DisplayText].asString(), "---");
        }
    }

    // The click carries the selection the menu was asked for.
    const auto choose = [&menu, &recipe](const std::vector<std::string>& ids) {
        // The click itself holds nothing but the action id, so the recipe has to be requested
        // first; otherwise the handler would act on the selection of the previous request.
        const Dom selection = dgcmGrip("PIGrip", ids);
        recipe(selection);
        Dom click = Dom::Object();
        click["_actionId"] = std::string("RemovePoint");
        menu.setPropertyValue("ContextMenu_MenuClicked", click);
    };
    struct RemoveCase {
        const char* what;
        std::vector<std::string> ids;
    };
    // Each pair breaks one condition for joining: both ids must be known tangents, given in line
    // order, that share a point. Elements 1 and 3 have the arc between them, so this menu refuses
    // them, while the curve-aware removal tested further down accepts the same pair.
    const RemoveCase refusals[] = {
        {"tangents apart", {guid(0), guid(3)}},
        {"a tangent and the arc", {guid(1), guid(2)}},
        {"the tangents round the arc: they do not touch", {guid(1), guid(3)}},
        {"in the wrong order", {guid(1), guid(0)}},
        {"an unknown element", {guid(0), "nothing"}},
    };
    const std::size_t vertices = h.vertexCount();
    for (const RemoveCase& c : refusals) {
        SCOPED_TRACE(c.what);
        choose(c.ids);
        EXPECT_EQ(h.vertexCount(), vertices) << "nothing changes";
        // Fatal because back() on an empty list is undefined.
        ASSERT_EQ(notices.shown().size(), 1u);
        EXPECT_EQ(notices.shown().back(), refused);
        // The dispatcher is shared by the whole process. Without hiding the notice, the next case
        // would find two notices, or could pass on this one.
        notices.hideNotification(refused);
    }
    // A selection that is not a pair is ignored silently, unlike a pair that cannot be joined,
    // which gives the notice.
    choose({guid(0)});
    EXPECT_TRUE(notices.shown().empty()) << "one id: nothing to say";

    // The two tangents at the first PI become one; the core hears of it.
    const Dom before = menu.getPropertyValue("EndAction");
    choose({guid(0), guid(1)});
    EXPECT_TRUE(notices.shown().empty());
    // Four vertices become three: (100, 0) goes and (200, 50) moves from index 2 to index 1.
    // Fatal, so that the vertex lookups below do not run on an unexpected line.
    ASSERT_EQ(h.vertexCount(), vertices - 1);
    EXPECT_EQ(h.vertex(0).point, Vec2d(0, 0));
    EXPECT_EQ(h.vertex(1).point, Vec2d(200, 50)) << "the arc's PI stays";
    EXPECT_NE(menu.getPropertyValue("EndAction"), before);
}

namespace {

// A handler derived as the road menus are, running the curve-aware removal.
class DgcmCurveAwareMenu : public kvon::DesignGeometryContextMenuHandlerUi {
public:
    using DesignGeometryContextMenuHandlerUi::DesignGeometryContextMenuHandlerUi;
    bool remove(const dgk::HAlignment& h, const std::string& a, const std::string& b, dgk::HAlignment& result,
                dgk::CurveChangeInfo& changes) const
    {
        // The last argument turns on the curve-aware mode. h is only read; the outcome goes into
        // result, which the caller starts as a copy of h, and into changes.
        return removePoint(h, a, b, result, changes, true);
    }
};

std::vector<Vec2d> dgcmPoints(const dgk::HAlignment& h)
{
    std::vector<Vec2d> points;
    for (const dgk::HVertex& v : h.vertices())
        points.push_back(v.point);
    return points;
}

} // namespace

TEST(DesignGeometryContextMenuHandlerUi, CurveAwareRemovalTakesThePIBetweenTwoTangentsAndRefitsItsNeighbours)
{
    const auto def = dgcmSample();
    const dgk::HAlignment& h = def->getConstraintManager()->horizontal();
    const auto guid = [&h](std::size_t i) { return h.elements()[i].getGuid(); };
    const std::string arc = guid(2);
    DgcmCurveAwareMenu menu(def, nullptr);

    // a and b are the ids of the tangents before and after the point to remove; left lists the
    // points expected afterwards.
    struct Case {
        const char* what;
        std::string a, b;
        std::vector<Vec2d> left; // empty: refused
    };
    // "nothing" and "none" match no element. An unknown id stands for the open side of an end
    // point, and is accepted only beside the first or the last tangent: ("nothing", guid(0))
    // removes (0, 0), whereas ("nothing", guid(1)) is refused because a tangent still precedes
    // guid(1).
    const Case cases[] = {
        {"the plain PI: the arc's PI keeps its radius", guid(0), guid(1),
         {Vec2d(0, 0), Vec2d(200, 50), Vec2d(300, 50)}},
        {"the arc's PI goes with its arc", guid(1), guid(3), {Vec2d(0, 0), Vec2d(100, 0), Vec2d(300, 50)}},
        {"the start: the first PI starts the line", "nothing", guid(0),
         {Vec2d(100, 0), Vec2d(200, 50), Vec2d(300, 50)}},
        {"the end: the arc's PI ends it, without its arc", guid(3), "nothing",
         {Vec2d(0, 0), Vec2d(100, 0), Vec2d(200, 50)}},
        {"tangents apart", guid(0), guid(3), {}},
        {"in the wrong order", guid(1), guid(0), {}},
        {"an arc", guid(1), arc, {}},
        {"no tangent known", "nothing", "none", {}},
        {"an unknown start before an inner tangent", "nothing", guid(1), {}},
        {"an unknown end after an inner tangent", guid(1), "nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so the cases do not build on each other and h keeps serving
        // as the reference.
        dgk::HAlignment result = h;
        dgk::CurveChangeInfo changes;
        // Puts a stale entry in the record. The later check that it is empty after a refusal then
        // proves that the removal clears it, not merely that it added nothing.
        changes.recordAdded(h.elements()[0]);
        const bool removed = menu.remove(h, c.a, c.b, result, changes);
        ASSERT_EQ(removed, !c.left.empty());
        if (!removed) {
            EXPECT_TRUE(changes.empty());
            EXPECT_EQ(dgcmPoints(result), dgcmPoints(h));
            continue;
        }
        EXPECT_EQ(dgcmPoints(result), c.left);
        EXPECT_FALSE(changes.empty());
        // The arc stays, re-fitted with its radius, unless its PI went or
        // became an end.
        const bool arcKept = result.getCurve(arc) != nullptr;
        // Of the four accepted cases, the plain PI and the start leave (200, 50) as the middle
        // vertex, so the arc survives. In the other two the middle vertex is (100, 0): the arc's
        // PI is either gone or now the last point, where no curve can sit.
        EXPECT_EQ(arcKept, c.left.size() == 3 && c.left[1] == Vec2d(200, 50));
        if (arcKept)
            EXPECT_NEAR(result.vertex(1).radius, 30.0, 1e-9);
        else
            EXPECT_TRUE(changes.deleted.count(arc));
    }
    EXPECT_EQ(h.vertexCount(), 4u) << "only the copy changes";

    // A line of one tangent keeps it.
    auto single = std::make_shared<kvon::DesignGeometryDef>();
    // Two points give one tangent. Taking the start away would leave a single point, so the
    // removal is refused even though the same id pattern is accepted on a longer line.
    dgk::HAlignment& line = single->getConstraintManager()->horizontal();
    ASSERT_EQ(line.setPoints({Vec2d(0, 0), Vec2d(100, 0)}), dgk::StatusCode::Ok);
    DgcmCurveAwareMenu lineMenu(single, nullptr);
    dgk::HAlignment result = line;
    dgk::CurveChangeInfo changes;
    EXPECT_FALSE(lineMenu.remove(line, "nothing", line.elements()[0].getGuid(), result, changes));
}

TEST(DesignGeometryContextMenuHandlerUi, ACurveThatNoLongerFitsRefusesTheRemoval)
{
    // Without the PI at (0, 0) the arc at (100, 0) would turn through 132
    // degrees on a 95 m tangent: a 100 m radius does not fit.
    auto def = std::make_shared<kvon::DesignGeometryDef>();
    dgk::HAlignment& h = def->getConstraintManager()->horizontal();
    // With (0, 0) in place the line turns 45 degrees at (100, 0); a 100 m radius needs about 41 m
    // of tangent there, and the legs are 100 m and 141 m long, so adding the curve succeeds. After
    // the removal it would need about 225 m.
    ASSERT_EQ(h.setPoints({Vec2d(95, 95), Vec2d(0, 0), Vec2d(100, 0), Vec2d(200, 100)}), dgk::StatusCode::Ok);
    dgk::CurveValues arc;
    arc.radius = 100.0;
    ASSERT_EQ(h.addPICurve(2, arc), dgk::StatusCode::Ok);
    DgcmCurveAwareMenu menu(def, nullptr);
    dgk::HAlignment result = h;
    dgk::CurveChangeInfo changes;
    // The line ids of vertices 0 and 1 are those of the two tangents meeting at (0, 0), a pair
    // that is valid in itself; the refusal comes from the curve alone.
    EXPECT_FALSE(menu.remove(h, h.vertex(0).lineGuid, h.vertex(1).lineGuid, result, changes));
    EXPECT_EQ(dgcmPoints(result), dgcmPoints(h));
    // The curve is not dropped or shrunk to make the removal possible: result still has its full
    // radius.
    EXPECT_NEAR(result.vertex(2).radius, 100.0, 1e-9);
}

TEST(DesignGeometryContextMenuHandlerUi, TheProfileGraphEntryFollowsItsToggleAndShowsTheProfileView)
{
    oriv::test::app();
    const auto def = dgcmSample();
    kvon::DesignGeometryContextMenuHandlerUi menu(def, nullptr);
    kvon::SelectionInfo asset;
    asset.typeString = "asset";
    // Asks anew on each call, because the toggle is to be seen by the next request on the same
    // handler, without creating a new one.
    const auto recipe = [&menu, &asset] {
        Dom request = Dom::Object();
        request[kvon::ContextMenuRecipe::SelectionInfo] = asset.toDom();
        menu.setPropertyValue("ContextMenu_RequestMenuRecipe", request);
        return menu.getPropertyValue("ContextMenu_SendMenuRecipe")[kvon::ContextMenuRecipe::Menus];
    };
    kvon::FeatureToggles& toggles = kvon::FeatureToggles::instance();
    // Set explicitly, so the test does not depend on the toggle's default.
    toggles.setEnabled("CDG", 6, false);
    EXPECT_EQ(recipe().size(), 0u);

    toggles.setEnabled("CDG", 6, true);
    const Dom items = recipe();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0][kvon::ContextMenuRecipe::ActionId].asString(), "Show Graph");
    EXPECT_EQ(items[0][kvon::ContextMenuRecipe::DisplayText].asString(), "Profile View Graph");
    EXPECT_TRUE(items[0][kvon::ContextMenuRecipe::Enabled].asBool(false));
    EXPECT_EQ(items[1][kvon::ContextMenuRecipe::DisplayText].asString(), "---");

    // The graph shows the geometry's profile: a grip at each PVI.
    def->getConstraintManager()->vertical() = dgk::VProfile({{0, 10, 0}, {150, 14, 40}, {300, 12, 0}});
    Dom click = Dom::Object();
    click["_actionId"] = std::string("Show Graph");
    menu.setPropertyValue("ContextMenu_MenuClicked", click);
    using kvon::GraphFramework::GraphFactory;
    const auto panel = GraphFactory::Instance().getGraph(kvon::GraphFramework::GraphType::ProfileView);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->getVisible());
    ASSERT_TRUE(panel->graphCanvas());
    QPointF pvi;
    // Grip names count from zero, so index 1 is the second PVI; its position is in profile
    // coordinates, not in pixels.
    EXPECT_TRUE(panel->graphCanvas()->markerPosition("ProfileView_PVIGrip_1", pvi));
    EXPECT_EQ(pvi, QPointF(150, 14));
    EXPECT_EQ(panel->graphCanvas()->markerNames().size(), 4) << "three PVIs and the curve's label";
    panel->hide();
    // The toggles and the graph factory are singletons; the override and the created panel would
    // otherwise carry over into later tests.
    toggles.clearOverride("CDG", 6);
    GraphFactory::Instance().clearAll();
}
