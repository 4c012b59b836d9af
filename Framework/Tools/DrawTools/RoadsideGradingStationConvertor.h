#pragma once

// The grading station convertor of one road: through its horizontal
// geometry (plan points). The alignment is in model coordinates; given a
// local frame, points come and go in that frame instead.

#include <Framework/Tools/DrawTools/IGradingStationConvertor.h>

#include <memory>

namespace kvon {

class LocalCS;

namespace ModelCore {
class IRoadModel;
}

class RoadsideGradingStationConvertor : public IGradingStationConvertor {
public:
    explicit RoadsideGradingStationConvertor(std::shared_ptr<ModelCore::IRoadModel> road,
                                             const LocalCS* frame = nullptr);

    bool getStationAtPoint(const Vec3d& point, double& station) const override;
    bool getPointAtStation(const double station, Vec3d& point) const override;
    bool getStationLength(const std::vector<Vec3d>& points, double& length) const override;

private:
    std::shared_ptr<ModelCore::IRoadModel> m_road;
    const LocalCS* m_frame;
};

} // namespace kvon
