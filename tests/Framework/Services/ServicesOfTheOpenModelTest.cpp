// The services as the model core and the libraries see them while a model is
// open: a real sample model, its document and a view active in the main
// window. Without the application every operation answers empty.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/Services/ModelCoreServicesImpl.h>
#include <Framework/Services/RoadServicesImpl.h>
#include <Framework/Services/SiteDesignFrameworkServiceImpl.h>
#include <Framework/Services/WaterUtilityServicesImpl.h>

#include <Oriv_Application/ReleaseChannel.h>
#include <Oriv_CoreAPI/StylesUtils.h>
#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Files/File.h>

#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using kvon::ModelCore::ISiteDesignFrameworkService;

namespace servicesopenmodeltest {

class ServicesOfTheOpenModel : public viewtest::DocumentViewFixture {};

TEST_F(ServicesOfTheOpenModel, ModelCoreAnswersForTheActiveModel)
{
    ASSERT_TRUE(view);
    const kvon::ModelCoreServicesImpl core;
    EXPECT_EQ(core.activeModel(), static_cast<kvon::api::CoreModel*>(model.get()));
    EXPECT_EQ(core.activeDatabase(), model->Db());
    EXPECT_EQ(core.modelContext(), model->Db()->Id());
    EXPECT_EQ(core.modelName(), model->getName());
    EXPECT_EQ(core.modelDataFolder(), model->getModelDataFolder());
    EXPECT_EQ(core.resourceCacheFolder(), model->getResourceCacheFolder());
    EXPECT_EQ(core.activeProposal(), model->ActiveProposal());
    EXPECT_FALSE(core.modelName().empty());

    kvon::DbVersion version;
    ASSERT_TRUE(kvon::DatabaseSchema::GetDBSchemaVersion(model->Db()->FileName(), version));
    EXPECT_EQ(core.databaseSchemaVersion(), std::to_wstring(version.major) + L"." + std::to_wstring(version.minor) +
                                                L"." + std::to_wstring(version.patch));
    EXPECT_EQ(core.productDisplayName(),
              kvon::ModelCoreServicesImpl::ProductDisplayName(kvon::ReleaseChannel::IsPreviewBuild(),
                                                              app->GetApplicationBuildNumber()));
}

TEST(ModelCoreServicesWithoutModel, AnswersEmpty)
{
    const kvon::ModelCoreServicesImpl core;
    EXPECT_EQ(core.activeModel(), nullptr);
    EXPECT_EQ(core.activeDatabase(), nullptr);
    EXPECT_EQ(core.primitiveScheduler(), nullptr);
    EXPECT_EQ(core.modelContext(), 0);
    EXPECT_EQ(core.modelName(), L"");
    EXPECT_EQ(core.modelDataFolder(), L"");
    EXPECT_EQ(core.resourceCacheFolder(), L"");
    EXPECT_EQ(core.databaseSchemaVersion(), L"");
    EXPECT_EQ(core.activeProposal(), L"");
}

TEST(ModelCoreServicesProductName, BaseNameAndPreviewSuffix)
{
    struct Case {
        bool preview;
        int build;
        const wchar_t* name;
    };
    const Case cases[] = {
        {false, 1234, L"Corvane Terrovan 360"},
        {true, 1234, L"Corvane Terrovan 360 Tidal Preview Build 1234"},
        {true, 7, L"Corvane Terrovan 360 Tidal Preview Build 7"},
        {false, 0, L"Corvane Terrovan 360"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvon::ModelCoreServicesImpl::ProductDisplayName(c.preview, c.build), c.name) << c.build;
}

TEST_F(ServicesOfTheOpenModel, RoadServiceForwardsToTheInteractionContext)
{
    ASSERT_TRUE(view);
    kvon::RoadServicesImpl roads;
    EXPECT_TRUE(roads.activeRoadModel().expired());
    // A plain road row is no constrained definition: nothing becomes active.
    EXPECT_FALSE(roads.activateRoadModel(model->Db(), kvon::ClassFeatureID(model->Db()->GetClassID(L"Road"), 1), false));
    EXPECT_TRUE(roads.activeRoadModel().expired());
}

TEST(RoadServicesWithoutDocument, AnswerFalseAndEmpty)
{
    kvon::RoadServicesImpl roads;
    EXPECT_FALSE(roads.createRoadModel(nullptr));
    EXPECT_FALSE(roads.activateRoadModel(nullptr, kvon::ClassFeatureID(1, 1), false));
    EXPECT_TRUE(roads.activeRoadModel().expired());
}

TEST_F(ServicesOfTheOpenModel, ElevationsComeFromTheActiveView)
{
    ASSERT_TRUE(view);
    const kvon::Vec3d probe(15.0, 49.6, -1.0);
    kvon::Vec3d byView = probe;
    const bool viewFound = view->findElevationLLH(byView);

    const kvon::WaterUtilityServicesImpl water;
    kvon::Vec3d byWater = probe;
    EXPECT_EQ(water.findElevation(byWater), viewFound);
    EXPECT_EQ(byWater.z, byView.z);

    const kvon::SiteDesignFrameworkServiceImpl site;
    std::vector<ISiteDesignFrameworkService::SiteElevationPoint> none;
    EXPECT_TRUE(site.findElevations(none));
    std::vector<ISiteDesignFrameworkService::SiteElevationPoint> points(2);
    points[0].point = probe;
    points[0].found = !viewFound;
    points[1].point = probe;
    EXPECT_TRUE(site.findElevations(points));
    for (const auto& element : points) {
        EXPECT_EQ(element.found, viewFound);
        EXPECT_EQ(element.point.z, byView.z);
    }
}

TEST(ElevationServicesWithoutView, AnswerFalseAndLeaveThePoints)
{
    const kvon::WaterUtilityServicesImpl water;
    kvon::Vec3d point(1, 2, 3);
    EXPECT_FALSE(water.findElevation(point));
    EXPECT_EQ(point.z, 3.0);

    const kvon::SiteDesignFrameworkServiceImpl site;
    std::vector<ISiteDesignFrameworkService::SiteElevationPoint> points(1);
    points[0].point = kvon::Vec3d(1, 2, 3);
    points[0].found = true;
    EXPECT_FALSE(site.findElevations(points));
    EXPECT_TRUE(points[0].found);
    EXPECT_EQ(points[0].point.z, 3.0);
}

TEST_F(ServicesOfTheOpenModel, WaterRegenerateRefreshesTheListedRegions)
{
    ASSERT_TRUE(view);
    QSignalSpy refreshed(model.get(), &kvon::KvonModel::CityRefreshStarted);
    const short roads = static_cast<short>(model->Db()->GetClassID(L"Road"));
    const std::map<short, std::vector<kvon::BBox2d>> regions{
        {roads, {kvon::BBox2d(kvon::Vec2d(500000, 5500000), kvon::Vec2d(500100, 5500100))}}};
    kvon::WaterUtilityServicesImpl water;
    water.regenerate(&regions);
    ASSERT_EQ(refreshed.count(), 1);
    const auto got = refreshed.at(0).at(0).value<kvon::ClassAreaMap>();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got.begin()->first, roads);
    model->FinishGeneration({});
}

TEST_F(ServicesOfTheOpenModel, SiteDrawStyleReadsTheClassToolFile)
{
    ASSERT_TRUE(view);
    const QString tools = QString::fromStdWString(model->getUnverDataFolder()) + QStringLiteral("DrawTools/");
    ASSERT_TRUE(QDir().mkpath(tools));
    QFile file(tools + QStringLiteral("Right of Way.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"Tool": {"GeometryType": "Polygon", "MarkupStyle": {"BaseAssetType": "Building"}}})");
    file.close();

    QFile parcel(tools + QStringLiteral("Parcel.json"));
    ASSERT_TRUE(parcel.open(QIODevice::WriteOnly));
    parcel.write(R"({"Tool": {"GeometryType": "Polygon", "MarkupStyle": {"BaseAssetType": "Building"}}})");
    parcel.close();

    const kvon::SiteDesignFrameworkServiceImpl site;
    // The tool has no style of its own yet: the default of the class its
    // file draws (buildings in this model) replaces the caller's.
    std::wstring style = L"caller";
    site.siteDrawStyle(kvon::ClassType_RightOfWay, style);
    EXPECT_FALSE(style.empty());
    EXPECT_EQ(style, kvon::StylesUtils::DefaultStyle(kvon::ClassType_Building));

    app->UpdateMRUList(QStringLiteral("Mru.DrawStyles.DrawTool.Right of Way"), QStringLiteral("Sites/Row"), 10, false);
    struct Case {
        kvon::ClassType type;
        const wchar_t* style;
    };
    // 239 has its file and a remembered style; 240 its file without one;
    // 241 has no file; 205 is no site-design class, whatever
    // files there are.
    const std::wstring parcelDefault = kvon::StylesUtils::DefaultStyle(kvon::ClassType_Building);
    const Case cases[] = {{kvon::ClassType_RightOfWay, L"Sites/Row"},
                          {kvon::ClassType_Parcel, parcelDefault.c_str()},
                          {kvon::ClassType_Easement, L"caller"},
                          {kvon::ClassType_Road, L"caller"}};
    for (const Case& c : cases) {
        style = L"caller";
        site.siteDrawStyle(c.type, style);
        EXPECT_EQ(style, c.style) << c.type;
    }
}

TEST(SiteDesignFormatting, ValuesAndAnglesAsDisplayText)
{
    const kvon::SiteDesignFrameworkServiceImpl site;
    EXPECT_EQ(site.formatValue(kvon::UT_Length, 12.5, true, false),
              kvon::PropertyFormatStringUtils::getFormattedValue(12.5, kvon::UT_Length, true, false, -1).toStdWString());
    EXPECT_EQ(site.formatAngle(0.5, true, false),
              kvon::PropertyFormatStringUtils::getFormattedAngle(0.5, true, false).toStdWString());
    EXPECT_FALSE(site.formatValue(kvon::UT_Length, 12.5, true, false).empty());
}

} // namespace servicesopenmodeltest
