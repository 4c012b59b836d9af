#include "PartDimensionDetails.h"

namespace ContentManagement {

void PartSizeDimension::addEnumeration(const std::string& label, double key)
{
    if (m_keys.emplace(label, key).second)
        m_enumerationStrings.push_back(label);
}

double PartSizeDimension::enumerationStringToKey(const std::string& label) const
{
    const auto found = m_keys.find(label);
    return found == m_keys.end() ? 0.0 : found->second;
}

std::shared_ptr<PartSizeDimension> PartDimensionDetails::findDimension(const std::string& name) const
{
    for (const auto& dimension : m_dimensions)
        if (dimension->name() == name)
            return dimension;
    return nullptr;
}

bool PartDimensionDetails::hasPropertyRequiresStringRepresentation() const
{
    for (const auto& dimension : m_dimensions)
        if (dimension->dataType() == EnumerationValue && !dimension->enumerationStrings().empty())
            return true;
    return false;
}

std::shared_ptr<PartSizeDimension> PartDimensionDetails::addDimension(const std::string& name,
                                                                      PartSizeUnitDimensionType type, int dataType)
{
    m_dimensions.push_back(std::make_shared<PartSizeDimension>(name, type, dataType));
    return m_dimensions.back();
}

} // namespace ContentManagement
