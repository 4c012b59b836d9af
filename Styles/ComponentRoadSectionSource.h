#pragma once

// The cross section of a component road at a station, as the 3-D view
// draws it: from the components the road keeps (zones, tapers), else from
// its assembly style. Built once per road; the styles must outlive it.

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>

#include <memory>

namespace kvon {

class Database;
class StyleManager;

namespace ModelCore {
class IRoadModel;
}

class ComponentRoadSectionSource {
public:
    // Null for a road that is no component road or whose components or
    // style cannot be read.
    static std::shared_ptr<ComponentRoadSectionSource> ForRoad(const ModelCore::IRoadModel& road,
                                                               const StyleManager& styles, const Database* db);
    virtual ~ComponentRoadSectionSource();

    virtual bool sectionAt(double station, vrex::api::ComponentModel::AssemblyCrossSection& section) const = 0;
};

} // namespace kvon
