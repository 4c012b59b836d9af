#include <Framework/AssetCard/AssetSelectionContextService.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

using kvon::AssetSelectionContextService;
using Params = AssetSelectionContextService::Params;

namespace {

Params junctionRegion()
{
    return Params{{"cid", 7}, {"fid", qlonglong(1) << 40}, {"region_index", 2}};
}

TEST(AssetSelectionContextService, AnnouncesOnlyRealChangesWithTheContextItReplaced)
{
    oriv::test::app();
    AssetSelectionContextService service;
    QSignalSpy changes(&service, &AssetSelectionContextService::selectionContextChanged);

    service.reset();
    ASSERT_EQ(changes.count(), 1) << "the first reset announces \"/\": nothing was set before";
    service.reset();
    EXPECT_EQ(changes.count(), 1);

    service.changeContext("/intersection", junctionRegion());
    service.changeContext("/intersection/", junctionRegion());
    ASSERT_EQ(changes.count(), 2) << "the same path in unified form is no change";
    EXPECT_EQ(changes.last().at(0).toString(), "/intersection/");
    EXPECT_EQ(changes.last().at(2).toString(), "/");

    Params moved = junctionRegion();
    moved["region_index"] = 3;
    service.changeContext("/intersection", moved);
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(changes.last().at(1).value<Params>(), moved);
    EXPECT_EQ(changes.last().at(3).value<Params>(), junctionRegion()) << "the old parameters come fourth";

    service.changeContext("/road", kvon::ClassFeatureID());
    EXPECT_EQ(changes.count(), 3) << "an invalid identity changes nothing";
    service.changeContext("/road", kvon::ClassFeatureID(5, int64_t(1) << 40));
    ASSERT_EQ(changes.count(), 4);
    EXPECT_EQ(service.classFeatureID(), kvon::ClassFeatureID(5, int64_t(1) << 40)) << "64-bit ids survive";
    Params current;
    EXPECT_EQ(service.currentContext(current), "/road/");
    EXPECT_EQ(current.value("cid").toInt(), 5);
}

TEST(AssetSelectionContextService, ContextsAndSubContextsCompareByUnifiedPathAndParameters)
{
    oriv::test::app();
    AssetSelectionContextService service;
    service.changeContext("/intersection/region", junctionRegion());
    const Params asset{{"cid", 7}, {"fid", qlonglong(1) << 40}};

    EXPECT_TRUE(service.isInContext("/intersection/region"));
    EXPECT_TRUE(service.isInContext("/intersection/region/", junctionRegion()));
    EXPECT_FALSE(service.isInContext("/intersection", asset));
    EXPECT_TRUE(service.isInSubContext("/intersection", asset));
    EXPECT_TRUE(service.isInSubContext("/", Params()));
    EXPECT_FALSE(service.isInSubContext("/inter", Params())) << "a path lies below whole segments only";
    EXPECT_FALSE(service.isInSubContext("/intersection/widening", asset));
    EXPECT_FALSE(service.isInSubContext("/intersection", Params{{"cid", 8}}));

    EXPECT_FALSE(AssetSelectionContextService::ClassFeatureIDFromParams(Params{{"cid", 7}}).isValid());
    EXPECT_EQ(AssetSelectionContextService::UnifyContextString(""), "/");
}

} // namespace
