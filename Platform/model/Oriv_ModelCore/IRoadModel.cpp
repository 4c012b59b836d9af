#include "IRoadModel.h"

namespace kvon::ModelCore {

IRoadModel::~IRoadModel() = default;

FeatureType IRoadModel::featureType() const
{
    return FeatureType_Road;
}

std::shared_ptr<const IRoadGeometry> IRoadModel::getRoadGeometry() const
{
    return nullptr;
}

bool IRoadModel::truncate(double /*maxLength*/)
{
    return false;
}

std::shared_ptr<IRoadAuxiliary> IRoadModel::getAuxiliary() const
{
    return nullptr;
}

} // namespace kvon::ModelCore
