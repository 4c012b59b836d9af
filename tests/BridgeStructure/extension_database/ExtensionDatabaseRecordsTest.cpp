// Reading and writing the records of the bridge extension database, and
// its cleanups, on a real model and a real file.

#include "ExtensionDatabaseFixture.h"

#include <BridgeStructure/extension_database/ExtensionTables.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IStructureVolumes.h>

#include <cmath>
#include <limits>

namespace bridge_extension_test {
namespace {

using kvon::ExtensionDatabaseManager;
using kvon::ModelCore::FeatureType;
using kvon::ModelCore::StructureVolumes;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class ExtensionRecordsTest : public ExtensionDatabaseTest {
protected:
    ExtensionDatabaseManager manager;

    void SetUp() override
    {
        ExtensionDatabaseTest::SetUp();
        ASSERT_TRUE(manager.open(model.get(), false, false));
    }

    // The text of one column of the only row of a table matching COMP_GUID (or all rows).
    std::vector<std::string> column(const std::string& table, const std::string& name)
    {
        auto db = look(dbPath());
        std::vector<std::string> out;
        fdo::Statement st = db->Prepare("SELECT " + name + " FROM " + table + " ORDER BY ID");
        while (st.step())
            out.push_back(st.isNull(0) ? std::string("<null>") : QString::fromStdWString(st.text(0)).toStdString());
        return out;
    }
};

TEST_F(ExtensionRecordsTest, OnlyPositiveFiniteVolumesAreStored)
{
    StructureVolumes volumes;
    volumes.setPrecastConcrete(0.0);
    volumes.setCastInPlaceConcrete(2.5);
    volumes.setReinforcement(kNaN);
    volumes.setStructuralSteel(-1.0);
    ASSERT_TRUE(manager.updateVolumes(L"pier-1", FeatureType::FeatureType_Pier, L"bridge", L"Master", L"rec", &volumes));

    const std::vector<std::string> stored = column("EXTENSIONPIERS", "VOLUMES_DEFINITION");
    ASSERT_EQ(stored.size(), 1u);
    const kvon::Dom json = kvon::Dom::FromJson(stored[0]);
    ASSERT_EQ(json["Volumes"].size(), 1u);
    EXPECT_EQ(json["Volumes"][0]["VolumeType"].asInt(), 1);
    EXPECT_EQ(json["Volumes"][0]["Value"].asDouble(), 2.5);
    // Laid out with tabs and CR LF.
    EXPECT_NE(stored[0].find("\r\n\t"), std::string::npos);
    EXPECT_EQ(column("EXTENSIONPIERS", "DIMENSIONS_DEFINITION"), std::vector<std::string>{"<null>"});

    StructureVolumes read;
    read.setPrecastConcrete(9.0);
    ASSERT_TRUE(manager.getVolumes(L"pier-1", FeatureType::FeatureType_Pier, L"bridge", L"Master", L"rec", &read));
    EXPECT_EQ(read.castInPlaceConcrete(), 2.5);
    EXPECT_EQ(read.precastConcrete(), 0.0);
    EXPECT_EQ(read.reinforcement(), 0.0);

    // Another record GUID is another record: nothing read, the set untouched.
    StructureVolumes other;
    other.setPrecastConcrete(9.0);
    EXPECT_FALSE(manager.getVolumes(L"pier-1", FeatureType::FeatureType_Pier, L"bridge", L"Master", L"old", &other));
    EXPECT_EQ(other.precastConcrete(), 9.0);
}

TEST_F(ExtensionRecordsTest, EveryPartUpdatesTheRowOfItsKeysInsteadOfAddingOne)
{
    const struct {
        FeatureType type;
        const char* table;
    } cases[] = {{FeatureType::FeatureType_Girder, "EXTENSIONGIRDERS"},
                 {FeatureType::FeatureType_GirderGroup, "EXTENSIONGIRDERGROUPS"},
                 {FeatureType::FeatureType_Deck, "EXTENSIONDECKS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        StructureVolumes volumes;
        volumes.setPrecastConcrete(19.3);
        ASSERT_TRUE(manager.updateVolumes(L"part", c.type, L"bridge", L"Master", L"rec", &volumes));
        volumes.setPrecastConcrete(20.0);
        ASSERT_TRUE(manager.updateVolumes(L"part", c.type, L"bridge", L"Master", L"rec", &volumes));
        ASSERT_TRUE(manager.updateVolumes(L"other", c.type, L"bridge", L"Master", L"rec", &volumes));
        EXPECT_EQ(count(dbPath(), c.table), 2);
        StructureVolumes read;
        ASSERT_TRUE(manager.getVolumes(L"part", c.type, L"bridge", L"Master", L"rec", &read));
        EXPECT_EQ(read.precastConcrete(), 20.0);
    }
}

TEST_F(ExtensionRecordsTest, AStructureKeepsItsVolumesInThreeSubsetsOnTheRowItsUpdateBegan)
{
    StructureVolumes a, b, c;
    a.setCastInPlaceConcrete(378.0);
    b.setPrecastConcrete(19.3);
    c.setStructuralSteel(1.5);
    // Without the structure's row nothing is written.
    EXPECT_FALSE(manager.updateVolumes(FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec", &a, &b, &c));
    EXPECT_FALSE(manager.hasVolumes(FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec"));

    ASSERT_TRUE(manager.beginUpdateVolumes(FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec"));
    ASSERT_TRUE(manager.updateVolumes(FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec", &a, &b, &c));
    ASSERT_TRUE(manager.updateVolumes(L"", FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec", &a));
    ASSERT_TRUE(manager.endUpdateVolumes());
    EXPECT_FALSE(manager.endUpdateVolumes()); // nothing left to commit

    EXPECT_TRUE(manager.hasVolumes(FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec"));
    EXPECT_FALSE(manager.hasDimensions(FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec"));
    StructureVolumes first, second, third;
    third.setPrecastConcrete(5.0);
    ASSERT_TRUE(manager.getVolumes(FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec", &first, &second,
                                   &third));
    EXPECT_EQ(first.castInPlaceConcrete(), 378.0);
    EXPECT_EQ(second.precastConcrete(), 19.3);
    EXPECT_EQ(third.structuralSteel(), 1.5);
    EXPECT_EQ(third.precastConcrete(), 0.0);
    StructureVolumes own;
    ASSERT_TRUE(manager.getVolumes(L"", FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec", &own));
    EXPECT_EQ(own.castInPlaceConcrete(), 378.0);

    // A second begin finds the row and, for dimensions, marks it.
    ASSERT_TRUE(manager.beginUpdateDimensions(FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec"));
    ASSERT_TRUE(manager.endUpdateDimensions());
    EXPECT_TRUE(manager.hasDimensions(FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec"));
    EXPECT_EQ(count(dbPath(), "EXTENSIONBRIDGES"), 1);

    // Subsets not found leave the sets cleared.
    EXPECT_FALSE(manager.getVolumes(FeatureType::FeatureType_Bridge, L"none", L"Master", L"rec", &first, &second,
                                    &third));
    EXPECT_EQ(first.castInPlaceConcrete(), 0.0);
}

TEST_F(ExtensionRecordsTest, ATransactionLeftOpenIsRolledBackByCloseAndByTheDestructor)
{
    StructureVolumes volumes;
    volumes.setCastInPlaceConcrete(2.5);
    ASSERT_TRUE(manager.beginUpdateVolumes(FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec"));
    ASSERT_TRUE(manager.updateVolumes(L"pier", FeatureType::FeatureType_Pier, L"bridge", L"Master", L"rec", &volumes));
    manager.close();
    EXPECT_EQ(count(dbPath(), "EXTENSIONBRIDGES"), 0);
    EXPECT_EQ(count(dbPath(), "EXTENSIONPIERS"), 0);

    {
        ExtensionDatabaseManager scoped;
        ASSERT_TRUE(scoped.open(model.get(), false, false));
        ASSERT_TRUE(scoped.beginUpdateDimensions(FeatureType::FeatureType_Tunnel, L"tunnel", L"Master", L"rec"));
    }
    EXPECT_EQ(count(dbPath(), "EXTENSIONTUNNELS"), 0);

    // A committed one stays.
    ASSERT_TRUE(manager.open(model.get(), false, false));
    ASSERT_TRUE(manager.beginUpdateVolumes(FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec"));
    ASSERT_TRUE(manager.endUpdateVolumes());
    manager.close();
    EXPECT_EQ(count(dbPath(), "EXTENSIONBRIDGES"), 1);
}

TEST_F(ExtensionRecordsTest, FailuresOfTheStoreReachTheCaller)
{
    auto db = fdo::Database::Open(dbPath().toStdWString(), fdo::Database::Open_ReadWrite, nullptr);
    ASSERT_TRUE(db->Exec("DROP TABLE EXTENSIONGIRDERS"));
    db.reset();
    StructureVolumes volumes;
    volumes.setPrecastConcrete(1.0);
    EXPECT_FALSE(manager.updateVolumes(L"g", FeatureType::FeatureType_Girder, L"b", L"Master", L"r", &volumes));
    EXPECT_FALSE(manager.cleanupProposal(L"Master"));
    EXPECT_FALSE(manager.updateVolumes(L"g", FeatureType::FeatureType_None, L"b", L"Master", L"r", &volumes));
    EXPECT_FALSE(manager.updateVolumes(L"g", FeatureType::FeatureType_Pier, L"b", L"Master", L"r", nullptr));
}

TEST_F(ExtensionRecordsTest, DimensionsAndASliceDefinitionsFileAndOffsetReadBackAsWritten)
{
    const ExtensionDatabaseManager::Dimensions dims{{L"Height", kvon::Dom(14.3)}, {L"Width", kvon::Dom(2)}};
    ASSERT_TRUE(manager.updateDimensions(L"pier", FeatureType::FeatureType_Pier, L"b", L"Master", L"r", dims, L"", kNaN));
    ExtensionDatabaseManager::Dimensions out{{L"Kept", kvon::Dom(1.0)}};
    ASSERT_TRUE(manager.getDimensions(L"pier", FeatureType::FeatureType_Pier, L"b", L"Master", L"r", out));
    EXPECT_EQ(out.size(), 3u);
    EXPECT_EQ(out[L"Height"].asDouble(), 14.3);
    EXPECT_EQ(out[L"Width"].asDouble(), 2.0);
    EXPECT_FALSE(manager.getDimensions(L"g", FeatureType::FeatureType_Girder, L"b", L"Master", L"r", out));
    EXPECT_FALSE(manager.hasDimensions(FeatureType::FeatureType_Pier, L"b", L"Master", L"r"));

    // A new slice definition with no file name and no offset: both stay null.
    ASSERT_TRUE(manager.updateDimensions(L"s", FeatureType::FeatureType_SliceDefinition, L"b", L"Master", L"r", dims,
                                         L"", kNaN));
    EXPECT_EQ(column("EXTENSIONSLICEDEFINITIONS", "CACHED_FILENAME"), std::vector<std::string>{"<null>"});
    EXPECT_EQ(column("EXTENSIONSLICEDEFINITIONS", "SLICE_OFFSET"), std::vector<std::string>{"<null>"});
    std::wstring file = L"x";
    double offset = 0.0;
    EXPECT_TRUE(manager.getCachedFileName(L"s", FeatureType::FeatureType_SliceDefinition, L"b", L"Master", L"r", file));
    EXPECT_TRUE(file.empty());
    EXPECT_FALSE(manager.getOffset(L"s", FeatureType::FeatureType_SliceDefinition, L"b", L"Master", L"r", offset));
    EXPECT_TRUE(std::isnan(offset));

    ASSERT_TRUE(manager.updateDimensions(L"s", FeatureType::FeatureType_SliceDefinition, L"b", L"Master", L"r", {},
                                         L"slice.sff", 1.25));
    EXPECT_EQ(count(dbPath(), "EXTENSIONSLICEDEFINITIONS"), 1);
    EXPECT_TRUE(manager.getCachedFileName(L"s", FeatureType::FeatureType_SliceDefinition, L"b", L"Master", L"r", file));
    EXPECT_EQ(file, L"slice.sff");
    EXPECT_TRUE(manager.getOffset(L"s", FeatureType::FeatureType_SliceDefinition, L"b", L"Master", L"r", offset));
    EXPECT_EQ(offset, 1.25);
    // The dimensions written first are still there.
    out.clear();
    ASSERT_TRUE(manager.getDimensions(L"s", FeatureType::FeatureType_SliceDefinition, L"b", L"Master", L"r", out));
    EXPECT_EQ(out.size(), 2u);
}

TEST_F(ExtensionRecordsTest, RowsParseEachTheirOwnJsonAndAnUnreadableColumnReadsAsNone)
{
    StructureVolumes volumes;
    volumes.setCastInPlaceConcrete(1.0);
    ASSERT_TRUE(manager.updateVolumes(L"p1", FeatureType::FeatureType_Pier, L"b", L"Master", L"r", &volumes));
    ASSERT_TRUE(manager.updateDimensions(L"p2", FeatureType::FeatureType_Pier, L"b", L"Master", L"r",
                                         {{L"Height", kvon::Dom(3.0)}}, L"", kNaN));
    auto db = fdo::Database::Open(dbPath().toStdWString(), fdo::Database::Open_ReadWrite, nullptr);
    ASSERT_TRUE(db->Exec("INSERT INTO EXTENSIONPIERS(COMP_GUID, VOLUMES_DEFINITION) VALUES('p3', '{not json')"));

    kvon::ExtensionPier row(db.get());
    ASSERT_TRUE(row.querySequential());
    ASSERT_TRUE(row.readNext());
    EXPECT_FALSE(row.isVolumesNull());
    EXPECT_TRUE(row.isDimensionsNull());
    ASSERT_TRUE(row.readNext());
    EXPECT_EQ(row.getComponentGuid(), L"p2");
    EXPECT_TRUE(row.isVolumesNull()); // nothing of the first row remains
    ASSERT_TRUE(row.getDimensions());
    EXPECT_EQ(row.getDimensions()->entries().size(), 1u);
    ASSERT_TRUE(row.readNext());
    EXPECT_TRUE(row.isVolumesNull());
    EXPECT_EQ(row.getVolumes(), nullptr);
    EXPECT_FALSE(row.readNext());

    // A property changed on a row is written back on update; the other column stays as it was.
    ASSERT_TRUE(row.queryID(1));
    const std::wstring dimensionsBefore = row.getDimensionsDefinition();
    row.createVolumes()->append(kvon::ComponentVolumes::Precast, 4.0);
    ASSERT_TRUE(row.update(row.getID()));
    ASSERT_TRUE(row.queryID(1));
    ASSERT_TRUE(row.getVolumes());
    ASSERT_EQ(row.getVolumes()->entries().size(), 1u);
    EXPECT_EQ(row.getVolumes()->entries()[0].value, 4.0);
    EXPECT_EQ(row.getDimensionsDefinition(), dimensionsBefore);
}

TEST_F(ExtensionRecordsTest, AChangeInsideANestedObjectRewritesOnlyItsOwnColumn)
{
    StructureVolumes a, b, c;
    a.setCastInPlaceConcrete(1.0);
    ASSERT_TRUE(manager.beginUpdateVolumes(FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec"));
    ASSERT_TRUE(manager.updateVolumes(FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec", &a, &b, &c));
    ASSERT_TRUE(manager.updateVolumes(L"", FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec", &a));
    ASSERT_TRUE(manager.endUpdateVolumes());
    auto db = fdo::Database::Open(dbPath().toStdWString(), fdo::Database::Open_ReadWrite, nullptr);
    // A column text the row never wrote: it must survive an update of the other column.
    ASSERT_TRUE(db->Exec("UPDATE EXTENSIONBRIDGES SET VOLUMES_DEFINITION = 'as stored'"));

    kvon::ExtensionBridge row(db.get());
    ASSERT_TRUE(row.querySequential());
    ASSERT_TRUE(row.readNext());
    const int64_t id = row.getID();
    ASSERT_TRUE(row.getParentVolumes());
    ASSERT_TRUE(row.getParentVolumes()->getSubset(1));
    row.getParentVolumes()->getSubset(1)->append(kvon::ComponentVolumes::StructuralSteel, 3.0);
    row.endQuery();
    ASSERT_TRUE(row.queryID(id)); // reading again forgets the change
    ASSERT_TRUE(row.update(id));
    EXPECT_EQ(column("EXTENSIONBRIDGES", "VOLUMES_DEFINITION"), std::vector<std::string>{"as stored"});

    ASSERT_TRUE(row.queryID(id));
    row.getParentVolumes()->getSubset(1)->append(kvon::ComponentVolumes::StructuralSteel, 3.0);
    ASSERT_TRUE(row.update(id));
    EXPECT_EQ(column("EXTENSIONBRIDGES", "VOLUMES_DEFINITION"), std::vector<std::string>{"as stored"});
    StructureVolumes first, second, third;
    ASSERT_TRUE(manager.getVolumes(FeatureType::FeatureType_Bridge, L"bridge", L"Master", L"rec", &first, &second,
                                   &third));
    EXPECT_EQ(first.castInPlaceConcrete(), 1.0);
    EXPECT_EQ(second.structuralSteel(), 3.0);
}

TEST_F(ExtensionRecordsTest, PartDimensionsKeepValuesAndTextsOfTheirSize)
{
    const kvon::Dom dims = kvon::Dom::FromJson(R"({"Depth": 1.6, "Count": 2, "Round": true, "Shape": "I",
                                                    "Nothing": null, "Nested": {"a": 1}})");
    ExtensionDatabaseManager::Dimensions out;
    ASSERT_TRUE(ExtensionDatabaseManager::processDimensions(L"IG-1600", FeatureType::FeatureType_Girder, dims, out));
    EXPECT_EQ(out.size(), 4u);
    EXPECT_EQ(out[L"Depth"].asDouble(), 1.6);
    EXPECT_EQ(out[L"Count"].asInt(), 2);
    EXPECT_TRUE(out[L"Round"].asBool());
    EXPECT_EQ(out[L"Shape"].asString(), "I");
    EXPECT_EQ(services->askedDomain, L"BridgeStructure");
    EXPECT_TRUE(ExtensionDatabaseManager::processDimensions(L"T-1", FeatureType::FeatureType_TunnelSegment, dims, out));
    EXPECT_EQ(services->askedDomain, L"TunnelStructure");
    for (FeatureType type : {FeatureType::FeatureType_GirderGroup, FeatureType::FeatureType_SliceDefinition,
                             FeatureType::FeatureType_Bridge})
        EXPECT_FALSE(ExtensionDatabaseManager::processDimensions(L"IG-1600", type, dims, out));
    kvon::DynamicServiceManager::instance().unRegisterService(typeid(kvon::ModelCore::IModelCoreServices));
    EXPECT_FALSE(ExtensionDatabaseManager::processDimensions(L"IG-1600", FeatureType::FeatureType_Pier, dims, out));
}

TEST_F(ExtensionRecordsTest, CleanupsKeepTheCurrentRecordsOfTheStructuresInTheModel)
{
    const std::wstring kept = addStructure(kvon::ClassType_Bridge, L"R2");
    const std::wstring noRecord = addStructure(kvon::ClassType_Bridge, L"");
    const std::wstring tunnel = addStructure(kvon::ClassType_Tunnel, L"T2");
    StructureVolumes volumes;
    volumes.setCastInPlaceConcrete(1.0);
    const auto write = [&](FeatureType structureType, FeatureType partType, const std::wstring& parent,
                           const std::wstring& record, const std::wstring& proposal) {
        ASSERT_TRUE(manager.beginUpdateVolumes(structureType, parent, proposal, record));
        ASSERT_TRUE(manager.updateVolumes(L"part", partType, parent, proposal, record, &volumes));
        ASSERT_TRUE(manager.endUpdateVolumes());
    };
    for (const wchar_t* record : {L"R1", L"R2"})
        for (FeatureType part : {FeatureType::FeatureType_Girder, FeatureType::FeatureType_GirderGroup,
                                 FeatureType::FeatureType_Pier})
            write(FeatureType::FeatureType_Bridge, part, kept, record, L"Master");
    write(FeatureType::FeatureType_Bridge, FeatureType::FeatureType_Girder, noRecord, L"R1", L"Master");
    write(FeatureType::FeatureType_Bridge, FeatureType::FeatureType_Girder, kept, L"R1", L"Other");
    write(FeatureType::FeatureType_Tunnel, FeatureType::FeatureType_TunnelSegment, tunnel, L"T1", L"Master");
    write(FeatureType::FeatureType_Bridge, FeatureType::FeatureType_Girder, L"gone", L"R1", L"Master");

    ASSERT_TRUE(manager.cleanup(model.get(), L"key", L"Master"));
    // R1 of the kept bridge goes from every table, girders too; the other
    // proposal, the bridge without a record GUID and the bridge not in the
    // model keep theirs.
    EXPECT_EQ(count(dbPath(), "EXTENSIONGIRDERS WHERE Guid = 'R1'"), 3);
    EXPECT_EQ(count(dbPath(), "EXTENSIONGIRDERGROUPS WHERE Guid = 'R1'"), 0);
    EXPECT_EQ(count(dbPath(), "EXTENSIONPIERS WHERE Guid = 'R1'"), 0);
    EXPECT_EQ(count(dbPath(), "EXTENSIONPIERS WHERE Guid = 'R2'"), 1);
    EXPECT_EQ(count(dbPath(), "EXTENSIONTUNNELSEGMENTS"), 0);
    EXPECT_EQ(count(dbPath(), "EXTENSIONTUNNELS"), 0);

    // The same key does nothing the second time; another proposal runs.
    write(FeatureType::FeatureType_Bridge, FeatureType::FeatureType_Pier, kept, L"R1", L"Master");
    ASSERT_TRUE(manager.cleanup(model.get(), L"key", L"Master"));
    EXPECT_EQ(count(dbPath(), "EXTENSIONPIERS WHERE Guid = 'R1'"), 1);
    ASSERT_TRUE(manager.cleanup(model.get(), L"key", L"Other"));
    EXPECT_EQ(count(dbPath(), "EXTENSIONGIRDERS WHERE Guid = 'R1' AND PROPOSAL_NAME = 'Other'"), 0);

    // Opening with the cleanup at open drops the structures gone from the model.
    manager.close();
    ASSERT_TRUE(manager.open(model.get(), false, true));
    EXPECT_EQ(count(dbPath(), "EXTENSIONGIRDERS WHERE PARENT_GUID = 'gone'"), 0);
    EXPECT_EQ(count(dbPath(), "EXTENSIONBRIDGES WHERE PARENT_GUID = 'gone'"), 0);
    EXPECT_EQ(count(dbPath(), "EXTENSIONGIRDERS WHERE PARENT_GUID <> 'gone'"), 2);

    ASSERT_TRUE(manager.cleanupProposal(L"Master"));
    EXPECT_EQ(count(dbPath(), "EXTENSIONGIRDERS"), 0);
    EXPECT_EQ(count(dbPath(), "EXTENSIONBRIDGES"), 0);
}

} // namespace
} // namespace bridge_extension_test
