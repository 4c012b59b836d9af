#pragma once

// The connection page of a web feature service: protocol version, server
// URL and optional credentials; ready as soon as a URL is filled.

#include "ConnectionWidget.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kvon {

namespace api {
class FdoServerDataProvider;
}

class WSConnectionWidget : public ConnectionWidget {
    Q_OBJECT

public:
    // Without a provider web feature services are not available.
    WSConnectionWidget(const QString& name, api::CoreModel* model,
                       std::shared_ptr<api::FdoServerDataProvider> provider, QWidget* parent);
    ~WSConnectionWidget() override;

    bool isReadyForConnect() const override;
    bool connectToSource(const Sink& sink) override;
    QString sourceName() const override;

    QString connectionString() const;
    // Why the last connect gave nothing, each naming the server.
    const QStringList& lastErrors() const { return m_errors; }
    // The user stopped the last connect while it waited on the server.

public Q_SLOTS:
    void setVisible(bool bVisible) override;
    void onTextChangedAndValidate();

private:
    void fillUserNameCombo();
    QString serverText() const;
    QString userText() const;

    std::shared_ptr<api::FdoServerDataProvider> m_provider;
    QStringList m_errors;
    QComboBox* m_version = nullptr;
    QComboBox* m_server = nullptr;
    QComboBox* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_remember = nullptr;
};

} // namespace kvon
