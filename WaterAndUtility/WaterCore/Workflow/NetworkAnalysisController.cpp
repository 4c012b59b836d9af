#include "NetworkAnalysisController.h"

#include <WaterAndUtility/WaterCore/PavementDrainage/OutfallHandler.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/TerrainXSectionHelper.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/DrainageNetworkUtils.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/PavementDrainageUtils.h>
#include <WaterAndUtility/WaterCore/PipeAnalysis/PipeAnalysisResultCSVExporter.h>
#include <WaterAndUtility/WaterCore/PipeAnalysis/PipeSizeHelper.h>
#include <WaterAndUtility/WaterCore/Rules/PipeSizingRule.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/ModelWater/IDrainageConnectorModelInfo.h>
#include <Oriv_ModelCore/ModelWater/IDrainageEndStructureModelInfo.h>
#include <Oriv_ModelCore/ModelWater/IDrainagePipelineModelInfo.h>
#include <Oriv_PipeNetSolver/NetworkAnalysisManager.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace kvon {

using ModelCore::CacheManager;
using ModelCore::IFeature;
using ModelCore::ModelWater::IDrainageConnectorModelInfo;
using ModelCore::ModelWater::IDrainagePipelineModelInfo;

const wchar_t* const NetworkAnalysisController::SizingReportName = L"PipeSizingReport.csv";
const wchar_t* const NetworkAnalysisController::GradeLineReportName = L"PipeGradeLineReport.csv";

namespace {

// The network's pipes in flow order: each branch from its upstream end down
// to where it joins, every outfall's tree in turn; pipes no outfall drains
// come last.
std::vector<std::wstring> nacPipesInFlowOrder(const solvane::DrainageNetwork& network)
{
    std::vector<std::wstring> order;
    std::set<std::wstring> seen;
    std::function<void(const std::wstring&)> upstreamOf = [&](const std::wstring& structureId) {
        solvane::StructureInfoEx structure;
        if (!network.getStructure(structureId, structure))
            return;
        for (const std::wstring& pipeId : structure.inPipeIds) {
            solvane::PipeInfoEx pipe;
            if (!seen.insert(pipeId).second || !network.getPipe(pipeId, pipe))
                continue;
            upstreamOf(pipe.fromStructureId);
            order.push_back(pipeId);
        }
    };
    for (const std::wstring& outfall : network.getOutfallIDs())
        upstreamOf(outfall);
    for (const std::wstring& pipeId : network.getPipeIDs())
        if (seen.insert(pipeId).second)
            order.push_back(pipeId);
    return order;
}

// The model's names of the network's features.
std::map<ClassFeatureID, std::wstring> nacFeatureNames(const DrainageNetworkAdapter& adapter)
{
    std::map<ClassFeatureID, std::wstring> names;
    const auto network = adapter.network();
    api::CoreModel* model = adapter.getModel();
    if (!network || !model || !model->Db())
        return names;
    std::map<ClassID, std::unique_ptr<CityObject>> tables;
    const auto name = [&](const std::wstring& id) {
        const ClassFeatureID feature = adapter.featureOf(id);
        if (!feature.isValid())
            return;
        auto& table = tables[feature.classID];
        if (!table)
            table = std::make_unique<CityObject>(model->Db(), feature.classID);
        if (table->queryID(feature.featureID))
            names[feature] = table->get(CityObject::_Name()).AsString();
    };
    for (const std::wstring& id : network->getPipeIDs())
        name(id);
    for (const std::wstring& id : network->getStructureIDs())
        name(id);
    return names;
}

std::wstring nacName(const std::map<ClassFeatureID, std::wstring>& names, const ClassFeatureID& feature)
{
    const auto found = names.find(feature);
    return found != names.end() ? found->second : std::wstring();
}

} // namespace

bool GetNetworkOptConfig(api::CoreModel* model, const std::shared_ptr<DrainageNetworkAdapter>& adapter,
                         solvane::NetworkOptConfig& config)
{
    if (!model || !model->Db() || !adapter) {
        KVON_LOG(Log::Error, "Failed to get CoreModel / Db / DrainageNetworkAdapter for NetworkOptConfig... ");
        return false;
    }
    const auto rule = adapter->pipeSizingRule();
    const auto info = adapter->ruleInfo();
    if (!rule || !info) {
        KVON_LOG(Log::Error, "Failed to get PipeSizingRule / RuleInfo for NetworkOptConfig... ");
        return false;
    }
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const std::wstring folder = services ? services->localLibraryDataPath() : std::wstring();
    const UnitCulture culture = services ? services->unitCulture() : UC_Metric;
    PipeSizeHelper sizes;
    if (!sizes.init(folder, culture, solvane::PipeShape_Circular)) {
        KVON_LOG(Log::Error, "Failed to get PipeSizeHelper for network optimizing... ");
        return false;
    }
    const double manning = DrainageNetworkAdapter::GetPartManningsCoeff(model->Db(), rule, info->pipelineMaterial);
    if (!(manning > 1e-5)) {
        KVON_LOG(Log::Error, "Failed to get DefaultManning for NetworkOptConfig... ");
        return false;
    }
    config.defaultManning = manning;
    config.flag = info->reservedFlag;
    config.minPipeCover = info->minPipeCover;
    config.pipeDrop = info->getPipeDrop();
    config.minVelocity = 0.9;
    config.maxVelocity = 5.0;
    config.headLossCoefficients = rule->getFlowAngleHeadLossCoeffMap();
    if (config.headLossCoefficients.empty()) {
        KVON_LOG(Log::Error, "Failed to get FlowAngleHeadLossCoeffMap for NetworkOptConfig from PipeSizingRule... ");
        return false;
    }
    solvane::PipeDesignStandardCircle circle;
    if (!sizes.getCircularPipeSizeList(circle) || circle.empty()) {
        KVON_LOG(Log::Error, "Failed to get PipeDesignStandardCircle for NetworkOptConfig from PipeSizeHelper... ");
        return false;
    }
    config.standardPipes = circle;
    config.minDistance = rule->minimalDistance();
    config.groutThickness = rule->groutThickness();
    config.sumpDepth = info->getSumpDepth();
    config.minSlope.clear();
    for (const auto& entry : info->pipeSizeSlopes)
        config.minSlope.add(entry.pipeSize, entry.minSlope);
    // Only the families this network's structures use give standard sizes.
    const auto content = adapter->content();
    const int64_t ctx = CacheManager::GenerateContext(model->Db());
    const auto network = adapter->network();
    for (const std::wstring& id : network ? network->getStructureIDs() : std::vector<std::wstring>()) {
        const ClassFeatureID feature = adapter->featureOf(id);
        if (!feature.isValid()) {
            // Open outfalls have no feature and no size.
            continue;
        }
        const auto structure = CacheManager::Instance()->getFeatureAs<IDrainageConnectorModelInfo>(ctx, feature);
        if (!structure)
            continue;
        for (const auto& size : adapter->familySizes(content, structure->getPartFamilyName()))
            config.addStructureSize(size.second.width);
    }
    config.wallThickness = rule->getPipeWallThicknessMap();
    if (!config.wallThickness.isValid()) {
        KVON_LOG(Log::Error, "Failed to get PipeWallThicknessMap for NetworkOptConfig from PipeSizingRule... ");
        return false;
    }
    config.minStructureSize = rule->getMinStructureSizeMap();
    if (!config.minStructureSize.isValid()) {
        KVON_LOG(Log::Error, "Failed to get MinStructureSizeMap for NetworkOptConfig from PipeSizingRule... ");
        return false;
    }
    return true;
}

NetworkAnalysisController::NetworkAnalysisController() = default;

NetworkAnalysisController::~NetworkAnalysisController() = default;

std::shared_ptr<NetworkAnalysisController>
NetworkAnalysisController::Create(const std::shared_ptr<DrainageNetworkAdapter>& adapter)
{
    auto controller = std::make_shared<NetworkAnalysisController>();
    if (!controller->init(adapter))
        return nullptr;
    return controller;
}

bool NetworkAnalysisController::init(const std::shared_ptr<DrainageNetworkAdapter>& adapter)
{
    if (!adapter)
        return false;
    m_adapter = adapter;
    m_model = adapter->getModel();
    return true;
}

bool NetworkAnalysisController::isValid() const
{
    if (m_model && m_model->Db() && m_adapter && m_adapter->network())
        return true;
    KVON_LOG(Log::Error, "Invalid data: CoreModel / Db / DrainageNetwork in NetworkAnalysisMangerUlvar... ");
    return false;
}

std::wstring NetworkAnalysisController::newReportPath(const wchar_t* name)
{
    // Our own folder (0700): no other user can place a file under the name.
    if (!m_reports)
        m_reports = std::make_shared<QTemporaryDir>();
    if (!m_reports->isValid())
        return std::wstring();
    const QString path = m_reports->filePath(QString::fromWCharArray(name));
    QFile::remove(path);
    return path.toStdWString();
}

std::wstring NetworkAnalysisController::reportPath(const wchar_t* name) const
{
    if (!m_reports || !m_reports->isValid())
        return std::wstring();
    const QString path = m_reports->filePath(QString::fromWCharArray(name));
    return QFile::exists(path) ? path.toStdWString() : std::wstring();
}

void NetworkAnalysisController::publishReport(const std::wstring& written, const wchar_t* name) const
{
    if (m_reportFolder.empty() || written.empty())
        return;
    QFile source(QString::fromStdWString(written));
    const QDir folder(QString::fromStdWString(m_reportFolder));
    if (!QDir().mkpath(folder.path()) || !source.open(QIODevice::ReadOnly)) {
        KVON_LOG(Log::Warning, L"Unable to copy the report into " << m_reportFolder);
        return;
    }
    QSaveFile target(folder.filePath(QString::fromWCharArray(name)));
    if (!target.open(QIODevice::WriteOnly) || target.write(source.readAll()) < 0 || !target.commit())
        KVON_LOG(Log::Warning, L"Unable to copy the report into " << m_reportFolder);
}

bool NetworkAnalysisController::computeOutfallElevAndOrientation(const std::wstring& outfallId,
                                                                  OutfallOptResult& result) const
{
    const auto network = m_adapter->network();
    solvane::StructureInfoEx outfall;
    if (!network->getStructure(outfallId, outfall)) {
        KVON_LOG(Log::Warning, L"Failed to get structure info ex for id: " << outfallId);
        return false;
    }
    if (outfall.inPipeIds.empty()) {
        KVON_LOG(Log::Warning, L"No outfall pipe for outfall feature id: " << outfallId);
        return false;
    }
    bool kept = false;
    solvane::PipeInfoEx lowest;
    for (const std::wstring& pipeId : outfall.inPipeIds) {
        solvane::PipeInfoEx pipe;
        if (!network->getPipe(pipeId, pipe)) {
            KVON_LOG(Log::Warning, L"Failed to get pipe ex info for id: " << pipeId);
            return false;
        }
        if (!kept || pipe.end.z - pipe.size[1] / 2.0 < lowest.end.z - lowest.size[1] / 2.0) {
            lowest = pipe;
            kept = true;
        }
    }
    result.pipe = lowest;
    result.outfallPoint[0] = lowest.end.x;
    result.outfallPoint[1] = lowest.end.y;
    result.outfallPoint[2] = lowest.end.z - lowest.size[1] / 2.0;
    const double dx = lowest.start.x - lowest.end.x, dy = lowest.start.y - lowest.end.y;
    // A pipe running north-south has dx 0: it still has a direction.
    if (dx * dx + dy * dy <= 1e-10)
        return false;
    result.orientation = std::atan2(dy, dx) * 57.29577951308232;
    return true;
}

bool NetworkAnalysisController::resizeOutfallEndStructure(const ClassFeatureID& feature, double diameter,
                                                          OutfallOptResult& outfall, EndStructureCache& cache,
                                                          Vec3d& endOut, bool& offSlope) const
{
    offSlope = false;
    using WaterCore::OutfallUtils::OutfallHandler;
    const int64_t ctx = ModelCore::CacheManager::GenerateContext(m_model->Db());
    const auto end =
        ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::ModelWater::IDrainageEndStructureModelInfo>(ctx,
                                                                                                               feature);
    const auto rule = m_adapter->ruleInfo();
    if (!end || !rule || diameter <= 0.0)
        return false;
    // The catalogue is read once per family and size of a sizing: reading
    // it is most of the time of a network with many outfalls.
    if (!cache.content)
        cache.content = m_adapter->content();
    auto& sizes = cache.lists[{end->getPartFamilyName(), end->getPartSizeId()}];
    if (!sizes) {
        sizes = std::make_shared<EndStructureList>();
        PavementDrainageUtils::updateEndStructuresInfoList(cache.content, *rule, ToUtf8(end->getPartFamilyName()),
                                                           ToUtf8(end->getPartSizeId()), sizes);
    }
    if (sizes->empty()) {
        KVON_LOG(Log::Warning, L"The outfall's family has no end structures: " << end->getPartFamilyName());
        return false;
    }
    // A headwall stays a headwall: the sizes of its own form when the
    // family has any.
    const auto type = static_cast<DrainageEndStructurePartType>(end->getPartType());
    auto choices = std::make_shared<EndStructureList>();
    std::copy_if(sizes->begin(), sizes->end(), std::back_inserter(*choices),
                 [type](const EndStructureEntry& e) { return e.first == type; });
    if (choices->empty())
        choices = sizes;
    DrainageEndStructureInfo current;
    current.partFamilyId = end->getPartFamilyName();
    current.PartSizeId = end->getPartSizeId();
    current.EndTreatmentForm = type;
    const Vec3d start(outfall.pipe.start.x, outfall.pipe.start.y, outfall.pipe.start.z);
    const Vec3d finish(outfall.pipe.end.x, outfall.pipe.end.y, outfall.pipe.end.z);
    bool moved = false;
    // Where the sized pipe meets the ground again: the road's section
    // through its upstream structure as the layout found it (model
    // coordinates), on the pipe's own side of the road; else the ground
    // along the pipe and 30 m beyond its end (the network's frame).
    const std::shared_ptr<LocalCSTransforms> localCS = m_adapter->localCS();
    double offset = 0.0;
    std::vector<SectionLine> ahead;
    bool modelFrame = false;
    if (localCS) {
        const Vec3d from = localCS->local2WorldPoint(start), to = localCS->local2WorldPoint(finish);
        Vec3d guess;
        std::vector<SectionLine> near, other;
        if (m_road && WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::outfallSectionAtStructure(
                          m_road, m_model->Db(), m_styles, from, offset, guess, near, other)) {
            const double dx = to.x - from.x, dy = to.y - from.y;
            for (std::vector<SectionLine>* lines : {&near, &other})
                for (SectionLine& line : *lines)
                    if (!line.empty() && (line.back().x - from.x) * dx + (line.back().y - from.y) * dy > 0.0 &&
                        (line.front().x - from.x) * dx + (line.front().y - from.y) * dy > 0.0)
                        ahead.push_back(std::move(line));
            modelFrame = !ahead.empty();
        }
        if (!modelFrame) {
            WaterCore::OutfallUtils::TerrainXSectionHelper terrain(from, to, localCS, 30.0);
            if (terrain.initComputation())
                ahead = terrain.getVecXYZStaVecLCS();
        }
    }
    const Vec3d from = modelFrame ? localCS->local2WorldPoint(start) : start;
    Vec3d to = modelFrame ? localCS->local2WorldPoint(finish) : finish;
    const double dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
    const bool sections = !ahead.empty();
    auto handler = std::make_shared<OutfallHandler>(
        from, to, length > 0.0 ? Vec2d(dx / length, dy / length) : Vec2d(), std::move(ahead),
        std::vector<SectionLine>(), choices);
    handler->setOutfallAssetInfo(std::make_shared<OutfallHandler::OutfallStructureInfo>(type, current, offset));
    handler->resizingOutfallStructure(Vec2d(diameter, diameter));
    if (sections && handler->computeOutFallPtOnSideSlope(from, to, Vec2d(diameter, diameter))) {
        endOut = modelFrame ? localCS->world2LocalPoint(to) : to;
        moved = true;
    } else if (sections) {
        offSlope = true;
        KVON_LOG(Log::Info, L"The sized outfall pipe meets no ground ahead: its end stays, outfall "
                                << feature.featureID);
    }
    const auto& chosen = handler->getOutfallAssetInfo();
    chosen->partType = chosen->info.EndTreatmentForm;
    if (chosen->info.partFamilyId.empty())
        chosen->info.partFamilyId = current.partFamilyId;
    outfall.outfallHandler = handler;
    return moved;
}

NetworkOptResultUlvar NetworkAnalysisController::optimizeNetwork(const solvane::RainfallConfig& rainfall)
{
    NetworkOptResultUlvar out;
    m_outfallsOffSlope.clear();
    if (!isValid())
        return out;
    {
        KVON_LOG_TIMING(L"The drainage network's catchments");
        if (!m_adapter->buildupCatchments()) {
            KVON_LOG(Log::Error, "Failed to buildup Catchments for DrainageNetwork... ");
            return out;
        }
    }
    solvane::NetworkOptConfig config;
    bool configured = false;
    {
        KVON_LOG_TIMING(L"The drainage network's sizing configuration");
        configured = GetNetworkOptConfig(m_model, m_adapter, config);
    }
    if (!configured) {
        KVON_LOG(Log::Error, "Failed to get NetworkOptConfig for network optimizing... ");
        return out;
    }
    const auto network = m_adapter->network();
    network->analysisFoundation().setupRainfallConfig(rainfall);
    network->analysisFoundation().setupPipeMinVelocity(config.minVelocity);
    const auto manager = solvane::NetworkAnalysisManager::Create(network);
    if (!manager) {
        KVON_LOG(Log::Error, "Failed to create NetworkAnalysisManager instance... ");
        return out;
    }
    const solvane::NetworkOptResult engine = manager->optimizeNetwork(config);
    if (engine.pipeResults.empty() && engine.structureResults.empty()) {
        KVON_LOG(Log::Error, "Empty result data of Network Opt... ");
        return out;
    }
    const std::wstring reportFile = newReportPath(SizingReportName);
    std::unique_ptr<PipeSizingResultExporter> report = std::make_unique<PipeSizingResultExporter>();
    if (reportFile.empty() || !report->create(reportFile)) {
        KVON_LOG(Log::Warning, "Unable to create cvs report.");
        report.reset();
    }
    const std::shared_ptr<LocalCSTransforms> localCS = m_adapter->localCS();
    const std::map<ClassFeatureID, std::wstring> names =
        report ? nacFeatureNames(*m_adapter) : std::map<ClassFeatureID, std::wstring>();
    // The report's rows follow the flow: each pipe below the ones that drain into it.
    std::vector<std::wstring> rows = nacPipesInFlowOrder(*network);
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const std::wstring& id) { return !engine.pipeResults.count(id); }),
               rows.end());
    for (const auto& [id, result] : engine.pipeResults)
        if (std::find(rows.begin(), rows.end(), id) == rows.end())
            rows.push_back(id);
    for (const std::wstring& id : rows) {
        const std::shared_ptr<solvane::PipeOptResult>& result = engine.pipeResults.at(id);
        if (!result) {
            KVON_LOG(Log::Error, L"invalid result of for pipe id: " << id);
            continue;
        }
        const ClassFeatureID feature = m_adapter->featureOf(id);
        if (!feature.isValid()) {
            KVON_LOG(Log::Warning, L"Failed to get pipe ClassFeatureId for guid: " << id);
            continue;
        }
        out.pipeResults.emplace(feature, result);
        if (!report || !localCS)
            continue;
        solvane::PipeInfoEx pipe;
        if (!network->getPipe(id, pipe)) {
            KVON_LOG(Log::Warning, L"Failed to get pipe ex info for id: " << id);
            continue;
        }
        const ClassFeatureID from = m_adapter->featureOf(pipe.fromStructureId);
        const ClassFeatureID to = m_adapter->featureOf(pipe.toStructureId);
        // An open outfall has no feature: its row names structure -1.
        for (const auto& [id, feature] : {std::pair{pipe.fromStructureId, from}, std::pair{pipe.toStructureId, to}})
            if (!feature.isValid() && !DrainageNetworkAdapter::IsOpenOutfall(id))
                KVON_LOG(Log::Warning, L"Failed to get structure ClassFeatureId for guid: " << id);
        // The report reads in the model's elevations, not the engine's local frame.
        solvane::PipeOptResult row = *result;
        for (solvane::Vec3* point : {&row.startPoint, &row.endPoint}) {
            const Vec3d at = localCS->local2WorldPoint(Vec3d{point->x, point->y, point->z});
            *point = solvane::Vec3{at.x, at.y, at.z};
        }
        // An open outfall has no name of its own: the row says what it is.
        const auto structureName = [&names](const ClassFeatureID& structure, const std::wstring& engineId) {
            return !structure.isValid() && DrainageNetworkAdapter::IsOpenOutfall(engineId) ? std::wstring(L"Outfall")
                                                                                            : nacName(names, structure);
        };
        report->addSizingRecord(feature.featureID, from.featureID, to.featureID, config, row,
                                {nacName(names, feature), structureName(from, pipe.fromStructureId),
                                 structureName(to, pipe.toStructureId)});
    }
    for (const auto& [id, result] : engine.structureResults) {
        if (!result) {
            KVON_LOG(Log::Error, L"invalid result of for structure id: " << id);
            continue;
        }
        const ClassFeatureID feature = m_adapter->featureOf(id);
        if (!feature.isValid())
            continue; // an open outfall
        out.structureResults.emplace(feature, result);
    }
    EndStructureCache endStructures;
    for (const std::wstring& outfallId : network->getOutfallIDs()) {
        auto outfall = std::make_shared<OutfallOptResult>();
        if (!computeOutfallElevAndOrientation(outfallId, *outfall))
            continue;
        // The outfall now lies at the sized pipe's end.
        const ClassFeatureID pipeFeature = m_adapter->featureOf(outfall->pipe.id);
        const auto sized = out.pipeResults.find(pipeFeature);
        if (sized != out.pipeResults.end() && sized->second) {
            outfall->outfallPoint[0] = sized->second->endPoint.x;
            outfall->outfallPoint[1] = sized->second->endPoint.y;
            outfall->outfallPoint[2] = sized->second->endPoint.z - sized->second->diameter / 2.0;
            outfall->pipe.size[0] = outfall->pipe.size[1] = sized->second->diameter;
            // The sized pipe's own line: its end is placed from it.
            outfall->pipe.start = sized->second->startPoint;
            outfall->pipe.end = sized->second->endPoint;
        }
        const ClassFeatureID feature = m_adapter->featureOf(outfallId);
        if (!feature.isValid())
            continue;
        Vec3d end;
        bool offSlope = false;
        const bool moved = sized != out.pipeResults.end() && sized->second &&
                           resizeOutfallEndStructure(feature, sized->second->diameter, *outfall, endStructures, end,
                                                     offSlope);
        if (offSlope)
            m_outfallsOffSlope.push_back(feature);
        if (moved) {
            // The pipe, its outfall and the engine's pipe end on the side slope.
            sized->second->endPoint = solvane::Vec3{end.x, end.y, end.z};
            outfall->pipe.end = sized->second->endPoint;
            outfall->outfallPoint[0] = end.x;
            outfall->outfallPoint[1] = end.y;
            outfall->outfallPoint[2] = end.z - sized->second->diameter / 2.0;
            network->updatePipe(outfall->pipe);
        }
        out.outfallResults.emplace(feature, outfall);
    }
    report.reset();
    publishReport(reportFile, SizingReportName);
    return out;
}

PipeAnalysisResults NetworkAnalysisController::inspectPerformance(const solvane::RainfallConfig& rainfall,
                                                                  const solvane::PipeTailwaterData& tailwater,
                                                                  bool dbElevations)
{
    PipeAnalysisResults out;
    if (!isValid())
        return out;
    if (!m_adapter->buildupCatchments()) {
        KVON_LOG(Log::Error, "Failed to buildup Catchments for DrainageNetwork... ");
        return out;
    }
    const auto network = m_adapter->network();
    network->analysisFoundation().setupRainfallConfig(rainfall);
    network->analysisFoundation().setupPipeMinVelocity(0.9);
    const auto manager = solvane::NetworkAnalysisManager::Create(network);
    if (!manager) {
        KVON_LOG(Log::Error, "Failed to create NetworkAnalysisManager instance... ");
        return out;
    }
    const auto engine = manager->inspectPerformance(tailwater);
    if (engine.empty()) {
        KVON_LOG(Log::Error, "Empty result data of InspectPerformance... ");
        return out;
    }
    for (const auto& [id, result] : engine) {
        if (!result || result->pipeId != id) {
            KVON_LOG(Log::Error, L"invalid result of for pipe id: " << id);
            continue;
        }
        solvane::PipeInfoEx pipe;
        if (!network->getPipe(id, pipe)) {
            KVON_LOG(Log::Warning, L"Failed to get pipe ex info for id: " << id);
            continue;
        }
        const ClassFeatureID feature = m_adapter->featureOf(id);
        if (!feature.isValid()) {
            KVON_LOG(Log::Warning, L"Failed to get pipe ClassFeatureId for guid: " << id);
            continue;
        }
        auto record = std::make_shared<PipeAnalysisResultUlvar>();
        record->result = result;
        record->fromStructureId = m_adapter->featureOf(pipe.fromStructureId);
        record->toStructureId = m_adapter->featureOf(pipe.toStructureId);
        out.emplace(feature, record);
    }
    if (dbElevations && !transform2DbCS(out))
        KVON_LOG(Log::Warning, "Failed to transform analysis results to Db CS...");
    return out;
}

bool NetworkAnalysisController::transform2DbCS(PipeAnalysisResults& results) const
{
    if (!isValid() || !m_adapter->localCS())
        return false;
    const auto network = m_adapter->network();
    const int64_t ctx = CacheManager::GenerateContext(m_model->Db());
    for (auto& [feature, record] : results) {
        if (!record || !record->result) {
            KVON_LOG(Log::Warning, "Invalid result for transforming... ");
            continue;
        }
        solvane::PipeInfoEx pipe;
        if (!network->getPipe(record->result->pipeId, pipe)) {
            KVON_LOG(Log::Warning, L"Failed to get pipe ex info for id: " << record->result->pipeId);
            continue;
        }
        const auto model = CacheManager::Instance()->getFeatureAs<IDrainagePipelineModelInfo>(ctx, feature);
        if (!model) {
            KVON_LOG(Log::Error, "Failed to get pipe from feauture id: " << feature.featureID);
            continue;
        }
        record->result->shiftElevations(model->getEndInvert() - pipe.getEndInvertElevation());
    }
    return true;
}

std::vector<std::wstring> NetworkAnalysisController::longestFlowPath() const
{
    std::vector<std::wstring> best;
    const auto network = m_adapter ? m_adapter->network() : nullptr;
    if (!network)
        return best;
    double bestLength = -1.0;
    for (const std::wstring& id : network->getStructureIDs()) {
        solvane::StructureInfoEx structure;
        if (!network->getStructure(id, structure) || !structure.inPipeIds.empty())
            continue;
        std::vector<std::wstring> path{id};
        const std::vector<std::wstring> below = network->getFlowPathCandidateIDs(id);
        path.insert(path.end(), below.begin(), below.end());
        if (path.size() < 2)
            continue;
        solvane::StructureInfoEx last;
        if (!network->getStructure(path.back(), last) || last.type != solvane::VertexType_Outfall)
            continue;
        double length = 0.0;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            solvane::StructureInfoEx at;
            solvane::PipeInfoEx pipe;
            if (network->getStructure(path[i], at) && network->drainOf(path[i]) &&
                network->getPipe(network->drainOf(path[i])->outletPipe, pipe))
                length += pipe.getLength();
        }
        if (path.size() > best.size() || (path.size() == best.size() && length > bestLength)) {
            best = path;
            bestLength = length;
        }
    }
    return best;
}

PipeAnalysisResults NetworkAnalysisController::inspectPerformanceAlong(const std::vector<std::wstring>& structureIds,
                                                                       const solvane::RainfallConfig& rainfall,
                                                                       const solvane::PipeTailwaterData& tailwater,
                                                                       bool dbElevations)
{
    PipeAnalysisResults out;
    if (!isValid())
        return out;
    if (structureIds.size() < 2) {
        KVON_LOG(Log::Error, "Failed to get flow path... ");
        return out;
    }
    const PipeAnalysisResults all = inspectPerformance(rainfall, tailwater, dbElevations);
    if (all.empty()) {
        KVON_LOG(Log::Error, "Empty result data of InspectPerformance... ");
        return out;
    }
    const auto network = m_adapter->network();
    const std::wstring reportFile = newReportPath(GradeLineReportName);
    auto report = std::make_unique<PipeAnalysisGradeLineExporter>();
    if (reportFile.empty() || !report->create(reportFile)) {
        KVON_LOG(Log::Warning, "Unable to create cvs report.");
        report.reset();
    }
    const int64_t ctx = CacheManager::GenerateContext(m_model->Db());
    const std::map<ClassFeatureID, std::wstring> names =
        report ? nacFeatureNames(*m_adapter) : std::map<ClassFeatureID, std::wstring>();
    for (size_t i = 0; i + 1 < structureIds.size(); ++i) {
        solvane::StructureInfoEx structure;
        if (!network->getStructure(structureIds[i], structure)) {
            KVON_LOG(Log::Warning, L"Failed to get structure ex info for id: " << structureIds[i]);
            continue;
        }
        if (structure.outPipeIds.empty())
            continue;
        // The pipe the structure drains by, where it has several outlets.
        const auto* drain = network->drainOf(structureIds[i]);
        const std::wstring pipeId =
            drain && !drain->outletPipe.empty() ? drain->outletPipe : structure.outPipeIds.front();
        solvane::PipeInfoEx pipe;
        if (!network->getPipe(pipeId, pipe)) {
            KVON_LOG(Log::Warning, L"Failed to get pipe ex info for id: " << pipeId);
            continue;
        }
        const ClassFeatureID feature = m_adapter->featureOf(pipeId);
        if (!feature.isValid()) {
            KVON_LOG(Log::Warning, L"Failed to get pipe ClassFeatureId for guid: " << pipeId);
            continue;
        }
        const auto found = all.find(feature);
        if (found == all.end() || !found->second || !found->second->result) {
            KVON_LOG(Log::Warning, "Failed to get pipe analysis result for feature id: " << feature.featureID);
            continue;
        }
        out.emplace(feature, found->second);
        if (!report)
            continue;
        const auto model = CacheManager::Instance()->getFeatureAs<IDrainagePipelineModelInfo>(ctx, feature);
        if (!model) {
            KVON_LOG(Log::Error, "Failed to get pipe from feauture id: " << feature.featureID);
            continue;
        }
        report->addAnalysisRecord(found->second->toStructureId.featureID, model->getEndInvert(), pipe,
                                  *found->second->result, nacName(names, found->second->toStructureId));
    }
    report.reset();
    publishReport(reportFile, GradeLineReportName);
    return out;
}

PipeAnalysisResults NetworkAnalysisController::inspectPerformanceOnFlowPath(const ClassFeatureID& start,
                                                                            const ClassFeatureID& end,
                                                                            const solvane::RainfallConfig& rainfall,
                                                                            const solvane::PipeTailwaterData& tailwater,
                                                                            bool dbElevations)
{
    if (!isValid())
        return {};
    const int64_t ctx = CacheManager::GenerateContext(m_model->Db());
    const auto a = CacheManager::Instance()->getFeature(ctx, start);
    const auto b = CacheManager::Instance()->getFeature(ctx, end);
    if (!a || !b) {
        KVON_LOG(Log::Error, "Invalid input data: invalid flow path start/end id... ");
        return {};
    }
    return inspectPerformanceAlong(m_adapter->network()->getFlowPathStructureIDs(a->guid(), b->guid()), rainfall,
                                   tailwater, dbElevations);
}

} // namespace kvon
