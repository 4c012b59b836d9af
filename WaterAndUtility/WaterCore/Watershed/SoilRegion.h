#pragma once

// A soil type's region, with the pieces of its area below it.

#include <WaterAndUtility/WaterCore/Watershed/DrainageRegion.h>

namespace kvon {

struct SoilType;

class SoilRegion : public DrainageRegion {
public:
    SoilRegion() = default;
    // The soil model's type of the code's low 8 bits.
    SoilRegion(int soilCode, double area);

    std::shared_ptr<SoilType> soilType() const { return m_soil; }
    void setSoilType(int code);

protected:
    friend class WatershedRegion;
    void setSoilType(std::shared_ptr<SoilType> soil);

private:
    std::shared_ptr<SoilType> m_soil;
};

} // namespace kvon
