#pragma once

#include "AModelExplorerItem.h"

#include <Oriv_FeatureStore/Expression.h>

namespace kvon {

// A subset: a named filter on one feature class, under its feature item or
// nested under another subset, which narrows it further. The item text is
// the subset's name, edited in place in the tree.
class SubTypeItem : public AModelExplorerItem {
public:
    // `filter` is the subset's own FDO filter expression.
    SubTypeItem(const QString& text, const QString& filter, const QString& iconPath);
    ~SubTypeItem() override;

    // SelectableRole, VisibleRole, LodRole and LayerRole belong to the feature
    // class: a subset answers them with its parent's answer.
    QVariant data(int role = Qt::UserRole + 1) const override;
    // A copy with its nested subsets, a new Guid each, and an Id that is free
    // beside the source; not highlighted. The caller owns it.
    SubTypeItem* clone() const override;
    int type() const override;
    void createRow(QList<QStandardItem*>& row) override;

    // The subset's own filter.
    QString fdoExpression() const;
    // Replaces it; the paths of the subsets nested in it follow.
    void setFdoExpression(const QString& filter);
    // The filters from the top subset down joined by AND: "(A) AND (B)" for
    // B nested under A; a subset under its feature item answers its own filter.
    // Each filter must parse on its own, so none can reach out of its
    // brackets ("x) OR (y"); otherwise the first that does not is answered
    // alone, which does not parse either and so selects nothing.
    QString fdoExpressionPath() const;
    // The same as a parsed filter: the And of each level's parsed filter;
    // invalid when a level does not parse (it never widens to all rows).
    fdo::Expression fdoFilterPath() const;
    // The Ids from the top subset down, each behind a slash ("/3/1").
    QString subsetPath() const;

    // The Id a new subset takes under `parent`: one more than the largest
    // IdRole among its column-0 children (1 under a parent without any).
    static quint64 NextIdUnder(const QStandardItem& parent);
    // A new GuidRole value.
    static QString NewGuid();

private:
    QString m_filter;
};

} // namespace kvon
