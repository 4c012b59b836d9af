// The extension service's volume update on the hand-worked bridge: each
// part's volumes in the extension database under the bridge's record GUID,
// renewed when a road edit lays the bridge anew, the old record kept for an
// undo.

#include "../TextbookBridgeModel.h"

#include <BridgeStructure/extension_database/ExtensionDatabaseManager.h>
#include <BridgeStructure/extended_services/BridgePartVolumes.h>

#include <Oriv_Data/DiffStat.h>
#include <Oriv_ModelCore/FeatureIdentifier.h>
#include <Oriv_ModelCore/IStructureVolumes.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace kvon;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;

namespace {

struct StoredVolumes {
    mc::StructureVolumes deck, girder, pier, footing, abutment;
    bool read = false;
};

StoredVolumes storedVolumes(const TextbookBridgeModel& model, const mc::IBridgeModel& bridge)
{
    StoredVolumes out;
    ExtensionDatabaseManager manager;
    if (!manager.open(model.db.get(), true, false))
        return out;
    const auto read = [&](const mc::IBridgeModelComponent& part, mc::FeatureType type, mc::StructureVolumes& v) {
        return manager.getVolumes(part.guid(), type, bridge.guid(), L"Master", bridge.recordGuid(), &v);
    };
    out.read = bridge.deck() && read(*bridge.deck(), mc::FeatureType_Deck, out.deck)
               && read(*bridge.girders().at(0), mc::FeatureType_Girder, out.girder)
               && read(*bridge.piers().at(0), mc::FeatureType_Pier, out.pier)
               && read(*bridge.pierFoundations().at(0), mc::FeatureType_Foundation, out.footing)
               && read(*bridge.abutments().at(0), mc::FeatureType_Abutment, out.abutment);
    return out;
}

} // namespace

TEST(BridgeVolumeUpdate, TheHandWorkedBridgesPartsGetTheirTextbookVolumes)
{
    TextbookBridgeModel model;
    ASSERT_TRUE(model.bridge) << model.error.toStdString();
    const auto bridge = model.current();
    ASSERT_EQ(bridge->girderGroups().size(), 3u);
    ASSERT_EQ(bridge->piers().size(), 2u);
    EXPECT_NEAR(bridge->piers()[0]->dimension(L"Height"), 14.3, 1e-9);

    const auto service = DynamicServiceManager::getService<mc::IBridgeExtendedServices>();
    ASSERT_TRUE(service) << "the bridge library registers it";
    ASSERT_TRUE(service->regenerateVolumes(model.ctx, bridge->id()));

    const StoredVolumes v = storedVolumes(model, *bridge);
    ASSERT_TRUE(v.read);
    // Deck 105 x 12.0 x 0.30.
    EXPECT_NEAR(v.deck.castInPlaceConcrete(), 378.0, 1e-6);
    EXPECT_EQ(v.deck.precastConcrete(), 0.0);
    // One IG-1600 girder: 2 x 0.8 x 0.192 + 0.2 x 1.216 = 0.5504 m2 over 35 m.
    EXPECT_NEAR(v.girder.precastConcrete(), 19.264, 1e-6);
    EXPECT_EQ(v.girder.castInPlaceConcrete(), 0.0);
    // A pier: round column of 2.0 m, 14.3 m high, and its 12.0 x 2.5 x 2.0 cap.
    EXPECT_NEAR(v.pier.castInPlaceConcrete(), M_PI * 14.3 + 60.0, 1e-6);
    EXPECT_NEAR(v.pier.castInPlaceConcrete(), 105.0, 0.1);
    // Its footing 10.0 x 3.0 x 2.0.
    EXPECT_NEAR(v.footing.castInPlaceConcrete(), 60.0, 1e-9);
    EXPECT_GT(v.abutment.castInPlaceConcrete(), 0.0);
    for (const mc::StructureVolumes* part : {&v.deck, &v.girder, &v.pier, &v.footing, &v.abutment}) {
        EXPECT_EQ(part->reinforcement(), 0.0) << "no reinforcement is estimated";
        EXPECT_EQ(part->structuralSteel(), 0.0);
    }
}

// A road edit lays the bridge anew: the volume handler stores the new
// record's volumes, and the old record's volumes and dimensions stay, as an
// undo of the edit goes back to that record.
TEST(BridgeVolumeUpdate, ARoadEditStoresTheNewRecordsVolumesAndKeepsTheOldForAnUndo)
{
    TextbookBridgeModel model;
    ASSERT_TRUE(model.bridge) << model.error.toStdString();
    const auto service = DynamicServiceManager::getService<mc::IBridgeExtendedServices>();
    ASSERT_TRUE(service && service->regenerateVolumes(model.ctx, model.bridge->id()));
    const auto before = model.current();
    const mc::FeatureIdentifier identifier(before->id(), before->guid(), model.ctx, std::wstring());
    ASSERT_TRUE(service->updateDimensions(model.ctx, identifier));
    ASSERT_TRUE(model.db->CommitChanges("Add bridge", 0));

    const auto start = LogicLayer::UpdateManager::StartUpdate(model.longRoad);
    model.setDeckTop(TextbookBridgeModel::DeckTop + 1.0);
    std::set<short> changed;
    ASSERT_TRUE(LogicLayer::UpdateManager::CommitUpdates(model.longRoad, 0, start, changed, nullptr));
    ASSERT_TRUE(model.db->CommitChanges("Edit road", 0));

    const auto after = model.current();
    ASSERT_NE(after->recordGuid(), before->recordGuid());
    const StoredVolumes v = storedVolumes(model, *after);
    ASSERT_TRUE(v.read) << "stored under the new record GUID";
    EXPECT_NEAR(v.pier.castInPlaceConcrete(), M_PI * 15.3 + 60.0, 1e-6) << "the column grew by 1 m";

    DiffStat diff;
    ASSERT_TRUE(model.db->UndoCommit(diff));
    const auto undone = model.current();
    ASSERT_EQ(undone->recordGuid(), before->recordGuid());
    const StoredVolumes old = storedVolumes(model, *undone);
    ASSERT_TRUE(old.read) << "the old record's volumes were removed";
    EXPECT_NEAR(old.pier.castInPlaceConcrete(), M_PI * 14.3 + 60.0, 1e-6);
    EXPECT_FALSE(service->dimensionsUpdatePending(model.ctx, identifier)) << "the old record's dimensions were removed";
}

// The section area of the girder family and the solids, including the
// values a part may lack.
TEST(BridgeVolumeUpdate, SectionAreasAndSolids)
{
    Dom ig1600 = Dom::Object();
    ig1600["Depth"] = 1.6;
    ig1600["TopFlangeWidth"] = 0.8;
    ig1600["BotFlangeWidth"] = 0.8;
    ig1600["TopFlangeThickness"] = 0.192;
    ig1600["BotFlangeThickness"] = 0.192;
    ig1600["WebThickness"] = 0.2;
    EXPECT_NEAR(BridgePartVolumes::girderSectionArea(ig1600), 0.5504, 1e-12);
    Dom noWeb = ig1600;
    noWeb["Depth"] = 0.3;
    EXPECT_EQ(BridgePartVolumes::girderSectionArea(noWeb), 0.0) << "flanges thicker than the depth";
    EXPECT_EQ(BridgePartVolumes::girderSectionArea(Dom::Object()), 0.0);
    EXPECT_NEAR(BridgePartVolumes::columnVolume(2.0, 0.0, 14.3, true), M_PI * 14.3, 1e-12);
    EXPECT_NEAR(BridgePartVolumes::columnVolume(2.0, 1.5, 10.0, false), 30.0, 1e-12);
    EXPECT_EQ(BridgePartVolumes::blockVolume(10.0, NAN, 2.0), 0.0);
    EXPECT_EQ(BridgePartVolumes::blockVolume(10.0, -3.0, 2.0), 0.0);
}

// The parts' dimensions are pending until stored for the bridge's current
// record, then read back per part.
TEST(BridgeVolumeUpdate, DimensionsArePendingUntilStoredForTheCurrentRecord)
{
    TextbookBridgeModel model;
    ASSERT_TRUE(model.bridge) << model.error.toStdString();
    const auto service = DynamicServiceManager::getService<mc::IBridgeExtendedServices>();
    ASSERT_TRUE(service);
    const auto bridge = model.current();
    const mc::FeatureIdentifier identity(bridge->id(), bridge->guid(), model.ctx, std::wstring());
    ASSERT_TRUE(service->regenerateVolumes(model.ctx, bridge->id())) << "the file exists";
    EXPECT_TRUE(service->dimensionsUpdatePending(model.ctx, identity));
    ASSERT_TRUE(service->updateDimensions(model.ctx, identity));
    EXPECT_FALSE(service->dimensionsUpdatePending(model.ctx, identity));

    ExtensionDatabaseManager manager;
    ASSERT_TRUE(manager.open(model.db.get(), true, false));
    ExtensionDatabaseManager::Dimensions deck;
    ASSERT_TRUE(manager.getDimensions(bridge->deck()->guid(), mc::FeatureType_Deck, bridge->guid(), L"Master",
                                      bridge->recordGuid(), deck));
    EXPECT_DOUBLE_EQ(deck.at(L"Length").asDouble(0), TextbookBridgeModel::Length);
    EXPECT_DOUBLE_EQ(deck.at(L"Width").asDouble(0), 12.0);

    std::map<std::wstring, Dom> parameters;
    EXPECT_TRUE(service->partParameters(model.ctx, bridge->girders().at(0)->id(), parameters));
    EXPECT_DOUBLE_EQ(parameters.at(L"Depth").asDouble(0), 1.6);
    EXPECT_FALSE(service->partParameters(model.ctx, bridge->deck()->id(), parameters)) << "a deck is no catalogue part";
}
