#pragma once

// "File Data Source Reconnection": every source file of the chosen data
// sources once, whether it still exists, and where it is now. OK points
// the sources at the new paths and saves them.

#include <UIPlatform/Qt/StylizedDialog.h>

#include "DsCfgWidget.h"

class QTreeView;

namespace kvon {

class FileTableModel;

class DataSourceReconnectDlg : public StylizedDialog {
    Q_OBJECT

public:
    // The list stays the caller's and must outlive the dialog.
    DataSourceReconnectDlg(const DsConfigList* configs, QWidget* parent);
    ~DataSourceReconnectDlg() override;

    FileTableModel* fileModel() const { return m_model; }

public Q_SLOTS:
    void accept() override;

private:
    const DsConfigList* m_configs;
    FileTableModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
};

} // namespace kvon
