#include "TreeWidgetFeatureItem.h"

namespace kvon {

TreeWidgetFeatureItem::~TreeWidgetFeatureItem() = default;

bool TreeWidgetFeatureItem::operator<(const QTreeWidgetItem& other) const
{
    return data(0, Qt::UserRole).toLongLong() < other.data(0, Qt::UserRole).toLongLong();
}

} // namespace kvon
