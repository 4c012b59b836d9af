#include "DrainageUtils.h"

#include <Oriv_Json/Dom.h>

namespace kvon::ModelCore::ModelWater {

namespace {

double drainageMinuteToSecond(double minutes)
{
    return minutes * 60.0;
}

} // namespace

double DrainageUtils::calculateInMinute(std::shared_ptr<solvane::Rainfall> rainfall, double frequency,
                                        double durationMin)
{
    return rainfall ? rainfall->intensityAt(frequency, drainageMinuteToSecond(durationMin)) : 0.0;
}

double DrainageUtils::calculateInMinute(std::shared_ptr<solvane::Rainfall> rainfall, double frequency,
                                        double durationMin, solvane::RainfallUnit unit)
{
    return rainfall ? rainfall->calculate(frequency, drainageMinuteToSecond(durationMin), unit) : 0.0;
}

bool DrainageUtils::SaveDomToJsonFile(const std::wstring& path, const kvon::Dom& document)
{
    return !path.empty() && kvon::DomWriterJson::ToFilename(path, document, "\t", "\r\n");
}

} // namespace kvon::ModelCore::ModelWater
