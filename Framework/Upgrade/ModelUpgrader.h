#pragma once

// The upgrades a document runs when it opens a model written by an earlier
// version: the feature repository on every branch (point clouds, constrained
// roads, the component roads' finalisation and the road topology, pending
// style previews) and what the model keeps beside it (storyboards, timeline,
// bookmarks, theming and shading). Also the finalisation of the component
// roads an import brought in. The document owns one.
//
// Main thread only.

#include <functional>
#include <memory>

namespace kvon {

class Database;
class DatabaseUpgradeJournal;
class GitRepoUndo;
class KvonDocument;

class ModelUpgrader {
public:
    using VersionStoreOpener = std::function<std::unique_ptr<GitRepoUndo>(Database*)>;

    explicit ModelUpgrader(KvonDocument& document);
    ModelUpgrader(const ModelUpgrader&) = delete;
    ModelUpgrader& operator=(const ModelUpgrader&) = delete;

    // KvonDocument::upgradeFeatureRepoComponents: walks the branches of the
    // version store that `openVersionStore` opens over the model's database.
    bool upgradeFeatureRepo(DatabaseUpgradeJournal& journal, const VersionStoreOpener& openVersionStore);
    // KvonDocument::upgradeMetaRepoComponents.
    bool upgradeMetaRepo(DatabaseUpgradeJournal& journal);
    // KvonDocument::doFinalizeModelRoadUpgrade and doTopologyUpdater.
    bool finalizeModelRoads(DatabaseUpgradeJournal& journal);
    bool updateTopology(DatabaseUpgradeJournal& journal);

    // KvonDocument::doFinalizeImportedRoadSave.
    static bool finalizeImportedRoads(Database* db, const wchar_t* dataSourceID);
    // KvonDocument::openVersionStore: the model's DbVersions over its Database.
    static std::unique_ptr<GitRepoUndo> openDbVersions(Database* db);

private:
    KvonDocument& m_document;
};

} // namespace kvon
