#pragma once

#include "AModelExplorerItem.h"

namespace kvon {

// The row of one feature class. Its type is the value it was made with (the
// file reader gives AModelExplorerItem::FeatureType). Shown and at adaptive
// level of detail until told otherwise.
class FeatureTypeItem : public AModelExplorerItem {
public:
    FeatureTypeItem(const QString& text, int type, const QString& iconPath);
    ~FeatureTypeItem() override;

    int type() const override;
    // A class in a layer category (LayerRole) has no visibility or level of
    // detail of its own, so no cells for them.
    void createRow(QList<QStandardItem*>& row) override;

private:
    int m_type;
};

} // namespace kvon
