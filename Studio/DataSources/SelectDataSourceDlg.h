#pragma once

// "Choose Data Sources": the configurations a connection yielded, grouped
// under the caller's captions, each with a check box (all checked at
// first). Returns the checked ones in tree order; changes none of them.

#include <UIPlatform/Qt/StylizedDialog.h>

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvon {

namespace api {
class DataImportConfig;
} // namespace api

class SelectDataSourceDlg : public StylizedDialog {
    Q_OBJECT

public:
    using ConfigList = QList<std::shared_ptr<api::DataImportConfig>>;

    SelectDataSourceDlg(const QMap<QString, ConfigList>& groups, QWidget* parent);
    ~SelectDataSourceDlg() override;

    // Empty unless accepted.
    ConfigList selectedDataSources() const { return m_result; }

public Q_SLOTS:
    void onIncludeAll();
    void onExcludeAll();
    void onItemChanged(QTreeWidgetItem* pItem, int column);
    void accept() override;

private:
    void setAllChecked(bool checked);

    QTreeWidget* m_tree = nullptr;
    QPushButton* m_ok = nullptr;
    // Configuration items in tree order.
    std::vector<std::pair<QTreeWidgetItem*, std::shared_ptr<api::DataImportConfig>>> m_items;
    ConfigList m_result;
};

} // namespace kvon
