// A component road that keeps its own components, meshed by the real tile
// generator with the shipped assembly: a lane's taper narrows the road from
// the taper's start to its end (slices across the mesh at stations), a
// component's own material colours only that component, and a road that
// keeps no components is swept with its style's section as before; a street
// row of a converted road is drawn by its definition's components, each
// part named by its component.

#include <Framework/ComponentRoadSections.h>
#include <Framework/DecorationPartModels.h>
#include <Framework/FeatureStyleColors.h>
#include <Framework/PlacedModelStyles.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Road.h>
#include <Oriv_Data/TransportationBase.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/HorizGeomInfo.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/RoadZones.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelEvaluationEngine/RoadData.h>
#include <Oriv_Platform/Files/PathResolver.h>
#include <Oriv_Visualization/ModelInstances.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Styles/parametric/CatalogManager.h>
#include <Styles/parametric/ParametricInstanceManager.h>
#include <Styles/parametric/ParametricPartMesher.h>
#include <Styles/parametric/workers/WorkerProcess.h>
#include <common/FuzzLoop.h>
#include <common/ModelCoreServicesStub.h>

#include "common/TileMeshModel.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

using namespace kvon;
using oriv::test::TileMeshModel;

namespace {

const Color kComponentRoadRed(0xFF, 0x00, 0x00, 0xFF);

// The drawn section at `station` (metres from the road's start): its
// stretch's two ends blended there, as the mesh is.
TileMeshGenerator::RoadSection sectionAlong(const std::vector<TileMeshGenerator::RoadStretch>& stretches,
                                            double station)
{
    for (const auto& stretch : stretches) {
        if (station < stretch.from || station > stretch.to || stretch.atFrom.parts.size() != stretch.atTo.parts.size())
            continue;
        const double t = stretch.to > stretch.from ? (station - stretch.from) / (stretch.to - stretch.from) : 0.0;
        TileMeshGenerator::RoadSection out = stretch.atFrom;
        for (size_t p = 0; p < out.parts.size(); ++p)
            for (size_t k = 0; k < out.parts[p].outline.size() && k < stretch.atTo.parts[p].outline.size(); ++k)
                out.parts[p].outline[k] =
                    stretch.atFrom.parts[p].outline[k] * (1.0 - t) + stretch.atTo.parts[p].outline[k] * t;
        return out;
    }
    return {};
}

// A part's offsets across the road, lowest first.
std::pair<double, double> partSpan(const TileMeshGenerator::RoadSection::Part& part)
{
    double low = INFINITY, high = -INFINITY;
    for (const Vec2d& p : part.outline) {
        low = std::min(low, p.x);
        high = std::max(high, p.x);
    }
    return {low, high};
}

// The highest point of a section at an offset across it; -inf where none lies.
double topAt(const TileMeshGenerator::RoadSection& section, double x)
{
    double top = -INFINITY;
    for (const auto& part : section.parts)
        for (const Vec2d& p : part.outline)
            if (std::fabs(p.x - x) < 1e-6)
                top = std::max(top, p.y);
    return top;
}

} // namespace

// Not in the anonymous namespace: in a unity batch, tests deriving from
// it would warn (-Wsubobject-linkage).
class ComponentRoadSectionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        styles = (oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary/Styles/").toStdWString();
        colors = std::make_shared<FeatureStyleColors>(styles);
        sections = std::make_shared<ComponentRoadSections>(styles, colors);
        design = features.addClass(L"ConstrainedDefinition", ClassType_ConstrainedDefinition,
                                   {{CityFeature::_ManualStyle(), fdo::DataType_String},
                                    {DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::DataType_String},
                                    {ConstrainedDefinition::_AssetType(), fdo::DataType_String}});
        ASSERT_GE(design, 0) << features.error.toStdString();
        // The shipped assembly: lane, curb and sidewalk on each side.
        QFile file(QString::fromStdWString(styles) + QStringLiteral("Component/Two Lane Urban.PraxItem"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bool read = false;
        const Dom style = Dom::FromJson(file.readAll().toStdString(), &read);
        ASSERT_TRUE(read);
        references = style["EmbeddedData"]["references"];
        ASSERT_EQ(references.size(), 6u);
        TileMeshGenerator::RoadSection whole;
        ASSERT_TRUE(sections->sectionOf(L"Component/Two Lane Urban", whole));
        ASSERT_EQ(whole.parts.size(), 6u);
        const auto width = [&](size_t part) {
            double low = INFINITY, high = -INFINITY;
            for (const Vec2d& p : whole.parts[part].outline) {
                low = std::min(low, p.x);
                high = std::max(high, p.x);
            }
            return high - low;
        };
        laneWidth = width(3);
        for (const auto& part : whole.parts)
            for (const Vec2d& p : part.outline)
                halfWidth = std::max(halfWidth, p.x);
        ASSERT_GT(laneWidth, 2.0);
    }

    // The line of the road: 200 m north from (100, 50).
    static GeometryBuffer roadLine()
    {
        GeometryBuffer g(2, GeometryBuffer::Dim_XY, false);
        g.SetGeometryType(GeometryBuffer::GT_LineString);
        g.MoveTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 50, 0.0);
        g.LineTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 250, 0.0);
        return g;
    }

    // A 200 m road north from (100, 50) keeping `components`, or none.
    int64_t addRoad(const ComponentModel::ComponentRoadModel* components)
    {
        return features.add(design, roadLine(), [&](CityObject& row) {
            row.set(CityFeature::_ManualStyle(), L"Component/Two Lane Urban");
            Dom stored = Dom::Object();
            if (components)
                stored[ComponentModel::ComponentRoadModel::STORED_MEMBER] = components->toDom();
            row.set(DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::Value(stored.ToJson()));
        });
    }

    // A street class whose rows may name a definition as their parent.
    ClassID addStreets()
    {
        return features.addClass(L"Street", ClassType_Road,
                                 {{CityFeature::_ManualStyle(), fdo::DataType_String},
                                  {CityObject::_ParentTable(), fdo::DataType_String},
                                  {CityObject::_ParentGuid(), fdo::DataType_String}});
    }

    // A street row along the road naming the definition `guid` as its parent.
    int64_t addStreet(ClassID streets, const std::wstring& guid, const std::function<void(CityObject&)>& more)
    {
        return features.add(streets, roadLine(), [&](CityObject& row) {
            row.set(CityObject::_ParentTable(), L"ConstrainedDefinition");
            row.setParentGuid(guid);
            more(row);
        });
    }

    // The shipped assembly's components with the right lane 0.5 m wider.
    ComponentModel::ComponentRoadModel widerRightLane(int64_t& rightLane)
    {
        ComponentModel::ComponentRoadModel components;
        EXPECT_TRUE(components.initialize(references, 0.0, 200.0));
        rightLane = components.sectionAt(0.0)[3]["id"].asInt();
        EXPECT_TRUE(components.setComponentAttribute(rightLane, "width", laneWidth + 0.5));
        return components;
    }

    // A road keeping `components`, its definition row known by `guid`.
    int64_t addRoadWithGuid(const ComponentModel::ComponentRoadModel& components, const std::wstring& guid)
    {
        const int64_t definition = addRoad(&components);
        CityObject row(features.db.get(), design);
        EXPECT_TRUE(row.queryID(definition));
        row.setGuid(guid);
        EXPECT_TRUE(row.update());
        return definition;
    }

    // The definition row `row` keeps `geometry` with `components`, for a
    // street row (its asset type names the class).
    void storeStreetDefinition(int64_t row, const DesignGeometryDef& geometry,
                               const ComponentModel::ComponentRoadModel& components)
    {
        Dom stored = geometry.toDom();
        stored[ComponentModel::ComponentRoadModel::STORED_MEMBER] = components.toDom();
        CityObject definition(features.db.get(), design);
        ASSERT_TRUE(definition.queryID(row));
        definition.set(DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::Value(stored.ToJson()));
        definition.set(ConstrainedDefinition::_AssetType(), L"Street");
        ASSERT_TRUE(definition.update());
    }

    struct Drawn {
        std::vector<Vec3d> triangles; // three corners each, metres from the line's start
        std::vector<Color> colors;    // one per triangle
    };
    // `instances`: the models placed with the tiles, as the view takes them
    // (the shipped 3-D model styles, their files in the shared assets).
    // `placedModels`: the placed models taken in place of the shipped 3-D model styles.
    Drawn mesh(ClassID drawnClass = -1, std::vector<int64_t>* parts = nullptr,
               std::vector<std::shared_ptr<const ModelInstances>>* instances = nullptr,
               TileMeshGenerator::PlacedModelProvider placedModels = nullptr)
    {
        if (drawnClass == -1)
            drawnClass = design;
        TileMeshGenerator generator(features.db.get());
        generator.setColorProvider(FeatureStyleColors::Provider(colors));
        generator.setRoadSectionProvider(ComponentRoadSections::Provider(sections));
        generator.setRoadStretchProvider(ComponentRoadSections::StretchProvider(sections));
        generator.setRoadModelProvider(ComponentRoadSections::ModelProvider(sections));
        if (instances && placedModels) {
            generator.setPlacedModelProvider(std::move(placedModels));
        } else if (instances) {
            PathResolver resolver;
            resolver.push((oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary/SharedAssets/").toStdWString());
            generator.setPlacedModelProvider(
                PlacedModelStyles::Provider(std::make_shared<PlacedModelStyles>(styles, resolver, std::wstring())));
        }
        Drawn drawn;
        const auto visit = [&](const SceneMesh& m) {
            for (size_t t = 0; t < m.triangleCount(); ++t) {
                if (m.triangleObject(t).classID() != drawnClass)
                    continue;
                if (parts)
                    parts->push_back(m.triangleObject(t).featurePartID());
                for (int k = 0; k < 3; ++k)
                    drawn.triangles.push_back(m.position(m.indices[3 * t + k])
                                              - Vec3d(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 50, 0));
                drawn.colors.push_back(m.colors[m.indices[3 * t]]);
            }
        };
        for (const Layer& layer : Layer::GetLayers(features.db.get())) {
            const TileSetInfo set(layer.getID(), layer.getName(), layer.getClassIDs(), layer.isGround(), nullptr);
            for (const TileCoords& tile : generator.tiles(set)) {
                std::vector<std::shared_ptr<const ModelInstances>> placed;
                for (const auto& m : instances ? generator.generateTileWithInstances(set, tile, placed)
                                               : generator.generateTile(set, tile))
                    visit(*m);
                if (instances)
                    instances->insert(instances->end(), placed.begin(), placed.end());
            }
        }
        return drawn;
    }

    // Each placed instance's bounds (metres from the line's start), by the
    // decoration it draws.
    static std::map<int64_t, std::vector<BBox3d>>
    placedBoxes(const std::vector<std::shared_ptr<const ModelInstances>>& instances)
    {
        std::map<int64_t, std::vector<BBox3d>> placed;
        for (const auto& models : instances) {
            const SceneMesh& model = *models->model().levels().front().mesh;
            for (size_t i = 0; i < models->count(); ++i) {
                BBox3d box;
                for (size_t v = 0; v < model.positions.size(); ++v)
                    box.extend(models->placement(i).transformPoint(model.position(uint32_t(v)))
                               - Vec3d(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 50, 0));
                placed[models->object(i).featurePartID()].push_back(box);
            }
        }
        return placed;
    }

    // The mesh's leftmost and rightmost points across the road at a station.
    static std::pair<double, double> slice(const Drawn& drawn, double station)
    {
        double low = INFINITY, high = -INFINITY;
        for (size_t t = 0; t + 2 < drawn.triangles.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                const Vec3d& a = drawn.triangles[t + k];
                const Vec3d& b = drawn.triangles[t + (k + 1) % 3];
                if ((a.y - station) * (b.y - station) > 0.0 || a.y == b.y)
                    continue;
                const double x = a.x + (b.x - a.x) * (station - a.y) / (b.y - a.y);
                low = std::min(low, x);
                high = std::max(high, x);
            }
        return {low, high};
    }

    TileMeshModel features;
    std::wstring styles;
    std::shared_ptr<FeatureStyleColors> colors;
    std::shared_ptr<ComponentRoadSections> sections;
    ClassID design = -1;
    Dom references;
    double laneWidth = 0.0, halfWidth = 0.0;
};

TEST_F(ComponentRoadSectionsTest, ATaperNarrowsTheMeshAndAComponentsMaterialColoursOnlyIt)
{
    ComponentModel::ComponentRoadModel components;
    ASSERT_TRUE(components.initialize(references, 0.0, 200.0));
    const Dom section = components.sectionAt(0.0);
    // The right lane grows from nothing over its first 100 m; the right
    // sidewalk is red.
    ASSERT_TRUE(components.setComponentTransition(section[3]["id"].asInt(), true, 100.0));
    ASSERT_TRUE(components.setComponentMaterial(section[5]["id"].asInt(), "xFF0000FF"));
    addRoad(&components);
    const Drawn drawn = mesh();
    ASSERT_FALSE(drawn.triangles.empty());

    struct Case {
        double station;
        double share; // of the right lane's width
    };
    for (const Case& c : {Case{1.0, 0.01}, Case{25.0, 0.25}, Case{50.0, 0.5}, Case{99.0, 0.99}, Case{150.0, 1.0}}) {
        SCOPED_TRACE(testing::Message() << "station " << c.station);
        const auto [left, right] = slice(drawn, c.station);
        EXPECT_NEAR(left, -halfWidth, 1e-3) << "the left side keeps its width";
        EXPECT_NEAR(right, halfWidth - laneWidth * (1.0 - c.share), 1e-3);
    }

    // Red lies on the right sidewalk only, beyond the lane and curb.
    size_t red = 0;
    for (size_t t = 0; t < drawn.colors.size(); ++t) {
        if (!(drawn.colors[t] == kComponentRoadRed))
            continue;
        ++red;
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(drawn.triangles[3 * t + k].x, 0.0);
    }
    EXPECT_GT(red, 0u);
    EXPECT_LT(red, drawn.colors.size() / 3);
}

TEST_F(ComponentRoadSectionsTest, ARoadKeepingNoComponentsIsSweptWithItsStyleAlongItsLength)
{
    addRoad(nullptr);
    const Drawn drawn = mesh();
    ASSERT_FALSE(drawn.triangles.empty());
    for (double station : {1.0, 100.0, 199.0}) {
        const auto [left, right] = slice(drawn, station);
        EXPECT_NEAR(left, -halfWidth, 1e-3);
        EXPECT_NEAR(right, halfWidth, 1e-3);
    }
    std::vector<TileMeshGenerator::RoadStretch> stretches;
    EXPECT_FALSE(sections->stretchesOf(features.db.get(), 1, stretches));
}

TEST_F(ComponentRoadSectionsTest, AStreetRowOfAConvertedRoadIsDrawnByItsDefinitionsComponents)
{
    const ClassID streets = addStreets();
    ASSERT_GE(streets, 0) << features.error.toStdString();
    int64_t rightLane = 0;
    const ComponentModel::ComponentRoadModel components = widerRightLane(rightLane);
    const std::wstring guid = L"{6d1c0a52-0000-4000-8000-00000000c0de}";
    addRoadWithGuid(components, guid);
    addStreet(streets, guid, [](CityObject& row) { row.set(CityFeature::_ManualStyle(), L"Street/Concrete"); });

    std::vector<int64_t> parts;
    const Drawn drawn = mesh(streets, &parts);
    ASSERT_FALSE(drawn.triangles.empty());
    for (double station : {1.0, 100.0, 199.0}) {
        const auto [left, right] = slice(drawn, station);
        EXPECT_NEAR(left, -halfWidth, 1e-3) << "the components, not the street's ribbon";
        EXPECT_NEAR(right, halfWidth + 0.5, 1e-3) << "with the lane's own width";
    }
    // Each drawn part names its component, so a click picks it.
    std::set<int64_t> named(parts.begin(), parts.end());
    std::set<int64_t> ids;
    const Dom section = components.sectionAt(0.0);
    for (const Dom& reference : section.array())
        ids.insert(reference["id"].asInt());
    EXPECT_EQ(named, ids);
}

// A component road's lane-count zones draw it, whether it keeps its own
// components or is swept with its assembly style: from station 100 on two
// lanes forward instead of its one, so its right side is a lane (3.5 m)
// wider there, tapering over the 7.5 m before; its left side as it was.
TEST_F(ComponentRoadSectionsTest, ALaneCountZoneWidensTheRoadsSideByALaneWithATaper)
{
    ComponentModel::ComponentRoadModel components;
    ASSERT_TRUE(components.initialize(references, 0.0, 200.0));
    const int64_t row = addRoad(&components);
    // The same road keeping its components, then none (its style's).
    for (const bool kept : {true, false}) {
        auto geometry = std::make_shared<DesignGeometryDef>();
        geometry->getConstraintManager()->horizontal() = DesignGeom::HAlignment({Vec2d(0, 0), Vec2d(0, 200)});
        {
            RoadZones zones(geometry, std::make_shared<HorizGeomInfo>(geometry), RoadZones::Defaults());
            int64_t index = -1;
            ASSERT_TRUE(zones.splitZone(Road::_LanesForward(), 100.0, Dom(2), index));
        }
        Dom stored = geometry->toDom();
        if (kept)
            stored[ComponentModel::ComponentRoadModel::STORED_MEMBER] = components.toDom();
        {
            CityObject definition(features.db.get(), design);
            ASSERT_TRUE(definition.queryID(row));
            definition.set(DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::Value(stored.ToJson()));
            ASSERT_TRUE(definition.update());
        }
        const Drawn drawn = mesh();
        ASSERT_FALSE(drawn.triangles.empty());
        const struct {
            double station, right;
        } stations[] = {{50.0, halfWidth}, {92.0, halfWidth}, {96.25, halfWidth + 1.75},
                        {100.5, halfWidth + 3.5}, {150.0, halfWidth + 3.5}, {199.0, halfWidth + 3.5}};
        for (const auto& at : stations) {
            const auto [left, right] = slice(drawn, at.station);
            EXPECT_NEAR(left, -halfWidth, 1e-3) << "at " << at.station << (kept ? ", kept" : ", styled");
            EXPECT_NEAR(right, at.right, 1e-3) << "at " << at.station << (kept ? ", kept" : ", styled");
        }

        // The zone adds a lane: one more part beside the right lane, as
        // wide as the lane zone makes it there, continuing its cross-fall;
        // the curb and sidewalk move out (and down) with it.
        std::vector<TileMeshGenerator::RoadStretch> stretches;
        ASSERT_TRUE(sections->stretchesOf(features.db.get(), row, stretches));
        RoadLanes lanes;
        ASSERT_TRUE(sections->lanesOf(L"Component/Two Lane Urban", lanes));
        const double edge = lanes.right[0].second;
        const TileMeshGenerator::RoadSection before = sectionAlong(stretches, 50.0);
        ASSERT_EQ(before.parts.size(), 6u);
        const double fall = (topAt(before, edge) - topAt(before, lanes.right[0].first)) / laneWidth;
        for (const auto& at : {std::pair<double, double>{96.25, 1.75}, {150.0, 3.5}}) {
            SCOPED_TRACE(testing::Message() << "at " << at.first << (kept ? ", kept" : ", styled"));
            const TileMeshGenerator::RoadSection drawnHere = sectionAlong(stretches, at.first);
            ASSERT_EQ(drawnHere.parts.size(), 7u);
            const auto [inner, outer] = partSpan(drawnHere.parts.back());
            EXPECT_NEAR(inner, edge, 1e-6);
            EXPECT_NEAR(outer, edge + at.second, 1e-6);
            EXPECT_TRUE(drawnHere.parts.back().color == before.parts[3].color) << "drawn as the lane is";
            EXPECT_NEAR(topAt(drawnHere, edge + at.second), topAt(before, edge) + fall * at.second, 1e-9);
            EXPECT_NEAR(partSpan(drawnHere.parts[3]).second, edge, 1e-6) << "the lane keeps its width";
        }
    }
}

// A road of the shipped four-lane divided assembly (two lanes a side) whose
// street row keeps two lanes forward: a zone of none forward from 100 on
// takes both right lanes away, the outer first, over the 7.5 m after 100;
// its left side stays.
TEST_F(ComponentRoadSectionsTest, ALaneCountZoneOfFewerLanesTakesAwayAsManyLanes)
{
    QFile file(QString::fromStdWString(styles) + QStringLiteral("Component/Four Lane Divided.PraxItem"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    bool read = false;
    const Dom style = Dom::FromJson(file.readAll().toStdString(), &read);
    ASSERT_TRUE(read);
    ComponentModel::ComponentRoadModel components;
    ASSERT_TRUE(components.initialize(style["EmbeddedData"]["references"], 0.0, 200.0));
    auto geometry = std::make_shared<DesignGeometryDef>();
    geometry->getConstraintManager()->horizontal() = DesignGeom::HAlignment({Vec2d(0, 0), Vec2d(0, 200)});
    // The street row names its definition by the geometry's GUID.
    const std::wstring guid =
        geometry->getGuid().empty() ? std::wstring(L"{6d1c0a52-0000-4000-8000-00000000f0a1}") : geometry->getGuid();
    const int64_t row = addRoadWithGuid(components, guid);
    const ClassID streets = features.addClass(L"Street", ClassType_Road,
                                              {{CityObject::_ParentTable(), fdo::DataType_String},
                                               {CityObject::_ParentGuid(), fdo::DataType_String},
                                               {Road::_LanesForward(), fdo::DataType_Int32}});
    ASSERT_GE(streets, 0) << features.error.toStdString();
    addStreet(streets, guid, [](CityObject& street) { street.set(Road::_LanesForward(), fdo::Value(2)); });
    {
        RoadZones::Defaults two;
        two.lanesForward = 2;
        RoadZones zones(geometry, std::make_shared<HorizGeomInfo>(geometry), two);
        int64_t index = -1;
        ASSERT_TRUE(zones.splitZone(Road::_LanesForward(), 100.0, Dom(0), index));
    }
    storeStreetDefinition(row, *geometry, components);
    ASSERT_FALSE(HasFatalFailure());
    RoadLanes lanes;
    ASSERT_TRUE(sections->keptLanesOf(features.db.get(), row, lanes));
    ASSERT_EQ(lanes.right.size(), 2u);
    const double inner = std::fabs(lanes.right[0].second - lanes.right[0].first);
    const double outer = std::fabs(lanes.right[1].second - lanes.right[1].first);

    const Drawn drawn = mesh();
    ASSERT_FALSE(drawn.triangles.empty());
    const auto [left, right] = slice(drawn, 50.0);
    const struct {
        double station, taken;
    } stations[] = {{99.0, 0.0}, {103.75, (inner + outer) / 2}, {150.0, inner + outer}, {199.0, inner + outer}};
    for (const auto& at : stations) {
        const auto [l, r] = slice(drawn, at.station);
        EXPECT_NEAR(l, left, 1e-3) << "at " << at.station;
        EXPECT_NEAR(r, right - at.taken, 1e-3) << "at " << at.station;
    }

    // Past the taper both right lanes are gone from the drawn section, not
    // left as parts of no width; within it the outer is gone first.
    std::vector<TileMeshGenerator::RoadStretch> stretches;
    ASSERT_TRUE(sections->stretchesOf(features.db.get(), row, stretches));
    const size_t whole = sectionAlong(stretches, 50.0).parts.size();
    ASSERT_GT(whole, 2u);
    const TileMeshGenerator::RoadSection midway = sectionAlong(stretches, 103.75);
    const auto spanned = [&](const TileMeshGenerator::RoadSection& section, const std::pair<double, double>& lane) {
        for (const auto& part : section.parts) {
            const auto [a, b] = partSpan(part);
            if (std::fabs(a - lane.first) < 1e-6 && b > a + 1e-6)
                return b - a;
        }
        return 0.0;
    };
    EXPECT_NEAR(spanned(midway, lanes.right[0]), inner - std::max(0.0, (inner + outer) / 2 - outer), 1e-6);
    EXPECT_EQ(sectionAlong(stretches, 150.0).parts.size(), whole - 2);
}

// A component road's drawn section tapers where it meets another width:
// over its end's transition length (a class of an older model keeps none:
// 7.5 m; else its row's, here 20 m) to a plain road it runs on into, 2 m
// narrower; and over 7.5 m before a bridge (40 to 60) to the deck's width,
// the road's widest over it: its lane zone of two lanes forward from 50
// makes the right side a lane (3.5 m) wider there. At the end the right side
// has that lane still: it narrows from halfWidth + 3.5 to halfWidth - 1.
class ComponentRoadTaperTest : public ComponentRoadSectionsTest {
protected:
    void run(bool older)
    {
        // As the program reads the widths of the roads it draws (here from
        // the shipped styles).
        const auto shipped = sections;
        RoadSideGradings::SetSideWidthProvider(
            [shipped](const Database& db, const ClassFeatureID& road, double& l, double& r) {
                return shipped->sideWidthsOf(db, road, l, r);
            });
        RoadSideGradings::SetSideWidthOverProvider([shipped](const Database& db, const ClassFeatureID& road,
                                                             double a, double b, double& l, double& r) {
            return shipped->sideWidthsOver(db, road, a, b, l, r);
        });
        struct Restore {
            ~Restore()
            {
                RoadSideGradings::SetSideWidthProvider(ComponentRoadSections::SideWidthProvider());
                RoadSideGradings::SetSideWidthOverProvider(ComponentRoadSections::SideWidthOverProvider());
            }
        } restore;
        std::vector<fdo::ColumnDef> columns{{CityFeature::_ManualStyle(), fdo::DataType_String},
                                            {CityObject::_ParentTable(), fdo::DataType_String},
                                            {CityObject::_ParentGuid(), fdo::DataType_String},
                                            {L"Width", fdo::DataType_Double}};
        if (!older) {
            columns.push_back({TransportationBase::_TransitionLengthStart(), fdo::DataType_Double});
            columns.push_back({TransportationBase::_TransitionLengthEnd(), fdo::DataType_Double});
        }
        const ClassID streets = features.addClass(L"Street", ClassType_Road, columns);
        ASSERT_GE(streets, 0) << features.error.toStdString();
        const ClassID bridges = features.addClass(L"Bridge", ClassType_Bridge,
                                                  {{L"HostRoadClass", fdo::DataType_Int64},
                                                   {L"HostRoadID", fdo::DataType_Int64},
                                                   {L"StartStation", fdo::DataType_Double},
                                                   {L"EndStation", fdo::DataType_Double}});
        ASSERT_GE(bridges, 0) << features.error.toStdString();

        ComponentModel::ComponentRoadModel components;
        ASSERT_TRUE(components.initialize(references, 0.0, 200.0));
        auto geometry = std::make_shared<DesignGeometryDef>();
        geometry->getConstraintManager()->horizontal() = DesignGeom::HAlignment({Vec2d(0, 0), Vec2d(0, 200)});
        {
            RoadZones zones(geometry, std::make_shared<HorizGeomInfo>(geometry), RoadZones::Defaults());
            int64_t index = -1;
            ASSERT_TRUE(zones.splitZone(Road::_LanesForward(), 50.0, Dom(2), index));
        }
        // The street row names its definition by the geometry's GUID.
        const std::wstring guid = geometry->getGuid().empty() ? std::wstring(L"{6d1c0a52-0000-4000-8000-00000000beef}")
                                                              : geometry->getGuid();
        const int64_t row = addRoadWithGuid(components, guid);
        storeStreetDefinition(row, *geometry, components);
        ASSERT_FALSE(HasFatalFailure());
        const int64_t street = addStreet(streets, guid, [&](CityObject& r) {
            if (!older)
                r.set(TransportationBase::_TransitionLengthEnd(), fdo::Value(20.0));
        });
        // The plain road on from its end, northwards.
        GeometryBuffer on(2, GeometryBuffer::Dim_XY, false);
        on.SetGeometryType(GeometryBuffer::GT_LineString);
        on.MoveTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 250, 0.0);
        on.LineTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 350, 0.0);
        features.add(streets, on, [&](CityObject& r) { r.set(L"Width", fdo::Value(2 * halfWidth - 2.0)); });
        GeometryBuffer deck(2, GeometryBuffer::Dim_XY, false);
        deck.SetGeometryType(GeometryBuffer::GT_LineString);
        deck.MoveTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 90, 0.0);
        deck.LineTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 110, 0.0);
        features.add(bridges, deck, [&](CityObject& r) {
            r.set(L"HostRoadClass", fdo::Value(int64_t(streets)));
            r.set(L"HostRoadID", fdo::Value(street));
            r.set(L"StartStation", fdo::Value(40.0));
            r.set(L"EndStation", fdo::Value(60.0));
        });

        const Drawn drawn = mesh();
        ASSERT_FALSE(drawn.triangles.empty());
        const double length = older ? 7.5 : 20.0;
        // Into the end's taper by `into` metres of `length`: each side blends to halfWidth - 1.
        const auto atEnd = [&](double into, double own) { return halfWidth - 1.0 + (own + 1.0) * into / length; };
        const struct {
            double station, left, right;
        } stations[] = {
            {20.0, halfWidth, halfWidth},
            {32.5, halfWidth, halfWidth},
            {36.25, halfWidth, halfWidth + 1.75},
            {39.9, halfWidth, halfWidth + 3.5 * 7.4 / 7.5},
            {150.0, halfWidth, halfWidth + 3.5},
            {200.0 - length / 2, atEnd(length / 2, 0.0), atEnd(length / 2, 3.5)},
            {199.0, atEnd(1.0, 0.0), atEnd(1.0, 3.5)},
        };
        for (const auto& at : stations) {
            SCOPED_TRACE(testing::Message() << "at " << at.station);
            const auto [left, right] = slice(drawn, at.station);
            EXPECT_NEAR(-left, at.left, at.left * 0.01);
            EXPECT_NEAR(right, at.right, at.right * 0.01);
            EXPECT_NEAR(-left, at.left, 1e-3);
            EXPECT_NEAR(right, at.right, 1e-3);
        }
        // Its side widths (what the deck and its gradings read) stay its
        // components' widest, not its tapers'.
        double left = 0.0, right = 0.0;
        ASSERT_TRUE(sections->sideWidthsOf(*features.db, ClassFeatureID(streets, street), left, right));
        EXPECT_NEAR(left, halfWidth, 1e-6);
        EXPECT_NEAR(right, halfWidth + 3.5, 1e-6);
        // The deck is laid out from its widest over the bridge: a lane wider
        // on the right (its zone from 50), once; before it, its own width.
        const struct {
            double start, end, right;
        } ranges[] = {{40.0, 60.0, halfWidth + 3.5}, {0.0, 30.0, halfWidth}, {45.0, 45.0, halfWidth + 3.5 / 3}};
        for (const auto& range : ranges) {
            SCOPED_TRACE(testing::Message() << range.start << " to " << range.end);
            ASSERT_TRUE(sections->sideWidthsOver(*features.db, ClassFeatureID(streets, street), range.start,
                                                 range.end, left, right));
            EXPECT_NEAR(left, halfWidth, 1e-6);
            EXPECT_NEAR(right, range.right, 1e-6);
        }
        // What a road meeting it reads at its ends: its drawn widths there.
        for (const auto& [along, wider] : {std::pair<double, double>{0.0, 0.0}, {HUGE_VAL, 3.5}}) {
            DesignRoadModel::SideWidthsAlong(*features.db, ClassFeatureID(streets, street), along, left, right);
            EXPECT_NEAR(left, halfWidth, 1e-6) << along;
            EXPECT_NEAR(right, halfWidth + wider, 1e-6) << along;
        }
    }
};

TEST_F(ComponentRoadTaperTest, AClassKeepingNoLengthsTapersOverTheDefault)
{
    run(true);
}

TEST_F(ComponentRoadTaperTest, ARowsKeptLengthIsItsTaper)
{
    run(false);
}

// The road data's lanes: the shipped assembly's lane components, each side
// from the alignment outward; a style that names no assembly has none.
TEST_F(ComponentRoadSectionsTest, TheLanesOfAnAssemblyStyleAreItsLaneComponents)
{
    RoadLanes lanes;
    ASSERT_TRUE(sections->lanesOf(L"Component/Two Lane Urban", lanes));
    ASSERT_EQ(lanes.left.size(), 1u);
    ASSERT_EQ(lanes.right.size(), 1u);
    EXPECT_NEAR(lanes.right[0].second - lanes.right[0].first, laneWidth, 1e-9);
    EXPECT_NEAR(lanes.left[0].first - lanes.left[0].second, laneWidth, 1e-9);
    EXPECT_NEAR(std::fabs(lanes.left[0].first), std::fabs(lanes.right[0].first), 1e-9); // inner edges
    EXPECT_LT(std::fabs(lanes.right[0].first), std::fabs(lanes.right[0].second));
    RoadLanes again; // remembered: the same lanes
    ASSERT_TRUE(sections->lanesOf(L"Component/Two Lane Urban", again));
    EXPECT_EQ(again.left, lanes.left);
    EXPECT_EQ(again.right, lanes.right);

    for (const wchar_t* none : {L"", L"Component/No Such Assembly", L"Component/No Such Assembly"}) {
        EXPECT_FALSE(sections->lanesOf(none, lanes));
        EXPECT_TRUE(lanes.left.empty() && lanes.right.empty());
    }
}

// A width typed on a component road's own lane is its road data's lane
// width; a road keeping no components of its own has no such lanes.
TEST_F(ComponentRoadSectionsTest, AWidthTypedOnARoadsOwnLaneIsItsLaneWidth)
{
    ComponentModel::ComponentRoadModel components;
    ASSERT_TRUE(components.initialize(references, 0.0, 200.0));
    ASSERT_TRUE(components.setComponentAttribute(components.sectionAt(0.0)[3]["id"].asInt(), "width", laneWidth + 0.5));
    const int64_t kept = addRoad(&components);
    RoadLanes lanes;
    ASSERT_TRUE(sections->keptLanesOf(features.db.get(), kept, lanes));
    ASSERT_EQ(lanes.left.size(), 1u);
    ASSERT_EQ(lanes.right.size(), 1u);
    EXPECT_NEAR(lanes.right[0].second - lanes.right[0].first, laneWidth + 0.5, 1e-9) << "the typed width";
    EXPECT_NEAR(lanes.left[0].first - lanes.left[0].second, laneWidth, 1e-9) << "the other side as styled";

    const int64_t plain = addRoad(nullptr);
    EXPECT_FALSE(sections->keptLanesOf(features.db.get(), plain, lanes));
    EXPECT_TRUE(lanes.left.empty() && lanes.right.empty());
}

// What a road's superelevation turns: the lanes of its own components,
// else of its assembly style (the shipped lane 3.5 m wide falling 2 %):
// their mean width, the most a side and their crown weighted by width. A
// style of no assembly gives nothing.
TEST_F(ComponentRoadSectionsTest, ARoadsSuperelevationTakesTheLanesOfItsCrossSection)
{
    const ClassID streets = addStreets();
    ASSERT_GE(streets, 0) << features.error.toStdString();
    // The right lane widened by 0.5 m and falling 3 %.
    int64_t rightLane = 0;
    ComponentModel::ComponentRoadModel components = widerRightLane(rightLane);
    ASSERT_TRUE(components.setComponentAttribute(rightLane, "crossfall", 0.03));
    const std::wstring guid = L"{6d1c0a52-0000-4000-8000-00000000be17}";
    addRoadWithGuid(components, guid);
    const auto street = [&](const wchar_t* style, bool parented) {
        GeometryBuffer g(2, GeometryBuffer::Dim_XY, false);
        g.SetGeometryType(GeometryBuffer::GT_LineString);
        g.MoveTo(TileMeshModel::X0 + 300, TileMeshModel::Y0 + 50, 0.0);
        g.LineTo(TileMeshModel::X0 + 300, TileMeshModel::Y0 + 250, 0.0);
        return ClassFeatureID(streets, features.add(streets, g, [&](CityObject& row) {
                                  row.set(CityFeature::_ManualStyle(), style);
                                  if (parented) {
                                      row.set(CityObject::_ParentTable(), L"ConstrainedDefinition");
                                      row.setParentGuid(guid);
                                  }
                              }));
    };
    ASSERT_NEAR(laneWidth, 3.5, 1e-9);
    struct Case {
        const char* what;
        ClassFeatureID road;
        bool found;
        double width;
        int lanes;
        double crown;
    };
    const Case cases[] = {
        {"its assembly style", street(L"Component/Two Lane Urban", false), true, 3.5, 1, 0.02},
        // (3.5 + 4.0) / 2 = 3.75 m; (3.5 * 0.02 + 4.0 * 0.03) / 7.5 = 0.025333.
        {"its own components", street(L"Street/Concrete", true), true, 3.75, 1, 0.025333},
        {"no assembly", street(L"Street/Concrete", false), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SuperelevationDesign::Inputs inputs;
        ASSERT_EQ(sections->superelevationInputsOf(*features.db, c.road, inputs), c.found) << c.what;
        if (!c.found)
            continue;
        EXPECT_NEAR(inputs.laneWidth, c.width, 1e-6) << c.what;
        EXPECT_EQ(inputs.lanesPerSide, c.lanes) << c.what;
        EXPECT_NEAR(inputs.nominalSlope, c.crown, 1e-6) << c.what;
    }
}

// A road of the shipped two-lane assembly (a 3.5 m lane a side) whose lane
// zone counts two lanes forward from station 100: its road data lists the
// right side's second lane there, beside the first, and a curve there turns
// two lanes a side (mean width 3.5 m) while one before it turns one.
TEST_F(ComponentRoadSectionsTest, TheRoadDataAndSuperelevationReadTheLanesOfTheZoneAtEachStation)
{
    const ClassID streets = addStreets();
    ASSERT_GE(streets, 0) << features.error.toStdString();
    ComponentModel::ComponentRoadModel components;
    ASSERT_TRUE(components.initialize(references, 0.0, 200.0));
    auto geometry = std::make_shared<DesignGeometryDef>();
    geometry->getConstraintManager()->horizontal() = DesignGeom::HAlignment({Vec2d(0, 0), Vec2d(0, 200)});
    const std::wstring guid =
        geometry->getGuid().empty() ? std::wstring(L"{6d1c0a52-0000-4000-8000-00000000a2e5}") : geometry->getGuid();
    const int64_t row = addRoadWithGuid(components, guid);
    const ClassFeatureID street(streets, addStreet(streets, guid, [](CityObject& r) {
                                    r.set(CityFeature::_ManualStyle(), L"Street/Concrete");
                                }));
    {
        RoadZones zones(geometry, std::make_shared<HorizGeomInfo>(geometry), RoadZones::Defaults());
        int64_t index = -1;
        ASSERT_TRUE(zones.splitZone(Road::_LanesForward(), 100.0, Dom(2), index));
    }
    storeStreetDefinition(row, *geometry, components);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NEAR(laneWidth, 3.5, 1e-9);

    RoadLanes lanes;
    ASSERT_TRUE(sections->keptLanesOf(features.db.get(), row, lanes));
    ASSERT_EQ(lanes.right.size(), 1u);
    const double edge = lanes.right[0].second;
    RoadData::LaneZoneExtra extra;
    ASSERT_TRUE(ComponentRoadSections::LaneZoneProvider()(*features.db, ClassFeatureID(design, row), laneWidth, extra));
    RoadData data(ClassFeatureID(design, row), nullptr, nullptr, lanes);
    data.setLaneZones(extra, laneWidth);
    const struct {
        double station;
        int right;
        double outer;
    } stations[] = {{50.0, 1, edge}, {96.25, 2, edge + 1.75}, {150.0, 2, edge + 3.5}};
    for (const auto& at : stations) {
        EXPECT_EQ(data.getLaneCount(1, at.station), at.right) << "at " << at.station;
        EXPECT_EQ(data.getLaneCount(-1, at.station), 1) << "at " << at.station;
        double start = 0.0, end = 0.0;
        ASSERT_TRUE(data.getLaneOffsets(1, at.right - 1, at.station, start, end)) << "at " << at.station;
        EXPECT_NEAR(end, at.outer, 1e-6) << "at " << at.station;
    }

    SuperelevationDesign::Inputs inputs;
    ASSERT_TRUE(sections->superelevationInputsOf(*features.db, street, inputs));
    EXPECT_EQ(inputs.lanesPerSide, 1) << "its cross section's";
    ASSERT_TRUE(inputs.lanesOver);
    const struct {
        double from, to;
        int lanes;
    } curves[] = {{20.0, 80.0, 1}, {120.0, 180.0, 2}, {60.0, 140.0, 2}};
    for (const auto& c : curves) {
        double width = 0.0;
        int perSide = 0;
        ASSERT_TRUE(inputs.lanesOver(c.from, c.to, width, perSide)) << c.from;
        EXPECT_EQ(perSide, c.lanes) << c.from;
        EXPECT_NEAR(width, 3.5, 1e-6) << c.from;
    }
}

// A railway is drawn, and met by the topology, as wide as its style's
// tracks: each track's ballast top, the gaps between tracks and each side's
// ballast run, cess and railbed run. The shipped "Railway/Ballast Grey" has
// ballast 3.0, gap 1.0, run 1.0, cess 0.25, railbed run 1.0: one track
// 3.0 + 2 x 2.25 = 7.5 m; two (its row's own Tracks) 2 x 3.0 + 1.0 + 4.5 = 11.5 m.
TEST_F(ComponentRoadSectionsTest, ARailwayIsAsWideAsItsTracks)
{
    const ClassID railways = features.addClass(
        L"Railway", ClassType_Railway,
        {{CityFeature::_ManualStyle(), fdo::DataType_String}, {L"Tracks", fdo::DataType_Int32}});
    ASSERT_GE(railways, 0) << features.error.toStdString();
    GeometryBuffer g(2, GeometryBuffer::Dim_XY, false);
    g.SetGeometryType(GeometryBuffer::GT_LineString);
    g.MoveTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 50, 0.0);
    g.LineTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 250, 0.0);
    struct Case {
        const char* name;
        std::optional<int> tracks;
        double width;
    };
    int64_t id = -1;
    for (const Case& c : {Case{"its style's one track", std::nullopt, 7.5}, Case{"two tracks of its own", 2, 11.5}}) {
        SCOPED_TRACE(c.name);
        if (id >= 0)
            CityObject(features.db.get(), railways).removeID(id);
        id = features.add(railways, g, [&](CityObject& row) {
            row.set(CityFeature::_ManualStyle(), L"Railway/Ballast Grey");
            if (c.tracks)
                row.set(L"Tracks", fdo::Value(*c.tracks));
        });
        TileMeshGenerator generator(features.db.get());
        generator.setRailwayWidthProvider(ComponentRoadSections::RailwayWidthProvider(sections));
        double low = INFINITY, high = -INFINITY;
        TileMeshModel::forEachMesh(features.db.get(), generator,
                                   [&](const TileSetInfo&, const TileCoords&, const SceneMesh& m) {
                                       for (size_t t = 0; t < m.triangleCount(); ++t)
                                           if (m.triangleObject(t).classID() == railways)
                                               for (int k = 0; k < 3; ++k) {
                                                   const double x = m.position(m.indices[3 * t + k]).x
                                                                    - (TileMeshModel::X0 + 100);
                                                   low = std::min(low, x);
                                                   high = std::max(high, x);
                                               }
                                   });
        EXPECT_NEAR(high - low, c.width, 1e-3);
        EXPECT_NEAR(low + high, 0.0, 1e-3); // centred on its line
        double left = 0.0, right = 0.0;
        ASSERT_TRUE(sections->sideWidthsOf(*features.db, ClassFeatureID(railways, id), left, right));
        EXPECT_NEAR(left, c.width / 2.0, 1e-9);
        EXPECT_NEAR(right, c.width / 2.0, 1e-9);
    }
    // A railway of no style is built with the default railway style; an id
    // naming no railway style leaves the class's ribbon.
    EXPECT_NEAR(sections->railwayWidthOf(L"", 0), 7.5, 1e-9);
    EXPECT_EQ(sections->railwayWidthOf(L"Component/Two Lane Urban", 0), 0.0);
}

// The shipped street light placed along the road north, 6 m right of its
// line (east) from station 50 to 150: a pole every 10 m, its arm reaching
// west over the road, each pole one instance of the light's model named as
// the decoration (nothing of it baked into the road's mesh); a decoration
// naming no 3-D model style is left out, and without a caller taking
// instances no light is drawn.
TEST_F(ComponentRoadSectionsTest, TheShippedStreetLightsStandAlongTheRoadAtTheirSpacing)
{
    ComponentModel::ComponentRoadModel components;
    ASSERT_TRUE(components.initialize(references, 0.0, 200.0));
    ComponentModel::RoadDecoration lights;
    lights.style = "3D Model/Street Furniture/Street Light";
    lights.start = 50.0;
    lights.end = 150.0;
    lights.offset = 6.0;
    int64_t lightsId = 0, unknownId = 0;
    ASSERT_TRUE(components.placeDecoration(lights, &lightsId));
    ComponentModel::RoadDecoration unknown = lights;
    unknown.style = "3D Model/No Such Model";
    ASSERT_TRUE(components.placeDecoration(unknown, &unknownId));
    const int64_t road = addRoad(&components);

    std::vector<int64_t> parts;
    std::vector<std::shared_ptr<const ModelInstances>> instances;
    const Drawn drawn = mesh(design, &parts, &instances);
    ASSERT_EQ(parts.size() * 3, drawn.triangles.size());
    for (int64_t part : parts)
        EXPECT_TRUE(part != lightsId && part != unknownId) << "a decoration baked into the road's mesh";
    double ground = INFINITY;
    for (const Vec3d& p : drawn.triangles)
        ground = std::min(ground, p.z);

    ASSERT_EQ(instances.size(), 1u) << "one model, placed many times";
    const ModelInstances& placed = *instances.front();
    const std::set<long> stations{50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
    ASSERT_EQ(placed.count(), stations.size());
    const SceneMesh& light = *placed.model().levels().front().mesh;
    std::set<long> poleTops, lampHeads;
    for (size_t i = 0; i < placed.count(); ++i) {
        EXPECT_EQ(placed.object(i), ObjectInfo(design, road, lightsId));
        for (size_t v = 0; v < light.positions.size(); ++v) {
            const Vec3d p = placed.placement(i).transformPoint(light.position(uint32_t(v)))
                            - Vec3d(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 50, 0);
            if (std::abs(p.x - 6.0) <= 0.09 && p.z - ground > 5.9)
                poleTops.insert(std::lround(p.y));
            if (std::abs(p.x - 4.45) < 0.05) // the lamp's far end, 1.55 m out
                lampHeads.insert(std::lround(p.y));
        }
    }
    EXPECT_EQ(poleTops, stations);
    EXPECT_EQ(lampHeads, stations) << "the arms reach west, over the road";

    std::vector<int64_t> without;
    mesh(design, &without);
    EXPECT_EQ(std::count(without.begin(), without.end(), lightsId), 0);
}

// Decorations at their own spacing and transform, standing by their model
// style's anchor, 6 m right of the road north from station 50 to 150:
// - a light whose own (inline) style anchors its footprint's middle, every
//   25 m from 5 m past the start: 55, 80, 105 and 130 (155 is past the
//   end), each light's plan middle on its place (the shipped style's
//   origin is the foot of its pole, off the middle of its arm's reach);
// - the street light turned 90 degrees about its upright: its arm, which
//   reached 1.55 m west over the road, reaches 1.55 m south along it.
TEST_F(ComponentRoadSectionsTest, DecorationsStandAtTheirSpacingInTheirTransformByTheirAnchor)
{
    ComponentModel::ComponentRoadModel components;
    ASSERT_TRUE(components.initialize(references, 0.0, 200.0));
    ComponentModel::RoadDecoration anchored;
    anchored.style = R"({"styleType": "3D Model", "uri": "Models/StreetFurniture/StreetLight.obj", "anchorType": "Center2D"})";
    anchored.start = 50.0;
    anchored.end = 150.0;
    anchored.offset = 6.0;
    anchored.spacing = 25.0;
    anchored.spacingOffset = 5.0;
    ComponentModel::RoadDecoration lights = anchored;
    lights.style = "3D Model/Street Furniture/Street Light";
    lights.spacing = 40.0;
    lights.spacingOffset = 0.0;
    lights.rotation = {0.0, 0.0, 90.0};
    int64_t anchoredId = 0, lightsId = 0;
    ASSERT_TRUE(components.placeDecoration(anchored, &anchoredId));
    ASSERT_TRUE(components.placeDecoration(lights, &lightsId));
    addRoad(&components);

    std::vector<std::shared_ptr<const ModelInstances>> instances;
    mesh(design, nullptr, &instances);
    std::map<int64_t, std::vector<BBox3d>> placed = placedBoxes(instances);
    const auto byStation = [](std::vector<BBox3d>& boxes) {
        std::sort(boxes.begin(), boxes.end(), [](const BBox3d& a, const BBox3d& b) { return a.min.y < b.min.y; });
    };
    std::vector<BBox3d>& anchoredBoxes = placed[anchoredId];
    byStation(anchoredBoxes);
    const double anchoredStations[] = {55.0, 80.0, 105.0, 130.0};
    ASSERT_EQ(anchoredBoxes.size(), std::size(anchoredStations));
    for (size_t i = 0; i < anchoredBoxes.size(); ++i) {
        EXPECT_NEAR(anchoredBoxes[i].center().x, 6.0, 0.01) << "anchored light " << i;
        EXPECT_NEAR(anchoredBoxes[i].center().y, anchoredStations[i], 0.01) << "anchored light " << i;
    }
    std::vector<BBox3d>& lightBoxes = placed[lightsId];
    byStation(lightBoxes);
    const double lightStations[] = {50.0, 90.0, 130.0};
    ASSERT_EQ(lightBoxes.size(), std::size(lightStations));
    for (size_t i = 0; i < lightBoxes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(lightBoxes[i].max.x - lightBoxes[i].min.x, 0.5) << "the arm still reaches across the road";
        EXPECT_NEAR(lightBoxes[i].min.y, lightStations[i] - 1.55, 0.05);
        EXPECT_NEAR(lightBoxes[i].max.y, lightStations[i], 0.2);
    }
}

namespace {

// The model-core service of a model whose parts come from the shipped
// library (the decoration catalogue the loader asks for).
class ShippedPartsServices : public oriv::test::ModelCoreServicesStub {
public:
    std::wstring library;
    std::shared_ptr<ParametricPartCatalog::CatalogManager> catalogManager(const std::wstring& key) override
    {
        auto& manager = m_managers[key];
        if (!manager)
            manager = std::make_shared<ParametricPartCatalog::CatalogManager>(dataFolder, library, cacheFolder, key);
        return manager;
    }

private:
    std::map<std::wstring, std::shared_ptr<ParametricPartCatalog::CatalogManager>> m_managers;
};

} // namespace

// The shipped concrete barrier (a parametric part style) along the road
// north, 6 m right of its line from station 50 to 150, every 25 m: each
// place one instance of the barrier's generated geometry (its size "BR-810":
// 0.81 m high, 0.6 m at its base, a 1 m piece along the road from its
// place), named by its decoration. The same style without a size takes the
// family's first; a size the family lacks is not drawn.
TEST_F(ComponentRoadSectionsTest, AParametricDecorationStandsAsItsFamilysGeometryAlongTheRoad)
{
    const QString library = oriv::test::fuzzSourceRoot() + QStringLiteral("/AppFolder/data/LocalLibrary");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString tests = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    WorkerProcess::SetGeneratorFolder((tests + QStringLiteral("/../bin/ParametricGenerator")).toStdWString());
    ParametricInstanceManager::clearWorkerPool();
    auto& content = ContentManagement::ContentManager::Instance();
    const auto previousTop = content.top();
    content.setTop(std::make_shared<ContentManagement::ContentLibrary>(library.toStdWString(), std::wstring(), nullptr));
    auto services = std::make_shared<ShippedPartsServices>();
    services->library = library.toStdWString();
    services->dataFolder = folder.filePath(QStringLiteral("M.files/")).toStdWString();
    services->cacheFolder = services->dataFolder + L"ResourceCache/";
    DynamicServiceManager::instance().registerService(services, typeid(ModelCore::IModelCoreServices));
    struct Restore {
        std::function<void()> run;
        ~Restore() { run(); }
    } restore{[&] {
        DynamicServiceManager::instance().unRegisterService(typeid(ModelCore::IModelCoreServices));
        ParametricInstanceManager::clearWorkerPool();
        content.setTop(previousTop);
    }};

    ComponentModel::ComponentRoadModel components;
    ASSERT_TRUE(components.initialize(references, 0.0, 200.0));
    ComponentModel::RoadDecoration barrier;
    barrier.style = "Parametric Models/Decorations/Concrete Barrier/BR-810";
    barrier.start = 50.0;
    barrier.end = 150.0;
    barrier.offset = 6.0;
    barrier.spacing = 25.0;
    ComponentModel::RoadDecoration firstSize = barrier;
    firstSize.style = "Parametric Models/Decorations/Concrete Barrier";
    firstSize.offset = -6.0;
    firstSize.spacing = 50.0;
    ComponentModel::RoadDecoration noSuchSize = barrier;
    noSuchSize.style = "Parametric Models/Decorations/Concrete Barrier/BR-999";
    int64_t barrierId = 0, firstSizeId = 0, noSuchSizeId = 0;
    ASSERT_TRUE(components.placeDecoration(barrier, &barrierId));
    ASSERT_TRUE(components.placeDecoration(firstSize, &firstSizeId));
    ASSERT_TRUE(components.placeDecoration(noSuchSize, &noSuchSizeId));
    addRoad(&components);

    auto mesher = std::make_shared<ParametricPartMesher>(services->dataFolder, library.toStdWString(),
                                                         services->cacheFolder, styles);
    std::vector<std::shared_ptr<const ModelInstances>> instances;
    mesh(design, nullptr, &instances,
         DecorationPartModels::Provider(std::make_shared<DecorationPartModels>(styles, mesher), nullptr));
    std::map<int64_t, std::vector<BBox3d>> placed = placedBoxes(instances);
    EXPECT_EQ(placed.count(noSuchSizeId), 0u) << "a size the family lacks is drawn";
    const struct {
        int64_t id;
        double offset;
        std::vector<double> stations;
    } cases[] = {{barrierId, 6.0, {50, 75, 100, 125, 150}}, {firstSizeId, -6.0, {50, 100, 150}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        std::vector<BBox3d>& boxes = placed[c.id];
        std::sort(boxes.begin(), boxes.end(), [](const BBox3d& a, const BBox3d& b) { return a.min.y < b.min.y; });
        ASSERT_EQ(boxes.size(), c.stations.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(boxes[i].max.z - boxes[i].min.z, 0.81, 0.01);
            EXPECT_NEAR(boxes[i].max.x - boxes[i].min.x, 0.6, 0.01);
            EXPECT_NEAR(boxes[i].center().x, c.offset, 0.01);
            EXPECT_NEAR(boxes[i].max.y - boxes[i].min.y, 1.0, 0.01);
            EXPECT_NEAR(std::min(std::abs(boxes[i].min.y - c.stations[i]), std::abs(boxes[i].max.y - c.stations[i])),
                        0.0, 0.01);
        }
    }
}
