#include "CurveNumberRegion.h"

#include <WaterAndUtility/WaterCore/LandUse/LandUseModel.h>
#include <WaterAndUtility/WaterCore/Soil/SoilModel.h>
#include <WaterAndUtility/WaterCore/Watershed/CurveNumberTable.h>

#include <cstdint>

namespace kvon {

CurveNumberRegion::CurveNumberRegion(int landUseCode, int soilCode, double area,
                                     std::shared_ptr<const CurveNumberTable> table)
    : m_class(LandUseModel::Instance().classification(landUseCode)),
      m_soil(SoilModel::Instance().soilType(static_cast<signed char>(static_cast<uint8_t>(soilCode & 0xff)))),
      m_table(std::move(table))
{
    setArea(area);
}

CurveNumberRegion::CurveNumberRegion(int curveNumber, double area) : m_defaultCurveNumber(curveNumber)
{
    setArea(area);
}

int CurveNumberRegion::curveNumber() const
{
    const int queried = queryCurveNumber();
    return queried >= 0 ? queried : m_defaultCurveNumber;
}

int CurveNumberRegion::queryCurveNumber() const
{
    if (!m_class || !m_soil || !m_table)
        return -1;
    return m_table->curveNumber(m_class->code(), m_soil->code);
}

} // namespace kvon
