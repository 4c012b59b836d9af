#pragma once

// The quantities card of a bridge and of its parts: precast and cast-in-place
// concrete (cubic metres) and structural and reinforcing steel (tonnes, at
// 7.85 t/m³) of the whole bridge, its superstructure, its substructure and
// the shown feature, as the extension database keeps them for the bridge's
// current definition. Without stored quantities every value is NaN and
// "V-Obsolete" asks for a recomputation. A tunnel's, and its segments', are
// computed from their box sections: cast-in-place concrete of the tube.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <cstdint>
#include <memory>

namespace kvon {
class ExtensionDatabaseManager;
namespace ModelCore {
class IFeature;
class IStructureVolumes;
class ITunnelModel;
}

namespace BridgeViewModels {

class QuantitiesViewModel : public Platform::Properties::PropertyList {
public:
    static const char* const BridgePreCastVolumeName;
    static const char* const BridgeCipVolumeName;
    static const char* const BridgeStructuralVolumeName;
    static const char* const BridgeReinforcingVolumeName;
    static const char* const SuperStructurePreCastVolumeName;
    static const char* const SuperStructureCipVolumeName;
    static const char* const SuperStructureStructuralVolumeName;
    static const char* const SuperStructureReinforcingVolumeName;
    static const char* const SubStructurePreCastVolumeName;
    static const char* const SubStructureCipVolumeName;
    static const char* const SubStructureStructuralVolumeName;
    static const char* const SubStructureReinforcingVolumeName;
    static const char* const SelectedPreCastVolumeName;
    static const char* const SelectedCipVolumeName;
    static const char* const SelectedStructuralVolumeName;
    static const char* const SelectedReinforcingVolumeName;
    static const char* const ObsoleteVolumesName;
    // Tonnes of steel in a cubic metre.
    static constexpr double SteelDensity = 7.85;

    QuantitiesViewModel(int64_t modelContext, const ClassFeatureID& feature);
    ~QuantitiesViewModel() override;
    QuantitiesViewModel(const QuantitiesViewModel&) = delete;
    QuantitiesViewModel& operator=(const QuantitiesViewModel&) = delete;

    // Shows `feature` and reads its structure's quantities again; false (all
    // values NaN) when there are none to show.
    bool refreshFromModel(const ClassFeatureID& feature);
    // With the quantities out of date: the extension service computes them
    // anew (shown after the next refreshFromModel).
    void refreshVolumes();
    const ClassFeatureID& structureId() const { return m_structure; }
    // Cubic metres of concrete in a box tube of that length, outside width
    // and height and wall thickness (metres); 0 for a size that is none.
    static double tubeConcrete(double length, double width, double height, double wall);
    // The same for a round tube: its lining around a circle of that radius
    // and the deck inside, its top `centerOffset` under the circle's centre.
    static double roundTubeConcrete(double length, double radius, double wall, double centerOffset);

private:
    bool getVolumes(ModelCore::IStructureVolumes* whole, ModelCore::IStructureVolumes* superstructure,
                    ModelCore::IStructureVolumes* substructure, ModelCore::IStructureVolumes* selected);
    bool getTunnelVolumes(const ModelCore::ITunnelModel& tunnel, const ModelCore::IFeature& shown,
                          ModelCore::IStructureVolumes* whole, ModelCore::IStructureVolumes* superstructure,
                          ModelCore::IStructureVolumes* selected) const;
    // The seventeen values, from a fresh query.
    bool query(bool add);

    ClassFeatureID m_feature;
    ClassFeatureID m_structure;
    bool m_obsolete = false;
    int64_t m_modelContext = 0;
    std::unique_ptr<ExtensionDatabaseManager> m_extensionDatabase;
};

} // namespace BridgeViewModels
} // namespace kvon
