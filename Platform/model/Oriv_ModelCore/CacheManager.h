#pragma once

// The process-wide feature cache: per session context (one per open model
// database) the features read so far. A context is the database's own
// process-unique id, so the same database always gives the same context.
// Thread-safe; features are loaded on the calling thread's connection
// outside the cache's lock.

#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_ModelCore/IFeature.h>
#include <Oriv_ModelCore/RoadStructure.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace fdo {
class Expression;
}

namespace kvon {

class Database;

namespace ModelCore {

struct RoadCreationContext;
struct StructureCreationContext;
class ICreationContext;
class IRoadModel;

class CacheManager {
public:
    // Makes the typed feature (road, junction, bridge part, ...) of a row of
    // a class type; null keeps the plain feature. Runs on the thread that
    // reads the feature, outside the cache's lock.
    using FeatureFactory = std::function<std::shared_ptr<IFeature>(
        const Database* db, int64_t ctx, const ClassFeatureID& id, int classType,
        const std::wstring& guid, const BBox2d& extent)>;
    // Answers an id of a class type that has no row (a slice kept in its
    // part's definition); null when it names nothing. What it makes is not
    // cached: it follows the row that keeps it.
    using RowlessFeatureResolver =
        std::function<std::shared_ptr<IFeature>(const Database* db, int64_t ctx, const ClassFeatureID& id)>;
    // Makes a new road in the session's database from a creation context.
    using FeatureCreator = std::function<std::shared_ptr<IFeature>(Database* db, int64_t ctx,
                                                                   RoadCreationContext* context)>;
    // Makes a new structure (bridge, tunnel) on a road of the session.
    using StructureCreator = std::function<std::shared_ptr<IFeature>(Database* db, int64_t ctx,
                                                                     StructureCreationContext* context)>;
    // Makes a new storage feature (drainage basin, bioretention area) of the
    // session from its creation context; it is cached once it is stored.
    using StorageCreator = std::function<std::shared_ptr<IFeature>(Database* db, int64_t ctx,
                                                                   ICreationContext* context)>;
    // Lists the structures that stand on a road (only bridges when asked);
    // false when they cannot be listed.
    using StructureLister =
        std::function<bool(const IRoadModel& road, bool bridgesOnly, RoadStructureList& structures)>;

    static CacheManager* Instance();

    // db->Id(); 0 for null.
    static int64_t GenerateContext(const Database* db);
    // The database of a registered context; null otherwise.
    static Database* DatabaseFromContext(int64_t ctx);
    static bool IsTessalyMode(int64_t ctx);

    // Registering again replaces the database and drops the cached features.
    void registerSession(int64_t ctx, const Database* db);
    void unregisterSession(int64_t ctx);
    bool isSessionRegistered(int64_t ctx) const;

    // Drops every cached feature of the context (the session stays).
    void clearCache(int64_t ctx);

    // The feature, read on first use; null when the context is not
    // registered or there is no such row.
    std::shared_ptr<IFeature> getFeature(int64_t ctx, const ClassFeatureID& id);
    // The feature of an identifier's row (null for none).
    std::shared_ptr<IFeature> getFeature(int64_t ctx, const FeatureIdentifier* id);
    // The same, when it is of the kind T; null otherwise.
    template <typename T>
    std::shared_ptr<T> getFeatureAs(int64_t ctx, const ClassFeatureID& id)
    {
        return std::dynamic_pointer_cast<T>(getFeature(ctx, id));
    }
    // The features found, in the order asked; missing ones are left out.
    std::vector<std::shared_ptr<IFeature>> getFeatures(int64_t ctx, const std::vector<ClassFeatureID>& ids);
    // Every feature of a structure, watershed, site or drainage-basin type
    // (FeatureClassType), class by class in row order, the
    // rows narrowed by `filter` when it is given; false when the context has
    // no database or the type names no class.
    bool getFeatures(int64_t ctx, FeatureType type, const fdo::Expression* filter,
                     std::vector<std::shared_ptr<IFeature>>& features);

    // One factory per class type; registering again replaces it. Features
    // cached before keep their kind until they are dropped.
    // One resolver per class type; null removes it.
    void registerRowlessResolver(int classType, RowlessFeatureResolver resolver);
    void registerFeatureFactory(int classType, FeatureFactory factory);
    void unregisterFeatureFactory(int classType);

    // A new road of the context's session, cached under its id; null when the
    // session is not registered, no creator is set or the creator fails.
    std::shared_ptr<IFeature> createFeature(int64_t ctx, RoadCreationContext* context);
    // The creator of new roads (null: none).
    void setFeatureCreator(FeatureCreator creator);
    // A created feature that was stored since, cached under its new id: it
    // is the one every caller edits, not a second copy read from its row.
    void cacheStoredFeature(int64_t ctx, const std::shared_ptr<IFeature>& feature);
    // The same for new structures; null when no structure creator is set.
    std::shared_ptr<IFeature> createFeature(int64_t ctx, StructureCreationContext* context);
    void setStructureCreator(StructureCreator creator);
    // The same for new storage features (feature type 23); null when no
    // storage creator is set (the water library sets one). A drainage
    // pipeline, connector or end-structure context (types 16-18) makes the
    // model core's own drainage feature, stored by its first commit.
    std::shared_ptr<IFeature> createFeature(int64_t ctx, ICreationContext* context);
    void setStorageCreator(StorageCreator creator);
    // The structures of a road through the lister (false: none set).
    bool listStructures(const IRoadModel& road, bool bridgesOnly, RoadStructureList& structures) const;
    void setStructureLister(StructureLister lister);

    void removeFeatureFromCache(int64_t ctx, const ClassFeatureID& id);
    void removeFeatureFromCache(int64_t ctx, FeatureType type, const ClassFeatureID& id);
    void removeFeaturesFromCache(int64_t ctx, const std::vector<ClassFeatureID>& ids);
    // Drops the cached features of that type (FeatureType_None: plain ones).
    void removeFeaturesFromCache(int64_t ctx, FeatureType type);

    CacheManager(const CacheManager&) = delete;
    CacheManager& operator=(const CacheManager&) = delete;

private:
    CacheManager();
    ~CacheManager();

    // Copies the session's database and the given creator under the lock, so
    // the creator runs unlocked; false when the session or the creator is missing.
    template <typename Creator>
    bool sessionCreator(int64_t ctx, const Creator& source, Database*& db, Creator& creator) const;

    struct Session {
        Database* db = nullptr;
        uint64_t generation = 0;    // bumped on every drop, so a late load is not cached
        std::map<ClassFeatureID, std::shared_ptr<IFeature>> features;
    };

    mutable std::mutex m_mutex;
    std::map<int64_t, Session> m_sessions;
    std::map<int, FeatureFactory> m_factories;
    std::map<int, RowlessFeatureResolver> m_rowless;
    FeatureCreator m_creator;
    StructureCreator m_structureCreator;
    StorageCreator m_storageCreator;
    StructureLister m_structureLister;
};

} // namespace ModelCore
} // namespace kvon
