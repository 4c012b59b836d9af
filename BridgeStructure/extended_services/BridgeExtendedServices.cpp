#include "BridgeExtendedServices.h"

#include "BridgePartVolumes.h"

#include <BridgeStructure/extension_database/ExtensionDatabaseManager.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IStructureVolumes.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon {

namespace {

using ModelCore::FeatureType;

FeatureType extendedFeatureType(ClassType type)
{
    switch (type) {
    case ClassType_Deck:
        return ModelCore::FeatureType_Deck;
    case ClassType_Girder:
        return ModelCore::FeatureType_Girder;
    case ClassType_GirderGroup:
        return ModelCore::FeatureType_GirderGroup;
    case ClassType_Pier:
        return ModelCore::FeatureType_Pier;
    case ClassType_PierFoundation:
        return ModelCore::FeatureType_Foundation;
    case ClassType_Abutment:
        return ModelCore::FeatureType_Abutment;
    default:
        return ModelCore::FeatureType_None;
    }
}

std::wstring extendedProposal()
{
    const auto core = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    return core ? core->activeProposal() : std::wstring();
}

// The parts that keep volumes or dimensions, in the bridge's order.
std::vector<std::shared_ptr<ModelCore::IBridgeModelComponent>> extendedParts(const ModelCore::IBridgeModel& bridge)
{
    std::vector<std::shared_ptr<ModelCore::IBridgeModelComponent>> parts;
    if (const auto deck = bridge.deck())
        parts.push_back(deck);
    for (const auto& girder : bridge.girders())
        parts.push_back(girder);
    for (const auto& list : {bridge.piers(), bridge.pierFoundations(), bridge.abutments()})
        parts.insert(parts.end(), list.begin(), list.end());
    return parts;
}

// The extension database of the model, open for writing; false (logged)
// when it cannot be.
bool extendedOpen(ExtensionDatabaseManager& manager, int64_t modelContext, bool readOnly)
{
    const Database* db = ModelCore::CacheManager::DatabaseFromContext(modelContext);
    if (db && manager.open(db, readOnly, false))
        return true;
    KVON_LOG(Log::Warning, "The bridge extension database could not be opened");
    return false;
}

} // namespace

std::shared_ptr<ModelCore::IBridgeModel> BridgeExtendedServices::bridgeOf(int64_t modelContext,
                                                                           const ClassFeatureID& id)
{
    return id.isValid() ? ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(modelContext, id)
                        : nullptr;
}

void BridgeExtendedServices::updateBridgeExtensionData(const ModelCore::FeatureIdentifier& /*road*/,
                                                       int64_t modelContext, const std::vector<ClassFeatureID>& bridges)
{
    for (const ClassFeatureID& id : bridges)
        if (bridgeOf(modelContext, id))
            regenerateVolumes(modelContext, id);
}

bool BridgeExtendedServices::regenerateVolumes(int64_t modelContext, const ClassFeatureID& id)
{
    const auto bridge = bridgeOf(modelContext, id);
    if (!bridge)
        return false;
    const std::wstring record = bridge->recordGuid();
    // Records are keyed by the definition they were computed from.
    if (record.empty()) {
        KVON_LOG(Log::Warning, L"The bridge " << bridge->guid() << L" has no record GUID; no volumes are kept");
        return false;
    }
    ExtensionDatabaseManager manager;
    if (!extendedOpen(manager, modelContext, false))
        return false;
    const std::wstring proposal = extendedProposal();
    bool ok = manager.beginUpdateVolumes(ModelCore::FeatureType_Bridge, bridge->guid(), proposal, record);
    for (const auto& part : extendedParts(*bridge)) {
        ModelCore::StructureVolumes volumes;
        if (ok && BridgePartVolumes::partVolumes(*part, volumes))
            ok = manager.updateVolumes(part->guid(), extendedFeatureType(part->classType()), bridge->guid(), proposal,
                                       record, &volumes);
    }
    ok = manager.endUpdateVolumes() && ok;
    // Older records of the bridge go only once the new ones are in.
    if (ok)
        ok = manager.cleanup(ModelCore::CacheManager::DatabaseFromContext(modelContext), bridge->guid(), proposal);
    if (!ok)
        KVON_LOG(Log::Warning, L"The volumes of the bridge " << bridge->guid() << L" could not be stored");
    return ok;
}

bool BridgeExtendedServices::dimensionsUpdatePending(int64_t modelContext,
                                                     const ModelCore::FeatureIdentifier& identifier) const
{
    const auto bridge = bridgeOf(modelContext, identifier.classFeatureID);
    if (!bridge || bridge->recordGuid().empty())
        return false;
    ExtensionDatabaseManager manager;
    if (!extendedOpen(manager, modelContext, true))
        return false;
    return !manager.hasDimensions(ModelCore::FeatureType_Bridge, bridge->guid(), extendedProposal(),
                                  bridge->recordGuid());
}

bool BridgeExtendedServices::updateDimensions(int64_t modelContext, const ModelCore::FeatureIdentifier& identifier)
{
    const auto bridge = bridgeOf(modelContext, identifier.classFeatureID);
    if (!bridge || bridge->recordGuid().empty())
        return false;
    ExtensionDatabaseManager manager;
    if (!extendedOpen(manager, modelContext, false))
        return false;
    const std::wstring proposal = extendedProposal();
    const std::wstring record = bridge->recordGuid();
    bool ok = manager.beginUpdateDimensions(ModelCore::FeatureType_Bridge, bridge->guid(), proposal, record);
    static const wchar_t* const columns[] = {L"Length", L"Width", L"Thickness", L"Depth", L"Height", L"Diameter",
                                             L"CapWidth"};
    for (const auto& part : extendedParts(*bridge)) {
        // Girders keep their sizes in the catalogue, not in the dimension tables.
        if (part->classType() == ClassType_Girder)
            continue;
        ExtensionDatabaseManager::Dimensions dims;
        for (const wchar_t* column : columns)
            if (const double value = part->dimension(column, NAN); std::isfinite(value))
                dims[column] = value;
        if (ok && !dims.empty())
            ok = manager.updateDimensions(part->guid(), extendedFeatureType(part->classType()), bridge->guid(),
                                          proposal, record, dims, std::wstring(), 0.0);
    }
    return manager.endUpdateDimensions() && ok;
}

bool BridgeExtendedServices::updateGeometry(int64_t modelContext, const ModelCore::FeatureIdentifier& identifier)
{
    const auto bridge = bridgeOf(modelContext, identifier.classFeatureID);
    if (!bridge)
        return false;
    bridge->updateKeepingLayout();
    return bridge->regenerate();
}

bool BridgeExtendedServices::partParameters(int64_t modelContext, const ClassFeatureID& id,
                                            std::map<std::wstring, Dom>& parameters) const
{
    const auto girder = id.isValid()
                            ? ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeGirder>(modelContext, id)
                            : nullptr;
    if (!girder)
        return false;
    parameters = girder->parametricValues();
    return !parameters.empty();
}

} // namespace kvon
