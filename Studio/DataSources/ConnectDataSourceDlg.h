#pragma once

// The dialog that connects a database server, a web feature service,
// imagery or any feature-data provider: a combo of connection types, the
// chosen type's page in a stack, OK while that page can connect.

#include "ConnectionWidget.h"

#include <UIPlatform/Qt/StylizedDialog.h>

#include <QMap>

class QComboBox;
class QPushButton;
class QStackedWidget;

namespace kvon {

class ConnectDataSourceDlg : public StylizedDialog {
    Q_OBJECT

public:
    ConnectDataSourceDlg(api::CoreModel* model, QWidget* parent);
    ~ConnectDataSourceDlg() override;

    // Hands the configurations of the shown page to the sink, when it is ready.
    void connectToSource(const ConnectionWidget::Sink& sink);
    QString sourceName() const;
    // Why the shown page's last connect gave nothing; empty when it did not say.
    QStringList lastErrors() const;
    // The user stopped the connect while it waited on the server.
    bool connectCancelled() const;

    // The row chosen last in any dialog of the process.
    static int s_lastConnectionType;

public Q_SLOTS:
    void onSelectConnection(int idx);
    void onReadyForConnectChanged();

private:
    ConnectionWidget* readyPage() const;

    api::CoreModel* m_model;
    QComboBox* m_connectionType = nullptr;
    QStackedWidget* m_pages = nullptr;
    QPushButton* m_ok = nullptr;
    QMap<int, QWidget*> m_widgets;
    int m_shownRow = -1;
};

} // namespace kvon
