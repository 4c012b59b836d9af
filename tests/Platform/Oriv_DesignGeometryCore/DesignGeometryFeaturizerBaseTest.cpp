// The constrained-definition class that the featurizer makes is declared in
// the schema as what roads are generated from, so that a change of a
// definition regenerates the roads over it; models made before that get the
// declaration the next time the class is used.

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/SchemaInfo.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using kvon::ClassID;
using kvon::ConstrainedDefinition;
using kvon::Database;
using kvon::DesignGeometryFeaturizerBase;

namespace {

constexpr kvon::ClassType kFeaturizerTestRoads = kvon::ClassType_Road;

std::map<std::wstring, uint32_t> featurizerTestRoadChildren(const Database& db)
{
    std::map<std::wstring, uint32_t> out;
    for (const auto& child : db.GetSchemaInfo()->childRelationships(kFeaturizerTestRoads))
        out[child.className] = child.flags;
    return out;
}

std::unique_ptr<Database> featurizerTestModel(const QTemporaryDir& dir, ClassID* road)
{
    QString error;
    auto db = Database::Create(dir.filePath("R.sqlite").toStdWString(), L"EPSG:32633", &error);
    EXPECT_TRUE(db) << error.toStdString();
    if (db)
        *road = db->AddClass(L"Road", kFeaturizerTestRoads,
                             {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                              {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
                             &error);
    EXPECT_GE(*road, 0) << error.toStdString();
    return db;
}

} // namespace

TEST(DesignGeometryFeaturizerBase, ARoadDrawnOnANewModelDeclaresItsDefinitionsAsWhatRoadsAreMadeFrom)
{
    QTemporaryDir dir;
    ClassID road = -1;
    auto db = featurizerTestModel(dir, &road);
    ASSERT_TRUE(db);
    EXPECT_TRUE(featurizerTestRoadChildren(*db).empty());

    kvon::DesignGeometry::DrawToolController controller(std::make_unique<DesignGeometryFeaturizerBase>(db.get()));
    ASSERT_TRUE(controller.initialize({kvon::Vec3d(500000.0, 4000000.0, 12.0), kvon::Vec3d(0, 0, -1)}, road));
    ASSERT_TRUE(controller.firstPointClicked());
    ASSERT_TRUE(controller.addPoint(kvon::Vec3d(300.0, 0.0, 0.0)));
    ASSERT_TRUE(controller.commitDesignGeometry().isValid());
    ASSERT_TRUE(db->CommitChanges("Road", 0));
    const std::wstring path = db->FileName();
    db.reset();

    QString error;
    db = Database::Open(path, &error);
    ASSERT_TRUE(db) << error.toStdString();
    ASSERT_NE(ConstrainedDefinition::DbClassID(db.get()), -1);
    const auto children = featurizerTestRoadChildren(*db);
    ASSERT_EQ(children.count(ConstrainedDefinition::DbTableName()), 1u);
    EXPECT_EQ(children.at(ConstrainedDefinition::DbTableName()), uint32_t(Database::ParentGeneratedFromChild));
    EXPECT_TRUE(db->GetSchemaInfo()->childRelationships(kvon::ClassType_Intersection).empty())
        << "nothing said of intersections";
}

// A model whose definitions class came before the declaration: declared on
// first use, keeping bits declared before; a model opened read-only is left
// as it is.
TEST(DesignGeometryFeaturizerBase, AnOlderDefinitionsClassIsDeclaredOnUseUnlessReadOnly)
{
    QTemporaryDir dir;
    ClassID road = -1;
    auto db = featurizerTestModel(dir, &road);
    ASSERT_TRUE(db);
    const ClassID made = db->AddClass(ConstrainedDefinition::DbTableName(), ConstrainedDefinition::ClassTypeNumber,
                                      {{ConstrainedDefinition::_AssetType(), fdo::DataType_String},
                                       {DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::DataType_String}});
    ASSERT_GE(made, 0);
    const std::wstring& definitions = ConstrainedDefinition::DbTableName();
    ASSERT_TRUE(db->AddChildRelationship(kFeaturizerTestRoads, definitions, Database::ChildListedUnderParent));
    const std::wstring path = db->FileName();
    db.reset();

    QString error;
    auto readOnly = Database::Open(path, &error, Database::OpenMode::ReadOnly);
    ASSERT_TRUE(readOnly) << error.toStdString();
    EXPECT_EQ(DesignGeometryFeaturizerBase::EnsureConstrainedDefinitionClass(readOnly.get()), made);
    EXPECT_EQ(featurizerTestRoadChildren(*readOnly).at(definitions), uint32_t(Database::ChildListedUnderParent));
    readOnly.reset();

    db = Database::Open(path, &error);
    ASSERT_TRUE(db) << error.toStdString();
    EXPECT_EQ(DesignGeometryFeaturizerBase::EnsureConstrainedDefinitionClass(db.get()), made);
    EXPECT_EQ(featurizerTestRoadChildren(*db).at(definitions),
              uint32_t(Database::ChildListedUnderParent | Database::ParentGeneratedFromChild));
}

// Without a profile the stored feature lies on the ground it is given (a
// flat line at the first point's height sank under rising ground); where
// the ground is unknown it keeps that height.
TEST(DesignGeometryFeaturizerBase, AFeatureWithoutAProfileIsStoredOnTheGround)
{
    QTemporaryDir dir;
    ClassID road = -1;
    auto db = featurizerTestModel(dir, &road);
    ASSERT_TRUE(db);
    auto featurizer = std::make_unique<DesignGeometryFeaturizerBase>(db.get());
    // A slope rising 1 m in 10 eastwards; nothing known past x + 250.
    featurizer->setGroundElevation([](double x, double, double& z) {
        if (x > 500250.0)
            return false;
        z = 12.0 + (x - 500000.0) / 10.0;
        return true;
    });
    kvon::DesignGeometry::DrawToolController controller(std::move(featurizer));
    ASSERT_TRUE(controller.initialize({kvon::Vec3d(500000.0, 4000000.0, 12.0), kvon::Vec3d(0, 0, -1)}, road));
    ASSERT_TRUE(controller.addPoint(kvon::Vec3d(200.0, 0.0, 0.0)));
    ASSERT_TRUE(controller.addPoint(kvon::Vec3d(300.0, 100.0, 0.0)));
    const kvon::ClassFeatureID id = controller.commitDesignGeometry();
    ASSERT_TRUE(id.isValid());

    kvon::CityObject row(db.get(), road);
    kvon::GeometryBuffer stored;
    ASSERT_TRUE(row.queryID(id.featureID) && row.getGeometryBuffer(stored));
    ASSERT_GE(stored.point_count(), 3u);
    for (size_t i = 0; i < stored.point_count(); ++i) {
        const kvon::Vec3d p = stored.GetPoint(i);
        const double expected = p.x > 500250.0 ? 12.0 : 12.0 + (p.x - 500000.0) / 10.0;
        EXPECT_NEAR(p.z, expected, 1e-6) << "point " << i << " at x " << p.x;
    }
}
