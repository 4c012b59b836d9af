#pragma once

// One component of a component road at one station, as the road's sections
// give it: its outline in model coordinates, the section's frame there and
// the way the component runs along the road.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vrex::api::ComponentModel {
struct CrossSectionPart;
}

namespace kvon::ModelCore {

class RCompVertexData3d {
public:
    virtual ~RCompVertexData3d();

    // The component's id, the vertex's place in its outline, 0.
    std::array<uint64_t, 3> keys{};
    // An outline vertex: its model x, y, z. The direction vertex: the
    // component's plan cross direction x, y and its rise per metre along
    // the road.
    std::array<double, 3> values{};
    // The vertex in the section: (offset, height above the profile).
    std::array<double, 2> section{};
    // The component's name.
    std::vector<std::wstring> names;
};

class RoadComponentGeomDataAtStation {
public:
    virtual ~RoadComponentGeomDataAtStation();
    // A component was found and has an outline.
    virtual bool isValid() const;
    // The inner and outer ends of the component's top; throw
    // std::runtime_error("index out of range") when not set.
    virtual const RCompVertexData3d& firstVertex() const;
    virtual const RCompVertexData3d& secondVertex() const;

    std::shared_ptr<const vrex::api::ComponentModel::CrossSectionPart> component;
    // The component's id, its index in the section, whether it is mirrored
    // (1) and the station in millimetres; the rest 0.
    std::array<uint64_t, 7> words{};
    // Section (offset, height, 0) to model coordinates at the station, and
    // back; column-major 4 × 4.
    std::array<double, 16> sectionToModel{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<double, 16> modelToSection{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::deque<RCompVertexData3d> vertices;
    int64_t firstIndex = -1;
    int64_t secondIndex = -1;
    RCompVertexData3d direction;
};

} // namespace kvon::ModelCore
