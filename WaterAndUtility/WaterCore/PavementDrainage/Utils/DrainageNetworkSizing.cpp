#include "DrainageNetworkSizing.h"

#include "DrainageNetworkUtils.h"

#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>
#include <WaterAndUtility/WaterCore/Rules/PipeSizingRule.h>
#include <WaterAndUtility/WaterCore/Workflow/DrainageNetworkAdapter.h>
#include <WaterAndUtility/WaterCore/Workflow/NetworkAnalysisController.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_ModelCore/ModelWater/IDrainagePipelineModelInfo.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_StormSeries/Rainfall.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cmath>
#include <map>

namespace kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkSizing {

const wchar_t* const SizeUndoText = L"Size Drainage Network";

namespace {

api::CoreModel* dnsActiveModel()
{
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    return services ? services->activeModel() : nullptr;
}

// The engine reads its rainfall from an item file: the model's default
// rainfall written into a folder of this process only.
bool dnsRainfallConfig(api::CoreModel* model, double returnPeriod, QTemporaryDir& folder,
                       solvane::RainfallConfig& config)
{
    RainfallManager& manager = RainfallManager::Instance();
    manager.init(model);
    // Read, not stored: a sizing that fails later must leave the model as it
    // was, and a setting written here would join the user's next step.
    std::wstring id = model ? model->getDefaultRainfallID() : std::wstring();
    if (id.empty())
        id = ModelSettings::DefaultRainfallID;
    std::shared_ptr<solvane::Rainfall> rainfall = manager.getRainfall(id);
    if (!rainfall) {
        const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
        rainfall = manager.getRainfall(
            RainfallManager::getDefaultRainfallFromRule(services ? services->resourceDataPath() : std::wstring()));
    }
    if (!rainfall || !folder.isValid()) {
        KVON_LOG(Log::Error, "The drainage network has no design rainfall to be sized with");
        return false;
    }
    const QString path = folder.filePath(QStringLiteral("DesignRainfall.PraxItem"));
    QSaveFile file(path);
    const std::string text = rainfall->toPraxItem();
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0 ||
        !file.commit())
        return false;
    config.setRainfallFilePath(path.toStdWString());
    config.setReturnPeriod(returnPeriod > 0.0 ? returnPeriod : 10.0);
    return RainfallManager::UpdateRainfallConfigForPraxItem(config);
}

std::map<ClassFeatureID, double> dnsPipeSizes(const DrainageNetworkAdapter& adapter)
{
    std::map<ClassFeatureID, double> sizes;
    api::CoreModel* model = adapter.getModel();
    const int64_t ctx = ModelCore::CacheManager::GenerateContext(model ? model->Db() : nullptr);
    const auto network = adapter.network();
    for (const std::wstring& id : network ? network->getPipeIDs() : std::vector<std::wstring>()) {
        const ClassFeatureID feature = adapter.featureOf(id);
        if (const auto pipe = ModelCore::CacheManager::Instance()
                                  ->getFeatureAs<ModelCore::ModelWater::IDrainagePipelineModelInfo>(ctx, feature)) {
            const Vec2d size = pipe->getSize();
            sizes[feature] = std::max(size.x, size.y);
        }
    }
    return sizes;
}

} // namespace

bool buildRoadNetwork(const std::shared_ptr<const ModelCore::IRoadModel>& road,
                      std::shared_ptr<DrainageNetworkAdapter>& adapter)
{
    api::CoreModel* model = dnsActiveModel();
    if (!road || !model)
        return false;
    auto rule = std::make_shared<WaterCore::PavementDrainageRuleInfo>();
    rule->LoadClp();
    *rule = DrainageNetworkUtils::metricRuleInfo(*rule);
    std::shared_ptr<DrainageNetworkAdapter> built;
    if (!DrainageNetworkAdapter::BuildPavementDrainageNetwork(model, road, rule, built) || !built)
        return false;
    adapter = std::move(built);
    return true;
}

bool sizeRoadNetwork(const std::shared_ptr<DrainageNetworkAdapter>& adapter, const std::wstring& reportFolder,
                     SizingOutcome& outcome)
{
    const auto water = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
    const auto controller = NetworkAnalysisController::Create(adapter);
    if (!water || !controller || !controller->isValid())
        return false;
    QTemporaryDir rainfallFolder;
    solvane::RainfallConfig rainfall;
    if (!dnsRainfallConfig(adapter->getModel(), adapter->ruleInfo()->returnPeriod, rainfallFolder, rainfall))
        return false;
    // The adapter keeps the catchments: the sizing below does not ask them again.
    {
        KVON_LOG_TIMING(L"The inlets' catchments");
        if (!adapter->buildupCatchments())
            return false;
    }
    outcome.inletsWithoutCatchment = adapter->inletsWithoutCatchment();
    if (!outcome.inletsWithoutCatchment.empty()) {
        KVON_LOG(Log::Error, "The drainage network is not sized: " << outcome.inletsWithoutCatchment.size()
                                                                   << " inlet(s) without a catchment");
        return false;
    }
    // The previous pair goes: a report this sizing cannot write is not left stale.
    for (const wchar_t* name : {NetworkAnalysisController::SizingReportName, NetworkAnalysisController::GradeLineReportName})
        QFile::remove(QDir(QString::fromStdWString(reportFolder)).filePath(QString::fromWCharArray(name)));
    controller->setReportFolder(reportFolder);
    NetworkOptResultUlvar result;
    {
        KVON_LOG_TIMING(L"Sizing the drainage network");
        result = controller->optimizeNetwork(rainfall);
    }
    if (result.pipeResults.empty())
        return false;
    const std::map<ClassFeatureID, double> before = dnsPipeSizes(*adapter);
    WaterCore::DirtyRegionMap regions;
    {
        KVON_LOG_TIMING(L"Writing the sized drainage network");
        if (!water->recordUndoStep(SizeUndoText, [&]() { return adapter->applyNetworkOpt(result, regions); }))
            return false;
    }
    const std::map<ClassFeatureID, double> after = dnsPipeSizes(*adapter);
    outcome.pipes = static_cast<int>(result.pipeResults.size());
    outcome.changedSizes = 0;
    for (const auto& [id, size] : after) {
        const auto was = before.find(id);
        if (was == before.end() || std::abs(was->second - size) > 1e-6)
            ++outcome.changedSizes;
    }
    std::map<short, std::vector<BBox2d>> redrawn(regions.begin(), regions.end());
    water->regenerate(&redrawn);
    outcome.regions = std::move(regions);

    // The grade lines of what was written, along the path that passes the
    // most pipes.
    KVON_LOG_TIMING(L"The grade lines of the sized drainage network");
    adapter->updatePipes(result);
    solvane::PipeTailwaterData tailwater;
    tailwater.type = adapter->pipeSizingRule()->pipeTailwaterCondition();
    outcome.gradeLines =
        !controller->inspectPerformanceAlong(controller->longestFlowPath(), rainfall, tailwater, true).empty();
    return true;
}

} // namespace kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkSizing
