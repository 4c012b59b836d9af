#include "IRoadModel.h"

namespace kvon::ModelCore {

IRoadModel::~IRoadModel() = default;

FeatureType IRoadModel::featureType() const
{
    return FeatureType_Road;
}

} // namespace kvon::ModelCore
