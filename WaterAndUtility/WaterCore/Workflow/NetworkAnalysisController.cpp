/*
 * Sizes a drainage network and checks its hydraulic performance by handing the adapter's network
 * to the solver, then maps the engine's string ids back to model features. A sizing run builds
 * catchments, a configuration and one handler per outfall before the engine runs, and fits each
 * outfall and its pipe to the ground afterwards. The engine works in a local frame, so points and
 * elevations are converted wherever the model, the road or a report is involved. The handlers, the
 * list of outfalls off the slope and the temporary report folder are kept between calls. Most
 * failures are logged and leave an empty or shorter result.
 */
#include "NetworkAnalysisController.h"

#include "InletAnalysisHelper.h"
#include "OutfallSizingHelper.h"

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

// Each name serves both in the temporary folder and in the published one, so a new run replaces
// the report of the run before.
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
    // A pipe is pushed only after the walk has returned from its upstream structure, which puts
    // tributaries first. With P1 and P2 entering structure B, and P3 running from B to the
    // outfall, the walk reaches P3 first but lists P1, P2, P3.
    std::function<void(const std::wstring&)> upstreamOf = [&](const std::wstring& structureId) {
        solvane::StructureInfoEx structure;
        if (!network.getStructure(structureId, structure))
            return;
        for (const std::wstring& pipeId : structure.inPipeIds) {
            solvane::PipeInfoEx pipe;
            // The id is marked before the walk goes further up, so a loop in the network ends the
            // recursion and no pipe is listed twice. An id whose pipe cannot be read is marked as
            // well, and the last pass then leaves it out too.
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
    // Features without an entry read as an empty name through nacName, so a missing database costs
    // the report its names but not its rows.
    std::map<ClassFeatureID, std::wstring> names;
    const auto network = adapter.network();
    api::CoreModel* model = adapter.getModel();
    if (!network || !model || !model->Db())
        return names;
    // One table object per class, made when the first feature of that class turns up and queried
    // again for the later ones.
    std::map<ClassID, std::unique_ptr<CityObject>> tables;
    const auto name = [&](const std::wstring& id) {
        const ClassFeatureID feature = adapter.featureOf(id);
        // Open outfalls end here, since they have no feature to read a name from.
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

// Looks up with find, as the map is const and a missing feature must give an empty string, not an
// exception.
std::wstring nacName(const std::map<ClassFeatureID, std::wstring>& names, const ClassFeatureID& feature)
{
    const auto found = names.find(feature);
    return found != names.end() ? found->second : std::wstring();
}

// A structure's name in a report; an open outfall has no feature of its
// own, so the row says what it is.
std::wstring nacStructureName(const std::map<ClassFeatureID, std::wstring>& names, const ClassFeatureID& structure,
                              const std::wstring& engineId)
{
    // The conditional covers the whole "invalid and open" test. An invalid structure that is no
    // open outfall falls through to nacName and gets an empty name, because the map holds valid
    // features only.
    return !structure.isValid() && DrainageNetworkAdapter::IsOpenOutfall(engineId) ? std::wstring(L"Outfall")
                                                                                    : nacName(names, structure);
}

} // namespace

// Fills the engine's sizing configuration from the adapter's rule, its rule info and the local
// pipe size library. On false the configuration may be partly filled and must not be used. As a
// side effect, the families met on the way are added to the adapter's map of used structure sizes.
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
    // Without the service the folder is empty and the culture metric; whether sizing can go on is
    // then up to the size helper's init.
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const std::wstring folder = services ? services->localLibraryDataPath() : std::wstring();
    const UnitCulture culture = services ? services->unitCulture() : UC_Metric;
    PipeSizeHelper sizes;
    if (!sizes.init(folder, culture, solvane::PipeShape_Circular)) {
        KVON_LOG(Log::Error, "Failed to get PipeSizeHelper for network optimizing... ");
        return false;
    }
    const double manning = DrainageNetworkAdapter::GetPartManningsCoeff(model->Db(), rule, info->pipelineMaterial);
    // Written as a negated comparison so that NaN is refused together with zero, negative and tiny
    // values.
    if (!(manning > 1e-5)) {
        KVON_LOG(Log::Error, "Failed to get DefaultManning for NetworkOptConfig... ");
        return false;
    }
    config.defaultManning = manning;
    config.flag = info->reservedFlag;
    config.minPipeCover = info->minPipeCover;
    config.pipeDrop = info->getPipeDrop();
    // These limits are fixed here, not read from the rule. optimizeNetwork passes minVelocity on
    // to the analysis foundation, while inspectPerformance sets the same 0.9 with its own literal,
    // so a change here does not reach it.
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
    // Cleared first, so that a configuration used before does not keep slopes of an earlier rule.
    config.minSlope.clear();
    for (const auto& entry : info->pipeSizeSlopes)
        config.minSlope.add(entry.pipeSize, entry.minSlope);
    // Only the families this network's structures use give standard sizes.
    const auto content = adapter->content();
    const int64_t ctx = CacheManager::GenerateContext(model->Db());
    const auto network = adapter->network();
    // A reference to the adapter's own map, which is not cleared here: families found by an
    // earlier call stay in it, and their widths are passed to the engine again.
    std::map<std::wstring, FamilySizeList>& used = adapter->GetUsedStructureFamilySizeMap();
    for (const std::wstring& id : network ? network->getStructureIDs() : std::vector<std::wstring>()) {
        const ClassFeatureID feature = adapter->featureOf(id);
        if (!feature.isValid()) {
            // Open outfalls have no feature and no size.
            if (!DrainageNetworkAdapter::IsOpenOutfall(id))
                KVON_LOG(Log::Warning, L"Failed to get structure ClassFeatureId for guid: " << id);
            continue;
        }
        // Only connector structures count towards the standard sizes. An end structure fails this
        // cast as expected, so the second cast below only decides whether the miss deserves a
        // warning.
        const auto structure = CacheManager::Instance()->getFeatureAs<IDrainageConnectorModelInfo>(ctx, feature);
        if (!structure) {
            // End structures are no connectors: they take no standard size.
            if (!CacheManager::Instance()->getFeatureAs<ModelCore::ModelWater::IDrainageEndStructureModelInfo>(ctx,
                                                                                                          feature))
                KVON_LOG(Log::Warning, "Failed to get structure from feauture id: " << feature.featureID);
            continue;
        }
        const std::wstring family = structure->getPartFamilyName();
        // The check keeps the size lookup to one per family: forty structures from three families
        // ask the content three times.
        if (!used.count(family))
            used.emplace(family, DrainageNetworkAdapter::GetAllSizesInFamily(content, family));
    }
    // Inside this loop "sizes" is a family's size list and hides the pipe size helper of the same
    // name. The engine gets just the width of each size.
    for (const auto& [family, sizes] : used)
        for (const auto& size : sizes)
            config.addStructureSize(size.second.width);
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

// The way to get a usable controller: null when there is no adapter. A missing model or network is
// not noticed here but by isValid when a run starts.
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

// Tested at the start of the analysis methods, which use the model, its database and the network
// afterwards without further checks. It logs the failure itself, so callers simply return.
bool NetworkAnalysisController::isValid() const
{
    if (m_model && m_model->Db() && m_adapter && m_adapter->network())
        return true;
    KVON_LOG(Log::Error, "Invalid data: CoreModel / Db / DrainageNetwork in NetworkAnalysisMangerUlvar... ");
    return false;
}

// Gives the path for a new report and deletes an earlier one of that name, so that reportPath
// finds nothing until the coming run has created its file. Empty when the temporary folder could
// not be made; the run then goes on without a report. QTemporaryDir removes its folder on
// destruction, so the paths last only as long as m_reports is held.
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

// Does not create the folder: before the first report, or when none was written under that name,
// the result is empty.
std::wstring NetworkAnalysisController::reportPath(const wchar_t* name) const
{
    if (!m_reports || !m_reports->isValid())
        return std::wstring();
    const QString path = m_reports->filePath(QString::fromWCharArray(name));
    return QFile::exists(path) ? path.toStdWString() : std::wstring();
}

// Copies a finished report into the folder set by the user of this class; without such a folder
// nothing happens. The exporter has to be destroyed before this call, so that it is done with the
// file when the copy is read. A failed copy is only logged, as the results do not depend on it.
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
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves an earlier report in the folder intact.
    QSaveFile target(folder.filePath(QString::fromWCharArray(name)));
    if (!target.open(QIODevice::WriteOnly) || target.write(source.readAll()) < 0 || !target.commit())
        KVON_LOG(Log::Warning, L"Unable to copy the report into " << m_reportFolder);
}

namespace {

// The outfall's engine structure and its first pipe in; false, logged.
bool nacOutfallPipe(const solvane::DrainageNetwork& network, const std::wstring& outfallId,
                    solvane::StructureInfoEx& outfall, solvane::PipeInfoEx& pipe)
{
    if (!network.getStructure(outfallId, outfall)) {
        KVON_LOG(Log::Warning, L"Failed to get structure info ex for id: " << outfallId);
        return false;
    }
    if (outfall.inPipeIds.empty()) {
        KVON_LOG(Log::Warning, L"No outfall pipe for outfall feature id: " << outfallId);
        return false;
    }
    // The first incoming pipe stands for the outfall during sizing, whereas
    // computeOutfallElevAndOrientation compares all pipes that come in.
    if (!network.getPipe(outfall.inPipeIds.front(), pipe)) {
        KVON_LOG(Log::Warning, L"Failed to get pipe ex info for id: " << outfall.inPipeIds.front());
        return false;
    }
    return true;
}

Vec3d nacPoint(const solvane::Vec3& p) { return Vec3d(p.x, p.y, p.z); }

// The sections of the road (model coordinates) that lie ahead of the pipe
// leaving `from` towards `to`, in the network's frame: a pipe keeps its
// side of the road.
std::vector<SectionLine> nacSectionsAhead(std::vector<SectionLine> near, std::vector<SectionLine> other,
                                          const LocalCSTransforms& localCS, const Vec3d& from, const Vec3d& to)
{
    std::vector<SectionLine> ahead;
    // A line is ahead when the dot products of both its ends with the pipe's direction are
    // positive. For a pipe from (0,0) to (10,0), a line from (2,5) to (20,5) gives 20 and 200 and
    // is kept; one starting at (-3,5) gives -30 and is dropped. Only the sign matters, so the
    // direction needs no scaling. A pipe without horizontal length keeps no line.
    const double dx = to.x - from.x, dy = to.y - from.y;
    for (std::vector<SectionLine>* lines : {&near, &other})
        for (SectionLine& line : *lines)
            if (!line.empty() && (line.back().x - from.x) * dx + (line.back().y - from.y) * dy > 0.0 &&
                (line.front().x - from.x) * dx + (line.front().y - from.y) * dy > 0.0) {
                // Converted only after the test above, which compares the line with the pipe in
                // model coordinates. The fourth value, w, is carried over as it is.
                for (auto& p : line) {
                    const Vec3d local = localCS.world2LocalPoint({p.x, p.y, p.z});
                    p = {local.x, local.y, local.z, p.w};
                }
                ahead.push_back(std::move(line));
            }
    return ahead;
}

} // namespace

// Prepares what adjustByOutfallPipeRule needs to size one outfall: the end structure's data, the
// sizes to choose from and the ground ahead of its pipe. The handler is assigned on success only,
// so on false the caller's pointer is unchanged. The context is optional; one shared by several
// outfalls saves loading the same catalogue again.
bool BuildOutfallSizingHandler(api::CoreModel* model, const std::shared_ptr<DrainageNetworkAdapter>& adapter,
                               const std::wstring& outfallId,
                               std::shared_ptr<WaterCore::OutfallUtils::OutfallHandler>& handler,
                               OutfallSizingContext* context)
{
    using WaterCore::OutfallUtils::OutfallHandler;
    if (!model || !model->Db() || !adapter || !adapter->ruleInfo() || outfallId.empty()) {
        KVON_LOG(Log::Error,
                 "Invalid input data: CoreModel / Db / DrainageNetworkAdapter / RuleInfo / outfall ID... ");
        return false;
    }
    const WaterCore::PavementDrainageRuleInfo rule = *adapter->ruleInfo();
    const auto content = adapter->content();
    const auto network = adapter->network();
    if (!network) {
        KVON_LOG(Log::Warning, L"Invalid DrainageNetwork in BuildOutfallSizingHandler for outfall id: " << outfallId);
        return false;
    }
    solvane::StructureInfoEx outfall;
    solvane::PipeInfoEx pipe;
    if (!nacOutfallPipe(*network, outfallId, outfall, pipe))
        return false;
    solvane::StructureInfoEx start;
    if (!network->getStructure(pipe.fromStructureId, start)) {
        KVON_LOG(Log::Warning, L"Failed to get structure info ex for id: " << pipe.fromStructureId);
        return false;
    }
    if (start.type == solvane::VertexType_None) {
        KVON_LOG(Log::Warning, L"Skip the invlaid start structure of outfall pipe for outfall id: " << outfallId);
        return false;
    }
    // The start structure, not the outfall, leads to the road, so it must be a feature the model
    // knows.
    const ClassFeatureID startFeature = adapter->featureOf(start.id);
    if (!startFeature.isValid()) {
        KVON_LOG(Log::Warning, L"Failed to get structure ClassFeatureId for guid: " << start.id);
        return false;
    }
    // A road given by the context is used for every outfall. One that is searched for here is not
    // stored there, so each outfall then looks for the road at its own start structure.
    std::shared_ptr<const ModelCore::IRoadModel> road = context ? context->road : nullptr;
    if (!road)
        InletAnalysisRoadHelper::FindRoadByFeature(model, startFeature, road);

    // The outfall's own part: its family's sizes, its form kept.
    const int64_t ctx = CacheManager::GenerateContext(model->Db());
    // An open outfall has no feature: "end" stays null without a warning, and the default end
    // structure is used further down.
    const ClassFeatureID outfallFeature = adapter->featureOf(outfallId);
    std::shared_ptr<const ModelCore::ModelWater::IDrainageEndStructureModelInfo> end;
    if (outfallFeature.isValid()) {
        end = CacheManager::Instance()->getFeatureAs<ModelCore::ModelWater::IDrainageEndStructureModelInfo>(
            ctx, outfallFeature);
        if (!end)
            KVON_LOG(Log::Warning, "Failed to get outfall from feauture id: " << outfallFeature.featureID);
    } else if (!DrainageNetworkAdapter::IsOpenOutfall(outfallId)) {
        KVON_LOG(Log::Warning, L"Failed to get structure ClassFeatureId for guid: " << outfallId);
    }
    OutfallSizingHelper sizing(rule, content);
    const std::wstring family = end ? end->getPartFamilyName() : std::wstring();
    const std::wstring size = end ? end->getPartSizeId() : std::wstring();
    std::shared_ptr<EndStructureList> catalogue;
    // Catalogues are kept per family and size, empty ones included, so a family without end
    // structures is tried and logged once per context.
    if (context && context->catalogues.count({family, size})) {
        catalogue = context->catalogues[{family, size}];
    } else {
        // An empty catalogue leaves the outfall its part.
        if (!sizing.loadEndStructures(ToUtf8(family), ToUtf8(size)))
            KVON_LOG(Log::Info, L"The outfall's family has no end structures: " << family);
        catalogue = sizing.endStructures() ? sizing.endStructures() : std::make_shared<EndStructureList>();
        if (context)
            context->catalogues[{family, size}] = catalogue;
    }
    // The default from the helper, which holds only when the model has no end structure for this
    // outfall. Otherwise the block below overwrites it with the values of the part that is there.
    auto [type, record] = sizing.getDefaultEndStructure();
    if (end) {
        const auto part = end->getPart();
        type = static_cast<DrainageEndStructurePartType>(part.partType);
        record.partFamilyId = part.family;
        record.PartSizeId = part.sizeId;
        // A headwall stays a headwall: its form is the part's.
        record.EndTreatmentForm = type;
        // A part that states no connection still has one barrel: a count of 0 becomes 1, a count
        // of 3 stays 3.
        record.barrelCount = part.connectionCount > 0 ? part.connectionCount : 1;
        record.CBDiameter = part.connectionSize;
        record.HHeight = part.headwallHeight;
        record.HWidth = part.headwallWidth;
        record.HBaseHeight = part.headwallBaseHeight;
        record.HBarrelOffset = part.barrelOffset;
        record.HThickness = part.headwallThickness;
        record.HBarrelSpacing = part.barrelSpacing;
        record.WWLength = part.wingwallLength;
        record.WWLength2 = part.wingwallLength2;
        record.FlareAngle = part.flareAngle;
        record.FlareAngle2 = part.flareAngle2;
        record.WWFrontHeight = part.wingwallFrontHeight;
        record.WWFrontHeight2 = part.wingwallFrontHeight2;
        record.WWTopLength = part.wingwallTopLength;
    }
    // The sizes of the outfall's own form when the family has any.
    auto choices = std::make_shared<EndStructureList>();
    // The init capture is needed because "type" is a structured binding, which a C++17 lambda
    // cannot capture by name alone.
    std::copy_if(catalogue->begin(), catalogue->end(), std::back_inserter(*choices),
                 [type = type](const EndStructureEntry& e) { return e.first == type; });
    // When no entry has the outfall's form, all of the catalogue's forms are open to choice, as an
    // empty list would leave nothing to choose.
    if (choices->empty())
        choices = catalogue;

    // Where the pipe leaves: the road's section through its start structure
    // on the pipe's own side of the road, else the ground along the pipe and
    // 30 m beyond its end (the network's frame).
    const std::shared_ptr<LocalCSTransforms> localCS = adapter->localCS();
    const Vec3d from = nacPoint(pipe.start), to = nacPoint(pipe.end);
    double offset = 0.0;
    std::vector<SectionLine> ahead;
    // Without a local frame neither the road nor the terrain can be asked. The offset then stays 0
    // and the handler is built without sections, so the sized pipe keeps the end the engine gave
    // it.
    if (localCS) {
        // The pipe's points are in the network's frame, while the road's section and its offset
        // are found in model coordinates.
        const Vec3d fromModel = localCS->local2WorldPoint(from), toModel = localCS->local2WorldPoint(to);
        offset = OutfallSizingHelper::signedOffsetFromRoad(road, fromModel);
        double sectionOffset = 0.0;
        Vec3d guess;
        std::vector<SectionLine> near, other;
        if (road && WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::outfallSectionAtStructure(
                        road, model->Db(), context ? context->styles : nullptr, fromModel, sectionOffset, guess, near,
                        other))
            ahead = nacSectionsAhead(std::move(near), std::move(other), *localCS, fromModel, toModel);
        // Reached also when the road has a section but none of its lines lies ahead of the pipe,
        // not only when there is no road.
        if (ahead.empty()) {
            WaterCore::OutfallUtils::TerrainXSectionHelper terrain(fromModel, toModel, localCS, 30.0);
            if (terrain.initComputation())
                ahead = terrain.getVecXYZStaVecLCS();
        }
    }
    // The handler takes a unit direction in plan: a run of dx 3 and dy 4 has length 5 and gives
    // (0.6, 0.8). The length is tested first, so a vertical or zero-length pipe passes a default
    // vector and no division by zero happens.
    const double dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
    auto built = std::make_shared<OutfallHandler>(from, to, length > 0.0 ? Vec2d(dx / length, dy / length) : Vec2d(),
                                                  std::move(ahead), std::vector<SectionLine>(), choices);
    built->setOutfallAssetInfo(std::make_shared<OutfallHandler::OutfallStructureInfo>(type, record, offset));
    built->setBadOutfallStructureLoc(false);
    handler = std::move(built);
    return true;
}

// Gives the lowest pipe bottom at the outfall and the direction in degrees from there back up that
// pipe. It reads the pipes from the network, so a sized pipe must have been written back before
// the call.
bool NetworkAnalysisController::computeOutfallElevAndOrientation(const std::wstring& outfallId, double (&point)[3],
                                                                  double& orientation) const
{
    if (!isValid())
        return false;
    if (outfallId.empty()) {
        KVON_LOG(Log::Error, L"Invalid outfall ID for id: " << outfallId);
        return false;
    }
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
    orientation = 0.0;
    bool kept = false;
    solvane::PipeInfoEx lowest;
    // One pipe that cannot be read fails the whole outfall, since that pipe might have been the
    // lowest.
    for (const std::wstring& pipeId : outfall.inPipeIds) {
        solvane::PipeInfoEx pipe;
        if (!network->getPipe(pipeId, pipe)) {
            KVON_LOG(Log::Warning, L"Failed to get pipe ex info for id: " << pipeId);
            return false;
        }
        // Compares pipe bottoms, not centre lines. A pipe ending at 12.0 with size 0.6 has its
        // bottom at 11.7 and wins over one ending at 11.9 with size 0.3, whose bottom is at 11.75.
        // On a tie the earlier pipe stays.
        if (!kept || pipe.end.z - pipe.size[1] / 2.0 < lowest.end.z - lowest.size[1] / 2.0) {
            lowest = pipe;
            kept = true;
        }
    }
    point[0] = lowest.end.x;
    point[1] = lowest.end.y;
    point[2] = lowest.end.z - lowest.size[1] / 2.0;
    // Runs from the pipe's end to its start, that is, upstream. The point has been filled by now,
    // so it is set even when a missing direction makes the method return false.
    const double dx = lowest.start.x - lowest.end.x, dy = lowest.start.y - lowest.end.y;
    // A pipe running north-south has dx 0: it still has a direction.
    if (dx * dx + dy * dy <= 1e-10)
        return false;
    // Radians to degrees, counter-clockwise from the x axis and between -180 and 180. A pipe
    // coming from 10 units due north has dx 0 and dy 10 and gives 90.
    orientation = std::atan2(dy, dx) * 57.29577951308232;
    return true;
}

// Takes over the diameter and line that the engine found, lets the handler resize the end
// structure to them, moves the pipe's end to the ground and writes the pipe back to the network.
// Finding no ground ahead is no failure: offSlope reports it, and the result is still true.
bool NetworkAnalysisController::adjustByOutfallPipeRule(
    const std::wstring& outfallId, OutfallOptResult& result,
    const std::map<std::wstring, std::shared_ptr<solvane::PipeOptResult>>& sized, bool& offSlope, double& cover)
{
    offSlope = false;
    // NaN means that no cover is known. Only a pipe that meets no ground can get a number, and
    // only when the handler can work out its least cover.
    cover = std::numeric_limits<double>::quiet_NaN();
    if (!isValid())
        return false;
    // An outfall whose handler could not be built has a null entry and ends at the check below, so
    // it gets no outfall result.
    const std::shared_ptr<WaterCore::OutfallUtils::OutfallHandler> handler = m_outfallHandlers[outfallId];
    if (!handler) {
        KVON_LOG(Log::Error, L"Failed to get outfall handler from feauture id: " << outfallId);
        return false;
    }
    result.outfallHandler = handler;
    if (outfallId.empty()) {
        KVON_LOG(Log::Error, L"Invalid outfall ID for id: " << outfallId);
        return false;
    }
    const auto network = m_adapter->network();
    solvane::StructureInfoEx outfall;
    solvane::PipeInfoEx pipe;
    if (!nacOutfallPipe(*network, outfallId, outfall, pipe))
        return false;
    result.pipe = pipe;
    // The engine sized the pipe: its diameter and its line.
    const auto engine = sized.find(pipe.id);
    // The single diameter fills both size values, as the pipes are sized as circular. A pipe that
    // the engine returned no result for keeps the size and line it has in the network.
    if (engine != sized.end() && engine->second) {
        result.pipe.size[0] = result.pipe.size[1] = engine->second->diameter;
        result.pipe.start = engine->second->startPoint;
        result.pipe.end = engine->second->endPoint;
    }
    const Vec2d size(result.pipe.size[0], result.pipe.size[1]);
    const auto& chosen = handler->getOutfallAssetInfo();
    // Copied before the resizing, which may change the handler's info; the copy puts the family
    // back if the info names none afterwards.
    const std::wstring family = chosen ? chosen->info.partFamilyId : std::wstring();
    handler->resizingOutfallStructure(size);
    if (chosen) {
        // The resized structure may have another form, and the part type has to follow it.
        chosen->partType = chosen->info.EndTreatmentForm;
        if (chosen->info.partFamilyId.empty())
            chosen->info.partFamilyId = family;
    }
    Vec3d end = nacPoint(result.pipe.end);
    const Vec3d start = nacPoint(result.pipe.start);
    // The handler may move "end"; the start stays where the engine put it. Without section lines
    // there is no ground to meet, so the engine's end is kept and the pipe is not reported as off
    // the slope.
    if (handler->hasSectionLines() && !handler->computeOutFallPtOnSideSlope(start, end, size)) {
        offSlope = true;
        double least = 0.0;
        if (handler->leastCoverAhead(start, end, size, least))
            cover = least;
        KVON_LOG(Log::Info, L"The sized outfall pipe meets no ground ahead: its end stays, outfall "
                                << outfallId << L", " << cover << L" m under the ground");
    }
    // Written back even when the end has not moved, because the network must also get the engine's
    // diameter: the outfall's elevation is computed from the network's pipe next.
    result.pipe.end = solvane::Vec3{end.x, end.y, end.z};
    network->updatePipe(result.pipe);
    return true;
}

bool NetworkAnalysisController::resizeOutfallPipeAndEndStructure(
    const std::wstring& outfallId, OutfallOptResult& result,
    const std::map<std::wstring, std::shared_ptr<solvane::PipeOptResult>>& sized, bool& offSlope, double& cover)
{
    if (!isValid())
        return false;
    // The order matters: the second call reads from the network the pipe that the first one has
    // just updated. If the second fails, that update remains in the network although the outfall
    // gets no result.
    if (!adjustByOutfallPipeRule(outfallId, result, sized, offSlope, cover) ||
        !computeOutfallElevAndOrientation(outfallId, result.outfallPoint, result.orientation)) {
        KVON_LOG(Log::Error, L"Failed to resize outfall and outfallPipe... for outfall id: " << outfallId);
        return false;
    }
    return true;
}

// Any failure up to the engine's run gives an empty result. After it, a pipe, structure or outfall
// that cannot be matched is left out by itself, and a report that cannot be written only costs the
// report.
NetworkOptResultUlvar NetworkAnalysisController::optimizeNetwork(const solvane::RainfallConfig& rainfall)
{
    NetworkOptResultUlvar out;
    // Cleared before the validity check, so a run that fails early does not leave the outfalls of
    // the previous run in the list.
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
    // Rainfall and minimum velocity are stored in the network's own foundation, so they have to be
    // set before the manager analyses the network.
    network->analysisFoundation().setupRainfallConfig(rainfall);
    network->analysisFoundation().setupPipeMinVelocity(config.minVelocity);
    {
        KVON_LOG_TIMING(L"The drainage network's outfall handlers");
        // One context for all outfalls of this run: they share the road, the styles and each end
        // structure catalogue once it is loaded.
        OutfallSizingContext context;
        context.road = m_road;
        context.styles = m_styles;
        bool warned = false;
        for (const std::wstring& outfallId : network->getOutfallIDs()) {
            std::shared_ptr<WaterCore::OutfallUtils::OutfallHandler> handler;
            if (!BuildOutfallSizingHandler(m_model, m_adapter, outfallId, handler, &context) && handler && !warned) {
                KVON_LOG(Log::Warning, "Some warnings while building outfall sizing handler...");
                warned = true;
            }
            // Stored even when null, so a failed build replaces the handler of an earlier run. The
            // handlers see the pipes as they are before sizing; the engine's diameters and lines
            // reach them later, in adjustByOutfallPipeRule.
            m_outfallHandlers[outfallId] = handler;
        }
    }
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
    // From here on a null report means that no rows are written; the sizing results are collected
    // all the same.
    if (reportFile.empty() || !report->create(reportFile)) {
        KVON_LOG(Log::Warning, "Unable to create cvs report.");
        report.reset();
    }
    const std::shared_ptr<LocalCSTransforms> localCS = m_adapter->localCS();
    const std::map<ClassFeatureID, std::wstring> names =
        report ? nacFeatureNames(*m_adapter) : std::map<ClassFeatureID, std::wstring>();
    // The report's rows follow the flow: each pipe below the ones that drain into it.
    std::vector<std::wstring> rows = nacPipesInFlowOrder(*network);
    // Pipes without a result are dropped here, and results for ids that the walk did not list are
    // appended below. A flow order of P1, P2, P3 with results for P1, P3 and P9 gives P1, P3, P9.
    // Each id in the list thus has an entry, which the at() below relies on.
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
        // Added before the report is dealt with, so a pipe whose row cannot be written still
        // counts as sized. The pointer is shared with the engine's result, not a copy.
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
        // Only the copy is converted. The shared result must stay in the local frame, because
        // adjustByOutfallPipeRule later takes its start and end points as the network's own.
        for (solvane::Vec3* point : {&row.startPoint, &row.endPoint}) {
            const Vec3d at = localCS->local2WorldPoint(Vec3d{point->x, point->y, point->z});
            *point = solvane::Vec3{at.x, at.y, at.z};
        }
        report->addSizingRecord(feature.featureID, from.featureID, to.featureID, config, row,
                                {nacName(names, feature), nacStructureName(names, from, pipe.fromStructureId),
                                 nacStructureName(names, to, pipe.toStructureId), m_adapter->catchmentSource(from)});
    }
    for (const auto& [id, result] : engine.structureResults) {
        if (!result) {
            KVON_LOG(Log::Error, L"invalid result of for structure id: " << id);
            continue;
        }
        const ClassFeatureID feature = m_adapter->featureOf(id);
        if (!feature.isValid()) {
            // An open outfall has no feature of its own.
            if (!DrainageNetworkAdapter::IsOpenOutfall(id))
                KVON_LOG(Log::Warning, L"Failed to get structure ClassFeatureId for guid: " << id);
            continue;
        }
        out.structureResults.emplace(feature, result);
    }
    // Runs after the pipes have been collected, since the moved pipe end is written into their
    // entries. An outfall that fails here is missing from outfallResults, while its pipe keeps the
    // engine's result.
    for (const std::wstring& outfallId : network->getOutfallIDs()) {
        auto outfall = std::make_shared<OutfallOptResult>();
        bool offSlope = false;
        double cover = 0.0;
        if (!resizeOutfallPipeAndEndStructure(outfallId, *outfall, engine.pipeResults, offSlope, cover))
            continue;
        const ClassFeatureID pipeFeature = m_adapter->featureOf(outfall->pipe.id);
        if (!pipeFeature.isValid()) {
            KVON_LOG(Log::Warning, L"Failed to get outfall pipe ClassFeatureId for guid: " << outfall->pipe.id);
            continue;
        }
        // The sized pipe ends where the outfall now lies.
        const auto sized = out.pipeResults.find(pipeFeature);
        // The point is in the network's frame, like the rest of the result it goes into.
        if (sized != out.pipeResults.end() && sized->second)
            sized->second->endPoint = outfall->pipe.end;
        const ClassFeatureID feature = m_adapter->featureOf(outfallId);
        // An open outfall stops here with its pipe's end already updated. It gets no entry of its
        // own, as outfallResults is keyed by feature.
        if (!feature.isValid()) {
            if (!DrainageNetworkAdapter::IsOpenOutfall(outfallId))
                KVON_LOG(Log::Warning, L"Failed to get outfall ClassFeatureId for guid: " << outfallId);
            continue;
        }
        // The cover may be NaN, when the handler could not tell how deep the pipe's end lies.
        if (offSlope)
            m_outfallsOffSlope.push_back({feature, cover});
        out.outfallResults.emplace(feature, outfall);
    }
    // Destroys the exporter before the file is copied, so that nothing is still being written to
    // it.
    report.reset();
    publishReport(reportFile, SizingReportName);
    return out;
}

// Analyses the network with the pipes it holds now, without resizing them, and returns the records
// by pipe feature. The elevations are the engine's unless dbElevations asks for the model's.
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
        // The id inside the result has to match its key, because transform2DbCS finds the pipe by
        // the id in the result.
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
        // A pipe between structures the model does not know is left out;
        // one that ends in an open outfall names structure -1 there.
        bool known = true;
        // Goes on after the first unknown end, so that both are logged if neither is in the model.
        for (const auto& [end, structure] : {std::pair{pipe.fromStructureId, record->fromStructureId},
                                             std::pair{pipe.toStructureId, record->toStructureId}})
            if (!structure.isValid() && !DrainageNetworkAdapter::IsOpenOutfall(end)) {
                KVON_LOG(Log::Warning, L"Failed to get structure ClassFeatureId for guid: " << end);
                known = false;
            }
        if (!known)
            continue;
        out.emplace(feature, record);
    }
    // A failed transformation does not discard the results: they are returned with the engine's
    // elevations after the warning.
    if (dbElevations && !transform2DbCS(out))
        KVON_LOG(Log::Warning, "Failed to transform analysis results to Db CS...");
    return out;
}

// Shifts each pipe's result by the difference between the model's end invert and the network's.
// With 102.35 in the model and 2.35 in the network, the shift is 100. The shift does not depend on
// what the result already holds, so a second call on the same results would move them again. A
// record that is skipped keeps the engine's elevations, and the method still returns true.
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

// The path with the most structures wins, and pipe length only breaks ties: five structures over
// 80 m beat four over 200 m. Returns structure ids from the top down to an outfall, or nothing
// when no such path exists.
std::vector<std::wstring> NetworkAnalysisController::longestFlowPath() const
{
    std::vector<std::wstring> best;
    const auto network = m_adapter ? m_adapter->network() : nullptr;
    if (!network)
        return best;
    double bestLength = -1.0;
    for (const std::wstring& id : network->getStructureIDs()) {
        solvane::StructureInfoEx structure;
        // Only structures without an incoming pipe can start a path; any other lies on a longer
        // one that begins further up.
        if (!network->getStructure(id, structure) || !structure.inPipeIds.empty())
            continue;
        std::vector<std::wstring> path{id};
        const std::vector<std::wstring> below = network->getFlowPathCandidateIDs(id);
        path.insert(path.end(), below.begin(), below.end());
        if (path.size() < 2)
            continue;
        solvane::StructureInfoEx last;
        // A path that stops before reaching an outfall does not count, however long it is.
        if (!network->getStructure(path.back(), last) || last.type != solvane::VertexType_Outfall)
            continue;
        double length = 0.0;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            solvane::StructureInfoEx at;
            solvane::PipeInfoEx pipe;
            // Adds up the pipes that the structures drain by. A pipe that cannot be read adds
            // nothing, which can only affect the choice between paths of equal count.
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

// Returns the results of the pipes along a given chain of structures and writes them to the grade
// line report in that order. The returned map is ordered by feature, so only the report keeps the
// order of the path.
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
    // The whole network is analysed and the path's pipes are picked out afterwards, so their flows
    // include what joins from side branches.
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
    // The last structure is where the path ends and is not asked for a pipe: four structures give
    // at most three pipes. Structures without an outlet or a usable pipe are passed over, and the
    // path goes on after them.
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
        // The pipe is chosen from the structure's own outlets; the next id in the path plays no
        // part. The first outlet serves when the network names none to drain by.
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
        // A pipe is missing here when inspectPerformance left it out, for example because one of
        // its structures is unknown to the model.
        const auto found = all.find(feature);
        if (found == all.end() || !found->second || !found->second->result) {
            KVON_LOG(Log::Warning, "Failed to get pipe analysis result for feature id: " << feature.featureID);
            continue;
        }
        // Kept before the report is looked at, so a pipe whose row cannot be written is still
        // returned.
        out.emplace(feature, found->second);
        if (!report)
            continue;
        const auto model = CacheManager::Instance()->getFeatureAs<IDrainagePipelineModelInfo>(ctx, feature);
        if (!model) {
            KVON_LOG(Log::Error, "Failed to get pipe from feauture id: " << feature.featureID);
            continue;
        }
        report->addAnalysisRecord(found->second->toStructureId.featureID, model->getEndInvert(), pipe,
                                  *found->second->result,
                                  nacStructureName(names, found->second->toStructureId, pipe.toStructureId));
    }
    report.reset();
    publishReport(reportFile, GradeLineReportName);
    return out;
}

// Turns two model features into the path between them. Their guids are the ids by which the
// network knows its structures, so both features must exist in the model.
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
    // No check of the path is needed here: inspectPerformanceAlong refuses one with fewer than two
    // structures, which covers features that no flow path joins.
    return inspectPerformanceAlong(m_adapter->network()->getFlowPathStructureIDs(a->guid(), b->guid()), rainfall,
                                   tailwater, dbElevations);
}

} // namespace kvon
