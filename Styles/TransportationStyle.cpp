#include "TransportationStyle.h"

#include <QString>

namespace kvon {

const double TransportationStyle::DefaultCutSlope = 1.0 / 3.0;
const double TransportationStyle::DefaultFillSlope = 1.0 / 3.0;
const double TransportationStyle::DefaultGradingBufferWidth = 10.0;
const bool TransportationStyle::DefaultUseCrossGrade = true;
const bool TransportationStyle::DefaultUseSlopeGrading = false;
const double TransportationStyle::UseAutomaticTransitionLength = -1.0;

bool TransportationStyle::from(const Dom& body)
{
    if (!Style::from(body) || !body.has("type"))
        return false;
    const std::string typeText = body["type"].asString();
    type = typeText == "Bridge" ? Bridge : typeText == "Tunnel" ? Tunnel : Normal;
    materialGroup = QString::fromStdString(body["materialGroup"].asString()).toStdWString();
    offset = body["offset"].asDouble(offset);
    isMirrored = body["isMirrored"].asBool(isMirrored);
    cutSlope = body["cutSlope"].asDouble(cutSlope);
    fillSlope = body["fillSlope"].asDouble(fillSlope);
    bufferWidth = body["bufferWidth"].asDouble(bufferWidth);
    useCrossGrade = body["useCrossGrade"].asBool(useCrossGrade);
    useSlopeGrading = body["useSlopeGrading"].asBool(useSlopeGrading);
    defaultTransitionLength = body["defaultTransitionLength"].asDouble(defaultTransitionLength);
    return true;
}

} // namespace kvon
