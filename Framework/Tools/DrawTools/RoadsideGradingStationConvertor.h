#pragma once

// The grading station convertor of one road: through its horizontal
// geometry (plan points, the alignment's frame).

#include <Framework/Tools/DrawTools/IGradingStationConvertor.h>

#include <memory>

namespace kvon {

namespace ModelCore {
class IRoadModel;
}

class RoadsideGradingStationConvertor : public IGradingStationConvertor {
public:
    explicit RoadsideGradingStationConvertor(std::shared_ptr<ModelCore::IRoadModel> road);

    bool getStationAtPoint(const Vec3d& point, double& station) const override;
    bool getPointAtStation(const double station, Vec3d& point) const override;
    bool getStationLength(const std::vector<Vec3d>& points, double& length) const override;

private:
    std::shared_ptr<ModelCore::IRoadModel> m_road;
};

} // namespace kvon
