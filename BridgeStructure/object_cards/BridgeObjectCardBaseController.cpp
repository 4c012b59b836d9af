/*
 * Keeps the feature and context of a card and the commit steps that cards share. The steps run in
 * a fixed order: the bridge's pending changes, the feature's write-back, the extent and affected
 * classes, then the lengths.
 */
#include "BridgeObjectCardBaseController.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon {

BridgeObjectCardBaseController::BridgeObjectCardBaseController(long long modelContext, const ClassFeatureID& featureId)
    : m_featureId(featureId), m_modelContext(modelContext)
{
}

BridgeObjectCardBaseController::~BridgeObjectCardBaseController() = default;

bool BridgeObjectCardBaseController::commitCardChanges(ModelCore::IFeature* feature, ModelCore::IBridgeModel& bridge)
{
    bridge.update(false);
    bridge.updateSettings();
    // A null feature, or one without an update object, skips only the write-back; the bridge has
    // been updated by then.
    if (ModelCore::IFeatureUpdate* update = feature ? feature->getFeatureUpdate() : nullptr)
        update->commit();
    return true;
}

bool BridgeObjectCardBaseController::commitCard(long long modelContext, ModelCore::IFeature* feature,
                                                ModelCore::IBridgeModel& bridge, std::set<short>& affectedClassIds,
                                                BBox2d& extent, bool generateLengths)
{
    commitCardChanges(feature, bridge);
    GeometryBuffer geometry;
    // Taken after the changes are applied, so the box includes them. The caller's `extent` is
    // overwritten, not enlarged; bridge.extent() stands in when no geometry is delivered.
    extent = bridge.geometryBuffer(geometry) ? geometry.GetBBox2d() : bridge.extent();
    bridge.addAffectedClassIDs(affectedClassIds);
    if (generateLengths)
        regenerateCardLengths(modelContext, bridge);
    return true;
}

void BridgeObjectCardBaseController::regenerateCardLengths(long long modelContext, ModelCore::IBridgeModel& bridge)
{
    if (ModelCore::CacheManager::IsTessalyMode(modelContext))
        return;
    if (const auto services = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>()) {
        services->generateComponentLengths(modelContext, bridge.id());
        // The lengths are generated after the feature's write-back, so the bridge needs a commit
        // of its own for them.
        if (ModelCore::IFeatureUpdate* update = bridge.getFeatureUpdate())
            update->commit();
    }
}

} // namespace kvon
