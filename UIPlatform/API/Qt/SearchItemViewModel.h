#pragma once

// The items of the search drop-down: one column, item rows under group rows
// (1 available, 2 selected, 3 selected but disabled). A group row exists
// only while it has items. Items cross as Dom objects with "id",
// "displayName", "enabled" and "checked".

#include <Oriv_Json/Dom.h>
#include <signals.h>

#include <QStandardItemModel>

#include <string>

namespace kvon::uiplatform {

class SearchItemViewModel : public QStandardItemModel {
public:
    static constexpr int GroupTypeRole = Qt::UserRole;
    static constexpr int IdRole = Qt::UserRole;
    static constexpr int RowKindRole = Qt::UserRole + 1;

    explicit SearchItemViewModel(QObject* parent = nullptr);
    ~SearchItemViewModel() override;

    // Clears the model; anything but an array leaves it empty.
    void setItems(const kvon::Dom& items);
    void addItem(const kvon::Dom& item);
    // Group 1, then 2, then 3, each in model order.
    kvon::Dom getItems() const;
    void removeItem(const std::string& id);
    // None of these moves a row to another group.
    void setItemChecked(const std::string& id, bool checked);
    void setItemText(const std::string& id, const std::string& text);
    void setItemEnabled(const std::string& id, bool enabled);

    QStandardItem* findItem(const std::string& id) const;

    signals::signal<void(const char*, bool)> itemCheckChanged;

private:
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
};

} // namespace kvon::uiplatform
