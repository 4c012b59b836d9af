// "Remove Point" on a point grip of an edited design geometry: offered on
// every grip but a mid-point grip (disabled where an arc meets a geometry
// point), it joins two touching tangents into one and refuses anything else,
// telling the user and changing nothing.

#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/FeaturePropertySystem/SelectionInfo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryContextMenuHandlerUi.h>

#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>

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
    kvon::SelectionInfo info;
    info.typeString = "grip";
    info.gripTypeString = gripType;
    info.elemIds = ids;
    return info.toDom();
}

} // namespace

TEST(DesignGeometryContextMenuHandlerUi, RemovePointJoinsTwoTouchingTangentsAndRefusesOthers)
{
    const auto def = dgcmSample();
    const dgk::HAlignment& h = def->getConstraintManager()->horizontal();
    ASSERT_EQ(h.elements().size(), 4u) << "line, line, arc, line";
    const auto guid = [&h](std::size_t i) { return h.elements()[i].getGuid(); };
    kvon::DesignGeometryContextMenuHandlerUi menu(def, nullptr);
    kvon::UserNotificationDispatcher& notices = kvon::UserNotificationDispatcher::Instance();
    const kvon::UserNotification refused(4, "kvon::FPS", "You cannot remove a point here.");

    const auto recipe = [&menu](const Dom& selection) {
        Dom request = Dom::Object();
        request[kvon::ContextMenuRecipe::SelectionInfo] = selection;
        menu.setPropertyValue("ContextMenu_RequestMenuRecipe", request);
        return menu.getPropertyValue("ContextMenu_SendMenuRecipe")[kvon::ContextMenuRecipe::Menus];
    };
    struct MenuCase {
        const char* gripType;
        std::vector<std::size_t> elements;
        std::size_t entries; // "Remove Point" and its separator, or nothing
        bool enabled;
    };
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
        ASSERT_EQ(items.size(), c.entries);
        if (c.entries) {
            EXPECT_EQ(items[0][kvon::ContextMenuRecipe::ActionId].asString(), "RemovePoint");
            EXPECT_EQ(items[0][kvon::ContextMenuRecipe::Enabled].asBool(!c.enabled), c.enabled);
            EXPECT_EQ(items[1][kvon::ContextMenuRecipe::DisplayText].asString(), "---");
        }
    }

    // The click carries the selection the menu was asked for.
    const auto choose = [&menu, &recipe](const std::vector<std::string>& ids) {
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
        ASSERT_EQ(notices.shown().size(), 1u);
        EXPECT_EQ(notices.shown().back(), refused);
        notices.hideNotification(refused);
    }
    choose({guid(0)});
    EXPECT_TRUE(notices.shown().empty()) << "one id: nothing to say";

    // The two tangents at the first PI become one; the core hears of it.
    const Dom before = menu.getPropertyValue("EndAction");
    choose({guid(0), guid(1)});
    EXPECT_TRUE(notices.shown().empty());
    ASSERT_EQ(h.vertexCount(), vertices - 1);
    EXPECT_EQ(h.vertex(0).point, Vec2d(0, 0));
    EXPECT_EQ(h.vertex(1).point, Vec2d(200, 50)) << "the arc's PI stays";
    EXPECT_NE(menu.getPropertyValue("EndAction"), before);
}
