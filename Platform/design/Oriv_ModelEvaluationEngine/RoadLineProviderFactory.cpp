#include "RoadLineProviderFactory.h"

#include "RoadData.h"
#include "RoadDataFactory.h"
#include "RoadLineProvider.h"

namespace kvon {

namespace {

std::shared_ptr<RoadLineProvider> roadLinesOf(const Database* db, const ClassFeatureID& road)
{
    const std::shared_ptr<RoadData> data = RoadDataFactory::instance()->createRoadData(db, road);
    return data ? RoadLineProviderFactory::instance()->createRoadLineProvider(data, 10.0) : nullptr;
}

} // namespace

RoadLineProviderFactory* RoadLineProviderFactory::instance()
{
    static RoadLineProviderFactory* factory = new RoadLineProviderFactory();
    return factory;
}

std::shared_ptr<RoadLineProvider> RoadLineProviderFactory::createRoadLineProvider(
    const std::shared_ptr<RoadData>& road, double stepLength, const RoadLineOptions&, int) const
{
    return road ? std::make_shared<RoadLineProvider>(road, stepLength) : nullptr;
}

bool RoadLineProviderFactory::getDesignRoadBufferBoundary(const Database* db, const ClassFeatureID& road,
                                                          GeometryBuffer& outline)
{
    const auto lines = roadLinesOf(db, road);
    return lines && lines->getBufferBoundary(outline);
}

bool RoadLineProviderFactory::getDesignRoadBufferBoundary(const Database* db, const ClassFeatureID& road,
                                                          const std::pair<double, double>& stations,
                                                          GeometryBuffer& outline)
{
    const auto lines = roadLinesOf(db, road);
    return lines && lines->getBufferBoundary(stations.first, stations.second, outline);
}

bool RoadLineProviderFactory::getDesignRoadBufferBoundary(const Database* db, const ClassFeatureID& road,
                                                          GeometryBuffer& left, GeometryBuffer& right)
{
    const auto lines = roadLinesOf(db, road);
    return lines && lines->getLeftEdgeLine(left) && lines->getRightEdgeLine(right);
}

} // namespace kvon
