#include "HydrologyMethods.h"

#include "HydrologyFormulas.h"
#include "HydrologyMethodFactory.h"

#include <cmath>

namespace kvon::ModelCore::ModelWater {

const wchar_t* const RationalHydrologyMethod::RunoffCoefficient = L"RunoffCoefficient";
const wchar_t* const RationalHydrologyMethod::TimeOfConcentration = L"TimeOfConcentration";
const wchar_t* const RationalHydrologyMethod::ReturnPeriod = L"ReturnPeriod";
const wchar_t* const CurveNumberHydrologyMethod::RainfallDepth = L"RainfallDepth";

namespace {

// The named number, when it is there and finite.
bool hydrologyNumber(const HydrologyParameters& parameters, const wchar_t* name, double& value)
{
    const auto it = parameters.find(name);
    if (it == parameters.end() || !it->second.isNumber())
        return false;
    value = it->second.asDouble();
    return std::isfinite(value);
}

} // namespace

bool UserDefinedHydrologyMethod::setParameters(const HydrologyParameters& parameters)
{
    m_parameters = parameters;
    return true;
}

HydrologyParameters RationalHydrologyMethod::getParameters() const
{
    if (!m_set)
        return {};
    return {{RunoffCoefficient, Dom(m_runoffCoefficient)},
            {TimeOfConcentration, Dom(m_timeOfConcentrationMin)},
            {ReturnPeriod, Dom(m_returnPeriodYears)}};
}

bool RationalHydrologyMethod::setParameters(const HydrologyParameters& parameters)
{
    double c = 0.0, toc = 0.0, years = 0.0;
    if (!hydrologyNumber(parameters, RunoffCoefficient, c) || !hydrologyNumber(parameters, TimeOfConcentration, toc) ||
        !hydrologyNumber(parameters, ReturnPeriod, years))
        return false;
    if (!(c > 0.0) || c > 1.0 || !(toc > 0.0) || !(years > 0.0))
        return false;
    m_runoffCoefficient = c;
    m_timeOfConcentrationMin = toc;
    m_returnPeriodYears = years;
    m_set = true;
    return true;
}

double RationalHydrologyMethod::peakFlowCfs(double intensityInPerHour, double areaAcres) const
{
    return m_set ? rationalPeakFlowCfs(m_runoffCoefficient, intensityInPerHour, areaAcres) : 0.0;
}

HydrologyParameters CurveNumberHydrologyMethod::getParameters() const
{
    if (!m_set)
        return {};
    return {{RainfallDepth, Dom(m_rainfallDepthMm)}};
}

bool CurveNumberHydrologyMethod::setParameters(const HydrologyParameters& parameters)
{
    double depth = 0.0;
    if (!hydrologyNumber(parameters, RainfallDepth, depth) || depth < 0.0)
        return false;
    m_rainfallDepthMm = depth;
    m_set = true;
    return true;
}

double CurveNumberHydrologyMethod::runoffDepthMm(double curveNumber) const
{
    return m_set ? nrcsRunoffDepthMm(m_rainfallDepthMm, curveNumber) : 0.0;
}

std::shared_ptr<IHydrologyMethod> HydrologyMethodFactory::createHydrologyMethod(int methodType)
{
    switch (methodType) {
    case IHydrologyMethod::MethodType_UserDefined:
        return std::make_shared<UserDefinedHydrologyMethod>();
    case IHydrologyMethod::MethodType_Rational:
        return std::make_shared<RationalHydrologyMethod>();
    case IHydrologyMethod::MethodType_CurveNumber:
        return std::make_shared<CurveNumberHydrologyMethod>();
    default:
        return nullptr;
    }
}

std::shared_ptr<IHydrologyMethod> HydrologyMethodFactory::createHydrologyMethod(int methodType,
                                                                              const HydrologyParameters& parameters)
{
    auto method = createHydrologyMethod(methodType);
    if (!method || !method->setParameters(parameters))
        return nullptr;
    return method;
}

} // namespace kvon::ModelCore::ModelWater
