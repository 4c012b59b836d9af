#pragma once

// The water library's part of each model session: a stack client that shows
// the selected drainage structures (pipe connectors), drainage pipes or end
// structures in the property stack,
// with the panels of "InletManholePanelSchema.json", and closes each edit
// made there into one undo step "Edit drainage structure". The library
// stands below the framework: the selection, its changes and the undo step
// come through the water-utility service, the folders and the model through
// the model-core service. A change of the selection or of the model shows
// the panels anew.

#include "WaterPanelUnits.h"

#include <Oriv_Application/ISessionModule.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <signals.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvon {

class PanelLayoutTemplatesCollection;
class StackClient;
class WaterAssetViewModelHelper;

class WaterModelSessionModule : public ISessionModule {
public:
    static constexpr const char* ModuleName = "WaterCore::Stack";
    static constexpr int StackClientPriority = 1500;
    static constexpr const wchar_t* PanelSchemaFile = L"InletManholePanelSchema.json";
    // The schema's asset kind of inlets and manholes.
    static constexpr const char* InletManholeAsset = "InletManhole";
    static constexpr const char* PipelineAsset = "Pipeline";
    static constexpr const char* EndStructureAsset = "DrainageEndStructure";
    // Culverts have their own schema.
    static constexpr const wchar_t* CulvertPanelSchemaFile = L"CulvertPanelSchema.json";
    static constexpr const char* CulvertAsset = "Culvert";
    static constexpr const wchar_t* WatershedPanelSchemaFile = L"WatershedPanelSchema.json";
    static constexpr const char* WatershedAsset = "Watershed";
    // Project sites, drainage basins and bioretention areas.
    static constexpr const wchar_t* StoragePanelSchemaFile = L"StoragePanelSchema.json";
    static constexpr const char* ProjectSiteAsset = "ProjectSite";
    static constexpr const char* DrainageBasinAsset = "DrainageBasin";
    static constexpr const char* BioretentionAsset = "Bioretention";

    WaterModelSessionModule();
    ~WaterModelSessionModule() override;

    void onLoad() override;
    void onUnload() override;

    const std::shared_ptr<StackClient>& stackClient() const { return m_stackClient; }
    // The shown view model's helper; null while the selection holds no
    // drainage structure alone.
    const std::shared_ptr<WaterAssetViewModelHelper>& shown() const { return m_helper; }

    // The selected features when all of them are drainage structures of the
    // active model; empty otherwise.
    static std::vector<ClassFeatureID> SelectedDrainageStructures();
    // The same for features all of one class type (210 connectors, 209
    // pipelines, 232 end structures, 225 culverts); empty for a mixed
    // selection.
    static std::vector<ClassFeatureID> SelectedDrainageFeatures(int& classType);

    // Writes the report of the shown culvert (the panel's "Culvert Report...")
    // and names its page in a tip; a failure is said in a notification.
    void writeCulvertReport();
    // The page of the last report written; empty before one.
    const std::wstring& lastCulvertReport() const { return m_lastReport; }
    // The selected features when all of them are watersheds of the active
    // model; empty otherwise.
    static std::vector<ClassFeatureID> SelectedWatersheds();
    // The one selected feature when it is of `type` in the active model;
    // invalid otherwise.
    static ClassFeatureID SelectedOne(int type);
    // The one selected drainage basin or bioretention area, or the one made
    // from the one selected markup; invalid otherwise.
    static ClassFeatureID SelectedBasin();

private:
    void showSelection();
    bool showWatersheds();
    bool showStorage();
    bool showBioretention(const ClassFeatureID& cell);
    void onModelChanged(bool selection);
    void teardown();
    // The panels, their captions and the shown view model made again in the
    // user's new units.
    void reloadInNewUnits();

    std::shared_ptr<StackClient> m_stackClient;
    std::unordered_map<std::string, std::shared_ptr<PanelLayoutTemplatesCollection>> m_panels;
    std::shared_ptr<WaterAssetViewModelHelper> m_helper;
    signals::connection m_connection;
    signals::connection m_rainfallConnection;
    signals::connection m_unitsConnection;
    // Lives as long as the module: a queued reload finds it gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    // The panels' captions name these units: taken when they are made.
    WaterPanelUnits m_units = WaterPanelUnits::Current();
    std::wstring m_lastReport;
};

} // namespace kvon
