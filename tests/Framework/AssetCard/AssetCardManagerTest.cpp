// The asset card manager over the real sample model: one selected building
// whose class type has a route brings the card its handler makes.

#include "Framework/Views/ViewTestSupport.h"
#include "UIPlatform/API/PanelTestSupport.h"

#include <Framework/AssetCard/AssetCard.h>
#include <Framework/AssetCard/AssetCardFeature.h>
#include <Framework/AssetCard/AssetCardManager.h>
#include <Framework/AssetCard/AssetSelectionContextService.h>
#include <Framework/SelectionSet.h>

#include <Oriv_Data/Building.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_Data/PipeConnector.h>

using kvon::AssetCardManager;
using kvon::AssetSelectionContextService;
using kvon::ClassFeatureID;
using kvon::uiplatform::service::UIPlatform;

namespace {

class PlainCard : public kvon::AssetCard {
public:
    explicit PlainCard(const ClassFeatureID& id)
        : AssetCard(std::make_shared<kvon::AssetCardFeature>("PlainCardFeature"), id, "Building", std::wstring())
    {
        initPanel();
    }
};

class AssetCardManagerTest : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        if (!UIPlatform::IsInitialized())
            UIPlatform::Initialize(oriv::test::panels::shippedResources(), nullptr, true, false);
        buildingClass = model->Db()->GetClassID(L"Building");
        roadClass = model->Db()->GetClassID(L"Road");
        buildings = kvon::DatabaseTable(model->Db(), buildingClass).queryIDs();
        roads = kvon::DatabaseTable(model->Db(), roadClass).queryIDs();
        ASSERT_GE(buildings.size(), 2u);
        ASSERT_FALSE(roads.empty());

        creator = std::make_shared<kvon::AssetCardCreatorHolder>(
            [this](kvon::Database*, AssetCardManager*, const ClassFeatureID& id, bool) {
                ++made;
                return std::make_shared<PlainCard>(id);
            });
        AssetCardManager::RegisterAssetCardCreator(creator);
        AssetCardManager::RegisterClassTypeToRouteMapping(kvon::ClassType_Building, "/testbuilding");
        ASSERT_TRUE(AssetCardManager::RegisterSelectionContextHandler(
            "/testbuilding", [](AssetCardManager* manager, const QString&, const AssetCardManager::Params& params,
                                const QString&, const AssetCardManager::Params&) {
                const auto card = AssetCardManager::CreateAssetCard(
                    nullptr, manager, AssetSelectionContextService::ClassFeatureIDFromParams(params));
                manager->addCard(card, true);
                return bool(card);
            }));
        manager = std::make_unique<AssetCardManager>();
        manager->onDocumentActivated(view);
    }
    void TearDown() override
    {
        manager.reset();
        AssetCardManager::UnRegisterAssetCardCreator(creator);
        AssetCardManager::ClassTypeToContextMapping().erase(kvon::ClassType_Building);
        AssetCardManager::ClassTypeToContextMapping().erase(kvon::ClassType_PipeConnector);
        AssetCardManager::UnRegisterSelectionContextHandler("/testbuilding");
        AssetSelectionContextService::Instance()->reset();
        DocumentViewFixture::TearDown();
    }

    void select(const std::vector<ClassFeatureID>& features)
    {
        doc->GetSelectionSet()->combineFeatures(kvon::api::SelectionSet::Replace, features);
    }

    kvon::ClassID buildingClass = -1, roadClass = -1;
    std::vector<int64_t> buildings, roads;
    std::shared_ptr<kvon::AssetCardCreatorHolder> creator;
    std::unique_ptr<AssetCardManager> manager;
    int made = 0;
};

TEST_F(AssetCardManagerTest, OneRoutedAssetShowsItsCardAndAnyOtherSelectionClearsIt)
{
    const ClassFeatureID hall(buildingClass, buildings[0]);
    select({hall});
    manager->updateAssetCards(true);
    ASSERT_EQ(manager->cards().size(), 1u);
    const std::shared_ptr<kvon::AssetCard> card = manager->cards().front();
    EXPECT_EQ(card->classFeatureID(), hall);
    EXPECT_TRUE(card->getVisible());
    EXPECT_TRUE(card->isActive());
    EXPECT_EQ(manager->activeCard(), card);
    EXPECT_TRUE(AssetSelectionContextService::Instance()->isInContext("/testbuilding/"));

    manager->updateAssetCards(true);
    EXPECT_EQ(made, 1) << "the same asset again keeps its card";
    EXPECT_EQ(manager->cards().front(), card);

    struct Case {
        const char* what;
        std::vector<ClassFeatureID> selection;
    };
    for (const Case& c : {Case{"two assets", {hall, {buildingClass, buildings[1]}}},
                          Case{"an asset without a route", {{roadClass, roads[0]}}}, Case{"nothing", {}}}) {
        SCOPED_TRACE(c.what);
        select({hall});
        manager->updateAssetCards(true);
        ASSERT_EQ(manager->cards().size(), 1u);
        select(c.selection);
        manager->updateAssetCards(true);
        EXPECT_TRUE(manager->cards().empty());
        EXPECT_TRUE(AssetSelectionContextService::Instance()->isInContext("/"));
    }
    EXPECT_FALSE(card->getVisible());
}

TEST_F(AssetCardManagerTest, ADismissedCardComesBackOnlyWithTheNextSelectionChange)
{
    select({{buildingClass, buildings[1]}});
    manager->updateAssetCards(true);
    ASSERT_EQ(manager->cards().size(), 1u);
    manager->removeCard(manager->cards().front());
    manager->updateAssetCards(false);
    EXPECT_TRUE(manager->cards().empty()) << "a tool change does not bring it back";
    manager->updateAssetCards(true);
    ASSERT_EQ(manager->cards().size(), 1u);
    EXPECT_EQ(made, 2);

    EXPECT_FALSE(AssetCardManager::RegisterSelectionContextHandler("/empty", {})) << "it could never be called";
    EXPECT_EQ(AssetCardManager::SelectionContextHandlers().count("/empty/"), 0u);
}

// A drainage structure (utility 1) is a pipe of the card's own; a structure
// of another utility ends the cards as a mixed selection does.
TEST_F(AssetCardManagerTest, AStructureOfAnotherUtilityClearsTheCardsADrainageOneShowsIt)
{
    QString why;
    const kvon::ClassID structures = model->Db()->AddClass(L"TestStructures", kvon::ClassType_PipeConnector,
                                                           kvon::DrainageConnectorColumns::List(), &why);
    ASSERT_GE(structures, 0) << why.toStdString();
    auto add = [&](int utility) {
        kvon::DatabaseTable table(model->Db(), structures);
        table.set(kvon::PipeConnector::_UtilityType(), utility);
        return ClassFeatureID(structures, table.insert());
    };
    const ClassFeatureID drainage = add(1);
    const ClassFeatureID water = add(2);
    ASSERT_TRUE(drainage.isValid() && water.isValid());
    AssetCardManager::RegisterClassTypeToRouteMapping(kvon::ClassType_PipeConnector, "/testbuilding");

    select({drainage});
    manager->updateAssetCards(true);
    ASSERT_EQ(manager->cards().size(), 1u);
    EXPECT_EQ(manager->cards().front()->classFeatureID(), drainage);

    select({water});
    manager->updateAssetCards(true);
    EXPECT_TRUE(manager->cards().empty());
    EXPECT_TRUE(AssetSelectionContextService::Instance()->isInContext("/"));
}

} // namespace
