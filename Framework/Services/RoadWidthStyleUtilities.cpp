#include "RoadWidthStyleUtilities.h"

#include <Styles/RailwayStyle.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

#include <cmath>

namespace kvon::RoadWidthStyleUtilities {

namespace {

// A stored length as a width: a style read from a file may hold anything.
double roadWidthPart(double value)
{
    return std::isfinite(value) && value > 0.0 ? value : 0.0;
}

double roadWidthOfBucket(const StreetStyle::Bucket& bucket)
{
    double width = 0.0;
    for (const StreetStyle::Track& track : bucket.tracks)
        width += roadWidthPart(track.width);
    return width;
}

double roadWidthOfRailway(const RailwayStyle& style, int trackCount)
{
    if (trackCount <= 0)
        return 0.0;
    const double tracks = trackCount;
    const double side = roadWidthPart(style.ballastRun) + roadWidthPart(style.railbedCess)
                        + roadWidthPart(style.railbedRun);
    return tracks * roadWidthPart(style.ballastWidth) + (tracks - 1.0) * roadWidthPart(style.trackSpacing)
           + 2.0 * side;
}

const Style* roadWidthStyle(const StyleManager* styles, const std::wstring& style)
{
    // Any style type: the id alone says whether it is a street or a railway.
    return styles && !style.empty() ? styles->getStyle(style, StyleType(0), false) : nullptr;
}

} // namespace

double getWidthForTransportationStyle(const Style* style)
{
    if (const auto* street = dynamic_cast<const StreetStyle*>(style)) {
        const double left = roadWidthOfBucket(street->buckets[0]);
        const double right = street->isSymmetric ? left : roadWidthOfBucket(street->buckets[2]);
        return left + roadWidthOfBucket(street->buckets[1]) + right;
    }
    if (const auto* railway = dynamic_cast<const RailwayStyle*>(style))
        return roadWidthOfRailway(*railway, railway->trackCount);
    return 0.0;
}

double getWidthForRailway(const RailwayStyle& style, int tracks)
{
    return roadWidthOfRailway(style, tracks > 0 ? tracks : style.trackCount);
}

double getHeightForTransportationStyle(const Style* style)
{
    const auto* transportation = dynamic_cast<const TransportationStyle*>(style);
    if (!transportation || transportation->type != TransportationStyle::Tunnel)
        return 0.0;
    return roadWidthPart(transportation->tunnel.height);
}

double getWidthForTransportationStyle(const StyleManager* styles, const std::wstring& style)
{
    return getWidthForTransportationStyle(roadWidthStyle(styles, style));
}

double getHeightForTransportationStyle(const StyleManager* styles, const std::wstring& style)
{
    return getHeightForTransportationStyle(roadWidthStyle(styles, style));
}

std::function<bool(const std::wstring& style, double& width, double& height)>
StyleDimensionsLookup(const StyleManager* styles)
{
    return [styles](const std::wstring& id, double& width, double& height) {
        const Style* style = roadWidthStyle(styles, id);
        width = getWidthForTransportationStyle(style);
        height = getHeightForTransportationStyle(style);
        return dynamic_cast<const TransportationStyle*>(style) != nullptr;
    };
}

} // namespace kvon::RoadWidthStyleUtilities
