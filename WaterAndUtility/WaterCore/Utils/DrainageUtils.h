#pragma once

// Rainfall intensity with the storm duration in minutes; drainage documents
// written as JSON. The watershed
// hydrology helpers of this class come with the watershed features.

#include <Oriv_StormSeries/Rainfall.h>

#include <memory>
#include <string>

namespace kvon {
class Dom;
}

namespace kvon::ModelCore::ModelWater {

class DrainageUtils {
public:
    // The rainfall's intensity in its own unit; 0 without a rainfall.
    static double calculateInMinute(std::shared_ptr<solvane::Rainfall> rainfall, double frequency,
                                    double durationMin);
    // The intensity in `unit`; 0 without a rainfall.
    static double calculateInMinute(std::shared_ptr<solvane::Rainfall> rainfall, double frequency,
                                    double durationMin, solvane::RainfallUnit unit);

    // The whole file or nothing, tab indent and CR LF line ends; the folder
    // must exist.
    static bool SaveDomToJsonFile(const std::wstring& path, const kvon::Dom& document);
};

} // namespace kvon::ModelCore::ModelWater
