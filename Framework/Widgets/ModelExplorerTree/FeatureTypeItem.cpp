/*
 * Builds the row of one feature class; createRow reads LayerRole from the item, so the flag has to
 * be set before the row is made.
 */
#include "FeatureTypeItem.h"

namespace kvon {

FeatureTypeItem::FeatureTypeItem(const QString& text, int type, const QString& iconPath)
    : AModelExplorerItem(text, iconPath)
    , m_type(type)
{
    // An unset role would read as false, that is hidden and at maximum level of detail.
    setData(true, LodRole);
    setData(true, VisibleRole);
}

FeatureTypeItem::~FeatureTypeItem() = default;

int FeatureTypeItem::type() const
{
    return m_type;
}

void FeatureTypeItem::createRow(QList<QStandardItem*>& row)
{
    row.clear();
    row << this;
    if (data(LayerRole).toBool())
        row << createEmptyCell() << createEmptyCell();
    else
        row << createCheckCell(VisibleRole) << createCheckCell(LodRole);
    row << createSelectabilityCell() << createCheckCell(HighlightedRole) << createEmptyCell();
}

} // namespace kvon
