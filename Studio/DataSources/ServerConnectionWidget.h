#pragma once

// The connection page of a database server: service, user and password,
// a login that lists the server's data stores, and the chosen data store.

#include "ConnectionWidget.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvon {

namespace api {
class FdoServerDataProvider;
}

class ServerConnectionWidget : public ConnectionWidget {
    Q_OBJECT

public:
    // Without a provider, or with one that has no driver here, the server
    // kind is not available.
    ServerConnectionWidget(const QString& name, api::CoreModel* model,
                           std::shared_ptr<api::FdoServerDataProvider> provider, QWidget* parent);
    // Forgets the passwords of the logins made here with "Remember password"
    // unticked: the page lives as long as the connect and the import that
    // follows it.
    ~ServerConnectionWidget() override;

    bool isReadyForConnect() const override;
    bool connectToSource(const Sink& sink) override;
    QString sourceName() const override;

    QString connectionString() const;
    QString dataStoreConnectionString() const;
    bool isLoggedIn() const { return m_loggedIn; }
    // A provider with a driver here: the page can log in.
    bool available() const;

public Q_SLOTS:
    void setVisible(bool bVisible) override;
    void onTextChangedAndValidate();
    void onLogin();
    void onLogout();

protected:
    // Fills the data store list; false, with lastError() saying why, when
    // the server cannot be reached.
    virtual bool fetchDataStores();
    QStringList& dataStores() { return m_dataStores; }
    QString& lastError() { return m_lastError; }

private:
    void fillServiceCombo();
    void fillUserNameCombo();
    void setLoggedIn(bool loggedIn);
    QString serviceText() const;
    QString userText() const;

    std::shared_ptr<api::FdoServerDataProvider> m_provider;
    QStringList m_dataStores;
    QString m_lastError;
    bool m_loggedIn = false;
    QComboBox* m_service = nullptr;
    QComboBox* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_remember = nullptr;
    QPushButton* m_login = nullptr;
    QPushButton* m_logout = nullptr;
    QComboBox* m_dataStore = nullptr;
    QCheckBox* m_showGeometry = nullptr;
};

} // namespace kvon
