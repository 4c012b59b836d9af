// A road row drawn with the road tool is a piece of its design road, whose
// working frame sits at the design's reference point.

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/VerticalUtils.h>

#include "common/DrawnDesignRoad.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using kvon::ClassFeatureID;
using kvon::Vec3d;

// One drawn road supplies the parent link for the whole test. Rows that copy the link must lead to
// the same definition and rows without it must be refused; then the frame is fetched by road row,
// by definition and by GUID.
TEST(DesignRoadFragment, ARoadRowKnowsItsDesignRoadAndItsWorkingFrame)
{
    QTemporaryDir dir;
    oriv::test::DrawnDesignRoad drawn(dir, 200.0);
    ASSERT_TRUE(drawn.row.isValid()) << drawn.error.toStdString();
    kvon::Database* db = drawn.db.get();
    const kvon::ClassID roads = drawn.roads;
    const ClassFeatureID road = drawn.row;
    QString error;
    const kvon::ClassID trees = db->AddClass(L"Tree", kvon::ClassType_Tree, {}, &error);
    // The class is added only to give a row that is not a road. An id of 0 counts as valid here; a
    // negative one means the class was not made.
    ASSERT_GE(trees, 0);

    ClassFeatureID design;
    // The definition comes back through the last argument, and the next line checks it against the
    // direct lookup from the road row, so the two routes cannot drift apart.
    ASSERT_TRUE(kvon::VerticalUtils::IsDesignRoadFragment(db, road, design));
    EXPECT_EQ(design, kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db, road));

    // Component-road rows made of the design road belong to it too.
    kvon::CityObject source(db, roads);
    // The parent GUID and parent table together are the link from a row to its definition. Both
    // are copied out before the query ends, then written to the component rows below.
    ASSERT_TRUE(source.queryID(road.featureID));
    const std::wstring parentGuid = source.getParentGuid();
    const fdo::Value parentTable = source.get(kvon::CityObject::_ParentTable());
    source.endQuery();
    for (const kvon::ClassType type : {kvon::ClassType_ComponentRoad, kvon::ClassType_ComponentRoadFirst,
                                       kvon::ClassType_ComponentRoadLast}) {
        // The type's number in the name keeps the class names distinct within one database. The
        // two parent columns have to be declared, or the link set below would have no place to be
        // stored.
        const kvon::ClassID components = db->AddClass(L"Component" + std::to_wstring(type), type,
                                                      {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                                       {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
                                                      &error);
        ASSERT_GE(components, 0) << error.toStdString();
        kvon::CityObject component(db, components);
        component.setParentGuid(parentGuid);
        component.set(kvon::CityObject::_ParentTable(), parentTable);
        const int64_t row = component.insert();
        ASSERT_GE(row, 0);
        ClassFeatureID of;
        // This row was inserted by hand, not by the road tool, so the answer can only come from
        // its class type and the copied parent link.
        EXPECT_TRUE(kvon::VerticalUtils::IsDesignRoadFragment(db, ClassFeatureID(components, row), of)) << type;
        EXPECT_EQ(of, design) << type;
    }
    EXPECT_FALSE(kvon::VerticalUtils::IsRoadClassType(kvon::ClassType_Tree));

    // A road row of no design, a row of another class and none at all.
    kvon::CityObject plain(db, roads);
    // Inserted with no parent GUID or table set: its class is right, but nothing ties it to a
    // design.
    const int64_t plainRow = plain.insert();
    ASSERT_GE(plainRow, 0);
    kvon::CityObject tree(db, trees);
    const int64_t treeRow = tree.insert();
    for (const ClassFeatureID& other :
         {ClassFeatureID(roads, plainRow), ClassFeatureID(trees, treeRow), ClassFeatureID()}) {
        // The pair (7, 7) is a marker: a refusal must leave the caller's id as it was, not reset
        // it.
        ClassFeatureID untouched(7, 7);
        EXPECT_FALSE(kvon::VerticalUtils::IsDesignRoadFragment(db, other, untouched));
        EXPECT_EQ(untouched, ClassFeatureID(7, 7));
    }

    // The frame, by the road row, by its definition and by the definition's GUID.
    const Vec3d reference = kvon::DesignGeometryFeaturizerBase::LoadDefinition(db, design.featureID)
                                ->getReferencePoint();
    // The GUID is read from the definition's own row, since one form of the frame lookup takes a
    // GUID in place of a feature id.
    kvon::ConstrainedDefinition definition(db);
    ASSERT_TRUE(definition.queryID(design.featureID));
    const std::wstring guid = definition.getGuid();
    definition.endQuery();
    std::shared_ptr<kvon::LocalCSTransforms> cs;
    ASSERT_TRUE(kvon::ConstraintUtils::getWorkingCSForConstraints(db, road, cs));
    ASSERT_TRUE(cs && cs->isInitialized());
    // The reference point must land on the local origin. The next check moves 200 m east in the
    // world and expects 200 m along local x, which shows that the frame is neither turned nor
    // scaled in that direction.
    EXPECT_NEAR((cs->world2LocalPoint(reference) - Vec3d()).length(), 0.0, 1e-6);
    EXPECT_NEAR((cs->world2LocalPoint(reference + Vec3d(200, 0, 0)) - Vec3d(200, 0, 0)).length(), 0.0, 1e-6);
    std::shared_ptr<kvon::LocalCSTransforms> byDefinition, byGuid;
    ASSERT_TRUE(kvon::ConstraintUtils::getWorkingCSForConstraints(db, design, byDefinition));
    ASSERT_TRUE(kvon::ConstraintUtils::getWorkingCSForConstraints(db, guid, byGuid));
    // The opposite direction: the local origin goes back to the reference point, whichever key the
    // frame was fetched by.
    EXPECT_NEAR((byGuid->local2WorldPoint(Vec3d()) - reference).length(), 0.0, 1e-6);
    EXPECT_NEAR((byDefinition->local2WorldPoint(Vec3d()) - reference).length(), 0.0, 1e-6);

    // Both refused lookups share this pointer, so the last check shows that neither of them left a
    // frame in it.
    std::shared_ptr<kvon::LocalCSTransforms> none;
    EXPECT_FALSE(kvon::ConstraintUtils::getWorkingCSForConstraints(db, ClassFeatureID(roads, plainRow), none));
    EXPECT_FALSE(kvon::ConstraintUtils::getWorkingCSForConstraints(db, std::wstring(L"{no-such-road}"), none));
    EXPECT_FALSE(none);
}
