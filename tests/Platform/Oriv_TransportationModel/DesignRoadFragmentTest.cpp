// A road row drawn with the road tool is a piece of its design road, whose
// working frame sits at the design's reference point.

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/VerticalUtils.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using kvon::ClassFeatureID;
using kvon::Vec3d;

TEST(DesignRoadFragment, ARoadRowKnowsItsDesignRoadAndItsWorkingFrame)
{
    QTemporaryDir dir;
    QString error;
    auto db = kvon::Database::Create(dir.filePath(QStringLiteral("R.sqlite")).toStdWString(), L"EPSG:32633", &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::ClassID roads = db->AddClass(L"Road", kvon::ClassType_Road,
                                             {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                              {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
                                             &error);
    const kvon::ClassID trees = db->AddClass(L"Tree", kvon::ClassType_Tree, {}, &error);
    ASSERT_GE(roads, 0);
    ASSERT_GE(trees, 0);
    kvon::DesignGeometry::DrawToolController controller(
        std::make_unique<kvon::DesignGeometryFeaturizerBase>(db.get()));
    ASSERT_TRUE(controller.initialize({Vec3d(500100, 5500200, 0), Vec3d()}, roads));
    ASSERT_TRUE(controller.addPoint(Vec3d(200, 0, 0)));
    const ClassFeatureID road = controller.commitDesignGeometry();
    ASSERT_TRUE(road.isValid());

    ClassFeatureID design;
    ASSERT_TRUE(kvon::VerticalUtils::IsDesignRoadFragment(db.get(), road, design));
    EXPECT_EQ(design, kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), road));

    // A road row of no design, a row of another class and none at all.
    kvon::CityObject plain(db.get(), roads);
    const int64_t plainRow = plain.insert();
    ASSERT_GE(plainRow, 0);
    kvon::CityObject tree(db.get(), trees);
    const int64_t treeRow = tree.insert();
    for (const ClassFeatureID& other :
         {ClassFeatureID(roads, plainRow), ClassFeatureID(trees, treeRow), ClassFeatureID()}) {
        ClassFeatureID untouched(7, 7);
        EXPECT_FALSE(kvon::VerticalUtils::IsDesignRoadFragment(db.get(), other, untouched));
        EXPECT_EQ(untouched, ClassFeatureID(7, 7));
    }

    // The frame, by the road row, by its definition and by the definition's GUID.
    const Vec3d reference = kvon::DesignGeometryFeaturizerBase::LoadDefinition(db.get(), design.featureID)
                                ->getReferencePoint();
    kvon::ConstrainedDefinition definition(db.get());
    ASSERT_TRUE(definition.queryID(design.featureID));
    const std::wstring guid = definition.getGuid();
    definition.endQuery();
    std::shared_ptr<kvon::LocalCSTransforms> cs;
    ASSERT_TRUE(kvon::ConstraintUtils::getWorkingCSForConstraints(db.get(), road, cs));
    ASSERT_TRUE(cs && cs->isInitialized());
    EXPECT_NEAR((cs->world2LocalPoint(reference) - Vec3d()).length(), 0.0, 1e-6);
    EXPECT_NEAR((cs->world2LocalPoint(reference + Vec3d(200, 0, 0)) - Vec3d(200, 0, 0)).length(), 0.0, 1e-6);
    std::shared_ptr<kvon::LocalCSTransforms> byDefinition, byGuid;
    ASSERT_TRUE(kvon::ConstraintUtils::getWorkingCSForConstraints(db.get(), design, byDefinition));
    ASSERT_TRUE(kvon::ConstraintUtils::getWorkingCSForConstraints(db.get(), guid, byGuid));
    EXPECT_NEAR((byGuid->local2WorldPoint(Vec3d()) - reference).length(), 0.0, 1e-6);
    EXPECT_NEAR((byDefinition->local2WorldPoint(Vec3d()) - reference).length(), 0.0, 1e-6);

    std::shared_ptr<kvon::LocalCSTransforms> none;
    EXPECT_FALSE(kvon::ConstraintUtils::getWorkingCSForConstraints(db.get(), ClassFeatureID(roads, plainRow), none));
    EXPECT_FALSE(kvon::ConstraintUtils::getWorkingCSForConstraints(db.get(), std::wstring(L"{no-such-road}"), none));
    EXPECT_FALSE(none);
}
