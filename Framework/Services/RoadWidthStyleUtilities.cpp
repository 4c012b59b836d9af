/*
 * Adds up the cross-section parts of street and railway styles into a width, reads the height of
 * tunnel styles and tells on which sides a street has a curb. The overloads that take an id
 * resolve it through one lookup helper and pass the resulting pointer on, null included, to the
 * overloads that take a style, where a missing style gives 0. Lengths pass through one filter
 * before they enter a sum or are returned. The curb questions have two sources, the style's own
 * side buckets or a cross section computed from the assembly it names.
 */
#include "RoadWidthStyleUtilities.h"

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_ModelEvaluationEngine/ComponentRoadCurbs.h>
#include <Styles/ComponentModelStyles.h>
#include <Styles/RailwayStyle.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleCache.h>
#include <Styles/StyleManager.h>

#include <cmath>
#include <memory>

namespace kvon::RoadWidthStyleUtilities {

namespace {

// A stored length as a width: a style read from a file may hold anything.
double roadWidthPart(double value)
{
    // Infinity passes the comparison with 0, so it needs the finite test. For example -2, NaN and
    // infinity give 0 and 3.5 stays 3.5, which keeps one bad part from spoiling a whole sum.
    return std::isfinite(value) && value > 0.0 ? value : 0.0;
}

double roadWidthOfBucket(const StreetStyle::Bucket& bucket)
{
    double width = 0.0;
    for (const StreetStyle::Track& track : bucket.tracks)
        width += roadWidthPart(track.width);
    return width;
}

// With 2 tracks, ballast width 3, spacing 1 and side parts 0.5, 0.75 and 1.25, a side is 2.5 and
// the width is 2 * 3 + 1 * 1 + 2 * 2.5 = 12.
double roadWidthOfRailway(const RailwayStyle& style, int trackCount)
{
    // Without tracks the formula would still count both sides and take one spacing off, since
    // tracks - 1 is -1.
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
    // A dynamic_cast of a null pointer gives null, so a missing style falls through both tests to
    // the final 0.
    if (const auto* street = dynamic_cast<const StreetStyle*>(style)) {
        return roadWidthOfBucket(street->sideBucket(true)) + roadWidthOfBucket(street->buckets[1])
               + roadWidthOfBucket(street->sideBucket(false));
    }
    if (const auto* railway = dynamic_cast<const RailwayStyle*>(style))
        return roadWidthOfRailway(*railway, railway->trackCount);
    return 0.0;
}

double getWidthForRailway(const RailwayStyle& style, int tracks)
{
    // The fallback count comes from the style and may itself be 0 or less; the width is then 0.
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
    // Captures the bare pointer and looks the id up at each call, so a style changed later is
    // seen. Both outputs are assigned before the type is tested, so an unknown id leaves 0 in
    // each.
    return [styles](const std::wstring& id, double& width, double& height) {
        const Style* style = roadWidthStyle(styles, id);
        width = getWidthForTransportationStyle(style);
        height = getHeightForTransportationStyle(style);
        // The result is needed beside the numbers: a transportation style may have width 0 and
        // height 0 as well.
        return dynamic_cast<const TransportationStyle*>(style) != nullptr;
    };
}

bool isCurbWidthInRoadStyle(const StreetStyle& style, bool& left, bool& right)
{
    // The classification must match exactly, case included. A width of 0, a negative one or NaN
    // does not count as a curb. The median bucket is not looked at.
    auto hasCurb = [](const StreetStyle::Bucket& bucket) {
        for (const StreetStyle::Track& track : bucket.tracks)
            if (track.classification == L"Curb" && track.width > 0.0)
                return true;
        return false;
    };
    left = hasCurb(style.sideBucket(true));
    right = hasCurb(style.sideBucket(false));
    return left || right;
}

bool isCurbWidthInRoadAssembly(const StreetStyle& style, const StyleManager& styles,
                               const vrex::api::ComponentModel::Toolkit& toolkit, bool& left, bool& right)
{
    // Cleared first, so that the early return below leaves both sides false.
    left = right = false;
    using ComponentModel::AssemblyStyle;
    // Either source ends in a shared pointer: a style held in the id itself is built from it,
    // while one found in the manager is copied, because a shared pointer to the manager's own
    // object would delete it.
    std::shared_ptr<const AssemblyStyle> assembly;
    if (StyleCache::IsInstancedStyle(style.componentStyle))
        assembly = AssemblyStyle::AssemblyStyleFromInstancedStyle(style.componentStyle);
    else if (const auto* found = dynamic_cast<const AssemblyStyle*>(
                 styles.getStyle(style.componentStyle, AssemblyStyle::GetType(), false)))
        assembly = std::make_shared<AssemblyStyle>(*found);
    vrex::api::ComponentModel::AssemblyCrossSection section;
    // An assembly's components run its whole length: one section tells.
    if (!assembly || !toolkit.valid() || !toolkit.computeCrossSection(assembly->assembly(), 0.0, section))
        return false;
    // Bit 1 stands for the left side and bit 2 for the right: a value of 3 sets both, a value of 2
    // only the right.
    const int bits = ComponentRoadCurbs::curbBits(section);
    left = (bits & 1) != 0;
    right = (bits & 2) != 0;
    return left || right;
}

} // namespace kvon::RoadWidthStyleUtilities
