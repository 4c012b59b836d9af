#pragma once

// A row of the model-explorer tree: a category, a feature class or a subset.
// Column 0 is the item itself; createRow builds the five state cells beside
// it. The state lives in item data under the UserData roles, which the
// explorer model, its file and its views read and write.
//
// Main thread only, like every QStandardItem.

#include <QList>
#include <QStandardItem>
#include <QString>
#include <QVariant>

namespace kvon {

class AModelExplorerItem : public QStandardItem {
public:
    enum UserData {
        ClassNameRole = Qt::UserRole + 1, // 257: database class name
        ColorRole = Qt::UserRole + 2,     // highlighting colour (QColor)
        SelectableRole = Qt::UserRole + 3,
        HighlightedRole = Qt::UserRole + 4,
        // Qt::UserRole + 5 is not used.
        ProposalNameRole = Qt::UserRole + 6,
        VisibleRole = Qt::UserRole + 7,
        LodRole = Qt::UserRole + 8,  // true adaptive, false maximum
        ItemTypeRole = Qt::UserRole + 9, // read only: type()
        LayerRole = Qt::UserRole + 10,
        IdRole = Qt::UserRole + 11,   // subset number (quint64), unique among siblings
        LinkRole = Qt::UserRole + 12,
        GuidRole = Qt::UserRole + 13, // subset identity
        ClassLayerRole = Qt::UserRole + 14,
    };

    // The columns of a row.
    enum Column {
        NameColumn = 0,
        VisibilityColumn = 1,
        LodColumn = 2,
        SelectabilityColumn = 3,
        HighlightColumn = 4,
        SubsetColumn = 5,
        ColumnCount = 6,
    };

    static constexpr int CategoryType = 1008;
    static constexpr int FeatureType = 1001;
    static constexpr int SubsetType = 1006;

    // An empty icon path stands for DefaultIconPath.
    AModelExplorerItem(const QString& text, const QString& iconPath);
    ~AModelExplorerItem() override;

    // ItemTypeRole answers type(); every other role is the stored data.
    QVariant data(int role = Qt::UserRole + 1) const override;
    int type() const override = 0;

    // Empties `row`, then appends this item and the cells of columns 1 to 5.
    // The cells are new; they pass to whoever appends the row.
    virtual void createRow(QList<QStandardItem*>& row) = 0;

    QString iconPath() const { return m_iconPath; }

    static constexpr const char* DefaultIconPath = ":/Icons/Common/FeatureClass.png";

protected:
    // Stores the path and shows that file as the item's icon.
    void setIconFile(const QString& iconPath);

    // The cell kinds of a row.
    static QStandardItem* createEmptyCell();
    // Checked when `role` of this item is true; the model answers the check
    // state from the item afterwards.
    QStandardItem* createCheckCell(int role) const;
    // Checkable and checked only while the model may be edited.
    QStandardItem* createSelectabilityCell() const;

    // Whether the user may edit the open model now (the ModelCanBeEditedByUser check).
    static bool modelCanBeEdited();

private:
    QString m_iconPath;
};

} // namespace kvon
