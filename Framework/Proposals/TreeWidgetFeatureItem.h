#pragma once

// A feature row of the proposal difference tree: column 0 holds the
// feature id (64-bit) under Qt::UserRole, and rows sort by that id, not by
// their text ("ID: 10" after "ID: 9").

#include <QTreeWidgetItem>

namespace kvon {

class TreeWidgetFeatureItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    ~TreeWidgetFeatureItem() override;

    bool operator<(const QTreeWidgetItem& other) const override;
};

} // namespace kvon
