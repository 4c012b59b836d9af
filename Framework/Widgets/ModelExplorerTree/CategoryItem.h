#pragma once

#include "AModelExplorerItem.h"

namespace kvon {

// A top-level row of the explorer. Three kinds, told apart by their roles:
// a plain category (neither LayerRole nor ClassLayerRole), a layer category
// (LayerRole: a view layer with its own visibility and level of detail) and a
// class layer (both: a layer that is itself a feature class).
class CategoryItem : public AModelExplorerItem {
public:
    static constexpr const char* FolderIconPath = ":/Icons/Common/folder.ico";

    // `categoryName` is the untranslated name the file stores; `text` the
    // shown name. An empty icon path stands for the folder icon.
    CategoryItem(const QString& categoryName, const QString& text, const QString& iconPath);
    ~CategoryItem() override;

    // Unless the category is a class layer, SelectableRole (and VisibleRole
    // and LodRole of a plain category) is the aggregate of the children:
    // true when every child says true, also when there is none.
    QVariant data(int role = Qt::UserRole + 1) const override;
    int type() const override;
    void createRow(QList<QStandardItem*>& row) override;

    virtual QString categoryName() const;

private:
    bool allChildrenAnswerTrue(int role) const;

    QString m_categoryName;
};

} // namespace kvon
