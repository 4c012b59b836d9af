#pragma once

// Measures geometries of a model in metres on the ground: for the box of a
// geometry it picks the WGS 84 UTM zone holding the box's centre and hands
// out the transformation from the model's system into that zone. The zones
// asked for are remembered. Usable from any thread.

#include <Oriv_Platform/Math/BBox.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kvon {

class ITransform;
class SRSCoordSys;

class UTMSelector {
public:
    explicit UTMSelector(std::shared_ptr<const SRSCoordSys> modelSystem);
    virtual ~UTMSelector();
    UTMSelector(const UTMSelector&) = delete;
    UTMSelector& operator=(const UTMSelector&) = delete;

    // Into the UTM zone of the centre of `box` (model coordinates), applied
    // in place. Null, to measure as they are, for an empty box, a model
    // without a system or in an arbitrary one, a model already in that zone,
    // or when there is no transformation.
    virtual std::shared_ptr<const ITransform> getTransform(const BBox2d& box) const;

private:
    std::shared_ptr<const SRSCoordSys> m_system;
    mutable std::mutex m_mutex;
    mutable std::map<std::wstring, std::shared_ptr<const ITransform>> m_zones; // by the zone's code
};

} // namespace kvon
