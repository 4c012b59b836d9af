#include "BridgeGirderLineAnalysisManager.h"

#include "AnalysedBridgeRows.h"
#include "BridgeAnalysisConfigurationManager.h"
#include "BridgeAnalysisConstants.h"
#include "BridgeGirderLineAnalysisResults.h"
#include "Input/Configuration.h"
#include "Output/AnalysisResults.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace kvon::BridgeAnalysis {

namespace {

std::shared_ptr<ModelCore::IBridgeModel> girderLineBridge(int64_t modelContext, const ClassFeatureID& id)
{
    return id.isValid() ? ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(modelContext, id)
                        : nullptr;
}

// A bridge reference or analysis id names one folder: nothing that could
// lead elsewhere.
bool girderLineFolderName(const std::wstring& name)
{
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/\\") == std::wstring::npos
           && name.find(L'\0') == std::wstring::npos && name.find(L"..") == std::wstring::npos;
}

std::wstring girderLineWithSlash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\')
        folder += L'/';
    return folder;
}

bool girderLineExists(const std::wstring& path)
{
    return QFileInfo::exists(QString::fromStdWString(path));
}

// The run folder kept beside the model ("<model>.files/Resources/...").
std::wstring girderLineKeptRun(const std::wstring& modelData, const std::wstring& run)
{
    return modelData.empty() ? std::wstring() : modelData + L"Resources/" + BridgeAnalysisPurchasedFolder() + run;
}

// The bridge records of an input document, as written.
Dom girderLineBridgeRecords(const Input::Configuration& configuration)
{
    Dom records;
    configuration.toDom(records);
    return records["bridges"];
}

} // namespace

bool BridgeGirderLineAnalysisManager::analysedBridgeIsCurrent(
    int64_t modelContext, const ClassFeatureID& id, const std::shared_ptr<ParametricPartCatalog::CatalogManager>& catalog)
{
    const auto bridge = girderLineBridge(modelContext, id);
    const auto core = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    if (!bridge || !core || !catalog)
        return false;
    const ModelCore::BridgeAnalysisSettings analysis = bridge->settings().analysis;
    const std::wstring reference = bridge->featureIdentifier().identifier;
    if (!girderLineFolderName(reference) || !girderLineFolderName(analysis.analysisId))
        return false;
    const std::wstring modelData = girderLineWithSlash(core->modelDataFolder());
    const std::wstring kept = girderLineKeptRun(
        modelData, L"(" + std::to_wstring(id.featureID) + L")" + reference + L"/" + analysis.analysisId + L"/");
    if (kept.empty())
        return false;
    // Any edit of the bridge or its parts since the run, first; then what it
    // would send now against what was analysed (a catalogue size changed).
    std::string rows;
    const std::wstring rowsFile = kept + L"Json/" + QString::fromLatin1(analysedBridgeRowsFileName()).toStdWString();
    if (SideFile::Read(rowsFile, SideFile::DataCap, rows, nullptr, modelData) != SideFile::Status::Ok
        || QString::fromStdString(rows) != analysedBridgeRows(modelContext, id))
        return false;
    Dom document;
    if (SideFile::ReadJson(kept + L"Json/" + BridgeAnalysisUserInputFileName(), SideFile::DataCap, document, nullptr,
                           modelData, true)
        != SideFile::Status::Ok)
        return false;
    Input::Configuration analysed;
    if (!analysed.fromDom(document))
        return false;
    // The girders asked for change only the tasks, not the bridge records.
    std::shared_ptr<Input::Configuration> now;
    BridgeAnalysisConfigurationManager generator(modelContext, id, {});
    generator.setCatalogManager(catalog);
    if (!generator.generateInputAnalysisConfiguration(now) || !now)
        return false;
    return girderLineBridgeRecords(analysed) == girderLineBridgeRecords(*now);
}

std::shared_ptr<IBridgeGirderLineAnalysisResults> BridgeGirderLineAnalysisManager::getResults(
    int64_t modelContext, const ClassFeatureID& id)
{
    const auto bridge = girderLineBridge(modelContext, id);
    if (!bridge)
        return nullptr;
    const ModelCore::BridgeAnalysisSettings analysis = bridge->settings().analysis;
    if (analysis.analysisId.empty() || analysis.jobName.empty() || analysis.jobNumber.empty())
        return nullptr;
    const std::wstring reference = bridge->featureIdentifier().identifier;
    if (const auto hit = m_results.find(reference); hit != m_results.end()) {
        if (hit->second->analysisId() == analysis.analysisId)
            return hit->second;
        m_results.erase(hit);
    }
    if (!girderLineFolderName(reference) || !girderLineFolderName(analysis.analysisId))
        return nullptr;
    const auto core = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    if (!core)
        return nullptr;
    const std::wstring run = L"(" + std::to_wstring(id.featureID) + L")" + reference + L"/" + analysis.analysisId + L"/";
    const std::wstring appData = girderLineWithSlash(core->appDataPath());
    const std::wstring modelData = girderLineWithSlash(core->modelDataFolder());
    const std::wstring lastRun = appData.empty() ? std::wstring() : appData + BridgeAnalysisFolderText() + run;
    const std::wstring kept = girderLineKeptRun(modelData, run);

    const auto existing = [](const std::wstring& path) { return girderLineExists(path) ? path : std::wstring(); };
    std::wstring output, root;
    BridgeGirderLineAnalysisResultsImp::Folders folders;
    // A run still marked is under way, or was never seen to end: nothing in
    // its folder is its results.
    if (!kept.empty() && girderLineExists(kept + BridgeAnalysisRunningMarkerName()))
        return nullptr;
    // The kept run wins even when it lacks the output file.
    if (!kept.empty() && girderLineExists(kept)) {
        root = modelData;
        output = existing(kept + BridgeAnalysisBVOutputName());
        folders.report = existing(kept + BridgeAnalysisPDFReportFolder());
        folders.log = existing(kept + BridgeAnalysisLogReportFolder());
        folders.model = existing(kept + BridgeAnalysisModelReportFolder());
    } else if (!lastRun.empty() && girderLineExists(lastRun)) {
        root = appData;
        output = existing(lastRun + BridgeAnalysisBVOutputName());
        folders.log = existing(lastRun + BridgeAnalysisLogReportFolder());
    }
    if (output.empty())
        return nullptr;
    // The run folder travels with the model: a link or a special file in the
    // output's place is refused, never followed or waited on.
    Dom document;
    std::string error;
    if (SideFile::ReadJson(output, SideFile::DataCap, document, &error, root, true) != SideFile::Status::Ok) {
        if (m_refused.insert(output).second)
            KVON_LOG(Log::Warning, L"The girder-line analysis output is not read: "
                                   << QString::fromStdString(error).toStdWString());
        return nullptr;
    }
    Output::AnalysisResults results;
    if (!results.fromDom(document)) {
        if (m_refused.insert(output).second)
            KVON_LOG(Log::Warning, L"The girder-line analysis output " << output << L" has version \""
                                   << QString::fromStdString(document["version"].asString()).toStdWString()
                                   << L"\", not " << Output::AnalysisResults::version().ToString()
                                   << L"; its results are not shown");
        return nullptr;
    }
    if (results.bridges().empty() || !results.bridges().front())
        return nullptr;
    auto made = std::make_shared<BridgeGirderLineAnalysisResultsImp>(id, analysis.analysisId, folders,
                                                                     *results.bridges().front());
    m_results[reference] = made;
    return made;
}

void BridgeGirderLineAnalysisManager::clearResults(int64_t modelContext, const ClassFeatureID& id)
{
    if (const auto bridge = girderLineBridge(modelContext, id))
        m_results.erase(bridge->featureIdentifier().identifier);
}

void BridgeGirderLineAnalysisManager::clearResults()
{
    m_results.clear();
}

} // namespace kvon::BridgeAnalysis
