/*
 * Models a road side's slope as a height over distance, shaped by benches or a wall in the cut or
 * the fill, and reads and writes that shape as JSON. The readers replace unusable numbers with the
 * struct defaults, so the geometry code can rely on finite, non-negative sizes from them. face()
 * gives the height at one distance, while corners() and wallAt() take a reach already found and
 * fit the section to it. Where benches and a wall lie on the same side, face() and corners()
 * follow the benches.
 */
#include "SideSlopeProfile.h"

#include <Oriv_Json/Dom.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

constexpr double kSspNear = 1e-4; // a tenth of a millimetre: a daylight found at a wall's back
constexpr int kSspMostBenches = 5;

// A number of the group at or above `low`, else the default.
double sspNumber(const Dom& group, const char* member, double fallback, double low, bool above = false)
{
    if (!group.isObject() || !group.has(member) || !group[member].isNumber())
        return fallback;
    const double v = group[member].asDouble();
    // With `above` set, `low` itself is refused as well; bench slopes use this, since a slope of 0
    // would never climb.
    if (!std::isfinite(v) || v < low || (above && v <= low))
        return fallback;
    return v;
}

bool sspInCut(const Dom& group, const char* member, bool fallback)
{
    if (!group.isObject() || !group.has(member))
        return fallback;
    const Dom& v = group[member];
    if (v.isBool())
        return v.asBool();
    // Any string but "Fill" counts as the cut, including an unknown one.
    if (v.isString())
        return v.asString() != "Fill";
    return fallback;
}

SideSlopeProfile::Benches sspBenches(const Dom& b, const char* direction)
{
    SideSlopeProfile::Benches benches;
    const double number = sspNumber(b, "number", 0.0, 0.0);
    // A count above the limit becomes 0, not the limit, and the callers then drop the benches
    // altogether. Fractions are cut off, so 2.7 gives 2 and 0.5 gives none.
    benches.number = number <= kSspMostBenches ? int(number) : 0;
    benches.inCut = sspInCut(b, direction, true);
    benches.slope = sspNumber(b, "slope", benches.slope, 0.0, true);
    benches.width = sspNumber(b, "width", benches.width, 0.0);
    benches.height = sspNumber(b, "height", benches.height, 0.0);
    return benches;
}

SideSlopeProfile::Wall sspWall(const Dom& w, const char* direction, const char* height)
{
    SideSlopeProfile::Wall wall;
    wall.inCut = sspInCut(w, direction, true);
    wall.thickness = sspNumber(w, "thickness", wall.thickness, 0.0);
    wall.maximumHeightAboveGround = sspNumber(w, "maximumHeightAboveGround", wall.maximumHeightAboveGround, 0.0);
    wall.heightBelowGround = sspNumber(w, "heightBelowGround", wall.heightBelowGround, 0.0);
    wall.distance = sspNumber(w, "distance", wall.distance, 0.0);
    wall.heightFromGrading = sspNumber(w, height, wall.heightFromGrading, 0.0);
    return wall;
}

} // namespace

double SideSlopeProfile::face(double d, bool cut, double slope) const
{
    slope = std::abs(slope);
    if (benches && benches->inCut == cut && benches->number > 0) {
        const Benches& b = *benches;
        // Plan length of one bench face. With the defaults it is 5 / 0.5 = 10, so two benches put
        // level runs at 10 to 12 and 22 to 24; d = 11 gives 5, d = 13 gives 5.5, and from 24 the
        // grading's own slope climbs on from 10.
        const double run = b.slope > 0.0 ? b.height / b.slope : 0.0;
        double at = 0.0, h = 0.0;
        for (int k = 0; k < b.number; ++k) {
            if (d <= at + run)
                return h + (d - at) * b.slope;
            at += run;
            h += b.height;
            if (d <= at + b.width)
                return h;
            at += b.width;
        }
        return h + (d - at) * slope;
    }
    if (wall && wall->inCut == cut) {
        const double back = wall->distance + wall->thickness;
        // Level up to the wall's back, then a jump to the full retained height: the face is not
        // continuous here, so a search for the daylight can end right at the back.
        if (d < back)
            return 0.0;
        return wall->maximumHeightAboveGround + (d - back) * slope;
    }
    return d * slope;
}

std::vector<std::pair<double, double>> SideSlopeProfile::corners(bool cut, double reach, double reachHeight) const
{
    std::vector<std::pair<double, double>> raw;
    if (benches && benches->inCut == cut && benches->number > 0) {
        const Benches& b = *benches;
        const double run = b.slope > 0.0 ? b.height / b.slope : 0.0;
        double at = 0.0, h = 0.0;
        for (int k = 0; k < b.number; ++k) {
            at += run;
            h += b.height;
            raw.emplace_back(at, h);
            at += b.width;
            raw.emplace_back(at, h);
        }
    } else if (wall && wall->inCut == cut) {
        const double back = wall->distance + wall->thickness;
        raw.emplace_back(back, 0.0);
        raw.emplace_back(back, wall->maximumHeightAboveGround);
    }
    // The number of corners depends on the profile alone, never on the reach: two per bench, or
    // two for a wall, plus the start and the end. Skipping the repeated points would break the
    // match between stations.
    std::vector<std::pair<double, double>> out{{0.0, 0.0}};
    for (const auto& [d, h] : raw) {
        // For one default bench met at reach 11, height 5, the corner (10, 5) stays and (12, 5) is
        // pulled back to (11, 5). The tolerance keeps a wall's two corners at its back when the
        // reach was found there with a small error.
        if (d < reach - kSspNear)
            out.emplace_back(d, h);
        else if (d <= reach + kSspNear)
            out.emplace_back(reach, std::min(h, reachHeight)); // a wall's top where it holds less
        else
            out.emplace_back(reach, reachHeight);
    }
    out.emplace_back(reach, reachHeight);
    return out;
}

bool SideSlopeProfile::wallAt(bool cut, double reach, double reachHeight, WallSection& section) const
{
    if (!wall || wall->inCut != cut)
        return false;
    const Wall& w = *wall;
    const double back = w.distance + w.thickness;
    // The ground was met in front of the wall's back, so there is nothing for it to hold.
    if (reach < back - kSspNear)
        return false;
    // Met at its back: it holds only as high as the ground stands there.
    const double held =
        reach <= back + kSspNear ? std::clamp(reachHeight, 0.0, w.maximumHeightAboveGround) : w.maximumHeightAboveGround;
    section.face = w.distance;
    section.back = back;
    // In the cut the lower ground is at the edge's height, so the footing goes down from 0 and the
    // top rises with what is held. A default wall met at its back with the ground at 1.2 has its
    // foot at -1 and its top at 2.2.
    if (cut) {
        section.foot = -w.heightBelowGround;
        section.top = held + w.heightFromGrading;
    } else {
        // In the fill the lower ground lies `held` below the edge, so the foot moves down and the
        // top stays put. A default wall passed by the reach holds 3, giving a foot of -4 and a top
        // of 1.
        section.foot = -(held + w.heightBelowGround);
        section.top = w.heightFromGrading;
    }
    return true;
}

void SideSlopeProfile::toDom(Dom& body) const
{
    if (benches) {
        Dom b = Dom::Object();
        b["number"] = Dom(benches->number);
        b["inCut"] = Dom(benches->inCut);
        b["slope"] = Dom(benches->slope);
        b["width"] = Dom(benches->width);
        b["height"] = Dom(benches->height);
        body["benches"] = b;
    }
    if (wall) {
        Dom w = Dom::Object();
        w["inCut"] = Dom(wall->inCut);
        w["thickness"] = Dom(wall->thickness);
        w["maximumHeightAboveGround"] = Dom(wall->maximumHeightAboveGround);
        w["heightBelowGround"] = Dom(wall->heightBelowGround);
        w["distance"] = Dom(wall->distance);
        w["heightFromGrading"] = Dom(wall->heightFromGrading);
        body["wall"] = w;
    }
}

SideSlopeProfile SideSlopeProfile::FromDom(const Dom& body)
{
    SideSlopeProfile profile;
    if (!body.isObject())
        return profile;
    if (const Dom& b = body["benches"]; b.isObject())
        profile.benches = sspBenches(b, "inCut");
    // Benches without a count are removed so that empty() holds and no idle group is written back.
    if (profile.benches && profile.benches->number <= 0)
        profile.benches.reset();
    if (const Dom& w = body["wall"]; w.isObject())
        profile.wall = sspWall(w, "inCut", "heightFromGrading");
    return profile;
}

SideSlopeProfile SideSlopeProfile::FromZoneValue(const Dom& value, bool withBenches, bool withWall)
{
    SideSlopeProfile profile;
    if (!value.isObject())
        return profile;
    // Zone values name the side "direction", where the profile's own form uses "inCut"; sspInCut
    // takes a bool or a string under either name.
    if (const Dom& b = value["benching"]; withBenches && b.isObject())
        profile.benches = sspBenches(b, "direction");
    if (profile.benches && profile.benches->number <= 0)
        profile.benches.reset();
    // A wall the zone keeps no values for stands as the rows show it.
    if (withWall)
        profile.wall = sspWall(value["retainingWall"], "direction", "height");
    return profile;
}

} // namespace kvon
