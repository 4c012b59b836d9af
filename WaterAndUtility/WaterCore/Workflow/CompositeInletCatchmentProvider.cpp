#include "CompositeInletCatchmentProvider.h"

#include "InletAnalysisHelper.h"

#include <WaterAndUtility/WaterCore/Rules/InletAnalysisRule.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelEvaluationEngine/RoadDataFactory.h>
#include <Oriv_ModelEvaluationEngine/RoadLineProviderFactory.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Units/UnitConverter.h>

#include <limits>

namespace kvon {

const wchar_t* const CompositeInletCatchmentProvider::OffRoadNote = L"Default catchment: the inlet is on no road";

CompositeInletCatchmentProvider::CompositeInletCatchmentProvider(api::CoreModel* model,
                                                                 const std::shared_ptr<InletAnalysisRule>& rule)
    : m_model(model), m_rule(rule)
{
    if (m_rule)
        return;
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    m_rule = std::make_shared<InletAnalysisRule>();
    m_rule->initialize(services ? services->resourceDataPath() : std::wstring());
}

CompositeInletCatchmentProvider::~CompositeInletCatchmentProvider() = default;

bool CompositeInletCatchmentProvider::calculateCatchment(const ClassFeatureID& inlet, InletCatchment& catchment)
{
    if (!m_model)
        return false;
    std::shared_ptr<const ModelCore::IRoadModel> road;
    if (!InletAnalysisRoadHelper::FindRoadByFeature(m_model, inlet, road) || !road)
        return catchmentFromRecords(inlet, catchment);
    const auto roadData = RoadDataFactory::instance()->createRoadData(m_model->Db(), road->id());
    if (!roadData)
        return false;
    const auto roadLines =
        RoadLineProviderFactory::instance()->createRoadLineProvider(roadData, 10.0, RoadLineOptions(), 2);
    std::vector<WaterCore::RoadUtils::RoadLocation> highLow;
    WaterCore::RoadUtils::getHighAndLowPointsFromConstrainedRoad(-std::numeric_limits<double>::infinity(),
                                                                 std::numeric_limits<double>::infinity(), road,
                                                                 highLow);
    InletAnalysisRoadHelper helper(m_model, m_rule, road, roadData, roadLines, highLow);
    return helper.calculateCatchment(inlet, catchment);
}

bool CompositeInletCatchmentProvider::catchmentFromRecords(const ClassFeatureID&, InletCatchment& catchment)
{
    // The stored catchment of the last analysis is read once the inlet
    // analysis records are kept; until then the defaults stand.
    catchment.Area = UnitConverter::UnitToUnit(UOM_SquareMeter, UOM_Hectare, 500.0);
    catchment.RunoffCoefficient = 0.95;
    catchment.TimeOfConcentration = 900.0;
    catchment.InletLocation = 1;
    catchment.IsDefault = true;
    return true;
}

bool CompositeInletCatchmentProvider::getCatchmentConfig(const ClassFeatureID&, analysis::CatchmentConfig& config)
{
    if (!m_model)
        return false;
    config.ARI = m_rule ? m_rule->ari() : config.ARI;
    config.RainfallID = m_model->getDefaultRainfallID();
    return true;
}

} // namespace kvon
