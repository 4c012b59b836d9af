#include "GradingPropertyProviderBase.h"

#include <Framework/Common/GradingPathKeys.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelEvaluationEngine/SightAnalysisRoadLine.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Tessaly/ITerrainOperationDaylightProvider.h>
#include <Oriv_Tessaly/ITerrainOperationFootprintProvider.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/TerrainOperation.h>

#include <algorithm>
#include <limits>

namespace kvon {

using Platform::Properties::Property;
using Platform::Properties::PropertyList;

namespace {

std::shared_ptr<const Grading> lookUpGrading(TerrainAPI& terrain, const ObjectInfo& grading)
{
    const TerrainAPI::OperationFilter filter(grading, 0, std::wstring(), BBox2d(), TerrainOperationType_Any);
    const std::vector<std::wstring> names = terrain.queryOperations(filter);
    if (names.empty())
        return nullptr;
    return std::dynamic_pointer_cast<const Grading>(terrain.queryOperation(names.front()));
}

} // namespace

GradingPropertyProviderBase::GradingPropertyProviderBase(const LocalCS* localEditCS, const ObjectInfo& grading,
                                                         Database* db)
    : m_localEditCS(localEditCS)
    , m_grading(grading)
    , m_maxTransitionLength(std::numeric_limits<double>::max())
    , m_db(db)
{
}

GradingPropertyProviderBase::~GradingPropertyProviderBase() = default;

bool GradingPropertyProviderBase::isValidGradingId(const int64_t& id) const
{
    return id >= 0;
}

std::vector<Vec3d> GradingPropertyProviderBase::localPoints(const GeometryBuffer* buffer) const
{
    std::vector<Vec3d> points;
    for (size_t i = 0; buffer && i < buffer->point_count(); ++i)
        points.push_back(m_localEditCS ? m_localEditCS->world2LocalPoint(buffer->GetPoint(i)) : buffer->GetPoint(i));
    return points;
}

std::vector<Vec3d> GradingPropertyProviderBase::joinPoints(const std::vector<Vec3d>& first,
                                                         const std::vector<Vec3d>& second)
{
    if (first.empty())
        return second;
    if (second.empty())
        return first;
    std::vector<Vec3d> joined = first;
    if (second.size() > 1) {
        const bool repeats = second.front().x == first.back().x && second.front().y == first.back().y
                             && second.front().z == first.back().z;
        joined.insert(joined.end(), second.begin() + (repeats ? 1 : 0), second.end());
    }
    return joined;
}

double GradingPropertyProviderBase::lineLength(const std::vector<Vec3d>& points)
{
    SightAnalysisRoadLine line(points);
    line.ComputeSamplePointsStation();
    return line.backStation();
}

std::vector<Vec3d> GradingPropertyProviderBase::trimLine(const std::vector<Vec3d>& points, double margin, bool atStart)
{
    SightAnalysisRoadLine line(points);
    line.ComputeSamplePointsStation();
    const double length = line.backStation();
    if (!(length > margin))
        return {};
    SightAnalysisRoadLine part;
    if (!line.GetSubLineByStationRange(atStart ? margin : 0.0, atStart ? length : length - margin, part))
        return {};
    return part.rawPoints();
}

std::vector<Vec3d> GradingPropertyProviderBase::getConstrainedMovePath(const std::vector<Vec3d>& ownLine,
                                                                      const std::vector<Vec3d>& neighbourLine,
                                                                      bool ownIsTransition,
                                                                      bool neighbourIsTransition,
                                                                      bool towardsPrevious) const
{
    const double l1 = lineLength(ownLine), l2 = lineLength(neighbourLine);
    const double m = m_minZoneLength, limit = m_maxTransitionLength;
    // Each line loses its far end from the boundary: the own line's end
    // towards the previous grading, the neighbour's start.
    const bool ownFarIsStart = !towardsPrevious, neighbourFarIsStart = towardsPrevious;
    const auto ordered = [towardsPrevious](const std::vector<Vec3d>& own, const std::vector<Vec3d>& neighbour) {
        return towardsPrevious ? joinPoints(neighbour, own) : joinPoints(own, neighbour);
    };
    const std::vector<Vec3d> ownPart = trimLine(ownLine, m, ownFarIsStart);
    // An over-long transition may only shrink.
    if (ownIsTransition && l1 > limit)
        return ownPart;
    double n = m;
    if (ownIsTransition && l1 + l2 > limit) {
        n = std::max(l1 + l2 - limit, m);
    } else if (neighbourIsTransition) {
        if (l2 > limit)
            return trimLine(neighbourLine, m, neighbourFarIsStart);
        if (l1 + l2 > limit)
            return ordered(trimLine(ownLine, std::max(l1 + l2 - limit, m), ownFarIsStart),
                           trimLine(neighbourLine, m, neighbourFarIsStart));
    }
    return ordered(ownPart, trimLine(neighbourLine, n, neighbourFarIsStart));
}

std::shared_ptr<PropertyList> GradingPropertyProviderBase::getPropertyList()
{
    auto list = std::make_shared<PropertyList>();
    TerrainAPI terrain(m_db ? m_db : TerrainAPI::getCurrentDb());
    const ClassFeatureID owner = m_grading.classFeatureID();
    const auto footprints = terrain.createFootprintProvider(owner);
    const auto daylights = terrain.createDaylightProvider(owner);
    if (!footprints || !daylights)
        return list;
    const auto grading = lookUpGrading(terrain, m_grading);
    if (!grading)
        return list;
    const bool ownIsTransition = grading->isTransition();
    Dom description = Dom::Object();
    grading->toDom(description);
    list->addProperty(GradingKeys::GradingData, description, Property::ReadWrite);

    const int64_t id = m_grading.featurePartID();
    const auto record = footprints->getFootprint(id);
    if (!record)
        return list;
    list->addProperty(GradingKeys::ID, Dom(static_cast<long long>(id)), Property::ReadWrite);
    Dom footprint = Dom::Array();
    for (const auto& ring : record->footprints)
        footprint.append(Grading::PointsToDom(localPoints(ring.get())));
    list->addProperty(GradingKeys::Footprint, footprint, Property::ReadWrite);

    for (const bool towardsPrevious : {true, false}) {
        const int64_t neighbourId = towardsPrevious ? record->previousId : record->nextId;
        if (!isValidGradingId(neighbourId))
            continue;
        const auto neighbourRecord = footprints->getFootprint(neighbourId);
        const auto neighbour = neighbourRecord ? lookUpGrading(terrain, ObjectInfo(owner, neighbourId)) : nullptr;
        if (!neighbour)
            continue;
        const auto& ownLine = towardsPrevious ? record->startMovingLine : record->endMovingLine;
        const auto& neighbourLine = towardsPrevious ? neighbourRecord->endMovingLine : neighbourRecord->startMovingLine;
        const std::vector<Vec3d> path = getConstrainedMovePath(localPoints(ownLine.get()),
                                                               localPoints(neighbourLine.get()), ownIsTransition,
                                                               neighbour->isTransition(), towardsPrevious);
        std::vector<Vec3d> daylight;
        if (!path.empty()) {
            const GeometryBuffer none;
            const auto own = daylights->getDaylight(id, ownLine ? *ownLine : none, 0);
            const auto other = daylights->getDaylight(neighbourId, neighbourLine ? *neighbourLine : none, 0);
            if (own || other)
                daylight = towardsPrevious ? joinPoints(localPoints(other.get()), localPoints(own.get()))
                                           : joinPoints(localPoints(own.get()), localPoints(other.get()));
        }
        list->addProperty(towardsPrevious ? GradingKeys::PrevID : GradingKeys::NextID,
                          Dom(static_cast<long long>(neighbourId)), Property::ReadWrite);
        list->addProperty(towardsPrevious ? GradingKeys::StartMovingPath : GradingKeys::EndMovingPath,
                          Grading::PointsToDom(path), Property::ReadWrite);
        list->addProperty(towardsPrevious ? GradingKeys::StartMovingDaylight : GradingKeys::EndMovingDaylight,
                          Grading::PointsToDom(daylight), Property::ReadWrite);
    }
    return list;
}

} // namespace kvon
