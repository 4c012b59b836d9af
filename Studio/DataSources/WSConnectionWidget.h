#pragma once

// The connection page of a web feature service: protocol version, server
// URL and optional credentials; ready as soon as a URL is filled.

#include "ConnectionWidget.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kvon {

namespace api {
class IDataProvider;
}

class WSConnectionWidget : public ConnectionWidget {
    Q_OBJECT

public:
    // Without a provider web feature services are not available in this build.
    WSConnectionWidget(const QString& name, api::CoreModel* model, std::shared_ptr<api::IDataProvider> provider,
                       QWidget* parent);
    ~WSConnectionWidget() override;

    bool isReadyForConnect() const override;
    bool connectToSource(const Sink& sink) override;
    QString sourceName() const override;

    QString connectionString() const;

public Q_SLOTS:
    void setVisible(bool bVisible) override;
    void onTextChangedAndValidate();

private:
    void fillUserNameCombo();
    QString serverText() const;
    QString userText() const;

    std::shared_ptr<api::IDataProvider> m_provider;
    QComboBox* m_version = nullptr;
    QComboBox* m_server = nullptr;
    QComboBox* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_remember = nullptr;
};

} // namespace kvon
