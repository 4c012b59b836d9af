// Damaged bridge extension databases at the manager's open: a store of this
// version, one of an older version and a SQLite file of another schema, with
// patches written over them, must open (and read) or be refused. A refused
// file keeps its bytes, a read-only open changes none, and an older one is
// kept byte for byte.

#include "ExtensionDatabaseFixture.h"

#include <BridgeStructure/extension_database/ExtensionDatabaseManager.h>

#include <Oriv_FeatureStore/DbPool.h>

#include <common/FuzzLoop.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace bridge_extension_test {
namespace {

using kvon::ExtensionDatabaseManager;
using kvon::ModelCore::FeatureType;
using oriv::test::fuzzApplyPatches;
using oriv::test::fuzzPatch;

class ExtensionDatabaseOpenFuzz : public ExtensionDatabaseTest {
protected:
    // The store's bytes after `fill` wrote into a fresh one.
    QByteArray storeMadeBy(const std::function<void(ExtensionDatabaseManager&)>& fill)
    {
        QDir(bridgeFolder()).removeRecursively();
        {
            ExtensionDatabaseManager manager;
            EXPECT_TRUE(manager.open(model.get(), false, false));
            fill(manager);
        }
        fdo::DbPool::CloseAllFreeConnections(nullptr);
        return bytes(dbPath());
    }

    // A SQLite file made by `sql`, at the store's path; its bytes.
    QByteArray sqliteFile(const std::vector<std::string>& sql)
    {
        QDir(bridgeFolder()).removeRecursively();
        QDir().mkpath(bridgeFolder());
        {
            auto db = fdo::Database::Open(dbPath().toStdWString(), fdo::Database::Open_Create, nullptr);
            EXPECT_TRUE(db);
            for (const std::string& statement : sql)
                EXPECT_TRUE(db && db->Exec(statement)) << statement;
        }
        return bytes(dbPath());
    }

    void write(const QByteArray& input)
    {
        QDir(bridgeFolder()).removeRecursively();
        QDir().mkpath(bridgeFolder());
        QFile out(dbPath());
        if (!out.open(QIODevice::WriteOnly) || out.write(input) != input.size())
            abort();
    }

    // What the managers read of every kind of row.
    static void readAll(const ExtensionDatabaseManager& manager, const std::wstring& bridge)
    {
        kvon::ModelCore::StructureVolumes a, b, c;
        ExtensionDatabaseManager::Dimensions dims;
        std::wstring file;
        double offset = 0;
        manager.getVolumes(FeatureType::FeatureType_Bridge, bridge, L"Master", L"r1", &a, &b, &c);
        manager.hasDimensions(FeatureType::FeatureType_Bridge, bridge, L"Master", L"r1");
        manager.hasVolumes(FeatureType::FeatureType_Tunnel, L"t", L"Master", L"r1");
        manager.getVolumes(L"pier", FeatureType::FeatureType_Pier, bridge, L"Master", L"r1", &a);
        manager.getDimensions(L"pier", FeatureType::FeatureType_Pier, bridge, L"Master", L"r1", dims);
        manager.getCachedFileName(L"slice", FeatureType::FeatureType_SliceDefinition, bridge, L"Master", L"r1", file);
        manager.getOffset(L"slice", FeatureType::FeatureType_SliceDefinition, bridge, L"Master", L"r1", offset);
    }
};

TEST_F(ExtensionDatabaseOpenFuzz, Mutations)
{
    // A bridge of the model and one that is gone, with volumes and dimensions
    // of parts: the open's cleanup and every reader have rows to go through.
    const std::wstring bridge = addStructure(kvon::ClassType_Bridge, L"r1");
    const QByteArray current = storeMadeBy([&](ExtensionDatabaseManager& m) {
        kvon::ModelCore::StructureVolumes v;
        v.setCastInPlaceConcrete(12.5);
        v.setReinforcement(0.75);
        const ExtensionDatabaseManager::Dimensions dims{{L"Height", kvon::Dom(14.3)}, {L"Type", kvon::Dom("I")}};
        for (const std::wstring& parent : {bridge, std::wstring(L"gone")}) {
            EXPECT_TRUE(m.beginUpdateDimensions(FeatureType::FeatureType_Bridge, parent, L"Master", L"r1"));
            EXPECT_TRUE(m.updateVolumes(L"pier", FeatureType::FeatureType_Pier, parent, L"Master", L"r1", &v));
            EXPECT_TRUE(m.updateDimensions(L"pier", FeatureType::FeatureType_Pier, parent, L"Master", L"r1", dims,
                                           L"", std::nan("")));
            EXPECT_TRUE(m.updateDimensions(L"slice", FeatureType::FeatureType_SliceDefinition, parent, L"Master",
                                           L"r1", dims, L"cache.bin", 2.5));
            EXPECT_TRUE(m.updateVolumes(FeatureType::FeatureType_Bridge, parent, L"Master", L"r1", &v, &v, &v));
            EXPECT_TRUE(m.endUpdateDimensions());
        }
    });
    const QByteArray older = sqliteFile({"CREATE TABLE SCHEMA_VERSION(ID INTEGER, VERSION INTEGER)",
                                         "INSERT INTO SCHEMA_VERSION(VERSION) VALUES(6)",
                                         "CREATE TABLE EXTENSIONBRIDGES(ID INTEGER PRIMARY KEY, OLD TEXT)",
                                         "INSERT INTO EXTENSIONBRIDGES(OLD) VALUES('kept')"});
    const QByteArray foreign = sqliteFile({"CREATE TABLE SECRET(NAME TEXT, VALUE BLOB)",
                                           "INSERT INTO SECRET VALUES('a', x'00ff00ff')"});
    ASSERT_GT(current.size(), 4 * 4096);
    const QByteArray bases[] = {current, older, foreign};

    // The first byte picks the base, the rest are patches over it.
    const auto seed = [](char base, const QByteArray& patches = QByteArray()) { return QByteArray(1, base) + patches; };
    const std::vector<QByteArray> seeds{
        seed(0), seed(1), seed(2),
        seed(0, fuzzPatch(0, "SQLite format 2")),                 // a damaged header
        seed(0, fuzzPatch(16, QByteArray("\x00\x03", 2))),        // a page size that is none
        seed(0, fuzzPatch(28, QByteArray("\x7f\xff\xff\xff", 4))), // a page count past the end
        seed(0, fuzzPatch(18, QByteArray("\x02\x02", 2))),        // in WAL mode, without its log
        seed(0, fuzzPatch(current.size() / 2, QByteArray())),     // cut in the middle
        seed(0, fuzzPatch(100, QByteArray())),                    // the header only
        seed(0, fuzzPatch(4096, QByteArray("\x0d\x00\x00\x00\xff", 5))),
        seed(1, fuzzPatch(older.size() - 200, QByteArray(100, '\xa5'))),
        seed(2, fuzzPatch(2 * 4096 + 8, QByteArray("\xff\xff", 2))),
    };
    oriv::test::FuzzOptions options;
    options.maxSize = 4096;
    options.dictionary = {"SCHEMA_VERSION", "VERSION", "EXTENSIONBRIDGES", "EXTENSIONPIERS", "PARENT_GUID",
                          "VOLUMES_DEFINITION", "DIMENSIONS_DEFINITION", "CREATE TABLE", "{\"", "\":",
                          QByteArray("\x07", 1), QByteArray("\x08", 1), QByteArray("\x0d", 1),
                          QByteArray("\x05", 1), QByteArray("\x0a", 1), QByteArray("\x00\x00\x00\x00", 4),
                          QByteArray("\xff\xff\xff\xff", 4), QByteArray("\x10\x00", 2)};

    oriv::test::FuzzFirstFailure failure;
    oriv::test::fuzzLoop("ExtensionDatabaseOpen", seeds, [&](const QByteArray& in) {
        if (in.isEmpty())
            return;
        const QByteArray input = fuzzApplyPatches(bases[static_cast<unsigned char>(in[0]) % 3], in.mid(1));
        write(input);

        {
            ExtensionDatabaseManager reader;
            if (reader.open(model.get(), true, false))
                readAll(reader, bridge);
        }
        fdo::DbPool::CloseAllFreeConnections(nullptr);
        if (bytes(dbPath()) != input)
            failure.record(in, "a read-only open changed the file");

        ExtensionDatabaseManager writer;
        const bool opened = writer.open(model.get(), false, true);
        const QStringList kept = QDir(bridgeFolder()).entryList({"ExtendedDb.v*"}, QDir::Files);
        if (!opened && bytes(dbPath()) != input)
            failure.record(in, "a refused file was changed");
        if (!kept.isEmpty() && (kept.size() != 1 || bytes(bridgeFolder() + "/" + kept.first()) != input))
            failure.record(in, "an older file was not kept as it was");
        if (opened) {
            readAll(writer, bridge);
            writer.beginUpdateVolumes(FeatureType::FeatureType_Bridge, L"new", L"Master", L"r1");
            writer.endUpdateVolumes();
            writer.cleanupProposal(L"Other");
        }
        writer.close();
        fdo::DbPool::CloseAllFreeConnections(nullptr);
    }, options);
    EXPECT_TRUE(failure.empty()) << failure.report();
}

} // namespace
} // namespace bridge_extension_test
