#include "DesignViewConfigModel.h"

namespace kvon {

DesignViewConfigModel::DesignViewConfigModel()
    : m_skyEnabled(std::make_shared<Property>(nullptr, ATTR_SKY_ENABLED, Dom(true), Property::ReadWrite))
{
}

DesignViewConfigModel::~DesignViewConfigModel() = default;

} // namespace kvon
