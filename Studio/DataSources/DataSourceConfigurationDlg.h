#pragma once

// "Data Source Configuration": the common page over a tab per page that
// takes the configurations. The pages write edits straight into the
// configurations; exec() tells the caller what to do with them:
// 0 discard, 1 keep, 2 keep and import again, 4 place interactively.

#include <UIPlatform/Qt/StylizedDialog.h>

#include "DsCfgWidget.h"

#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class QTabWidget;

namespace kvon {

class DsCommonWidget;

class DataSourceConfigurationDlg : public StylizedDialog {
    Q_OBJECT

public:
    // Page factories run by every new dialog after its own pages.
    static std::vector<std::function<DsCfgWidget*(DataSourceConfigurationDlg*)>> DsCfgCreators;

    explicit DataSourceConfigurationDlg(QWidget* parent);
    ~DataSourceConfigurationDlg() override;

    void registerCfgWidget(DsCfgWidget* page);
    // The list stays the caller's and must outlive the dialog.
    void setImportConfigs(const DsConfigList* configs);

Q_SIGNALS:
    void modified();

public Q_SLOTS:
    void onApply();
    void onModified();
    void onPlacing();
    void onTypeModified();

private:
    // False, after telling the user which, when an expression of a
    // configuration cannot be imported.
    bool expressionsValid();
    std::vector<DsCfgWidget*> sortedByOrder(const std::vector<DsCfgWidget*>& pages) const;

    const DsConfigList* m_configs = nullptr;
    std::vector<DsCfgWidget*> m_pages;
    DsCommonWidget* m_common = nullptr;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_okRefresh = nullptr;
};

} // namespace kvon
