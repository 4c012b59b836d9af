#pragma once

// What a component road adds to its road model: the assemblies that make
// it up along its stations and the toolkit that builds their cross
// sections. Found by casting a road model whose isComponentRoad is true.

#include <Oriv_CrossSectionGeometry/Toolkit.h>

#include <memory>
#include <vector>

namespace vrex::api::ComponentModel {
class Assembly;
}

namespace kvon::ModelCore {

class IComponentRoadModel {
public:
    struct AssemblyRange {
        std::shared_ptr<const vrex::api::ComponentModel::Assembly> assembly;
        double start = 0.0;
        double end = 0.0;
    };

    virtual ~IComponentRoadModel();

    virtual vrex::api::ComponentModel::Toolkit componentToolkit() const = 0;
    // The assemblies used between two stations, in station order, each with
    // the stations it covers.
    virtual std::vector<AssemblyRange> assembliesBetween(double start, double end) const = 0;
};

} // namespace kvon::ModelCore
