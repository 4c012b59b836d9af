#include "GradingAnnotations.h"

#include <UIPlatform/API/PropertyFormatStringUtils.h>

namespace kvon {

AnnoConfig GradingAnnotations::lengthConfig()
{
    AnnoConfig length;
    length.style = 0;
    length.alignmentMode = 1;
    length.floatSetting = 30.0f;
    length.integerSetting = 1;
    return length;
}

AnnoConfig GradingAnnotations::stationConfig()
{
    AnnoConfig station;
    station.style = 6;
    station.alignmentMode = 1;
    station.verticalTextOffsetMode = 1;
    station.horizontalTextOffsetMode = 2;
    station.rangeMin = 0.0;
    station.rangeMax = 350.0;
    return station;
}

void GradingAnnotations::add(AnnoAPI& anno, const AnnoConfig& config, const std::vector<Vec3d>& along,
                             const QString& text, std::vector<AnnoID>& ids)
{
    if (along.empty())
        return;
    AnnoID id = anno.addAnno(config, along.front());
    anno.updatePosition(id, along);
    anno.updateContent(id, text.toStdWString());
    ids.push_back(id);
}

void GradingAnnotations::addLengthAndStations(AnnoAPI& anno, const std::vector<Vec3d>& edge,
                                              const std::vector<Vec3d>& startTick, const std::vector<Vec3d>& endTick,
                                              double length, double startStation, double endStation,
                                              std::vector<AnnoID>& ids)
{
    add(anno, lengthConfig(), edge, PropertyFormatStringUtils::getConvertedAndFormattedDistance(length, true, false),
        ids);
    const AnnoConfig station = stationConfig();
    add(anno, station, startTick, PropertyFormatStringUtils::getConvertedAndFormattedStation(startStation, true, false),
        ids);
    add(anno, station, endTick, PropertyFormatStringUtils::getConvertedAndFormattedStation(endStation, true, false),
        ids);
}

} // namespace kvon
