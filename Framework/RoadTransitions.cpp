#include "RoadTransitions.h"

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/TransportationBase.h>

#include <Styles/RailwayStyle.h>
#include <Styles/StreetStyle.h>

#include <utility>

namespace kvon {

namespace {

bool roadTransitionGeometry(const TransportationBase& row, GeometryBuffer& geometry)
{
    return row.getGeometryBuffer(geometry) && geometry.point_count() >= 2;
}

} // namespace

RoadTransitions::StyleFacts RoadTransitions::FactsOf(const TransportationStyle* style)
{
    StyleFacts facts;
    if (!style)
        return facts;
    facts.defaultTransitionLength = style->defaultTransitionLength;
    if (const auto* street = dynamic_cast<const StreetStyle*>(style)) {
        facts.lanesForward = street->countForward;
        facts.lanesBackward = street->countBackward;
    }
    if (const auto* railway = dynamic_cast<const RailwayStyle*>(style))
        facts.tracks = railway->trackCount;
    return facts;
}

RoadTransitions::RoadTransitions(const Database* db, StyleLookup styles) : m_db(db), m_styles(std::move(styles)) {}

bool RoadTransitions::IsRoadOrRailway(const Database* db, const ClassFeatureID& feature)
{
    const ClassType type = db ? db->GetClassType(feature.classID) : ClassType(-1);
    return type == ClassType_Road || type == ClassType_Railway;
}

bool RoadTransitions::IsConstrainedDefinitionFeature(const TransportationBase& row)
{
    const fdo::Value table = row.get(CityObject::_ParentTable());
    return !table.IsNull() && table.AsString() == ConstrainedDefinition::DbTableName();
}

double RoadTransitions::defaultLengthOf(const TransportationBase& row) const
{
    const double style = m_styles ? m_styles(row.getCurrentStyle()).defaultTransitionLength : -1.0;
    return style >= 0.0 ? style : DefaultTransitionLength;
}

RoadTransitions::Adjoining RoadTransitions::adjoiningAt(const ClassFeatureID& road, const Vec3d& point) const
{
    Adjoining found;
    if (!IsRoadOrRailway(m_db, road))
        return found;
    std::optional<TransportationBase::Touching> touching =
        TransportationBase::TouchingAt(m_db, road, point, TouchDistance);
    TransportationBase row(m_db, road.classID);
    if (!touching || !row.queryID(touching->id.featureID))
        return found;
    found.id = touching->id;
    found.startTouches = touching->startTouches;
    const double fallback = defaultLengthOf(row);
    if (!row.hasTransitionLengths())
        found.length = fallback;
    else
        found.length = found.startTouches ? row.getTransitionLengthAtStart().value_or(fallback)
                                          : row.getTransitionLengthAtEnd().value_or(fallback);
    found.design = IsConstrainedDefinitionFeature(row);
    row.endQuery();
    found.geometry = std::move(touching->geometry);
    return found;
}

bool RoadTransitions::differsInCrossSection(const ClassFeatureID& road, const ClassFeatureID& other) const
{
    if (!other.isValid() || other.classID != road.classID || !IsRoadOrRailway(m_db, road))
        return false;
    TransportationBase mine(m_db, road.classID), theirs(m_db, other.classID);
    if (!mine.queryID(road.featureID) || !theirs.queryID(other.featureID))
        return false;
    const std::wstring myStyle = mine.getCurrentStyle(), theirStyle = theirs.getCurrentStyle();
    if (myStyle != theirStyle)
        return true;
    const StyleFacts style = m_styles ? m_styles(myStyle) : StyleFacts();
    if (m_db->GetClassType(road.classID) == ClassType_Road) {
        const auto lanes = [&](const TransportationBase& row, bool forward) {
            const std::optional<int> own = forward ? row.getLanesForward() : row.getLanesBackward();
            return own ? *own : forward ? style.lanesForward : style.lanesBackward;
        };
        // A class keeping one count for all lanes draws its roads by it.
        return lanes(mine, true) != lanes(theirs, true) || lanes(mine, false) != lanes(theirs, false)
               || mine.getLanes() != theirs.getLanes();
    }
    const auto tracks = [&](const TransportationBase& row) { return row.getTracks().value_or(style.tracks); };
    return tracks(mine) != tracks(theirs);
}

bool RoadTransitions::endsOf(const ClassFeatureID& road, End& start, End& end) const
{
    start = End();
    end = End();
    if (!IsRoadOrRailway(m_db, road))
        return false;
    TransportationBase row(m_db, road.classID);
    if (!row.isValid() || !row.queryID(road.featureID) || IsConstrainedDefinitionFeature(row))
        return false;
    GeometryBuffer geometry;
    if (!roadTransitionGeometry(row, geometry))
        return false;
    // A class of an older model keeps no lengths: its roads blend over the
    // default, as a new road's unset lengths do.
    const double fallback = defaultLengthOf(row);
    const bool kept = row.hasTransitionLengths();
    const double lengths[2] = {kept ? row.getTransitionLengthAtStart().value_or(fallback) : fallback,
                               kept ? row.getTransitionLengthAtEnd().value_or(fallback) : fallback};
    row.endQuery();
    End* ends[2] = {&start, &end};
    const Vec3d points[2] = {geometry.GetPoint(0), geometry.GetPoint(geometry.point_count() - 1)};
    for (int side = 0; side < 2; ++side) {
        const Adjoining adjoining = adjoiningAt(road, points[side]);
        if (!differsInCrossSection(road, adjoining.id))
            continue;
        // A design road's lanes taper to the road it runs on into: this one
        // keeps its width there.
        if (adjoining.design)
            continue;
        ends[side]->adjoining = adjoining.id;
        ends[side]->length = lengths[side];
        ends[side]->adjoiningLength = adjoining.length;
    }
    return true;
}

} // namespace kvon
