#pragma once

// What the site-design core offers the rest of the program without being
// linked by it: services that clean up the site-design data of features
// being deleted. Registered with DynamicServiceManager under this
// interface's type by whoever provides it; callers skip their step when
// nobody did, or when the service they need is not handed out. Main thread.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/DesignGeomElementID.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Services/IDynamicServiceObject.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class Database;
class IDesignGeometryDef;

namespace SiteDesign::SiteCore {

class ISiteDesignCoreServices : public IDynamicServiceObject {
public:
    // Site-design data that hangs on design roads.
    class IRoadService {
    public:
        virtual ~IRoadService();
        // The road's constrained definition goes: removes what site design
        // keeps for it (with its dependents when asked), listing what it
        // removed and the areas that changed.
        virtual bool removeRoad(const ClassFeatureID& definition, bool withDependents,
                                std::vector<ClassFeatureID>& removed,
                                std::map<short, std::vector<BBox2d>>& regions) = 0;
        // Features of a site road class go: their dependents of the listed
        // class types within `tolerance` go with them.
        virtual bool removeRoadFeatures(const std::vector<ClassFeatureID>& features, Database* db,
                                        const std::vector<ClassType>& dependentClassTypes, double tolerance) = 0;
    };

    // One feature of a site-design class goes.
    class IFeatureRemovalService {
    public:
        virtual ~IFeatureRemovalService();
        virtual bool removeFeature(const ClassFeatureID& feature) = 0;
    };

    // Turns a land feature (right of way, parcel, easement) into a feature
    // of another of those class types.
    class IFeatureConverter {
    public:
        virtual ~IFeatureConverter();
        // True when the feature of the target class type was made.
        virtual bool convertFeature(const ClassFeatureID& feature, ClassType targetType) = 0;
    };

    // Changes one element of a site area's design geometry between a line
    // and a curve.
    class IDesignGeometryElementEditor {
    public:
        virtual ~IDesignGeometryElementEditor();
        // True when the element was changed.
        virtual bool changeToCurve(const std::shared_ptr<IDesignGeometryDef>& geometry,
                                   const DesignGeom::DesignGeomElementID& element) = 0;
        virtual bool changeToLine(const std::shared_ptr<IDesignGeometryDef>& geometry,
                                  const DesignGeom::DesignGeomElementID& element) = 0;
    };

    // Project sites made from the plan areas of selected features.
    class ISiteExtractor {
    public:
        virtual ~ISiteExtractor();
        // Adds the class ids it changed to `classes` and their plan area to
        // `region`; false when no site was made.
        virtual bool extractSites(const std::vector<ClassFeatureID>& features, std::set<short>& classes,
                                  BBox2d& region) = 0;
    };

    // Land features laid out from other features.
    class ISiteObject {
    public:
        virtual ~ISiteObject();
        // A right of way over each road's outer edges: appends what it made
        // to `created`, the changed class ids to `classes` and their plan
        // area to `region`; `message` says why a road gave none. The two
        // counts are the roads that gave a site and those that did not.
        virtual bool createRightOfWay(std::vector<ClassFeatureID>& created, const std::vector<ClassFeatureID>& roads,
                                      std::set<short>& classes, BBox2d& region, std::wstring& message,
                                      int& madeCount, int& failedCount) = 0;
    };

    ~ISiteDesignCoreServices() override;

    // Null when the service is not offered.
    virtual std::shared_ptr<IRoadService> roadService() const = 0;
    // For site features (parcels, easements, rights of way).
    virtual std::shared_ptr<IFeatureRemovalService> featureService() const = 0;
    // For site areas.
    virtual std::shared_ptr<IFeatureRemovalService> areaService() const = 0;
    // Null when conversions are not offered (the base offers none).
    virtual std::shared_ptr<IFeatureConverter> featureConverter() const;
    // Null when element edits are not offered (the base offers none).
    virtual std::shared_ptr<IDesignGeometryElementEditor> designGeometryElementEditor() const;
    // Null when sites are not extracted (the base extracts none).
    virtual std::shared_ptr<ISiteExtractor> siteExtractor() const;
    // Null when no site object is offered (the base offers none).
    virtual std::shared_ptr<ISiteObject> siteObject() const;
};

} // namespace SiteDesign::SiteCore
} // namespace kvon
