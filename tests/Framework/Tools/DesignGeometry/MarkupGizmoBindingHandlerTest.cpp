// The markup binding handler reads the points and the status of the feature
// being drawn from the property list that holds its property.

#include <Framework/Tools/DrawTools/DesignGeometry/MarkupGizmoBindingHandler.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <gtest/gtest.h>

using kvon::Dom;
using kvon::Vec3d;
using kvon::DesignGeometry::MarkupGizmoBindingHandler;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyList;

namespace {

// One fixed set of constructor arguments serves all the tests. The last test reads them back, so a
// changed value here has to be changed there too: 0.25 as elevation offset, 1.4 as line width.
MarkupGizmoBindingHandler markupHandler()
{
    return MarkupGizmoBindingHandler(0.25, true, kvon::Color(), 1.4, false, L"");
}

} // namespace

TEST(MarkupGizmoBindingHandler, PointsComeFromTheListsMarkupDataPoints)
{
    struct Case {
        const char* json; // of "_markupDataPoints"; null: no such property
        std::vector<Vec3d> points;
    };
    // Anything but an array gives no points, yet a bad entry inside an array still gives one, so
    // indices keep matching. A short entry is dropped whole, [1, 2] giving (0, 0, 0), while a bad
    // coordinate costs only itself: [7, "a", 9] gives (7, 0, 9).
    const Case cases[] = {
        {nullptr, {}},
        {"[]", {}},
        {"{\"x\": 1}", {}},
        {"[[1, 2, 3], [4.5, -5, 6]]", {{1, 2, 3}, {4.5, -5, 6}}},
        {"[[1, 2], {\"x\": 1}, [7, \"a\", 9]]", {{0, 0, 0}, {0, 0, 0}, {7, 0, 9}}},
    };
    const MarkupGizmoBindingHandler handler = markupHandler();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json ? c.json : "missing");
        PropertyList list;
        // The handler is handed only this property and reaches the points through the list that
        // owns it, so both must be in the same list.
        const auto markup = list.addProperty("Markup", Dom(), Property::ReadWrite);
        if (c.json)
            list.addProperty("_markupDataPoints", Dom::FromJson(c.json), Property::ReadWrite);
        EXPECT_EQ(handler.getGeometryPoints(*markup), c.points);
    }
    const Property alone(nullptr, "Markup");
    EXPECT_TRUE(handler.getGeometryPoints(alone).empty()) << "no owning list";
}

TEST(MarkupGizmoBindingHandler, StatusMapsTheListsTypeOfStatus)
{
    struct Case {
        int typeOfStatus; // -1: no such property
        int elementType;
        int status;
    };
    // Types 2 and 3 map to 2 and 4 unless ElementType is 3, which turns both into 3. Type 1 stays
    // 1 for either element type, and a missing or unlisted type such as 5 gives 0.
    const Case cases[] = {{-1, 0, 0}, {1, 0, 1}, {2, 0, 2}, {2, 3, 3}, {3, 0, 4}, {3, 3, 3}, {1, 3, 1}, {5, 3, 0}};
    const MarkupGizmoBindingHandler handler = markupHandler();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.typeOfStatus << " " << c.elementType);
        PropertyList list;
        Dom value = Dom::Object();
        value["ElementType"] = c.elementType;
        const auto markup = list.addProperty("Markup", value, Property::ReadWrite);
        if (c.typeOfStatus >= 0)
            list.addProperty("_typeOfStatus", Dom(c.typeOfStatus), Property::ReadWrite);
        EXPECT_EQ(handler.getElementStatusState(*markup), c.status);
    }
    // Without an owning list the status is 1, which differs from the 0 of a list that merely lacks
    // _typeOfStatus.
    const Property alone(nullptr, "Markup");
    EXPECT_EQ(handler.getElementStatusState(alone), 1) << "no owning list";
}

TEST(MarkupGizmoBindingHandler, CarriesItsKindAndDrawingValues)
{
    const MarkupGizmoBindingHandler handler = markupHandler();
    EXPECT_EQ(handler.handlerType(), kvon::DesignGeometry::HT_Markup);
    EXPECT_EQ(int(handler.propertyLevel()), 2);
    EXPECT_EQ(handler.getElevationOffset(1.0), 0.25);
    EXPECT_EQ(handler.getElevationOffset(40.0), 0.25) << "whatever the scale";
    EXPECT_EQ(handler.getLineWidth(), 1.4);
    EXPECT_TRUE(handler.getStyleOption());
    EXPECT_FALSE(handler.isDashed());
    EXPECT_TRUE(handler.getSymbolFile().empty());
    EXPECT_EQ(handler.getGizmoName(), "MarkupGimzo");
}
