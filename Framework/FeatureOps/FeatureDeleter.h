#pragma once

// The deletion rules of a document: what the delete command takes of the
// selection, and the engine that deletes features with what goes with them
// (the drainage under component roads, the terrain operations of roads,
// bridges and tunnels, their design roads, the site-design features). The
// document owns one; the attribute table shares the engine.
//
// Main thread only, but for the background commit of a deletion.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <future>
#include <map>
#include <vector>

namespace kvon {

class Database;
class KvonDocument;

namespace api {
class InternalSelectionSet;
}

class FeatureDeleter {
public:
    explicit FeatureDeleter(KvonDocument& document);
    // Waits for the background commit: it commits through the document.
    ~FeatureDeleter();
    FeatureDeleter(const FeatureDeleter&) = delete;
    FeatureDeleter& operator=(const FeatureDeleter&) = delete;

    // KvonDocument::DeleteSelection.
    bool deleteSelection(bool createCheckpoint);
    // Returns once the background commit of the last deletion has finished.
    void waitForCommit();

    // KvonDocument::DeleteObjects.
    static void deleteObjects(Database* db, const api::InternalSelectionSet* set, std::vector<short>& deletedClassIDs,
                              std::vector<ClassFeatureID>& notifiedFeatures,
                              std::map<short, std::vector<BBox2d>>& regions);

private:
    KvonDocument& m_document;
    // The background commit of the last deletion; the document does not go
    // (nor starts another deletion) before it has finished.
    std::future<void> m_commit;
};

} // namespace kvon
