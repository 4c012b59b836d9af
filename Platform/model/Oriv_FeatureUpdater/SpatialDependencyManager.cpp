/*
 * Collects the areas whose terrain an edit changed and the features that are already up to date,
 * then lays anew the bridges that stand in those areas. The posts sit in one static object that
 * all the static methods share. Process takes the posts, picks candidates from the bridge tables
 * by bounding box and regenerates them only after the table reading has ended, so no query is open
 * on rows that are being rewritten.
 */
#include "SpatialDependencyManager.h"

#include "UpdateManager.h"

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <set>

namespace kvon::LogicLayer::UpdateManager {

namespace {

struct SpatialPosts {
    std::vector<BBox2d> areas;
    std::set<ClassFeatureID> excluded;
};

SpatialPosts& spatialPosts()
{
    static SpatialPosts posts;
    return posts;
}

} // namespace

void SpatialDependencyManager::PostGradingArea(const GeometryBuffer& area, bool /*regenerate*/,
                                               bool /*includeStructures*/)
{
    // Only the bounding box is kept, so a diagonal strip also catches bridges in the empty corners
    // of its rectangle. An area without a valid box is dropped.
    const BBox2d box = area.GetBBox2d();
    if (box.isValid())
        spatialPosts().areas.push_back(box);
}

void SpatialDependencyManager::PostExcludeFeature(const ClassFeatureID& feature)
{
    if (feature.isValid())
        spatialPosts().excluded.insert(feature);
}

std::vector<BBox2d> SpatialDependencyManager::postedAreas()
{
    return spatialPosts().areas;
}

std::vector<ClassFeatureID> SpatialDependencyManager::excludedFeatures()
{
    // The set returns each feature once and in sorted order, not in the order of posting.
    return {spatialPosts().excluded.begin(), spatialPosts().excluded.end()};
}

void SpatialDependencyManager::Clear()
{
    spatialPosts() = SpatialPosts();
}

std::vector<ClassFeatureID> SpatialDependencyManager::Process(Database* db,
                                                              std::map<short, std::vector<BBox2d>>* regions)
{
    // Taken first: laying a bridge anew may post again.
    const SpatialPosts posts = spatialPosts();
    // Cleared before the early return below, so posts do not carry over to the next commit even
    // when there is no model to work on. A post made while bridges are being laid stays until the
    // next Process or Clear.
    Clear();
    std::vector<ClassFeatureID> laid;
    if (!db || db->IsReadOnly() || posts.areas.empty())
        return laid;
    const int64_t ctx = ModelCore::CacheManager::GenerateContext(db);
    auto* cache = ModelCore::CacheManager::Instance();
    std::vector<ClassFeatureID> candidates;
    for (const ClassID cls : db->GetClassIDs(Bridge::ClassTypeNumber)) {
        DatabaseTable table(db, cls);
        if (!table.isValid() || !table.querySequential())
            continue;
        while (table.readNext()) {
            const BBox2d extent = table.getExtent();
            if (posts.excluded.count(table.getClassFeatureID()) || !extent.isValid())
                continue;
            if (std::any_of(posts.areas.begin(), posts.areas.end(),
                            [&extent](const BBox2d& area) { return area.intersects(extent); }))
                candidates.push_back(table.getClassFeatureID());
        }
        table.endQuery();
    }
    for (const ClassFeatureID& id : candidates) {
        const auto bridge = cache->getFeatureAs<ModelCore::IBridgeModel>(ctx, id);
        if (!bridge || bridge->settings().hold)
            continue;
        // Where the bridge lay has to be noted before regenerate moves it; the place it leaves
        // needs bringing up to date as much as the new one.
        if (regions)
            noteStructureRegion(db, bridge->extent(), *regions);
        // Must come right before regenerate, which uses up the pier stations that this call sets.
        bridge->updateKeepingLayout();
        if (!bridge->regenerate()) {
            KVON_LOG(Log::Warning, L"The bridge " << bridge->guid() << L" could not follow the terrain under it");
            continue;
        }
        // Asked for again because `bridge` was made before the change and still carries the old
        // extent.
        if (const auto now = cache->getFeatureAs<ModelCore::IBridgeModel>(ctx, id); now && regions)
            noteStructureRegion(db, now->extent(), *regions);
        laid.push_back(id);
    }
    return laid;
}

} // namespace kvon::LogicLayer::UpdateManager
