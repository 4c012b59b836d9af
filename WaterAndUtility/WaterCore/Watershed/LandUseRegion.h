#pragma once

// A region of the land-use tree: a class's region, with one region per
// sub-class below it, or a piece of a leaf class's area.

#include <WaterAndUtility/WaterCore/Watershed/DrainageRegion.h>

namespace kvon {

class LandUseClassification;

class LandUseRegion : public DrainageRegion {
public:
    LandUseRegion() = default;
    // The land-use model's class of the code (a category gets its empty
    // sub-class regions, so its area is 0).
    LandUseRegion(int landUseCode, double area);

    std::shared_ptr<LandUseClassification> classification() const { return m_class; }
    void setLandUseCode(int code);

protected:
    friend class WatershedRegion;
    void setClassification(std::shared_ptr<LandUseClassification> classification);
    // Regions `levels` below this one (1: its children).
    virtual std::vector<std::shared_ptr<LandUseRegion>> getSubset(int levels, bool positiveOnly) const;
    // The first region below this one, depth first, whose class has the new region's code.
    std::shared_ptr<LandUseRegion> findProperNodeToAppend(const std::shared_ptr<LandUseRegion>& region) const;

private:
    std::shared_ptr<LandUseClassification> m_class;
};

} // namespace kvon
