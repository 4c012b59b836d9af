// The grips of a drawn feature: one shape per grip property; a press, drag,
// release, Escape and right click on a grip go to the core as message
// values; a typed point becomes the grip's new position.

#include "FeaturePropertyTestSupport.h"

#include <Framework/FeaturePropertySystem/GripUiComponent.h>
#include <Framework/FeaturePropertySystem/GripUiHandler.h>
#include <Framework/Tools/DrawTools/PlaygroundSceneGraphicsGizmo.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyMgr.h>
#include <Oriv_DesignGeometryCore/GripBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/IFeaturePropertyGripShapeCreator.h>
#include <Oriv_DesignGeometryCore/InputWidgetBindingHandlerBase.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Platform/Properties/SimpleValidator.h>
#include <Oriv_Visualization/Ray.h>
#include <Oriv_VisAPI/MouseEvent.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

namespace dg = kvon::DesignGeometry;
using kvon::Dom;
using kvon::Vec3d;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyList;

namespace {

// Replaces what the base handler would ask of its surroundings: the canvas, the model boundary and
// a count of property changes. The base gets the tool and two null pointers. Neither tool nor
// canvas is owned here, so the tests declare both before the handler, which is then destroyed
// first.
class GripTestHandler : public dg::GripUiHandler {
public:
    GripTestHandler(kvon::NavToolBase* tool, kvon::ICanvas* canvas)
        : dg::GripUiHandler(tool, nullptr, nullptr), m_canvas(canvas)
    {
    }
    kvon::ICanvas* canvas() const override { return m_canvas; }
    // Counts the call and then passes it on, so the grip still follows its property. A count that
    // stands still after the provider signals a change shows that the handler is no longer bound.
    void onPropertyChanged(const Property* property, const Dom& value) override
    {
        ++changes;
        dg::GripUiHandler::onPropertyChanged(property, value);
    }
    // An empty boundary reports false, meaning that the model has none. The vector is read at each
    // call, so a test can set it after the handler has made its validators.
    bool modelBoundaryLocal(std::vector<kvon::Vec2d>& polygon) const override
    {
        polygon = boundary;
        return !boundary.empty();
    }
    int changes = 0;
    std::vector<kvon::Vec2d> boundary;

private:
    kvon::ICanvas* m_canvas;
};

// Builds the value of a grip property with its z fixed at 0. std::to_string writes six decimals,
// so 2 goes in as 2.000000 and any finer part of a coordinate would be lost.
Dom gripTestValue(double x, double y)
{
    return Dom::FromJson("{\"Point\": [" + std::to_string(x) + ", " + std::to_string(y) + ", 0], \"Key\": 1}");
}

// The core publishing one PI grip at (2, 3), with the messages the
// framework's manager hands to its handlers.
struct GripTestFeature {
    std::shared_ptr<fpstest::Provider> provider = std::make_shared<fpstest::Provider>();
    std::shared_ptr<PropertyList> list = std::make_shared<PropertyList>();
    std::shared_ptr<fpstest::ActionMessages> actions = std::make_shared<fpstest::ActionMessages>();
    dg::FeaturePropertyMgr core;
    // The handler writes its selection, cursor and menu messages into this property and the next
    // two, and the tests read them back from here.
    std::shared_ptr<Property> selection =
        std::make_shared<Property>(nullptr, "GripSelectionChanged", Dom::Object(), Property::ReadWrite);
    std::shared_ptr<Property> cursor = std::make_shared<Property>(nullptr, "CursorUpdate", Dom(0), Property::ReadWrite);
    std::shared_ptr<Property> recipe =
        std::make_shared<Property>(nullptr, "ContextMenu_RequestMenuRecipe", Dom(0), Property::ReadWrite);
    std::shared_ptr<Property> element;
    // A raw pointer to one of element's binding properties; the constructor sets it, and element
    // is kept beside it.
    Property* binding = nullptr;

    // Without a grip handler the property is bound to the action messages alone. Tests that need a
    // special shape, typed value or helper lines pass their own handler, and may pass a value that
    // differs from the point (2, 3).
    explicit GripTestFeature(std::shared_ptr<kvon::Platform::Properties::IPropertyBindingHandler> grip = nullptr,
                             const Dom& value = gripTestValue(2, 3))
    {
        // The property has to be with the provider before initParams runs, because that call fills
        // the list from which element is taken below.
        provider->properties.push_back({"PIGrip_1", "PIGrip", dg::HT_Grip, value});
        auto custom = std::make_shared<dg::FeaturePropertyMgr::CustomBindingHandlers>();
        (*custom)["PIGrip"] = {actions};
        // The optional handler comes after the action messages, so both are bound to the same grip
        // property.
        if (grip)
            (*custom)["PIGrip"].push_back(grip);
        core.initParams(provider, list, std::make_shared<PropertyList>(), custom);
        element = list->getProperty("PIGrip_1");
        // front() needs at least one binding property; the custom handlers registered for PIGrip
        // above are what provides it.
        binding = element->getBindingProperties().front();
    }
    // Hands over the messages and then builds the grip. A handler that has its grip but not the
    // selection message refuses presses, so a test that uses the mouse needs both calls.
    void attach(dg::GripUiHandler& handler)
    {
        handler.initMessageProperties({selection, cursor, recipe});
        handler.createUi(binding, element);
    }
    // Gives the last value sent under that name, or a null value when nothing has been sent, which
    // is how the tests check for silence.
    Dom message(const char* name) const { return actions->message(name); }
};

} // namespace

TEST(GripUiHandler, APressDragAndReleaseOfAGripReachTheCore)
{
    oriv::test::app();
    fpstest::PlanCanvas canvas;
    fpstest::PlanTool tool;
    GripTestFeature feature;
    GripTestHandler handler(&tool, &canvas);
    feature.attach(handler);
    handler.createUi(feature.binding, feature.element);
    ASSERT_EQ(handler.grips().size(), 1u) << "a second createUi adds nothing";
    const dg::GripRecord& grip = handler.grips().at("PIGrip_1");
    EXPECT_EQ(grip.gripType, "PIGrip");
    EXPECT_EQ(grip.elementIds, std::vector<std::string>{"1"});
    ASSERT_NE(handler.getGripShapeIndex("PIGrip_1"), -1);

    EXPECT_FALSE(handler.onLeftMouseButtonDown(fpstest::planEvent(8, 8))) << "no grip there";
    EXPECT_TRUE(feature.message("_mouseLocation").isNull());

    // Pressed 0.1 beside the grip's centre: the drag keeps that offset.
    ASSERT_TRUE(handler.onLeftMouseButtonDown(fpstest::planEvent(2.1, 3)));
    // The press alone already publishes the selection and changes the cursor; no move is needed
    // for either.
    const Dom sent = feature.selection->getValue()["ContextMenu_SelectionInfo"];
    EXPECT_EQ(sent["_typeString"].asString(), "grip");
    EXPECT_EQ(feature.cursor->getValue().asString(), "ClosedHandCursor");

    struct Move {
        double x, y;
        int modifiers;
    };
    // The expected point is the cursor less the 0.1 by which the press missed the centre: a cursor
    // at (5.1, 7) sends (5, 7). The modifiers do not alter the point here; they travel beside it
    // as an integer, with Control and Shift combined into one value.
    for (const Move& move : {Move{5.1, 7, 0}, Move{6.1, 1, Qt::ControlModifier},
                             Move{4.1, 4, Qt::ControlModifier | Qt::ShiftModifier}}) {
        ASSERT_TRUE(handler.onMousePosition(fpstest::planEvent(move.x, move.y, move.modifiers)));
        const Dom location = feature.message("_mouseLocation");
        EXPECT_NEAR(location["_mouseLocation"][0].asDouble(), move.x - 0.1, 1e-4);
        EXPECT_NEAR(location["_mouseLocation"][1].asDouble(), move.y, 1e-4);
        EXPECT_EQ(location["_keypressed"].asInt(), move.modifiers);
        EXPECT_TRUE(location["_isByMouseDragging"].asBool());
        EXPECT_EQ(location["_gripInfo"][0].asString(), "1");
    }

    // Empties the record first, so the single entry expected below can come only from the release.
    kvon::Analytics::ClearRecorded();
    EXPECT_TRUE(handler.onLeftMouseButtonUp(fpstest::planEvent(4.1, 4, Qt::ShiftModifier)));
    // The release sends the modifiers of its own event: Shift alone, though the last move had
    // Control and Shift.
    EXPECT_EQ(feature.message("_mouseButtonUp").asInt(), Qt::ShiftModifier);
    EXPECT_EQ(feature.cursor->getValue().asString(), "");
    // The edit leaves one usage record naming the grip and its outcome.
    const std::vector<kvon::Analytics::Waypoint> used = kvon::Analytics::RecordedWaypoints();
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].name(), L"Pravo.Operation");
    // A missing attribute or one that is not a wide string reads as a question mark. The
    // comparison then fails with a readable value, where std::get on the wrong type would throw.
    const auto text = [&used](const wchar_t* key) {
        const auto* value = used[0].attribute(key);
        return value && std::holds_alternative<std::wstring>(*value) ? std::get<std::wstring>(*value) : L"?";
    };
    EXPECT_EQ(text(L"Pravo.Action"), L"PIGrip");
    EXPECT_EQ(text(L"Pravo.SelectionType"), L"grip");
    EXPECT_EQ(text(L"ExecutionStatus"), L"Success");

    // Each Escape on the selected grip counts up.
    ASSERT_TRUE(handler.onLeftMouseButtonDown(fpstest::planEvent(2, 3)));
    EXPECT_TRUE(handler.onKeyDown(Qt::Key_Escape));
    EXPECT_EQ(feature.message("_escapeKeyDown").asInt(), 1);
    // The first Escape dropped the selection, so this one is not handled. The grip has to be
    // pressed again before the count can go from 1 to 2.
    EXPECT_FALSE(handler.onKeyDown(Qt::Key_Escape)) << "nothing selected any more";
    ASSERT_TRUE(handler.onLeftMouseButtonDown(fpstest::planEvent(2, 3)));
    EXPECT_TRUE(handler.onKeyDown(Qt::Key_Escape));
    EXPECT_EQ(feature.message("_escapeKeyDown").asInt(), 2);

    // A right click asks the core for the grip's menu.
    EXPECT_TRUE(handler.onRightMouseButtonDown(fpstest::planEvent(2, 3, 0, Qt::RightButton)));
    // The menu request carries the same kind of selection information as a press, with the grip's
    // type added to the check.
    const Dom asked = feature.recipe->getValue()["ContextMenu_SelectionInfo"];
    EXPECT_EQ(asked["_typeString"].asString(), "grip");
    EXPECT_EQ(asked["_gripTypeString"].asString(), "PIGrip");
}

TEST(GripUiHandler, WithoutTheSelectionMessageOrAReleaseOverAGripNothingIsSent)
{
    oriv::test::app();
    fpstest::PlanCanvas canvas;
    fpstest::PlanTool tool;
    GripTestFeature feature;
    GripTestHandler handler(&tool, &canvas);
    // The grip is built without any message properties, so both buttons are refused although the
    // cursor is right on it.
    handler.createUi(feature.binding, feature.element);
    EXPECT_FALSE(handler.onLeftMouseButtonDown(fpstest::planEvent(2, 3)));
    EXPECT_FALSE(handler.onRightMouseButtonDown(fpstest::planEvent(2, 3, 0, Qt::RightButton)));

    // Selection and cursor are enough for a left press to be accepted; the menu message is left
    // out.
    handler.initMessageProperties({feature.selection, feature.cursor});
    ASSERT_TRUE(handler.onLeftMouseButtonDown(fpstest::planEvent(2, 3)));
    // With no move in between, the release is not handled and nothing goes to the core, so the
    // cursor set by the press stays as it is.
    EXPECT_FALSE(handler.onLeftMouseButtonUp(fpstest::planEvent(2, 3))) << "no drag";
    EXPECT_TRUE(feature.message("_mouseButtonUp").isNull());
    EXPECT_EQ(feature.cursor->getValue().asString(), "ClosedHandCursor") << "reset only after a sent release";
}

TEST(GripUiHandler, GripsFollowTheirPropertyUntilRemoved)
{
    oriv::test::app();
    fpstest::PlanCanvas canvas;
    fpstest::PlanTool tool;
    GripTestFeature feature;
    GripTestHandler handler(&tool, &canvas);
    feature.attach(handler);
    // Kept to show later that the moved grip is redrawn under the same index.
    const int shape = handler.getGripShapeIndex("PIGrip_1");

    // The value changes before the signal goes out, because the signal is what makes the core pass
    // the new value on. It travels from the provider through the core and the bound property to
    // onPropertyChanged, which redraws the grip.
    feature.provider->properties.front().value = gripTestValue(6, 1);
    feature.provider->propertiesChanged.emit(true);
    // Checks that the handler was told, without fixing how many times a single change may reach
    // it.
    EXPECT_GT(handler.changes, 0);
    EXPECT_NEAR(handler.grips().at("PIGrip_1").localPosition.x, 6, 1e-9);
    EXPECT_TRUE(handler.onLeftMouseButtonDown(fpstest::planEvent(6, 1))) << "the shape moved with the point";
    EXPECT_EQ(handler.getGripShapeIndex("PIGrip_1"), shape) << "replaced, not added";

    // removeUi forgets the grip and its binding; the shape stays drawn.
    handler.removeUi({"PIGrip_1"});
    EXPECT_TRUE(handler.grips().empty());
    EXPECT_TRUE(handler.gripComponent()->shapeValid(shape));
    // Taken after removeUi, so any further notification would show as a higher count.
    const int before = handler.changes;
    feature.provider->properties.front().value = gripTestValue(7, 1);
    feature.provider->propertiesChanged.emit(true);
    EXPECT_EQ(handler.changes, before);

    // synchronize removes the shape of a grip whose property is gone.
    handler.createUi(feature.binding, feature.element);
    // The index is read afresh, because the shape left behind by removeUi still holds the earlier
    // one.
    const int again = handler.getGripShapeIndex("PIGrip_1");
    // The empty list no longer contains PIGrip_1, so the grip goes and its shape with it, unlike
    // removeUi above.
    handler.synchronize(std::make_shared<PropertyList>());
    EXPECT_TRUE(handler.grips().empty());
    EXPECT_FALSE(handler.gripComponent()->shapeValid(again));

    handler.createUi(feature.binding, feature.element);
    // Clearing also gives up the component that holds the shapes, so gripComponent() has to be
    // tested before use afterwards. The unchanged count below shows that the binding is gone too.
    handler.clearAll();
    EXPECT_FALSE(handler.gripComponent());
    const int cleared = handler.changes;
    feature.provider->properties.front().value = gripTestValue(8, 1);
    feature.provider->propertiesChanged.emit(true);
    EXPECT_EQ(handler.changes, cleared) << "clearAll unbinds";
}

TEST(GripUiHandler, ATypedPointMovesTheSelectedGripAndAMalformedOneKeepsIt)
{
    oriv::test::app();
    fpstest::PlanCanvas canvas;
    fpstest::PlanTool tool;
    GripTestFeature feature;
    GripTestHandler handler(&tool, &canvas);
    feature.attach(handler);
    const auto info = handler.editingInformation("PIGrip_1");
    ASSERT_TRUE(info && info->isValid());
    // Typed values are aimed at the same target property that the action messages use, so typing
    // and dragging end in the same place.
    EXPECT_EQ(info->targetProperty, feature.actions->target);
    ASSERT_TRUE(handler.onLeftMouseButtonDown(fpstest::planEvent(2, 3)));
    // The typed text gives x and y only, so the height has to come from this position. With z at
    // 1.5, typing [10, 20] gives (10, 20, 1.5).
    info->position = Vec3d(2, 3, 1.5);

    struct Case {
        const char* typed;
        double x, y;
    };
    // An entry only 0.004 away from the current position gives back exactly (2, 3). Three numbers,
    // a text in place of a number and null are not accepted as points and give the current
    // position as well, so a message always has three usable coordinates here.
    for (const Case& c : {Case{"[10, 20]", 10, 20}, Case{"[2.004, 3.004]", 2, 3}, Case{"[1, 2, 3]", 2, 3},
                          Case{"[\"a\", 2]", 2, 3}, Case{"null", 2, 3}}) {
        const Dom message = handler.typedPointMessage(Dom::FromJson(c.typed), "PIPoint", {"1"});
        EXPECT_EQ(message["PIPoint"][0].asDouble(), c.x) << c.typed;
        EXPECT_EQ(message["PIPoint"][1].asDouble(), c.y) << c.typed;
        EXPECT_EQ(message["PIPoint"][2].asDouble(), 1.5) << c.typed;
        // The ids passed in come back as the grip information, and a typed point counts as sent
        // with no modifier held.
        EXPECT_EQ(message["_gripInfo"][0].asString(), "1");
        EXPECT_EQ(message["_keypressed"].asInt(), 0);
    }

    // The validator warns outside the model's boundary; no boundary: all in.
    auto validator = std::dynamic_pointer_cast<kvon::Platform::Properties::SimpleValidator>(info->targetHandlers.front());
    ASSERT_TRUE(validator);
    bool veto = false;
    // The boundary is still empty, so modelBoundaryLocal returns false and even (500, 500) is
    // valid.
    EXPECT_EQ(validator->check(Dom::FromJson("[500, 500]"), veto), kvon::Platform::Properties::IValidator::Valid);
    // The validator made earlier picks up this square at its next check: (5, 5) lies inside, while
    // (50, 5) is outside by its x alone.
    handler.boundary = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(validator->check(Dom::FromJson("[5, 5]"), veto), kvon::Platform::Properties::IValidator::Valid);
    EXPECT_EQ(validator->check(Dom::FromJson("[50, 5]"), veto), kvon::Platform::Properties::IValidator::Warning);
    EXPECT_EQ(validator->getMessage(), "Point is out of model boundary");
    // A point outside gives a warning and a message but leaves veto false.
    EXPECT_FALSE(veto);
}

TEST(GripUiHandler, AGripWithoutAPositionIsHiddenUntilItHasOne)
{
    oriv::test::app();
    fpstest::PlanCanvas canvas;
    fpstest::PlanTool tool;
    // A grip whose binding draws it though it has no position yet.
    struct DrawnAnyway : dg::GripBindingHandlerBase {
        DrawnAnyway() : GripBindingHandlerBase("PIGrip") {}
        // Ignores the property and draws a box of side 0.5 around the origin, so a grip without a
        // position would show at (0, 0) and catch presses there unless it is hidden.
        std::string createShape(const Property&, dg::IFeaturePropertyGripShapeCreator& creator, float) const override
        {
            return creator.createBox(kvon::Vec3f(-0.25f, -0.25f, -0.25f), kvon::Vec3f(0.25f, 0.25f, 0.25f),
                                     kvon::Color(255, 0, 0, 255), std::string());
        }
    };
    // The x and y are null while z is 0, so the value has a point entry but no usable position.
    GripTestFeature feature(std::make_shared<DrawnAnyway>(), Dom::FromJson(R"({"Point": [null, null, 0], "Key": 1})"));
    GripTestHandler handler(&tool, &canvas);
    feature.attach(handler);
    const int shape = handler.getGripShapeIndex("PIGrip_1");
    // The shape does exist and has an index; it is its visibility that is off. The press below at
    // the origin, right where the box lies, shows that a hidden grip cannot be picked either.
    ASSERT_GE(shape, 0);
    EXPECT_FALSE(handler.gripComponent()->shapeVisible(shape)) << "not drawn at the origin";
    EXPECT_FALSE(handler.onLeftMouseButtonDown(fpstest::planEvent(0, 0)));
}

// A grip bound to a typed-value handler opens its point input on that
// handler's label, in its unit.
TEST(GripUiHandler, ATypedValueHandlerPlacesThePointInputAndGivesItsUnit)
{
    oriv::test::app();
    fpstest::PlanCanvas canvas;
    fpstest::PlanTool tool;
    // The value holds a grip point at (2, 3) and a separate segment from (0, 0) to (10, 0), so the
    // test can tell which of the two the input is placed by.
    GripTestFeature feature(std::make_shared<dg::InputWidgetBindingHandlerBase>(kvon::UT_Angle),
                            Dom::FromJson(R"({"Point": [2, 3, 0], "Points": [[0, 0, 0], [10, 0, 0]], "Key": 1})"));
    GripTestHandler handler(&tool, &canvas);
    feature.attach(handler);
    const auto info = handler.editingInformation("PIGrip_1");
    ASSERT_TRUE(info);
    // The input sits halfway along the segment, (0 + 10) / 2 = 5 with y 0, and not at the grip's
    // own point.
    EXPECT_NEAR(info->position.x, 5.0, 1e-9);
    EXPECT_NEAR(info->position.y, 0.0, 1e-9);
    // The unit given to the binding handler's constructor arrives as a plain integer.
    EXPECT_EQ(info->unitType, int(kvon::UT_Angle));
}

// The guide lines a grip's binding handler gives are drawn with the grip,
// follow it, hide with it and go with it.
TEST(GripUiHandler, AGripsHelperLinesAreDrawnWithItAndGoWithIt)
{
    oriv::test::app();
    fpstest::PlanCanvas canvas;
    fpstest::PlanTool tool;
    // Two lines from the grip's point; the second becomes a stub once the grip is at x 5 or beyond.
    struct Guided : dg::GripBindingHandlerBase {
        Guided() : GripBindingHandlerBase("PIGrip") {}
        std::vector<std::vector<Vec3d>> getHelperLines(const Property& binding) const override
        {
            // The lines are worked out from the binding's current first point at every call, which
            // lets them follow the grip. front() needs that point to exist; the default value
            // gives (2, 3, 0).
            const Vec3d at = getGeometryPoints(binding).front();
            std::vector<std::vector<Vec3d>> lines{{at, Vec3d(0, 0, 0)}};
            // At (2, 3) this line runs down to (2, 0). At x 6 it holds one point but still takes
            // its place in the list, so the numbering of the lines does not shift.
            lines.push_back(at.x < 5 ? std::vector<Vec3d>{at, Vec3d(at.x, 0, 0)} : std::vector<Vec3d>{at});
            return lines;
        }
    };
    GripTestFeature feature(std::make_shared<Guided>());
    GripTestHandler handler(&tool, &canvas);
    feature.attach(handler);
    // The same object is used for the rest of the test: the changes below show up in it without
    // asking the handler again.
    const auto lines = handler.helperLines();
    ASSERT_TRUE(lines);
    // A line is found by the property's name, a hash sign and its position in the list that
    // getHelperLines returned, counted from 0.
    const int first = lines->elementShape(L"PIGrip_1#0");
    EXPECT_GE(first, 0);
    EXPECT_GE(lines->elementShape(L"PIGrip_1#1"), 0);
    EXPECT_EQ(handler.grips().at("PIGrip_1").helperLineCount, 2);

    feature.provider->properties.front().value = gripTestValue(6, 1);
    feature.provider->propertiesChanged.emit(true);
    EXPECT_GE(lines->elementShape(L"PIGrip_1#0"), 0) << "redrawn at the moved grip";
    EXPECT_EQ(lines->elementShape(L"PIGrip_1#1"), -1) << "a line of one point is not drawn";

    // Hiding the grip hides its line, and showing it again brings the line back with no property
    // change in between.
    handler.setVisibility("PIGrip_1", false);
    EXPECT_FALSE(lines->shapeVisible(lines->elementShape(L"PIGrip_1#0")));
    handler.setVisibility("PIGrip_1", true);
    EXPECT_TRUE(lines->shapeVisible(lines->elementShape(L"PIGrip_1#0")));

    handler.synchronize(std::make_shared<PropertyList>());
    EXPECT_EQ(lines->elementShape(L"PIGrip_1#0"), -1) << "gone with its grip";

    // The core's own grips give none.
    GripTestFeature plain;
    GripTestHandler other(&tool, &canvas);
    plain.attach(other);
    // The default fixture adds no handler that gives lines, so helperLines() is null and has to be
    // tested before use.
    EXPECT_FALSE(other.helperLines());
}
