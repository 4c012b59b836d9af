// A street drawn as a plain polyline becomes a component road in the real
// sample model: a constrained definition with its design geometry and
// profile, the street re-parented under it, the markup it was drawn with
// gone. A street that cannot be converted leaves the model as it was, also
// when the conversion fails after it started writing or is cancelled.

#include "Framework/Views/ViewTestSupport.h"
#include "ShippedStandardsFolder.h"

#include <Framework/ComponentRoadSections.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGround.h>
#include <Framework/Tools/DrawTools/DesignGeometry/OrivRoadToComponentRoadConverter.h>
#include <Framework/Tools/DrawTools/FeatureEditGizmo.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/Progress.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Styles/GradingData.h>

#include <common/FuzzLoop.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace rtcconvertertest {

using kvon::ClassFeatureID;
using kvon::OrivRoadToComponentRoadConverter;
using kvon::Vec3d;

// Extends the sample database with road classes that differ in the columns they keep, and gives
// the tests helpers to insert a road or markup and to read back what a conversion stored. A
// typical test inserts a road, runs a converter on its ID, then queries the row again, because the
// converter works on the database and not on the objects the test holds.
class RoadToComponentRoadTest : public viewtest::DocumentViewFixture {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        QString error;
        // A converted street points to its definition through these two columns: the table's name
        // and the row's guid. A class without them can't be re-parented.
        const std::vector<fdo::ColumnDef> parent = {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                                    {kvon::CityObject::_ParentTable(), fdo::DataType_String}};
        std::vector<fdo::ColumnDef> street = parent;
        for (const fdo::ColumnDef& c : std::vector<fdo::ColumnDef>{
                 {kvon::CityObject::_Name(), fdo::DataType_String},
                 {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                 {kvon::CityFeature::_RuleStyle(), fdo::DataType_String},
                 {kvon::Road::_LanesForward(), fdo::DataType_Int32},
                 {kvon::Road::_LanesBackward(), fdo::DataType_Int32},
                 {kvon::Road::_Function(), fdo::DataType_String},
                 {kvon::Road::_MaxSpeed(), fdo::DataType_Double}})
            street.push_back(c);
        ASSERT_GE(db.AddClass(L"Street", 205, street, &error), 0) << error.toStdString();
        // A second road class that keeps its function and design speed.
        ASSERT_GE(db.AddClass(L"Avenue", 205, street, &error), 0) << error.toStdString();
        // A road class that keeps its heights over the ground and its grading.
        std::vector<fdo::ColumnDef> raised = street;
        // These hold the heights that a conversion moves into the profile. Street and Avenue lack
        // them, so the tests on offsets must use Parkway.
        for (const wchar_t* c : {L"ElevationOffset", L"ElevationOffsetFrom", L"ElevationOffsetTo"})
            raised.push_back({c, fdo::DataType_Double});
        raised.push_back({kvon::Road::_GradingData(), fdo::DataType_String});
        ASSERT_GE(db.AddClass(L"Parkway", 205, raised, &error), 0) << error.toStdString();
        // A road class whose rows cannot point to a definition.
        ASSERT_GE(db.AddClass(L"Track", 205, {{kvon::CityObject::_Name(), fdo::DataType_String}}, &error), 0);
        std::vector<fdo::ColumnDef> markup = kvon::Markup::Columns();
        ASSERT_GE(db.AddClass(kvon::Markup::DbTableName(), kvon::ClassType_Markup, markup, &error), 0);
    }

    kvon::Database* db() const { return model->Db(); }

    // Builds a line with heights, from which a converter can take a profile. The flag is true for
    // the first point only, so the points form one connected line.
    static kvon::GeometryBuffer line(const std::vector<Vec3d>& points)
    {
        kvon::GeometryBuffer buffer(8, kvon::GeometryBuffer::Dim_XYZ, false);
        buffer.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        for (size_t i = 0; i < points.size(); ++i)
            buffer.AddPoint(i == 0, points[i]);
        return buffer;
    }

    // Two legs of 200 m, east and then north, so the corner stands at station 200 and the end at
    // station 400. The stations and the heights 10, 14 and 12 expected in the tests follow from
    // these points.
    const std::vector<Vec3d> drawn = {Vec3d(500100, 5500100, 10), Vec3d(500300, 5500100, 14),
                                      Vec3d(500300, 5500300, 12)};

    // The drawn street without heights.
    kvon::GeometryBuffer flatDrawn() const
    {
        // With Dim_XY the buffer carries no heights at all, which is different from a line whose
        // heights are 0: the converter has to look for the elevations elsewhere.
        kvon::GeometryBuffer flat(8, kvon::GeometryBuffer::Dim_XY, false);
        flat.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        for (size_t i = 0; i < drawn.size(); ++i)
            flat.AddPoint(i == 0, Vec3d(drawn[i].x, drawn[i].y, 0));
        return flat;
    }

    // The guid is fixed, so call this once per test; a second call would add another row under the
    // same guid. The returned guid is what a road stores as its parent.
    std::wstring addMarkup()
    {
        kvon::Markup markup(db());
        markup.setGuid(L"{markup-1}");
        markup.setGeometryBuffer(line(drawn));
        EXPECT_GT(markup.insert(), 0);
        return L"{markup-1}";
    }

    // Inserts a road with one lane each way and the style "Main Street". An empty parentTable
    // leaves both parent columns unset, which makes it a free road, and geometry = false leaves
    // the row without a line. The callback runs last before the insert, so it can override or
    // clear any of these defaults.
    ClassFeatureID addRoad(const std::wstring& className, const std::wstring& parentTable,
                           const std::wstring& parentGuid, bool geometry = true,
                           const std::function<void(kvon::Road&)>& more = nullptr)
    {
        kvon::Road road(db(), db()->GetClassID(className));
        // The fixture's counter keeps the guids apart within a test. The first road is {road-1}, a
        // name the first test relies on.
        road.setGuid(L"{road-" + std::to_wstring(++m_roads) + L"}");
        road.set(kvon::CityObject::_Name(), std::wstring(L"High Street"));
        road.set(kvon::CityFeature::_ManualStyle(), std::wstring(L"Main Street"));
        road.set(kvon::Road::_LanesForward(), 1);
        road.set(kvon::Road::_LanesBackward(), 1);
        if (!parentTable.empty()) {
            road.set(kvon::CityObject::_ParentTable(), parentTable);
            road.setParentGuid(parentGuid);
        }
        if (geometry)
            road.setGeometryBuffer(line(drawn));
        if (more)
            more(road);
        const int64_t id = road.insert();
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value.
        EXPECT_GT(id, 0);
        return ClassFeatureID(db()->GetClassID(className), id);
    }

    // The stored design geometry of a definition row; null when none.
    kvon::Dom storedDesign(const ClassFeatureID& definition) const
    {
        kvon::ConstrainedDefinition def(db());
        if (!def.queryID(definition.featureID))
            return kvon::Dom();
        const kvon::Dom stored = kvon::Dom::FromJson(
            QString::fromStdWString(def.get(kvon::DesignGeometryFeaturizerBase::_DesignGeometry()).AsString())
                .toStdString());
        def.endQuery();
        return stored;
    }

    // An invalid table counts as zero definitions, so the count can also be taken while the
    // database has no such class.
    int64_t definitions() const
    {
        kvon::ConstrainedDefinition table(db());
        return table.isValid() ? table.queryCount() : 0;
    }

    // A snapshot for before-and-after comparison: the geometry bytes followed by the parent guid
    // and table. A null is written as "-" to tell it from an empty string. Changes to other
    // columns, such as the style or the lanes, do not show in it.
    QByteArray roadRow(const ClassFeatureID& id) const
    {
        kvon::DatabaseTable table(db(), id.classID);
        if (!table.queryID(id.featureID))
            return {};
        QByteArray row = table.getGeometry();
        for (const std::wstring& c : {kvon::CityObject::_ParentGuid(), kvon::CityObject::_ParentTable()})
            row += QString::fromStdWString(table.get(c).IsNull() ? L"-" : table.get(c).AsString()).toUtf8();
        return row;
    }

    // The frame handed to the converters. Passing a null pointer in its place is the case that
    // must be refused.
    kvon::LocalCSTransforms transforms{nullptr, false};

private:
    int m_roads = 0;
};

// Follows one successful conversion through everything it writes: the definition row, its stored
// geometry, the street's new parent and style, the removed markup, and the road model loaded from
// the result.
TEST_F(RoadToComponentRoadTest, AStreetDrawnOverAMarkupBecomesADefinitionWithItsProfile)
{
    ASSERT_TRUE(view);
    const std::wstring markupGuid = addMarkup();
    const ClassFeatureID road = addRoad(L"Street", kvon::Markup::DbTableName(), markupGuid);

    OrivRoadToComponentRoadConverter converter(db(), &transforms, kvon::UC_Metric, L"Standards", road);
    ASSERT_TRUE(converter.convert()) << converter.lastError();
    EXPECT_FALSE(converter.canceled());
    EXPECT_EQ(converter.lanesForward(), 1);
    EXPECT_EQ(converter.lanesBackward(), 1);

    // Valid only after a successful convert(); the failing and cancelled cases below expect it to
    // be invalid.
    const ClassFeatureID definition = converter.definitionID();
    ASSERT_TRUE(definition.isValid());
    kvon::ConstrainedDefinition def(db());
    ASSERT_TRUE(def.queryID(definition.featureID));
    const std::wstring definitionGuid = def.getGuid();
    EXPECT_EQ(def.getAssetType(), L"Street");
    // The definition refers back to the street by guid, and {road-1} is the first road addRoad
    // made in this test.
    EXPECT_EQ(def.get(kvon::ConstrainedDefinition::_DefaultAssetGuid()).AsString(), L"{road-1}");
    EXPECT_EQ(def.get(kvon::ConstrainedDefinition::_DesignStandards()).AsString(), L"Standards");
    const kvon::Dom stored = kvon::Dom::FromJson(
        QString::fromStdWString(def.get(kvon::DesignGeometryFeaturizerBase::_DesignGeometry()).AsString())
            .toStdString());
    def.endQuery();
    // One vertex for each of the three drawn points. The profile may be fitted with fewer points
    // than were drawn, so only its two ends are required.
    EXPECT_EQ(stored["Vertices"].size(), 3u);
    EXPECT_GE(stored["Profile"].size(), 2u);

    // The samples are the street's own elevations along the new alignment.
    ASSERT_EQ(converter.profileSamples().size(), 3u);
    // In a sample x is the station and y the elevation. The corner lies 200 m along the line at
    // height 14, and the end at 200 + 200 = 400.
    EXPECT_NEAR(converter.profileSamples()[1].x, 200.0, 1e-6);
    EXPECT_NEAR(converter.profileSamples()[1].y, 14.0, 1e-9);
    EXPECT_NEAR(converter.profileSamples()[2].x, 400.0, 1e-6);

    kvon::Road street(db(), road.classID);
    ASSERT_TRUE(street.queryID(road.featureID));
    EXPECT_EQ(street.getParentGuid(), definitionGuid);
    EXPECT_EQ(street.get(kvon::CityObject::_ParentTable()).AsString(), kvon::ConstrainedDefinition::DbTableName());
    // Styled with the assembly made from its street style, which the tiles
    // sweep as a component road.
    const std::wstring style = street.get(kvon::CityFeature::_ManualStyle()).AsString();
    EXPECT_EQ(style, converter.assemblyStyle());
    ASSERT_FALSE(style.empty());
    // The new style begins with a brace, so it is not a plain name like the "Main Street" the road
    // was inserted with.
    EXPECT_EQ(style.front(), L'{');
    kvon::TileMeshGenerator::RoadSection section;
    // Resolves the stored style against the styles in the source tree. Success with a non-empty
    // section shows that the text in the row is usable and not only that it equals what the
    // converter reports.
    const kvon::ComponentRoadSections sections(
        (oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary/Styles/").toStdWString(), nullptr);
    EXPECT_TRUE(sections.sectionOf(style, section));
    EXPECT_FALSE(section.parts.empty());
    kvon::GeometryBuffer geometry;
    ASSERT_TRUE(street.getGeometryBuffer(geometry));
    EXPECT_GE(geometry.point_count(), 3u);
    street.endQuery();

    // The markup is looked up by guid, so the zero speaks of the street's former parent and not of
    // other markups.
    kvon::Markup markups(db());
    EXPECT_EQ(markups.queryCount(kvon::DatabaseTable::CreateFilterByGuid(markupGuid)), 0);

    // Loads the definition through the cache as a road model, which checks that the written row
    // can be read back as a design road.
    const auto roadModel = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
        kvon::ModelCore::CacheManager::GenerateContext(db()), definition);
    ASSERT_TRUE(roadModel);
    ASSERT_TRUE(roadModel->getDesignGeometry());
    EXPECT_TRUE(roadModel->isComponentRoad()) << "its sections come from its assembly";
}

// The converted street's function and speed follow the model's road design
// standards: a function they do not list becomes their default for the
// lanes (half of both directions when each has one), a missing speed their
// speed for the function.
TEST_F(RoadToComponentRoadTest, TheConvertedStreetTakesItsFunctionAndSpeedFromTheStandards)
{
    ASSERT_TRUE(view);
    const dgstandards::ShippedStandardsFolder standardsFolder;
    ASSERT_TRUE(standardsFolder.ready());

    struct Case {
        const wchar_t* standards;
        int forward, backward;
        const wchar_t* function;
        double speed;
        const wchar_t* storedFunction;
        double storedSpeed;
    };
    // The lanes of both directions are halved before the lookup: (2 + 2) / 2 = 2 gives Local and
    // (3 + 3) / 2 = 3 gives Collector. Function and speed are settled separately, so the unlisted
    // Boulevard becomes Local but keeps its 80. A speed of -5 counts as missing, so Freeway gets
    // 110.
    const Case cases[] = {
        {L"AASHTO_Metric_2011", 2, 2, L"", 0.0, L"Local", 50.0},
        {L"AASHTO_Metric_2011", 3, 3, L"", 0.0, L"Collector", 70.0},
        {L"AASHTO_Metric_2011", 2, 2, L"Boulevard", 80.0, L"Local", 80.0},
        {L"AASHTO_Metric_2011", 1, 1, L"Freeway", -5.0, L"Freeway", 110.0},
        // Without standards the street keeps what it had.
        {L"Missing", 2, 2, L"Boulevard", 0.0, L"Boulevard", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << QString::fromWCharArray(c.standards).toStdString() << " "
                                        << QString::fromWCharArray(c.function).toStdString() << " " << c.speed);
        // A new road for each case, because a converted road belongs to a definition and would be
        // refused the next time.
        const ClassFeatureID road = addRoad(L"Street", L"", L"");
        {
            // addRoad always stores one lane each way, so the case's values are written by a
            // separate update. The block ends the row object's life before the converter reads the
            // same row.
            kvon::Road row(db(), road.classID);
            ASSERT_TRUE(row.queryID(road.featureID));
            row.set(kvon::Road::_LanesForward(), c.forward);
            row.set(kvon::Road::_LanesBackward(), c.backward);
            row.set(kvon::Road::_Function(), std::wstring(c.function));
            row.set(kvon::Road::_MaxSpeed(), c.speed);
            ASSERT_TRUE(row.update());
        }
        OrivRoadToComponentRoadConverter converter(db(), &transforms, kvon::UC_Metric, c.standards, road);
        ASSERT_TRUE(converter.convert()) << converter.lastError();
        kvon::Road street(db(), road.classID);
        ASSERT_TRUE(street.queryID(road.featureID));
        EXPECT_EQ(street.get(kvon::Road::_Function()).AsString(), c.storedFunction);
        EXPECT_DOUBLE_EQ(street.get(kvon::Road::_MaxSpeed()).AsReal(), c.storedSpeed);
        street.endQuery();
    }
}

// A street without a style of its own is converted with the one its style
// rule chose: a street style of three lanes forward and two back, which no
// other style has.
TEST_F(RoadToComponentRoadTest, AStreetStyledByItsRuleConvertsWithThatStyle)
{
    ASSERT_TRUE(view);
    QFile shipped(oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary/Styles/Default/Street.PraxItem");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // Starting from a shipped style keeps the body complete; only the two lane counts are changed,
    // which makes them recognisable in the result.
    kvon::Dom body = kvon::Dom::FromJson(shipped.readAll().toStdString())["EmbeddedData"];
    ASSERT_TRUE(body.isObject());
    body["lanes"]["countForward"] = 3;
    body["lanes"]["countBackward"] = 2;
    const std::wstring wide = QString::fromStdString(body.ToJson()).toStdWString();

    // Clears what addRoad filled in. Without a manual style the rule style has to be used, and
    // with null lane columns the counts 3 and 2 can only come from that style. The callback runs
    // inside addRoad, so capturing the text by reference is enough.
    const ClassFeatureID road = addRoad(L"Street", L"", L"", true, [&wide](kvon::Road& r) {
        r.set(kvon::CityFeature::_ManualStyle(), fdo::Value());
        r.set(kvon::CityFeature::_RuleStyle(), wide);
        r.set(kvon::Road::_LanesForward(), fdo::Value());
        r.set(kvon::Road::_LanesBackward(), fdo::Value());
    });
    OrivRoadToComponentRoadConverter converter(db(), &transforms, kvon::UC_Metric, L"", road);
    ASSERT_TRUE(converter.convert()) << converter.lastError();
    EXPECT_EQ(converter.lanesForward(), 3);
    EXPECT_EQ(converter.lanesBackward(), 2);
    EXPECT_FALSE(converter.assemblyStyle().empty());
}

TEST_F(RoadToComponentRoadTest, AStreetThatCannotBeConvertedLeavesTheModelAsItWas)
{
    ASSERT_TRUE(view);
    const ClassFeatureID building(db()->GetClassID(L"Building"), 1);
    // The parent table alone marks the street as part of a design road; no definition with this
    // guid is inserted here.
    const ClassFeatureID inDesign = addRoad(L"Street", kvon::ConstrainedDefinition::DbTableName(), L"{some-design}");
    const ClassFeatureID bare = addRoad(L"Street", L"", L"", false);
    // Has nothing wrong with it: in the table below it is refused only for its null frame, which
    // is why it can be converted at the end.
    const ClassFeatureID plain = addRoad(L"Street", L"", L"");
    // Refused only when the street is re-parented, after the definition
    // and its geometry were written: they are taken back.
    const ClassFeatureID track = addRoad(L"Track", L"", L"");
    // Created up front, so that definitions() counts an existing table on both sides of every
    // case.
    kvon::DesignGeometryFeaturizerBase::EnsureConstrainedDefinitionClass(db());

    struct Case {
        const char* what;
        ClassFeatureID road;
        const kvon::LocalCSTransforms* frame;
        bool canConvert;
    };
    // canConvert() is a check made before writing. It turns down the first four cases, while Track
    // passes it and fails inside convert(), so that row is the one that tests the rollback.
    const Case cases[] = {
        {"not a road", building, &transforms, false},
        {"part of a design road", inDesign, &transforms, false},
        {"no geometry", bare, &transforms, false},
        {"no frame", plain, nullptr, false},
        {"cannot point to its definition", track, &transforms, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken inside the loop, so each case is compared with the state just before it and not
        // with the start of the test.
        const int64_t before = definitions();
        const QByteArray row = roadRow(c.road);
        OrivRoadToComponentRoadConverter converter(db(), c.frame, kvon::UC_Metric, L"", c.road);
        EXPECT_EQ(converter.canConvert(), c.canConvert);
        EXPECT_FALSE(converter.convert());
        EXPECT_FALSE(converter.lastError().empty());
        // After a rollback the ID must not name the definition that was written for a moment and
        // removed again.
        EXPECT_FALSE(converter.definitionID().isValid());
        EXPECT_EQ(definitions(), before);
        EXPECT_EQ(roadRow(c.road), row);
    }
    // The model still writes after a taken-back conversion.
    OrivRoadToComponentRoadConverter converter(db(), &transforms, kvon::UC_Metric, L"", plain);
    EXPECT_TRUE(converter.convert()) << converter.lastError();
}

TEST_F(RoadToComponentRoadTest, TheDesignStandardsGiveAMissingFunctionAndSpeed)
{
    ASSERT_TRUE(view);
    // A small set: functions by lane count and their default speeds.
    QTemporaryDir resources;
    ASSERT_TRUE(QDir(resources.path()).mkpath(QStringLiteral("Standards")));
    // The file is closed when the lambda returns, so its text is on disk before a converter reads
    // it. A failed ASSERT in here leaves only the lambda and not the test.
    const auto write = [&resources](const char* name, const char* text) {
        QFile file(QDir(resources.path()).filePath(QStringLiteral("Standards/") + QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // The metadata file shares its base name with the set and declares it to be of the Road kind.
    write("Town.clp.metadata", R"({"domain-sub-type": "Road"})");
    write("Town.clp", R"({"unit-culture": 0,
        "functions": [{"name": "Local", "default-speed": 50}, {"name": "Collector", "default-speed": 70}],
        "default-function-by-lanes": [{"lanes": 1, "function": "Local"}, {"lanes": 2, "function": "Collector"}],
        "design-speeds": [{"speed": 50, "default-radius": 100, "minimum-radius": 80, "spiral-in": 0,
                           "spiral-out": 0, "max-superelevation": 0.06, "runoff-length": 30}]})");
    // The resource path belongs to the application and not to this test, so the old one is
    // remembered and put back at the end.
    const QString shipped = app->GetResourceDataPath();
    ASSERT_TRUE(app->SetResourceDataPath(resources.path()));

    // With the set above, 2 + 2 lanes halve to 2 and give Collector with 70, and 1 + 1 halve to 1
    // and give Local with 50. The speed 0.05 is stored but so small that it counts as missing,
    // hence 50. An unlisted function is replaced while a usable speed of 60 stays.
    const struct {
        const char* what;
        const wchar_t* standards;
        int lanesForward, lanesBackward;
        const wchar_t* function; // nullptr: none stored
        double speed;            // 0: none stored
        const wchar_t* wantFunction;
        double wantSpeed;
    } cases[] = {
        {"two lanes each way, nothing stored", L"Town", 2, 2, nullptr, 0, L"Collector", 70},
        {"one lane each way", L"Town", 1, 1, nullptr, 0.05, L"Local", 50},
        {"a function the set does not list", L"Town", 1, 1, L"Boulevard", 60, L"Local", 60},
        {"a listed function and a speed", L"Town", 2, 2, L"Local", 70, L"Local", 70},
        {"no such standards", L"Elsewhere", 2, 2, L"Boulevard", 0, L"Boulevard", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built by hand and not with addRoad, so the row has no name, style or parent, and its
        // function and speed stay null unless the case gives them.
        kvon::Road avenue(db(), db()->GetClassID(L"Avenue"));
        avenue.setGuid(QUuid::createUuid().toString().toStdWString());
        avenue.set(kvon::Road::_LanesForward(), c.lanesForward);
        avenue.set(kvon::Road::_LanesBackward(), c.lanesBackward);
        if (c.function)
            avenue.set(kvon::Road::_Function(), std::wstring(c.function));
        if (c.speed != 0)
            avenue.set(kvon::Road::_MaxSpeed(), c.speed);
        avenue.setGeometryBuffer(line(drawn));
        const ClassFeatureID road(db()->GetClassID(L"Avenue"), avenue.insert());
        ASSERT_GT(road.featureID, 0);

        OrivRoadToComponentRoadConverter converter(db(), &transforms, kvon::UC_Metric, c.standards, road);
        ASSERT_TRUE(converter.convert()) << converter.lastError();
        kvon::Road stored(db(), road.classID);
        ASSERT_TRUE(stored.queryID(road.featureID));
        const fdo::Value function = stored.get(kvon::Road::_Function());
        const fdo::Value speed = stored.get(kvon::Road::_MaxSpeed());
        // Null is read as an empty string or 0, because without standards a column that was never
        // set may stay null.
        EXPECT_EQ(function.IsNull() ? std::wstring() : function.AsString(), c.wantFunction);
        EXPECT_DOUBLE_EQ(speed.IsNull() ? 0.0 : speed.AsReal(), c.wantSpeed);
        // Holds for the case without standards too: their absence does not stop the conversion.
        EXPECT_EQ(stored.get(kvon::CityObject::_ParentTable()).AsString(), kvon::ConstrainedDefinition::DbTableName());
        stored.endQuery();
    }
    app->SetResourceDataPath(shipped);
}

TEST_F(RoadToComponentRoadTest, AListConvertsOnlyFreeRoadsOfTheBaseClassAndReportsWhatChanged)
{
    ASSERT_TRUE(view);
    // Streets of another road class, buildings and roads of a design road
    // are passed over; the sample's own roads cannot point to a definition
    // (their class keeps no parent), so they are not converted either and
    // the model stays as it was.
    const ClassFeatureID street = addRoad(L"Street", L"", L"");
    const ClassFeatureID building(db()->GetClassID(L"Building"), 1);
    const ClassFeatureID sampleRoad(db()->GetClassID(kvon::Road::BaseClassName()), 1);
    ASSERT_GE(sampleRoad.classID, 0);
    const QByteArray before = roadRow(sampleRoad);
    const int64_t definitionsBefore = definitions();

    // Every output starts with something the call must not leave behind: a stale pair in the map,
    // a class in the set, a region with a point, and a raised cancel flag. The empty results below
    // therefore show that they were reset and not merely left alone.
    std::map<ClassFeatureID, ClassFeatureID> converted{{street, street}};
    std::set<short> changed{7};
    kvon::BBox2d region;
    region.extend(kvon::Vec2d(1, 1));
    bool cancelled = true;
    // Each of the three roads is passed over for its own reason, and a list in which nothing is
    // converted is not a cancelled one.
    kvon::FeatureEditGizmo::ConvertToComponentRoads(db(), &transforms, true, {street, building, sampleRoad},
                                                    converted, changed, region, cancelled);
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(converted.empty());
    EXPECT_TRUE(changed.empty());
    EXPECT_FALSE(region.isValid());
    EXPECT_EQ(roadRow(sampleRoad), before);
    EXPECT_EQ(definitions(), definitionsBefore);

    // Without a frame nothing is touched but the map.
    converted = {{street, street}};
    changed = {7};
    kvon::FeatureEditGizmo::ConvertToComponentRoads(db(), nullptr, true, {street}, converted, changed, region,
                                                    cancelled);
    EXPECT_TRUE(converted.empty());
    EXPECT_EQ(changed, std::set<short>{7});
}

// The road's elevation offsets move into its profile: a PVI at station s of
// a road of length L rises by (to - from) s / L + from + offset, and the row
// keeps no offset; the row gets the default roadside grading.
TEST_F(RoadToComponentRoadTest, TheRoadsElevationOffsetsRaiseItsProfileAndItGetsDefaultGrading)
{
    ASSERT_TRUE(view);
    // The first case slopes from 1 to 3, the second lifts the whole road by 0.5, and the third has
    // nothing to add, so the drawn heights must come through unchanged.
    const struct {
        double offset, from, to;
    } cases[] = {{0, 1, 3}, {0.5, 0, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.from << " " << c.to);
        const ClassFeatureID road = addRoad(L"Parkway", L"", L"", true, [&](kvon::Road& row) {
            row.set(L"ElevationOffset", c.offset);
            row.set(L"ElevationOffsetFrom", c.from);
            row.set(L"ElevationOffsetTo", c.to);
        });
        OrivRoadToComponentRoadConverter converter(db(), &transforms, kvon::UC_Metric, L"", road);
        ASSERT_TRUE(converter.convert()) << converter.lastError();
        ASSERT_EQ(converter.profileSamples().size(), 3u);

        // Parsed from the stored text, so the profile checked here is the one a later reader of
        // the definition gets.
        const auto read = kvon::DesignGeometryDef::fromDom(storedDesign(converter.definitionID()));
        ASSERT_TRUE(read);
        const kvon::DesignGeom::VProfile& profile = read->getConstraintManager()->vertical();
        ASSERT_GE(profile.getPVICount(), 2u);
        const double length = read->getConstraintManager()->horizontal().length();
        ASSERT_NEAR(length, 400.0, 1e-6);
        // Drawn through (0, 10), (200, 14), (400, 12); fitted within 10.
        const double drawnAt[] = {10, 14, 12};
        // The fit may keep fewer PVIs than there were drawn points, so a PVI's index says nothing
        // about its drawn height. Each one is matched by station to the nearest sample instead.
        for (size_t i = 0; i < profile.getPVICount(); ++i) {
            const kvon::DesignGeom::PVI pvi = profile.pvi(i);
            // Has to stay a reference: its address gives the index used below.
            const auto& sample = *std::min_element(
                converter.profileSamples().begin(), converter.profileSamples().end(),
                [&](const kvon::Vec2d& a, const kvon::Vec2d& b) {
                    return std::fabs(a.x - pvi.station) < std::fabs(b.x - pvi.station);
                });
            ASSERT_NEAR(sample.x, pvi.station, 1e-6) << "a PVI stands on a sample";
            // Case one at station 200 of 400: (3 - 1) * 200 / 400 + 1 + 0 = 2, so the drawn 14
            // becomes 16. The start rises from 10 to 11 and the end from 12 to 15.
            const double raise = (c.to - c.from) * pvi.station / length + c.from + c.offset;
            // The samples stand in drawing order, so the distance of the matched sample from the
            // start of the vector is its index in drawnAt.
            EXPECT_NEAR(pvi.elevation, drawnAt[&sample - converter.profileSamples().data()] + raise, 1e-6);
        }

        kvon::Road row(db(), road.classID);
        ASSERT_TRUE(row.queryID(road.featureID));
        // The heights now live in the profile; an offset left in the row would be counted twice.
        for (const wchar_t* column : {L"ElevationOffset", L"ElevationOffsetFrom", L"ElevationOffsetTo"})
            EXPECT_EQ(row.get(column).AsReal(), 0.0) << QString::fromWCharArray(column).toStdString();
        const kvon::GradingData grading(row.get(kvon::Road::_GradingData()).AsString());
        EXPECT_TRUE(grading.isValid());
        EXPECT_DOUBLE_EQ(grading.getGradingLimit(), kvon::GradingData::defaultGradingData().getGradingLimit());
        row.endQuery();
    }
}

// A flat road takes its profile from the ground the view draws, and those
// ground points are its profile samples; without that ground it has none.
TEST_F(RoadToComponentRoadTest, AFlatRoadGetsItsProfileFromTheGround)
{
    ASSERT_TRUE(view);
    // The same ground the converter is expected to follow, used below as the independent source of
    // the expected elevation.
    const auto terrain = kvon::DesignGeometryGround::TerrainOfActiveView(db());
    ASSERT_TRUE(terrain) << "the sample's view draws its ground";
    // geometry = false keeps addRoad from storing the line with heights; the callback stores the
    // flat one in its place.
    const ClassFeatureID road =
        addRoad(L"Street", L"", L"", false, [&](kvon::Road& row) { row.setGeometryBuffer(flatDrawn()); });
    OrivRoadToComponentRoadConverter converter(db(), &transforms, kvon::UC_Metric, L"", road);
    ASSERT_TRUE(converter.convert()) << converter.lastError();
    const std::vector<kvon::Vec2d>& samples = converter.profileSamples();
    // One every 10 m over 400 m, and both ends.
    ASSERT_EQ(samples.size(), 41u);
    EXPECT_NEAR(samples.front().x, 0.0, 1e-9);
    EXPECT_NEAR(samples.back().x, 400.0, 1e-6);
    // Sample 25 stands at 25 * 10 = 250: the first leg uses up 200 and the other 50 go north from
    // the corner, which gives (500300, 5500150).
    EXPECT_NEAR(samples[25].x, 250.0, 1e-6);
    EXPECT_NEAR(samples[25].y, terrain->surveyedGroundElevation(500300, 5500150), 1e-6);

    EXPECT_GE(storedDesign(converter.definitionID())["Profile"].size(), 2u);

    // Without a ground to follow the road gets no profile and keeps its
    // heights over the ground.
    kvon::BrivoGraphicsContext* gc = view->graphicsContext();
    ASSERT_TRUE(gc);
    // Kept so that the view can get its ground back. While the source is null, the converter finds
    // no terrain to sample.
    const auto source = gc->tileMeshSource();
    gc->setTileMeshSource(nullptr);
    const ClassFeatureID raised = addRoad(L"Parkway", L"", L"", false, [&](kvon::Road& row) {
        row.setGeometryBuffer(flatDrawn());
        row.set(L"ElevationOffset", 2.5);
    });
    OrivRoadToComponentRoadConverter bare(db(), &transforms, kvon::UC_Metric, L"", raised);
    // The result is stored and the source restored before anything is asserted, so a failed
    // conversion can't leave the view without its ground.
    const bool converted = bare.convert();
    gc->setTileMeshSource(source);
    ASSERT_TRUE(converted) << bare.lastError();
    // No ground is not an error: the conversion succeeds with an empty profile. The 2.5 stays in
    // the row because there is no profile to carry it.
    EXPECT_TRUE(bare.profileSamples().empty());
    kvon::Road row(db(), raised.classID);
    ASSERT_TRUE(row.queryID(raised.featureID));
    EXPECT_EQ(row.get(L"ElevationOffset").AsReal(), 2.5);
    row.endQuery();
}

// A cancelled conversion (its list cancelled in the progress window) writes
// nothing, tells cancellation from failure, and the list stops without an
// undo step to make.
TEST_F(RoadToComponentRoadTest, ACancelledConversionLeavesTheModelAsItWas)
{
    ASSERT_TRUE(view);
    const std::wstring markupGuid = addMarkup();
    const ClassFeatureID road = addRoad(L"Street", kvon::Markup::DbTableName(), markupGuid);
    // Done before the count, so that the class exists on both sides of the comparison and a
    // cancelled run is not measured against a missing table.
    kvon::DesignGeometryFeaturizerBase::EnsureConstrainedDefinitionClass(db());
    const QByteArray row = roadRow(road);
    const int64_t before = definitions();
    {
        // The converter is not handed this progress; it notices the cancellation because the
        // object is alive while convert() runs. The block bounds that time, and cancel() has to
        // come before the conversion starts.
        kvon::Progress list(L"Converting roads", 1, true, false);
        list.cancel();
        OrivRoadToComponentRoadConverter converter(db(), &transforms, kvon::UC_Metric, L"", road);
        EXPECT_FALSE(converter.convert());
        // convert() returns false for a failure as well, so a caller has to ask canceled() to tell
        // the two apart.
        EXPECT_TRUE(converter.canceled());
        EXPECT_FALSE(converter.definitionID().isValid());

        std::map<ClassFeatureID, ClassFeatureID> converted;
        std::set<short> changed;
        kvon::BBox2d region;
        // Starts as false, so the true expected below must come from the call.
        bool cancelled = false;
        kvon::FeatureEditGizmo::ConvertToComponentRoads(db(), &transforms, false, {road}, converted, changed,
                                                        region, cancelled);
        EXPECT_TRUE(cancelled);
        EXPECT_TRUE(converted.empty());
        EXPECT_TRUE(changed.empty());
    }
    EXPECT_EQ(definitions(), before);
    EXPECT_EQ(roadRow(road), row);
    kvon::Markup markups(db());
    // The markup is removed only by a conversion that succeeds, so after a cancelled one it is
    // still there.
    EXPECT_EQ(markups.queryCount(kvon::DatabaseTable::CreateFilterByGuid(markupGuid)), 1);

    // With the cancelled progress gone, the same road converts in a new converter: neither the row
    // nor any lasting state remembers the cancellation.
    OrivRoadToComponentRoadConverter again(db(), &transforms, kvon::UC_Metric, L"", road);
    EXPECT_TRUE(again.convert()) << again.lastError();
    EXPECT_FALSE(again.canceled());
}

} // namespace rtcconvertertest
