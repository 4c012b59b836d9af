#include "FeaturePropertyConfigurator.h"

namespace kvon::DesignGeometry {

FeaturePropertyConfigurator::FeaturePropertyConfigurator() : m_configuration(Dom::Object()) {}

FeaturePropertyConfigurator::~FeaturePropertyConfigurator() = default;

void FeaturePropertyConfigurator::addDom(const Dom& configuration)
{
    for (const auto& member : configuration.objects())
        m_configuration[member.first] = member.second;
}

bool FeaturePropertyConfigurator::isSectionOn(const std::string& section) const
{
    const Dom& value = m_configuration[section];
    return !value.isBool() || value.asBool();
}

} // namespace kvon::DesignGeometry
