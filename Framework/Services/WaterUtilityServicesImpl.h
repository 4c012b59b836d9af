#pragma once

#include <Oriv_ModelCore/IWaterUtilityServices.h>

#include <memory>

namespace kvon {

class WaterSelectionMarkups;

// The framework's water-utility service. The switches are read from the
// application's user settings at every call (defaults when there are none
// yet); the selection's notifications and the markup layers follow the
// active document from the first call that needs them.
class WaterUtilityServicesImpl : public ModelCore::IWaterUtilityServices {
public:
    WaterUtilityServicesImpl();
    ~WaterUtilityServicesImpl() override;

    std::shared_ptr<ContentManagement::ContentLibrary> contentLibrary() const override;
    std::string formatValue(const double& value, UnitType type, bool withSuffix, bool minimumPrecision,
                            int precision) const override;
    bool isShapeTypesExtended() const override;
    bool isEntranceTypesExtended() const override;
    bool isCatalogContentEnabled() const override;
    bool isDebugPavementDrainage() const override;
    void signalClassesChanged(const std::set<ClassID>& classes) override;
    void signalFeaturesChanged(const std::vector<ClassFeatureID>& features) override;
    void regenerate(const std::map<short, std::vector<BBox2d>>* regions) override;
    void addOutOfDateSubset(Database* database, const ClassID& classID, const fdo::Expression* filter) override;
    std::wstring translate(const char* context, const char* sourceText) const override;
    bool isInletAnalysisEnabled() const override;
    bool isPipeAnalysisEnabled() const override;
    bool isOutfallsEnabled() const override;
    bool findElevation(Vec3d& point) const override;
    bool isRainfallManagerEnabled() const override;
    bool isDrainageBasinDesignEnabled(Database* database) const override;
    std::wstring customizedContentFolder() const override;
    void setCustomizedContentFolder(const std::wstring& folder) override;
    bool editDrainageStructures(const std::function<bool()>& edits) override;
    bool recordUndoStep(const std::wstring& text, const std::function<bool()>& edits) override;
    bool selectFeature(const ClassFeatureID& feature) override;
    std::vector<ClassFeatureID> selectedFeatures() const override;
    signals::connection connectSelectionChanged(std::function<void(bool selection)> callback) override;
    signals::connection connectUnitsChanged(std::function<void()> callback) override;
    bool setMarkupLayer(const std::string& name, const std::vector<std::vector<Vec3d>>& lines,
                        const Color& color) override;
    void clearMarkupLayer(const std::string& name) override;
    std::vector<std::string> markupLayers() const override;

private:
    WaterSelectionMarkups& selectionMarkups();

    std::unique_ptr<WaterSelectionMarkups> m_selectionMarkups;
};

} // namespace kvon
