#include "IRoundaboutModel.h"

namespace kvon::ModelCore {

IRoundaboutModel::~IRoundaboutModel() = default;
IRoundaboutModel::Constraints::~Constraints() = default;
IRoundaboutModel::PreviewSession::~PreviewSession() = default;
IRoundaboutModel::ArmAlignment::~ArmAlignment() = default;
IRoundaboutModel::ArmProfile::~ArmProfile() = default;
IRoundaboutModel::ArmRoad::~ArmRoad() = default;
IRoundaboutModel::Arms::~Arms() = default;
IRoundaboutModel::Roundel::~Roundel() = default;
IRoundaboutModel::ZoneGeometry::~ZoneGeometry() = default;
IRoundaboutModel::Updater::~Updater() = default;
IRoundaboutModel::Updater::ChangeState::~ChangeState() = default;

} // namespace kvon::ModelCore
