#include "ServerConnectionWidget.h"

#include <Oriv_CoreAPI/FdoServerDataProvider.h>
#include <Oriv_FeatureStore/ServerConnection.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvon {

namespace {

QString serverFormText(const char* text)
{
    return QCoreApplication::translate("ServerConnectionWidget", text);
}

QHBoxLayout* indentedRow()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addSpacing(70);
    return row;
}

} // namespace

ServerConnectionWidget::ServerConnectionWidget(const QString& name, api::CoreModel* model,
                                               std::shared_ptr<api::FdoServerDataProvider> provider,
                                               QWidget* parent)
    : ConnectionWidget(name, model, parent)
    , m_provider(std::move(provider))
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* frameService = new QFrame(this);
    frameService->setObjectName(QStringLiteral("frameService"));
    auto* serviceLayout = new QVBoxLayout(frameService);
    serviceLayout->setContentsMargins(0, 0, 0, 0);
    auto* serviceRow = new QHBoxLayout;
    auto* serviceLabel = new QLabel(serverFormText("&Service:"), frameService);
    serviceLabel->setObjectName(QStringLiteral("lblService"));
    serviceLabel->setFixedWidth(70);
    serviceLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_service = new QComboBox(frameService);
    m_service->setObjectName(QStringLiteral("serviceCombo"));
    m_service->setEditable(true);
    serviceLabel->setBuddy(m_service);
    serviceRow->addWidget(serviceLabel);
    serviceRow->addWidget(m_service);
    serviceLayout->addLayout(serviceRow);

    auto* credentials = indentedRow();
    auto* userLabel = new QLabel(serverFormText("&User name:"), frameService);
    userLabel->setObjectName(QStringLiteral("label_8"));
    m_userName = new QComboBox(frameService);
    m_userName->setObjectName(QStringLiteral("userNameComboBox"));
    m_userName->setEditable(true);
    m_userName->setMinimumWidth(100);
    userLabel->setBuddy(m_userName);
    auto* passwordLabel = new QLabel(serverFormText("&Password:"), frameService);
    passwordLabel->setObjectName(QStringLiteral("label_9"));
    m_password = new QLineEdit(frameService);
    m_password->setObjectName(QStringLiteral("passwordLineEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setFont(formFont());
    passwordLabel->setBuddy(m_password);
    credentials->addWidget(userLabel);
    credentials->addWidget(m_userName);
    credentials->addWidget(passwordLabel);
    credentials->addWidget(m_password);
    serviceLayout->addLayout(credentials);

    auto* loginRow = indentedRow();
    m_remember = new QCheckBox(serverFormText("&Remember password"), frameService);
    m_remember->setObjectName(QStringLiteral("rememberCheckBox"));
    m_logout = new QPushButton(serverFormText("L&ogout"), frameService);
    m_logout->setObjectName(QStringLiteral("logoutButton"));
    m_login = new QPushButton(serverFormText("&Login"), frameService);
    m_login->setObjectName(QStringLiteral("loginButton"));
    for (QPushButton* button : {m_logout, m_login}) {
        button->setMaximumSize(75, 23);
        button->setEnabled(false);
    }
    loginRow->addWidget(m_remember);
    loginRow->addStretch();
    loginRow->addWidget(m_logout);
    loginRow->addWidget(m_login);
    serviceLayout->addLayout(loginRow);
    layout->addWidget(frameService);

    auto* frameDataStore = new QFrame(this);
    frameDataStore->setObjectName(QStringLiteral("frameDataStore"));
    auto* storeRow = new QHBoxLayout(frameDataStore);
    storeRow->setContentsMargins(0, 0, 0, 0);
    auto* storeLabel = new QLabel(serverFormText("&Data store:"), frameDataStore);
    storeLabel->setObjectName(QStringLiteral("label_6"));
    storeLabel->setMinimumWidth(70);
    m_dataStore = new QComboBox(frameDataStore);
    m_dataStore->setObjectName(QStringLiteral("dataStoreCombo"));
    m_dataStore->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    storeLabel->setBuddy(m_dataStore);
    storeRow->addWidget(storeLabel);
    storeRow->addWidget(m_dataStore);
    layout->addWidget(frameDataStore);

    auto* geometryRow = indentedRow();
    m_showGeometry = new QCheckBox(serverFormText("Show all geometry tables"), this);
    m_showGeometry->setObjectName(QStringLiteral("showGeomCheckBox"));
    geometryRow->addWidget(m_showGeometry);
    layout->addLayout(geometryRow);
    if (!available()) {
        auto* note = new QLabel(tr("Connections to this kind of database server are not available."), this);
        note->setObjectName(QStringLiteral("lblNotAvailable"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    layout->addStretch();

    connect(m_login, &QPushButton::clicked, this, &ServerConnectionWidget::onLogin);
    connect(m_logout, &QPushButton::clicked, this, &ServerConnectionWidget::onLogout);
    connect(m_service, &QComboBox::editTextChanged, this, &ServerConnectionWidget::onTextChangedAndValidate);
    connect(m_userName, &QComboBox::editTextChanged, this, &ServerConnectionWidget::onTextChangedAndValidate);
    setLoggedIn(false);
}

ServerConnectionWidget::~ServerConnectionWidget() = default;

QString ServerConnectionWidget::serviceText() const
{
    return m_service->currentText().trimmed();
}

QString ServerConnectionWidget::userText() const
{
    return m_userName->currentText().trimmed();
}

bool ServerConnectionWidget::isReadyForConnect() const
{
    return m_loggedIn && m_dataStore->currentIndex() != -1;
}

bool ServerConnectionWidget::connectToSource(const Sink& sink)
{
    if (!available() || !isReadyForConnect())
        return false;
    fdo::ServerConnection connection;
    connection.service = serviceText().toStdWString();
    connection.user = userText().toStdWString();
    connection.password = m_password->text().toStdWString();
    connection.database = sourceName().toStdWString();
    QStringList errors;
    const bool connected = waitOnServer(
        *m_provider, tr("Database Server"), tr("Connecting to %1 on %2...").arg(sourceName(), serviceText()),
        [&] {
            return m_provider->connectServer(model(), sink, connection, !m_showGeometry->isChecked(),
                                             [&errors](const wchar_t* text) {
                                                 errors << QString::fromWCharArray(text);
                                                 return true;
                                             });
        });
    if (!connected && !connectCancelled()) {
        QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("QObject", "Data Import"),
                        tr("The data store '%1' could not be connected.").arg(sourceName()), QMessageBox::Ok,
                        this);
        box.setInformativeText(errors.join(QLatin1Char('\n')));
        box.exec();
    }
    return connected;
}

QString ServerConnectionWidget::sourceName() const
{
    return m_dataStore->currentText().trimmed();
}

QString ServerConnectionWidget::connectionString() const
{
    return QStringLiteral("Username=%1; Password=%2; Service=%3;").arg(userText(), m_password->text(), serviceText());
}

QString ServerConnectionWidget::dataStoreConnectionString() const
{
    return connectionString() + QStringLiteral(" DataStore=") + m_dataStore->currentText().trimmed();
}

bool ServerConnectionWidget::available() const
{
    return m_provider && m_provider->isEnabled();
}

bool ServerConnectionWidget::fetchDataStores()
{
    m_lastError.clear();
    if (!available()) {
        m_lastError = tr("Connections to this kind of database server are not available.");
        return false;
    }
    fdo::ServerConnection connection;
    connection.service = serviceText().toStdWString();
    connection.user = userText().toStdWString();
    connection.password = m_password->text().toStdWString();
    std::vector<std::wstring> names;
    std::wstring error;
    if (!m_provider->listDataStores(connection, names, error)) {
        m_lastError = QString::fromStdWString(error);
        return false;
    }
    for (const std::wstring& store : names)
        m_dataStores.append(QString::fromStdWString(store));
    return true;
}

void ServerConnectionWidget::setVisible(bool bVisible)
{
    if (bVisible) {
        fillServiceCombo();
    } else if (m_loggedIn) {
        m_dataStores.clear();
        setLoggedIn(false);
    }
    ConnectionWidget::setVisible(bVisible);
}

void ServerConnectionWidget::onLogin()
{
    m_dataStores.clear();
    // The list is read on a worker (the provider's): the window answers
    // meanwhile, and Cancel ends a wait on a server that does not answer.
    const bool listed = m_provider ? waitOnServer(*m_provider, tr("Database Server"),
                                                  tr("Logging in to %1...").arg(serviceText()),
                                                  [this] { return fetchDataStores(); })
                                   : fetchDataStores();
    if (!listed) {
        m_dataStores.clear();
        setLoggedIn(false);
        if (m_provider && connectCancelled())
            return;
        QMessageBox box(QMessageBox::Critical, tr("Logging Failed"), tr("Login to the server failed."),
                        QMessageBox::Ok, this);
        // Server texts come with line breaks and indents made for a console.
        box.setInformativeText(m_lastError.simplified());
        box.exec();
        return;
    }
    setLoggedIn(true);
    const QString service = serviceText();
    const QString user = userText();
    const QString password = m_password->text();
    recent().addServiceUser(service, user);
    // The connect and import that follow read the server with it; ticked,
    // the rest of the session too. Never stored.
    const QString provider = m_provider ? QString::fromStdWString(m_provider->getName()) : QString();
    const fdo::ServerConnection login{provider.toStdWString(), service.toStdWString(), user.toStdWString(),
                                      password.toStdWString(), {}, {}};
    fdo::ServerCredentials::Remember(login);
    keepPassword(service, user, password, login, m_remember->isChecked());
    fillServiceCombo();
    m_password->setText(password);
}

void ServerConnectionWidget::onLogout()
{
    m_dataStores.clear();
    setLoggedIn(false);
}

void ServerConnectionWidget::setLoggedIn(bool loggedIn)
{
    m_loggedIn = loggedIn;
    m_login->setVisible(!loggedIn);
    m_login->setEnabled(!loggedIn);
    m_logout->setVisible(loggedIn);
    m_logout->setEnabled(loggedIn);
    for (QWidget* field : std::initializer_list<QWidget*>{m_service, m_userName, m_password, m_remember})
        field->setEnabled(!loggedIn);
    m_showGeometry->setEnabled(loggedIn);
    m_dataStore->setEnabled(loggedIn);
    m_dataStore->clear();
    if (!m_dataStores.isEmpty()) {
        m_dataStore->addItems(m_dataStores);
        m_dataStore->setCurrentIndex(0);
    }
    if (!loggedIn)
        onTextChangedAndValidate();
    Q_EMIT readyForConnectChanged();
}

void ServerConnectionWidget::onTextChangedAndValidate()
{
    m_login->setEnabled(!m_loggedIn && !serviceText().isEmpty() && !userText().isEmpty());
    if (sender() == m_service) {
        fillUserNameCombo();
    } else if (sender() == m_userName) {
        showRememberedPassword(serviceText(), userText(), m_password, m_remember);
    }
}

void ServerConnectionWidget::fillServiceCombo()
{
    m_service->clear();
    for (const std::shared_ptr<ServiceMruData>& service : recent().services())
        m_service->addItem(service->serviceName);
}

void ServerConnectionWidget::fillUserNameCombo()
{
    fillUserNames(m_userName, serviceText());
}

} // namespace kvon
