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

std::shared_ptr<IDesignGeometryDef> IRoadModel::getDesignGeometry() const
{
    return nullptr;
}

std::shared_ptr<ConstraintManager> IRoadModel::constraintManager() const
{
    return nullptr;
}

std::shared_ptr<const IHorizGeomInfo> IRoadModel::horizontalGeometry() const
{
    return nullptr;
}

std::shared_ptr<IProfileGeomManip> IRoadModel::getProfileManip() const
{
    return nullptr;
}

bool IRoadModel::removeStructure(const std::wstring& /*structureId*/)
{
    return false;
}

bool IRoadModel::removeTunnel(const std::wstring& /*tunnelName*/)
{
    return false;
}

bool IRoadModel::isComponentRoad() const
{
    return false;
}

bool IRoadModel::hasStyleAttribute() const
{
    return false;
}

bool IRoadModel::removeManualStyle(const std::wstring& /*streetStyle*/)
{
    return false;
}

} // namespace kvon::ModelCore
