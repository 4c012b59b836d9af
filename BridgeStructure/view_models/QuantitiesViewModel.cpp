/*
 * Fills the card's rows from one query: four materials for each of four parts, and a flag saying
 * that a bridge's stored quantities could not be read. getVolumes resolves the shown feature to a
 * tunnel or a bridge; a tunnel is worked out from its segments on the spot, a bridge is looked up
 * in the extension database. query turns the result into rows, adding them on construction and
 * overwriting them on each later refresh. getVolumes also leaves the structure's id and the flag
 * behind, and refreshVolumes relies on both.
 */
#include "QuantitiesViewModel.h"

#include <BridgeStructure/extension_database/ExtensionDatabaseManager.h>

#include <Oriv_Data/Tunnel.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IStructureVolumes.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace kvon {
namespace BridgeViewModels {

namespace mc = ModelCore;
using QVM = QuantitiesViewModel;

// These strings are the property keys: query adds and later overwrites the rows by them, so a
// changed key must change for every reader of the card too.
const char* const QVM::BridgePreCastVolumeName = "B-PreCast";
const char* const QVM::BridgeCipVolumeName = "B-CIP";
const char* const QVM::BridgeStructuralVolumeName = "B-Str";
const char* const QVM::BridgeReinforcingVolumeName = "B-Rein";
const char* const QVM::SuperStructurePreCastVolumeName = "Sr-PreCast";
const char* const QVM::SuperStructureCipVolumeName = "Sr-CIP";
const char* const QVM::SuperStructureStructuralVolumeName = "Sr-Str";
const char* const QVM::SuperStructureReinforcingVolumeName = "Sr-Rein";
const char* const QVM::SubStructurePreCastVolumeName = "Sb-PreCast";
const char* const QVM::SubStructureCipVolumeName = "Sb-CIP";
const char* const QVM::SubStructureStructuralVolumeName = "Sb-Str";
const char* const QVM::SubStructureReinforcingVolumeName = "Sb-Rein";
const char* const QVM::SelectedPreCastVolumeName = "Sl-PreCast";
const char* const QVM::SelectedCipVolumeName = "Sl-CIP";
const char* const QVM::SelectedStructuralVolumeName = "Sl-Str";
const char* const QVM::SelectedReinforcingVolumeName = "Sl-Rein";
const char* const QVM::ObsoleteVolumesName = "V-Obsolete";

// The database object must exist before query runs, because getVolumes asks it whether it is open.
// A failed query still adds every row, as NaN, so a later refresh finds them all.
QuantitiesViewModel::QuantitiesViewModel(int64_t modelContext, const ClassFeatureID& feature)
    : m_feature(feature), m_modelContext(modelContext),
      m_extensionDatabase(std::make_unique<ExtensionDatabaseManager>())
{
    query(true);
}

// The database is opened only when a bridge is first queried and then stays open between
// refreshes, so a card that showed nothing but tunnels has nothing to close here.
QuantitiesViewModel::~QuantitiesViewModel()
{
    if (m_extensionDatabase->isOpened())
        m_extensionDatabase->close();
}

bool QuantitiesViewModel::refreshFromModel(const ClassFeatureID& feature)
{
    m_feature = feature;
    return query(false);
}

bool QuantitiesViewModel::query(bool add)
{
    // Rows of this array and of the key table below share one order: whole, superstructure,
    // substructure, selected. Reordering one without the other would show figures under the wrong
    // part.
    mc::StructureVolumes parts[4];
    const bool found = getVolumes(&parts[0], &parts[1], &parts[2], &parts[3]);
    const char* const keys[4][4] = {
        {BridgePreCastVolumeName, BridgeCipVolumeName, BridgeStructuralVolumeName, BridgeReinforcingVolumeName},
        {SuperStructurePreCastVolumeName, SuperStructureCipVolumeName, SuperStructureStructuralVolumeName,
         SuperStructureReinforcingVolumeName},
        {SubStructurePreCastVolumeName, SubStructureCipVolumeName, SubStructureStructuralVolumeName,
         SubStructureReinforcingVolumeName},
        {SelectedPreCastVolumeName, SelectedCipVolumeName, SelectedStructuralVolumeName,
         SelectedReinforcingVolumeName}};
    for (int part = 0; part < 4; ++part) {
        // The four values follow the column order of the keys. Steel is stored as a volume, so 2
        // m³ of structural steel is shown as 15.7 t.
        const mc::StructureVolumes& v = parts[part];
        // Steel is shown by its mass.
        const double values[4] = {v.precastConcrete(), v.castInPlaceConcrete(), v.structuralSteel() * SteelDensity,
                                  v.reinforcement() * SteelDensity};
        for (int material = 0; material < 4; ++material) {
            // NaN marks a quantity that is not known, which keeps it apart from a real 0. One
            // failed lookup blanks all sixteen volumes, even if some were filled before the
            // failure.
            const Dom value(found ? values[material] : std::nan(""));
            if (add)
                addProperty(keys[part][material], value, Platform::Properties::Property::ReadWrite);
            else
                setPropertyValue(keys[part][material], value);
        }
    }
    // Written after getVolumes has run, so the flag belongs to the same query as the values above.
    if (add)
        addProperty(ObsoleteVolumesName, Dom(m_obsolete), Platform::Properties::Property::ReadWrite);
    else
        setPropertyValue(ObsoleteVolumesName, Dom(m_obsolete));
    return found;
}

double QuantitiesViewModel::tubeConcrete(double length, double width, double height, double wall)
{
    // The negated comparisons also turn away NaN, which a plain "<= 0" would let through.
    if (!(length > 0.0) || !(width > 0.0) || !(height > 0.0) || !(wall > 0.0))
        return 0.0;
    // Walls thicker than half the width or height leave no void: the clamp makes the tube solid
    // instead of letting two negative sizes multiply into a positive void.
    const double innerWidth = std::max(0.0, width - 2.0 * wall), innerHeight = std::max(0.0, height - 2.0 * wall);
    return length * (width * height - innerWidth * innerHeight);
}

// The section's area comes from Tunnel::Tube, built from the same three parameter keys a segment
// carries. A length that is not positive, or values From does not accept, give 0.
double QuantitiesViewModel::roundTubeConcrete(double length, double radius, double wall, double centerOffset)
{
    Dom values = Dom::Object();
    values["Radius"] = radius;
    values["WallTh"] = wall;
    values["CenterOffset"] = centerOffset;
    Tunnel::Tube tube;
    return length > 0.0 && Tunnel::Tube::From(values, tube) ? length * tube.concreteArea() : 0.0;
}

// A tunnel keeps no stored quantities: its tube is cast-in-place
// concrete, its length by its section's walls, a round one's lining and deck
// (the portals' headwalls and wing walls are not counted). It has no substructure.
bool QuantitiesViewModel::getTunnelVolumes(const mc::ITunnelModel& tunnel, const mc::IFeature& shown,
                                           mc::IStructureVolumes* whole, mc::IStructureVolumes* superstructure,
                                           mc::IStructureVolumes* selected) const
{
    // `total` sums the segments; `own` is the share of the shown feature, found while summing.
    double total = 0.0, own = 0.0;
    for (const auto& segment : tunnel.segments()) {
        if (!segment)
            continue;
        const std::map<std::wstring, double> values = segment->parameters();
        // A missing parameter reads as 0, which tubeConcrete answers with 0, so an incomplete box
        // segment adds nothing to the sum.
        const auto value = [&values](const wchar_t* key) {
            const auto found = values.find(key);
            return found == values.end() ? 0.0 : found->second;
        };
        const double length = segment->endStation() - segment->startStation();
        // The presence of a radius, not its value, decides that a segment is round.
        const double concrete = values.count(L"Radius")
                                    ? roundTubeConcrete(length, value(L"Radius"), value(L"WallTh"), value(L"CenterOffset"))
                                    : tubeConcrete(length, value(L"Width"), value(L"Height"), value(L"WallTh"));
        total += concrete;
        if (segment->id() == shown.id())
            own = concrete;
    }
    // With the tunnel itself shown no segment matches, so the selected rows repeat the whole.
    if (shown.id() == tunnel.id())
        own = total;
    // Only cast-in-place concrete is set; the other materials and the substructure keep what a new
    // StructureVolumes holds. The result is true even for a tunnel without segments.
    whole->setCastInPlaceConcrete(total);
    superstructure->setCastInPlaceConcrete(total);
    selected->setCastInPlaceConcrete(own);
    return true;
}

bool QuantitiesViewModel::getVolumes(mc::IStructureVolumes* whole, mc::IStructureVolumes* superstructure,
                                     mc::IStructureVolumes* substructure, mc::IStructureVolumes* selected)
{
    // Cleared first, so that the flag is true only when this very query fails to get a bridge's
    // stored quantities. A feature that is gone or of another kind gives NaN rows with the flag
    // still false.
    m_obsolete = false;
    const Database* db = mc::CacheManager::DatabaseFromContext(m_modelContext);
    const auto feature = mc::CacheManager::Instance()->getFeature(m_modelContext, m_feature);
    if (!feature)
        return false;
    // The tunnel is tried before the bridge, either as the feature itself or as the owner of a
    // shown segment. A part whose owner is no tunnel falls through to the bridge lookup.
    std::shared_ptr<mc::ITunnelModel> tunnel = std::dynamic_pointer_cast<mc::ITunnelModel>(feature);
    if (!tunnel)
        if (const auto segment = std::dynamic_pointer_cast<mc::IStructureComponentPart>(feature))
            tunnel = std::dynamic_pointer_cast<mc::ITunnelModel>(segment->ownerFeature());
    if (tunnel) {
        m_structure = tunnel->id();
        return getTunnelVolumes(*tunnel, *feature, whole, superstructure, selected);
    }
    // Quantities are kept per bridge: a bridge, or the bridge of its part.
    std::shared_ptr<mc::IBridgeModel> bridge = std::dynamic_pointer_cast<mc::IBridgeModel>(feature);
    if (!bridge)
        if (const auto part = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(feature))
            bridge = part->bridgeModel();
    // The database is checked only here because a tunnel's quantities do not need it.
    if (!db || !bridge)
        return false;
    // Set before the flag can become true below, so refreshVolumes has the right structure to
    // recompute.
    m_structure = bridge->id();
    if (!m_extensionDatabase->isOpened() && !m_extensionDatabase->open(db, true, false)) {
        m_obsolete = true;
        return false;
    }
    const auto core = DynamicServiceManager::getService<mc::IModelCoreServices>();
    const std::wstring proposal = core ? core->activeProposal() : std::wstring();
    const std::wstring record = bridge->recordGuid();
    // Stored quantities count only for this combination of bridge, active proposal and record;
    // when one of them differs from what was stored, the lookup finds nothing and the flag goes
    // up. The whole, superstructure and substructure come from this one read.
    if (!m_extensionDatabase->hasVolumes(mc::FeatureType_Bridge, bridge->guid(), proposal, record)
        || !m_extensionDatabase->getVolumes(mc::FeatureType_Bridge, bridge->guid(), proposal, record, whole,
                                            superstructure, substructure)) {
        m_obsolete = true;
        return false;
    }
    // The shown feature's own; none stored leaves its rows at 0.
    m_extensionDatabase->getVolumes(feature->guid(), mc::StructureFeatureType(feature->classType()), bridge->guid(),
                                    proposal, record, selected);
    return true;
}

// Does nothing unless the last query raised the flag. The rows and the flag keep their values
// here, so a second call before a refresh asks for the computation again.
void QuantitiesViewModel::refreshVolumes()
{
    if (!m_obsolete)
        return;
    if (const auto services = DynamicServiceManager::getService<mc::IBridgeExtendedServices>())
        services->regenerateVolumes(m_modelContext, m_structure);
}

} // namespace BridgeViewModels
} // namespace kvon
