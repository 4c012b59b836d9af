#pragma once

// A curve number's region (0 to 100) or a piece of the watershed with one
// land-use class and one soil type, whose curve number the tree's table gives.

#include <WaterAndUtility/WaterCore/Watershed/DrainageRegion.h>

namespace kvon {

class CurveNumberTable;
class LandUseClassification;
struct SoilType;

class CurveNumberRegion : public DrainageRegion {
public:
    CurveNumberRegion(int landUseCode, int soilCode, double area,
                      std::shared_ptr<const CurveNumberTable> table = nullptr);
    CurveNumberRegion(int curveNumber, double area);

    std::shared_ptr<LandUseClassification> classification() const { return m_class; }
    std::shared_ptr<SoilType> soilType() const { return m_soil; }
    void setDefaultCurveNumber(int curveNumber) { m_defaultCurveNumber = curveNumber; }
    // The table's, else the default.
    int curveNumber() const;

protected:
    // −1 without a class, a soil type, a table or a row.
    virtual int queryCurveNumber() const;

private:
    std::shared_ptr<LandUseClassification> m_class;
    std::shared_ptr<SoilType> m_soil;
    int m_defaultCurveNumber = 0;
    std::shared_ptr<const CurveNumberTable> m_table;
};

} // namespace kvon
