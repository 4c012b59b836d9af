// A street drawn as a plain polyline becomes a component road in the real
// sample model: a constrained definition with its design geometry and
// profile, the street re-parented under it, the markup it was drawn with
// gone. A street that cannot be converted leaves the model as it was, also
// when the conversion fails after it started writing.

#include "Framework/Views/ViewTestSupport.h"
#include "ShippedStandardsFolder.h"

#include <Framework/Tools/DrawTools/DesignGeometry/OrivRoadToComponentRoadConverter.h>
#include <Framework/Tools/DrawTools/FeatureEditGizmo.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

namespace rtcconvertertest {

using kvon::ClassFeatureID;
using kvon::OrivRoadToComponentRoadConverter;
using kvon::Vec3d;

class RoadToComponentRoadTest : public viewtest::DocumentViewFixture {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        QString error;
        const std::vector<fdo::ColumnDef> parent = {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                                    {kvon::CityObject::_ParentTable(), fdo::DataType_String}};
        std::vector<fdo::ColumnDef> street = parent;
        for (const fdo::ColumnDef& c : std::vector<fdo::ColumnDef>{
                 {kvon::CityObject::_Name(), fdo::DataType_String},
                 {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                 {kvon::Road::_LanesForward(), fdo::DataType_Int32},
                 {kvon::Road::_LanesBackward(), fdo::DataType_Int32},
                 {kvon::Road::_Function(), fdo::DataType_String},
                 {kvon::Road::_MaxSpeed(), fdo::DataType_Double}})
            street.push_back(c);
        ASSERT_GE(db.AddClass(L"Street", 205, street, &error), 0) << error.toStdString();
        // A second road class that keeps its function and design speed.
        ASSERT_GE(db.AddClass(L"Avenue", 205, street, &error), 0) << error.toStdString();
        // A road class whose rows cannot point to a definition.
        ASSERT_GE(db.AddClass(L"Track", 205, {{kvon::CityObject::_Name(), fdo::DataType_String}}, &error), 0);
        std::vector<fdo::ColumnDef> markup = kvon::Markup::Columns();
        ASSERT_GE(db.AddClass(kvon::Markup::DbTableName(), kvon::ClassType_Markup, markup, &error), 0);
    }

    kvon::Database* db() const { return model->Db(); }

    static kvon::GeometryBuffer line(const std::vector<Vec3d>& points)
    {
        kvon::GeometryBuffer buffer(8, kvon::GeometryBuffer::Dim_XYZ, false);
        buffer.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        for (size_t i = 0; i < points.size(); ++i)
            buffer.AddPoint(i == 0, points[i]);
        return buffer;
    }

    const std::vector<Vec3d> drawn = {Vec3d(500100, 5500100, 10), Vec3d(500300, 5500100, 14),
                                      Vec3d(500300, 5500300, 12)};

    std::wstring addMarkup()
    {
        kvon::Markup markup(db());
        markup.setGuid(L"{markup-1}");
        markup.setGeometryBuffer(line(drawn));
        EXPECT_GT(markup.insert(), 0);
        return L"{markup-1}";
    }

    ClassFeatureID addRoad(const std::wstring& className, const std::wstring& parentTable,
                           const std::wstring& parentGuid, bool geometry = true)
    {
        kvon::Road road(db(), db()->GetClassID(className));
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
        const int64_t id = road.insert();
        EXPECT_GT(id, 0);
        return ClassFeatureID(db()->GetClassID(className), id);
    }

    int64_t definitions() const
    {
        kvon::ConstrainedDefinition table(db());
        return table.isValid() ? table.queryCount() : 0;
    }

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

    kvon::LocalCSTransforms transforms{nullptr, false};

private:
    int m_roads = 0;
};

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

    const ClassFeatureID definition = converter.definitionID();
    ASSERT_TRUE(definition.isValid());
    kvon::ConstrainedDefinition def(db());
    ASSERT_TRUE(def.queryID(definition.featureID));
    const std::wstring definitionGuid = def.getGuid();
    EXPECT_EQ(def.getAssetType(), L"Street");
    EXPECT_EQ(def.get(kvon::ConstrainedDefinition::_DefaultAssetGuid()).AsString(), L"{road-1}");
    EXPECT_EQ(def.get(kvon::ConstrainedDefinition::_DesignStandards()).AsString(), L"Standards");
    const kvon::Dom stored = kvon::Dom::FromJson(
        QString::fromStdWString(def.get(kvon::DesignGeometryFeaturizerBase::_DesignGeometry()).AsString())
            .toStdString());
    def.endQuery();
    EXPECT_EQ(stored["Vertices"].size(), 3u);
    EXPECT_GE(stored["Profile"].size(), 2u);

    // The samples are the street's own elevations along the new alignment.
    ASSERT_EQ(converter.profileSamples().size(), 3u);
    EXPECT_NEAR(converter.profileSamples()[1].x, 200.0, 1e-6);
    EXPECT_NEAR(converter.profileSamples()[1].y, 14.0, 1e-9);
    EXPECT_NEAR(converter.profileSamples()[2].x, 400.0, 1e-6);

    kvon::Road street(db(), road.classID);
    ASSERT_TRUE(street.queryID(road.featureID));
    EXPECT_EQ(street.getParentGuid(), definitionGuid);
    EXPECT_EQ(street.get(kvon::CityObject::_ParentTable()).AsString(), kvon::ConstrainedDefinition::DbTableName());
    EXPECT_EQ(street.get(kvon::CityFeature::_ManualStyle()).AsString(), L"Main Street");
    kvon::GeometryBuffer geometry;
    ASSERT_TRUE(street.getGeometryBuffer(geometry));
    EXPECT_GE(geometry.point_count(), 3u);
    street.endQuery();

    kvon::Markup markups(db());
    EXPECT_EQ(markups.queryCount(kvon::DatabaseTable::CreateFilterByGuid(markupGuid)), 0);

    const auto roadModel = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
        kvon::ModelCore::CacheManager::GenerateContext(db()), definition);
    ASSERT_TRUE(roadModel);
    ASSERT_TRUE(roadModel->getDesignGeometry());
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
        const ClassFeatureID road = addRoad(L"Street", L"", L"");
        {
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

TEST_F(RoadToComponentRoadTest, AStreetThatCannotBeConvertedLeavesTheModelAsItWas)
{
    ASSERT_TRUE(view);
    const ClassFeatureID building(db()->GetClassID(L"Building"), 1);
    const ClassFeatureID inDesign = addRoad(L"Street", kvon::ConstrainedDefinition::DbTableName(), L"{some-design}");
    const ClassFeatureID bare = addRoad(L"Street", L"", L"", false);
    const ClassFeatureID plain = addRoad(L"Street", L"", L"");
    // Refused only when the street is re-parented, after the definition
    // and its geometry were written: they are taken back.
    const ClassFeatureID track = addRoad(L"Track", L"", L"");
    kvon::DesignGeometryFeaturizerBase::EnsureConstrainedDefinitionClass(db());

    struct Case {
        const char* what;
        ClassFeatureID road;
        const kvon::LocalCSTransforms* frame;
        bool canConvert;
    };
    const Case cases[] = {
        {"not a road", building, &transforms, false},
        {"part of a design road", inDesign, &transforms, false},
        {"no geometry", bare, &transforms, false},
        {"no frame", plain, nullptr, false},
        {"cannot point to its definition", track, &transforms, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t before = definitions();
        const QByteArray row = roadRow(c.road);
        OrivRoadToComponentRoadConverter converter(db(), c.frame, kvon::UC_Metric, L"", c.road);
        EXPECT_EQ(converter.canConvert(), c.canConvert);
        EXPECT_FALSE(converter.convert());
        EXPECT_FALSE(converter.lastError().empty());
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
    const auto write = [&resources](const char* name, const char* text) {
        QFile file(QDir(resources.path()).filePath(QStringLiteral("Standards/") + QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("Town.clp.metadata", R"({"domain-sub-type": "Road"})");
    write("Town.clp", R"({"unit-culture": 0,
        "functions": [{"name": "Local", "default-speed": 50}, {"name": "Collector", "default-speed": 70}],
        "default-function-by-lanes": [{"lanes": 1, "function": "Local"}, {"lanes": 2, "function": "Collector"}],
        "design-speeds": [{"speed": 50, "default-radius": 100, "minimum-radius": 80, "spiral-in": 0,
                           "spiral-out": 0, "max-superelevation": 0.06, "runoff-length": 30}]})");
    const QString shipped = app->GetResourceDataPath();
    ASSERT_TRUE(app->SetResourceDataPath(resources.path()));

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
        EXPECT_EQ(function.IsNull() ? std::wstring() : function.AsString(), c.wantFunction);
        EXPECT_DOUBLE_EQ(speed.IsNull() ? 0.0 : speed.AsReal(), c.wantSpeed);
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

    std::map<ClassFeatureID, ClassFeatureID> converted{{street, street}};
    std::set<short> changed{7};
    kvon::BBox2d region;
    region.extend(kvon::Vec2d(1, 1));
    bool cancelled = true;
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

} // namespace rtcconvertertest
