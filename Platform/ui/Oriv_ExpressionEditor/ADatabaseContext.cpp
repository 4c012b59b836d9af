/*
 * Builds tooltip text for properties and finds the properties, matched by name, that all tables
 * have in common.
 */
#include "ADatabaseContext.h"

#include <QSet>

namespace kvon {

ADatabaseContext::~ADatabaseContext() = default;

QString ADatabaseContext::getTooltipData(const Property& property)
{
    if (property.description.isEmpty())
        return property.displayName;
    return property.displayName + QLatin1Char('\n') + property.description;
}

QList<ADatabaseContext::Property> ADatabaseContext::getCommonProperties() const
{
    if (m_tables.isEmpty())
        return {};
    QList<Property> result = m_tables.first();
    // Each further table can only shrink the result, which keeps the first table's order and its
    // Property values: A, B, C against C, A leaves A, C.
    for (auto it = std::next(m_tables.begin()); it != m_tables.end(); ++it) {
        QSet<QString> names;
        for (const Property& p : it.value())
            names.insert(p.name);
        QList<Property> kept;
        for (const Property& p : result)
            if (names.contains(p.name))
                kept.append(p);
        result = kept;
    }
    return result;
}

} // namespace kvon
