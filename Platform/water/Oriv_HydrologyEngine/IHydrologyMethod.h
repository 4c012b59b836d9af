#pragma once

// A watershed's hydrology method: its kind and its named parameters, as the
// watershed stores them.
//   0 user defined: the parameters are kept, nothing is computed;
//   1 rational method: "RunoffCoefficient", "TimeOfConcentration" (min),
//     "ReturnPeriod" (years); the result is a peak flow;
//   2 NRCS curve number: "RainfallDepth" (24-hour, mm); the result is a
//     runoff depth over the watershed's own composite curve number.

#include <Oriv_Json/Dom.h>

#include <map>
#include <string>

namespace kvon::ModelCore::ModelWater {

using HydrologyParameters = std::map<std::wstring, kvon::Dom>;

class IHydrologyMethod {
public:
    enum MethodType { MethodType_UserDefined = 0, MethodType_Rational = 1, MethodType_CurveNumber = 2 };

    virtual ~IHydrologyMethod() = default;
    virtual int getMethodType() const = 0;
    // "User defined", "Rational method", "NRCS curve number".
    virtual std::wstring getMethodName() const = 0;
    virtual HydrologyParameters getParameters() const = 0;
    // False, parameters unchanged, when one the method needs is missing, not
    // a number or out of its range.
    virtual bool setParameters(const HydrologyParameters& parameters) = 0;
};

} // namespace kvon::ModelCore::ModelWater
