#include "CacheManager.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/ModelWater/DrainageConnectorFeature.h>
#include <Oriv_ModelCore/ModelWater/DrainageCreationContext.h>
#include <Oriv_ModelCore/ModelWater/DrainageEndStructureFeature.h>
#include <Oriv_ModelCore/ModelWater/DrainagePipelineFeature.h>

namespace kvon::ModelCore {

CacheManager::CacheManager()
{
    // Pipe connectors, pipelines and end structures are the model core's own:
    // every row of such a class is a drainage feature.
    m_factories[ClassType_PipeConnector] = ModelWater::DrainageConnectorFeature::Make;
    m_factories[ClassType_Pipeline] = ModelWater::DrainagePipelineFeature::Make;
    m_factories[ClassType_DrainageEndStructure] = ModelWater::DrainageEndStructureFeature::Make;
}

CacheManager::~CacheManager() = default;

CacheManager* CacheManager::Instance()
{
    // Never destroyed: features may be released by threads that outlive
    // static destruction.
    static CacheManager* instance = new CacheManager();
    return instance;
}

int64_t CacheManager::GenerateContext(const Database* db)
{
    return db ? db->Id() : 0;
}

Database* CacheManager::DatabaseFromContext(int64_t ctx)
{
    CacheManager* self = Instance();
    std::lock_guard<std::mutex> lock(self->m_mutex);
    auto it = self->m_sessions.find(ctx);
    return it == self->m_sessions.end() ? nullptr : it->second.db;
}

bool CacheManager::IsTessalyMode(int64_t ctx)
{
    const Database* db = DatabaseFromContext(ctx);
    return db && db->IsTessalyMode();
}

void CacheManager::registerSession(int64_t ctx, const Database* db)
{
    if (ctx == 0 || !db)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    Session& session = m_sessions[ctx];
    // The cache hands out a non-const database because its callers edit
    // through it; the cache itself only reads.
    session.db = const_cast<Database*>(db);
    session.features.clear();
    ++session.generation;
}

void CacheManager::unregisterSession(int64_t ctx)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.erase(ctx);
}

bool CacheManager::isSessionRegistered(int64_t ctx) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sessions.count(ctx) != 0;
}

void CacheManager::clearCache(int64_t ctx)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(ctx);
    if (it == m_sessions.end())
        return;
    it->second.features.clear();
    ++it->second.generation;
}

std::shared_ptr<IFeature> CacheManager::getFeature(int64_t ctx, const ClassFeatureID& id)
{
    if (!id.isValid())
        return nullptr;
    Database* db = nullptr;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_sessions.find(ctx);
        if (it == m_sessions.end())
            return nullptr;
        auto cached = it->second.features.find(id);
        if (cached != it->second.features.end())
            return cached->second;
        db = it->second.db;
        generation = it->second.generation;
    }

    // Read outside the lock: other threads keep using the cache meanwhile.
    // The database stays valid while its session is registered; sessions
    // are unregistered before their database closes.
    DatabaseTable table(db, id.classID);
    if (!table.isValid())
        return nullptr;
    if (!table.queryID(id.featureID)) {
        RowlessFeatureResolver resolver;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto found = m_rowless.find(db->GetClassType(id.classID));
            if (found != m_rowless.end())
                resolver = found->second;
        }
        return resolver ? resolver(db, ctx, id) : nullptr;
    }
    const int classType = db->GetClassType(id.classID);
    const std::wstring guid = table.getGuid();
    const BBox2d extent = table.getExtent();
    table.endQuery();
    FeatureFactory factory;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto f = m_factories.find(classType);
        if (f != m_factories.end())
            factory = f->second;
    }
    std::shared_ptr<IFeature> feature = factory ? factory(db, ctx, id, classType, guid, extent) : nullptr;
    if (!feature)
        feature = std::make_shared<IFeature>(id, classType, guid, extent, ctx);

    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(ctx);
    // Dropped or cleared while reading: hand the snapshot out, but do not
    // cache what may already be stale.
    if (it == m_sessions.end() || it->second.generation != generation)
        return feature;
    auto inserted = it->second.features.emplace(id, feature);
    return inserted.first->second;
}

std::vector<std::shared_ptr<IFeature>> CacheManager::getFeatures(int64_t ctx,
                                                                 const std::vector<ClassFeatureID>& ids)
{
    std::vector<std::shared_ptr<IFeature>> out;
    out.reserve(ids.size());
    for (const ClassFeatureID& id : ids) {
        if (std::shared_ptr<IFeature> feature = getFeature(ctx, id))
            out.push_back(std::move(feature));
    }
    return out;
}

bool CacheManager::getFeatures(int64_t ctx, FeatureType type, const fdo::Expression* filter,
                               std::vector<std::shared_ptr<IFeature>>& features)
{
    features.clear();
    const Database* db = DatabaseFromContext(ctx);
    const ClassType classType = FeatureClassType(type);
    if (!db || classType < 0)
        return false;
    for (const ClassID cls : db->GetClassIDs(classType)) {
        const DatabaseTable table(db, cls);
        for (const int64_t fid : filter ? table.queryIDs(*filter) : table.queryIDs())
            if (std::shared_ptr<IFeature> feature = getFeature(ctx, ClassFeatureID(cls, fid)))
                features.push_back(std::move(feature));
    }
    return true;
}

void CacheManager::registerFeatureFactory(int classType, FeatureFactory factory)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (factory)
        m_factories[classType] = std::move(factory);
    else
        m_factories.erase(classType);
}

void CacheManager::registerRowlessResolver(int classType, RowlessFeatureResolver resolver)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (resolver)
        m_rowless[classType] = std::move(resolver);
    else
        m_rowless.erase(classType);
}

void CacheManager::unregisterFeatureFactory(int classType)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_factories.erase(classType);
}

void CacheManager::setFeatureCreator(FeatureCreator creator)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_creator = std::move(creator);
}

template <typename Creator>
bool CacheManager::sessionCreator(int64_t ctx, const Creator& source, Database*& db, Creator& creator) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(ctx);
    if (it == m_sessions.end() || !source)
        return false;
    db = it->second.db;
    creator = source;
    return true;
}

std::shared_ptr<IFeature> CacheManager::createFeature(int64_t ctx, RoadCreationContext* context)
{
    Database* db = nullptr;
    FeatureCreator creator;
    if (!sessionCreator(ctx, m_creator, db, creator))
        return nullptr;
    std::shared_ptr<IFeature> feature = creator(db, ctx, context);
    if (!feature || !feature->id().isValid())
        return feature;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(ctx);
    if (it != m_sessions.end())
        it->second.features[feature->id()] = feature;
    return feature;
}

void CacheManager::cacheStoredFeature(int64_t ctx, const std::shared_ptr<IFeature>& feature)
{
    if (!feature || !feature->id().isValid())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(ctx);
    // Replaces a copy read from the row meanwhile.
    if (it != m_sessions.end())
        it->second.features[feature->id()] = feature;
}

std::shared_ptr<IFeature> CacheManager::getFeature(int64_t ctx, const FeatureIdentifier* id)
{
    return id ? getFeature(ctx, id->classFeatureID) : nullptr;
}

void CacheManager::setStructureCreator(StructureCreator creator)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_structureCreator = std::move(creator);
}

std::shared_ptr<IFeature> CacheManager::createFeature(int64_t ctx, StructureCreationContext* context)
{
    Database* db = nullptr;
    StructureCreator creator;
    if (!sessionCreator(ctx, m_structureCreator, db, creator))
        return nullptr;
    // The creator answers the structure as the cache reads it, so it is
    // cached already.
    return creator(db, ctx, context);
}

std::shared_ptr<IFeature> CacheManager::createFeature(int64_t ctx, ICreationContext* context)
{
    Database* db = nullptr;
    // Drainage features are the model core's own, as their rows are.
    if (dynamic_cast<const ModelWater::DrainageCreationContext*>(context)) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto session = m_sessions.find(ctx);
            if (session == m_sessions.end())
                return nullptr;
            db = session->second.db;
        }
        return ModelWater::createDrainageFeature(db, ctx, context);
    }
    StorageCreator creator;
    if (!sessionCreator(ctx, m_storageCreator, db, creator))
        return nullptr;
    return creator(db, ctx, context);
}

void CacheManager::setStorageCreator(StorageCreator creator)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_storageCreator = std::move(creator);
}

void CacheManager::setStructureLister(StructureLister lister)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_structureLister = std::move(lister);
}

bool CacheManager::listStructures(const IRoadModel& road, bool bridgesOnly, RoadStructureList& structures) const
{
    StructureLister lister;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        lister = m_structureLister;
    }
    return lister && lister(road, bridgesOnly, structures);
}

void CacheManager::removeFeatureFromCache(int64_t ctx, const ClassFeatureID& id)
{
    removeFeaturesFromCache(ctx, std::vector<ClassFeatureID>{id});
}

void CacheManager::removeFeatureFromCache(int64_t ctx, FeatureType, const ClassFeatureID& id)
{
    // Identities are unique across feature types.
    removeFeatureFromCache(ctx, id);
}

void CacheManager::removeFeaturesFromCache(int64_t ctx, const std::vector<ClassFeatureID>& ids)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(ctx);
    if (it == m_sessions.end())
        return;
    for (const ClassFeatureID& id : ids)
        it->second.features.erase(id);
    // A load of a dropped feature that is under way must not bring it back.
    ++it->second.generation;
}

void CacheManager::removeFeaturesFromCache(int64_t ctx, FeatureType type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(ctx);
    if (it == m_sessions.end())
        return;
    auto& features = it->second.features;
    for (auto f = features.begin(); f != features.end();) {
        if (f->second->featureType() == type)
            f = features.erase(f);
        else
            ++f;
    }
    ++it->second.generation;
}

} // namespace kvon::ModelCore
