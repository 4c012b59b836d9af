/*
 * Builds the row of a category and answers its state roles: data() hands some roles to the
 * children and the rest to the stored item data, and createRow picks the cells by the two layer
 * flags, so a category shows a check cell only for a state it stores itself.
 */
#include "CategoryItem.h"

namespace kvon {

CategoryItem::CategoryItem(const QString& categoryName, const QString& text, const QString& iconPath)
    : AModelExplorerItem(text, iconPath)
    , m_categoryName(categoryName)
{
    // The base class takes an empty path for its own default icon; the folder icon replaces that
    // one, in iconPath() too.
    if (iconPath.isEmpty())
        setIconFile(QString::fromLatin1(FolderIconPath));
}

CategoryItem::~CategoryItem() = default;

QVariant CategoryItem::data(int role) const
{
    // A class layer is a feature class of its own: it answers its own state.
    if (!AModelExplorerItem::data(ClassLayerRole).toBool()) {
        const bool aggregated = role == SelectableRole
            || ((role == VisibleRole || role == LodRole) && !AModelExplorerItem::data(LayerRole).toBool());
        if (aggregated)
            return allChildrenAnswerTrue(role);
    }
    return AModelExplorerItem::data(role);
}

bool CategoryItem::allChildrenAnswerTrue(int role) const
{
    for (int r = 0; r < rowCount(); ++r) {
        const QStandardItem* item = child(r, 0);
        // A row with no item in column 0 does not count against the category. With classes
        // answering true, true and false, the third ends the search with false.
        if (item && !item->data(role).toBool())
            return false;
    }
    return true;
}

int CategoryItem::type() const
{
    return CategoryType;
}

void CategoryItem::createRow(QList<QStandardItem*>& row)
{
    row.clear();
    const bool layer = data(LayerRole).toBool();
    const bool classLayer = data(ClassLayerRole).toBool();

    row << this;
    if (!layer) {
        row << createEmptyCell() << createEmptyCell()
            << (classLayer ? createSelectabilityCell() : createEmptyCell());
    } else if (!classLayer) {
        row << createCheckCell(VisibleRole) << createCheckCell(LodRole) << createEmptyCell();
    } else {
        row << createCheckCell(VisibleRole) << createEmptyCell() << createSelectabilityCell();
    }
    row << createEmptyCell() << createEmptyCell();
}

QString CategoryItem::categoryName() const
{
    return m_categoryName;
}

} // namespace kvon
