#pragma once

// Our site-design core: project sites extracted from the plan areas of
// features, rights of way laid over roads' outer edges, and land features
// converted between their classes. The plan
// geometry is GEOS's (unions of polygons). Works on the active model of the
// model-core services; main thread.

#include <Oriv_SiteDesignCore/SiteDesign/SiteCore/ISiteDesignCoreServices.h>

#include <Oriv_Platform/Math/PolygonClip.h>

namespace kvon {

class GeometryBuffer;
namespace ModelCore {
class IRoadModel;
}

namespace SiteDesign::SiteCore {

class SiteDesignCoreServices : public ISiteDesignCoreServices {
public:
    std::shared_ptr<IRoadService> roadService() const override { return nullptr; }
    std::shared_ptr<IFeatureRemovalService> featureService() const override { return nullptr; }
    std::shared_ptr<IFeatureRemovalService> areaService() const override { return nullptr; }
    // Rights of way, parcels and easements into one another.
    std::shared_ptr<IFeatureConverter> featureConverter() const override;
    std::shared_ptr<ISiteExtractor> siteExtractor() const override;
    std::shared_ptr<ISiteObject> siteObject() const override;

    // The polygons of a plan-area geometry (one per part: its first ring
    // outer, the others holes); lines and points give none.
    static PlanPolygonSet PolygonsOf(const GeometryBuffer& geometry);
    // The polygons as a 2-D (multi-)polygon buffer.
    static GeometryBuffer GeometryOf(const PlanPolygonSet& polygons);
    // The plan area a road covers between its outer edges, as disjoint
    // polygons: its outline taken in short stretches, so that a width that
    // changes along the road is followed, and joined.
    static PlanPolygonSet RoadFootprint(const ModelCore::IRoadModel& road);
};

} // namespace SiteDesign::SiteCore
} // namespace kvon
