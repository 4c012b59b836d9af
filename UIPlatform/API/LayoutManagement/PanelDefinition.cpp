#include "PanelDefinition.h"

#include <algorithm>

namespace kvon::LayoutManagement {

PanelDefinition::PanelDefinition(const std::string& name)
    : m_name(name)
{
}

PropertyDefinition PanelDefinition::getProperty(const std::string& name) const
{
    for (const auto& row : m_rows)
        if (row.first == name)
            return row.second;
    return PropertyDefinition();
}

void PanelDefinition::addProperty(const std::string& name, const PropertyDefinition& definition)
{
    m_rows.emplace_back(name, definition);
}

void PanelDefinition::removeProperty(const std::string& name)
{
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [&](const Row& row) { return row.first == name; }),
                 m_rows.end());
}

} // namespace kvon::LayoutManagement
