#pragma once

// The hydrology methods a watershed can carry (see IHydrologyMethod.h).

#include <Oriv_HydrologyEngine/IHydrologyMethod.h>

namespace kvon::ModelCore::ModelWater {

class UserDefinedHydrologyMethod : public IHydrologyMethod {
public:
    int getMethodType() const override { return MethodType_UserDefined; }
    std::wstring getMethodName() const override { return L"User defined"; }
    HydrologyParameters getParameters() const override { return m_parameters; }
    bool setParameters(const HydrologyParameters& parameters) override;

private:
    HydrologyParameters m_parameters;
};

// Runoff coefficient in (0, 1], time of concentration and return period above 0.
class RationalHydrologyMethod : public IHydrologyMethod {
public:
    static const wchar_t* const RunoffCoefficient;
    static const wchar_t* const TimeOfConcentration;
    static const wchar_t* const ReturnPeriod;

    int getMethodType() const override { return MethodType_Rational; }
    std::wstring getMethodName() const override { return L"Rational method"; }
    HydrologyParameters getParameters() const override;
    bool setParameters(const HydrologyParameters& parameters) override;

    bool hasParameters() const { return m_set; }
    double runoffCoefficient() const { return m_runoffCoefficient; }
    double timeOfConcentrationMin() const { return m_timeOfConcentrationMin; }
    double returnPeriodYears() const { return m_returnPeriodYears; }
    // C · 1.008 · i · A; 0 before the parameters are set.
    double peakFlowCfs(double intensityInPerHour, double areaAcres) const;

private:
    bool m_set = false;
    double m_runoffCoefficient = 0.0;
    double m_timeOfConcentrationMin = 0.0;
    double m_returnPeriodYears = 0.0;
};

// Rainfall depth (24-hour, mm) not below 0.
class CurveNumberHydrologyMethod : public IHydrologyMethod {
public:
    static const wchar_t* const RainfallDepth;

    int getMethodType() const override { return MethodType_CurveNumber; }
    std::wstring getMethodName() const override { return L"NRCS curve number"; }
    HydrologyParameters getParameters() const override;
    bool setParameters(const HydrologyParameters& parameters) override;

    bool hasParameters() const { return m_set; }
    double rainfallDepthMm() const { return m_rainfallDepthMm; }
    // The runoff depth (mm) over `curveNumber`; 0 before the parameters are set.
    double runoffDepthMm(double curveNumber) const;

private:
    bool m_set = false;
    double m_rainfallDepthMm = 0.0;
};

} // namespace kvon::ModelCore::ModelWater
