#include "SoilRegion.h"

#include <WaterAndUtility/WaterCore/Soil/SoilModel.h>

#include <cstdint>

namespace kvon {

SoilRegion::SoilRegion(int soilCode, double area)
{
    setSoilType(soilCode);
    setArea(area);
}

void SoilRegion::setSoilType(int code)
{
    setSoilType(SoilModel::Instance().soilType(static_cast<signed char>(static_cast<uint8_t>(code & 0xff))));
}

void SoilRegion::setSoilType(std::shared_ptr<SoilType> soil)
{
    m_soil = std::move(soil);
    clearChildren();
}

} // namespace kvon
