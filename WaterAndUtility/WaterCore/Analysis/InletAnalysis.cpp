#include "InletAnalysis.h"

#include <WaterAndUtility/WaterCore/Rules/InletAnalysisRule.h>
#include <WaterAndUtility/WaterCore/Workflow/InletDataHelper.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FlowSolver/GutterHydraulicData.h>
#include <Oriv_FlowSolver/GutterModelData.h>
#include <Oriv_FlowSolver/InletAnalysisData.h>
#include <Oriv_FlowSolver/InletAnalysisEngine.h>
#include <Oriv_FlowSolver/InletHydraulicData.h>
#include <Oriv_FlowSolver/InletModelData.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/ModelWater/IDrainageConnectorModelInfo.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Units/UnitConverter.h>

#include <cmath>

namespace kvon {
namespace analysis {

namespace {

bool inletValueGiven(double value)
{
    return value * value > 1e-8;
}

} // namespace

InletAnalysisManager::InletAnalysisManager(api::CoreModel* model)
    : AssetAnalysisManager<InletInfo>(model), m_rule(std::make_shared<InletAnalysisRule>()),
      m_catchmentManager(std::make_shared<CatchmentAnalysisManager>(model))
{
    if (model)
        m_inletDataHelper = std::make_shared<InletDataHelper>(model);
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    m_ruleRead = m_rule->initialize(services ? services->resourceDataPath() : std::wstring());
}

InletAnalysisManager::~InletAnalysisManager() = default;

double InletAnalysisManager::rainfallIntensity(const std::wstring& rainfallID, double ari, double durationMin) const
{
    return m_catchmentManager->rainfallIntensity(rainfallID, ari, durationMin);
}

std::wstring InletAnalysisManager::getCatchmentRecordHashID(const std::wstring& recordID)
{
    return getCatchmentRecordHashID(getRecord(recordID));
}

std::wstring InletAnalysisManager::getCatchmentRecordHashID(const std::shared_ptr<Record>& record)
{
    InletConfig config;
    if (!record || !getConfig(config, record->getConfigHashID()))
        return {};
    return config.catchment_record_hash;
}

std::shared_ptr<InletAnalysisManager::Record> InletAnalysisManager::process(const InletInfo& info,
                                                                           const InletConfig& config)
{
    if (config.hasDesignFlow() || !config.catchment_record_hash.empty())
        return AssetAnalysisManager<InletInfo>::process(info, config);
    InletConfig named = config;
    const auto catchment = m_catchmentManager->process(config.Catchment, config.CatchmentConfiguration);
    if (catchment && catchment->getResult())
        named.catchment_record_hash = catchment->getHashID();
    return AssetAnalysisManager<InletInfo>::process(info, named);
}

bool InletAnalysisManager::getAssetInfo(const ClassFeatureID& id, InletInfo& info)
{
    return fillFromConnector(id, info);
}

bool InletAnalysisManager::getObjectInfo(const std::wstring& key, InletInfo& info)
{
    const Database* db = model() ? model()->Db() : nullptr;
    if (!db || !AnalysisStore::IsGuidShaped(key))
        return false;
    for (const ClassID classID : db->GetClassIDs(ClassType_PipeConnector)) {
        const DatabaseTable table(db, classID);
        const std::vector<int64_t> ids = table.queryIDs(DatabaseTable::CreateFilterByGuid(key));
        if (!ids.empty())
            return fillFromConnector(ClassFeatureID(classID, ids.front()), info);
    }
    return false;
}

bool InletAnalysisManager::fillFromConnector(const ClassFeatureID& id, InletInfo& info)
{
    const Database* db = model() ? model()->Db() : nullptr;
    if (!db || !id.isValid())
        return false;
    const auto connector = ModelCore::CacheManager::Instance()
                               ->getFeatureAs<ModelCore::ModelWater::IDrainageConnectorModelInfo>(
                                   ModelCore::CacheManager::GenerateContext(db), id);
    if (!connector)
        return false;
    info.Family.clear();
    info.Size = connector->getPartSizeId();
    info.LocalDepression = connector->getLocalDepression();
    // The part's dimensions name the record too, so the info carries them
    // before it is hashed.
    info.inletData = InletData();
    if (m_inletDataHelper)
        m_inletDataHelper->getInletData(id, info.inletData);
    m_currentFeature = id;
    return true;
}

std::shared_ptr<InletAnalysisResult> InletAnalysisManager::run(const InletInfo& info, const InletConfig& config)
{
    if (!model() || !m_inletDataHelper || !m_currentFeature.isValid())
        return nullptr;
    InletInfo inlet = info;
    // The record is named by the info's inlet data: data of its own is not
    // replaced by another inlet's that was looked up last.
    if (!inlet.inletData.isValid())
        m_inletDataHelper->getInletData(m_currentFeature, inlet.inletData);
    return analyze(inlet, config);
}

std::shared_ptr<InletAnalysisResult> InletAnalysisManager::analyze(const InletInfo& info, const InletConfig& config)
{
    m_failure.clear();
    if (!info.inletData.isValid()) {
        m_failure = "The inlet has no part size with known dimensions.";
        KVON_LOG(Log::Error, "Failed to call InletAnalysisManager::update...");
        return nullptr;
    }
    if (!(config.UpstreamBypassFlow >= 0.0) || !std::isfinite(config.UpstreamBypassFlow)) {
        m_failure = "The flow passing the inlets upstream is not known.";
        KVON_LOG(Log::Error, "Failed to call InletAnalysisManager::update...");
        return nullptr;
    }
    // Nothing of an earlier analysis is carried into this one.
    m_result = InletAnalysisResult();
    setBypassFlowFromUpstream(config.UpstreamBypassFlow);
    if (!analyzeInlet(info, config)) {
        // Without its rule the gutter's values are not known, whatever the engine said.
        if (!m_ruleRead)
            m_failure = "The standard's inlet analysis rule could not be read.";
        else if (m_failure.empty())
            m_failure = "The inlet's values could not be analysed; the log says why.";
        KVON_LOG(Log::Error, "Failed to call analyzeInlet");
        return nullptr;
    }
    auto result = std::make_shared<InletAnalysisResult>(m_result);
    result->Efficiency =
        inletValueGiven(m_result.DesignFlow) ? m_result.InterceptedFlow / m_result.DesignFlow : 0.0;
    return result;
}

bool InletAnalysisManager::analyzeInlet(const InletInfo& info, const InletConfig& config)
{
    if (config.hasDesignFlow()) {
        m_result.DesignFlow = config.Q;
    } else {
        const auto catchment = m_catchmentManager->process(config.Catchment, config.CatchmentConfiguration);
        if (!catchment || !catchment->getResult()) {
            m_failure = "The catchment gives no flow: its area, runoff coefficient or rainfall intensity is below 0 "
                        "or not a number.";
            KVON_LOG(Log::Error, "The inlet's catchment gives no design flow; the inlet is not analysed.");
            return false;
        }
        // A catchment of no runoff still passes on what bypassed the inlets upstream.
        m_result.DesignFlow = bypassFlowFromUpstream() + catchment->getResult()->Q;
    }

    auto data = std::make_shared<solvane::InletAnalysisData>();
    auto inlet = std::make_shared<solvane::InletModelData>();
    solvane::GutterModelData& gutter = *inlet->GutterModel;
    gutter.LongitudinalSlope = longitudinalSlope(config);
    gutter.CrossSlopeX = crossSlopeX(config);
    gutter.CrossSlopeW = crossSlopeW(config);
    gutter.GutterWidth = gutterWidth(config);
    gutter.ManningCoefficient = manningCoefficient(config);

    const InletData& part = info.inletData;
    inlet->InletType = part.inletType;
    inlet->GrateType = part.grateType;
    inlet->InletLocation = getInletLocation(config);
    inlet->GrateWidth = part.grateWidth;
    inlet->GrateLength = part.grateLength;
    inlet->GrateOpeningArea = inlet->GrateLength * inlet->GrateWidth;
    inlet->CurbOpeningLength = part.curbOpeningLength;
    inlet->LocalDepression = UnitConverter::MetersToUnit(UOM_Inch, info.LocalDepression);

    // The throat is what the opening leaves above the gutter's and the
    // inlet's own depression.
    const double gutterDepressionFt = gutter.CrossSlopeW > gutter.CrossSlopeX && gutter.GutterWidth > 0.0
        ? (gutter.CrossSlopeW - gutter.CrossSlopeX) * gutter.GutterWidth
        : 0.0;
    const double localDepressionFt = UnitConverter::UnitToUnit(UOM_Inch, UOM_Foot, inlet->LocalDepression);
    inlet->CurbThroatHeight = UnitConverter::UnitToUnit(
        UOM_Foot, UOM_Inch, part.curbOpeningHeight - (localDepressionFt + gutterDepressionFt));
    if ((part.inletType == InletData::CurbOpening || part.inletType == InletData::Combination)
        && !(inlet->CurbThroatHeight > 0.0)) {
        m_failure = "The curb opening is no higher than the gutter and local depressions, so no water can enter it.";
        KVON_LOG(Log::Error, "The curb opening leaves no throat above the depressions (" << inlet->CurbThroatHeight
                                                                                         << " in); the inlet is not analysed.");
        return false;
    }

    data->addInletModel(inlet);
    auto hydraulic = std::make_shared<solvane::InletHydraulicData>();
    hydraulic->GutterHydraulicIn->DesignFlow = m_result.DesignFlow;
    data->addInletHydraulicData(inlet, hydraulic);

    const solvane::InletAnalysisEngine engine;
    if (!engine.analyze(data)) {
        if (!engine.lastRefusal().empty())
            m_failure = "The inlet cannot be analysed: " + engine.lastRefusal() + ".";
        return false;
    }

    const auto answers = data->inletHydraulicData(inlet);
    if (answers.size() != 1)
        return false;
    const solvane::InletHydraulicData& answer = *answers.front();
    m_result.InterceptedFlow = answer.InterceptedFlow;
    m_result.MaxSpread = answer.GutterHydraulicIn->GutterSpread;
    m_result.MaxDepth = answer.GutterHydraulicIn->GutterDepth;
    m_result.DownstreamSpread = answer.GutterHydraulicOut->GutterSpread;
    return true;
}

double InletAnalysisManager::crossSlopeX(const InletConfig& config) const
{
    return inletValueGiven(config.Gutter.SX) ? std::fabs(config.Gutter.SX) : m_rule->crossSlopeX();
}

double InletAnalysisManager::crossSlopeW(const InletConfig& config) const
{
    return inletValueGiven(config.Gutter.SW) ? std::fabs(config.Gutter.SW) : m_rule->crossSlopeW();
}

double InletAnalysisManager::gutterWidth(const InletConfig& config) const
{
    return inletValueGiven(config.Gutter.Width) ? config.Gutter.Width : m_rule->gutterWidth();
}

double InletAnalysisManager::longitudinalSlope(const InletConfig& config) const
{
    return config.Gutter.LongtitudeSlope;
}

double InletAnalysisManager::manningCoefficient(const InletConfig& config) const
{
    return inletValueGiven(config.Gutter.Manning) ? std::fabs(config.Gutter.Manning)
                                                  : m_rule->manningCoefficient(std::wstring());
}

int32_t InletAnalysisManager::getInletLocation(const InletConfig& config) const
{
    return config.InletLocation;
}

std::wstring InletAnalysisManager::catchmentPackagePath(const std::wstring& key,
                                                        const std::wstring& catchmentRecordID) const
{
    // Both name the file: neither may reach out of the head folder.
    if (getHeadRoot().empty() || !AnalysisStore::IsGuidShaped(key) || !AnalysisStore::IsGuidShaped(catchmentRecordID))
        return {};
    return File::FixFilename(File::ConcatPaths(getHeadRoot(), key + L"/" + catchmentRecordID + L".json"));
}

bool InletAnalysisManager::updateHead(const std::wstring& key, const std::shared_ptr<Record>& record)
{
    if (!AssetAnalysisManager<InletInfo>::updateHead(key, record))
        return false;
    const std::wstring catchmentRecordID = getCatchmentRecordHashID(record);
    const std::wstring path = catchmentPackagePath(key, catchmentRecordID);
    if (path.empty())
        return false;
    if (File::IsFile(path))
        return true;
    return m_catchmentManager->packRecord(path, m_catchmentManager->getRecord(catchmentRecordID));
}

bool InletAnalysisManager::explodeHead(const std::wstring& key, const std::wstring& recordID)
{
    if (!AssetAnalysisManager<InletInfo>::explodeHead(key, recordID))
        return false;
    const std::wstring catchmentRecordID = getCatchmentRecordHashID(recordID);
    const std::wstring path = catchmentPackagePath(key, catchmentRecordID);
    if (path.empty())
        return false;
    if (m_catchmentManager->holdsRecord(catchmentRecordID))
        return true;
    return m_catchmentManager->unpackRecord(path);
}

} // namespace analysis
} // namespace kvon
