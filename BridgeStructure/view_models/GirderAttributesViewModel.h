#pragma once

// The panel's view model of one girder: its name (its own, or its place in
// its group: "Left Exterior", "2nd Interior"), its start and end offsets, its
// read-only length and, for a steel plate girder, the thicknesses and widths
// or depths of its first top and bottom flange and its first two webs. Edits
// wait in the pending values, each with its marker, until saved; its size's
// name carries the custom tag once its section differs from its size's.

#include "ComponentAttributesViewModel.h"

#include <map>
#include <memory>
#include <string>

namespace kvon::ModelCore {
class IBridgeGirder;
}

namespace kvon {
namespace BridgeViewModels {

class SliceChooser;

class GirderAttributesViewModel : public ComponentAttributesViewModel {
public:
    static const char* const StartOffsetName;
    static const char* const EndOffsetName;
    static const char* const LengthName;

    // The plates shown ("TopFlange", "BottomFlange", "StartWeb", "EndWeb").
    static const char* const PlateNames[4];
    // The rows' keys, one for each plate and its six values in the panel's
    // order ("TopFlangeStartOffset"); the offsets are read only, and a web
    // has a depth where a flange has a width.
    static const char* const TopFlangeStartOffsetName;
    static const char* const TopFlangeEndOffsetName;
    static const char* const TopFlangeStartThicknessName;
    static const char* const TopFlangeEndThicknessName;
    static const char* const TopFlangeStartWidthName;
    static const char* const TopFlangeEndWidthName;
    static const char* const BottomFlangeStartOffsetName;
    static const char* const BottomFlangeEndOffsetName;
    static const char* const BottomFlangeStartThicknessName;
    static const char* const BottomFlangeEndThicknessName;
    static const char* const BottomFlangeStartWidthName;
    static const char* const BottomFlangeEndWidthName;
    static const char* const StartWebStartOffsetName;
    static const char* const StartWebEndOffsetName;
    static const char* const StartWebStartThicknessName;
    static const char* const StartWebEndThicknessName;
    static const char* const StartWebStartDepthName;
    static const char* const StartWebEndDepthName;
    static const char* const EndWebStartOffsetName;
    static const char* const EndWebEndOffsetName;
    static const char* const EndWebStartThicknessName;
    static const char* const EndWebEndThicknessName;
    static const char* const EndWebStartDepthName;
    static const char* const EndWebEndDepthName;

    // `girderNames`: the texts of positional names under the keys of
    // GirderNames.h; `typeName`: the prefix where a text is missing.
    GirderAttributesViewModel(int64_t modelContext, const ClassFeatureID& girder,
                              const std::map<std::string, std::string>& girderNames, const std::string& typeName);
    ~GirderAttributesViewModel() override;

    int index() const { return m_index; }
    bool isExterior() const { return m_exterior; }
    // 1: a steel plate girder; 0: one of the girder catalogue.
    int type() const { return m_type; }

    std::shared_ptr<ModelCore::IFeature> featureModel() const override;
    std::shared_ptr<ModelCore::IBridgeGirder> girderModel() const;
    void refreshFromModel() override;
    int64_t chosenSlice() const override;
    void saveModel(bool reselect) override;
    bool getAffectedAreaAndAssets(BBox2d& area, std::set<short>& assets, bool roadGeometry) override;
    std::vector<NavigationEntry> getParentsNaviagtion(std::string& selectedKey, std::string& selectedName,
                                                      const std::string& keyPrefix,
                                                      const std::string& titlePrefix) override;
    std::vector<NavigationEntry> getSiblingsNaviagtion(std::string& selectedKey, std::string& selectedName,
                                                       const std::string& keyPrefix,
                                                       const std::string& titlePrefix) override;

protected:
    // The size's name, tagged when the girder's section or one of its
    // slices' differs from what its size makes.
    std::string getPartName(const ModelCore::IFeature* feature, const std::string& sizeName) override;

private:
    void initAttributeProperties();
    void refreshAttributeProperties();
    void initSteelGirderProperties();
    void refreshSteelGirderProperties();
    bool saveSteelGirderProperty(ModelCore::IBridgeGirder& girder, const std::pair<std::string, Dom>& change);
    std::string featureName() const;
    std::string getGirderName(const ModelCore::IBridgeGirder& girder, const std::string& prefix) const;
    double girderLength() const;
    void onValueChanging(const Dom& value, bool* cancel);

    std::map<std::string, std::string> m_girderNames;
    int m_index = -1;
    bool m_exterior = false;
    int m_type = 1;
    std::unique_ptr<SliceChooser> m_slices;
};

} // namespace BridgeViewModels
} // namespace kvon
