#pragma once

// The buckets of one theme as a table: colour, lower bound, upper bound.
// Colour edits go straight into the theme.

#include <QAbstractTableModel>

#include <memory>

namespace kvon {

namespace api {
class ATheme;
}

class ColorTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The bucket colour as a QColor, in every column.
    static constexpr int ColorRole = Qt::UserRole + 1;

    ColorTableModel(const std::shared_ptr<api::ATheme>& theme, QObject* parent = nullptr);
    ~ColorTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::shared_ptr<api::ATheme> m_theme;
};

} // namespace kvon
