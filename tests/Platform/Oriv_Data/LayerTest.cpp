#include "common/SampleModelDir.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>

#include <gtest/gtest.h>

using kvon::ClassID;
using kvon::Layer;

TEST(Layer, GroundFirstThenOneLayerPerClassPointCloudsIncluded)
{
    oriv::test::SampleModelDir sample;
    ASSERT_TRUE(sample.created) << sample.error.toStdString();
    std::unique_ptr<kvon::Database> db = sample.open();
    ASSERT_TRUE(db);
    const ClassID overlay = db->GetClassID(L"TerrainOverlay");
    const ClassID road = db->GetClassID(L"Road");
    const ClassID cloud = db->GetClassID(L"PointCloud");

    const std::vector<Layer> layers = Layer::GetLayers(db.get());
    ASSERT_FALSE(layers.empty());
    EXPECT_EQ(layers[0].getID(), Layer::GroundLayerID);
    EXPECT_EQ(layers[0].getName(), L"Ground");
    EXPECT_TRUE(layers[0].isGround());
    EXPECT_EQ(layers[0].getClassIDs(), std::vector<ClassID>{overlay});
    for (size_t i = 1; i < layers.size(); ++i) {
        ASSERT_EQ(layers[i].getClassIDs().size(), 1u);
        const ClassID cls = layers[i].getClassIDs().front();
        EXPECT_EQ(layers[i].getID(), cls + 1);
        EXPECT_EQ(layers[i].getName(), db->GetDBClassName(cls));
    }
    EXPECT_EQ(Layer::FindContainingLayer(db.get(), road)->getID(), road + 1);
    // Point clouds are drawn: a layer of their own.
    ASSERT_TRUE(Layer::FindContainingLayer(db.get(), cloud));
    EXPECT_EQ(Layer::FindContainingLayer(db.get(), cloud)->getID(), cloud + 1);

    // The markup layer exists only with a markup class.
    EXPECT_EQ(Layer::GetMarkupLayerID(db.get()), -1);
    const ClassID markup = db->AddClass(L"Markup", 300, {});
    ASSERT_NE(markup, -1);
    EXPECT_EQ(Layer::GetMarkupLayerID(db.get()), markup + 1);
    EXPECT_EQ(Layer::GetMarkupLayerID(nullptr), -1);
    EXPECT_TRUE(Layer::GetLayers(nullptr).empty());
}
