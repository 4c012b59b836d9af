/*
 * Keeps the style's type and identifier as members; of the two, only the identifier also enters
 * the MIME data.
 */
#include "StyleMimeData.h"

namespace kvon {

StyleMimeData::StyleMimeData(StyleType type, const QString& styleId)
    : m_styleType(type)
    , m_styleId(styleId)
{
    setText(m_styleId);
}

StyleMimeData::~StyleMimeData() = default;

StyleType StyleMimeData::styleType() const
{
    return m_styleType;
}

const QString& StyleMimeData::styleID() const
{
    return m_styleId;
}

} // namespace kvon
