#include "BridgeVolumesController.h"

#include <BridgeStructure/extended_services/BridgePartVolumes.h>

#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IStructureVolumes.h>

#include <memory>

namespace kvon {

namespace mc = ModelCore;

namespace {

enum VolumeKind : int32_t { Precast = 0, CastInPlace = 1, Structural = 2, Reinforcing = 3 };

void addInto(BridgeVolumeList& list, int32_t kind, double volume)
{
    for (BridgeVolume& entry : list)
        if (entry.kind == kind) {
            entry.volume += volume;
            return;
        }
    list.push_back({volume, kind});
}

// Parts are typed by their class (their snapshots keep no type of their own).
mc::FeatureType typeOf(const mc::IFeature& feature)
{
    return mc::StructureFeatureType(feature.classType());
}

// The volumes of one part for its current layout, added into each list
// (the same figures the bridge library stores after each layout; a bridge
// just laid out or opened may have none stored yet). A feature without
// volumes (the bridge itself, a girder group) adds nothing.
void addVolumes(const mc::IFeature* feature, std::initializer_list<BridgeVolumeList*> lists)
{
    const auto* part = dynamic_cast<const mc::IBridgeModelComponent*>(feature);
    mc::StructureVolumes volumes;
    if (!part || !BridgePartVolumes::partVolumes(*part, volumes))
        return;
    for (BridgeVolumeList* list : lists) {
        addInto(*list, CastInPlace, volumes.castInPlaceConcrete());
        addInto(*list, Precast, volumes.precastConcrete());
        addInto(*list, Structural, volumes.structuralSteel());
        addInto(*list, Reinforcing, volumes.reinforcement());
    }
}

} // namespace

IBridgeVolumesView::~IBridgeVolumesView() = default;

BridgeVolumesController::BridgeVolumesController(int64_t context)
    : m_context(context)
{
}

BridgeVolumesController::~BridgeVolumesController() = default;

double BridgeVolumesController::volumeOf(const BridgeVolumeList& volumes, int32_t kind)
{
    for (const BridgeVolume& entry : volumes)
        if (entry.kind == kind)
            return entry.volume;
    return 0.0;
}

bool BridgeVolumesController::initialize(IBridgeVolumesView* view, const ClassFeatureID& partId) const
{
    const Database* db = mc::CacheManager::DatabaseFromContext(m_context);
    if (!view || !db)
        return false;
    mc::CacheManager* cache = mc::CacheManager::Instance();
    const auto feature = cache->getFeature(m_context, partId);
    std::shared_ptr<mc::IBridgeModel> bridge;
    std::shared_ptr<mc::IFeature> selected;
    const auto classIs = [&](const wchar_t* name) { return partId.classID == db->GetClassID(name); };
    if (classIs(L"Bridge")) {
        bridge = std::dynamic_pointer_cast<mc::IBridgeModel>(feature);
        selected = bridge;
    } else if (classIs(L"Abutment") || classIs(L"Deck") || classIs(L"Pier") || classIs(L"GirderGroup")
               || classIs(L"PierFoundation")) {
        // A foundation belongs to its bridge as its pier does: the model
        // keeps the bridge, not the pier, as its parent.
        const auto part = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(feature);
        bridge = part ? part->bridgeModel() : nullptr;
        selected = part;
    } else if (classIs(L"Girder")) {
        const auto girder = std::dynamic_pointer_cast<mc::IBridgeGirder>(feature);
        const auto group = girder ? girder->girderGroup() : nullptr;
        bridge = group ? group->bridgeModel() : nullptr;
        selected = girder;
    }
    if (!bridge)
        return false;

    BridgeVolumeList total, substructure, superstructure, selection;
    addVolumes(bridge.get(), {&total, &superstructure});
    addVolumes(bridge->deck().get(), {&total, &superstructure});
    for (const auto& abutment : bridge->abutments())
        addVolumes(abutment.get(), {&total, &substructure});
    for (const auto& pier : bridge->piers())
        addVolumes(pier.get(), {&total, &substructure});
    for (const auto& foundation : bridge->pierFoundations())
        addVolumes(foundation.get(), {&total, &substructure});
    for (const auto& group : bridge->girderGroups())
        for (const auto& girder : group->girders())
            addVolumes(girder.get(), {&total, &superstructure});

    const mc::FeatureType type = typeOf(*selected);
    if (type == mc::FeatureType_Bridge || (type >= mc::FeatureType_Pier && type <= mc::FeatureType_Girder))
        addVolumes(selected.get(), {&selection});
    else if (type == mc::FeatureType_GirderGroup) {
        addVolumes(selected.get(), {&selection});
        if (const auto group = std::dynamic_pointer_cast<mc::IBridgeGirderGroup>(selected))
            for (const auto& girder : group->girders())
                addVolumes(girder.get(), {&selection});
    }

    view->setBridge(bridge->id());
    view->setTotalVolumes(total);
    view->setSubstructureVolumes(substructure);
    view->setSuperstructureVolumes(superstructure);
    view->setSelectionVolumes(selection);
    return true;
}

} // namespace kvon
